// The arithmetic of the expert-opinion worksheet that does not depend on the grid: the opinion-price
// and expected-sale roundings, the combination of the five location differentials into the location
// correction, and the environment differential solved back from it. The worksheet (SO_OPT_11), its
// breakdown dialog (SO_OPT_11_1) and its prints use these, so one rule holds everywhere.
//
// Combination methods (the text of the worksheet's 場所的修正計算端数処理 combo):
//   "相乗小数点1位" 100 x the product of (1 + d/100), half up to one decimal
//   "相乗整数"      the same product, half up to an integer
//   "総和小数点1位" 100 + the sum of the differentials, half up to one decimal
//   "総和整数"      the same sum, half up to an integer
// That is the worksheet row's rule (and the older form's), so its correction, its price and its
// printed statement agree: 2.5 and -3 give 99.5 and 100 (the statement prints the correction of the
// 整数 methods without a decimal). The breakdown dialog and the comparison sheet show their own total
// with the sum left as it stands (GroupCorrection); the row rounds it again when it takes it over.
//
// A location correction of 0 on the row, typed or formed (a differential of -100 in a product, a
// sum that reaches 0), is taken as 100 and the price is the base price; one below 0 gives no price.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace opinion {

enum class Combination { None, Product1, ProductInt, Sum1, SumInt };
Combination CombinationOf(const std::string& comboText);
bool IsSum(Combination c);

// round1, round0 and sig3 of the worksheet (CALCLIB.RoundByMode modes 1/-1, 1/0, 3/-1).
double Round1(double v);
double Round0(double v);
double Sig3(double v);

// The opinion-price rounding of Option3 (0 上３桁四捨五入, 1 小数点2位四捨五入, 2 千円単位四捨五入)
// of a price in thousand yen.
double RoundOpinionPrice(double price, int option3);
// The first opinion price: the same, with one decimal kept after the three figures.
double RoundFirstOpinionPrice(double price, int option3);
// The expected-sale rounding of Option7 (0 小数点1位, 1 上3桁四捨五入(千円単位), 2 千円単位四捨五入).
double RoundExpectedSale(double price, int option7);

// 100 combined with the differentials (0 = none) by the method; nullopt for an unknown method.
std::optional<double> CombineDifferentials(Combination method, const double* d, int n);
// The location correction of a worksheet row rounded by the method (the 小数点1位 methods to one
// decimal, the 整数 methods to an integer); nullopt for an unknown method.
std::optional<double> LocationCorrection(Combination method, const double* d, int n);

// A location correction obtained from a price ratio, rounded by the method's digits (the 小数点1位
// methods to one decimal, the 整数 methods to an integer); nullopt for an unknown method.
std::optional<double> RoundCorrection(Combination method, double ratio);

// The environment differential that makes the other four give the location correction L:
// (L / P - 1) x 100 for a product P of the others, L - S for a sum S; nullopt when the others'
// product is 0 (a -100 differential among them: no differential can make up for it).
std::optional<double> EnvironmentDifferential(Combination method, double correction, const std::array<double, 4>& others);

// A price corrected by a location correction: 0 when the correction is 0 or below, else
// price x L/100 rounded by Option3 as the second opinion price (the row takes a correction of 0 as
// 100 before it asks).
double SecondOpinionPrice(double basePrice, double correction, int option3);

}  // namespace opinion
