// The savers of the large-factory (SO_T02.MDB, forms SO_T02_1 and SO_T02_2) and golf-course
// (SO_T03.MDB, form SO_T03_1) transaction cases of the public-format import: the main row of
// 主テーブル, then the number pass and the text pass of the card's value tables.
//
// Choices where the saver leaves room, and safe forms:
// - Every value stands alone: one the store refuses for its own sake (a text longer than its field)
//   is passed over, the pass goes on and the case is named at the end of the run; a main-row text
//   that does not fit its field keeps what the row holds. Any other failure is the case's: its
//   writes are undone and it passes up naming the case (core::SaveError).
// - 区域区分 is read as the general saver reads it (codes 4 and 5 taken as 8 and 9 of the unified
//   list), so that the export's own codes come back as well as the ministry's.
// - The 24 bytes of [建物][用途] and the 30-byte parts of [画地条件][画地条件・その他] are cut
//   on whole characters.
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "cases/card_arithmetic.h"
#include "cases/card_calculators.h"
#include "cases/card_support.h"
#include "cases/card_wordings.h"
#include "core/base/context.h"
#include "core/base/frm_msg.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/common/calclib.h"
#include "core/common/kelmar_address.h"
#include "core/common/kelmar_land.h"
#include "exchange/pubformat/clsPubFmt2025.h"
#include "exchange/pubformat/ui/reader_support.h"
#include "exchange/pubformat/ui/transaction_reader.h"
#include "maps/e7_degrees.h"
#include "masters/codes/mdu_code.h"
#include "masters/codes/uni_code.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/dao/val.h"
#include "platform/text/utf8.h"
#include "platform/text/whole_number.h"

namespace exchange::pubformat {

using namespace reading;

namespace {

// The values of the main row that the passes use (the passes run while it is being written).
struct MainRow {
    int division = 0;
    std::string place;
    std::string landKind;
    EraDate deal;
    double size = 0, unitPrice = 0, price = 0, circumstance = 0, timeRate = 0, builtOn = 0, standard = 0, estimate = 0;
    double leaseCircumstance = 0;
};

// The parts of one import of a case the two savers share.
struct SaverInput {
    dao::Database& db;
    clsPubFmt2025& rec;
    const ImportOptions& options;
    MasterLookups& masters;
    bool newCase;  // the master has no case of the key yet
    std::string T(const std::string& ln) const { return textOf(rec, ln); }
    double N(const std::string& ln) const { return numberOf(rec, ln); }
    std::string codeNameAt(int list, const std::string& ln) const { return codeNameOf(list, rec, ln); }
    double pref() const { return N("[市区町村][都道府県コード]"); }
    double city() const { return N("[市区町村][市区町村コード]"); }
    // Era year and era name of a date column (yyyymmdd, padded); 0 and "" when its number is 0.
    double eraYear(const std::string& ln) const {
        if (N(ln) == 0) return 0;
        const double y = eraDateOf(T(ln)).year;
        return y > 0 ? y : 0;
    }
    std::string eraName(const std::string& ln) const { return N(ln) == 0 ? std::string() : eraDateOf(T(ln)).era; }
    // The same of a column that holds a year alone (the route prices' years).
    double yearEraYear(const std::string& ln) const {
        if (N(ln) == 0) return 0;
        const double y = eraOfYear(T(ln)).year;
        return y > 0 ? y : 0;
    }
    std::string yearEraName(const std::string& ln) const { return N(ln) == 0 ? std::string() : eraOfYear(T(ln)).era; }
    // Month or day of a date column: characters 5-6 or 7-8 of the padded text, 0 when not above 0.
    double datePart(const std::string& ln, std::size_t at) const {
        if (N(ln) == 0) return 0;
        const std::string padded = PAD_ZERO(T(ln), 8);
        const double v = padded.size() >= at + 2 ? dao::vbVal(padded.substr(at, 2)) : 0;
        return v > 0 ? v : 0;
    }
    // The address as 所在 and the card's text 2 take it: the municipality's print text first.
    std::string placeText() const {
        const std::string print = pref() != 0 && city() != 0 ? readerRightTrimmed(masters.cityPrint(pref(), city())) : std::string();
        std::string place = KELMAR::JoinMunicipality(print, T("[所在及び地番][所在地]"));
        if (options.chomeDigits) place = KELMAR::ChomeNumeralsToDigits(place);
        return place;
    }
    std::string address() const {
        std::string a = T("[所在及び地番][所在地]");
        if (options.chomeDigits) a = KELMAR::ChomeNumeralsToDigits(a);
        return a;
    }
};

const masters::clsPubCode2013& landKindCodes() {
    core::folders().PubCodeLoadFolder = QvGlobal::AddPathSeparator(core::folders().MasterFolder);
    static const masters::clsPubCode2013 pub;
    return pub;
}

// What the saver needs of a case already in the master.
struct Existing {
    bool exists = false;
    std::string place;    // its 所在
    double division = 0;  // its 土地区分
};

// The existing row, or nullopt when the user left the case alone.
std::optional<Existing> AskOverwrite(dao::Database& db, const std::string& name, double number) {
    Existing e;
    if (activePreview()) return e;  // a preview takes the case as new
    {
        auto rs = db.openRecordset("SELECT 所在, 土地区分 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {name, number});
        if (!rs.Eof()) {
            e.exists = true;
            const dao::Variant v = rs[0].value(), d = rs[1].value();
            e.place = v.isNull() || v.isEmpty() ? std::string() : v.toText();
            e.division = d.isNumeric() ? d.toDouble() : 0;
        }
    }
    const bool exists = e.exists;
    auto& session = core::session();
    if (exists && session.OverwriteChoice != 2) {
        commitBeforeQuestion();
        session.OverwritePromptText = name + "－" + caseNumberText(number) + "の事例は既に存在しています。上書きしても良いですか？";
        msg1 question;
        question.Show(true);
        if (session.OverwriteChoice == 1 || session.OverwriteChoice == 3) return std::nullopt;
    }
    return e;
}

// The main-row values both kinds compute alike (Algorithm 2), for a division already decided.
MainRow ComputeMainRow(const SaverInput& in, int division, const std::string& storedPlace) {
    MainRow m;
    m.division = division;
    m.place = storedPlace.empty() ? in.placeText() : storedPlace;
    const std::string landKindCode = readerTrimmed(in.T("[土地][土地の種別]"));
    if (!landKindCode.empty())
        m.landKind = CardLandKind(landKindCodes().GetCode2Name(136, text::wholeNumber<std::int32_t>(leadingValue(landKindCode)).value_or(0)));
    if (in.N("[取引時点][契約日]") != 0) m.deal = eraDateOf(in.T("[取引時点][契約日]"));
    else if (in.N("[取引時点][登記原因日]") != 0) m.deal = eraDateOf(in.T("[取引時点][登記原因日]"));
    const double measured = in.N("[画地条件][規模・実測]");
    m.size = (measured != 0 ? measured : in.N("[画地条件][規模・公簿]")) - in.N("[画地条件][うち私道]");
    m.unitPrice = in.N("[取引価格][土地単価]");
    const double vacant = in.N("[更地価格等補正]");
    m.price = vacant != 0 ? vacant : m.unitPrice;
    m.circumstance = in.N("[取引の事情][事情補正率]");
    m.timeRate = in.N("[時点修正率]");
    m.builtOn = in.codeNameAt(52, "[土地][宅地類型]") == "更地" ? 0 : in.N("[建付減価][補正率]");
    m.standard = in.N("[標準化補正率]");
    auto e = [](double x) { return x == 0 ? 1.0 : 100.0 / x; };
    auto t = [](double x) { return x == 0 ? 1.0 : x / 100.0; };
    m.estimate = CALCLIB::RoundByMode(m.price * e(m.circumstance) * t(m.timeRate) * e(m.builtOn) * e(m.standard), 1, 0);
    m.leaseCircumstance = m.circumstance;
    return m;
}

// The main row itself (written last, as the passes run inside its edit): each field on its own.
void WriteMainRow(dao::Database& db, const std::string& name, double number, const SaverInput& in, const MainRow& m,
                  bool leasehold, bool prospect) {
    MainRowWriter main(db, name, number, true);
    auto set = [&](const char* field, const dao::Variant& v) { main.set(field, v); };
    set("土地区分", static_cast<double>(m.division));
    set("事例名", in.T("[収集用事例番号][収集用事例番号1]"));
    set("事例番号", in.N("[収集用事例番号][収集用事例番号2]"));
    const dao::Variant stored = main.held("所在");
    if (stored.isNull() || stored.isEmpty() || stored.toText().empty()) set("所在", m.place);
    set("種別", std::string());
    set("種別", m.landKind);
    (void)prospect;  // 混在, 見込地 and その他 have no column: they stay as the case has them
    set("取引年号", m.deal.era);
    set("取引年", m.deal.year);
    set("取引月", m.deal.month);
    set("取引日", m.deal.day);
    set("土地規模", m.size);
    set("土地単価", m.unitPrice);
    set("土地取引価格", m.price);
    set("土地事情補正", m.circumstance);
    // The summary follows the card: the chain the format carries is written, the other stays.
    const bool leaseChain = leasehold && m.division == 2;
    if (!leaseChain) {
        set("土地時点修正", m.timeRate);
        set("土地建付減価", m.builtOn);
        set("土地建付ハイホン", m.builtOn == 0 ? 1.0 : 0.0);
        set("土地標準化補正", m.standard);
        set("土地推定価格", m.estimate);
    }
    if (leasehold) {
        set("借地事情補正", m.leaseCircumstance);
        if (leaseChain) {
            set("借地時点修正", m.timeRate);
            set("借地推定価格", in.N("[補正後価格]"));
        }
    }
    main.update();
}

// The transaction date of the card (controls 2, 3, 4): an eight-character date as its era date,
// any other length with era year 0 and the month and day from its characters 5 to 8.
void CardDealDate(const SaverInput& in, CardWriter& w) {
    std::string date;
    if (in.N("[取引時点][契約日]") != 0) date = in.T("[取引時点][契約日]");
    else date = in.T("[取引時点][登記原因日]");
    MduCode::WarekiParts parts;
    parts.SeirekiDate = date;
    MduCode::SplitEraDate(parts);
    const std::string& wd = parts.WarekiDate;
    auto part = [&](std::size_t at) { return wd.size() > at ? dao::vbVal(wd.substr(at, 2)) : 0.0; };
    w.num(2, part(0));
    w.num(3, part(2));
    w.num(4, part(4));
}

// The standardisation rows into the factor grid's numbers (codes and rates); the overall rate.
double FactorNumbers(const SaverInput& in, bool houiCut, CardWriter& w, int firstTotal) {
    std::vector<SO_KEISAN::HoseiRow> rows;
    SO_KEISAN::HoseiTotals totals;
    const double overall = GET_YOUIN(in.rec, houiCut, rows, totals);
    for (int g = 0; g < 6; ++g) w.num(firstTotal + g, totals.groups[static_cast<std::size_t>(g)]);
    for (int i = 1; i <= 12; ++i) {
        const SO_KEISAN::HoseiRow& r = rows[static_cast<std::size_t>(i - 1)];
        w.gridNum(i, 2, r.code);
        w.gridNum(i, 5, r.percent);
    }
    return overall;
}

void FactorTexts(const SaverInput& in, bool houiCut, CardWriter& w) {
    std::vector<SO_KEISAN::HoseiRow> rows;
    SO_KEISAN::HoseiTotals totals;
    GET_YOUIN(in.rec, houiCut, rows, totals);
    for (int i = 1; i <= 12; ++i) {
        const SO_KEISAN::HoseiRow& r = rows[static_cast<std::size_t>(i - 1)];
        w.gridText(i, 1, r.condition);
        w.gridText(i, 3, r.item);
        w.gridText(i, 4, r.otherText);
    }
}

}  // namespace

double GET_CARD_VALUE(dao::Database& db, const std::string& table, const std::string& JName1, double JName2,
                      const std::string& form, int control) {
    if (table != "実数テーブル" && table != "SS実数テーブル") return 0;
    auto rs = db.openRecordset("SELECT 値 FROM " + table + " WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = ?",
                               {JName1, JName2, form, control});
    if (rs.Eof()) return 0;
    const dao::Variant v = rs[0].value();
    return v.isNull() || v.isEmpty() || !v.isNumeric() ? 0 : v.toDouble();
}

namespace {

// The price-level product v(a) x v(b) x f, f = v(c) / 100 or 1, and the ratio v(r) / that product,
// from the values the case now has on the writer's form (given by this import, else stored).
void PriceLevel(CardWriter& w, int a, int b, int c, int product, int ratio, int against) {
    auto v = [&](int control) { return w.stored(control); };
    const double k = v(c);
    const double p = CALCLIB::RoundByMode(v(a) * v(b) * (k == 0 ? 1.0 : k / 100.0), 1, 0);
    w.num(product, p);
    w.num(ratio, p == 0 ? 0 : CALCLIB::RoundByMode(v(against) / p, 1, -2));
}

std::string presenceOf(const SaverInput& in, int list, const char* ln) {
    const std::string name = in.codeNameAt(list, ln);
    return name.empty() ? std::string() : name == "無" ? "無" : "有";
}

// The texts both cards keep alike: circumstances, street, planning, plot.
// The kind, its direction and the その他 text come in the format; the reason (14) does only with
// a 限定価格 and otherwise stays as the case has it.
void CircumstanceTexts(const SaverInput& in, CardWriter& w) {
    for (int c : {11, 12, 13}) w.text(c, "");
    const std::string with = in.codeNameAt(64, "[取引の事情][事情の有無]");
    const std::string kind = in.codeNameAt(54, "[取引の事情][事情内容]");
    if (kind == "限定価格") {
        w.text(13, "限定価格");
        w.text(14, in.T("[取引の事情][その他]"));
    } else {
        w.text(13, in.T("[取引の事情][その他]"));
    }
    if (with == "無") {
        w.text(11, "事情なし");
    } else if (with == "有") {
        if (kind == "買進み" || kind == "売急ぎ") w.text(11, kind);
        const double x = in.N("[取引の事情][事情補正率]");
        if (x - 100 > 0) w.text(12, "高い");
        else if (x - 100 < 0) w.text(12, "低い");
    }
}

void StreetTexts(const SaverInput& in, CardWriter& w, int direction, int station, int sidewalk) {
    w.text(direction, codeFileValue("CODE_007.MDB", 4, in.T("[画地条件][前面道方位]")));
    w.text(station, codeFileValue("CODE_009.MDB", 3, in.T("[街路条件][駅前区分]")));
    w.text(sidewalk, codeFileValue("CODE_064.MDB", 3, in.T("[画地条件][歩道の状態]")));
    const std::string paved = in.codeNameAt(82, "[画地条件][前面道舗装]");
    w.text(15, paved == "アスファルト" || paved == "コンクリート" || paved == "他" ? "有" : "無");
    w.text(16, in.codeNameAt(10, "[画地条件][前面道種類]"));
    w.text(17, in.T("[街路条件][道路名]"));
    const std::string s = mapOr(in.codeNameAt(83, "[街路条件][系統連続性]"),
                                {{"優", "良"}, {"良", "良"}, {"劣", "劣"}, {"否", "劣"}, {"行き止まり", "劣"}, {"階段", "劣"}, {"普通", "普通"}});
    if (!s.empty()) w.text(18, s);
}

void PlanningTexts(const SaverInput& in, CardWriter& w, int district) {
    {
        const std::string area = readerTrimmed(in.T("[行政条件][区域区分]"));
        const std::string code = KELMAR::MapAreaDivisionCode(area.empty() ? area : generalNumber(leadingValue(area)));
        const std::string a = mapOr(codeName(41, code), {{"市街化区域", "市街化"},
                                                         {"未線引都市計画区域", "非線引"},
                                                         {"非線引都市計画区域", "非線引"},
                                                         {"市街化調整区域", "調整"},
                                                         {"都市計画区域外", "都計外"},
                                                         {"準都市計画区域", "準都計"}});
        if (!a.empty()) w.text(46, a);
    }
    const std::string z = mapOr(in.codeNameAt(17, "[行政条件][用途地域]"),
                                {{"第１種住居専用地域", "１住専"}, {"第２種住居専用地域", "２住専"}, {"住居地域", "住居"},
                                 {"近隣商業地域", "近商"},         {"商業地域", "商業"},         {"工業専用地域", "工専"},
                                 {"工業地域", "工業"},             {"準工業地域", "準工業"},     {"第１種低層住居専用地域", "１低専"},
                                 {"第２種低層住居専用地域", "２低専"}, {"第１種中高層住居専用地域", "１中専"},
                                 {"第２種中高層住居専用地域", "２中専"}, {"第１種住居地域", "１住居"}, {"第２種住居地域", "２住居"},
                                 {"準住居地域", "準住居"},         {"田園住居地域", "田園住"},   {"記載無し", "指定無"}});
    if (!z.empty()) w.text(47, z);
    const std::string f = mapOr(in.codeNameAt(18, "[行政条件][防火地域]"),
                                {{"防火", "防火"}, {"防火地域", "防火"}, {"準防", "準防火"}, {"準防火地域", "準防火"}, {"無指定", "無"}});
    if (!f.empty()) w.text(48, f);
    for (int d = 0; d < 3; ++d) {
        const std::string g = "[行政条件][地区" + std::to_string(d + 1);
        w.text(district + 3 * d, codeFileValue("CODE_107.MDB", 5, in.T(g + "コード名]")));
        w.text(district + 1 + 3 * d, in.T(g + "その他]"));
        w.text(district + 2 + 3 * d, codeFileValue("CODE_020.MDB", 3, in.T(g + "高度区分]")));
    }
}

void PlotTexts(const SaverInput& in, CardWriter& w, int sides, int plotLines) {
    w.text(53, Sou_jirei::NormalizeKakuchiKeijou(codeName(4, generalNumber(in.N("[画地条件][形状]")))));
    {
        const std::string s = in.codeNameAt(80, "[画地条件][接面関係][接面状況]");
        const std::string m =
            mapOr(s, {{"準角地", "準角地"}, {"一方路", "一方路地"}, {"二方路", "二方路地"}, {"三方路", "三方路地"}, {"四方路", "四方路地"}});
        w.text(54, m.empty() ? s : m);
    }
    for (int s = 0; s < 3; ++s) {
        const std::string g = "[画地条件][側道" + std::to_string(s + 1);
        w.text(sides + 3 * s, codeFileValue("CODE_007.MDB", 4, in.T(g + "方位]")));
        w.text(sides + 1 + 3 * s, codeFileValue("CODE_008.MDB", 3, in.T(g + "舗装]")));
        w.text(sides + 2 + 3 * s, codeFileValue("CODE_010.MDB", 4, in.T(g + "種類]")));
    }
    const auto lines = boxLines(in.T("[画地条件][画地条件・その他]"), kPlotOtherBytes, plotLines);
    for (int part = 0; part < plotLines; ++part) w.text(56 + part, lines[static_cast<std::size_t>(part)]);
}

// The total as the card makes it: land, building and the rest.
double CardTotal(const SaverInput& in) {
    return in.N("[取引価格][土地総額]") + in.N("[取引価格][建物総額]") + in.N("[取引価格][その他総額]");
}

// The second page's total in thousands and its unit price, as the card works them out.
void SupplementTotal(const SaverInput& in, CardWriter& w, double size) {
    const double thousands = CALCLIB::RoundByMode(CardTotal(in) / 1000, 1, 0);
    w.num(25, thousands);
    if (thousands != 0 && size != 0) w.num(2, CALCLIB::RoundByMode(thousands * 1000 / size, 1, 0));
}

void LotTexts(const SaverInput& in, CardWriter& w, int nMode, int lot, int otherLots, int residence, int replot) {
    auto take = [&](int control, const char* longName, bool memo) {
        const std::string v = in.T(longName);
        if (!LotColumnTaken(nMode, v)) return;
        if (memo) w.memo(control, v);
        else w.text(control, v);
    };
    take(lot, "[所在及び地番][地番]", false);
    take(otherLots, "[所在及び地番][その他の地番等]", true);
    take(residence, "[住居表示]", false);
    take(replot, "[仮換地番号]", false);
}

std::string builtEraName(const SaverInput& in) {
    const double era = in.N("[建物][建築時期・年号]");
    return era == 1 ? "昭和" : era == 2 ? "平成" : era == 3 ? "令和" : "";
}

// The traffic-access distances of the assignment grid: label -> (number control, unit control or -1).
struct Distance {
    const char* label;
    int number, unit;
};

void TrafficDistances(const SaverInput& in, CardWriter& w, std::initializer_list<Distance> table) {
    for (const auto& [label, source] : in.options.traffic) {
        if (source.empty()) continue;
        for (const Distance& d : table) {
            if (label != d.label) continue;
            const double n = in.N(source);
            w.num(d.number, n);
            if (d.unit >= 0) w.text(d.unit, n != 0 ? kMetres : "");
        }
    }
}

struct Name {
    const char* label;
    int control;
    const char* codeFile;  // nullptr: the text as it stands
    int mode;
};

void TrafficNames(const SaverInput& in, CardWriter& w, std::initializer_list<Name> table) {
    for (const auto& [label, source] : in.options.traffic) {
        if (source.empty()) continue;
        for (const Name& n : table) {
            if (label != n.label) continue;
            const std::string v = in.T(source);
            w.text(n.control, n.codeFile ? codeFileValue(n.codeFile, n.mode, v) : v);
        }
    }
}

// ---- large factory ----

void SAVE_SO_T02_VALUES(const SaverInput& in, const std::string& JName1, double JName2, int nMode, bool bHouiCut,
                        MainRow& m) {
    if (JName1.empty() && JName2 == 0) return;
    const int division = m.division;
    CardWriter w(in.db, JName1, JName2, "SO_T02_1", in.newCase);
    w.num(300, division == 1 ? 1 : 0);
    w.num(301, division == 2 ? 1 : 0);
    w.num(302, division != 1 && division != 2 ? 1 : 0);
    if (nMode == 0) {
        w.num(68, leadingValue(in.T("[閲覧情報][評価員番号]")));
        w.num(64, in.eraYear("[閲覧情報][閲覧日]"));
        w.num(65, in.datePart("[閲覧情報][閲覧日]", 4));
        w.num(66, in.datePart("[閲覧情報][閲覧日]", 6));
        w.num(67, in.N("[収集用事例番号][収集用事例番号2]"));
    }
    w.num(71, in.pref());
    w.num(72, in.city());
    if (in.N("[位置情報（世界測地系）][緯度]") != 0) w.num(69, dao::vbVal(MduMap::E7ToDegreesText(in.T("[位置情報（世界測地系）][緯度]"))));
    if (in.N("[位置情報（世界測地系）][経度]") != 0) w.num(70, dao::vbVal(MduMap::E7ToDegreesText(in.T("[位置情報（世界測地系）][経度]"))));
    w.num(73, in.N("[位置情報（世界測地系）][標高]"));
    CardDealDate(in, w);
    w.num(6, in.N("[取引価格][土地総額]"));
    w.num(7, m.unitPrice);
    w.num(45, m.price);
    w.num(8, in.N("[取引価格][建物総額]"));
    w.num(9, in.N("[取引価格][建築単価]"));
    w.num(74, in.N("[取引価格][その他総額]"));
    w.num(5, CardTotal(in));
    w.num(10, m.size);
    const double x = in.N("[取引の事情][事情補正率]");
    w.num(12, x != 0 ? std::fabs(x - 100) : 0);
    w.num(81, leadingValue(in.T("[建物][建築時期・年]")));
    w.num(82, leadingValue(in.T("[建物][建築時期・月]")));
    const double Y = in.yearEraYear("[路線価][相続路線価年1]");
    const double P = in.N("[路線価][相続路線価1]");
    w.num(75, Y);
    w.num(76, P);
    if (in.options.routePriceToLevel && division != 2) {
        w.num(83, Y);
        w.num(84, Y != 0 ? 1 : 0);
        w.num(86, P);
    }
    if (in.options.routePriceToLevel && division != 1) {
        w.num(92, Y);
        w.num(93, Y != 0 ? 1 : 0);
        w.num(95, P);
    }
    if (in.options.levelRate && division != 2) w.num(87, in.options.rate);
    if (in.options.levelRate && division != 1) w.num(96, in.options.rate);
    w.num(77, in.yearEraYear("[路線価][相続路線価年2]"));
    w.num(78, in.N("[路線価][相続路線価2]"));
    w.num(79, in.yearEraYear("[路線価][相続路線価年3]"));
    w.num(80, in.N("[路線価][相続路線価3]"));
    w.num(200, in.N("[画地条件][前面道方位]") == 0 ? 1 : 0);
    w.num(13, in.N("[画地条件][前面道幅員]"));
    TrafficDistances(in, w,
                     {{"最寄駅距離", 17, 24}, {"バス停道路距離", 47, -1}, {"都心への距離", 18, 29}, {"関連産業距離", 0, 25},
                      {"公共岸壁距離", 1, 27}, {"高速道路IC距離", 19, 31}, {"幹線道路距離", 15, 40}, {"空港距離", 42, 41},
                      {"交通その他1距離", 35, 42}});
    w.num(21, in.N("[行政条件][指定建蔽率]"));
    w.num(48, in.N("[行政条件][基準建蔽率]"));
    w.num(22, in.N("[行政条件][指定容積率]"));
    w.num(23, in.N("[行政条件][基準容積率]"));
    for (int d = 0; d < 3; ++d) {
        const std::string g = "[行政条件][地区" + std::to_string(d + 1);
        w.num(49 + 2 * d, in.N(g + "高度種]"));
        w.num(50 + 2 * d, in.N(g + "高度]"));
    }
    w.num(25, m.size);
    w.num(26, in.N("[画地条件][間口]"));
    w.num(27, in.N("[画地条件][奥行]"));
    for (int s = 0; s < 3; ++s) w.num(55 + s, in.N("[画地条件][側道" + std::to_string(s + 1) + "幅員]"));
    w.num(28, in.N("[建物][延床面積]"));
    w.num(29, m.price);
    w.num(30, m.circumstance);
    // A leasehold case carries the leasehold chain only, any other case the land chain only.
    const bool leasehold = division == 2;
    if (!leasehold) {
        w.num(24, in.N("[月率変動率]"));
        w.num(31, m.timeRate);
        w.num(32, m.builtOn);
        w.num(33, m.standard);
        w.num(34, m.estimate);
    }
    w.num(35, in.N("[交通接近情報][その他施設距離]"));
    if (!leasehold) {
        const double overall = FactorNumbers(in, bHouiCut, w, 58);
        if (bHouiCut) {
            m.standard = overall;
            m.estimate = SO_KEISAN::CalcHijunTanka(m.price, m.circumstance, m.timeRate, m.builtOn, overall);
            w.num(33, m.standard);
            w.num(34, m.estimate);
        }
    }
    // The circumstance is the one rate of both chains; the other links of the leasehold chain
    // (price, individual and contract conditions) have no column.
    w.num(40, m.leaseCircumstance);
    if (leasehold) {
        w.num(36, in.N("[補正後価格]"));
        w.num(38, in.N("[標準化補正率]"));  // the leasehold case's individual conditions
        w.num(39, m.timeRate);
        w.num(44, in.N("[月率変動率]"));
    }
    // The price levels' inputs are no part of the format, but their products and ratios follow the
    // estimates this import may have changed: worked out again on every import.
    PriceLevel(w, 86, 87, 89, 90, 91, 34);
    PriceLevel(w, 95, 96, 98, 99, 100, 36);
    // The second page: the building, the size, the circumstance and the total as the card works
    // them out; the leasehold contract has no column.
    w.form("SO_T02_2");
    w.num(3, in.N("[建物][階数・地上]"));
    w.num(4, in.N("[建物][建築面積]"));
    w.num(5, leadingValue(in.T("[建物][建築時期・年]")));
    w.num(6, leadingValue(in.T("[建物][建築時期・月]")));
    w.num(7, m.size);
    w.num(22, x != 0 ? std::fabs(x - 100) : 0);
    SupplementTotal(in, w, m.size);
    w.store();
}

void SAVE_SO_T02_TEXTS(const SaverInput& in, const std::string& JName1, double JName2, int nMode, bool bHouiCut,
                       const MainRow& m) {
    if (JName1.empty() && JName2 == 0) return;
    const int division = m.division;
    CardWriter w(in.db, JName1, JName2, "SO_T02_1", in.newCase);
    if (nMode == 0) {
        w.text(96, in.masters.appraiser(in.pref(), leadingValue(in.T("[閲覧情報][評価員番号]"))));
        w.text(97, in.eraName("[閲覧情報][閲覧日]"));
        w.text(98, in.T("[閲覧情報][閲覧ログ番号]"));
        w.text(99, in.T("[収集用事例番号][収集用事例番号1]"));
        w.text(100, in.T("[システム識別][識別コード]"));
    }
    w.text(101, in.masters.city(in.pref(), in.city()));
    w.text(106, in.T("[郵便番号]"));
    w.text(37, in.address());
    LotTexts(in, w, nMode, 102, 103, 104, 105);
    w.text(2, in.placeText());
    w.text(61, CollectorName(in.rec, in.masters));
    w.text(3, m.landKind);
    w.text(64, PlotTypeWord(in.rec));
    w.text(65, in.T("[土地][宅地類型その他]"));
    w.text(7, in.T("[地域の特性]"));
    w.text(8, m.deal.era);
    const std::string ruikei = in.codeNameAt(52, "[土地][宅地類型]");
    w.text(9, ruikei == "底地" ? "底地" : ruikei == "借地権" ? "借地権単独" : "");
    CircumstanceTexts(in, w);
    w.text(110, builtEraName(in));
    const std::string route1 = in.yearEraName("[路線価][相続路線価年1]");
    w.text(107, route1);
    if (in.options.routePriceToLevel && division != 2) w.text(111, route1);
    if (in.options.routePriceToLevel && division != 1) w.text(112, route1);
    w.text(108, in.yearEraName("[路線価][相続路線価年2]"));
    w.text(109, in.yearEraName("[路線価][相続路線価年3]"));
    StreetTexts(in, w, 66, 67, 68);
    TrafficNames(in, w,
                 {{"最寄駅路線名", 22, nullptr, 0}, {"最寄駅駅名", 23, nullptr, 0}, {"最寄駅近接区分", 71, "CODE_015.MDB", 3},
                  {"最寄駅方位", 72, "CODE_007.MDB", 4}, {"バス停社名", 74, nullptr, 0}, {"バス停路線", 75, nullptr, 0},
                  {"バス停停留所", 76, nullptr, 0}, {"バス停方位", 77, "CODE_007.MDB", 4}, {"都心名", 28, nullptr, 0},
                  {"関連産業名", 5, nullptr, 0}, {"公共岸壁名", 26, nullptr, 0}, {"高速道路IC名", 30, nullptr, 0},
                  {"幹線道路名", 32, nullptr, 0}, {"空港名", 38, nullptr, 0}, {"交通その他1名", 39, nullptr, 0},
                  {"交通その他2", 33, nullptr, 0}, {"交通その他3", 34, nullptr, 0}});
    // The hazard as the general card keeps it: 有 for the code 1, else 無.
    if (!readerTrimmed(in.T("[環境条件][危険嫌悪施設有無]")).empty())
        w.text(49, readerTrimmed(in.T("[環境条件][危険嫌悪施設有無]")) == "1" ? "有" : "無");
    w.text(52, in.T("[環境条件][危険嫌悪施設名]"));
    // The ground by the format's own list (優, 普通, 劣), in the card's words.
    {
        const std::string ground = in.codeNameAt(98, "[環境条件][地質地盤地勢等]");
        w.text(36, ground == "優" ? "良" : ground);
    }
    PlanningTexts(in, w, 78);
    PlotTexts(in, w, 87, 2);
    if (division != 2) FactorTexts(in, bHouiCut, w);
    w.form("SO_T02_2");
    w.text(21, QvGlobal::MidSjisBytes(in.T("[建物][用途]"), 1, 24));
    w.text(2, builtEraName(in));
    w.text(14, ruikei == "区分地上権" ? "地上権" : ruikei == "借地権" ? "借地権" : "");
    // The circumstance the second page shows is the card's own.
    {
        const std::string with = in.codeNameAt(64, "[取引の事情][事情の有無]");
        const std::string kind = in.codeNameAt(54, "[取引の事情][事情内容]");
        if (with == "無") w.text(10, "事情なし");
        else if (with == "有" && (kind == "買進み" || kind == "売急ぎ")) w.text(10, kind);
    }
    w.store();
}

// ---- golf course ----

void SAVE_SO_T03_VALUES(const SaverInput& in, const std::string& JName1, double JName2, int nMode, bool bHouiCut,
                        MainRow& m) {
    if (JName1.empty() && JName2 == 0) return;
    CardWriter w(in.db, JName1, JName2, "SO_T03_1", in.newCase);
    for (int option = 0; option < 4; ++option) w.num(300 + option, m.division == option + 1 ? 1 : 0);
    if (nMode == 0) {
        w.num(57, leadingValue(in.T("[閲覧情報][評価員番号]")));
        w.num(53, in.eraYear("[閲覧情報][閲覧日]"));
        w.num(54, in.datePart("[閲覧情報][閲覧日]", 4));
        w.num(55, in.datePart("[閲覧情報][閲覧日]", 6));
        w.num(56, in.N("[収集用事例番号][収集用事例番号2]"));
    }
    w.num(60, in.pref());
    w.num(61, in.city());
    if (in.N("[位置情報（世界測地系）][緯度]") != 0) w.num(58, dao::vbVal(MduMap::E7ToDegreesText(in.T("[位置情報（世界測地系）][緯度]"))));
    if (in.N("[位置情報（世界測地系）][経度]") != 0) w.num(59, dao::vbVal(MduMap::E7ToDegreesText(in.T("[位置情報（世界測地系）][経度]"))));
    w.num(62, in.N("[位置情報（世界測地系）][標高]"));
    CardDealDate(in, w);
    w.num(6, in.N("[取引価格][土地総額]"));
    w.num(7, m.unitPrice);
    w.num(1, m.price);
    w.num(8, in.N("[取引価格][建物総額]"));
    w.num(9, in.N("[取引価格][建築単価]"));
    w.num(11, in.N("[取引価格][その他総額]"));
    w.num(5, CardTotal(in));
    w.num(10, m.size);
    const double x = in.N("[取引の事情][事情補正率]");
    w.num(12, x != 0 ? std::fabs(x - 100) : 0);
    w.num(69, leadingValue(in.T("[建物][建築時期・年]")));
    w.num(70, leadingValue(in.T("[建物][建築時期・月]")));
    const double Y = in.yearEraYear("[路線価][相続路線価年1]");
    const double P = in.N("[路線価][相続路線価1]");
    w.num(63, Y);
    w.num(64, P);
    if (in.options.routePriceToLevel) {
        w.num(71, Y);
        w.num(72, Y != 0 ? 1 : 0);
        w.num(74, P);
    }
    if (in.options.levelRate) w.num(75, in.options.rate);
    w.num(65, in.yearEraYear("[路線価][相続路線価年2]"));
    w.num(66, in.N("[路線価][相続路線価2]"));
    w.num(67, in.yearEraYear("[路線価][相続路線価年3]"));
    w.num(68, in.N("[路線価][相続路線価3]"));
    w.num(200, in.N("[画地条件][前面道方位]") == 0 ? 1 : 0);
    w.num(13, in.N("[画地条件][前面道幅員]"));
    TrafficDistances(in, w, {{"最寄駅距離", 17, 24}, {"バス停道路距離", 0, 0}, {"高速道路IC距離", 18, 29}, {"交通その他1距離", 35, 55}});
    w.num(21, in.N("[行政条件][指定建蔽率]"));
    w.num(37, in.N("[行政条件][基準建蔽率]"));
    w.num(22, in.N("[行政条件][指定容積率]"));
    w.num(23, in.N("[行政条件][基準容積率]"));
    for (int d = 0; d < 3; ++d) {
        const std::string g = "[行政条件][地区" + std::to_string(d + 1);
        w.num(38 + 2 * d, in.N(g + "高度種]"));
        w.num(39 + 2 * d, in.N(g + "高度]"));
    }
    w.num(25, m.size);
    w.num(26, in.N("[画地条件][間口]"));
    w.num(27, in.N("[画地条件][奥行]"));
    for (int s = 0; s < 3; ++s) w.num(44 + s, in.N("[画地条件][側道" + std::to_string(s + 1) + "幅員]"));
    w.num(28, in.N("[建物][延床面積]"));
    w.num(29, m.price);
    w.num(30, m.circumstance);
    w.num(36, in.N("[月率変動率]"));
    w.num(31, m.timeRate);
    w.num(32, m.builtOn);
    w.num(33, m.standard);
    w.num(34, m.estimate);
    const double overall = FactorNumbers(in, bHouiCut, w, 47);
    w.num(33, overall);
    if (bHouiCut) {
        m.standard = overall;
        m.estimate = SO_KEISAN::CalcHijunTanka(m.price, m.circumstance, m.timeRate, m.builtOn, overall);
        w.num(34, m.estimate);
    }
    PriceLevel(w, 74, 75, 77, 78, 79, 34);
    w.store();
}

void SAVE_SO_T03_TEXTS(const SaverInput& in, const std::string& JName1, double JName2, int nMode, bool bHouiCut,
                       const MainRow& m) {
    if (JName1.empty() && JName2 == 0) return;
    CardWriter w(in.db, JName1, JName2, "SO_T03_1", in.newCase);
    if (nMode == 0) {
        w.text(91, in.masters.appraiser(in.pref(), leadingValue(in.T("[閲覧情報][評価員番号]"))));
        w.text(92, in.eraName("[閲覧情報][閲覧日]"));
        w.text(93, in.T("[閲覧情報][閲覧ログ番号]"));
        w.text(94, in.T("[収集用事例番号][収集用事例番号1]"));
        w.text(95, in.T("[システム識別][識別コード]"));
    }
    w.text(96, in.masters.city(in.pref(), in.city()));
    w.text(101, in.T("[郵便番号]"));
    w.text(63, in.address());
    LotTexts(in, w, nMode, 97, 98, 99, 100);
    w.text(2, in.placeText());
    w.text(64, CollectorName(in.rec, in.masters));
    w.text(3, m.landKind);
    w.text(65, PlotTypeWord(in.rec));
    w.text(66, in.T("[土地][宅地類型その他]"));
    w.text(7, in.T("[地域の特性]"));
    w.text(8, m.deal.era);
    CircumstanceTexts(in, w);
    w.text(105, builtEraName(in));
    const std::string route1 = in.yearEraName("[路線価][相続路線価年1]");
    w.text(102, route1);
    if (in.options.routePriceToLevel) w.text(106, route1);
    w.text(103, in.yearEraName("[路線価][相続路線価年2]"));
    w.text(104, in.yearEraName("[路線価][相続路線価年3]"));
    StreetTexts(in, w, 67, 68, 69);
    TrafficNames(in, w,
                 {{"最寄駅路線名", 22, nullptr, 0}, {"最寄駅駅名", 23, nullptr, 0}, {"最寄駅近接区分", 70, "CODE_015.MDB", 3},
                  {"最寄駅方位", 71, "CODE_007.MDB", 4}, {"バス停社名", 25, nullptr, 0}, {"バス停路線", 26, nullptr, 0},
                  {"バス停停留所", 27, nullptr, 0}, {"バス停方位", 72, "CODE_007.MDB", 4}, {"高速道路IC名", 28, nullptr, 0},
                  {"交通その他1名", 32, nullptr, 0}, {"交通その他2", 33, nullptr, 0}, {"交通その他3", 34, nullptr, 0}});
    w.text(35, presenceOf(in, 60, "[環境条件][供給施設・水道]"));
    w.text(36, presenceOf(in, 62, "[環境条件][供給施設・下水道]"));
    w.text(37, presenceOf(in, 110, "[環境条件][供給施設・ガス]"));
    PlanningTexts(in, w, 73);
    PlotTexts(in, w, 82, 3);
    FactorTexts(in, bHouiCut, w);
    w.store();
}

}  // namespace

int SAVE_SO_T02(dao::Database& db, clsPubFmt2025& obTFormat, const std::string& JName1, double JName2, int nMode,
                bool bHouiCut, const ImportOptions& options) {
    try {
        const auto asked = AskOverwrite(db, JName1, JName2);
        if (!asked) return 0;
        SaverInput in{db, obTFormat, options, lookups(), !asked->exists};
        const int division = KeptDivision(Sou_jirei::TochiKubunFromRuikei(dao::Variant(in.N("[土地][宅地類型]"))), asked->division);
        MainRow m = ComputeMainRow(in, division, asked->place);
        const bool storing = !activePreview();
        if (storing) db.beginTrans();
        SAVE_SO_T02_VALUES(in, JName1, JName2, nMode, bHouiCut, m);
        SAVE_SO_T02_TEXTS(in, JName1, JName2, nMode, bHouiCut, m);
        WriteMainRow(db, JName1, JName2, in, m, true, false);
        if (storing) db.commitTrans();
        return 1;
    } catch (...) {
        failCase(db, caseLabel(JName1, JName2));
    }
}

int SAVE_SO_T03(dao::Database& db, clsPubFmt2025& obTFormat, const std::string& JName1, double JName2, int nMode,
                bool bHouiCut, const ImportOptions& options) {
    try {
        const auto asked = AskOverwrite(db, JName1, JName2);
        if (!asked) return 0;
        SaverInput in{db, obTFormat, options, lookups(), !asked->exists};
        // The golf-course card's four divisions have no column: a new case is 原価法における素地 (1),
        // a case already here keeps its own.
        const int division = asked->exists && asked->division >= 1 && asked->division <= 4 ? static_cast<int>(asked->division) : 1;
        MainRow m = ComputeMainRow(in, division, asked->place);
        const bool storing = !activePreview();
        if (storing) db.beginTrans();
        SAVE_SO_T03_VALUES(in, JName1, JName2, nMode, bHouiCut, m);
        SAVE_SO_T03_TEXTS(in, JName1, JName2, nMode, bHouiCut, m);
        WriteMainRow(db, JName1, JName2, in, m, false, true);
        if (storing) db.commitTrans();
        return 1;
    } catch (...) {
        failCase(db, caseLabel(JName1, JName2));
    }
}

}  // namespace exchange::pubformat
