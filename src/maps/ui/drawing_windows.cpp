#include "maps/ui/drawing_windows.h"

#include "maps/map_windows.h"
#include "maps/ui/KAN_MAP.h"
#include "platform/forms/form_registry.h"

namespace maps::ui {

void RegisterDrawingWindows() {
    ::KAN_MAP::RegisterWindow([](forms::Form& card, const std::string& name, long number) {
        KAN_MAP::open().Disp(&card, name, number);
    });
}

}  // namespace maps::ui
