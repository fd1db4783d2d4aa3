// The cover sheets: the title page SO_01 (one record for the whole file) and the registry SO_02,
// with the headline amounts copied into the pages that show them.
#include "exchange/xls_import/writers.h"
#include "exchange/xls_import/xls_import.h"

namespace xls_import {

namespace {

// The leasehold sheets S-4-1 and F-4-1 also reach both writers but do not count as covers here, so
// they take the shorter paths below.
bool isCover(const std::string& id) { return id == "S-1-1" || id == "F-1-1" || id == "G-1-1"; }

// A headline amount into 実数テーブル (1, n) of a page that already exists (never created here).
void headline(const std::string& page, double valueNo, const std::string& item) {
    auto& r = run();
    if (!r.exists(page + ".MDB")) return;
    // Read after the existence check, so an item of a page that is not there is not noted in
    // r.reads either.
    const std::string value = cell(item);
    // The caller still holds its reference to SO_02. That stays valid because std::map does not
    // move its entries when another is added.
    auto& db = openOrCreate(page + ".MDB");
    auto rs = valueTable(db, "実数テーブル");
    // The text overload stores the leading number, so an empty cell writes 0 over an earlier
    // amount.
    PutPageNumber(rs, r.target, 1, valueNo, value);
    rs.Close();
    finish(db);
}

}  // namespace

void WriteSO01(const std::string& id) {
    auto& r = run();
    auto& db = openOrCreate("SO_01.MDB");
    auto main = db.openTable("主テーブル", "IDX1");
    auto real = valueTable(db, "実数テーブル");
    // The record for the whole file has the fixed key 1, not the run's target.
    main.Seek("=", {1.0});
    if (main.NoMatch()) {
        main.AddNew();
        main["頁番号"] = 1.0;
    } else {
        main.Edit();
    }
    const std::string era = R7(cell("価格和暦"));
    const std::string year = R6(cell("価格年"));
    // Era and year also go to the run state, whatever the sheet id, so they outlive this record. A
    // year of "元" is "1" after R6 and so 1 here.
    r.priceEra = era;
    r.priceYear = R3(year);
    main["価格和暦"] = era;
    if (isCover(id)) {
        // The empty number selects the title page key (頁番号, 値番号): the year is value 0 of page 1.
        PutPageNumber(real, "", 1, 0, year);
        const auto dept = R9(cell("担当部署"));
        main["担当部署1"] = dept.first;
        if (dept.second) main["担当部署2"] = *dept.second;
        const auto address = R8(cell("不動産鑑定業者の所在地"));
        main["所在地１"] = address.first;
        if (address.second) main["所在地２"] = *address.second;
        const auto firm = R8(cell("不動産鑑定業者名"));
        main["名称１"] = firm.first;
        if (firm.second) main["名称２"] = *firm.second;
        main["電話番号"] = cell("ＴＥＬ番号");
        main["ＦＡＸ"] = cell("ＦＡＸ番号");
        // An exact "不動産鑑定士（補）" gives 2; other text, an empty cell included, gives 1.
        main["不動産鑑定士"] = cell("不動産鑑定士資格") == "不動産鑑定士（補）" ? 2 : 1;
    }
    main.Update();
    real.Close();
    main.Close();
    // Must come last: outside a held run it commits and closes the database the lines above still
    // use.
    finish(db);
}

void WriteSO02(const std::string& id) {
    auto& r = run();
    auto& db = openOrCreate("SO_02.MDB");
    auto main = db.openTable("主テーブル", "IDX1");
    auto real = valueTable(db, "実数テーブル");
    auto txt = valueTable(db, "文字テーブル");
    main.Seek("=", {r.target});
    if (main.NoMatch()) {
        // Taken before AddNew, so the maximum is read while no new row is pending.
        const double seq = nextSequenceNumber(db);
        main.AddNew();
        main["整理番号"] = seq;
        // Every land has a report mode, and the pages list only lands that have one: a new land is
        // "鑑定評価" until a leasehold cover says otherwise.
        main["借地権"] = 1;
    } else {
        main.Edit();
    }
    main["標準地番号"] = r.target;
    main["宅地区分"] = r.landKind;
    const std::string& no = r.target;
    // Shared by the covers and the leasehold sheets. The details are written when the trimmed
    // answer is "有"; the flag is set to 1 or 0 either way.
    auto interest = [&] {
        const std::string has = cell("利害関係の有無");
        main["利害関係"] = R10(has);
        if (R10(has) == 1) PutPageText(txt, no, 1, 8, cell("利害内容"));
    };
    if (isCover(id)) {
        PutPageText(txt, no, 1, 9, cell("発行番号1"));
        PutPageText(txt, no, 1, 5, cell("発行番号2"));
        PutPageText(txt, no, 1, 6, cell("発行和暦"));
        // R6 has to come first: the number conversion would find no digit in "元" and store 0
        // instead of 1.
        PutPageNumber(real, no, 1, 5, R6(cell("発行年")));
        PutPageNumber(real, no, 1, 6, cell("発行月"));
        PutPageNumber(real, no, 1, 7, cell("発行日"));
        PutPageText(txt, no, 1, 7, cell("実地和暦"));
        PutPageNumber(real, no, 1, 9, R6(cell("実地年")));
        PutPageNumber(real, no, 1, 10, cell("実地月"));
        PutPageNumber(real, no, 1, 11, cell("実地日"));
        PutPageText(txt, no, 1, 4, cell("鑑定和暦"));
        PutPageNumber(real, no, 1, 2, R6(cell("鑑定年")));
        PutPageNumber(real, no, 1, 3, cell("鑑定月"));
        PutPageNumber(real, no, 1, 4, cell("鑑定日"));
        interest();
        PutPageText(txt, no, 1, 14, cell("実地調査を行った不動産鑑定士"));
        PutPageText(txt, no, 1, 11, cell("立会人の氏名及び職業"));
        PutPageText(txt, no, 1, 12, cell("実地調査を行った範囲"));
        PutPageText(txt, no, 1, 13, cell("実地調査の一部を実施"));
        // Sets the mode in an existing row too, while S-1-1 and F-1-1 leave the mode of an
        // existing row as it is.
        if (id == "G-1-1") main["借地権"] = 1;
        if (id == "S-1-1") {
            headline("SO_06", 1, "標準価格");
            headline("SO_08", 8, "鑑定評価額");
        } else if (id == "F-1-1") {
            headline("SO_20", 1, "標準価格");
            headline("SO_22", 8, "鑑定評価額");
        } else {
            headline("SO_38", 7, "鑑定評価額-総額");
            headline("SO_38", 8, "鑑定評価額-単価");
        }
    } else if (id == "S-4-1" || id == "F-4-1") {
        interest();
        // A mode other than the two below leaves 借地権 alone and copies no amounts.
        const std::string mode = cell("鑑定区分");
        const bool general = id == "S-4-1";
        if (mode == "鑑定評価") {
            main["借地権"] = 1;
            headline(general ? "SO_15" : "SO_30", 1, "標準価格");
            headline(general ? "SO_15" : "SO_30", 2, "借地権割合-鑑定評価");
            // The two families keep this amount under different value numbers: 7 in SO_16, 1 in
            // SO_31.
            headline(general ? "SO_16" : "SO_31", general ? 7 : 1, "鑑定評価額");
        } else if (mode == "調査報告") {
            main["借地権"] = 2;
            headline(general ? "SO_10" : "SO_25", 1, "借地権価格");
            headline(general ? "SO_10" : "SO_25", 2, "借地権割合-調査報告");
        }
    }
    // The fields of main are pending until this call, whereas the value rows above were written at
    // once by their own statements.
    main.Update();
    txt.Close();
    real.Close();
    main.Close();
    finish(db);
}

}  // namespace xls_import
