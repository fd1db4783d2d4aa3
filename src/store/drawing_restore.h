// The drawings a restore brings into a valuation file: their register rows (図形１ of SO_MAP.MDB)
// and the image files they name, as one set over the folder (core::FileWorkSet), so that a register
// never names a drawing the restore did not place, nor a drawing replaces one while its row stays.
#pragma once

#include <string>
#include <vector>

namespace store {

struct RestoredDrawing {
    std::string kind;         // 事例区分
    std::string name;         // 管理番号
    double number = 0;        // 管理番号１
    double number2 = 0;       // 管理番号２
    std::string drawings[2];  // 位置図, 地形図 (names inside the valuation folder)
};

// The rows' register rows (added, or updated where the key is there) and the images they name
// that `work` holds (unpacked there under the same names) go into `folder` whole, or (false, with
// `why` naming the file) nothing of them does. The images placed leave `work`.
bool PlaceRestoredDrawings(const std::string& folder, const std::string& work, const std::vector<RestoredDrawing>& rows,
                           std::string& why);

}  // namespace store
