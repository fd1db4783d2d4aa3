// The general helpers of QvGlobal (and their KELMAR twins) that are not about files or
// settings: the fatal-error box, the running-instance test, forms by name, Shift-JIS byte-wise
// text, keyed collections, array bounds and a few one-liners. Boxes go through forms::MsgBox.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace forms {
class Form;
}

namespace QvGlobal {

// The box "致命的ｴﾗｰ" with the error number and description (exclamation icon), unless the error is
// one told its own way (forms::toldOtherwise: a database of another password).
void ShowFatalError(long number, const std::string& description);
// The same box, used when a form cannot be created.
void ShowErrorBox(long number, const std::string& description);
// The text of the fatal-error box.
std::string FatalErrorText(long number, const std::string& description);

// Takes the program's named lock "Merovin-Merovin" for the life of the process (the start
// routine calls it first); true when this process holds it.
bool AcquireInstanceLock();
// Lets the lock go (tests, and a program that ends itself).
void ReleaseInstanceLock();
// True when no other instance is running; otherwise shows the program title followed by
// "は既に起動されています。" and returns false.
bool CheckPreviousInstance();
// What keeps the instance check from its lock file (the folder or file, the system's error number;
// 0: the folder is another user's), with what to do.
std::string InstanceLockFailureText(const std::string& path, int error);

// Forms by name (screens register in forms/form_registry.h).
// A new instance of the named form, loaded and not shown; it belongs to the caller. nullptr on
// failure: a lack of memory (errors 7, 50003) shows "ﾒﾓﾘが不足しています。" and what to do, any
// other error (an unregistered name is error 5) the error box.
std::unique_ptr<forms::Form> LoadFormByName(const std::string& name);
// True when a loaded form has exactly that name (letter case counts).
bool IsFormLoaded(const std::string& name);
// Unloads the loaded form that is this very form; nothing when it is not loaded; errors ignored.
void UnloadForm(forms::Form* form);
// Left = half the screen width - half the form's width, Top likewise, never off the top-left.
void CenterForm(forms::Form& form);

// Shift-JIS byte-wise text (byte positions from 1).
long SjisByteLength(const std::string& text);
// Cut byte-wise on whole characters: a two-byte character cut by either end is left out.
std::string MidSjisBytes(const std::string& text, long startByte, long byteCount);
// The longest run of whole characters from startByte within byteCount bytes.
std::string MidBytesWholeChars(const std::string& text, long startByte, long byteCount);

// The text without CR LF pairs; the caller's variable gets the same result.
std::string RemoveCrLf(std::string& text);
// A section button's caption without the blanks and dot that sat beside the button's number
// picture ("  .  街路・接近条件" shows "街路・接近条件"); other captions unchanged.
std::string SectionButtonCaption(const std::string& caption);
// Equal after upper-casing both (full-width letters included).
bool TextEqualsIgnoreCase(const std::string& a, const std::string& b);
// "yyyy/MM/dd H:mm:ss" of now.
std::string NowText();
// Each number as four digits, joined: 2012, 11, 27 -> "201200110027".
std::string FormatVersionStamp(int major, int minor, int revision);

// "上へ" (0) / "下へ" (1) and "現在の列" (0) / "全体" (1); the empty text for other numbers.
std::string SearchDirectionText(int value);
std::string SearchRangeText(int value);
// The list texts with their item data, in list order, for the find dialog's two lists.
std::vector<std::pair<std::string, int>> SearchDirectionItems();
std::vector<std::pair<std::string, int>> SearchRangeItems();

// The print scale enlarged for the paper: B4 x 1.22, A3 x 1.41, rounded half to even.
int EnlargePaperScale(const std::string& paper, int scale);

// Upper bound of a list: size - 1, or -1 when it has no elements.
template <typename T>
long ArrayUpperBound(const std::vector<T>& v) {
    return static_cast<long>(v.size()) - 1;
}
// Upper bound, or 0 when the list has no elements.
template <typename T>
long UpperBoundOrZero(const std::vector<T>& v) {
    return v.empty() ? 0 : static_cast<long>(v.size()) - 1;
}

// The platform's keyed collection as this module uses it: items under "k" + key, keys compared
// without regard to letter case, insertion order kept.
class KeyedCollection {
public:
    bool add(long item, const std::string& key);
    const long* find(const std::string& key) const;
    std::size_t size() const { return items_.size(); }
    const std::vector<std::pair<std::string, long>>& items() const { return items_; }

private:
    std::vector<std::pair<std::string, long>> items_;
};

// True when added under "k" + key; false when the key is present (the first item stays).
bool CollectionAddKey(KeyedCollection& collection, long item, const std::string& key);
// The item under "k" + key as text, or the empty text.
std::string CollectionItemByKey(const KeyedCollection& collection, const std::string& key);

}  // namespace QvGlobal

namespace KELMAR {
// The loaded form whose name equals the text ignoring letter case; nullptr for none or "".
forms::Form* FindLoadedForm(const std::string& name);

template <typename T>
long UpperBoundOrZero(const std::vector<T>& v) {
    return QvGlobal::UpperBoundOrZero(v);
}
}  // namespace KELMAR

namespace forms {
class Control;
}

namespace core {

// The words a user sees for a field: the captions standing before it in its layout row (back to
// the control before it) and the row's label ("郵便番号 検索文字（半角ｶﾅ）"); its own caption or
// name when it stands in no row. Messages name a field by it.
std::string fieldCaption(const forms::Form& form, const forms::Control& field);

}  // namespace core
