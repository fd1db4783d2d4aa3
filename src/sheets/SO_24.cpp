/*
 * Hands the general annex SO_09 its page name, caption, series and settings slot 79.
 */
#include "sheets/SO_24.h"

namespace sheets {

SO_24::SO_24() : SO_09(AnnexTwin{"SO_24", "【付表】借地権としての評価条件 ", Series::LargeFactory, 79}) {}

}  // namespace sheets
