#include "exchange/pubformat/ui/rental_reader.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "caselist/code_text.h"
#include "cases/card_support.h"
#include "cases/rental_cases.h"
#include "cases/ui/rental_arithmetic.h"
#include "core/base/context.h"
#include "core/base/frm_msg.h"
#include "core/base/paths.h"
#include "core/common/cls_date.h"
#include "core/common/kelmar_codes.h"
#include "core/common/kelmar_era.h"
#include "core/common/kelmar_text.h"
#include "core/db/kelmar_db.h"
#include "core/db/work_files.h"
#include "exchange/pubformat/clsPubFmt2025.h"
#include "maps/e7_degrees.h"
#include "exchange/pubformat/ui/reader_support.h"
#include "masters/codes/mdu_code.h"
#include "masters/db_access.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/dao/val.h"
#include "platform/forms/backend.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"
#include "platform/text/utf8.h"
#include "platform/text/whole_number.h"
#include "platform/shell/files.h"
#include "platform/shell/safe_file.h"

namespace fs = std::filesystem;

namespace exchange::pubformat {

using namespace reading;

namespace {

// A date column of the PCF line (yyyymmdd) as the rental card keeps it.
struct RentalDate {
    std::string era;
    double year = 0, month = 0, day = 0;
    std::string padded;  // the text padded to eight characters; empty when the value is 0
};

RentalDate rentalDateOf(const clsPubFmt2025& rec, const char* longName) {
    RentalDate d;
    if (numberOf(rec, longName) == 0) return d;
    d.padded = PAD_ZERO(textOf(rec, longName), 8);
    core::ClsDate date;
    date.setSeirekiDate(d.padded);
    date.GetWareki();
    d.era = date.Era();
    const std::string w = date.WarekiDate();
    auto positive = [](double v) { return v > 0 ? v : 0.0; };
    d.year = d.era.empty() || w.size() < 2 ? 0 : positive(dao::vbVal(w.substr(0, 2)));
    d.month = positive(dao::vbVal(d.padded.substr(4, 2)));
    d.day = positive(dao::vbVal(d.padded.substr(6, 2)));
    return d;
}

// The era code of the era a date falls in ("yyyy/mm/dd"); 0 for an empty date.
double eraCodeOn(const std::string& date) {
    if (date.empty()) return 0;
    return GET_NENGO_CODE(KELMAR::FormatEraDate(date, "GGG"));
}

// The land-kind checks of the previews of a run, by code.
std::map<std::string, std::int32_t>& landKindChecks() {
    static std::map<std::string, std::int32_t> checks;
    return checks;
}

// A code of the line as the text of a code file of the unified code folder (mode 3 内容, 4 官報公示).
std::string codeText(const clsPubFmt2025& rec, const char* longName, const char* file, int mode) {
    const std::string code = readerTrimmed(textOf(rec, longName));
    if (code.empty()) return {};
    return codeFileContent(masters::joinPath(core::folders().UnifiedCodeFolder, file), mode, code);
}

// The three equipment columns: "0" and empty stay, any other code is looked up as "1".
std::string flagText(const clsPubFmt2025& rec, const char* longName, const char* file) {
    const std::string flag = KELMAR::FlagText01(readerTrimmed(textOf(rec, longName)));
    if (flag.empty()) return {};
    return codeFileContent(masters::joinPath(core::folders().UnifiedCodeFolder, file), 3, flag);
}

// 賃貸事例２ and 賃貸事例３ rows of one case, stored together by store(), each on its own.
class RentalValues {
public:
    RentalValues(dao::Database& db, const ValueTable& table, const std::string& name, double number, bool newCase)
        : table_(table), rows_(db, name, number, newCase) {}
    void put(int page, int value, double v) { rows_.put(table_, {page, value}, v); }
    // The value put for (page, value) since the last store, 0 without one.
    double given(int page, int value) const {
        const dao::Variant* v = rows_.given(table_, {page, value});
        return v && v->isNumeric() ? v->toDouble() : 0;
    }
    void store() { rows_.store(); }

private:
    const ValueTable& table_;
    CaseRows rows_;
};

const ValueTable& rentalNumbers() {
    static const ValueTable t("賃貸事例２", "管理１", "管理２", {"頁番号", "値番号"});
    return t;
}
const ValueTable& rentalCodes() {
    static const ValueTable t("賃貸事例３", "管理１", "管理２", {"頁番号", "値番号"});
    return t;
}

bool pcfRowTicked(const forms::Grid& g, int row) {
    const std::string t = g.GetText(1, row);
    return !(t.empty() || t == "0" || t == "False");
}

}  // namespace

double GET_NENGO_CODE(const std::string& eraName) {
    // The era master is asked once per era in a run (each case asks for two or three eras).
    auto& answers = reading::eraCodeAnswers();
    auto it = answers.find(eraName);
    if (it == answers.end()) it = answers.emplace(eraName, KELMAR::GetEraCode(eraName)).first;
    return it->second;
}

Listing ListRentalText(const std::string& source, const std::string& workFolder, const ListingHooks& hooks) {
    Listing out;
    std::error_code ec;
    if (fs::exists(workFolder, ec) && !fs::is_directory(workFolder, ec)) {
        fs::remove(workFolder, ec);  // lets go: a file standing where the import's own work folder goes
        if (ec) {
            out.failure = workFolder + "フォルダが作成できません。";
            return out;
        }
    }
    if (fs::is_directory(workFolder, ec))
        // lets go: the import's own work folder, emptied
        for (const auto& e : fs::directory_iterator(workFolder, ec)) fs::remove_all(e.path(), ec);
    shell::createFolders(workFolder);
    const std::string text = masters::joinPath(workFolder, "PCF.TXT");
    // A work copy of the user's: theirs alone, whatever mode the file brought in has.
    // lets go: a copy into the import's own work folder, emptied above
    if (shell::copyFileAs(source, text, shell::FileAccess::OwnerOnly) != 0 || !fs::is_regular_file(text, ec)) {
        out.failure = "賃貸事例のデータが存在しません！";
        return out;
    }
    out.textPath = text;
    if (!isShiftJisText(text)) {
        out.failure = "「" + fs::path(source).filename().string() + "」は Shift-JIS のテキストではないため、読み込めません。";
        out.textPath.clear();
        return out;
    }
    clsPubFmt2025 rec;
    rec.InitClass(1, 3);
    if (!rec.FileReadOpenText(text)) {
        out.failure = "賃貸事例のデータが存在しません！";
        return out;
    }
    std::set<double> unregistered;
    MasterLookups appraisers;
    long line = 0;
    for (;;) {
        const int r = rec.FileReadExJIREI(0);
        if (r == -2) break;
        ++line;
        if (r != 0) continue;
        const auto list = [&] {
            ListedCase c;
            c.line = line;
            if (readerTrimmed(textOf(rec, "[区分][識別コード]")) == "TOVALEN") {
                c.collection1 = textOf(rec, "[文字フリー項目][文字予備1]");
                c.collection2 = numberOf(rec, "[数値フリー項目][数値予備1]");
            }
            c.case1 = textOf(rec, "[賃貸事例番号][賃貸事例番号1]");
            c.case2 = numberOf(rec, "[賃貸事例番号][賃貸事例番号2]");
            c.postal = textOf(rec, "[郵便番号]");
            c.place = textOf(rec, "[所在及び地番][所在地]");
            takeCollector(rec, c, appraisers, unregistered, out);
            c.area = textOf(rec, "[行政的情報等][区域区分]");
            c.landCode = textOf(rec, "[行政的情報等][土地の種別]");
            c.landName = readerTrimmed(c.landCode).empty() ? std::string() : codeName(51, c.landCode);
            out.rows.push_back(std::move(c));
        };
        if (!ListOneRow(list, hooks, out)) break;
    }
    rec.FileCloseText();
    out.ok = true;
    return out;
}

namespace {

int storeRentalCase(dao::Database& db, const clsPubFmt2025& record, const std::string& name, double number) {
    const clsPubFmt2025& rec = record;
    auto T = [&](const char* ln) { return textOf(rec, ln); };
    auto N = [&](const char* ln) { return numberOf(rec, ln); };
    auto& session = core::session();
    const std::string label = caseLabel(name, number);
    ImportPreview* const preview = activePreview();  // a preview takes the case as new
    const bool exists =
        !preview && !db.openRecordset("SELECT 管理１ FROM 賃貸事例１ WHERE 管理１ = ? AND 管理２ = ?", {name, number}).Eof();
    if (exists && session.OverwriteChoice != 2) {
        commitBeforeQuestion();
        session.OverwritePromptText = name + "－" + caseNumberText(number) + "の事例は既に存在しています。上書きしても良いですか？";
        msg1 question;
        question.Show(true);
        if (session.OverwriteChoice == 1 || session.OverwriteChoice == 3) return 0;
    }
    const bool ours = readerTrimmed(T("[区分][識別コード]")) == "TOVALEN";
    const RentalDate survey = rentalDateOf(rec, "[調査年月日]");
    const RentalDate rented = rentalDateOf(rec, "[時点修正率][賃貸時点]");
    if (!preview) db.beginTrans();

    // The main row: each field on its own; a text longer than its field keeps what the row holds.
    {
        std::optional<dao::Recordset> main;
        if (!preview) {
            main.emplace(db.openTable("賃貸事例１", "IDX1"));
            main->Seek("=", {name, number});
            if (main->NoMatch()) main->AddNew();
            else main->Edit();
        }
        auto set = [&](const char* field, const dao::Variant& v) {
            if (preview) {
                preview->putField("賃貸事例１", field, v);
                return;
            }
            const int i = main->fieldIndex(field);
            if (i >= 0) storeValue(label, [&] { (*main)[i] = v; });
        };
        set("管理１", name);
        set("管理２", number);
        set("事例区分公開", N("[公開区分][賃貸事例区分]"));
        if (ours) set("事例番号", T("[文字フリー項目][文字予備1]"));
        set("評価員", T("[収集者][評価員名]"));
        set("調査和暦", survey.era);
        set("郵便番号", T("[郵便番号]"));
        {
            // The address joined from its three parts; what passes 60 characters is left off.
            const auto chars = text::utf8::chars(T("[所在及び地番][所在地]") + T("[所在及び地番][地番]") + T("[所在及び地番][その他の地番等]"));
            std::string joined;
            for (std::size_t k = 0; k < chars.size() && k < 60; ++k) joined += chars[k];
            set("所在地番", joined);
        }
        set("住居表示", T("[住居表示]"));
        set("ビルアパート名", T("[ビル・アパート名]"));
        set("付近目標物", T("[付近の目標物]"));
        // A new case gets the publication mark a new card saves.
        if (!exists) set("公開サイン", 0.0);
        set("土地の種別", codeText(rec, "[行政的情報等][土地の種別]", "CODE_106.MDB", 3));
        set("共益費との関係", codeText(rec, "[賃貸契約内容][共益費との関係]", "CODE_096.MDB", 3));
        set("駐車場料金との関係", codeText(rec, "[賃貸契約内容][駐車場料金との関係]", "CODE_097.MDB", 3));
        set("賃料水準", codeText(rec, "[賃料水準][賃料水準との関係]", "CODE_092.MDB", 3));
        set("契約形態", codeText(rec, "[賃貸契約内容][契約形態]", "CODE_093.MDB", 3));
        set("階層１", codeText(rec, "[賃貸物件内容][階層(自)地上地下]", "CODE_101.MDB", 3));
        set("階層２", codeText(rec, "[賃貸物件内容][階層(至)地上地下]", "CODE_101.MDB", 3));
        set("方位", codeText(rec, "[賃貸物件内容][方位]", "CODE_007.MDB", 4));
        set("間取り", T("[賃貸物件内容][間取り]"));
        set("賃貸和暦", rented.era);
        set("契約賃貸", codeText(rec, "[賃貸物件内容][賃貸形式コード]", "CODE_102.MDB", 3));
        set("契約賃貸他", T("[賃貸物件内容][賃貸形式その他]"));
        set("契約用途", codeText(rec, "[賃貸物件内容][賃貸用途コード]", "CODE_100.MDB", 3));
        set("契約用途他", T("[賃貸物件内容][賃貸用 その他]"));
        set("契約内装", codeText(rec, "[賃貸物件内容][内装コード]", "CODE_103.MDB", 3));
        set("契約内装他", T("[賃貸物件内容][内装その他]"));
        set("ＯＡフロアー", flagText(rec, "[賃貸物件内容][設備ＯＡフロア]", "CODE_085.MDB"));
        set("オートロック", flagText(rec, "[賃貸物件内容][設備オートロック]", "CODE_086.MDB"));
        set("ＥＶ", flagText(rec, "[賃貸物件内容][設備ＥＶ]", "CODE_094.MDB"));
        set("設備他", T("[賃貸物件内容][設備その他内容]"));
        set("事情の有無", codeText(rec, "[取引の事情][事情の有無]", "CODE_064.MDB", 3));
        set("事情の内容", T("[取引の事情][事情の内容]"));
        set("建物用途", T("[建物情報][建物・用途]"));
        set("品等", codeText(rec, "[行政的情報等][建物品等]", "CODE_104.MDB", 3));
        set("構造", codeText(rec, "[建物情報][構造・区分]", "CODE_042.MDB", 4));
        set("その他構造", T("[建物情報][構造・その他]"));
        {
            const std::string era = readerTrimmed(T("[建物情報][建築時期・年号]"));
            const double v = era.empty() ? -1 : dao::vbVal(era);
            set("建築和暦", v == 1 ? "昭和" : v == 2 ? "平成" : v == 3 ? "令和" : v == 0 ? "不詳" : "");
        }
        set("最寄り駅線", T("[交通接近情報][最寄駅路線名]"));
        set("最寄り駅", T("[交通接近情報][最寄駅名]"));
        set("最寄り駅方位", codeText(rec, "[交通接近情報][最寄駅からの方位]", "CODE_007.MDB", 4));
        set("最寄りバス停", T("[交通接近情報][最寄バス停名]"));
        set("最寄りバス停方位", codeText(rec, "[交通接近情報][最寄バス停からの方位]", "CODE_007.MDB", 4));
        set("自然環境", T("[環境情報][日照景観等]"));
        set("周辺利用状況", T("[環境情報][周囲の利用状況]"));
        set("区域区分", codeText(rec, "[行政的情報等][区域区分]", "CODE_041.MDB", 3));
        set("用途地域", codeText(rec, "[行政的情報等][用途地域]", "CODE_017.MDB", 4));
        {
            // Each of the first three lines ends with a line break unless it filled its 118 bytes and more.
            std::string note;
            const char* const lines[] = {"[特記事項][その他特記事項1]", "[特記事項][その他特記事項2]", "[特記事項][その他特記事項3]",
                                         "[特記事項][その他特記事項4]"};
            for (int k = 0; k < 4; ++k) {
                const std::string l = T(lines[k]);
                note += l;
                if (k < 3 && KELMAR::AnsiByteLength(l) <= 117) note += "\r\n";
            }
            // Lines the note did not fill leave no breaks behind it.
            while (note.size() >= 2 && note.compare(note.size() - 2, 2, "\r\n") == 0) note.resize(note.size() - 2);
            set("特記事項", note);
        }
        if (main) main->Update();
    }

    RentalValues two(db, rentalNumbers(), name, number, !exists);
    two.put(1, 2, N("[市区町村][都道府県コード]"));
    two.put(1, 3, N("[市区町村][市区町村コード]"));
    if (ours) two.put(1, 4, N("[数値フリー項目][数値予備1]"));
    two.put(1, 5, survey.year);
    two.put(1, 6, survey.month);
    two.put(1, 7, survey.day);
    two.put(1, 8, N("[賃貸物件内容][階層(自)階数]"));
    two.put(1, 9, N("[賃貸物件内容][階層(至)階数]"));
    two.put(1, 10, N("[賃貸物件内容][契約面積]"));
    two.put(1, 11, rented.year);
    two.put(1, 12, rented.month);
    two.put(1, 13, rented.day);
    two.put(1, 14, N("[時点修正率][契約期間]"));
    two.put(1, 15, N("[賃貸契約内容][運用利回り]"));
    two.put(1, 16, N("[賃貸契約内容][償却年数]"));
    two.put(1, 17, N("[賃貸契約内容][月額支払賃料総額]"));
    two.put(1, 18, N("[賃貸契約内容][月額支払賃料単価]"));
    two.put(1, 21, N("[賃貸契約内容][保証金等総額]"));
    two.put(1, 22, N("[賃貸契約内容][保証金等単価]"));
    two.put(1, 23, N("[賃貸契約内容][権利金等総額]"));
    two.put(1, 24, N("[賃貸契約内容][権利金等単価]"));
    two.put(1, 19, N("[賃貸契約内容][月額実質賃料総額]"));
    two.put(1, 20, N("[賃貸契約内容][月額実質賃料単価]"));
    two.put(1, 29, N("[賃貸契約内容][共益費総額]"));
    two.put(1, 28, N("[賃貸契約内容][共益費単価]"));
    {
        const double parking = N("[賃貸契約内容][駐車場料金単価]");
        two.put(1, 30, parking == 0 ? 0 : parking / 12);
        const double circumstance = N("[取引の事情][事情補正率]");
        two.put(1, 25, circumstance == 0 ? 0 : circumstance - 100);
    }
    two.put(2, 0, N("[建物情報][階数・地上]"));
    two.put(2, 1, N("[建物情報][階数・地下]"));
    two.put(2, 2, N("[建物情報][延床面積]"));
    two.put(2, 3, N("[建物情報][建築時期・年]"));
    two.put(2, 4, N("[建物情報][建築時期・月]"));
    two.put(2, 9, N("[交通接近情報][最寄駅道路距離]"));
    two.put(2, 10, N("[交通接近情報][最寄バス停道路距離]"));
    two.put(2, 11, N("[行政的情報等][指定建蔽率]"));
    two.put(2, 13, N("[行政的情報等][指定容積率]"));
    two.put(3, 0, N("[賃貸契約内容][月額実質賃料単価]"));
    two.put(3, 1, N("[賃貸契約内容][月額支払賃料単価]"));
    two.put(3, 2, N("[取引の事情][事情補正率]"));
    two.put(3, 3, N("[時点修正率][月率変動率]"));
    two.put(3, 4, N("[時点修正率][時点修正率]"));
    two.put(3, 5, N("[標準化補正][標準化補正率]"));
    // The position into the card's 位置情報, where the map keeps it: not written when the line has none.
    if (N("[位置情報（世界測地系）][緯度]") != 0) two.put(1, 31, dao::vbVal(MduMap::E7ToDegreesText(T("[位置情報（世界測地系）][緯度]"))));
    if (N("[位置情報（世界測地系）][経度]") != 0) two.put(1, 32, dao::vbVal(MduMap::E7ToDegreesText(T("[位置情報（世界測地系）][経度]"))));
    {
        // The two rent candidates the card works out when it is saved, so that an imported case
        // holds them as a saved one does.
        cases::rental::RentalNumbers card;
        for (int v : {10, 15, 16, 17, 19, 21, 23, 25, 29}) card.n1[static_cast<std::size_t>(v)] = two.given(1, v);
        cases::rental::CalcS05Card(card);
        two.put(1, 26, card.n1[26]);
        two.put(1, 27, card.n1[27]);
    }

    RentalValues three(db, rentalCodes(), name, number, !exists);
    auto val = [&](const char* ln) { return dao::vbVal(readerTrimmed(T(ln))); };
    // The codes of texts the format does not carry (water, gas, sewerage and the rest) stay as the
    // case has them.
    three.put(1, 3, val("[収集者][評価員番号]"));
    three.put(1, 5, survey.padded.empty() ? 0 : eraCodeOn(survey.padded.substr(0, 4) + "/04/01"));
    three.put(1, 7, val("[郵便番号]"));
    three.put(1, 12, val("[行政的情報等][土地の種別]"));
    three.put(1, 30, val("[賃貸契約内容][共益費との関係]"));
    three.put(1, 31, val("[賃貸契約内容][駐車場料金との関係]"));
    three.put(1, 32, val("[賃料水準][賃料水準との関係]"));
    three.put(1, 33, val("[賃貸契約内容][契約形態]"));
    three.put(1, 34, val("[賃貸物件内容][設備ＯＡフロア]"));
    three.put(1, 35, val("[賃貸物件内容][設備オートロック]"));
    three.put(1, 36, val("[賃貸物件内容][設備ＥＶ]"));
    three.put(1, 13, val("[賃貸物件内容][階層(自)地上地下]"));
    three.put(1, 14, val("[賃貸物件内容][階層(至)地上地下]"));
    three.put(1, 15, val("[賃貸物件内容][方位]"));
    three.put(1, 17,
              rented.padded.empty() ? 0 : eraCodeOn(rented.padded.substr(0, 4) + "/" + rented.padded.substr(4, 2) + "/01"));
    three.put(1, 18, val("[賃貸物件内容][賃貸用途コード]"));
    three.put(1, 20, val("[賃貸物件内容][賃貸形式コード]"));
    three.put(1, 22, val("[賃貸物件内容][内装コード]"));
    three.put(1, 28, val("[取引の事情][事情の有無]"));
    three.put(2, 1, val("[行政的情報等][建物品等]"));
    three.put(2, 2, val("[建物情報][構造・区分]"));
    {
        const std::string era = readerTrimmed(T("[建物情報][建築時期・年号]"));
        const double v = era.empty() ? -1 : dao::vbVal(era);
        three.put(2, 4, v == 1 ? GET_NENGO_CODE("昭和") : v == 2 ? GET_NENGO_CODE("平成") : v == 3 ? GET_NENGO_CODE("令和") : 0);
    }
    three.put(2, 10, val("[交通接近情報][最寄駅からの方位]"));
    three.put(2, 12, val("[交通接近情報][最寄バス停からの方位]"));
    three.put(2, 15, val("[行政的情報等][区域区分]"));
    three.put(2, 16, val("[行政的情報等][用途地域]"));
    two.store();
    three.store();
    if (preview) {
        // The land type in today's wording, as NormalizeTochiShubetsu gives it to the case below.
        const dao::Variant* t = preview->field("賃貸事例１", "土地の種別");
        const dao::Variant* c = preview->value("賃貸事例３", {1, 12});
        const std::string type = t ? readerTrimmed(t->toText()) : std::string();
        const std::string code = c && !type.empty() ? c->toText() : std::string();
        auto& checks = landKindChecks();
        auto check = checks.find(code);
        if (check == checks.end()) check = checks.emplace(code, KELMAR::CheckLandKindCode(code, "賃貸")).first;
        if (check->second != 0) {
            const std::string now = Sou_jirei::ReplaceTochiShubetsu(type), nowCode = Sou_jirei::GetTochiShubetsuCode(106, now, "");
            preview->putField("賃貸事例１", "土地の種別", now);
            preview->put("賃貸事例３", {1, 12}, nowCode.empty() ? 0.0 : dao::vbVal(nowCode));
        }
        return 1;
    }
    // The land type in today's wording, with the case.
    Sou_jirei::NormalizeTochiShubetsu(db, "賃貸", name, number);
    db.commitTrans();
    return 1;
}

}  // namespace

// A failure is the case's: its writes are undone and the failure passes up naming the case; only a
// value refused for its own sake is passed over (and the case named at the end of the run).
int SAVE_SO_S05(dao::Database& db, const clsPubFmt2025& record, const std::string& name, double number) {
    try {
        return storeRentalCase(db, record, name, number);
    } catch (...) {
        failCase(db, caseLabel(name, number));
    }
}

void reading::ClearRentalRunAnswers() {
    eraCodeAnswers().clear();
    landKindChecks().clear();
}

ImportResult JIREI_S05(const std::string& szPath, const std::string& szDBName, ImportRun& run) {
    ImportResult result;
    lookups().clear();
    codeFileAnswers().clear();
    ClearRentalRunAnswers();
    forms::Grid& list = *run.list;
    if (run.progress) run.progress(0, run.tickedCount);
    const std::string dbPath = masters::joinPath(szPath, szDBName);
    core::openFile().CurrentMdbPath = dbPath;
    dao::Database db;
    const auto create = [](const std::string& path) { Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, path); };
    if (!openImportDatabase(db, dbPath, szDBName, create, result.failure)) return result;
    clsPubFmt2025 rec;
    rec.InitClass(1, 3);
    if (!rec.FileReadOpenText(run.textPath)) {
        KELMAR::CloseDatabase(db);
        result.failure = "一部データが不正です。処理は終了します。";
        return result;
    }
    auto& session = core::session();
    long at = 0;
    int handled = 0;
    // The cases go into one write batch, committed before every question and at the end (RunBatch).
    RunBatch batch(list, result, run.textPath, 1,
                   [&](clsPubFmt2025& again, const std::string& k1, double k2) { return SAVE_SO_S05(db, again, k1, k2); });
    for (int i = 1; i <= list.MaxRows(); ++i) {
        try {
            if (run.stop && run.stop()) {
                result.stopped = true;
                break;
            }
        } catch (const core::SaveError&) {
            break;  // the cases held before the stop question could not be stored (result.error)
        }
        list.setActiveCell(1, i);
        if (!pcfRowTicked(list, i)) continue;
        const std::string name = list.GetText(5, i);
        const double number = dao::vbVal(list.GetText(6, i));
        if (run.status) run.status("ただいま、賃貸事例" + name + "－" + caseNumberText(number) + "読込中・・");
        // The row's own line: the lines before it (also those the listing left out) are passed over.
        const long line = text::wholeNumber<long>(dao::vbVal(list.GetText(kLineColumn, i))).value_or(0);
        int r = 0;
        while (at < line) {
            r = rec.FileReadExJIREI(0);
            if (r == -2) break;
            ++at;
        }
        if (at != line || r != 0) {
            if (!batch.commit()) break;
            if (at != line) {
                forms::MsgBox("一部データが不正です。処理は終了します。", forms::vbExclamation);
                result.stopped = true;
                break;
            }
            const std::string ask = "『" + name + "-" + caseNumberText(number) + "』\r\n\r\nは取り込めません。\r\nこのまま処理を継続しますか？\r\n";
            if (forms::MsgBox(ask, forms::vbYesNo | forms::vbCritical) != forms::vbYes) {
                result.stopped = true;
                break;
            }
            continue;
        }
        // A case that cannot be stored stops the run there: the cases held before it are committed
        // first (or named, should they fail).
        int saved = 0;
        const int questions = batch.questions();
        try {
            saved = SAVE_SO_S05(db, rec, name, number);
        } catch (const core::SaveError& e) {
            if (batch.commit() && !result.error) result.error = e;
            result.stopped = true;
            break;
        }
        if (session.OverwriteChoice == 3) {
            if (!batch.commit()) break;
            forms::Beep();
            result.stopped = true;
            result.cancelled = true;
            break;
        }
        ++handled;
        if (run.progress) run.progress(handled, run.tickedCount);
        if (saved == 1 && !batch.stored(i, line, name, number, batch.questions() != questions)) break;
    }
    batch.commit();
    rec.FileCloseText();
    KELMAR::CloseDatabase(db);
    if (list.MaxRows() >= 1) list.setActiveCell(1, 1);
    return result;
}

}  // namespace exchange::pubformat
