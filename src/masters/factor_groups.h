// The factor groups of the correction lines (cards) and breakdown lines (report pages 6 and 13):
// their names, in the order of their totals, and the product by which the 画地 lines combine.
#pragma once

#include <string_view>

namespace masters {

inline constexpr int kFactorGroupCount = 6;
inline constexpr const char* kFactorGroups[kFactorGroupCount] = {"街路", "交通接近", "環境", "画地", "行政", "その他"};
inline constexpr int kLotGroup = 3;  // 画地

// The group of a text, blanks (half- and full-width) around it ignored; -1 for any other text.
int FactorGroupOf(std::string_view text);

// The 画地 lines combine as a product of (100 + p) / 100; the group total is that product as a
// percentage over 100, each step half up to one decimal (0 when no line came). On report page 6 and
// on the general leasehold decision page (13) a line of -100 makes the product 0 and it stays so,
// the total -100. On the cards, in the imported factor rows and on the large-factory leasehold
// decision page a product of 0 counts as none yet: the total is 0 and the next line starts the
// product afresh.
class LotProduct {
public:
    enum class AfterZero { Stays, Restarts };
    explicit LotProduct(AfterZero afterZero = AfterZero::Stays) : afterZero_(afterZero) {}
    void add(double percent) {
        const double factor = (100 + percent) / 100;
        product_ = afterZero_ == AfterZero::Restarts && product_ == 0 ? factor : product_ * factor;
        seen_ = true;
    }
    bool any() const { return seen_; }
    double total() const;

private:
    AfterZero afterZero_;
    double product_ = 1;
    bool seen_ = false;
};

}  // namespace masters
