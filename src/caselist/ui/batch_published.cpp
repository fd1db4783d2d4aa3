// 公示地・基準地価格更新: the ticked published land-price cards refreshed from the yearly price files
// of the program's KAKAKU folder (地価公示 of 1 January and 地価調査 of 1 July of the year before the
// valuation file's price date): price, price date and the point's location data.
#include <string>
#include <vector>

#include "caselist/KAN_JireiIchiran.h"
#include "caselist/ui/KAN_JireiIchiran.h"
#include "caselist/ui/batch_support.h"
#include "caselist/ui/list_batch_tools.h"
#include "cases/case_db.h"
#include "cases/published_cases.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/kelmar_era.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/database.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "store/title_page.h"

namespace KAN_JireiIchiran {

using namespace caselist::batch;

namespace {

// The window state of one run: the two files, whether each is there, their era texts, and the
// files opened once for the run.
struct PriceFiles {
    // In all these arrays index 0 is 地価公示 and index 1 is 地価調査.
    std::string path[2], era[2];
    bool found[2] = {false, false};
    dao::Database db[2];
};
// The static object is the state shared by the functions below and outlives a run.
// LocatePriceFiles has to fill it first: until then found is false, so no price is fetched, and
// the eras that WritePublishedPrice builds its dates from are empty.
PriceFiles& priceFiles() {
    static PriceFiles p;
    return p;
}

// SO_K04_1 is the answer for every kind not named above it, so an unrelated kind is not refused
// here.
std::string cardForm(const std::string& kind) {
    if (kind == "(一般)公示地・基準地カード(住宅地・商業地)") return "SO_K01_1";
    if (kind == "(一般)公示地・基準地カード(工業地)") return "SO_K02_1";
    if (kind == "(大規模工業用地)公示地・基準地カード") return "SO_K03_1";
    return "SO_K04_1";
}

// The card value rows of list columns 14-21, per card form: table (true = 文字) and control.
struct Target {
    // column is the list column the value is read from; the numbers after text are the control it
    // goes to on each form.
    int column;
    bool text;
    int k01, k02, k04;
};
// Column 14 goes to control 60 on SO_K01_1 and 61 on the other forms, and column 16 to 40, 35 or
// 36. The table must agree with the columns FetchPublishedPrice fills.
const Target kTargets[] = {{14, true, 60, 61, 61},  {15, true, 61, 62, 62},   {16, false, 40, 35, 36}, {17, false, 41, 36, 37},
                           {18, false, 42, 37, 38}, {19, false, 43, 38, 39}, {20, true, 63, 64, 64},  {21, true, 62, 63, 63}};
// SO_K02_1 and SO_K03_1 share the k02 numbers, which is why there is no k03.
int controlOf(const Target& t, const std::string& form) { return form == "SO_K01_1" ? t.k01 : form == "SO_K04_1" ? t.k04 : t.k02; }

// The value is bound first for the UPDATE but last for the INSERT, following the order of the
// placeholders.
void upsert(dao::Database& db, bool text, const Key& k, const std::string& form, int control, const dao::Variant& v) {
    const std::string table = text ? "文字テーブル" : "実数テーブル";
    if (db.execute("UPDATE " + table + " SET 値 = ? WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = ?",
                   {v, k.name, k.number, form, control}) == 0)
        db.execute("INSERT INTO " + table + " (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, ?, ?, ?, ?)",
                   {k.name, k.number, form, control, v});
}

// The thousands separators are taken out before the number is read: 123,000 gives 123000.
double cellNumber(const forms::Grid& g, int col, int row) {
    std::string t = g.GetText(col, row);
    std::erase(t, ',');
    return QvGlobal::LeadingNumber(t);
}

std::string numberText(double v) { return plain(v); }

}  // namespace

void LocatePriceFiles(Window&) {
    PriceFiles& p = priceFiles();
    // Files left open by an earlier run are closed first; otherwise FetchPublishedPrice would find
    // them open and go on reading the old year after the path has changed.
    for (auto& d : p.db) d.close();
    const std::string folder = QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + "KAKAKU/";
    for (int i = 0; i < 2; ++i) {
        // The era text has two uses: it begins the file name here, and WritePublishedPrice builds
        // the price date from it.
        p.era[i] = SOU_SOUZO::GetValuationDate(i + 1, "gggee");
        p.path[i] = folder + p.era[i] + (i == 0 ? "地価公示.MDB" : "地価調査.MDB");
        // Without an era text the file counts as missing, whatever the folder holds.
        p.found[i] = !p.era[i].empty() && QvGlobal::FileExists(p.path[i]);
    }
}

// Copies one price record into the list row and stores nothing in the case. False means that the
// row was left as it was: a blank key part, an unknown letter, no file or no matching record.
bool FetchPublishedPrice(Window& w, int row, const std::string& letter, double prefecture, const std::string& landNumber,
                         double use, double serial) {
    if (letter.empty() || landNumber.empty()) return false;
    // The short letters alone are known here; the caller has to shorten 公示地 and 基準地 beforehand.
    const int i = letter == "公" ? 0 : letter == "基" ? 1 : -1;
    PriceFiles& p = priceFiles();
    if (i < 0 || !p.found[i]) return false;
    // Each file is opened once for the run, not once per card.
    if (!p.db[i].isOpen()) {
        core::openFile().CurrentMdbPath = p.path[i];
        if (!KELMAR::OpenDatabase(p.db[i], p.path[i])) return false;
    }
    // The lines below address these columns by position, from 0 for 価格 to 9 for the surrounding
    // land use, so a column put in between would shift them.
    auto rs = p.db[i].openRecordset(
        "SELECT 価格, 所在並びに地番, 住居表示, 地積, 緯度, 経度, 市区町村コード, 市・郡名, 区・町・村名, 周辺の土地の利用の現況 "
        "FROM 価格テーブル WHERE 県ｺｰﾄﾞ = ? AND 宅地番号 = ? AND 用途区分 = ? AND 連番 = ?",
        {prefecture, landNumber, use, serial});
    if (rs.Eof()) return false;
    auto& g = w.vaSpread1;
    auto num = [&](int f) { return KELMAR::NullToZero(rs[f].value()).toDouble(); };
    auto txt = [&](int f) { return KELMAR::NullToText(rs[f].value()).toText(); };
    // A price of 0 or Null leaves the figure the list already shows.
    if (num(0) != 0) g.SetText(9, row, numberText(num(0)));
    // Text cells are replaced even by an empty text, unlike the number cells, where 0 keeps the
    // old value.
    g.SetText(14, row, txt(1));
    g.SetText(15, row, txt(2));
    // Pairs of list column and field: 16 takes field 3, the area, 17 and 18 take latitude and
    // longitude, and 19 the municipality code.
    for (const auto& [col, f] : {std::pair{16, 3}, std::pair{17, 4}, std::pair{18, 5}, std::pair{19, 6}})
        if (num(f) != 0) g.SetText(col, row, numberText(num(f)));
    // Field 7, the city or county, is preferred; field 8, the ward, town or village, stands in
    // when it is blank.
    g.SetText(20, row, KELMAR::TrimBlanks(txt(7)).empty() ? txt(8) : txt(7));
    g.SetText(21, row, txt(9));
    return true;
}

// Needs the eras set by LocatePriceFiles and the short letter, and opens no transaction of its
// own; UpdatePublishedPrices calls it within one.
void WritePublishedPrice(dao::Database& db, const std::string& name, double number, double price, const std::string& letter) {
    const Key k{name, number};
    if (k.empty()) return;
    const std::string form = cardForm(state().szListKubun);
    const bool first = form == "SO_K01_1";
    // The price is only updated, here and in control 32, so a missing row is not added. The three
    // parts of the date are added where they are missing.
    db.execute("UPDATE 主テーブル SET 公示価格 = ? WHERE 管理名 = ? AND 管理番号 = ?", {price, name, number});
    db.execute("UPDATE 実数テーブル SET 値 = ? WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = 32",
               {price, name, number, form});
    const PriceFiles& p = priceFiles();
    // With 令和05 in era[1] and the letter 基 the text is 令和05/07/01. The era name and the year are
    // taken out of it below, and the month is stored as 7. Any other letter gives 1 January of
    // era[0].
    const std::string date = letter == "基" ? p.era[1] + "/07/01" : p.era[0] + "/01/01";
    upsert(db, true, k, form, first ? 58 : 60, KELMAR::FormatEraDate(date, "ggg"));
    upsert(db, false, k, form, first ? 36 : 33, QvGlobal::LeadingNumber(KELMAR::FormatEraDate(date, "e")));
    upsert(db, false, k, form, first ? 37 : 34, letter == "基" ? 7 : 1);
}

void UpdatePublishedPrices(Window& w) {
    LocatePriceFiles(w);
    PriceFiles& p = priceFiles();
    // Both files are required before the walk starts, even if the ticked cards need just one of
    // them.
    if (!p.found[0] || !p.found[1]) {
        forms::MsgBox("価格時点に対応する価格情報ファイルが不足しています。\nこの機能を使うには、バージョアップが必要です。\n処理を中断します。\n",
                      forms::vbInformation);
        return;
    }
    if (forms::MsgBox(p.era[0] + "年の公示・" + p.era[1] + "年の調査価格を取得します。\n処理を開始しても良いですか？\n",
                      forms::vbYesNo | forms::vbQuestion) != forms::vbYes)
        return;
    const auto& s = state();
    core::openFile().CurrentMdbPath = s.szListDbPath;
    if (!listDatabaseThere()) return;
    const std::string form = cardForm(s.szListKubun);
    // The prefecture comes from the program's settings, not from the row, so one code serves all
    // cards of the run.
    const double prefecture = QvGlobal::LeadingNumber(KELMAR::ReadKelmarIni("KenCode", ""));
    auto& g = w.vaSpread1;
    int count = 0;
    std::vector<Key> updated;
    {
        forms::BusyPointer busy;
        // The former redraw setting is remembered so that it can be put back both after the walk
        // and after an error.
        const bool redraw = g.ReDraw();
        g.setReDraw(false);
        cases::OpenCaseDatabase open(s.szListDbPath);
        dao::Database& db = open.db();
        // One transaction for the walk; what was written before an error is kept.
        db.beginTrans();
        try {
            for (int r = 1; r <= g.DataRowCnt(); ++r) {
                if (!ticked(g, r)) continue;
                std::string letter = g.GetText(4, r);
                // The list may show the long word; the fetch and the price date both compare with
                // the short letter.
                if (letter == "公示地") letter = "公";
                else if (letter == "基準地") letter = "基";
                // On success the grid row holds the new data, and everything stored below is read
                // back from the grid. A card without a record is skipped: nothing is written or
                // counted for it.
                if (!FetchPublishedPrice(w, r, letter, prefecture, g.GetText(5, r), cellNumber(g, 6, r), cellNumber(g, 7, r)))
                    continue;
                const Key k = rowKey(g, r);
                // A price that neither the file nor the list gives is not written as 0.
                if (!KELMAR::TrimBlanks(g.GetText(9, r)).empty()) WritePublishedPrice(db, k.name, k.number, cellNumber(g, 9, r), letter);
                if (!k.empty())
                    for (const Target& t : kTargets) {
                        // Numbers the file gave as 0 kept their list value, so that value is what
                        // gets stored for them.
                        const dao::Variant v = t.text ? dao::Variant(g.GetText(t.column, r)) : dao::Variant(cellNumber(g, t.column, r));
                        upsert(db, t.text, k, form, controlOf(t, form), v);
                    }
                updated.push_back(k);
                ++count;
            }
        } catch (...) {
            // The rethrow skips the lines after the loop, so the commit, the closing of the price
            // files and the redraw setting are repeated here.
            db.commitTrans();
            for (auto& d : p.db) d.close();
            g.setReDraw(redraw);
            throw;
        }
        db.commitTrans();
        for (auto& d : p.db) d.close();
        g.setReDraw(redraw);
    }
    // With no card updated there is nothing to reload, so the tool ends without a new extraction.
    if (count == 0) {
        forms::MsgBox("対象データが存在しませんでした。", forms::vbInformation);
        return;
    }
    // The card the user has open keeps what is typed there unless it shows an updated case, which
    // then comes back from the store.
    if (forms::Form* card = w.callerForm()) {
        // LoadPublishedCase takes the form as a number from 1 to 4, in the order of the form
        // names.
        const int kind = form == "SO_K01_1" ? 1 : form == "SO_K02_1" ? 2 : form == "SO_K03_1" ? 3 : 4;
        for (const Key& k : updated)
            if (card->name() == form && cardShows(card, "ImT1", "ImN1", k)) {
                // The search stops at the first match, since the one open card needs loading just
                // once.
                cases::LoadPublishedCase(kind, k.name, k.number, "", false);
                break;
            }
    }
    // Comes after the commit, so the extraction reads the new prices from the store.
    w.RerunLastExtraction();
    forms::MsgBox("処理は終了しました。", forms::vbInformation);
}

}  // namespace KAN_JireiIchiran
