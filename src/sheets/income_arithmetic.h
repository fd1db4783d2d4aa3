// The arithmetic of the two income pages as pure functions over the pages' number boxes: page 2
// (SO_04, 収益還元法) and page 9 (SO_12, 土地残余法により求める収益価格). A page reads its boxes into
// the arrays (an unreadable box as 0), calls the routine and writes every box back, so importers and
// the pre-print check can compute a land exactly as the page does.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace sheets {

// 算定方法 as the option group shows it (stored 1, 2, 3; none when no option is on).
enum class IncomeMethod { None = 0, Direct = 1, Indirect = 2, NotComputable = 3 };

// Page 2: n[k] = ImNumber1(k), k = 1..23 (n[0] unused); area = ImNumber2(0), 標準的な土地の規模.
struct IncomeNumbers {
    std::array<double, 24> n{};
    double area = 0;
};

// Page 9: n[k] = ImNumber1(k), k = 1..25; area = ImNumber2(0), 標準画地地積.
struct ResidualNumbers {
    std::array<double, 26> n{};
    double area = 0;
};

// SO_04.KEISAN_SO_04_1. With the tax-office workbook mode (settings slot 65) nothing changes and false
// comes back (the page shows its note); otherwise the computed boxes are brought in line and true
// comes back. Totals and unit prices go through the file's rounding settings (items 6 and 4).
bool KEISAN_SO_04_1(IncomeNumbers& v, IncomeMethod method, bool taxOfficeMode);

// SO_04.KEISAN_SO_04_2: the regional differential implied by a typed 土地に帰属する純収益 (N18):
// N13 is refreshed from N11 × N12; the answer, to one decimal, is the corrected case income over N18
// times 100, nothing when either is 0.
std::optional<double> KEISAN_SO_04_2(IncomeNumbers& v);

// Page 2 of the large-factory report (SO_18): n[k] = ImNumber1(k), k = 1..24; area = ImNumber2(0).
struct FactoryIncomeNumbers {
    std::array<double, 25> n{};
    double area = 0;
};

// SO_18.KEISAN_SO_18_1: 純収益 (6), 土地に帰属する純収益 (8), the vacancy-corrected income (21; 0 for a
// negative 8, α staying as typed), the indirect chain (15, 17), ｒ − ｇ (18), and by the method the total (24,
// rounding kind 12) and the income price per ㎡ (19, kind 10), both of the large-factory column; the
// indirect price to three figures. False (nothing changed) in the tax-office workbook mode.
bool KEISAN_SO_18_1(FactoryIncomeNumbers& v, IncomeMethod method, bool taxOfficeMode);
// SO_18.KEISAN_SO_18_2: the regional differential of the indirect block, 15 over 17 times 100 to one
// decimal; nothing when either is 0.
std::optional<double> KEISAN_SO_18_2(const FactoryIncomeNumbers& v);

// SO_12.KEISAN_SO_12_1, as page 2 for the leasehold figures, with six factors on the indirect chain.
// A leasehold price exists only by the direct method: under any other choice N24 and N25 are 0, so a
// price computed before a change of method is never kept (pages 12 and 13 read N24).
bool KEISAN_SO_12_1(ResidualNumbers& v, IncomeMethod method, bool taxOfficeMode);

// SO_12.KEISAN_SO_12_2(20): refreshes N13 and answers the a地域条件 factor implied by the typed N20,
// to one decimal; nothing when the corrected case income or N20 is 0.
std::optional<double> KEISAN_SO_12_2(ResidualNumbers& v);

// Page 10 of the large-factory report (SO_27): n[k] = ImNumber1(k), k = 1..22; area = ImNumber2(0).
struct FactoryResidualNumbers {
    std::array<double, 23> n{};
    double area = 0;
};
// SO_27.KEISAN_SO_27_1: 純収益 (14), the land's share (16), the α-corrected income (18; 0 for a
// negative share, α staying as typed), ｒ − ｇ (21), and under 直接法 the total (22, kind 12) and the
// price per ㎡ (11, kind 10) of the large-factory column; 0 for both under 算定不可能, kept with no method. False (nothing
// changed) in the tax-office workbook mode.
bool KEISAN_SO_27_1(FactoryResidualNumbers& v, IncomeMethod method, bool taxOfficeMode);

// "地域格差＝" and the value as "##0.0": the hint both income pages show in Label2(0).
std::string impliedFactorCaption(double factor);

}  // namespace sheets
