// SO_24 (【付表】借地権としての評価条件): page 8 of the large-factory report. The general annex (SO_09)
// for the large-factory lands: the conditions イ to ワ as option groups, the two 登記 check boxes, the
// storeys and the rent; Enter moves on in tab order. Its list shows the lands of 借地権 1, or every
// large-factory land when the annex is made for every land (settings slot 79).
#pragma once

#include "sheets/SO_09.h"

namespace sheets {

class SO_24 : public SO_09 {
public:
    SO_24();
};

}  // namespace sheets
