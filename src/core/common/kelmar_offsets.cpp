/*
 * Climbs from a control through its parents in one routine, with a flag that picks the axis, so
 * the left and top offsets follow the same chain and end at the same container.
 */
#include "core/common/kelmar_offsets.h"

#include "platform/forms/controls.h"

namespace KELMAR {

namespace {

// The chain is followed with a bound, so a container loop cannot hang the caller.
constexpr int kMaxDepth = 256;

std::int32_t offset(const forms::Control& control, bool horizontal) {
    std::int64_t sum = 0;
    const forms::Control* c = &control;
    for (int depth = 0; c && depth < kMaxDepth; ++depth) {
        // The scroll position takes the place of the panel's own left or top, and nothing above
        // the panel counts. A scrolling panel passed in directly gives just its scroll position.
        if (c->kind() == forms::ControlKind::ScrollPanel) {
            const auto* panel = static_cast<const forms::ScrollPanel*>(c);
            sum += horizontal ? panel->HPosition() : panel->VPosition();
            break;
        }
        sum += horizontal ? c->geometry().left : c->geometry().top;
        c = c->parent();
    }
    return static_cast<std::int32_t>(sum);
}

}  // namespace

std::int32_t ControlOffsetLeft(const forms::Control& control) { return offset(control, true); }

std::int32_t ControlOffsetTop(const forms::Control& control) { return offset(control, false); }

void GetControlOffset(const forms::Control& control, std::int32_t& left, std::int32_t& top) {
    left = ControlOffsetLeft(control);
    top = ControlOffsetTop(control);
}

}  // namespace KELMAR
