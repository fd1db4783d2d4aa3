// Residential and commercial published land-price cards (SO_K01_1) onto the industrial, large-factory
// and golf-course cards: copied by item, no arithmetic.
#include "exchange/cards/KAN_WizCRD.h"

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "cases/card_clear.h"
#include "cases/flat_cards.h"
#include "exchange/cards/card_boxes.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/text/whole_number.h"

namespace exchange::cards {

namespace {

using boxes::number;
using boxes::text;

// The residential card's stored values of one case, read once.
struct ResidentialCase {
    std::map<std::string, dao::Variant> main;
    std::map<int, double> numbers;
    std::map<int, std::string> texts;

    bool has(const std::string& f) const {
        auto it = main.find(f);
        return it != main.end() && !it->second.isNull();
    }
    std::string mainText(const std::string& f) const { return has(f) ? main.at(f).toText() : std::string(); }
    double mainNumber(const std::string& f) const { return has(f) ? main.at(f).toDouble() : 0; }
    double n(int k) const {
        auto it = numbers.find(k);
        return it == numbers.end() ? 0 : it->second;
    }
    std::string t(int k) const {
        auto it = texts.find(k);
        return it == texts.end() ? std::string() : it->second;
    }
};

bool readResidential(dao::Database& db, const std::string& name, double number, ResidentialCase& c) {
    const std::vector<dao::Variant> key{dao::Variant(name), dao::Variant(number)};
    {
        auto rs = db.openRecordset("SELECT * FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", key);
        if (rs.Eof()) return false;
        for (int i = 0; i < rs.fieldCount(); ++i) c.main[rs.field(i).name] = rs[i].value();
    }
    for (const bool numbers : {true, false}) {
        const std::string table = numbers ? "実数テーブル" : "文字テーブル";
        auto rs = db.openRecordset("SELECT コントロール番号, 値 FROM " + table +
                                       " WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = 'SO_K01_1'",
                                   key);
        for (; !rs.Eof(); rs.MoveNext()) {
            const int k = text::wholeNumber<int>(rs[0].toDouble()).value_or(0);
            if (numbers)
                c.numbers[k] = rs[1].isNull() ? 0 : rs[1].toDouble();
            else
                c.texts[k] = rs[1].isNull() ? std::string() : rs[1].toText();
        }
    }
    return true;
}


std::string numberText(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.10g", v);
    return b;
}

}  // namespace

// kind: 2 industrial, 3 large factory, 4 golf course.
bool ConvertK01ToPublished(int kind, dao::Database& db, const std::string& caseName, double caseNumber) {
    ResidentialCase c;
    if (!readResidential(db, caseName, caseNumber, c)) return false;
    forms::Form& card = cases::publishedPriceCard(kind).cardForm();
    Sou_jirei::ClearCardForm(card, 0);
    text(card, "ImT1", 0, caseName);
    number(card, "ImN1", 0, caseNumber);
    if (const int land = text::wholeNumber<int>(c.mainNumber("土地区分")).value_or(0); land == 1 || land == 2)
        if (auto* o = dynamic_cast<forms::OptionButton*>(card.find("Option1", land - 1))) o->setValue(true);

    text(card, "ImT1", 1, c.mainText("事例名"));
    number(card, "ImN1", 1, c.mainNumber("事例番号"));
    number(card, "ImN1", 2, c.mainNumber("事例番号2"));
    text(card, "ImText1", 47, c.mainText("用途地域"));
    number(card, "ImNumber1", 32, c.mainNumber("公示価格"));
    number(card, "ImNumber1", 31, c.mainNumber("時点修正"));
    number(card, "ImNumber1", 30, c.mainNumber("個別補正"));
    static const int timeRates[] = {8, 9, 10, 11, 12};
    static const int factorRates[] = {7, 14, 15, 16, 4};
    for (int i = 1; i <= 5; ++i) {
        const std::string n = std::to_string(i);
        text(card, "ImText1", 1 + i, c.mainText("時点内訳" + n));
        number(card, "ImNumber1", timeRates[i - 1], c.mainNumber("時点補正" + n));
        text(card, "ImText1", 6 + i, c.mainText("個別内訳" + n));
        number(card, "ImNumber1", factorRates[i - 1], c.mainNumber("個別補正" + n));
    }

    // Items on the same control of every card.
    for (int k : {13, 17, 18, 20, 21, 22, 23, 25, 26, 27}) number(card, "ImNumber1", k, c.n(k));
    for (int k : {15, 16, 18, 19, 20, 22, 23, 24, 28, 29, 47, 48, 53, 54, 56, 57}) text(card, "ImText1", k, c.t(k));
    text(card, "ImText1", 38, c.t(38));
    if (kind == 4) {
        // The golf-course card keeps the residential layout of these rows.
        for (int k : {41, 42, 32, 21, 33, 34, 30, 31, 35, 36, 37, 40, 12, 1, 46, 50}) text(card, "ImText1", k, c.t(k));
        for (int k : {35, 19}) number(card, "ImNumber1", k, c.n(k));
    } else {
        std::string other = c.t(32).empty() ? std::string() : c.t(32) + numberText(c.n(35));
        text(card, "ImText1", 27, other + c.t(21));
        text(card, "ImText1", 32, c.t(33));
        text(card, "ImText1", 33, c.t(34));
        if (kind == 2) {
            text(card, "ImText1", 43, c.t(41));
            text(card, "ImText1", 42, c.t(42));
        } else {
            std::string ground;
            if (!c.t(41).empty()) ground = "地勢：" + c.t(41);
            if (!c.t(42).empty()) ground += (ground.empty() ? "" : "　") + std::string("地盤：") + c.t(42);
            text(card, "ImText1", 43, ground);
        }
        text(card, "ImText1", 44, c.t(12));
        text(card, "ImText1", 45, c.t(1));
        text(card, "ImText1", 46, c.t(0));
        text(card, "ImText1", 49, c.t(46));
        for (int k : {50, 51, 52}) text(card, "ImText1", k, c.t(k));
    }
    return true;
}

}  // namespace exchange::cards
