// Older-layout transaction cases (取引宅地１, 取引宅地２, 取引宅地補正) onto the general transaction card.
#include "exchange/cards/KAN_WizCRD.h"
#include "exchange/cards/older_card_setters.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <cstdlib>
#include <map>
#include <vector>

#include "cases/card_arithmetic.h"
#include "cases/card_calculators.h"
#include "cases/card_wordings.h"
#include "cases/case_state.h"
#include "cases/transaction_card.h"
#include "cases/transaction_cases.h"
#include "cases/ui/Qv_SO_T01_SAR.h"
#include "cases/ui/transaction_card_screen.h"
#include "core/base/settings.h"
#include "core/common/calclib.h"
#include "core/common/kelmar_address.h"
#include "core/common/print_v7_number.h"
#include "output/print_v7_master.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/controls.h"
#include "platform/text/cp932.h"
#include "platform/text/whole_number.h"

namespace {

std::string rtrim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    while (s.size() >= 3 && s.compare(s.size() - 3, 3, "\xE3\x80\x80") == 0) s.resize(s.size() - 3);
    return s;
}

// A box that is absent or of another control type is skipped silently, so a wrong index shows up
// as an empty item and not as an error.
void setText(forms::Form& f, int index, const std::string& value) {
    if (auto* t = dynamic_cast<forms::TextBox*>(f.find("ImText1", index))) t->setText(value);
}
// An absent box reads as empty text, which callers cannot tell from a blank one.
std::string getText(forms::Form& f, int index) {
    auto* t = dynamic_cast<forms::TextBox*>(f.find("ImText1", index));
    return t ? t->text() : std::string();
}
void setNumber(forms::Form& f, int index, double value) {
    if (auto* n = dynamic_cast<forms::NumberBox*>(f.find("ImNumber1", index))) n->setValue(value);
}
// Reads back what the box holds, so steps that copy one box to another depend on the first having
// been filled already.
double getNumber(forms::Form& f, int index) {
    auto* n = dynamic_cast<forms::NumberBox*>(f.find("ImNumber1", index));
    return n ? n->value() : 0;
}

// The first `count` characters from character `from` (0-based) of a text.
std::string chars(const std::string& s, std::size_t from, std::size_t count) {
    // Walks the text by UTF-8 lead bytes, so a character is never split. With 35 characters, from
    // 30 and count 30, the start is found at character 30, the text ends before character 60, and
    // the last 5 characters come back.
    std::size_t i = 0, ch = 0, start = std::string::npos;
    while (i < s.size()) {
        if (ch == from) start = i;
        if (ch == from + count) return start == std::string::npos ? std::string() : s.substr(start, i - start);
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: below 0x80 one byte, below 0xE0 two, below 0xF0 three,
        // otherwise four.
        i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++ch;
    }
    // Covers a text that ends exactly at the wanted start; the next line then returns an empty
    // text, as it does when the start lies beyond the end.
    if (ch == from) start = i;
    return start == std::string::npos || start >= s.size() ? std::string() : s.substr(start);
}

// One older case read once: the main row, its value rows and its standardisation row.
struct OlderCase {
    // The three maps are filled by readOlderCase and only read afterwards. main and fix are keyed
    // by column name exactly as the database reports it; values is keyed by page and value number.
    std::map<std::string, dao::Variant> main;
    std::map<std::pair<int, int>, std::string> values;
    std::map<std::string, dao::Variant> fix;

    // Null or a missing field: nullopt.
    std::optional<std::string> field(const std::string& name) const {
        auto it = main.find(name);
        if (it == main.end() || it->second.isNull()) return std::nullopt;
        return it->second.toText();
    }
    // Turns null and missing into an empty text. Steps that must tell absent from blank call field
    // instead.
    std::string text(const std::string& name) const { return rtrim(field(name).value_or("")); }
    // The value comes back as a double without rounding; callers compare it with whole numbers
    // such as 1 or 2.
    double integer(const std::string& name) const {
        auto it = main.find(name);
        return it == main.end() || it->second.isNull() ? 0 : it->second.toDouble();
    }
    // V(p, n): the leading number of 値, 0 when blank or not a number.
    double v(int page, int no) const {
        // strtod stops at the first character it cannot use, so "12.5m" gives 12.5. When it
        // consumes nothing, end still equals s and the result is 0.
        auto it = values.find({page, no});
        if (it == values.end()) return 0;
        const char* s = it->second.c_str();
        char* end = nullptr;
        const double d = std::strtod(s, &end);
        return end == s ? 0 : d;
    }
    // A case without a standardisation row leaves the map empty, so each name then reads as an
    // empty text.
    std::string fixText(const std::string& name) const {
        auto it = fix.find(name);
        return it == fix.end() || it->second.isNull() ? std::string() : rtrim(it->second.toText());
    }
};

void readRow(dao::Recordset& rs, std::map<std::string, dao::Variant>& out) {
    for (int i = 0; i < rs.fieldCount(); ++i) out[rs.field(i).name] = rs[i].value();
}

// Only the main row is required. Without the other two tables or their rows the maps stay empty,
// and the accessors answer with 0 or empty texts, so the conversion goes on. On false, c is left
// empty.
bool readOlderCase(dao::Database& db, const std::string& name, double number, OlderCase& c) {
    const std::vector<dao::Variant> key{dao::Variant(name), dao::Variant(number)};
    {
        auto rs = db.openRecordset("SELECT * FROM 取引宅地１ WHERE 管理１ = ? AND 管理２ = ?", key);
        if (rs.Eof()) return false;
        readRow(rs, c.main);
    }
    // The table list is consulted first so that a database without the optional tables is not
    // queried for them.
    auto tableExists = [&](const char* t) {
        for (const std::string& n : db.tableNames())
            if (n == t) return true;
        return false;
    };
    if (tableExists("取引宅地２")) {
        auto rs = db.openRecordset("SELECT 頁番号, 値番号, 値 FROM 取引宅地２ WHERE 管理１ = ? AND 管理２ = ?", key);
        // Values stay as text here and become numbers only in v. A repeated page and number keeps
        // the last row read.
        for (; !rs.Eof(); rs.MoveNext())
            c.values[{text::wholeNumber<int>(rs[0].toDouble()).value_or(0), text::wholeNumber<int>(rs[1].toDouble()).value_or(0)}] =
                rs[2].isNull() ? std::string() : rs[2].toText();
    }
    if (tableExists("取引宅地補正")) {
        auto rs = db.openRecordset("SELECT * FROM 取引宅地補正 WHERE 管理１ = ? AND 管理２ = ?", key);
        if (!rs.Eof()) readRow(rs, c.fix);
    }
    return true;
}

// The percentage with every digit it carries ("%g" would keep six).
std::string percentText(double v) {
    // The longest result, with sign, point, 15 digits and exponent, is well under 32 characters,
    // so nothing is cut.
    char b[32];
    std::snprintf(b, sizeof b, "%.15g", v);
    return b;
}

std::string twoDigits(double v) { return PRINT_V7::FormatPattern(v, "##"); }

// Where the general card (kind 1) and the large-factory card (kind 2) keep the items that move
// between them; every other box has the same index on both.
struct TargetBoxes {
    // Each int other than kind is a box index, or the first index of a run of boxes. The constants
    // below are filled by position, so a member added, removed or moved here must be changed at
    // the same place in both of them, or later indexes shift without an error.
    int kind;
    int prefecture, city, cityName, latitude, longitude, place, lot, postCode, address, provisional, appraiser;
    int type, otherType, correctedPrice, otherPrice, buildEra, buildYear, buildMonth, routeEra, routeNumbers;
    int street, stationDirection, stationProximity, busStop, busDirection, busDistance;
    int publicFacility, publicDistance;  // -1: not carried
    int commercial, commercialDistance, commercialUnit, otherPlace, otherDistance, otherUnit;
    // True when boxes 35 to 37 take water, sewer and gas. On the large-factory card boxes 36 and
    // 37 hold the ground conditions and the location, which those texts would overwrite.
    bool supply;
    int nuisance, nuisanceName, groundFirst, groundSecond;  // groundSecond -1: one box
    int coverageEffective, zoningText, zoningNumbers;
    // True when the height district is carried. SetKoudoChiku writes text box 49, which holds the
    // nuisance item on the large-factory card.
    bool heightLimit;
    int frontageText, frontageWidths, lotLines;
    int monthlyRate, leaseMonthlyRate, levelEra, leaseLevelEra, levelNumbers, leaseLevelNumbers, totals;
    bool useFromStructure;
};

// Runs of boxes lie end to end here: levelNumbers takes 78 to 86, leaseLevelNumbers 87 to 95, and
// buildYear follows at 96. A longer run would write into its neighbour.
constexpr TargetBoxes kGeneral{1,  64, 65, 88, 62, 63, 59, 94, 98, 96, 97, 60, 61, 62, 0,  1,  104, 96, 97, 99, 72,
                               63, 67, 66, 27, 86, 44, 87, 61, 30, 19, 31, 32, 35, 55, true, 38, 39, 41, 42, 45, 68,
                               46, true, 77, 52, 3,  42, 43, 102, 103, 78, 87, 55, true};
// The -1 entries switch off the public facility and the second ground box, which the conversion
// tests before writing.
constexpr TargetBoxes kLargeFactory{2,  71, 72, 101, 69, 70, 37, 102, 106, 104, 105, 61, 64, 65, 45, 74, 110, 81, 82, 107,
                                    75, 66, 72, 71,  76, 77, 47, -1,  -1,  5,   0,   25, 39, 35, 42, false, 49, 52, 36, -1,
                                    48, 78, 49, false, 87, 55, 2,  24, 44,  111, 112, 83, 92, 58, false};

}  // namespace

namespace Sou_jirei {

// Called once for each of the three districts, so the result builds up. "無" is written only into
// an empty box, and a later district of another kind does not undo an earlier "有".
void SetKoudoChiku(forms::Form& card, const std::string& district, const std::string& heightKind, double height) {
    if (getText(card, 49).empty()) setText(card, 49, "無");
    std::string d = district, k = heightKind;
    while (!d.empty() && d.back() == ' ') d.pop_back();
    while (!k.empty() && k.back() == ' ') k.pop_back();
    if (d == "高度地区") {
        setText(card, 49, "有");
        // The height is taken only for a maximum height. With 高度地区, 最高 and 20, box 49 shows "有"
        // and number 24 gets 20; with another kind only box 49 changes.
        if (k == "最高") setNumber(card, 24, height);
    }
}

// Stores the land kind without trailing half-width blanks and empties box 5, so no earlier text
// stays beside the new kind.
void SetChiikiKubunT01(forms::Form& card, const std::string& landKind) {
    std::string k = landKind;
    while (!k.empty() && k.back() == ' ') k.pop_back();
    setText(card, 3, k);
    setText(card, 5, "");
}

// Same as the general card's version except that box 6 is emptied. Box 5 of the large-factory card
// holds the commercial facility.
void SetChiikiKubunT02(forms::Form& card, const std::string& landKind) {
    std::string k = landKind;
    while (!k.empty() && k.back() == ' ') k.pop_back();
    setText(card, 3, k);
    setText(card, 6, "");
}

namespace {

std::string halfTrimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Fills the circumstance boxes from presence and content. A presence other than "有" or "無", or a
// content not named here, leaves the card's boxes as they were.
void setJijou(bool largeFactory, forms::Form& card, forms::Form* supplement, const std::string& presence,
              const std::string& content, const std::string& other) {
    // Only half-width blanks are dropped, and only for the card's own boxes; the supplement below
    // compares the untrimmed arguments.
    const std::string p = halfTrimmed(presence), c = halfTrimmed(content), o = halfTrimmed(other);
    if (p == "有") {
        if (c == "買進み" || c == "売急ぎ") {
            setText(card, 11, c);
            // A hurried purchase counts as high and a hurried sale as low. This overrides the word
            // the caller may have set from the sign of the percentage.
            setText(card, 12, c == "買進み" ? "高い" : "低い");
            setText(card, 13, o);
        } else if (c == "限定価格") {
            // For a limited price the content goes to box 13 and the remark moves on to box 14;
            // the other cases put the remark in box 13.
            setText(card, 13, c);
            setText(card, 14, o);
        } else if (c == "その他" && !largeFactory) {
            setText(card, 13, o);
        }
    } else if (p == "無") {
        // Box 12 is emptied again because the caller may already have written "高い" or "低い" there.
        setText(card, 11, "事情なし");
        setText(card, 12, "");
        setText(card, 13, o);
    }
    // The supplement compares the texts as read.
    if (supplement)
        setText(*supplement, 10,
                presence == "無" ? "事情なし"
                : presence == "有" && (content == "買進み" || content == "売急ぎ") ? content
                                                                                : std::string());
}

}  // namespace

void SetJijouT01(forms::Form& card, forms::Form* supplement, const std::string& presence, const std::string& content,
                 const std::string&, const std::string& other) {
    setJijou(false, card, supplement, presence, content, other);
}

void SetJijouT02(forms::Form& card, forms::Form* supplement, const std::string& presence, const std::string& content,
                 const std::string&, const std::string& other) {
    setJijou(true, card, supplement, presence, content, other);
}

}  // namespace Sou_jirei

namespace exchange::cards {

namespace {

// Shared conversion for both cards; b says which boxes to use. It reads the whole case, clears the
// card, fills it table by table with the card's reactions held back, then recalculates. Several
// steps read back boxes filled earlier, so the order of the blocks must be kept.
bool convertOldTransaction(const TargetBoxes& b, KAN_WizCRD& wizard, dao::Database& db, const std::string& caseName,
                           double caseNumber) {
    OlderCase c;
    // Leaves before the card is cleared when the case has no main row.
    if (!readOlderCase(db, caseName, caseNumber, c)) return false;
    cases::TransactionCard& store = cases::transactionCard(b.kind);
    // The reference cast throws std::bad_cast if the form is not a transaction card screen.
    auto& card = dynamic_cast<cases::TransactionCardScreen&>(store.cardForm());
    // May be null, so each use of the supplement below is guarded.
    forms::Form* supp = store.supplementForm();
    cases::ClearTransactionCard(b.kind, card, supp, 1);
    // The card's reactions stay idle while it is filled; the recompute at the end does their work.
    struct Quiet {
        bool& flag;
        bool was;
        explicit Quiet(bool& f) : flag(f), was(f) { flag = true; }
        ~Quiet() { flag = was; }
    };
    // Built in place, because the destructor of a temporary would put the flag back at once. Being
    // optional lets it end before the recalculation, and an exception still restores the flag.
    std::optional<Quiet> quiet(std::in_place, b.kind == 1 ? cases::caseState().CardLoadingT01
                                                                  : cases::caseState().CardLoadingT02);

    card.ImT1[0].setText(caseName);
    card.ImN1[0].setValue(caseNumber);
    card.Option1[2].setValue(true);
    const std::string type = c.text("類型");
    // Only these two types have a wording for box 9; for any other type it is emptied.
    setText(card, 9, type == "底地" ? "底地" : type == "借地権" ? "借地権単独" : "");

    // Table A: case number, location and outline.
    const bool chome = wizard.chomeToDigits();
    card.ImT1[1].setText(c.text("事例番号"));
    card.ImN1[1].setValue(c.v(1, 4));
    const double pref = c.v(1, 2), city = c.v(1, 3);
    setNumber(card, b.prefecture, pref);
    setNumber(card, b.city, city);
    setText(card, b.cityName, PRINT_V7::GetMasterPrintText(1, text::wholeNumber<int>(pref).value_or(0), text::wholeNumber<long>(city).value_or(0), ""));
    setNumber(card, b.latitude, c.v(3, 25));
    setNumber(card, b.longitude, c.v(3, 24));
    const std::string place = c.text("所在地番");
    setText(card, b.place, chome ? KELMAR::ChomeNumeralsToDigits(place) : place);
    setText(card, b.lot, c.text("地番"));
    // The printed form is the master text joined with the place, less its lot number. Numerals are
    // converted last, after the lot number is gone.
    std::string printed = KELMAR::StripLotNumber(
        PRINT_V7::GetMasterPrintText(1, text::wholeNumber<int>(pref).value_or(0), text::wholeNumber<long>(city).value_or(0), place));
    setText(card, 2, chome ? KELMAR::ChomeNumeralsToDigits(printed) : printed);
    setText(card, b.postCode, c.text("郵便番号"));
    setText(card, b.address, c.text("住居表示"));
    setText(card, b.provisional, c.text("仮換地"));
    setText(card, b.appraiser, c.text("評価員"));
    // Tests for null or a missing column, so that such a case leaves the boxes as cleared.
    if (c.field("土地の種別")) {
        if (b.kind == 1) Sou_jirei::SetChiikiKubunT01(card, c.text("土地の種別"));
        else Sou_jirei::SetChiikiKubunT02(card, c.text("土地の種別"));
    }
    setText(card, b.type, type);
    setText(card, b.otherType, c.text("その他類型"));

    // Table B: transaction date, areas, prices, circumstances, building and route prices.
    const bool contract = !c.text("契約日和暦").empty();
    setText(card, 8, contract ? c.text("契約日和暦") : c.text("取引和暦"));
    setNumber(card, 2, contract ? c.v(1, 38) : c.v(1, 24));
    setNumber(card, 3, contract ? c.v(1, 37) : c.v(1, 25));
    setNumber(card, 4, contract ? c.v(1, 39) : c.v(1, 26));
    // Picks one of two areas by 規模区分 and subtracts value 10. With values 8, 9 and 10 at 200, 210
    // and 15, class 2 gives 195 and any other class 185. Box 10 is read again further down for the
    // lot area and the supplement.
    setNumber(card, 10, (c.integer("規模区分") == 2 ? c.v(1, 9) : c.v(1, 8)) - c.v(1, 10));
    setNumber(card, 28, c.v(1, 21));
    setNumber(card, 6, c.v(1, 11));
    setNumber(card, 7, c.v(1, 12));
    setNumber(card, b.correctedPrice, c.v(1, 13));
    setNumber(card, 8, c.v(1, 14));
    setNumber(card, 9, c.v(1, 15));
    setNumber(card, b.otherPrice, c.v(1, 16));
    setNumber(card, 5, c.v(1, 17));
    const double circumstance = c.v(1, 27);
    // The sign goes into the word and the size into the number: -5 becomes "低い" and 5. Zero leaves
    // the word alone. This has to precede the circumstance texts, which may replace or clear the
    // word.
    if (circumstance > 0) setText(card, 12, "高い");
    else if (circumstance < 0) setText(card, 12, "低い");
    setNumber(card, 12, std::fabs(circumstance));
    {
        // Presence and kind are passed as read, without trimming, because the supplement compares
        // them exactly.
        const std::string presence = c.field("事情の有無").value_or(""), kind = c.field("事情の内容").value_or("");
        const std::string limited = c.field("限定価格").value_or(""), other = c.text("その他事情");
        if (b.kind == 1) Sou_jirei::SetJijouT01(card, supp, presence, kind, limited, other);
        else Sou_jirei::SetJijouT02(card, supp, presence, kind, limited, other);
    }
    setText(card, b.buildEra, c.text("建築和暦"));
    setNumber(card, b.buildYear, c.v(1, 18));
    setNumber(card, b.buildMonth, c.v(1, 19));
    // Each route price uses one era box and two number boxes. For i = 1 that is routeEra + 1, and
    // routeNumbers + 2 and + 3, from values 43 and 44.
    for (int i = 0; i < 3; ++i) {
        setText(card, b.routeEra + i, c.text("路線価和暦" + std::to_string(i + 1)));
        setNumber(card, b.routeNumbers + 2 * i, c.v(1, 41 + 2 * i));
        setNumber(card, b.routeNumbers + 2 * i + 1, c.v(1, 42 + 2 * i));
    }

    // Table C: street, access and supply.
    setText(card, b.street, c.text("街路方位"));
    card.SSCheck1[0].setValue(c.integer("街路接面道路") == 1 ? 1 : 0);
    setText(card, b.street + 1, c.text("街路駅前区分"));
    setText(card, b.street + 2, c.text("歩道の状態"));
    setNumber(card, 13, c.v(2, 0));
    // Writes the normalised wording only when the column has a value; null or a missing column
    // leaves the box as cleared. Trailing blanks go before the wording is matched.
    auto normalised = [&](int box, const char* field, std::string (*fn)(const std::string&)) {
        if (auto t = c.field(field)) setText(card, box, fn(rtrim(*t)));
    };
    normalised(15, "舗装の状態", Sou_jirei::NormalizeHosou);
    setText(card, 16, c.text("街路種類"));
    setText(card, 17, c.text("道路名"));
    normalised(18, "系統連続性", Sou_jirei::NormalizeSekkin);
    setText(card, 22, c.text("最寄り駅線"));
    setText(card, 23, c.text("最寄り駅"));
    // The unit is written only together with a distance, so an unknown distance does not show a
    // lone "ｍ".
    if (const double d = c.v(2, 2); d != 0) {
        setNumber(card, 17, d);
        setText(card, 24, "ｍ");
    }
    setText(card, b.stationDirection, c.text("最寄り駅方位"));
    setText(card, b.stationProximity, c.text("最寄り駅近接区分"));
    setText(card, b.busStop, c.text("最寄りバス停"));
    setText(card, b.busDirection, c.text("最寄りバス停方位"));
    setNumber(card, b.busDistance, c.v(2, 4));
    // A negative index means this card has no such item.
    if (b.publicFacility >= 0) {
        setText(card, b.publicFacility, c.text("最寄り公共施設"));
        setNumber(card, b.publicDistance, c.v(2, 6));
    }
    setText(card, b.commercial, c.text("最寄り商業施設"));
    if (const double d = c.v(2, 7); d != 0) {
        setNumber(card, b.commercialDistance, d);
        setText(card, b.commercialUnit, "ｍ");
    }
    setText(card, b.otherPlace, c.text("最寄りその他"));
    const double other = c.v(2, 8);
    // Here the number is written even when 0, and the unit is then emptied explicitly.
    setNumber(card, b.otherDistance, other);
    setText(card, b.otherUnit, other == 0 ? "" : "ｍ");
    if (b.supply) {
        normalised(35, "水道", Sou_jirei::NormalizeSuidouGas);
        normalised(36, "下水道", Sou_jirei::NormalizeSuidouGas);
        normalised(37, "ガス", Sou_jirei::NormalizeSuidouGas);
    }
    normalised(b.nuisance, "嫌悪施設", Sou_jirei::NormalizeNashi);
    // Reads back the box just normalised, so it must come second. The facility's own text is
    // copied only when the outcome is something other than "無".
    if (c.field("嫌悪施設") && getText(card, b.nuisance) != "無") setText(card, b.nuisanceName, c.text("嫌悪施設"));
    setText(card, b.groundFirst, c.text("地質地盤地勢等"));
    if (b.groundSecond >= 0) setText(card, b.groundSecond, c.text("地質地盤地勢等"));

    // Table D: administrative and lot conditions.
    normalised(46, "区域区分", Sou_jirei::NormalizeKuikiKubun);
    normalised(47, "主たる用途地域", Sou_jirei::NormalizeJunkou);
    setNumber(card, 21, c.v(3, 18));
    setNumber(card, b.coverageEffective, c.v(3, 19));
    setNumber(card, 22, c.v(3, 20));
    setNumber(card, 23, c.v(3, 21));
    normalised(48, "防火地域", Sou_jirei::NormalizeJunbou);
    // Each round fills one zoning district and one frontage. Text boxes advance by 3 and zoning
    // numbers by 2, so for n = 2 the general card gets texts 71 to 73 and numbers 48 and 49, from
    // values 14 and 15 of page 3.
    for (int n = 1; n <= 3; ++n) {
        const std::string k = std::to_string(n);
        const int base = b.zoningText + (n - 1) * 3;
        setText(card, base, c.text("地域地区" + k));
        setText(card, base + 1, c.text("その他の時" + k));
        setText(card, base + 2, c.text("地域地区高度" + k));
        setNumber(card, b.zoningNumbers + (n - 1) * 2, c.v(3, 12 + (n - 1) * 2));
        setNumber(card, b.zoningNumbers + 1 + (n - 1) * 2, c.v(3, 13 + (n - 1) * 2));
        if (b.heightLimit)
            Sou_jirei::SetKoudoChiku(card, c.text("地域地区" + k), c.text("地域地区高度" + k), c.v(3, 13 + (n - 1) * 2));
        setText(card, b.frontageText + (n - 1) * 3, c.text("接面方位" + k));
        setText(card, b.frontageText + 1 + (n - 1) * 3, c.text("接面舗装" + k));
        setText(card, b.frontageText + 2 + (n - 1) * 3, c.text("接面種類" + k));
        // Widths come from values 8 to 10 of page 3, one box each.
        setNumber(card, b.frontageWidths + (n - 1), c.v(3, 7 + n));
    }
    // The lot area repeats the net area worked out in Table B, so that block has to run first.
    setNumber(card, 25, getNumber(card, 10));
    setNumber(card, 26, c.v(3, 3));
    setNumber(card, 27, c.v(3, 4));
    normalised(53, "形状", Sou_jirei::NormalizeKakuchiKeijou);
    normalised(54, "接面状況", Sou_jirei::NormalizeSettou);
    if (auto t = c.field("画地その他")) {
        // The text is normalised as a whole and then cut into lines of 30 characters: up to 90 on
        // the general card, 60 on the large-factory card. What is longer is dropped, and lines
        // past the end are set empty.
        const std::string lot = Sou_jirei::NormalizeSettou(rtrim(*t));
        for (int i = 0; i < b.lotLines; ++i) setText(card, 56 + i, chars(lot, static_cast<std::size_t>(i) * 30, 30));
    }

    // Table E: land price, from page 4, or page 5 for prospective residential land.
    const std::string landKind = c.text("土地の種別");
    // Page 5 is used only when the trimmed land kind is exactly one of these two words; an empty
    // kind reads page 4.
    const int P = landKind == "宅地見込地" || landKind == "宅地見込地（森林）" ? 5 : 4;
    // These two come from page 4 whichever page P selects.
    setNumber(card, 29, c.v(4, 1));
    setNumber(card, 30, c.v(4, 2));
    setNumber(card, b.monthlyRate, c.v(P, 3));
    setNumber(card, b.leaseMonthlyRate, c.v(P, 3));
    setNumber(card, 31, c.v(P, 4));
    setNumber(card, 39, c.v(P, 4));
    // Page 5 is read without this item and the check below it, so both are set to 0 there. The two
    // values after them sit one number lower: 6 and 7 on page 4 are 5 and 6 on page 5.
    setNumber(card, 32, P == 4 ? c.v(4, 5) : 0);
    card.Check1[0].setValue(P == 4 && QvGlobal::LeadingInt(c.fixText("建付スラッシュ")) == 1 ? 1 : 0);
    setNumber(card, 33, P == 4 ? c.v(4, 6) : c.v(5, 5));
    setNumber(card, 34, P == 4 ? c.v(4, 7) : c.v(5, 6));
    const std::string levelEra = c.text(P == 4 ? "路線価和暦" : "路線価和暦見込");
    setText(card, b.levelEra, levelEra);
    setText(card, b.leaseLevelEra, levelEra);
    // Values 14 to 22 of the chosen page go both to the land page and to the leasehold page.
    for (int i = 0; i < 9; ++i) {
        setNumber(card, b.levelNumbers + i, c.v(P, 14 + i));
        setNumber(card, b.leaseLevelNumbers + i, c.v(P, 14 + i));
    }
    // Step 11: the leasehold page follows the land page.
    setNumber(card, 40, getNumber(card, 30));
    setNumber(card, b.leaseMonthlyRate, getNumber(card, b.monthlyRate));
    setNumber(card, 39, getNumber(card, 31));
    setNumber(card, 38, getNumber(card, 33));

    // The supplement's key, and the current use from structure and storeys.
    if (supp) {
        // The key boxes belong to the arrays ImT1 and ImN1, which the setText and setNumber
        // helpers do not search.
        if (auto* t = dynamic_cast<forms::TextBox*>(supp->find("ImT1", 0))) t->setText(caseName);
        if (auto* n = dynamic_cast<forms::NumberBox*>(supp->find("ImN1", 0))) n->setValue(caseNumber);
        if (auto* t = dynamic_cast<forms::TextBox*>(supp->find("ImT1", 1))) t->setText(card.ImT1[1].text());
        if (auto* n = dynamic_cast<forms::NumberBox*>(supp->find("ImN1", 1))) n->setValue(card.ImN1[1].value());
    }
    if (!b.useFromStructure) {
        // This card takes the area's character from the case and does not build a phrase from the
        // building.
        setText(card, 7, c.text("地域の特性"));
    } else {
        const std::string structure = Sou_jirei::StructureWordOrOther(c.text("構造"), c.text("その他構造"));
        const double above = c.v(1, 22), below = c.v(1, 23);
        std::string storeys;
        // With 2 storeys above and 1 below the text is "地上2地下1階建"; with 2 above only it is "2階建".
        // The prefix "地上" appears only when there are storeys below as well.
        if (above != 0 && below != 0) storeys = "地上" + twoDigits(above) + "地下" + twoDigits(below);
        else if (above != 0) storeys = twoDigits(above);
        else if (below != 0) storeys = "地下" + twoDigits(below);
        if (!storeys.empty()) storeys += "階建";
        const std::string use = structure + storeys;
        // Neither structure nor storeys means vacant land; otherwise the phrase gets "の敷地" added.
        setText(card, 7, use.empty() ? "更地" : use + "の敷地");
    }

    // Step 14: the standardisation breakdown.
    {
        std::vector<SO_KEISAN::HoseiRow> rows(12);
        // Prospective residential land keeps its texts in columns with this prefix, matching the
        // switch to page 5 for the numbers.
        const std::string pre = P == 4 ? "" : "見込地";
        for (int i = 1; i <= 12; ++i) {
            SO_KEISAN::HoseiRow& r = rows[static_cast<std::size_t>(i - 1)];
            const std::string n = std::to_string(i);
            r.condition = c.fixText(pre + "標準条件" + n);
            r.item = c.fixText(pre + "標準内容" + n);
            r.otherText = c.fixText(pre + "標準その他内容" + n);
            // Each row owns a block of 100 value numbers: row 3 has its code in 302 and its
            // percentage in 305. The cast drops any fraction.
            r.code = static_cast<std::int32_t>(c.v(P, i * 100 + 2));
            r.percent = c.v(P, i * 100 + 5);
        }
        const bool cut = wizard.cutDirection();
        SO_KEISAN::HoseiTotals totals;
        // Fills the six group totals and returns the overall factor, which is used only when the
        // direction is cut. It works on rows, so it is unaffected by the later blanking in the
        // grid.
        const double factor = SO_KEISAN::SumHoseiByJouken(rows, 12, cut, totals);
        for (int g = 0; g < 6; ++g) setNumber(card, b.totals + g, totals.groups[static_cast<std::size_t>(g)]);
        forms::Grid& grid = card.vaSpread1[0];
        // Grid rows start at 1 while the vector starts at 0. A zero code or percentage is shown as
        // a blank cell.
        for (int i = 1; i <= 12; ++i) {
            const SO_KEISAN::HoseiRow& r = rows[static_cast<std::size_t>(i - 1)];
            grid.SetText(1, i, r.condition);
            grid.SetText(2, i, r.code == 0 ? std::string() : std::to_string(r.code));
            grid.SetText(3, i, r.item);
            grid.SetText(4, i, r.otherText);
            grid.SetText(5, i, r.percent == 0 ? std::string() : percentText(r.percent));
        }
        // Replaces the factors taken from the case, so it must come after boxes 33, 34 and 38 were
        // first filled.
        if (cut) {
            setNumber(card, 33, factor);
            setNumber(card, 38, factor);
            // Uses box 33, which was replaced just above; calculated earlier, the price would
            // still rest on the old factor.
            setNumber(card, 34, SO_KEISAN::CalcHijunTanka(getNumber(card, 29), getNumber(card, 30), getNumber(card, 31),
                                                          getNumber(card, 32), getNumber(card, 33)));
            // Removes the orientation rows from view, all five columns, once their effect has been
            // settled in the sum.
            for (int i = 1; i <= 12; ++i)
                if (QvGlobal::LeadingInt(grid.GetText(2, i)) == SO_KEISAN::kOrientationCode)
                    for (int col = 1; col <= 5; ++col) grid.SetText(col, i, "");
        }
    }

    // Table F: the leasehold supplement.
    if (supp) {
        // The supplement has its own wording: a leasehold is "借地権" here but "借地権単独" in box 9 of
        // the card, and only here does 区分地上権 get a word.
        setText(*supp, 14, type == "区分地上権" ? "地上権" : type == "借地権" ? "借地権" : "");
        setText(*supp, 2, c.text("建築和暦"));
        setText(*supp, 21, c.text("用途"));
        setNumber(*supp, 7, getNumber(card, 10));
        setNumber(*supp, 14, c.v(1, 13));
        setNumber(*supp, 5, c.v(1, 18));
        setNumber(*supp, 6, c.v(1, 19));
        setNumber(*supp, 3, c.v(1, 22));
        // Box 12 holds the size without its sign, so the supplement gets an unsigned percentage
        // too.
        setNumber(*supp, 22, getNumber(card, 12));
        // Takes a thousandth of box 5 before rounding, so the rounding applies to the reduced
        // figure.
        setNumber(*supp, 25, CALCLIB::RoundByMode(getNumber(card, 5) / 1000, 1, 0));
    }

    // The allocation sheet comes only with the sibling product's data.
    if (wizard.sourceOption() == 4 || wizard.sourceOption() == 5) {
        // Option 4 reads one file and option 5 the other. The folder is joined as it is, with no
        // separator added. A card without an allocation sheet skips the load.
        const std::string sheet = wizard.sourceFolder() + (wizard.sourceOption() == 4 ? "KO_DENTAKU.MDB" : "CO_DENTAKU.MDB");
        if (Qv_SO_T01_SAR* s = card.allocationSheet()) s->DATA_GET_KAN(sheet);
    }
    // Ends the quiet phase first, so that the recalculation runs with the flag at its earlier
    // value and sees a completely filled card.
    quiet.reset();
    store.recalculate();
    return true;
}

}  // namespace

// Runs the shared conversion with the general card's boxes. False means that no main row matched
// the name and number.
bool ConvertOldTransactionToGeneral(KAN_WizCRD& wizard, dao::Database& db, const std::string& caseName, double caseNumber) {
    return convertOldTransaction(kGeneral, wizard, db, caseName, caseNumber);
}

// Runs the same steps with the large-factory boxes, which leave out the supply items, the height
// district and the use phrase built from the structure.
bool ConvertOldTransactionToLargeFactory(KAN_WizCRD& wizard, dao::Database& db, const std::string& caseName,
                                         double caseNumber) {
    return convertOldTransaction(kLargeFactory, wizard, db, caseName, caseNumber);
}

}  // namespace exchange::cards
