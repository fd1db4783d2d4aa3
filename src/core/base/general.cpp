/*
 * Gathers small helpers that mostly keep no state; the exception is the instance lock, one
 * process-wide object that the acquire, check and release functions share. Text is UTF-8
 * throughout, while the byte-wise functions count each character by its Shift-JIS length.
 * Comparing without letter case, for plain texts and for collection keys, goes through one folding
 * function, so both agree on what is equal. The last part finds the words shown beside a field by
 * searching the form's layouts.
 */
#include "core/base/general.h"

#include "platform/forms/backend.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/message_box.h"
#include "platform/shell/instance_lock.h"
#include "platform/text/cp932.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <memory>

namespace QvGlobal {

namespace {

constexpr const char* kInstanceLockName = "Merovin-Merovin";

// Hands out a reference to the single static pointer, so that creating the lock in one function
// and resetting it in another act on the same object. It is empty until the first acquire.
std::unique_ptr<shell::InstanceLock>& instanceLock() {
    static std::unique_ptr<shell::InstanceLock> lock;
    return lock;
}

// Upper case of ASCII and full-width Latin letters.
std::string upper(const std::string& s) {
    // Other bytes are copied unchanged, so accented or Greek letters keep their case. The
    // full-width test needs all three bytes; a sequence cut off at the end of the text falls
    // through to the plain copy.
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 'a' && c <= 'z') {
            out.push_back(static_cast<char>(c - 32));
        } else if (c == 0xEF && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xBD &&
                   static_cast<unsigned char>(s[i + 2]) >= 0x81 && static_cast<unsigned char>(s[i + 2]) <= 0x9A) {
            // U+FF41..U+FF5A -> U+FF21..U+FF3A
            out += "\xEF\xBC";
            // Full-width "ａ" is EF BD 81 and "Ａ" is EF BC A1: the second byte changes too, and the
            // third moves from 81..9A to A1..BA.
            out.push_back(static_cast<char>(static_cast<unsigned char>(s[i + 2]) - 0x81 + 0xA1));
            i += 2;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

// The prefix is added before folding and on both sides of a comparison, so it never decides
// whether two keys match.
std::string foldKey(const std::string& key) { return upper("k" + key); }

}  // namespace

std::string FatalErrorText(long number, const std::string& description) {
    return "このﾒｯｾｰｼﾞの内容を\nTovalen迄ご連絡ください。\n\nｴﾗｰ番号：" + std::to_string(number) + "\nｴﾗｰ原因：" +
           description + "\n";
}

void ShowFatalError(long number, const std::string& description) {
    // An error that has been told its own way must not bring up a second box.
    if (forms::toldOtherwise(forms::NumberedError(static_cast<int>(number), description))) return;
    forms::MsgBox(FatalErrorText(number, description), forms::vbExclamation, "致命的ｴﾗｰ");
}

void ShowErrorBox(long number, const std::string& description) { ShowFatalError(number, description); }

bool AcquireInstanceLock() {
    auto& lock = instanceLock();
    // The object is made once and kept, so a repeated call tries the same lock again instead of
    // making a second one.
    if (!lock) lock = std::make_unique<shell::InstanceLock>(kInstanceLockName);
    return lock->tryAcquire();
}

// Destroys the lock object; the next acquire makes a new one.
void ReleaseInstanceLock() { instanceLock().reset(); }

bool CheckPreviousInstance() {
    // The result is not needed here, because the lock object itself tells the three outcomes
    // apart: owned by this process, held by another, or not usable at all. After this call the
    // pointer is set, so it can be used without a test.
    AcquireInstanceLock();
    const auto& lock = instanceLock();
    if (lock->owned()) return true;
    // Said above the running program's windows, which its start may open after this box.
    if (lock->heldElsewhere()) {
        forms::MsgBox(forms::programTitle() + "は既に起動されています。", forms::vbExclamation + forms::vbSystemModal);
    } else {
        forms::MsgBox(InstanceLockFailureText(lock->failedPath(), lock->failedErrno()), forms::vbExclamation + forms::vbSystemModal);
    }
    return false;
}

std::string InstanceLockFailureText(const std::string& path, int error) {
    std::string why;
    // The number is an errno value, except 0, for which the system has no error text to offer.
    // Numbers without a case of their own get the system's wording.
    switch (error) {
    case 0: why = "他の利用者のものです"; break;
    case EACCES:
    case EPERM: why = "書き込みの権限がありません"; break;
    case EROFS: why = "書き込みできないファイルシステムにあります"; break;
    case ENOSPC:
    case EDQUOT: why = "ディスクの空きがありません"; break;
    case ENOTDIR:
    case EEXIST: why = "フォルダではないものがその名前であります"; break;
    default: why = std::strerror(error); break;
    }
    return "二重起動の確認に使うフォルダ「" + path + "」を使えません（" + why +
           "）。\nフォルダが本人のもので書き込めるか、ディスクに空きがあるかを確かめてから、もう一度起動してください。";
}

long SjisByteLength(const std::string& s) { return static_cast<long>(text::sjisLength(s)); }

std::string MidSjisBytes(const std::string& s, long startByte, long byteCount) {
    // Whole characters only: a double-byte character cut by either end is left out, never halved.
    if (byteCount < 0) return {};
    // A negative count is answered above with the empty text; a start below 1 is raised to 1 in
    // the called function.
    return MidBytesWholeChars(s, startByte, byteCount);
}

// Walks the UTF-8 text one character at a time and adds up Shift-JIS lengths, first to reach the
// start and then to fill the count. With "aあb" (1 + 2 + 1 bytes), start 2 and count 2 give "あ",
// while start 2 and count 1 give the empty text, since "あ" does not fit.
std::string MidBytesWholeChars(const std::string& s, long startByte, long byteCount) {
    if (startByte < 1) startByte = 1;
    std::size_t pos = 0;
    if (startByte != 1) {
        long prefix = 0;
        while (true) {
            // The start lies beyond the end of the text, so there is nothing to cut.
            if (pos >= s.size()) return {};
            std::size_t len = text::utf8CharLength(s, pos);
            long bytes = static_cast<long>(text::sjisLength(std::string_view(s).substr(pos, len)));
            pos += len;
            // The characters passed so far fill exactly the bytes before the start. For start 2 in
            // "aあb" this holds after "a", and the cut begins at "あ".
            if (prefix + bytes == startByte - 1) break;
            // A character that straddles the start byte is left out as well.
            if (prefix + bytes >= startByte) break;
            prefix += bytes;
        }
    }
    std::string out;
    long used = 0;
    while (pos < s.size() && used < byteCount) {
        std::size_t len = text::utf8CharLength(s, pos);
        long bytes = static_cast<long>(text::sjisLength(std::string_view(s).substr(pos, len)));
        // Stops at the first character that does not fit; a narrower one further on is not pulled
        // forward, so the result stays one unbroken run.
        if (used + bytes > byteCount) break;
        out.append(s, pos, len);
        used += bytes;
        pos += len;
    }
    return out;
}

std::string SectionButtonCaption(const std::string& caption) {
    std::size_t i = caption.find_first_not_of(' ');
    // Only a caption whose first non-blank character is a dot is changed. One made of nothing but
    // blanks and that dot becomes empty.
    if (i == std::string::npos || caption[i] != '.') return caption;
    i = caption.find_first_not_of(' ', i + 1);
    return i == std::string::npos ? std::string() : caption.substr(i);
}

std::string RemoveCrLf(std::string& s) {
    if (s.empty()) return s;
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Only the pair is dropped: a lone CR or LF stays, and "\r\r\n" leaves one "\r".
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
            ++i;
            continue;
        }
        out.push_back(s[i]);
    }
    s = out;
    return out;
}

bool TextEqualsIgnoreCase(const std::string& a, const std::string& b) { return upper(a) == upper(b); }

std::string NowText() {
    std::time_t now = std::time(nullptr);
    std::tm tm {};
    ::localtime_r(&now, &tm);
    char buf[40];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions. The hour has no leading
    // zero, so these texts do not sort by time within a day.
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

std::string FormatVersionStamp(int major, int minor, int revision) {
    char buf[48];
    // Four digits is a minimum width: a number above 9999 makes the stamp longer and shifts what
    // follows it.
    std::snprintf(buf, sizeof buf, "%04d%04d%04d", major, minor, revision);
    return buf;
}

// These numbers and texts must match the item lists below, which fill the dialog's lists with the
// same pairs.
std::string SearchDirectionText(int v) { return v == 0 ? "上へ" : v == 1 ? "下へ" : ""; }
std::string SearchRangeText(int v) { return v == 0 ? "現在の列" : v == 1 ? "全体" : ""; }
std::vector<std::pair<std::string, int>> SearchDirectionItems() { return {{"上へ", 0}, {"下へ", 1}}; }
std::vector<std::pair<std::string, int>> SearchRangeItems() { return {{"現在の列", 0}, {"全体", 1}}; }

int EnlargePaperScale(const std::string& paper, int scale) {
    // For example, scale 70 becomes 85 on B4 (85.4) and 99 on A3 (98.7). Any other paper name
    // leaves the scale as it is.
    if (paper == "B4") return static_cast<int>(std::nearbyint(scale * 1.22));
    if (paper == "A3") return static_cast<int>(std::nearbyint(scale * 1.41));
    return scale;
}

bool KeyedCollection::add(long item, const std::string& key) {
    if (find(key)) return false;
    // The key is kept as the caller spelled it and folded only when compared, so after "Ab" an add
    // of "AB" is refused and items() still shows "Ab".
    items_.emplace_back(key, item);
    return true;
}

// Searches from the front and folds each stored key anew. The pointer leads into the vector, so a
// later add may leave it dangling; use it before adding.
const long* KeyedCollection::find(const std::string& key) const {
    const std::string k = foldKey(key);
    for (const auto& [name, item] : items_)
        if (foldKey(name) == k) return &item;
    return nullptr;
}

bool CollectionAddKey(KeyedCollection& c, long item, const std::string& key) { return c.add(item, key); }

std::string CollectionItemByKey(const KeyedCollection& c, const std::string& key) {
    const long* v = c.find(key);
    // A stored 0 comes back as "0", which keeps it apart from the empty text of an absent key.
    return v ? std::to_string(*v) : std::string();
}

}  // namespace QvGlobal

namespace core {

namespace {

std::string trimmedWords(const std::string& s) {
    static const std::string blanks[] = {" ", "\u3000"};
    std::string t = s;
    // Repeats until a pass cuts nothing, because half-width and full-width blanks may be mixed.
    // The full-width blank is compared as a whole sequence, so no other character loses a byte.
    for (bool cut = true; cut;) {
        cut = false;
        for (const std::string& b : blanks) {
            if (t.size() >= b.size() && t.compare(0, b.size(), b) == 0) t.erase(0, b.size()), cut = true;
            if (t.size() >= b.size() && t.compare(t.size() - b.size(), b.size(), b) == 0) t.erase(t.size() - b.size()), cut = true;
        }
    }
    return t;
}

}  // namespace

std::string fieldCaption(const forms::Form& form, const forms::Control& field) {
    // The row may stand in the layout of any container of the form (a box is placed where its row is).
    std::vector<const forms::Layout*> layouts;
    // The layout of the field's own container is searched first, then the form's, then those of
    // all controls. A layout may be listed twice, which costs only a repeated search.
    if (const forms::Layout* own = form.findLayout(field.parent())) layouts.push_back(own);
    if (const forms::Layout* top = form.findLayout(nullptr)) layouts.push_back(top);
    for (const forms::Control* c : form.controls())
        if (const forms::Layout* l = form.findLayout(c)) layouts.push_back(l);
    for (const forms::Layout* layout : layouts)
        for (const forms::LayoutRow& row : layout->rows)
            for (std::size_t i = 0; i < row.items.size(); ++i) {
                if (row.items[i].control != &field) continue;
                std::vector<std::string> words;
                // Walks left from the field and stops at the nearest control, whose captions
                // belong to it. Inserting at the front restores the reading order.
                for (std::size_t j = i; j-- > 0 && !row.items[j].control;)
                    if (std::string w = trimmedWords(row.items[j].caption); !w.empty()) words.insert(words.begin(), w);
                // The row's first item is its label when it is no control. It is added for fields
                // further right and skipped when the walk already reached it, so a field directly
                // after its label does not get the word twice.
                if (!row.items.empty() && !row.items[0].control && i > 0) {
                    const std::string label = trimmedWords(row.items[0].caption);
                    if (!label.empty() && (words.empty() || words.front() != label)) words.insert(words.begin(), label);
                }
                std::string caption;
                for (const std::string& w : words) caption += (caption.empty() ? "" : " ") + w;
                // A row without any words does not end the search; a later layout may still give
                // some.
                if (!caption.empty()) return caption;
            }
    return field.caption().empty() ? field.displayName() : field.caption();
}

}  // namespace core
