// The valuation file the untouched-forms compare visits: the every-form file (every_form.h) with
// lands of every class, every page, survey sheet and tax-office document of each land filled
// through its own screen: every box, check box, list and grid cell the screen takes entry in gets a
// value of its own (texts as long as the box takes, figures within its format and range), and the
// screen stores them as it leaves; then each is opened once more and left, so what a page works out
// from its figures as it loads is stored as well. What is stored is then what the screens store,
// but for the texts made longer than their boxes take afterwards (lengthenStoredTexts).
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace forms {
class Form;
}
namespace testing_support {
class TempDir;
}

namespace untouched_fixture {

// The every-form file with the lands of the classes it lacks (工業地, 見込地).
void prepare(const testing_support::TempDir& dir);

// Every entry control of the form as it stands a value of its own, made from `seed`.
void fillForm(forms::Form& form, int seed);

// The forms filled, each land of each: `open` shows a form by name and returns it (nullptr when it
// is not linked in), `settle` lets what it posted run, `done` is told of each form left. Returns
// what could not be filled.
std::vector<std::string> fillEveryPage(const std::function<forms::Form*(const std::string&)>& open,
                                       const std::function<void()>& settle, const std::function<void(const std::string&)>& done);

// Page 1 of each series, for the first land it shows: the price of the first case typed and stored
// as the page stores it, the other cases left empty.
void typeFirstSlots(const std::function<forms::Form*(const std::string&)>& open, const std::function<void()>& settle);

// Each text of every table of the program and data folders that no key names made longer, as an
// import or another program stores a text longer than the box that shows it: a screen shows it
// whole and, left untouched, keeps it. Returns the texts as they were before (each now stored
// with kLengthened after it).
inline constexpr const char* kLengthened = "（続きの文）";
std::set<std::string> lengthenStoredTexts(const testing_support::TempDir& dir);

}  // namespace untouched_fixture
