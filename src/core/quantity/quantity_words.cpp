#include "core/quantity/quantity_words.h"

#include <initializer_list>
#include <string>

namespace core {

namespace {

// What a caption's words are read as: besides the quantities, a rate (％, 率), which is none of
// them whatever else its caption names.
enum class Read { None, Area, Money, Code, Distance, Count, Rate };

bool startsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }
bool endsWith(const std::string& s, const std::string& p) {
    return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}
bool contains(const std::string& s, const char* p) { return s.find(p) != std::string::npos; }
template <class Test>
bool any(std::initializer_list<const char*> words, Test test) {
    for (const char* w : words)
        if (test(w)) return true;
    return false;
}

// A caption without its blanks: spaced-out captions ("純　収　益") read as their words.
std::string withoutBlanks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ' ' || text[i] == '\t') {
            ++i;
        } else if (text.compare(i, 3, "　") == 0) {
            i += 3;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Units, the longer spellings first.
const struct Unit {
    const char* text;
    Read read;
} kUnits[] = {{"円/㎡", Read::Money}, {"円／㎡", Read::Money}, {"円/台", Read::Money}, {"円／台", Read::Money},
              {"百万円", Read::Money}, {"千円", Read::Money},   {"万円", Read::Money},  {"円", Read::Money},
              {"㎡", Read::Area},      {"ｍ2", Read::Area},     {"m2", Read::Area},     {"ｋｍ", Read::Distance},
              {"km", Read::Distance},  {"Km", Read::Distance},  {"㎞", Read::Distance}, {"ｍ", Read::Distance},
              {"m", Read::Distance},   {"％", Read::Rate},      {"%", Read::Rate},      {"‰", Read::Rate}};

// The unit a text starts with; nullptr for none.
const Unit* leadingUnit(const std::string& text) {
    for (const Unit& u : kUnits)
        if (startsWith(text, u.text)) return &u;
    return nullptr;
}

// Signs and brackets that join a unit or an expression to the words after it.
std::string withoutLeadingSigns(std::string t) {
    for (bool cut = true; cut && !t.empty();) {
        cut = false;
        for (const char* s : {"(", "（", ")", "）", "＝", "=", "−", "－", "-", "＋", "+", "×", "÷", "/", "／", "・"})
            if (startsWith(t, s)) {
                t.erase(0, std::string(s).size());
                cut = true;
            }
    }
    return t;
}
std::string withoutTrailingClose(std::string t) {
    for (bool cut = true; cut && !t.empty();) {
        cut = false;
        for (const char* s : {")", "）", "：", ":"})
            if (endsWith(t, s)) {
                t.erase(t.size() - std::string(s).size());
                cut = true;
            }
    }
    return t;
}

// The words that name this figure in the caption before it: without the unit of the figure before
// it that the caption starts with, and of an expression only what follows its last "＝".
std::string labelOf(const std::string& before) {
    std::string t = withoutBlanks(before);
    if (const Unit* u = leadingUnit(t)) t = withoutLeadingSigns(t.substr(std::string(u->text).size()));
    for (const char* eq : {"＝", "="})
        if (const std::size_t at = t.rfind(eq); at != std::string::npos) t = t.substr(at + std::string(eq).size());
    return t;
}

// A difference, a balance or what is left over, and a height against the sea or a neighbour: it may
// be below 0 whatever its unit.
bool namesSignedAmount(const std::string& words) {
    return any({"純収益", "差額", "差引", "調整額", "増減", "収支", "損益", "補正額", "修正額", "加減", "変動額", "標高",
                "高低差"},
               [&](const char* w) { return contains(words, w); });
}

Read readLabel(std::string label) {
    label = withoutTrailingClose(label);
    if (label.empty()) return Read::None;
    if (any({"％", "%", "‰", "率", "利回り"}, [&](const char* w) { return endsWith(label, w); })) return Read::Rate;
    if (contains(label, "コード") || contains(label, "ｺｰﾄﾞ")) return Read::Code;
    // A unit in the label ("比準価格(円/㎡)", "造成全面積㎡") or a word for an amount of money.
    if (any({"円/㎡", "円／㎡", "円/台", "円／台", "円", "価格", "価額", "単価", "評価額", "総額", "金額", "月額", "年額",
             "賃料", "地代", "原価", "費用", "費", "保険料", "保証金", "権利金",
             "投資額", "積立金", "収入", "総収益"},
            [&](const char* w) { return endsWith(label, w); }) ||
        contains(label, "賃料") || contains(label, "公租公課"))
        return Read::Money;
    if (any({"㎡", "地積", "面積"}, [&](const char* w) { return endsWith(label, w); })) return Read::Area;
    // A length along the ground ("道路距離m", "間口(m)", "都心への距離").
    if (any({"距離", "幅員", "間口", "奥行", "延長", "ｍ", "m", "ｋｍ", "km", "㎞"}, [&](const char* w) { return endsWith(label, w); }))
        return Read::Distance;
    // A number that names or counts something: a key's 管理番号, 区画数, 償却年数.
    if (any({"番号", "№", "Ｎｏ", "ＮＯ", "No", "NO", "件数", "区画数", "戸数", "階数", "棟数", "台数", "人数", "室数", "筆数",
             "年数", "月数", "日数", "回数"},
            [&](const char* w) { return endsWith(label, w); }))
        return Read::Count;
    return Read::None;
}

Quantity quantityOf(Read r) {
    switch (r) {
        case Read::Area: return Quantity::Area;
        case Read::Money: return Quantity::Money;
        case Read::Code: return Quantity::Code;
        case Read::Distance: return Quantity::Distance;
        case Read::Count: return Quantity::Count;
        default: return Quantity::Other;
    }
}

bool neverBelowZero(const forms::FigureWords& words) { return QuantityNamed(words) != Quantity::Other; }

// Every form of every program that links the core holds its figures to these words.
[[maybe_unused]] const bool kRuleInstalled = (forms::setNeverBelowZeroRule(&neverBelowZero), true);

}  // namespace

Quantity QuantityNamed(const forms::FigureWords& words) {
    // "土地に帰属する純収益 ＝" names what it equals: a name of a signed amount anywhere in it counts.
    const std::string heading = withoutBlanks(words.heading);
    if (namesSignedAmount(withoutBlanks(words.before)) || namesSignedAmount(heading)) return Quantity::Other;
    const std::string label = labelOf(words.before);
    if (const Unit* u = leadingUnit(withoutBlanks(words.after))) return quantityOf(u->read);
    if (const Read h = readLabel(heading); h != Read::None) return quantityOf(h);
    if (const Read l = readLabel(label); l != Read::None) return quantityOf(l);
    // A figure its own caption does not name ("都心への距離 [place] へ [figure] [unit]") is the
    // distance or the number its row's label names; other kinds are left to the words beside it.
    const std::string row = withoutBlanks(words.rowLabel);
    if (namesSignedAmount(row)) return Quantity::Other;
    const Read r = readLabel(row);
    return r == Read::Distance || r == Read::Count ? quantityOf(r) : Quantity::Other;
}

}  // namespace core
