// The survey sheet page S-3 (標準宅地調書): the land's survey sheet of its class (SO_H1 住宅地, SO_H2
// 商業地, SO_H3 工業地) with the registry's address and area. The three classes share one reader; a
// table says where the commercial and industrial sheets keep their values and which rows of the
// other classes the page strikes through.
#include <cstdio>
#include <string_view>

#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/common/file_settings.h"
#include "core/common/print_v7_number.h"
#include "core/db/kelmar_db.h"
#include "maps/address.h"
#include "output/mdu_output.h"
#include "output/print_v7_text.h"
#include "print/general/SO_PRN_01.h"
#include "print/series/report_text.h"
#include "print/checks/sheet_values.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "store/store_helpers.h"

namespace {

using print::reportText::rtrim;
using print::reportText::trim;

// Where each class keeps the values whose number differs between the sheets (H1 and H2 share theirs).
struct SurveyLayout {
    // Each number is a 値番号 of group 1, except the two units, which are looked up in group 2. Texts
    // and figures live in separate tables, so one number can serve twice: in the residential
    // layout water is text 17 and coverageBase is figure 17. The tables below are filled by
    // position, so a field moved or added here shifts the later values without a compile error.
    int widthNote, stationBearing, stationLineUnit, stationLine, busBearing, busLineUnit, busLine;
    int centre, classA, classB, otherTransport, water, sewer, gas, pollution, pollutionText, project;
    int otherEnvironment, district, zoning, fireZone, coverage, coverageBase, floorRatio, floorRatioBase;
    int district1, district2, standardSize, standardShape, standardFrontage, standardDepth, standardSide;
    int standardOther, standardUse, parcelShape, parcelFrontage, parcelDepth, parcelSide, parcelOther, bestUse;
};
// Serves 住宅地 and 商業地 alike. SO_TOOL_01 reads the size, frontage, depth and floor ratios of the
// same sheets by its own copy of these numbers, so a renumbering has to be made in both places.
constexpr SurveyLayout kResidentialLayout{47, 40, 7, 14, 41, 9, 15, 43, 44, 45, 16, 17, 18, 19, 20, 21, 25,
                                          26, 27, 28, 29, 6, 17, 7, 8, 30, 31, 9, 32, 10, 11, 33,
                                          34, 35, 36, 12, 13, 37, 38, 39};
constexpr SurveyLayout kIndustrialLayout{55, 44, 11, 16, 45, 13, 17, 13, 46, 14, 18, 50, 51, 52, 22, 23, 53,
                                         28, 29, 30, 32, 8, 21, 9, 10, 33, 34, 11, 36, 12, 13, 37,
                                         38, 39, 40, 14, 15, 41, 42, 43};

// classA and classB name the two transport items that differ by class; their values come from the
// fields of the same name in SurveyLayout. hidden and shown speak of strike lines, not of rows: a
// hidden line leaves its row readable, a shown one crosses it out.
struct SurveyClass {
    const char* classA;
    const char* classB;
    const char* hidden[2];   // the strike lines of its own rows
    const char* shown[4];    // the strike lines of the other classes' rows
};
// Indexed by the class number minus one, so the order must stay 住宅地, 商業地, 工業地. Between hidden and
// shown each entry names the same six lines, so a page sets all six whatever its class.
const SurveyClass kClasses[3] = {
    {"交通-最寄商店街への接近性", "交通-公共施設への接近性", {"Line住宅地1", "Line住宅地2"},
     {"Line商業地1", "Line商業地2", "Line工業地1", "Line工業地2"}},
    {"交通-官公署との接近性", "交通-駐車場等の整備の状態", {"Line商業地1", "Line商業地2"},
     {"Line住宅地1", "Line住宅地2", "Line工業地1", "Line工業地2"}},
    {"交通-輸送施設の整備の状況", "交通-関連産業との関係位置", {"Line工業地1", "Line工業地2"},
     {"Line住宅地1", "Line住宅地2", "Line商業地1", "Line商業地2"}}};

// Brings the spellings a sheet may hold to one wording per kind: 市街化 prints as 市街化区域, and 未線引 and
// 非線引 both print as 非線引区域. A word that matches nothing comes back as it was passed in.
std::string districtKind(const std::string& stored) {
    const std::string s = rtrim(stored);
    if (PRINT_V7::SameWord(s, "市街化") || PRINT_V7::SameWord(s, "市街化区域")) return "市街化区域";
    if (PRINT_V7::SameWord(s, "市街化調整") || PRINT_V7::SameWord(s, "市街化調整区域")) return "市街化調整区域";
    if (PRINT_V7::SameWord(s, "未線引") || PRINT_V7::SameWord(s, "非線引") || PRINT_V7::SameWord(s, "非線引区域")) return "非線引区域";
    if (PRINT_V7::SameWord(s, "準都計") || PRINT_V7::SameWord(s, "準都市計画区域")) return "準都計";
    if (PRINT_V7::SameWord(s, "都市計画区域外") || PRINT_V7::SameWord(s, "都計外")) return "都計外";
    return stored;
}

// Works like districtKind but towards the short forms, so 防火地域 prints as 防火 and 無 as 無指定; other
// text passes through unchanged.
std::string fireZoneKind(const std::string& stored) {
    const std::string s = rtrim(stored);
    if (PRINT_V7::SameWord(s, "防火") || PRINT_V7::SameWord(s, "防火地域")) return "防火";
    if (PRINT_V7::SameWord(s, "準防火") || PRINT_V7::SameWord(s, "準防火地域")) return "準防火";
    if (PRINT_V7::SameWord(s, "無指定") || PRINT_V7::SameWord(s, "無")) return "無指定";
    return stored;
}

// The check of the road-kind group that a stored road kind ticks; "" for an empty kind.
std::string roadKindCheck(const std::string& kind) {
    if (kind.empty()) return {};
    if (PRINT_V7::SameWord(kind, "国道")) return "街路-ﾁｪｯｸ-国道";
    // These lists are compared by exact text, so the kind has to arrive with its trailing blanks
    // cut, as str() in readSurveySheet does. 区道 counts as a municipal road here.
    for (const char* k : {"都道", "道道", "府道", "県道", "都道府県道"})
        if (kind == k) return "街路-ﾁｪｯｸ-都道府県道";
    for (const char* k : {"市道", "町道", "村道", "市町村道", "区道"})
        if (kind == k) return "街路-ﾁｪｯｸ-市町村道";
    if (PRINT_V7::SameWord(kind, "私道")) return "街路-ﾁｪｯｸ-私道";
    return "街路-ﾁｪｯｸ-その他";
}

}  // namespace

void SO_PRN_01::GET_SO_H1(const std::string& templateName, const std::string& number) { readSurveySheet(1, templateName, number); }
void SO_PRN_01::GET_SO_H2(const std::string& templateName, const std::string& number) { readSurveySheet(2, templateName, number); }
void SO_PRN_01::GET_SO_H3(const std::string& templateName, const std::string& number) { readSurveySheet(3, templateName, number); }

// Fills the open page from one land's sheet: loads the land from its class's database, adds the
// registry values and writes the page section by section. cls must be 1, 2 or 3, because it builds
// the file name and indexes kClasses without a check.
void SO_PRN_01::readSurveySheet(int cls, const std::string& templateName, const std::string& number) {
    const std::string sheetPath = SOU_SOUZO::PageDatabasePath("SO_H" + std::to_string(cls));
    // A land without its sheet prints the page blank: the run's check names the sheet, not each box.
    if (!QvGlobal::FileExists(sheetPath)) return leaveBlank({"*"});
    KELMAR::OpenDatabase(db_[1], sheetPath);
    if (!db_[1].isOpen()) return leaveBlank({"*"});
    // Closes the database slots on every way out from here on, including the early returns for an
    // empty sheet and for another template.
    struct Close {
        SO_PRN_01& f;
        ~Close() { f.closeSlots(); }
    } close{*this};
    const store::LoadedPage sheet = store::loadPage(db_[1], number);
    if (!SO_KEISAN::RowCounts("SO_H" + std::to_string(cls), sheet)) return leaveBlank({"*"});  // nothing entered
    // The registry's values are read whether or not the land has its row there.
    store::PageValues registry;
    const std::string registryPath = SOU_SOUZO::RegistryPath();
    if (QvGlobal::FileExists(registryPath)) {
        KELMAR::OpenDatabase(db_[2], registryPath);
        if (db_[2].isOpen()) {
            // The query takes page 1 alone, so the keys are built with 1 as their group and the
            // 値番号 as index: text 10 is found again as {1, 10} when the address is put together. A
            // land without rows leaves registry empty and the page is still printed.
            for (auto rs = db_[2].openRecordset("SELECT 値番号, 値 FROM 文字テーブル WHERE 標準地番号 = ? AND 頁番号 = 1", {number});
                 !rs.Eof(); rs.MoveNext())
                registry.texts[{1, double(rs[0].toInt())}] = KELMAR::NullToText(rs[1].value()).toText();
            for (auto rs = db_[2].openRecordset("SELECT 値番号, 値 FROM 実数テーブル WHERE 標準地番号 = ? AND 頁番号 = 1", {number});
                 !rs.Eof(); rs.MoveNext())
                registry.numbers[{1, double(rs[0].toInt())}] = KELMAR::NullToZero(rs[1].value()).toDouble();
        }
    }
    if (!ExcelFlag) MduPrint_V7::SetDefaultPageFont(page_);
    // For a template other than S-3 the call ends here, with the data read and the font set but no
    // value put.
    if (templateName != "Qv_S-3") return;

    const store::PageValues& v = sheet.values;
    const SurveyLayout& L = cls == 3 ? kIndustrialLayout : kResidentialLayout;
    const SurveyClass& C = kClasses[cls - 1];
    auto str = [&](int n) { return rtrim(v.text({1, double(n)})); };
    auto memo = [&](int n) { return rtrim(v.memo({1, double(n)})); };
    const std::string page = "SO_H" + std::to_string(cls);
    auto num = [&](int n, int group = 1) { return print::reportText::figureOf(v, page, group, n); };
    auto figure = [&](const char* item, int n, const char* pattern) { putFigure(item, v, page, n, pattern); };
    // A ticked box goes to whichever target is in use, an unticked one only to Excel. That is why
    // the ExcelFlag blocks below set a whole group of boxes to off before one of them is ticked.
    auto check = [&](const std::string& item, bool on) {
        if (on || ExcelFlag)
            MduOutput::PutOutputCheck(ExcelFlag ? nullptr : &page_, ExcelFlag ? &sheet_ : nullptr, ExcelFlag ? -1 : PrintMode,
                                      item, on ? -1 : 0);
    };
    const auto& settings = core::fileSettings().Set01Options;
    // With SSCheck3 on, areas carry two decimals throughout, so 150 prints as 150.00; the other
    // pattern has optional digits only.
    const char* areaPattern = SSCheck3.checked() ? "#,##0.00" : "#,###.##";

    putSurveyLand(sheet.standardLandNumber, MduMap::AddMissingAddressPart(registry.text({1, 10}), registry.text({1, 1}), ""),
                  rtrim(registry.text({1, 2})), registry.number({1, 1}), rtrim(registry.text({1, 3})));
    put("近隣地域", memo(4));

    // Road width, with its note in brackets where one is kept (a note holding その他 counts as none).
    const std::string note = PRINT_V7::OtherOrValue(str(L.widthNote), "");
    const print::reportText::Figure width = num(2);
    // On paper the width and its note share 幅員1: 4.5 with a note prints as 4.5ｍ followed by the
    // note in brackets, and without a width the brackets stand alone. The workbook takes the plain
    // figure without the note.
    if (!note.empty() && !ExcelFlag) {
        const std::string shown = print::reportText::figureText(width, "#,###.#");
        put("幅員1", (shown.empty() ? std::string() : shown + "ｍ") + "(" + note + ")");
        noteFigure("幅員1", width.entered);
        visible("Label415", false);
        leaveBlank({"幅員"});  // printed with its note instead
    } else {
        putFigure("幅員", width, "#,###.#");
    }
    put("舗装", str(5));

    // Road kind.
    const char* roadChecks[] = {"街路-ﾁｪｯｸ-国道", "街路-ﾁｪｯｸ-都道府県道", "街路-ﾁｪｯｸ-市町村道", "街路-ﾁｪｯｸ-私道",
                                "街路-ﾁｪｯｸ-その他"};
    if (ExcelFlag)
        for (const char* c : roadChecks) check(c, false);
    const std::string roadKind = str(6);
    // roadCheck is the name of a box, so comparing it with the その他 box tells whether the road's
    // own words go in front of text 7: 農道 with an empty text 7 prints as 農道.
    const std::string roadCheck = roadKindCheck(roadKind);
    if (!roadCheck.empty()) check(roadCheck, true);
    put("道路の種別-その他", rtrim((PRINT_V7::SameWord(roadCheck, "街路-ﾁｪｯｸ-その他") ? roadKind + " " : std::string()) + str(7)));
    // In the workbook a 区道 is ticked as a municipal road and also named here, which replaces the
    // text put just above, text 7 included. The commercial sheet keeps that text.
    if (ExcelFlag && cls != 2 && PRINT_V7::SameWord(roadKind, "区道")) put("道路の種別-その他", "区道");
    put("系統連続性", str(8));
    put("街路-その他", str(9));

    // Transport and the four distances.
    put("交通-幹線", str(10));
    put("交通-駅名", str(11));
    put("交通-駅方位", str(L.stationBearing));
    // A distance pairs a unit from group 2 with a figure from group 1. The straight-line ones move
    // with the layout; the road distances use the same numbers in all classes.
    putDistance("交通-駅直線距離", v.number({2, double(L.stationLineUnit)}), num(L.stationLine));
    putDistance("交通-駅道路距離", v.number({2, 1}), num(3));
    put("交通-バス停", str(12));
    put("交通-バス停方位", str(L.busBearing));
    putDistance("交通-バス停直線距離", v.number({2, double(L.busLineUnit)}), num(L.busLine));
    putDistance("交通-バス停道路距離", v.number({2, 3}), num(4));
    put("交通-都心への接近性", str(L.centre));
    put(C.classA, str(L.classA));
    put(C.classB, str(L.classB));
    put("交通-その他", str(L.otherTransport));

    // Environment.
    put("環境-上水道", str(L.water));
    put("環境-下水道", str(L.sewer));
    put("環境-都市ガス", str(L.gas));
    if (ExcelFlag) {
        check("環境-ﾁｪｯｸ-公害-有", false);
        check("環境-ﾁｪｯｸ-公害-無", false);
        put("環境-公害嫌悪施設", "");
    }
    // The accompanying text is printed for 有 alone; a word other than 有 and 無 leaves both boxes
    // unticked.
    const std::string pollution = str(L.pollution);
    if (PRINT_V7::SameWord(pollution, "有")) {
        check("環境-ﾁｪｯｸ-公害-有", true);
        put("環境-公害嫌悪施設", str(L.pollutionText));
    } else if (PRINT_V7::SameWord(pollution, "無")) {
        check("環境-ﾁｪｯｸ-公害-無", true);
    }
    if (ExcelFlag)
        for (const char* c : {"環境-ﾁｪｯｸ-施行済", "環境-ﾁｪｯｸ-施行中", "環境-ﾁｪｯｸ-計画完了", "環境-ﾁｪｯｸ-事業計画なし",
                              "環境-ﾁｪｯｸ-事業計画あり"})
            check(c, false);
    // 未施行 is ticked as 計画完了 and 事業計画はない as 事業計画なし; a word outside the list ticks nothing.
    const std::string project = str(L.project);
    if (PRINT_V7::SameWord(project, "施行済")) check("環境-ﾁｪｯｸ-施行済", true);
    else if (PRINT_V7::SameWord(project, "施行中")) check("環境-ﾁｪｯｸ-施行中", true);
    else if (PRINT_V7::SameWord(project, "計画完了") || PRINT_V7::SameWord(project, "未施行")) check("環境-ﾁｪｯｸ-計画完了", true);
    else if (PRINT_V7::SameWord(project, "事業計画なし") || PRINT_V7::SameWord(project, "事業計画はない")) check("環境-ﾁｪｯｸ-事業計画なし", true);
    else if (PRINT_V7::SameWord(project, "事業計画あり")) check("環境-ﾁｪｯｸ-事業計画あり", true);
    // Texts 22 to 24 change their meaning with the class and so are not in SurveyLayout. On the
    // industrial sheet 22 and 23 are already the pollution values, which is why that class has no
    // branch here. For 住宅地 text 23 replaces 22 when it is not blank.
    if (cls == 1) {
        put("環境-自然的状態", trim(str(23)).empty() ? str(22) : str(23));
        put("環境-日照・通風", str(24));
    } else if (cls == 2) {
        put("環境-顧客の通行量", str(22));
        put("環境-店舗の連たん性", str(23));
        put("環境-営業の種別", str(24));
    }
    put("環境-その他", str(L.otherEnvironment));

    // Legal limits.
    put("行政-区域区分", districtKind(str(L.district)));
    put("行政-用途地域", str(L.zoning));
    put("行政-防火地域", fireZoneKind(str(L.fireZone)));
    figure("行政-建蔽率-指定", L.coverage, "#,###");
    figure("行政-建蔽率-基準", L.coverageBase, "#,###");
    figure("行政-容積率-指定", L.floorRatio, "#,###");
    figure("行政-容積率-基準", L.floorRatioBase, "#,###");
    put("行政-地域地区", rtrim(v.text({1, double(L.district1)}) + "\r\n" + v.text({1, double(L.district2)})));

    // The standard parcel of the neighbourhood.
    figure("標準的-規模", L.standardSize, areaPattern);
    put("標準的-形状", str(L.standardShape));
    figure("標準的-間口", L.standardFrontage, "#,##0.0");
    figure("標準的-奥行", L.standardDepth, "#,##0.0");
    if (ExcelFlag) {
        for (const char* c : {"標準的-ﾁｪｯｸ-中間画地", "標準的-ﾁｪｯｸ-角地", "標準的-ﾁｪｯｸ-その他"}) check(c, false);
        put("標準的-接面関係", "");
    }
    const std::string standardSide = str(L.standardSide);
    // In these two cases the tick says it all, so the text item is declared blank on purpose; in
    // the その他 case it carries the stored words.
    if (PRINT_V7::SameWord(standardSide, "中間画地") || PRINT_V7::SameWord(standardSide, "角地"))
        leaveBlank({"標準的-接面関係"});  // ticked instead
    if (PRINT_V7::SameWord(standardSide, "中間画地")) check("標準的-ﾁｪｯｸ-中間画地", true);
    else if (PRINT_V7::SameWord(standardSide, "角地")) check("標準的-ﾁｪｯｸ-角地", true);
    else {
        check("標準的-ﾁｪｯｸ-その他", true);
        put("標準的-接面関係", standardSide);
        // Nothing chosen marks その他 all the same, as the form has it: named with that mark.
        if (trim(standardSide).empty()) {
            leaveBlank({"標準的-接面関係"});
            nameUnchosen("標準的画地の接面関係", "その他");
        }
    }
    put("標準的-その他", str(L.standardOther));
    put("標準的使用", memo(L.standardUse));

    // The parcel itself.
    const char* sidePattern = settings[51] == 1 ? "#,##0.00" : "#,##0.0";
    put("対象地-形状", str(L.parcelShape));
    figure("対象地-間口", L.parcelFrontage, sidePattern);
    figure("対象地-奥行", L.parcelDepth, sidePattern);
    if (ExcelFlag) {
        for (const char* c : {"対象地-ﾁｪｯｸ-中間画地", "対象地-ﾁｪｯｸ-角地", "対象地-ﾁｪｯｸ-方路地", "対象地-ﾁｪｯｸ-その他"})
            check(c, false);
        put("対象地-方路地", "");
        put("対象地-接面関係-その他", "");
    }
    const std::string parcelSide = str(L.parcelSide);
    if (PRINT_V7::SameWord(parcelSide, "中間画地")) check("対象地-ﾁｪｯｸ-中間画地", true);
    else if (PRINT_V7::SameWord(parcelSide, "角地")) check("対象地-ﾁｪｯｸ-角地", true);
    else if (PRINT_V7::SameWord(parcelSide, "二方路地") || PRINT_V7::SameWord(parcelSide, "三方路地") || PRINT_V7::SameWord(parcelSide, "四方路地")) {
        check("対象地-ﾁｪｯｸ-方路地", true);
        // Cuts 方路地 off the end and prints the rest beside the box, so 三方路地 gives 三. The length in
        // bytes is taken from the word itself, which keeps multi-byte characters whole.
        put("対象地-方路地", parcelSide.substr(0, parcelSide.size() - std::string("方路地").size()));
    } else {
        check("対象地-ﾁｪｯｸ-その他", true);
        put("対象地-接面関係-その他", parcelSide);
        if (trim(parcelSide).empty()) {
            leaveBlank({"対象地-接面関係-その他"});
            nameUnchosen("対象地の接面関係", "その他");
        }
    }
    put("対象地-その他", str(L.parcelOther));
    put("対象地-最有効使用の判定", memo(L.bestUse));

    // The rows of the other classes are struck through.
    for (const char* line : C.hidden) visible(line, false);
    for (const char* line : C.shown) visible(line, true);
    // These two lines cross out rows that belong to one class: 商業地 keeps the first row, 住宅地 the
    // second, and an industrial page strikes both.
    if (cls != 2) visible("Line繁華性の程度、営業の種類", true);
    if (cls != 1) visible("Line自然的状態", true);
}

// Prints page S-3 for one land and returns what endPage gives, or 0 when the page cannot be
// opened. The header number goes in before the sheet is read, because readSurveySheet may return
// early and leave the rest blank. An unknown kind still yields a page with its header.
int SO_PRN_01::PRN_S_3(const std::string& kindWord, const std::string& number, int duplex, bool) {
    if (!openPage("Qv_S-3", "S-3", duplex)) return 0;
    put("ヘッダ標準地番号", number);
    if (PRINT_V7::SameWord(kindWord, "住宅地")) GET_SO_H1("Qv_S-3", number);
    else if (PRINT_V7::SameWord(kindWord, "商業地")) GET_SO_H2("Qv_S-3", number);
    else if (PRINT_V7::SameWord(kindWord, "工業地")) GET_SO_H3("Qv_S-3", number);
    else leaveBlank({"*"});  // a land of no class has no sheet (the run's check names it)
    return endPage(number);
}
