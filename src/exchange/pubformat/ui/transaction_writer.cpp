#include "exchange/pubformat/ui/transaction_writer.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "cases/card_arithmetic.h"
#include "cases/card_support.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/common/cls_date.h"
#include "core/db/archive_password.h"
#include "core/db/kelmar_db.h"
#include "core/db/work_files.h"
#include "exchange/pubformat/clsPubFmt2025.h"
#include "exchange/pubformat/ui/coming_back.h"
#include "exchange/pubformat/ui/reader_support.h"
#include "exchange/pubformat/ui/transaction_reader.h"
#include "maps/e7_degrees.h"
#include "masters/codes/mdu_code.h"
#include "masters/codes/uni_code.h"
#include "masters/db_access.h"
#include "output/print_v7_master.h"
#include "platform/text/cp932.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/dao/val.h"
#include "platform/forms/grid.h"
#include "platform/text/decimal_text.h"
#include "platform/text/whole_number.h"
#include "platform/shell/read_file.h"
#include "platform/shell/files.h"
#include "platform/shell/safe_file.h"

namespace fs = std::filesystem;

namespace exchange::pubformat {

namespace {


std::string twoDigitText(double v) {
    return text::PaddedWhole(v, 2);
}

std::string stampNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &tm);
    return buf;
}

// Format(n, "######"): the digits alone, nothing for 0.
std::string reading_number(double number) {
    if (number == 0) return {};
    return text::FixedDecimals(number, 0);
}

bool rowMarked(const forms::Grid& g, int row) {
    const std::string t = g.GetText(1, row);
    return !(t.empty() || t == "0" || t == "False");
}

// The stored card values of one case: each value table is read in one query per case (its rows
// of the case, every form) rather than a seek per control. A missing row or a Null value reads as 0
// or as an empty text; texts come back trimmed of blanks, as the card store's lookup gives them.
// The four queries are prepared once for the run and read forward, each row's columns read as a
// snapshot reads them, with no snapshot of the rows made.
class CaseValues {
public:
    CaseValues(dao::Database& db, const char* form1, const char* form2)
        : form1_(form1), form2_(form2 ? form2 : ""),
          num_(db.prepare("SELECT フォーム名, コントロール番号, 値 FROM 実数テーブル WHERE 管理名 = ? AND 管理番号 = ?")),
          txt_(db.prepare("SELECT フォーム名, コントロール番号, 値 FROM 文字テーブル WHERE 管理名 = ? AND 管理番号 = ?")),
          ssNum_(db.prepare("SELECT 行番号, 列番号, 値 FROM SS実数テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = 0")),
          ssTxt_(db.prepare("SELECT 行番号, 列番号, 値 FROM SS文字テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = 0")) {
        ssNum_.query.bind(3, form1_);
        ssTxt_.query.bind(3, form1_);
    }
    void load(const std::string& name, double number) {
        const dao::Variant key1(name), key2(number);
        for (Table* t : {&num_, &txt_, &ssNum_, &ssTxt_}) {
            t->query.bind(1, key1);
            t->query.bind(2, key2);
        }
        read(num_, false);
        read(txt_, false);
        read(ssNum_, true);
        read(ssTxt_, true);
    }
    // Control n of the first form (or of the second, with `second`).
    double N(int control, bool second = false) const { return number(num_.values, key(second ? 2 : 1, control)); }
    std::string T(int control, bool second = false) const { return text(txt_.values, key(second ? 2 : 1, control)); }
    double SSN(int row, int col) const { return number(ssNum_.values, cell(row, col)); }
    std::string SST(int row, int col) const { return text(ssTxt_.values, cell(row, col)); }

private:
    using Values = std::unordered_map<std::int64_t, dao::Variant>;
    struct Table {
        explicit Table(dao::Statement s) : query(std::move(s)) {}
        dao::Statement query;
        Values values;
        std::vector<Values::node_type> spare;  // the previous case's entries, filled again
    };
    static std::int64_t key(std::int64_t form, double control) {
        return form * 1000000 + static_cast<std::int64_t>(std::llround(control));
    }
    static std::int64_t cell(double row, double col) {
        return static_cast<std::int64_t>(std::llround(row)) * 100000 + static_cast<std::int64_t>(std::llround(col));
    }
    std::int64_t formIndex(const dao::Variant& form) const {
        if (!form.isText()) return formIndex(form.toText());
        return formIndex(form.text());
    }
    std::int64_t formIndex(const std::string& form) const {
        return form == form1_ ? 1 : !form2_.empty() && form == form2_ ? 2 : 3;
    }
    void read(Table& t, bool grid) {
        while (!t.values.empty()) t.spare.push_back(t.values.extract(t.values.begin()));
        while (t.query.step()) {
            const dao::Variant a = t.query.column(0), b = t.query.column(1);
            const std::int64_t k = grid ? cell(a.toDouble(), b.toDouble()) : key(formIndex(a), b.toDouble());
            if (t.values.find(k) != t.values.end()) continue;  // the first row of a key, as a seek finds it
            if (t.spare.empty()) {
                t.values.emplace(k, t.query.column(2));
                continue;
            }
            Values::node_type n = std::move(t.spare.back());
            t.spare.pop_back();
            n.key() = k;
            n.mapped() = t.query.column(2);
            t.values.insert(std::move(n));
        }
    }
    static double number(const Values& from, std::int64_t k) {
        const auto it = from.find(k);
        if (it == from.end()) return 0;
        const dao::Variant& v = it->second;
        if (v.isNull() || v.isEmpty() || (v.isText() && v.text().empty())) return 0;
        return v.isNumeric() ? v.toDouble() : 0;
    }
    static std::string text(const Values& from, std::int64_t k) {
        const auto it = from.find(k);
        if (it == from.end() || it->second.isNull() || it->second.isEmpty()) return {};
        if (it->second.isText()) return trimmed(it->second.text());
        return trimmed(it->second.toText());
    }
    static std::string trimmed(const std::string& s) {
        const auto b = s.find_first_not_of(' ');
        if (b == std::string::npos) return {};
        return s.substr(b, s.find_last_not_of(' ') - b + 1);
    }

    std::string form1_, form2_;
    Table num_, txt_, ssNum_, ssTxt_;
};

// The code lists' answers of one run: each wording is looked up once per list and group. A
// wording no list row holds goes out as the code "0", which the format reads as その他: the cache
// tells such a wording apart (nullopt) so that the run can say which texts they were.
class CodeCache {
public:
    CodeCache(const masters::clsUniCode2011& uni, const masters::clsPubCode2013& pub) : uni_(uni), pub_(pub) {}
    std::optional<std::string> uni(int list, const std::string& text, const std::string& group = {}) {
        if (text.empty()) return std::string();
        const auto key = std::make_tuple(list, text, group);
        auto it = cache_.find(key);
        if (it == cache_.end()) {
            const auto code = FindWordingCode(uni_, list, text, group);
            it = cache_.emplace(key, code ? std::optional<std::string>(std::to_string(*code)) : std::nullopt).first;
        }
        return it->second;
    }
    std::optional<std::string> pub(int list, const std::string& text, bool fromLast) {
        if (text.empty()) return std::string();
        const auto key = std::make_tuple(-list - (fromLast ? 100000 : 0), text, std::string());
        auto it = cache_.find(key);
        if (it == cache_.end()) {
            const auto code = pub_.FindName2Code(list, text, "", fromLast);
            it = cache_.emplace(key, code ? std::optional<std::string>(std::to_string(*code)) : std::nullopt).first;
        }
        return it->second;
    }

private:
    const masters::clsUniCode2011& uni_;
    const masters::clsPubCode2013& pub_;
    std::map<std::tuple<int, std::string, std::string>, std::optional<std::string>> cache_;
};

// Lookups in the prefecture masters, each asked once per run.
class MasterCache {
public:
    std::string cityPrintName(double pref, double city) {
        const auto key = std::make_pair(pref, city);
        auto it = cities_.find(key);
        if (it == cities_.end())
            it = cities_.emplace(key, PRINT_V7::GetMasterPrintText(1, text::wholeNumber<int>(pref).value_or(0), text::wholeNumber<long>(city).value_or(0), "")).first;
        return it->second;
    }
    double appraiser(double pref, const std::string& name) {
        const auto key = std::make_pair(pref, name);
        auto it = appraisers_.find(key);
        if (it == appraisers_.end()) it = appraisers_.emplace(key, AppraiserCode(pref, name)).first;
        return it->second;
    }

private:
    std::map<std::pair<double, double>, std::string> cities_;
    std::map<std::pair<double, std::string>, double> appraisers_;
};

std::string mapped(const std::string& text, std::initializer_list<std::pair<const char*, const char*>> table,
                   bool othersEmpty) {
    for (const auto& [from, to] : table)
        if (text == from) return to;
    return othersEmpty ? std::string() : text;
}

// List 136 spells every land kind with full-width parentheses ("住宅地（標準）"): the wording is
// looked up in that spelling, else "住宅地 (標準)" would go out as the code "00".
std::string fullWidthParentheses(std::string s) {
    for (std::size_t p = 0; (p = s.find_first_of("()", p)) != std::string::npos;)
        s.replace(p, 1, s[p] == '(' ? "（" : "）");
    return s;
}

std::string landKindWording(const std::string& stored) {
    return fullWidthParentheses(mapped(stored,
                  {{"住宅地 (優良)", "住宅地(優良)"},
                   {"住宅地 (標準)", "住宅地(標準)"},
                   {"住宅地 (混在)", "住宅地(混在)"},
                   {"住宅地 (農家集落)", "住宅地(農家)"},
                   {"商業地 (高度)", "商業地（一般高度）"},
                   {"商業地 (準高度)", "商業地（準高度）"},
                   {"商業地 (普通)", "商業地(普通)"},
                   {"商業地 (近隣)", "商業地(近隣)"},
                   {"商業地 (路線)", "商業地(路線)"},
                   {"工業地 (大工場)", "工業地（大工業）"},
                   {"工業地 (中小工場)", "工業地(中工業)"}},
                  false));
}

std::string zoningWording(const std::string& stored) {
    return mapped(stored,
                  {{"近商", "近隣商業地域"},
                   {"商業", "商業地域"},
                   {"準工業", "準工業地域"},
                   {"工業", "工業地域"},
                   {"工専", "工業専用地域"},
                   {"１低専", "第１種低層住居専用地域"},
                   {"２低専", "第２種低層住居専用地域"},
                   {"１中専", "第１種中高層住居専用地域"},
                   {"２中専", "第２種中高層住居専用地域"},
                   {"１住居", "第１種住居地域"},
                   {"２住居", "第２種住居地域"},
                   {"準住居", "準住居地域"},
                   {"田園住", "田園住居地域"},
                   {"指定無", "記載無し"}},
                  true);
}

// Where the columns that differ between the three transaction cards come from: control numbers
// of the kind's card (実数 n, 文字 n); 0 or -1 where a kind sets no such column.
struct TransactionMap {
    const char* kind;   // the progress wording after "ただいま、"
    const char* form1;  // the card's first form, whose factor grid (0) is read too
    const char* form2;  // its second form; nullptr when the card has none
    int lat, lon, height, pref, city, postal, address, ruikei, ruikeiOther, frontDirection, sidewalk;
    int sideText, sideWidth;  // side road 1: direction, paving, kind at sideText.., width at sideWidth
    int builtEra, builtYear, builtMonth, otherTotal, vacant;
    bool branches;      // the A rows for 土地区分 2 (the golf card has none)
    int timeA, monthA, standardA, correctedA;  // standardA 0: the constant 100
    int monthB, totals;
    int appraiserName, routeEra, routeYear, routePrice;  // route 1; routes 2 and 3 follow on
    int stationFront, stationDirection, stationNear, busName, busDirection;
    int busDistance, busUnit;  // busUnit -1: the distance as stored
    int publicName, publicDistance, commerceName, commerceDistance, commerceUnit;  // -1: not set
    int mainRoadName, mainRoadDistance, mainRoadUnit, ground;                        // -1: not set
    int otherName, otherDistance, otherUnit;
    bool supplies, hazards;  // hazards: see hazardFlag
    int districtText, districtNumber, baseCoverage;
    int browser, browsedEra, browsedYear, browsedMonth, browsedDay, logNumber, collection1, collection2;
    int centreName, centreDistance, centreUnit;        // 都心; -1: not set
    int industryName, industryDistance, industryUnit;  // 関連産業; -1: not set
    int other2, other3;                                // 交通その他2, 3
    int plotOthers;                                    // lines of 画地条件その他 from 文字 56
    int region;                                        // 地域の特性; -1: not set
    int hazardFlag, hazardName;                        // 危険嫌悪施設; -1: not set
};

const TransactionMap kGeneralMap{"取引事例（一般）", "SO_T01_1", "SO_T01_2",
                                 62, 63, 71, 64, 65, 98, 59, 61, 62, 63, 65, 77, 52, 104, 96, 97, 1, 0,
                                 true, 39, 43, 0, 36, 42, 55, 60, 99, 72, 73, 64, 67, 66, 27, 86, 44, -1,
                                 87, 61, 30, 19, 31, -1, -1, -1, -1, 32, 35, 55, true, true, 68, 46, 45,
                                 70, 90, 66, 67, 68, 91, 92, 69, 28, 18, 29, -1, -1, -1, 33, 34, 3, -1, 38, 39};
const TransactionMap kLargeFactoryMap{"取引事例（大規模）", "SO_T02_1", "SO_T02_2",
                                      69, 70, 73, 71, 72, 106, 37, 64, 65, 66, 68, 87, 55, 110, 81, 82, 74, 45,
                                      true, 39, 44, 38, 36, 24, 58, 61, 107, 75, 76, 67, 72, 71, 76, 77, 47, -1,
                                      -1, -1, -1, -1, -1, 32, 15, 40, 36, 39, 35, 42, false, false, 78, 49, 48,
                                      68, 97, 64, 65, 66, 98, 99, 67, 28, 18, 29, 5, 0, 25, 33, 34, 2, 7, 49, 52};
const TransactionMap kGolfMap{"取引事例（ゴルフ場）", "SO_T03_1", nullptr,
                              58, 59, 62, 60, 61, 101, 63, 65, 66, 67, 69, 82, 44, 105, 69, 70, 11, 1,
                              false, 0, 0, 0, 0, 36, 47, 64, 102, 63, 64, 68, 71, 70, 27, 72, 0, 0,
                              -1, -1, -1, -1, -1, -1, -1, -1, -1, 32, 35, 55, true, false, 73, 38, 37,
                              57, 92, 53, 54, 55, 93, 94, 56, -1, -1, -1, -1, -1, -1, 33, 34, 3, 7, -1, -1};

// One transaction case into the record, in the order of the column map; the kind's map says
// where the columns that differ between the cards come from. A picked wording that has no code in
// its list goes out as "0"; what the import makes of each line is told apart (TransactionChanges).
void FillTransactionCase(clsPubFmt2025& rec, const CaseValues& v, CodeCache& codes, MasterCache& masters,
                         const TransactionMap& m, const std::string& name, double number, const std::string& landKind,
                         double slashFlag) {
    // Every name here is a long name ("[...]"): its column is found by the name itself, as a key of
    // the text would find it, without the key made.
    auto column = [&](std::string_view longName) { return dao::Variant(static_cast<int>(rec.GetIndexFromLongName(longName))); };
    auto set = [&](std::string_view longName, dao::Variant value) { rec.setCOLDATA(column(longName), std::move(value)); };
    auto num = [&](std::string_view longName) { return rec.COLDATA(column(longName)).toDouble(); };
    auto coded = [](const std::optional<std::string>& code) { return code ? *code : std::string("0"); };
    auto U = [&](const char* longName, int list, const std::string& lookup) { set(longName, coded(codes.uni(list, lookup))); };
    auto plain = [&](const char* longName, int list, const std::string& t) { U(longName, list, t); };

    set("[取引事例番号][取引事例番号1]", name);
    set("[取引事例番号][取引事例番号2]", number);
    set("[位置情報（世界測地系）][緯度]", dao::vbVal(MduMap::DegreesToE7Text(dao::Variant(v.N(m.lat)).toText())));
    set("[位置情報（世界測地系）][経度]", dao::vbVal(MduMap::DegreesToE7Text(dao::Variant(v.N(m.lon)).toText())));
    set("[位置情報（世界測地系）][標高]", v.N(m.height));
    set("[市区町村][都道府県コード]", v.N(m.pref));
    set("[市区町村][市区町村コード]", v.N(m.city));
    set("[市区町村][郡市区町村名]", masters.cityPrintName(num("[市区町村][都道府県コード]"), num("[市区町村][市区町村コード]")));
    set("[郵便番号]", v.T(m.postal));
    set("[所在及び地番][所在地]", v.T(m.address));
    if (m.region >= 0) set("[地域の特性]", v.T(m.region));
    set("[土地][土地の種別]", coded(codes.pub(136, landKindWording(landKind), true)));
    plain("[土地][宅地類型]", 52, v.T(m.ruikei));
    set("[土地][宅地類型その他]", v.T(m.ruikeiOther));
    set("[画地条件][規模・公簿]", v.N(10));
    set("[画地条件][間口]", v.N(26));
    set("[画地条件][奥行]", v.N(27));
    U("[画地条件][形状]", 4,
      mapped(v.T(53), {{"整形地", "ほぼ整形"}, {"三角地", "不整形"}, {"やや不整形", "不整形"}, {"相当不整形", "不整形"}}, false));
    {
        // The card's other plot conditions are lines of one text; they leave as that text.
        std::string other;
        for (int i = 0; i < m.plotOthers; ++i) other += v.T(56 + i);
        set("[画地条件][画地条件・その他]", other);
    }
    U("[画地条件][接面関係][接面状況]", 84,
      mapped(v.T(54), {{"二方路地", "二方路"}, {"三方路地", "三方路"}, {"四方路地", "四方路"}}, false));
    plain("[画地条件][前面道方位]", 7, v.T(m.frontDirection));
    set("[画地条件][前面道幅員]", v.N(13));
    plain("[画地条件][歩道の状態]", 64, v.T(m.sidewalk));
    U("[画地条件][前面道舗装]", 82, mapped(v.T(15), {{"有", "他"}, {"無", "未舗装"}}, true));
    plain("[画地条件][前面道種類]", 10, v.T(16));
    static const char* const sideRoads[3][4] = {
        {"[画地条件][側道1方位]", "[画地条件][側道1幅員]", "[画地条件][側道1舗装]", "[画地条件][側道1種類]"},
        {"[画地条件][側道2方位]", "[画地条件][側道2幅員]", "[画地条件][側道2舗装]", "[画地条件][側道2種類]"},
        {"[画地条件][側道3方位]", "[画地条件][側道3幅員]", "[画地条件][側道3舗装]", "[画地条件][側道3種類]"}};
    for (int s = 0; s < 3; ++s) {
        plain(sideRoads[s][0], 7, v.T(m.sideText + 3 * s));
        set(sideRoads[s][1], v.N(m.sideWidth + s));
        plain(sideRoads[s][2], 8, v.T(m.sideText + 1 + 3 * s));
        plain(sideRoads[s][3], 10, v.T(m.sideText + 2 + 3 * s));
    }
    U("[建物][建築時期・年号]", 89, mapped(v.T(m.builtEra), {{"昭和", "昭和"}, {"平成", "平成"}, {"令和", "令和"}}, true));
    set("[建物][建築時期・年]", v.N(m.builtYear));
    set("[建物][建築時期・月]", v.N(m.builtMonth));
    if (m.form2) {
        set("[建物][階数・地上]", v.N(3, true));
        set("[建物][建築面積]", v.N(4, true));
        set("[建物][用途]", v.T(21, true));
    }
    set("[建物][延床面積]", v.N(28));
    set("[取引価格][土地総額]", v.N(6));
    set("[取引価格][土地単価]", v.N(7));
    set("[取引価格][建物総額]", v.N(8));
    set("[取引価格][建築単価]", v.N(9));
    set("[取引価格][その他総額]", v.N(m.otherTotal));
    const double vacant = v.N(m.vacant);
    set("[更地価格等補正]", vacant == num("[取引価格][土地単価]") ? 0.0 : vacant);
    {
        // The circumstance: 買進み / 売急ぎ / 事情なし, or the card's その他 text (限定価格 with its reason).
        const std::string circumstance = v.T(11), other = v.T(13);
        const bool limited = other == "限定価格";
        std::string with, content;
        if (circumstance == "買進み" || circumstance == "売急ぎ") {
            with = "有";
            content = circumstance;
        } else if (circumstance == "事情なし") {
            with = "無";
        } else if (limited) {
            with = "有";
            content = "限定価格";
        } else if (!other.empty()) {
            with = "有";
            content = "その他";
        }
        U("[取引の事情][事情の有無]", 64, with);
        U("[取引の事情][事情内容]", 54, content);
        set("[取引の事情][その他]", limited ? v.T(14) : other);
        // The rate the card itself works out: 売急ぎ, or a 事情補正の程度 of 低い, lowers it.
        set("[取引の事情][事情補正率]", 100 + SO_KEISAN::CircumstanceShift(circumstance, v.T(12), v.N(12)));
    }
    set("[取引時点][契約日]", EraDateNumber(v.T(8), v.N(2), v.N(3), v.N(4)));
    const double contract = num("[取引時点][契約日]");
    set("[取引時点][時点修正用]", contract > 0 ? contract : num("[取引時点][登記原因日]"));
    // The line carries one chain, and the import takes it for the chain of the kind the line's
    // 宅地類型 tells (leasehold for 底地, 借地権, 区分地上権 and 敷地利用権): the chain of that kind
    // goes out, so that no chain lands in the other's place. A card whose 土地区分 tells otherwise
    // is named before the delivery.
    const bool leaseholdLine = Sou_jirei::TochiKubunFromRuikei(rec.COLDATA("[土地][宅地類型]")) == 2;
    if (m.branches && leaseholdLine) {
        set("[時点修正率]", v.N(m.timeA));
        set("[月率変動率]", v.N(m.monthA));
        set("[標準化補正率]", m.standardA > 0 ? v.N(m.standardA) : 100.0);
        set("[補正後価格]", v.N(m.correctedA));
    } else {
        set("[時点修正率]", v.N(31));
        set("[月率変動率]", v.N(m.monthB));
        set("[建付減価][建付スラッシュ区分]", slashFlag == 1 ? 0.0 : 1.0);
        set("[建付減価][補正率]", slashFlag == 1 ? 100.0 : v.N(32));
        set("[標準化補正率]", v.N(33));
        static const char* const totals[] = {"[標準化補正率][街路条件計]", "[標準化補正率][交通接近条件計]",
                                             "[標準化補正率][環境条件計]", "[標準化補正率][画地条件計]",
                                             "[標準化補正率][行政条件計]", "[標準化補正率][その他条件計]"};
        for (int t = 0; t < 6; ++t) set(totals[t], v.N(m.totals + t));
        static const auto detailNames = [] {
            std::array<std::array<std::string, 3>, 12> names;
            for (int i = 1; i <= 12; ++i) {
                char code[64], words[64], rate[64];
                std::snprintf(code, sizeof code, "[標準化補正率][詳細項目%02dコード]", i);
                std::snprintf(words, sizeof words, "[標準化補正率][詳細項目%02d文言]", i);
                std::snprintf(rate, sizeof rate, "[標準化補正率][詳細項目%02d率]", i);
                names[static_cast<std::size_t>(i - 1)] = {code, words, rate};
            }
            return names;
        }();
        for (int i = 1; i <= 12; ++i) {
            const auto& [code, words, rate] = detailNames[static_cast<std::size_t>(i - 1)];
            set(code, coded(codes.uni(1000, v.SST(i, 3), v.SST(i, 1))));
            set(words, v.SST(i, 4));
            set(rate, v.SSN(i, 5));
        }
        set("[補正後価格]", v.N(34));
    }
    set("[収集者][評価員名]", v.T(m.appraiserName));
    set("[収集者][評価員番号]", masters.appraiser(num("[市区町村][都道府県コード]"), rec.COLDATA("[収集者][評価員名]").toText()));
    static const char* const routes[3][2] = {{"[路線価][相続路線価年1]", "[路線価][相続路線価1]"},
                                             {"[路線価][相続路線価年2]", "[路線価][相続路線価2]"},
                                             {"[路線価][相続路線価年3]", "[路線価][相続路線価3]"}};
    for (int r = 0; r < 3; ++r) {
        set(routes[r][0], EraYearNumber(v.T(m.routeEra + r), v.N(m.routeYear + 2 * r)));
        set(routes[r][1], v.N(m.routePrice + 2 * r));
    }
    plain("[街路条件][駅前区分]", 9, v.T(m.stationFront));
    set("[街路条件][道路名]", v.T(17));
    U("[街路条件][系統連続性]", 83, mapped(v.T(18), {{"良", "優"}, {"普通", "普通"}, {"劣", "劣"}}, true));
    set("[交通接近情報][最寄駅路線名]", v.T(22));
    set("[交通接近情報][最寄駅駅名]", v.T(23));
    plain("[交通接近情報][最寄駅からの方位]", 7, v.T(m.stationDirection));
    set("[交通接近情報][最寄駅道路距離]", Metres(v.N(17), v.T(24)));
    U("[交通接近情報][最寄駅近接区分]", 15, mapped(v.T(m.stationNear), {{"接面", "近接"}, {"その他", ""}}, false));
    set("[交通接近情報][最寄バス停名]", v.T(m.busName));
    plain("[交通接近情報][バス停からの方位]", 7, v.T(m.busDirection));
    set("[交通接近情報][バス停道路距離]", m.busUnit >= 0 ? Metres(v.N(m.busDistance), v.T(m.busUnit)) : v.N(m.busDistance));
    if (m.publicName >= 0) {
        set("[交通接近情報][最寄公共施設]", v.T(m.publicName));
        set("[交通接近情報][最寄公共施設距離]", v.N(m.publicDistance));
    }
    // A facility the card has: its name and its distance in metres. The card's 都心 and 関連産業 go
    // where the import's built-in assignment reads them.
    auto facility = [&](const char* name, const char* distance, int nameAt, int distanceAt, int unitAt) {
        if (nameAt < 0) return;
        set(name, v.T(nameAt));
        set(distance, Metres(v.N(distanceAt), v.T(unitAt)));
    };
    facility("[交通接近情報][最寄圏域中心名]", "[交通接近情報][最寄圏域中心距離]", m.centreName, m.centreDistance, m.centreUnit);
    facility("[交通接近情報][最寄商業施設名]", "[交通接近情報][最寄商業施設距離]", m.industryName, m.industryDistance,
             m.industryUnit);
    facility("[交通接近情報][最寄商業中心名]", "[交通接近情報][最寄商業中心距離]", m.commerceName, m.commerceDistance,
             m.commerceUnit);
    facility("[交通接近情報][最寄幹線道路名]", "[交通接近情報][最寄幹線道路距離]", m.mainRoadName, m.mainRoadDistance,
             m.mainRoadUnit);
    set("[交通接近情報][その他施設名]", v.T(m.otherName));
    set("[交通接近情報][その他施設距離]", Metres(v.N(m.otherDistance), v.T(m.otherUnit)));
    set("[交通接近情報][接近条件その他2]", v.T(m.other2));
    set("[交通接近情報][接近条件その他3]", v.T(m.other3));
    if (m.ground >= 0)
        U("[環境条件][地質地盤地勢等]", 98, mapped(v.T(m.ground), {{"良", "優"}, {"否", "劣"}}, false));
    if (m.supplies) {
        U("[環境条件][供給施設・水道]", 60, mapped(v.T(35), {{"有", "水道"}, {"無", "無"}}, true));
        // The gas list of the format holds 有 and 無 themselves.
        U("[環境条件][供給施設・ガス]", 110, mapped(v.T(37), {{"有", "有"}, {"無", "無"}}, true));
        U("[環境条件][供給施設・下水道]", 62, mapped(v.T(36), {{"有", "処理区域内"}, {"無", "無"}}, true));
    }
    if (m.hazardFlag >= 0) {
        const std::string flag = v.T(m.hazardFlag);
        set("[環境条件][危険嫌悪施設有無]", coded(codes.pub(9, flag, false)));
        set("[環境条件][危険嫌悪施設名]", v.T(m.hazardName));
    }
    U("[行政条件][区域区分]", 41,
      mapped(v.T(46),
             {{"市街化", "市街化区域"}, {"調整", "市街化調整区域"}, {"非線引", "非線引都市計画区域"}, {"都計外", "都市計画区域外"}},
             true));
    U("[行政条件][用途地域]", 17, zoningWording(v.T(47)));
    U("[行政条件][防火地域]", 18, mapped(v.T(48), {{"防火", "防火地域"}, {"準防火", "準防火地域"}, {"無", "無指定"}}, true));
    static const char* const districts[3][5] = {
        {"[行政条件][地区1コード名]", "[行政条件][地区1その他]", "[行政条件][地区1高度種]", "[行政条件][地区1高度区分]", "[行政条件][地区1高度]"},
        {"[行政条件][地区2コード名]", "[行政条件][地区2その他]", "[行政条件][地区2高度種]", "[行政条件][地区2高度区分]", "[行政条件][地区2高度]"},
        {"[行政条件][地区3コード名]", "[行政条件][地区3その他]", "[行政条件][地区3高度種]", "[行政条件][地区3高度区分]", "[行政条件][地区3高度]"}};
    for (int d = 0; d < 3; ++d) {
        plain(districts[d][0], 107, v.T(m.districtText + 3 * d));
        set(districts[d][1], v.T(m.districtText + 1 + 3 * d));
        set(districts[d][2], v.N(m.districtNumber + 2 * d));
        plain(districts[d][3], 20, v.T(m.districtText + 2 + 3 * d));
        set(districts[d][4], v.N(m.districtNumber + 1 + 2 * d));
    }
    set("[行政条件][指定建蔽率]", v.N(21));
    set("[行政条件][基準建蔽率]", v.N(m.baseCoverage));
    set("[行政条件][指定容積率]", v.N(22));
    set("[行政条件][基準容積率]", v.N(23));
    set("[閲覧情報][評価員番号]", v.N(m.browser));
    set("[閲覧情報][閲覧日]", EraDateNumber(v.T(m.browsedEra), v.N(m.browsedYear), v.N(m.browsedMonth), v.N(m.browsedDay)));
    set("[閲覧情報][閲覧ログ番号]", v.T(m.logNumber));
    set("[収集用事例番号][収集用事例番号1]", v.T(m.collection1));
    set("[収集用事例番号][収集用事例番号2]", v.N(m.collection2));
    set("[システム識別][識別コード]", "TOVALEN");
}

}  // namespace

std::string PackTransactionArchive(const std::string& folder, const std::string& textPath, const std::string& entryName) {
    const std::string final = masters::joinPath(folder, kTransactionArchiveName);
    const std::string beside = shell::createTemporaryFile(final);
    std::error_code ec;
    if (beside.empty()) return "書庫「" + std::string(kTransactionArchiveName) + "」を作成できませんでした。";
    std::string text;
    {
        std::string why;
        if (!shell::readWholeFile(textPath, text, &why) && !why.empty()) {
            fs::remove(beside, ec);  // lets go: the run's archive under a temporary's name in the valuation folder
            return "作成したテキストファイルを読めません。";
        }
    }
    if (!fs::is_regular_file(textPath, ec)) {
        fs::remove(beside, ec);  // lets go: the run's archive under a temporary's name in the valuation folder
        return "作成したテキストファイルを読めません。";
    }
    try {
        const std::string password = KELMAR::ArchivePassword();
        // lets go: the run's archive under a temporary's name in the valuation folder
        archives::createZip(beside, {{textPath, entryName}}, password);
        // Read back whole: the one entry holds every byte of the lines, as written.
        const auto entries = archives::list(beside, password);
        if (entries.size() != 1 || entries[0].name != entryName || archives::readEntry(beside, entryName, password) != text) {
            fs::remove(beside, ec);  // lets go: the run's archive under a temporary's name in the valuation folder
            return "書庫「" + std::string(kTransactionArchiveName) + "」を正しく作成できませんでした。";
        }
    } catch (const std::exception& e) {
        fs::remove(beside, ec);  // lets go: the run's archive under a temporary's name in the valuation folder
        return "書庫「" + std::string(kTransactionArchiveName) + "」を作成できませんでした。\r\n" + e.what();
    }
    // lets go: the run's archive takes its work name in the valuation folder, recorded as a work file and delivered by copy
    fs::rename(beside, final, ec);
    if (ec) {
        fs::remove(beside, ec);  // lets go: the run's archive under a temporary's name in the valuation folder
        return "書庫「" + std::string(kTransactionArchiveName) + "」を置けませんでした。";
    }
    // Delivered by copies; the one in the valuation folder goes when the wizard closes.
    KELMAR::RecordWorkFile(final);
    return {};
}

namespace reading {
std::string ExportLandKindWording(const std::string& stored) { return landKindWording(stored); }
}  // namespace reading

bool MayDeliver(bool written, const std::vector<std::string>& skipped, const ExportRun& run, ExportResult& result) {
    if (!written) {
        result.failure = "テキストファイルに書き込めませんでした。ディスクの空き容量を確認してください。";
    } else if (!skipped.empty()) {
        result.failure = "次の事例を書き出せませんでした。事例を直してから、もう一度作成してください。";
        for (const auto& s : skipped) result.failure += "\r\n" + s;
    } else if (!result.changes.empty() && run.confirmChanges && !run.confirmChanges(result.changes)) {
        result.declined = true;
        result.failure = kChangesDeclined;
    } else {
        return true;
    }
    return false;
}

std::string ChangesQuestion(const std::vector<std::string>& changes) {
    return "次の値は、公的評価フォーマットで読み込むと「→」の後のようになります。"
           "コード表にない文言はコード「0」の文言か空欄に、コード表の言い換えがある文言はその言い換えになり、"
           "他の欄から求め直す値は求め直した値になります。\r\n（全" + std::to_string(changes.size()) + "件）";
}

namespace {

// The lists spell their parentheses now half, now full width ("住宅地(戸建)", "商業地（高度）"): a
// wording is found whichever it was typed with.
std::string halfWidthParentheses(std::string s) {
    for (const auto& [full, half] : {std::pair<const char*, const char*>{"（", "("}, {"）", ")"}})
        for (std::size_t p = 0; (p = s.find(full, p)) != std::string::npos;) s.replace(p, std::strlen(full), half);
    return s;
}

}  // namespace

std::optional<std::int32_t> FindWordingCode(const masters::clsUniCode2011& uni, int list, const std::string& text,
                                            const std::string& group) {
    if (const auto code = uni.FindName2Code(list, text, group)) return code;
    if (!group.empty()) return std::nullopt;
    const std::string folded = halfWidthParentheses(reading::readerTrimmed(text));
    for (const masters::UniCodeRow& r : uni.Rows(list))
        if (halfWidthParentheses(r.Name) == folded || halfWidthParentheses(r.HyokaText) == folded ||
            halfWidthParentheses(r.KanpoText) == folded)
            return r.Code;
    // The shared code list of the number, through which the import turns the code back, spells
    // some words as the cards do where the unified list does not ("貸家建付地", "貸屋建付地").
    for (const MduCode::CodeListRow& r : MduCode::CodeLists(list)) {
        double code = 0;
        if (halfWidthParentheses(reading::readerTrimmed(r.Text)) == folded && dao::parseNumber(reading::readerTrimmed(r.Code), code))
            return static_cast<std::int32_t>(code);
    }
    return std::nullopt;
}

std::string UniCode(const masters::clsUniCode2011& uni, int list, const std::string& text, const std::string& group) {
    if (text.empty()) return {};
    std::string name = text, sub = group;
    return std::to_string(uni.GetName2Code(list, name, sub));
}

std::string PubCode(const masters::clsPubCode2013& pub, int list, const std::string& text, const std::string& group,
                    bool fromLast) {
    if (text.empty()) return {};
    std::string name = text, sub = group;
    return std::to_string(pub.GetName2Code(list, name, sub, fromLast));
}

double EraDateNumber(const std::string& era, double year, double month, double day) {
    const std::string joined = twoDigitText(year) + twoDigitText(month) + twoDigitText(day);
    if (year == 0 || month == 0 || joined.size() != 6) return 0;
    core::ClsDate date;
    date.setEra(era);
    date.setWarekiDate(joined);
    date.GetSeireki();
    return date.SeirekiDate().empty() ? 0 : dao::vbVal(date.SeirekiDate());
}

double EraYearNumber(const std::string& era, double year) {
    const std::string yy = twoDigitText(year);
    if (year == 0 || yy.size() != 2) return 0;
    core::ClsDate date;
    date.setEra(era);
    date.setWarekiDate(yy + "0101");
    date.GetSeireki();
    const std::string w = date.SeirekiDate();
    return w.size() < 4 ? 0 : dao::vbVal(w.substr(0, 4));
}

double Metres(double distance, const std::string& unit) {
    return unit == "ｋｍ" || unit == "km" ? distance * 1000 : distance;
}

double AppraiserCode(double prefectureCode, const std::string& name) {
    const std::string file = "MST_004_" + text::PaddedWhole(prefectureCode, 2) + ".MDB";
    const std::string path = masters::findFile(masters::joinPath(core::folders().CaseMasterFolder, file));
    if (path.empty()) return 0;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return 0;
    double code = 0;
    try {
        auto rs = db.openRecordset("SELECT コード FROM マスタ WHERE 評価員 = ?", {name});
        if (!rs.Eof()) {
            const dao::Variant v = rs["コード"].value();
            code = v.isNull() || v.isEmpty() || !v.isNumeric() ? 0 : v.toDouble();
        }
    } catch (const std::exception&) {
        code = 0;
    }
    KELMAR::CloseDatabase(db);
    return code;
}

namespace reading {

void PrepareImportPreviews() {
    MduCode::LoadCodeIni(0);
    lookups().clear();  // the masters may have changed since the last run
    unifiedLists().reset();
    codeFileAnswers().clear();
    ClearRentalRunAnswers();
}

bool PreviewImport(clsPubFmt2025& rec, int layout, ImportPreview& preview,
                   const std::function<void(clsPubFmt2025& line)>& store) {
    std::string cp932;
    if (!rec.ComposeLine(true, cp932)) return false;
    return PreviewImportLine(cp932, layout, preview, store);
}

bool PreviewImportLine(const std::string& cp932Line, int layout, ImportPreview& preview,
                       const std::function<void(clsPubFmt2025& line)>& store) {
    clsPubFmt2025& line = previewLine(layout);
    std::string_view cp932 = cp932Line;
    if (cp932.size() >= 2) cp932.remove_suffix(2);  // its line end
    if (line.ParseLine(text::fromCp932(cp932)) != 0) return false;
    preview.clear();
    try {
        PreviewScope scope(preview);
        store(line);
    } catch (const std::exception&) {
        return false;  // a line the import cannot store is told by the import itself
    }
    return true;
}

clsPubFmt2025& previewLine(int layout) {
    static thread_local clsPubFmt2025 lines[2];
    clsPubFmt2025& l = lines[layout == 1 ? 1 : 0];
    if (l.DataCnt() == 0) l.InitClass(layout, 3);
    return l;
}

}  // namespace reading

namespace {

// What an import of the case's line gives back otherwise than the case holds (a first import
// into a file without the case, with the import's own traffic assignment).
// `options`: the import's own for the kind (its traffic assignment), made once for the run;
// `preview`: the run's, emptied for each case (the room of its rows kept).
std::vector<std::string> TransactionComingBack(int kind, const std::string& cp932Line, const CaseValues& v, double division,
                                               const std::string& landKind, const std::string& name, double number,
                                               const ImportOptions& options, reading::ImportPreview& preview) {
    static const auto saver = [](int k) {
        return k == 2 ? SAVE_SO_T02 : k == 3 ? SAVE_SO_T03 : SAVE_SO_T01;
    };
    dao::Database none;  // a preview stores nothing
    if (!reading::PreviewImportLine(cp932Line, 0, preview,
                                    [&](clsPubFmt2025& line) { saver(kind)(none, line, name, number, 0, false, options); }))
        return {};
    HeldValues held;
    held.text = [&](int c, bool second) { return v.T(c, second); };
    held.number = [&](int c, bool second) { return v.N(c, second); };
    held.gridText = [&](int row, int col) { return v.SST(row, col); };
    held.mainField = [&](const char* field) {
        const std::string f = field;
        return f == "土地区分" ? generalNumber(division) : f == "種別" ? landKind : std::string();
    };
    return TransactionChanges(kind, preview, held);
}

ExportResult WriteTransactionCases(const TransactionMap& map, int kind, const std::string& folder, const std::string& databaseName,
                                   ExportRun& run) {
    ExportResult result;
    reading::PrepareImportPreviews();
    forms::Grid& list = *run.list;
    if (run.progress) run.progress(0, run.markedCount);
    const std::string dbPath = masters::findFile(masters::joinPath(folder, databaseName));
    if (dbPath.empty()) return result;

    dao::Database db;
    if (!KELMAR::OpenDatabase(db, dbPath)) {
        result.failure = "事例データベース「" + databaseName + "」を開けません。";
        return result;
    }
    const std::string stamp = stampNow();
    // The plain text of the cases lies under a temporary's name while it lives: a run killed
    // before it is packed leaves a file the next start knows to remove.
    const std::string textPath = shell::createTemporaryFile(masters::joinPath(folder, stamp));
    std::vector<std::string> skipped;
    bool written = false;
    {
        auto main = db.openTable("主テーブル", "IDX1");
        CaseValues values(db, map.form1, map.form2);
        CodeCache codes(*run.uni, *run.pub);
        MasterCache masters;
        ImportOptions importOptions;
        importOptions.traffic = DefaultTrafficAssignment(kind - 1);
        reading::ImportPreview preview;
        std::string line;  // a case's line, its room kept from case to case
        clsPubFmt2025 rec;
        rec.InitClass(0, 3);
        // lets go: the run's text under a temporary's name in the valuation folder, recorded as a work file
        if (textPath.empty() || !rec.FileWriteOpenText(textPath, true)) {
            if (!textPath.empty()) {
                std::error_code gone;
                fs::remove(textPath, gone);  // lets go: the run's text under a temporary's name in the valuation folder
            }
            KELMAR::CloseDatabase(db);
            result.failure = "テキストファイル「" + masters::joinPath(folder, stamp) + "」を作成できません。";
            if (const std::string why = shell::createRefusal(); !why.empty()) result.failure += "\n" + why;
            return result;
        }
        int handled = 0;
        for (int i = 1; i <= list.MaxRows(); ++i) {
            if (run.stop && run.stop()) {
                result.stopped = true;
                break;
            }
            list.setActiveCell(1, i);
            if (!rowMarked(list, i)) continue;
            const std::string name = list.GetText(2, i);
            const double number = dao::vbVal(list.GetText(3, i));
            if (run.status) {
                const std::string no = number != 0 ? text::FixedDecimals(number, 0) : std::string();
                run.status(std::string("ただいま、") + map.kind + name + "－" + no + "作成中・・");
            }
            main.Seek("=", {name, number});
            if (!main.NoMatch()) {
                const std::string landKind = main["種別"].isNull() ? std::string() : main["種別"].toText();
                const dao::Variant division = main["土地区分"].value();
                const dao::Variant slash = main["土地建付ハイホン"].value();
                rec.ClearData();
                values.load(name, number);
                FillTransactionCase(rec, values, codes, masters, map, name, number, landKind, slash.isNull() ? 0 : slash.toDouble());
                // The line is made once: read back as the import reads it, then written.
                const bool composed = rec.ComposeLine(true, line);
                if (composed) {
                    const std::vector<std::string> back = TransactionComingBack(
                        kind, line, values, division.isNull() ? 0 : division.toDouble(), landKind, name, number, importOptions, preview);
                    if (!back.empty()) {
                        const std::string label = name + "－" + reading_number(number) + "：";
                        for (const auto& u : back) result.changes.push_back(label + u);
                    }
                }
                if (composed && rec.FileWriteLine(line) == 0) {
                    ++result.lines;
                    result.rows.push_back(i);
                } else {
                    const std::string no = text::FixedDecimals(number, 0);
                    skipped.push_back(name + "－" + no + "：" + rec.lastWriteProblem());
                }
            } else {
                result.missing.push_back(name + "－" + text::FixedDecimals(number, 0));
            }
            ++handled;
            if (run.progress) run.progress(handled, run.markedCount);
        }
        written = rec.FileCloseText();
    }
    KELMAR::CloseDatabase(db);

    std::error_code ec;
    // A stop leaves the archive of an earlier run as it was: the cases written so far never take its place.
    result.keptEarlier = result.stopped && shell::isFile(masters::joinPath(folder, kTransactionArchiveName));
    if (!result.keptEarlier) {
        // An archive of an earlier run goes first, so no stale archive is taken for this run's.
        // lets go: the archive of an earlier run, the program's work file in the valuation folder
        fs::remove(masters::joinPath(folder, kTransactionArchiveName), ec);
        if (MayDeliver(written, skipped, run, result)) {
            result.failure = PackTransactionArchive(folder, textPath, stamp);
            result.archived = result.failure.empty();
        }
    }
    fs::remove(textPath, ec);  // lets go: the run's text, packed into its archive
    if (list.MaxRows() >= 1) list.setActiveCell(1, 1);
    return result;
}

}  // namespace

ExportResult WriteGeneralCases(const std::string& folder, const std::string& databaseName, ExportRun& run) {
    return WriteTransactionCases(kGeneralMap, 1, folder, databaseName, run);
}

ExportResult WriteLargeFactoryCases(const std::string& folder, const std::string& databaseName, ExportRun& run) {
    return WriteTransactionCases(kLargeFactoryMap, 2, folder, databaseName, run);
}

ExportResult WriteGolfCases(const std::string& folder, const std::string& databaseName, ExportRun& run) {
    return WriteTransactionCases(kGolfMap, 3, folder, databaseName, run);
}

}  // namespace exchange::pubformat
