// The registry reader GET_SO_02 of the cover pages S-1-1 and S-4-1 (their title-page reader GET_SO_01
// is the series screen's, the value readers are print::ReportSlots).
#include <cstdio>
#include <map>
#include "platform/xlsx/xlsx.h"

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/common/file_settings.h"
#include "core/common/kelmar_era.h"
#include "core/common/print_v7_number.h"
#include "core/common/width.h"
#include "core/db/kelmar_db.h"
#include "maps/address.h"
#include "output/mdu_output.h"
#include "print/general/SO_PRN_01.h"
#include "print/factory_golf/report_text.h"
#include "store/open_file_context.h"
#include "store/page_databases.h"
#include "store/registry.h"
#include "store/store_helpers.h"
#include "store/title_page.h"

namespace {

using print::reportText::blank;
using print::reportText::plain;

}  // namespace

// Fills the registry items of the two cover forms; PRN_S_1_1 and PRN_S_4_1 hand it to printPage
// together with GET_SO_01. The land's page-1 values are first read into two maps, and small
// lambdas then turn them into printed items, so both forms share one reading of dates, survey and
// conflict items. If the registry file is missing or does not open, it returns without putting
// anything.
void SO_PRN_01::GET_SO_02(const std::string& templateName, const std::string& number) {
    const std::string path = SOU_SOUZO::RegistryPath();
    if (!QvGlobal::FileExists(path)) return;
    KELMAR::OpenDatabase(db_[1], path);
    if (!db_[1].isOpen()) return;
    // Calls closeSlots on each return from here on, including the one for a template that is
    // neither cover form, so a new early exit needs no closing code of its own.
    struct Close {
        SO_PRN_01& f;
        ~Close() { f.closeSlots(); }
    } close{*this};
    rs_[2] = db_[1].openTable("主テーブル", "IDX1");
    rs_[3] = db_[1].openTable("実数テーブル", "IDX1");
    rs_[4] = db_[1].openTable("文字テーブル", "IDX1");
    if (!ExcelFlag) MduPrint_V7::SetDefaultPageFont(page_);
    const bool cover = templateName == "Qv_S-1-1";
    if (!cover && templateName != "Qv_S-4-1") return;
    // The land's registry values in two reads (the page takes some thirty of them).
    std::map<int, std::string> texts;
    std::map<int, double> numbers;
    // A NULL is stored as empty text, and if a value number came twice the later row would win.
    for (auto rs = db_[1].openRecordset("SELECT 値番号, 値 FROM 文字テーブル WHERE 標準地番号 = ? AND 頁番号 = 1", {number});
         !rs.Eof(); rs.MoveNext())
        texts[rs[0].toInt()] = KELMAR::NullToText(rs[1].value()).toText();
    for (auto rs = db_[1].openRecordset("SELECT 値番号, 値 FROM 実数テーブル WHERE 標準地番号 = ? AND 頁番号 = 1", {number});
         !rs.Eof(); rs.MoveNext())
        numbers[rs[0].toInt()] = KELMAR::NullToZero(rs[1].value()).toDouble();
    // A value number without a row reads as empty text, and in dbl below as 0, so callers cannot
    // tell a missing value from a stored empty or zero one.
    auto str = [&](double v) {
        const auto it = texts.find(static_cast<int>(v));
        return it == texts.end() ? std::string() : it->second;
    };
    auto dbl = [&](double v) {
        const auto it = numbers.find(static_cast<int>(v));
        return it == numbers.end() ? 0.0 : it->second;
    };
    auto eraYear = [&](double v) { return KELMAR::FormatEraYear(static_cast<std::int32_t>(dbl(v)), "##"); };
    auto twoDigits = [&](double v) { return PRINT_V7::FormatNumber(dbl(v), std::string_view("##")); };
    // With no main record both flags stay 0: the conflict item then prints 無 and no leasehold
    // items are put.
    rs_[2].Seek("=", {number});
    const bool found = !rs_[2].NoMatch();
    const double conflict = found ? KELMAR::NullToZero(rs_[2]["利害関係"].value()).toDouble() : 0;
    const double leasehold = found ? KELMAR::NullToZero(rs_[2]["借地権"].value()).toDouble() : 0;

    // The era number looks up the text map and the other three the number map, which are numbered
    // separately. For the appraisal date (4, 2, 3, 4) the first 4 is the era text and the last 4
    // the day.
    auto dates = [&](const char* prefix, double eraNo, double y, double m, double d) {
        const std::string p = prefix;
        put(p + "和暦", str(eraNo));
        put(p + "年", eraYear(y));
        put(p + "月", twoDigits(m));
        put(p + "日", twoDigits(d));
    };
    auto conflictItems = [&] {
        if (found && conflict == 1) {
            put("利害関係の有無", "有");
            put("利害内容", str(8));
        } else {
            put("利害関係の有無", "無");
        }
    };
    auto surveyItems = [&] {
        put("実地調査を行った不動産鑑定士", str(14));
        put("立会人の氏名及び職業", str(11));
        put("実地調査を行った範囲", str(12));
        put("実地調査の一部を実施", str(13));
    };
    const std::string address = MduMap::AddMissingAddressPart(str(10), str(1), "");
    // For 120.5 the first pattern forces two decimals, 120.50, while the second leaves the missing
    // digit out.
    const std::string areaPattern = SSCheck3.checked() ? "#,##0.00" : "#,###.##";
    const std::string area = PRINT_V7::FormatNumber(dbl(1), std::string_view(areaPattern));
    const bool excelKind2 = ExcelFlag && MduOutput::outputGlobals().ExcelOutputKind == 2;
    // An empty result means the page's database is missing or did not open, and the caller then
    // leaves the item alone; a price of 0 still comes back as a value. The table has to be open in
    // slot 5 before GET_DATA_DBL reads through it, and slot and database are closed again so that
    // the next call can reuse them for another page.
    auto readPrice = [&](const char* page, double value) -> std::optional<double> {
        const std::string p = SOU_SOUZO::PageDatabasePath(page);
        if (!QvGlobal::FileExists(p)) return std::nullopt;
        KELMAR::OpenDatabase(db_[2], p);
        if (!db_[2].isOpen()) return std::nullopt;
        rs_[5] = db_[2].openTable("実数テーブル", "IDX1");
        const double v = GET_DATA_DBL(5, number, 1, value);
        rs_[5].Close();
        KELMAR::CloseDatabase(db_[2]);
        return v;
    };
    auto yen = [](double v) { return PRINT_V7::FormatNumber(v, std::string_view("#,###")); };

    if (cover) {
        if (!blank(str(9))) put("発行番号1", str(9));
        if (!blank(str(5))) put("発行番号2", str(5));
        // Whether the issue date prints hangs on the lot text, not on the date's own values.
        if (!blank(KELMAR::ReadLotText6(number))) dates("発行", 6, 5, 6, 7);
        conflictItems();
        dates("鑑定", 4, 2, 3, 4);
        dates("実地", 7, 9, 10, 11);
        surveyItems();
        if (!ExcelFlag) {
            auto item = MduPrint_V7::CrObjects(page_, "標準地番号");
            item.Alignment(core::fileSettings().Set01Options[56] != 1 ? 2 : 0);
            // Shift_JIS counts a full-width character as two bytes, so eight of them make 16 and
            // pass the limit while seven make 14 and do not. A long number overrides the alignment
            // just set from the option.
            if (QvGlobal::SjisByteLength(number) > 14) {
                item.Alignment(0);
                item.ZenFontWidth(300);
                item.HanFontWidth(150);
            }
        }
        put("標準地番号", number);
        put("所在地番", address);
        put("住居表示", blank(str(2)) ? str(2) : "（" + str(2) + "）");
        put("地積", area);
        if (auto v = readPrice("SO_06", 1)) put("標準価格", yen(*v));
        if (auto v = readPrice("SO_08", 8)) put("鑑定評価額", yen(*v));
        return;
    }
    dates("実地", 7, 9, 10, 11);
    // This workbook kind gets the date as one joined string in addition to the separate parts,
    // with the year through plain instead of eraYear.
    if (excelKind2) put("実地調査日", str(7) + plain(dbl(9)) + "年" + plain(dbl(10)) + "月" + plain(dbl(11)) + "日");
    dates("鑑定", 4, 2, 3, 4);
    if (excelKind2) put("鑑定評価日", str(4) + plain(dbl(2)) + "年" + plain(dbl(3)) + "月" + plain(dbl(4)) + "日");
    conflictItems();
    surveyItems();
    put("標準地番号", number);
    put("所在地番", address);
    put("地積", ExcelFlag ? area : area + "㎡");
    if (!found) return;
    // The line made visible is the one named after the choice that does not apply, and the other
    // is hidden. A flag other than 1 or 2 changes neither line and puts no price.
    if (leasehold == 1) {
        visible("Line鑑定評価", false);
        visible("Line調査報告", true);
        put("鑑定区分", "鑑定評価");
        if (auto v = readPrice("SO_15", 1)) put("標準価格", yen(*v));
        if (auto v = readPrice("SO_15", 2)) put("借地権割合-鑑定評価", SOU_SOUZO::FormatOneDecimal(*v));
        if (auto v = readPrice("SO_16", 7)) put("鑑定評価額", yen(*v));
    } else if (leasehold == 2) {
        visible("Line鑑定評価", true);
        visible("Line調査報告", false);
        put("鑑定区分", "調査報告");
        if (auto v = readPrice("SO_10", 1)) put("借地権価格", yen(*v));
        if (auto v = readPrice("SO_10", 2)) put("借地権割合-調査報告", SOU_SOUZO::FormatOneDecimal(*v));
    }
}
