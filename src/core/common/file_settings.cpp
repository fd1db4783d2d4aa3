/*
 * Fills the default rounding table and holds the one settings object of the program.
 */
#include "core/common/file_settings.h"

namespace core {

void RoundingRuleTable::ResetToDefaults() {
    for (int kind = 1; kind <= RoundingKindCount; ++kind) Flags[kind] = 1;
    for (int column = 0; column <= 2; ++column) {
        for (int item = 1; item <= 6; ++item) {
            Method[column][item] = "四捨五入";
            for (int sizeClass = 1; sizeClass <= RoundingSizeClassCount; ++sizeClass)
                Digits[column][item][sizeClass] = sizeClass <= 4 ? 2.0 : 3.0;
        }
    }
}

FileSettings& fileSettings() {
    // Built on the first call, with the rounding defaults already set by its constructor.
    static FileSettings settings;
    return settings;
}

// Assigns in place, so references obtained earlier stay valid.
void resetFileSettings() { fileSettings() = FileSettings{}; }

}  // namespace core
