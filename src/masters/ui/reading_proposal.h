// The reading proposed for a new master text while it is typed: the reading service reads the
// text and the proposal goes into the reading box, until the user types a reading of their own.
// The maintenance screens of the general and the case masters share it.
#pragma once

#include <cstddef>
#include <string>

namespace forms {
class TextBox;
}

namespace masters::ui {

class ReadingProposal {
public:
    // Takes over the Change events of both boxes. maxBytes cuts a proposal (Shift-JIS bytes).
    ReadingProposal(forms::TextBox& text, forms::TextBox& reading, std::size_t maxBytes = 200);
    ReadingProposal(const ReadingProposal&) = delete;
    ReadingProposal& operator=(const ReadingProposal&) = delete;

    // Fills both boxes from code (a listed entry called up): its reading counts as the user's.
    void set(const std::string& text, const std::string& reading);
    void clear() { set({}, {}); }
    // True while the reading box holds a proposal the user has not changed.
    bool proposed() const { return automatic_; }

private:
    void propose();

    forms::TextBox& text_;
    forms::TextBox& reading_;
    std::size_t maxBytes_;
    bool automatic_ = false;
    bool setting_ = false;
};

}  // namespace masters::ui
