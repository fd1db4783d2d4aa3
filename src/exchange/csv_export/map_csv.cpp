// The map-information CSV record (SO_WizExportMap): the file name, the 63 columns of a 対象地 record
// (a standard land of the registry, its price list row and its survey sheet) and of a 精通者 record
// (a row of the expert-opinion worksheet), and the value lists the survey texts pass through.
#include <cstdio>
#include <map>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/kelmar_codes.h"
#include "core/db/kelmar_db.h"
#include "exchange/csv_export/SO_WizExportMap.h"
#include "exchange/csv_export/page_reads.h"
#include "masters/codes/mdu_code.h"
#include "masters/lookups.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/recordset.h"
#include "platform/forms/backend.h"
#include "platform/shell/files.h"
#include "platform/text/whole_number.h"
#include "core/db/later_version.h"

namespace exchange::csv {

namespace {

// The titles stand in column order, and the record writers below emit their fields by position in
// the same order. Moving or adding a title means changing both record kinds and the count of 63 in
// WriteMapCsvHeader.
const char* const kMapTitles[] = {
    "ID", "対象年 (西暦)", "都道府県コード", "市区町村コード", "用途区分", "連番", "指定標準地", "都道府県名", "市・郡名",
    "区・町・村名", "標準地名", "住居表示", "所在並びに地番", "当年価格", "前年価格", "対前年変動率（％）", "地積", "形状区分",
    "間口", "奥行", "標準的使用", "構造", "地上", "地下", "前面道路区分", "前面道路の方位区分", "前面道路の幅員",
    "前面道路の駅前区分", "前面道路の舗装状況", "側道方位区分", "側道区分", "ガス", "水道", "下水", "最寄り駅名", "近接区分",
    "最寄り駅迄の道路距離", "法規制用途区分", "高度地区", "防火・準防火", "建蔽率", "容積率", "森林法 (予備)", "公園法",
    "区域区分", "区域区分コード", "対象年 (和暦)", "共通地点区分", "半年前都道府県コード", "半年前市区町村コード",
    "半年前用途区分", "半年前連番", "対半年前変動率（％）", "利用の現況", "周辺の土地の利用の現況", "圏域コード", "緯度", "経度",
    "分科会コード", "分科会名", "評価員コード", "評価員名", "フラグ"};

// Passed as isLast, so the field is followed by a comma and the record stays open; the closing
// field passes true instead.
constexpr bool kMore = false;

// Strips half-width blanks from both ends; a full-width blank stays and makes a later list
// comparison fail.
std::string mapTrimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    return s;
}

bool oneOf(const std::string& s, std::initializer_list<const char*> list) {
    for (const char* t : list)
        if (s == t) return true;
    return false;
}

// Like the lists after it, this lets through known words only: a free text such as "三角形" gives an
// empty field. The comparison is exact, so the caller trims first.
std::string shapeList(const std::string& s) {
    return oneOf(s, {"正方形", "ほぼ正方形", "長方形", "ほぼ長方形", "台形", "ほぼ台形", "不整形"}) ? s : std::string();
}
std::string roadList(const std::string& s) {
    return oneOf(s, {"国道", "都道", "道道", "府道", "県道", "市道", "区道", "町道", "村道", "私道", "区画街路", "道路"}) ? s
                                                                                                                : std::string();
}
// Only the unpaved state is exported; a paved road and an empty entry both give an empty field.
std::string pavingList(const std::string& s) { return s == "未舗装" ? s : std::string(); }
std::string directionList(const std::string& s) {
    return oneOf(s, {"東", "南", "西", "北", "南東", "南西", "北西", "北東"}) ? s : std::string();
}
// Two sheet spellings are turned into the exported ones before the list is tried: "三方路地" becomes
// "三方路".
std::string sideRoadList(const std::string& s) {
    if (s == "三方路地") return "三方路";
    if (s == "四方路地") return "四方路";
    return oneOf(s, {"側道", "三方路", "四方路", "背面道"}) ? s : std::string();
}
// The column holds the supply's name rather than a yes or no: "有" for gas gives "ガス", anything
// else an empty field.
std::string supplyList(const std::string& s, const char* name) { return s == "有" ? std::string(name) : std::string(); }
// Takes either the word from the sheet or a number turned into text, because the sheets record
// access in two ways. "1" matches nothing and gives an empty field.
std::string accessList(const std::string& s) {
    if (s == "2" || s == "近接") return "近接";
    if (s == "3" || s == "接面") return "接面";
    return {};
}
// The digits in these names are full-width, so "１低専" passes and "1低専" with a half-width digit does
// not.
std::string zoningList(const std::string& s) {
    return oneOf(s, {"近商", "商業", "工専", "工業", "準工", "１低専", "２低専", "１中専", "２中専", "１住居", "２住居", "準住居",
                     "田園住", "住専", "住居", "１住専", "２住専"})
               ? s
               : std::string();
}
std::string fireList(const std::string& s) {
    if (s == "準防火地域") return "準防火";
    return oneOf(s, {"防火", "準防火"}) ? s : std::string();
}
// Brings the sheets' spellings to the ones AreaCode compares with, brackets included: "市街化調整"
// becomes "「調区」", which AreaCode turns into 3. The two functions must keep the same spellings.
std::string areaList(const std::string& source) {
    const std::string s = mapTrimmed(source);
    if (s == "（都）") return s;
    if (s == "「調区」" || s == "市街化調整") return "「調区」";
    if (s == "準都計") return "「準都計」";
    if (s == "都計外" || s == "都市計画区域外") return "「都計外」";
    return {};
}

// The value numbers of the survey-sheet family; -1 where a member does not read the column.
struct SurveyNumbers {
    const char* file;
    // These are 値番号 on page 1, and the table depends on the column: frontage, depth and width are
    // in 実数テーブル, use is in メモテーブル, the others on this line are in 文字テーブル.
    int shape, frontage, depth, use, road, direction, width, paving, sideDirection, side, gas, water, sewer, station;
    int access;  // 文字 value (SO_H5), or -1: 実数 page 2 value 1
    // Here zoning, fire and area are texts, around is a memo, and coverage, floor, latitude and
    // longitude are numbers.
    int zoning, fire, coverage, floor, area, around, latitude, longitude;
};

// Filled by position, so a new member of SurveyNumbers needs a value at the same place in each
// row. surveyOf picks rows by index, which ties their order to its switch.
const SurveyNumbers kSurvey[] = {
    {"SO_H1.MDB", 36, 12, 13, 35, 6, -1, 2, 5, -1, 37, 19, 17, 18, 11, -1, 28, 29, 6, 7, 27, 4, 20, 21},
    {"SO_H2.MDB", 36, 12, 13, 35, 6, -1, 2, 5, -1, 37, 19, 17, 18, 11, -1, 28, 29, 6, 7, 27, 4, 20, 21},
    {"SO_H3.MDB", 40, 14, 15, 39, 6, -1, 2, 5, -1, 41, 52, 50, 51, 11, -1, 30, 32, 8, 9, 29, 4, 23, 24},
    {"SO_H4.MDB", 41, 14, 15, 40, 6, -1, 2, 5, -1, 42, 20, 21, 22, 11, -1, 31, 33, 8, 9, 30, 4, 22, 23},
    {"SO_H5.MDB", -1, 9, 10, -1, 6, 33, 2, 5, 36, 35, 16, 14, 15, 10, 44, 22, 23, 6, 7, 21, 4, 20, 21},
};

// Classes 5 and 6 share the SO_H5 sheet. Any class not named here, such as the 0 given for an
// unreadable value, is read from SO_H1.
const SurveyNumbers& surveyOf(int landClass) {
    switch (landClass) {
    case 2: return kSurvey[1];
    case 3: return kSurvey[2];
    case 4: return kSurvey[3];
    case 5:
    case 6: return kSurvey[4];
    default: return kSurvey[0];
    }
}

// Null and empty values count as 0, which the callers treat as "not given"; a text yields the
// number it begins with.
double numberOf(const dao::Variant& v) {
    if (v.isNull() || v.isEmpty()) return 0;
    if (v.isText()) return QvGlobal::LeadingNumber(v.toText());
    return v.toDouble();
}

std::string textOf(const dao::Variant& v) { return v.isNull() || v.isEmpty() ? std::string() : v.toText(); }

// A number as its text, for the access list's "2" and "3".
std::string numberAsText(double v) {
    char buf[32];
    // Up to 15 significant digits without trailing zeros: 2.0 becomes "2", the form accessList
    // compares with. A fixed number of decimals would break that match.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

}  // namespace

// --- names and the header ---------------------------------------------------------------------------

void SO_WizExportMap::WriteMapCsvHeader(CsvFieldWriter& out) {
    // A limit of 0 leaves the titles uncut, and index 62, the last of the 63, ends the line.
    for (int i = 0; i < 63; ++i) out.WriteTextField(kMapTitles[i], 0, i == 62);
}

// Reads the title page's era and year, returns the short form, and as a side effect stores the
// western year in westernYear_, which WriteWesternYear needs. The record writers therefore call it
// before their first record.
std::string SO_WizExportMap::EraYearText(long row) {
    const std::string folder = rowFolder(row);
    // A later version's title page is not read: its file reads as one without a title page.
    if (!QvGlobal::FolderExists(folder) || !KELMAR::LaterVersionSection(folder).empty()) return {};
    std::string era;
    double year = 0;
    const std::string path = shell::resolveCase(folder + "SO_01.MDB");
    // A file without a title page reads as an empty one: nothing is created in the files read.
    if (shell::isFile(path)) {
        dao::Database db;
        if (KELMAR::OpenDatabase(db, path)) {
            // A failed query ends the reading but not the method: what was read up to then is
            // used, and the database is still closed below.
            try {
                auto head = db.openRecordset("SELECT 価格和暦 FROM 主テーブル WHERE 頁番号=1");
                if (!head.Eof() && !head[0].isNull()) era = head[0].toText();
                auto rs = db.openRecordset("SELECT 値 FROM 実数テーブル WHERE 頁番号=1 AND 値番号=0");
                if (!rs.Eof() && !rs[0].isNull()) year = rs[0].toDouble();
            } catch (const std::exception&) {
            }
            KELMAR::CloseDatabase(db);
        }
    }
    while (!era.empty() && era.back() == ' ') era.pop_back();
    // Must come before the era is shortened, since the code is looked up by the era's full name.
    westernYear_ = KELMAR::GetEraCode(era) + year;
    // The three listed eras become one letter; another name is kept as it is.
    if (era == "平成") era = "H";
    else if (era == "昭和") era = "S";
    else if (era == "令和") era = "R";
    char num[16];
    // Two digits at least: 令和 with year 6 gives "R06". Without a title page the era is empty and
    // the year 0, so the result is "00".
    std::snprintf(num, sizeof num, "%02d", text::wholeNumber<int>(year).value_or(0));
    return era + num;
}

double SO_WizExportMap::WesternYear(long row) {
    // Called for its side effect on westernYear_; the text is not needed here.
    EraYearText(row);
    return westernYear_;
}

std::string SO_WizExportMap::MapCsvFileName(long row) {
    char tail[64];
    // The first number takes two digits, then a fixed "00", then the appraiser's code in five: 13
    // and 123 give "_130000123.CSV".
    std::snprintf(tail, sizeof tail, "_%02d00%05d.CSV", static_cast<int>(ImNumber1[0].value()),
                  text::wholeNumber<int>(QvGlobal::LeadingNumber(ImText1[5].text())).value_or(0));
    // With era text "R06" and the second option off, the whole name is "R06SO_130000123.CSV"; with
    // it on, "SS" replaces "SO".
    return EraYearText(row) + (Option1[1].value() ? "SS" : "SO") + tail;
}

// Groups the prefecture codes into the values of column 56. Code 13 gives 1, 27 gives 2 and 23
// gives 3; 22 lies between listed codes and gives 9, as does 0 for a missing prefecture.
int SO_WizExportMap::RegionCode(double prefectureCode) {
    const int p = text::wholeNumber<int>(prefectureCode).value_or(0);
    if (p >= 11 && p <= 14) return 1;
    if (p >= 26 && p <= 29) return 2;
    if (p == 21 || p == 23 || p == 24) return 3;
    return 9;
}

// Expects a text that has been through areaList. An empty text, which is also what an unlisted
// entry became there, gives 1.
int SO_WizExportMap::AreaCode(const std::string& area) {
    const std::string a = mapTrimmed(area);
    if (a == "（都）") return 2;
    if (a == "「調区」") return 3;
    if (a == "「準都計」") return 8;
    if (a == "「都計外」") return 9;
    return 1;
}

// --- the value readers ------------------------------------------------------------------------------

dao::Variant SO_WizExportMap::Get_Data(const std::string& file, const std::string& table, const std::string& land,
                                       double page, double valueNo) {
    // Every table but 実数テーブル counts as text, memos included, and this decides whether a missing
    // value comes back as "" or as 0.
    const bool textual = table != "実数テーブル";
    // Outside a record run reads_ is null, and a file may lack some of the databases. Either way
    // an empty text comes back, even for the number table, so code that needs a number goes
    // through Get_Data9.
    if (!reads_ || !reads_->exists(file)) return std::string();
    const dao::Variant v = reads_->value(file, table, land, page, valueNo);
    if (textual) return v.isNull() || v.isEmpty() ? dao::Variant(std::string()) : v;
    if (v.isNull() || v.isEmpty() || (v.isText() && v.toText().empty())) return dao::Variant(0);
    return v;
}

double SO_WizExportMap::Get_Data9(const std::string& file, const std::string& table, const std::string& land, double page,
                                  double valueNo) {
    return numberOf(Get_Data(file, table, land, page, valueNo));
}

// Tells the reader in advance which values the record writers will ask for. The numbers mirror
// those used in the writers below, so the two have to be changed together.
void SO_WizExportMap::wantRow(PageReads& r) {
    r.want("SO_02.MDB", "文字テーブル", 1, {1, 2});
    // Value 1 is the area, 12 the prefecture and 13 the municipality; the last two decide whether
    // a land is exported at all.
    r.want("SO_02.MDB", "実数テーブル", 1, {1, 12, 13});
    r.want("SO_OPT_03.MDB", "実数テーブル", 1, {8, 9, 10});
    // The lands' classes are not known yet at this point, so the values of all the survey sheets
    // are announced.
    for (const SurveyNumbers& s : kSurvey) {
        // The literal 3 is the distance to the station, which has the same number in each sheet
        // and so has no member in SurveyNumbers.
        std::vector<double> texts, numbers{static_cast<double>(s.frontage), static_cast<double>(s.depth), static_cast<double>(s.width),
                                           3, static_cast<double>(s.coverage), static_cast<double>(s.floor),
                                           static_cast<double>(s.latitude), static_cast<double>(s.longitude)};
        // Members that are -1 are dropped, as that sheet has no such value.
        for (int t : {s.shape, s.road, s.direction, s.paving, s.sideDirection, s.side, s.gas, s.water, s.sewer, s.station, s.access,
                      s.zoning, s.fire, s.area})
            if (t >= 0) texts.push_back(t);
        r.want(s.file, "文字テーブル", 1, texts);
        r.want(s.file, "実数テーブル", 1, numbers);
        // Page 2 value 1 holds the distance's unit and, for sheets without an access text, the
        // access kind too.
        r.want(s.file, "実数テーブル", 2, {1});
        std::vector<double> memos{static_cast<double>(s.around)};
        if (s.use >= 0) memos.push_back(s.use);
        r.want(s.file, "メモテーブル", 1, memos);
    }
    // Text columns of the expert sheet: 2 land, 4 address, 18 the mark that excludes a row, 69 and
    // 70 latitude and longitude, 71 prefecture, 73 municipality.
    r.wantGrid("SO_OPT_11.MDB", "SS文字テーブル", 1, 0, {2, 4, 18, 69, 70, 71, 73});
    // 7 is the current price, 6 the previous one and 11 the change rate.
    r.wantGrid("SO_OPT_11.MDB", "SS実数テーブル", 1, 0, {6, 7, 11});
}

// --- the 対象地 records -----------------------------------------------------------------------------

bool SO_WizExportMap::HasPrefectureAndCity(const std::string& land) {
    // A missing value reads as 0, so a land lacking either code is refused here, before a field of
    // its record is written.
    return Get_Data9("SO_02.MDB", "実数テーブル", land, 1, 12) != 0 && Get_Data9("SO_02.MDB", "実数テーブル", land, 1, 13) != 0;
}

// Shared by both record kinds: counts the land and adds it to one list, for example "5-1 , 5-2".
void SO_WizExportMap::skip(const std::string& land) {
    ++skipped_;
    skippedList_ += (skippedList_.empty() ? "" : " , ") + land;
}

// Writes what EraYearText stored for the row in hand, so that method must have run for this row
// first.
void SO_WizExportMap::WriteWesternYear(CsvFieldWriter& out, long) { out.WriteNumberField(westernYear_, 1, kMore); }

void SO_WizExportMap::WriteLocationColumns(CsvFieldWriter& out, const std::string& land) {
    const double pref = Get_Data9("SO_02.MDB", "実数テーブル", land, 1, 12);
    const double city = Get_Data9("SO_02.MDB", "実数テーブル", land, 1, 13);
    // Codes are padded and quoted, so municipality 1 is written as "001" and keeps its zeros.
    out.WriteCodeField(pref, 2, kMore);
    out.WriteCodeField(city, 3, kMore);
    // Columns 5 to 7 have no source in the valuation file and carry fixed zeros of their full
    // width.
    out.WriteCodeField(std::string("00"), 2, kMore);
    out.WriteCodeField(std::string("000"), 3, kMore);
    out.WriteCodeField(std::string("0"), 1, kMore);
    out.WriteTextField(MduCode::PrefectureName(numberAsText(pref)), 0, kMore);
    // The whole municipality name goes into column 9, and column 10 is left empty so that the
    // later columns stay in place.
    out.WriteTextField(KELMAR::GetMunicipalityField(pref, city), 0, kMore);
    out.WriteEmptyField(kMore);
    out.WriteTextField(land, 0, kMore);
    // Value 2 comes before value 1 because the CSV has the residential address before the lot
    // location.
    out.WriteTextField(textOf(Get_Data("SO_02.MDB", "文字テーブル", land, 1, 2)), 0, kMore);
    out.WriteTextField(textOf(Get_Data("SO_02.MDB", "文字テーブル", land, 1, 1)), 0, kMore);
}

void SO_WizExportMap::WriteSurveySheetColumns(CsvFieldWriter& out, const std::string& land, int landClass) {
    const SurveyNumbers& s = surveyOf(landClass);
    // A value number of -1 gives an empty text without a read, so the column is still written.
    // Sheet texts are trimmed here because the lists compare exactly; memos are passed on
    // untrimmed.
    auto text = [&](int v) { return v < 0 ? std::string() : mapTrimmed(textOf(Get_Data(s.file, "文字テーブル", land, 1, v))); };
    auto memo = [&](int v) { return v < 0 ? std::string() : textOf(Get_Data(s.file, "メモテーブル", land, 1, v)); };
    auto number = [&](int v) { return Get_Data9(s.file, "実数テーブル", land, 1, v); };
    // 14-17: the price list and the area.
    out.WriteNumberField(Get_Data9("SO_OPT_03.MDB", "実数テーブル", land, 1, 8) * 1000, 1, kMore);
    out.WriteNumberField(Get_Data9("SO_OPT_03.MDB", "実数テーブル", land, 1, 9) * 1000, 1, kMore);
    out.WriteNumberField(Get_Data9("SO_OPT_03.MDB", "実数テーブル", land, 1, 10), 1, kMore);
    out.WriteNumberField(Get_Data9("SO_02.MDB", "実数テーブル", land, 1, 1), 1, kMore);
    // 18-24
    out.WriteTextField(shapeList(text(s.shape)), 0, kMore);
    out.WriteNumberField(number(s.frontage), 1, kMore);
    out.WriteNumberField(number(s.depth), 1, kMore);
    out.WriteTextField(memo(s.use), 0, kMore);
    // Columns 22 to 24, the structure and the floors above and below ground, are not filled from
    // the sheet: one empty field and two zeros hold their places.
    out.WriteEmptyField(kMore);
    out.WriteNumberField(0, 1, kMore);
    out.WriteNumberField(0, 1, kMore);
    // 25-34
    out.WriteTextField(roadList(text(s.road)), 0, kMore);
    out.WriteTextField(directionList(text(s.direction)), 0, kMore);
    out.WriteNumberField(number(s.width), 1, kMore);
    out.WriteEmptyField(kMore);
    out.WriteTextField(pavingList(text(s.paving)), 0, kMore);
    out.WriteTextField(directionList(text(s.sideDirection)), 0, kMore);
    out.WriteTextField(sideRoadList(text(s.side)), 0, kMore);
    out.WriteTextField(supplyList(text(s.gas), "ガス"), 0, kMore);
    out.WriteTextField(supplyList(text(s.water), "水道"), 0, kMore);
    out.WriteTextField(supplyList(text(s.sewer), "下水道"), 0, kMore);
    // 35-37: the nearest station, its access and its road distance (km on the sheet: metres here).
    out.WriteTextField(text(s.station), 0, kMore);
    // One number with two uses: 1 marks a distance in kilometres, while 2 and 3 name the kind of
    // access.
    const double unit = Get_Data9(s.file, "実数テーブル", land, 2, 1);
    // SO_H5 has its own access text; the other sheets go by the unit number, so 2 gives "近接" and 1
    // leaves the field empty.
    out.WriteTextField(accessList(s.access >= 0 ? text(s.access) : numberAsText(unit)), 0, kMore);
    const double d = number(3);
    // A distance of 1.5 with unit 1 is written as 1500; with another unit 80 stays 80.
    out.WriteNumberField(d == 0 ? 0 : unit == 1 ? d * 1000 : d, 1, kMore);
    // 38-46
    std::string zoning = text(s.zoning);
    out.WriteTextField(zoning == "指定無" ? std::string() : zoningList(zoning), 0, kMore);
    out.WriteEmptyField(kMore);
    out.WriteTextField(fireList(text(s.fire)), 0, kMore);
    out.WriteNumberField(number(s.coverage), 1, kMore);
    out.WriteNumberField(number(s.floor), 1, kMore);
    out.WriteEmptyField(kMore);
    out.WriteEmptyField(kMore);
    // Kept in a variable because the code in the next column is worked out from the converted
    // text, not from the sheet's own wording.
    const std::string area = areaList(text(s.area));
    out.WriteTextField(area, 0, kMore);
    out.WriteNumberField(AreaCode(area), 1, kMore);
    // 47-56
    out.WriteTextField(eraYear_, 0, kMore);
    // Columns 48 to 53, the shared-point and half-year fields, are six zeros.
    for (int i = 48; i <= 53; ++i) out.WriteNumberField(0, 1, kMore);
    out.WriteEmptyField(kMore);
    out.WriteTextField(memo(s.around), 0, kMore);
    out.WriteNumberField(RegionCode(Get_Data9("SO_02.MDB", "実数テーブル", land, 1, 12)), 1, kMore);
    // 57-58
    out.WriteNumberField(number(s.latitude), 1, kMore);
    out.WriteNumberField(number(s.longitude), 1, kMore);
}

// Columns 59 to 62 come from the wizard's boxes and not from the valuation file, so they repeat
// from record to record. The first is a fixed 0.
void SO_WizExportMap::WriteAppraiserColumns(CsvFieldWriter& out) {
    out.WriteNumberField(0, 1, kMore);
    out.WriteTextField(ImText1[4].text(), 0, kMore);
    out.WriteNumberField(QvGlobal::LeadingNumber(ImText1[5].text()), 1, kMore);
    out.WriteTextField(ImText1[6].text(), 0, kMore);
}

// Writes one record for each land of the row's registry that has both codes. The row's values are
// announced to a reader first, then the lands are listed, then the columns are written land by
// land.
void SO_WizExportMap::WriteStandardLandRecords(CsvFieldWriter& out, long row) {
    if (row <= 0) return;
    const std::string folder = rowFolder(row);
    // The order matters: a missing folder is passed over silently, a later version's row is
    // remembered for the closing message, and only then is the registry looked for.
    if (!QvGlobal::FolderExists(folder) || SkipLaterVersionRow(row, folder) || !shell::isFile(shell::resolveCase(folder + "SO_02.MDB")))
        return;
    PageReads reads(folder);
    // Points at a local object, so it has to be null again before this method returns; the value
    // readers take null to mean that there is nothing to read.
    reads_ = &reads;
    row_ = row;
    try {
        // Also sets westernYear_, which column 2 of each record below depends on.
        eraYear_ = EraYearText(row);
        wantRow(reads);
        struct Land {
            std::string number;
            int landClass;
        };
        // The list is copied out and the database closed before the first record, so no recordset
        // stays open while the columns are read.
        std::vector<Land> lands;
        {
            dao::Database db;
            if (!KELMAR::OpenDatabase(db, shell::resolveCase(folder + "SO_02.MDB"))) {
                reads_ = nullptr;
                return;
            }
            try {
                auto rs = db.openRecordset("SELECT 標準地番号, 宅地区分 FROM 主テーブル ORDER BY 標準地番号");
                for (; !rs.Eof(); rs.MoveNext())
                    lands.push_back({NLCnvA(rs, "標準地番号").toText(), text::wholeNumber<int>(NLCnvA(rs, "宅地区分").toDouble()).value_or(0)});
            } catch (...) {
                // Closed here as well before the error travels on to the handlers at the end.
                KELMAR::CloseDatabase(db);
                throw;
            }
            KELMAR::CloseDatabase(db);
        }
        for (const Land& land : lands) {
            // Checked before the first field, so a skipped land uses up no ID and leaves nothing
            // in the writer.
            if (!HasPrefectureAndCity(land.number)) {
                skip(land.number);
                continue;
            }
            try {
                // records_ is not reset here, so the ID runs on from the records written before.
                // It goes up only once the line is ended: after 12 finished records the next ID is
                // 13.
                out.WriteNumberField(records_ + 1, 1, kMore);
                WriteWesternYear(out, row);
                WriteLocationColumns(out, land.number);
                WriteSurveySheetColumns(out, land.number, land.landClass);
                WriteAppraiserColumns(out);
                out.WriteNumberField(1, 1, true);
                ++records_;
            } catch (...) {
                // Removes the fields since the last line end. The rethrow then ends this row: its
                // finished records stay and its remaining lands are not written.
                out.DiscardRecord();
                throw;
            }
        }
    } catch (const dao::DaoError& e) {
        // Shown and not thrown further, so the caller carries on with the records written so far.
        QvGlobal::ShowFatalError(e.number(), e.description());
    } catch (const std::exception& e) {
        // An exception that carries no error number is shown with 5.
        QvGlobal::ShowFatalError(forms::errorNumber(e) ? forms::errorNumber(e) : 5, e.what());
    }
    reads_ = nullptr;
}

// --- the 精通者 records -----------------------------------------------------------------------------

void SO_WizExportMap::WriteExpertOpinionRecords(CsvFieldWriter& out, long row) {
    if (row <= 0) return;
    const std::string folder = rowFolder(row);
    if (!QvGlobal::FolderExists(folder) || SkipLaterVersionRow(row, folder) ||
        !shell::isFile(shell::resolveCase(folder + "SO_OPT_11.MDB")))
        return;
    PageReads reads(folder);
    reads_ = &reads;
    row_ = row;
    try {
        eraYear_ = EraYearText(row);
        wantRow(reads);
        const char* ws = "SO_OPT_11.MDB";
        auto cellText = [&](double r, double c) { return textOf(reads.cell(ws, "SS文字テーブル", 1, 0, r, c)); };
        auto cellNumber = [&](double r, double c) { return numberOf(reads.cell(ws, "SS実数テーブル", 1, 0, r, c)); };
        // The rows are found by column 2, which holds the land's number.
        for (double r : reads.gridRows(ws, "SS文字テーブル", 1, 0, 2)) {
            const std::string land = cellText(r, 2);
            // A row with anything but blanks in column 18 is left out without being counted or
            // listed as skipped.
            if (!mapTrimmed(cellText(r, 18)).empty()) continue;
            // The worksheet keeps these codes as text, so the leading number is taken; an entry
            // without one leads to the skip below.
            const double pref = QvGlobal::LeadingNumber(cellText(r, 71));
            const double city = QvGlobal::LeadingNumber(cellText(r, 73));
            if (pref == 0 || city == 0) {
                skip(land);
                continue;
            }
            try {
                out.WriteNumberField(records_ + 1, 1, kMore);
                WriteWesternYear(out, row);
                // Written as bare numbers here, whereas the registry's records carry the same two
                // columns padded and in quotes.
                out.WriteNumberField(pref, 1, kMore);
                out.WriteNumberField(city, 1, kMore);
                out.WriteCodeField(std::string("00"), 2, kMore);
                out.WriteCodeField(std::string("000"), 3, kMore);
                out.WriteCodeField(std::string("0"), 1, kMore);
                out.WriteTextField(MduCode::PrefectureName(numberAsText(pref)), 0, kMore);
                out.WriteTextField(KELMAR::GetMunicipalityField(pref, city), 0, kMore);
                out.WriteEmptyField(kMore);
                out.WriteTextField(land, 0, kMore);
                out.WriteEmptyField(kMore);
                out.WriteTextField(cellText(r, 4), 0, kMore);
                // Column 7 comes before 6 since the CSV puts the current price first. Both are
                // multiplied by 1000, so 250 is written as 250000.
                out.WriteNumberField(cellNumber(r, 7) * 1000, 1, kMore);
                out.WriteNumberField(cellNumber(r, 6) * 1000, 1, kMore);
                out.WriteNumberField(cellNumber(r, 11), 1, kMore);
                out.WriteNumberField(0, 1, kMore);  // 17
                // 18-46: the survey columns stay at their empty values.
                static const char kinds[] = "TNNTTNNTTNTTTTTTTTTNTTTNNTTT";  // 18 .. 45
                // One letter per column: N writes 0 and T an empty field, matching what kind of
                // value the column has in a registry record. The second letter, N, gives 0 for the
                // frontage in column 19. The 28 letters must stay in step with the titles, or the
                // columns after them shift.
                for (const char k : std::string(kinds)) {
                    if (k == 'N') out.WriteNumberField(0, 1, kMore);
                    else out.WriteEmptyField(kMore);
                }
                // The area code is a plain 0, a value AreaCode does not produce.
                out.WriteNumberField(0, 1, kMore);  // 46
                out.WriteTextField(eraYear_, 0, kMore);
                for (int i = 48; i <= 53; ++i) out.WriteNumberField(0, 1, kMore);
                out.WriteEmptyField(kMore);
                out.WriteEmptyField(kMore);
                // Column 11 received the cell's text as it stands; the registry lookup needs the
                // number without blanks around it.
                const std::string landNumber = mapTrimmed(land);
                // The region follows the registry's prefecture for this land, not the worksheet's
                // column 71. Where the registry gives none, 0 leads to region 9.
                out.WriteNumberField(RegionCode(Get_Data9("SO_02.MDB", "実数テーブル", landNumber, 1, 12)), 1, kMore);
                out.WriteNumberField(QvGlobal::LeadingNumber(cellText(r, 69)), 1, kMore);
                out.WriteNumberField(QvGlobal::LeadingNumber(cellText(r, 70)), 1, kMore);
                WriteAppraiserColumns(out);
                // The flag in column 63 is 1 for both record kinds and ends the line, which makes
                // the record final.
                out.WriteNumberField(1, 1, true);
                ++records_;
            } catch (...) {
                // Drops the unfinished record so that the next one cannot be joined to half a
                // line, then leaves the row.
                out.DiscardRecord();
                throw;
            }
        }
    } catch (const dao::DaoError& e) {
        QvGlobal::ShowFatalError(e.number(), e.description());
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(forms::errorNumber(e) ? forms::errorNumber(e) : 5, e.what());
    }
    // Reached after a handled error too, so the pointer does not outlive the local reader.
    reads_ = nullptr;
}

}  // namespace exchange::csv
