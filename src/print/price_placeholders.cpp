// The price placeholder expanders of the report sheets' prose ("＄" + a full-width capital letter).
#include <string>
#include <utility>
#include <vector>

#include "core/common/print_v7_number.h"
#include "print/SO_Bun_Prev.h"

namespace {

// Short names for the shared patterns, to keep the tables below readable.
constexpr const char* kWhole = SO_Bun_Prev::kWhole;
constexpr const char* kOneGrouped = SO_Bun_Prev::kOneGrouped;
constexpr const char* kOnePlain = SO_Bun_Prev::kOnePlain;
constexpr const char* kTwoGrouped = SO_Bun_Prev::kTwoGrouped;
constexpr const char* kShortRate = SO_Bun_Prev::kShortRate;

std::string expandPlaceholders(const std::string& text, const std::vector<SO_Bun_Prev::Placeholder>& table) {
    return SO_Bun_Prev::ExpandPlaceholders(text, table);
}

}  // namespace

// Every occurrence of each placeholder, scanning from the first character, replaced in table order.
std::string SO_Bun_Prev::ExpandPlaceholders(const std::string& text, const std::vector<Placeholder>& table) {
    // Each entry makes one pass over the result of the pass before. A figure is not searched again
    // for its own symbol, but later entries do search it, so table order would matter if a pattern
    // ever produced a "＄" letter. Symbols that are not in the table stay in the text as written.
    std::string out = text;
    for (const Placeholder& p : table) {
        // Held as a string for its size in bytes: the full-width symbol takes several, and the
        // scan must step over them all to resume at a character boundary.
        const std::string symbol = p.symbol;
        // Formatted once per entry, so repeated occurrences of a symbol show the same figure.
        const std::string figure = PRINT_V7::FormatPattern(p.figure, p.pattern);
        std::string next;
        // Only a first estimate; the string still grows when figures are longer than their
        // symbols.
        next.reserve(out.size());
        std::size_t from = 0;
        for (std::size_t at; (at = out.find(symbol, from)) != std::string::npos; from = at + symbol.size()) {
            next.append(out, from, at - from);
            next += figure;
        }
        // Copies the rest after the last hit. With no hit the start is still 0 and the whole text
        // passes through unchanged.
        next.append(out, from, std::string::npos);
        out = std::move(next);
    }
    return out;
}

// The figures are all plain doubles, so two swapped arguments compile and print under the wrong
// letters; check the order against the table when changing a call. The same holds for the
// functions below.
std::string SO_Bun_Prev::SO_03_Bun_Conv(const std::string& strBefore, double aKIN, double bKIN, double cKIN,
                                        double dKIN, double eKIN, double HeiKIN, double HijunKIN) {
    return expandPlaceholders(strBefore, {{"＄Ａ", aKIN, kWhole}, {"＄Ｂ", bKIN, kWhole}, {"＄Ｃ", cKIN, kWhole},
                                          {"＄Ｄ", dKIN, kWhole}, {"＄Ｅ", eKIN, kWhole}, {"＄Ｈ", HeiKIN, kWhole},
                                          {"＄Ｊ", HijunKIN, kWhole}});
}

// Like SO_03 but without ＄Ｄ and ＄Ｅ, which therefore remain visible if the prose contains them.
std::string SO_Bun_Prev::SO_34_Bun_Conv(const std::string& strBefore, double aKIN, double bKIN, double cKIN,
                                        double HeiKIN, double HijunKIN) {
    return expandPlaceholders(strBefore, {{"＄Ａ", aKIN, kWhole}, {"＄Ｂ", bKIN, kWhole}, {"＄Ｃ", cKIN, kWhole},
                                          {"＄Ｈ", HeiKIN, kWhole}, {"＄Ｊ", HijunKIN, kWhole}});
}

// The argument for ＄Ｊ comes first and the one for ＄Ｈ last, the reverse of their order in SO_03.
std::string SO_Bun_Prev::SO_06_Bun_Conv(const std::string& strBefore, double HijunKIN, double ShuekiKIN,
                                        double SekisanKIN, double HyojunKIN) {
    return expandPlaceholders(strBefore, {{"＄Ｊ", HijunKIN, kWhole}, {"＄Ｓ", ShuekiKIN, kWhole},
                                          {"＄Ｇ", SekisanKIN, kWhole}, {"＄Ｈ", HyojunKIN, kWhole}});
}

// Takes KanteiKIN before m2KanteiKIN, while SO_10 and SO_23 take them the other way round. ＄Ｒ is
// printed with the plain one-decimal pattern here and with the grouped one in SO_16.
std::string SO_Bun_Prev::SO_08_Bun_Conv(const std::string& strBefore, double HijunKIN, double ShuekiKIN,
                                        double SekisanKIN, double HyojunKIN, double Tiseki, double Kosei,
                                        double KanteiKIN, double m2KanteiKIN) {
    return expandPlaceholders(strBefore, {{"＄Ｊ", HijunKIN, kWhole}, {"＄Ｓ", ShuekiKIN, kWhole},
                                          {"＄Ｇ", SekisanKIN, kWhole}, {"＄Ｈ", HyojunKIN, kWhole},
                                          {"＄Ｍ", Tiseki, kTwoGrouped}, {"＄Ｒ", Kosei, kOnePlain},
                                          {"＄Ｎ", KanteiKIN, kWhole}, {"＄Ｋ", m2KanteiKIN, kWhole}});
}

// ＄Ｉ is the one symbol in these tables printed with the short rate pattern.
std::string SO_Bun_Prev::SO_10_Bun_Conv(const std::string& strBefore, double HyojunKIN, double m2KanteiKIN,
                                        double KanteiKIN, double F, double i) {
    return expandPlaceholders(strBefore, {{"＄Ｈ", HyojunKIN, kWhole}, {"＄Ｋ", m2KanteiKIN, kWhole},
                                          {"＄Ｎ", KanteiKIN, kWhole}, {"＄Ｆ", F, kWhole}, {"＄Ｉ", i, kShortRate}});
}

// Same symbols and argument order as SO_10, so a change to that table changes this sheet too.
std::string SO_Bun_Prev::SO_25_Bun_Conv(const std::string& strBefore, double HyojunKIN, double m2KanteiKIN,
                                        double KanteiKIN, double F, double i) {
    return SO_10_Bun_Conv(strBefore, HyojunKIN, m2KanteiKIN, KanteiKIN, F, i);
}

// The table of SO_08 without ＄Ｍ and ＄Ｒ.
std::string SO_Bun_Prev::SO_23_Bun_Conv(const std::string& strBefore, double HijunKIN, double ShuekiKIN,
                                        double SekisanKIN, double HyojunKIN, double m2KanteiKIN, double KanteiKIN) {
    return expandPlaceholders(strBefore, {{"＄Ｊ", HijunKIN, kWhole}, {"＄Ｓ", ShuekiKIN, kWhole},
                                          {"＄Ｇ", SekisanKIN, kWhole}, {"＄Ｈ", HyojunKIN, kWhole},
                                          {"＄Ｋ", m2KanteiKIN, kWhole}, {"＄Ｎ", KanteiKIN, kWhole}});
}

// A letter has its meaning per sheet: ＄Ｃ is ChinryoKIN here but cKIN in SO_03. ＄Ｈ and ＄Ｙ carry two
// separate figures, and ＄Ｗ keeps one decimal.
std::string SO_Bun_Prev::SO_15_Bun_Conv(const std::string& strBefore, double HijunKIN, double ZanyoKIN,
                                        double ChinryoKIN, double HyojunKIN, double HyojunKIN2, double Wariai) {
    return expandPlaceholders(strBefore, {{"＄Ｊ", HijunKIN, kWhole}, {"＄Ｔ", ZanyoKIN, kWhole},
                                          {"＄Ｃ", ChinryoKIN, kWhole}, {"＄Ｈ", HyojunKIN, kWhole},
                                          {"＄Ｙ", HyojunKIN2, kWhole}, {"＄Ｗ", Wariai, kOnePlain}});
}

// Has no ＄Ｙ, unlike SO_15. The figures are printed as passed: a zero Kosei stays zero here,
// whereas SO_14_Bun_Conv turns a zero rate into 100 when it fills ＄Ｒ from the stored pages.
std::string SO_Bun_Prev::SO_16_Bun_Conv(const std::string& strBefore, double HijunKIN, double ZanyoKIN,
                                        double ChinryoKIN, double HyojunKIN, double KanteiKIN, double Kosei,
                                        double m2KanteiKIN, double Wariai, double Tiseki, double SyakuchikenSougaku) {
    return expandPlaceholders(strBefore, {{"＄Ｊ", HijunKIN, kWhole}, {"＄Ｔ", ZanyoKIN, kWhole},
                                          {"＄Ｃ", ChinryoKIN, kWhole}, {"＄Ｈ", HyojunKIN, kWhole},
                                          {"＄Ｎ", KanteiKIN, kWhole}, {"＄Ｒ", Kosei, kOneGrouped},
                                          {"＄Ｋ", m2KanteiKIN, kWhole}, {"＄Ｗ", Wariai, kOnePlain},
                                          {"＄Ｍ", Tiseki, kTwoGrouped}, {"＄Ｚ", SyakuchikenSougaku, kWhole}});
}

// Shares the SO_16 table and argument order, so the two sheets cannot differ in symbols or
// patterns unless this call is replaced by a table of its own.
std::string SO_Bun_Prev::SO_31_Bun_Conv(const std::string& strBefore, double HijunKIN, double ZanyoKIN,
                                        double ChinryoKIN, double HyojunKIN, double KanteiKIN, double Kosei,
                                        double m2KanteiKIN, double Wariai, double Tiseki, double SyakuchikenSougaku) {
    return SO_16_Bun_Conv(strBefore, HijunKIN, ZanyoKIN, ChinryoKIN, HyojunKIN, KanteiKIN, Kosei, m2KanteiKIN, Wariai,
                          Tiseki, SyakuchikenSougaku);
}
