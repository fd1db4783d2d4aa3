/*
 * Holds the one HjnState of the program, created on first use, and the two tests on a table key.
 */
#include "tables/hjn_state.h"

#include "core/grid/kelmar_controls.h"

namespace tables {

bool HjnKey::complete() const {
    return !KELMAR::TrimBlanks(zone).empty() && !KELMAR::TrimBlanks(setName).empty() &&
           !KELMAR::TrimBlanks(condition).empty() && !KELMAR::TrimBlanks(item).empty();
}

bool HjnKey::empty() const {
    return zone.empty() && setName.empty() && condition.empty() && item.empty() && zoneNumber == 0 &&
           conditionNumber == 0;
}

HjnState& hjnState() {
    static HjnState state;
    return state;
}

// Assigns over the same object, so references from hjnState() stay valid.
void resetHjnState() { hjnState() = HjnState{}; }

}  // namespace tables
