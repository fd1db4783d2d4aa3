// The check-sheet answers of one standard land as the general print screen reads them: entries 1-26
// (0 not answered, 1 yes, 2 no, 3 not applicable to the land's leasehold mode), from
// SO_KEISAN::SetPageStatusIppan. Tests put answers of their own in its place.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace print {

using CheckSheetAnswers = std::array<std::int16_t, 27>;
using CheckSheetAnswerSource = std::function<CheckSheetAnswers(const std::string& standardLandNumber)>;

// An empty source puts SO_KEISAN::SetPageStatusIppan back.
void SetCheckSheetAnswerSource(CheckSheetAnswerSource source);
CheckSheetAnswers CheckSheetAnswersOf(const std::string& standardLandNumber);

}  // namespace print
