/*
 * Fills the reading box as the text box changes, until something other than this class changes the
 * reading. setting_ marks writes made here, so their Change events are ignored; automatic_ says
 * whether the current reading may be replaced.
 */
#include "masters/ui/reading_proposal.h"

#include "masters/reading.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/text/cp932.h"

namespace masters::ui {

ReadingProposal::ReadingProposal(forms::TextBox& text, forms::TextBox& reading, std::size_t maxBytes)
    : text_(text), reading_(reading), maxBytes_(maxBytes) {
    text_.onChange = [this] { propose(); };
    reading_.onChange = [this] {
        if (!setting_) automatic_ = false;
    };
}

void ReadingProposal::set(const std::string& text, const std::string& reading) {
    setting_ = true;
    text_.setText(text);
    reading_.setText(reading);
    setting_ = false;
    automatic_ = false;
}

void ReadingProposal::propose() {
    if (setting_ || text_.form().isLoading() || !reading_.visible()) return;
    // Emptying the reading box invites proposals again: its Change clears automatic_, but an empty
    // box passes this test.
    if (!reading_.text().empty() && !automatic_) return;
    std::string reading;
    try {
        reading = KELMAR::GetKatakanaReading(text_.text());
    } catch (const ReadingUnavailable&) {
        return;  // no proposal: the user types the reading
    }
    setting_ = true;
    reading_.setText(text::sjisLeft(reading, maxBytes_));
    setting_ = false;
    automatic_ = true;
}

}  // namespace masters::ui
