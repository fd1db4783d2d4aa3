// SO_29 (その他の手法により求めた価格): page 12 of the large-factory report, an appraisal page (借地権 1).
// The general other-methods page (SO_14) with the large-factory price symbols: why the comparison,
// income and rent-difference approaches could not value the land, and the price by other methods with
// the placeholders of the other pages' figures and the two formula blocks; its preview saves first.
#pragma once

#include "sheets/SO_14.h"

namespace sheets {

class SO_29 : public SO_14 {
public:
    SO_29();
};

}  // namespace sheets
