/*
 * Builds the default sets as plain arrays without touching a file: every slot starts at 0, and the
 * style and prefecture switch chosen slots to 1.
 */
#include "store/settings_defaults.h"

namespace SOU_SOUZO {

std::array<double, 89> defaultOptionValues(const SettingsStyle& style, double prefectureCode) {
    std::array<double, 89> v{};
    auto set = [&](std::initializer_list<int> slots) {
        for (int s : slots) v[s] = 1;
    };
    set({2, 5, 8, 11, 12, 29, 31, 32, 34, 38, 42, 45, 48, 50, 52, 54, 57, 77, 79, 80});
    if (prefectureCode == 13) set({15});
    else if (prefectureCode == 27) set({16});
    else if (prefectureCode == 1) set({17});
    else set({14});

    if (style.landPricePublication) {
        set({18, 36, 41, 46, 60, 62, 64, 67, 70, 72, 74, 84});
        if (style.unitPriceByPriceBand) set({66, 69});
        else set({21, 24});
    } else {
        set({27, 37, 41, 47, 60, 63, 66, 69, 71, 73, 75, 84});
        if (style.tokyoBureau) set({64, 68});
        else set({65, 67});
    }
    return v;
}

std::array<double, 18> defaultKindFlags(const SettingsStyle& style) {
    std::array<double, 18> f{};
    for (int kind = 1; kind <= 18; ++kind) {
        // The 18 kinds are three rounds of six items. Kind 10 is item 4 and kind 11 item 5, so
        // with price bands kind 10 gets 0 and kind 11 gets 1. In the workbook style kinds 6, 12
        // and 18 get 1, or none for the Tokyo bureau.
        const int item = (kind - 1) % 6 + 1;
        double flag = 0;
        if (style.landPricePublication) flag = (style.unitPriceByPriceBand && item <= 4) ? 0 : 1;
        else if (!style.tokyoBureau) flag = item == 6 ? 1 : 0;
        f[kind - 1] = flag;
    }
    return f;
}

}  // namespace SOU_SOUZO
