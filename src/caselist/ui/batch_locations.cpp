// The 丁目 tools of the case list: the number before the first 丁目 of the ticked cases' location
// texts written in digits or in kanji numerals, straight in the stored rows.
#include <functional>
#include <vector>

#include "caselist/KAN_JireiIchiran.h"
#include "caselist/ui/KAN_JireiIchiran.h"
#include "caselist/ui/batch_support.h"
#include "caselist/ui/list_batch_tools.h"
#include "cases/case_db.h"
#include "core/common/kelmar_address.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"

namespace KAN_JireiIchiran {

using namespace caselist::batch;

namespace {

// One stored text rewritten by the conversion; nothing when the row is missing or the text stays.
void convertField(dao::Database& db, const std::string& select, const std::string& update, const std::vector<dao::Variant>& key,
                  const std::function<std::string(const std::string&)>& convert) {
    // The same key values serve both statements, so select and update must name their key columns
    // in the same order.
    auto rs = db.openRecordset(select, key);
    if (rs.Eof()) return;
    const std::string before = KELMAR::NullToText(rs[0].value()).toText();
    // The recordset is closed before the same row is updated.
    rs.Close();
    const std::string after = convert(before);
    if (after == before) return;
    // The new text goes in front because SET comes before WHERE. A key of {name, number} becomes
    // {after, name, number}, and the four-part key of 文字テーブル gives five values.
    std::vector<dao::Variant> params{after};
    params.insert(params.end(), key.begin(), key.end());
    db.execute(update, params);
}

// Both directions share this walk and differ just in the question and in convert, which must
// return its input unchanged when there is nothing to convert, as convertField compares the two
// texts to decide on a write.
void convertChome(Window& w, const std::string& question, const std::function<std::string(const std::string&)>& convert) {
    const auto& s = state();
    if (!listDatabaseThere()) return;
    // The card that opened the list, not the listed kind, decides which tables are converted
    // below.
    const std::string card = callerName(w);
    auto& g = w.vaSpread1;
    int processed = 0;
    std::vector<Key> changed;
    {
        cases::OpenCaseDatabase open(s.szListDbPath);
        dao::Database& db = open.db();
        for (int r = 1; r <= g.MaxRows(); ++r) {
            if (!ticked(g, r)) continue;
            const Key k = rowKey(g, r, true);
            if (!k.empty()) {
                // The question comes once, at the first ticked row that has a key, because
                // processed is raised right after it. Any other answer than OK returns before a
                // text is written, and that row and the later ones keep their ticks.
                if (processed == 0 &&
                    forms::MsgBox(question + "\r\nよろしいですか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK)
                    return;
                ++processed;
                const std::vector<dao::Variant> key{k.name, k.number};
                if (card == "SO_T01_1" || card == "SO_T02_1" || card == "SO_T03_1") {
                    // The second control holding the location differs by card: 59, 37 or 63.
                    // Control 2 is common to the three.
                    const int inner = card == "SO_T01_1" ? 59 : card == "SO_T02_1" ? 37 : 63;
                    convertField(db, "SELECT 所在 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?",
                                 "UPDATE 主テーブル SET 所在 = ? WHERE 管理名 = ? AND 管理番号 = ?", key, convert);
                    // Together with 所在 of the main row this makes three stored copies of the
                    // location. Each is read and compared separately, so a missing row does not
                    // stop the others.
                    for (int control : {2, inner}) {
                        const std::vector<dao::Variant> row{k.name, k.number, card, control};
                        convertField(db,
                                     "SELECT 値 FROM 文字テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = ?",
                                     "UPDATE 文字テーブル SET 値 = ? WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = ?",
                                     row, convert);
                    }
                    // Noted even when no text differed, so the card may be reloaded with what it
                    // already shows.
                    changed.push_back(k);
                } else if (card == "Qv_SO_S05") {
                    convertField(db, "SELECT 所在地番 FROM 賃貸事例１ WHERE 管理１ = ? AND 管理２ = ?",
                                 "UPDATE 賃貸事例１ SET 所在地番 = ? WHERE 管理１ = ? AND 管理２ = ?", key, convert);
                    changed.push_back(k);
                } else if (card == "Qv_SO_Z01") {
                    // Both columns of 造成１ are converted, so the printed location does not fall
                    // behind 所在地番.
                    for (const char* f : {"所在地番", "印刷用所在"})
                        convertField(db, std::string("SELECT ") + f + " FROM 造成１ WHERE 管理１ = ? AND 管理２ = ?",
                                     std::string("UPDATE 造成１ SET ") + f + " = ? WHERE 管理１ = ? AND 管理２ = ?", key, convert);
                    changed.push_back(k);
                }
            }
            // Reached for a ticked row without a key as well; it loses its tick but does not count
            // as processed.
            untick(g, r);
        }
    }
    // The card that opened the list shows the stored text of a converted case it shows.
    for (const Key& k : changed) {
        // The list of keys does not record which sort of card they belong to, so both reloads are
        // called for each case.
        reloadTransactionCaller(w, k);
        reloadFlatCaller(w, k);
    }
    // processed counts ticked rows with a key, not changed texts: a run in which no text differed
    // still ends with the closing message. The request to tick cases appears when no such row was
    // found.
    if (processed > 0) {
        forms::MsgBox("変換終了しました。", forms::vbInformation);
        listByNameBox(w);
    } else {
        forms::MsgBox("処理を実行したい事例に印をつけてください！", forms::vbExclamation);
    }
}

}  // namespace

void ConvertChomeToArabic(Window& w) {
    convertChome(w, "印のついた事例の○丁目を、漢数字から算用数字へ変換します。", KELMAR::ChomeNumeralsToDigits);
}

void ConvertChomeToKanji(Window& w) {
    convertChome(w, "印のついた事例の○丁目を、算用数字から漢数字へ変換します。", KELMAR::ChomeDigitsToNumerals);
}

}  // namespace KAN_JireiIchiran
