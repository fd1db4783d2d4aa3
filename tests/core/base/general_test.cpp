/*
 * Checks the general helpers: cutting text by Shift_JIS byte positions, small text and version
 * functions, the keyed collection, the fatal error box and the single-instance lock. Tests that
 * raise a message box swap in a backend that records the request and answers OK at once, then
 * compare its wording and style. The lock test also redirects the runtime folder and has to
 * release the lock it takes, since both outlast a single call.
 */
#include "core/base/general.h"

#include <cerrno>

#include "platform/forms/message_box.h"
#include "platform/shell/instance_lock.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

using testing_support::TempDir;

namespace {

class RecordingBoxes : public forms::MessageBoxBackend {
public:
    int show(const forms::MessageBoxRequest& r) override {
        shown.push_back(r);
        return forms::vbOK;
    }
    std::vector<forms::MessageBoxRequest> shown;
};

// Positions count from 1 in bytes, two for a kanji and one for a half-width kana. A start inside a
// character moves on to the next one and the count runs from there: start 2, count 4 in 漢字列 begins
// at byte 3 and gives 字列. A character cut by the end is dropped, so 1, 3 gives 漢.
TEST(General, MidBytesWholeChars) {
    struct Case { const char* text; long start, count; const char* expect; } cases[] = {
        {"漢字列", 2, 4, "字列"}, {"漢字列", 1, 3, "漢"}, {"漢字列", 3, 2, "字"}, {"ab漢c", 2, 3, "b漢"},
        {"ab漢c", 4, 2, "c"},    {"ab", 5, 2, ""},          {"ｱｲｳ", 2, 1, "ｲ"},     {"漢字", 1, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QvGlobal::MidBytesWholeChars(c.text, c.start, c.count), c.expect) << c.text << " " << c.start;
}

TEST(General, SjisBytes) {
    // 1 + 1 for ab, 2 for the kanji and 1 for the half-width kana.
    EXPECT_EQ(QvGlobal::SjisByteLength("ab漢ｱ"), 5);
    EXPECT_EQ(QvGlobal::MidSjisBytes("abcdef", 2, 3), "bcd");
    EXPECT_EQ(QvGlobal::MidSjisBytes("漢字", 3, 2), "字");
    EXPECT_EQ(QvGlobal::MidSjisBytes("abc", 9, 2), "");
    // A double-byte character cut by either end is left out, never halved.
    struct Cut { const char* text; long start, count; const char* out; } cuts[] = {
        {"髙﨑", 1, 3, "髙"}, {"髙﨑", 2, 4, "﨑"}, {"a髙﨑b", 1, 2, "a"}, {"a髙﨑b", 2, 5, "髙﨑b"}, {"ｱｲｳ", 2, 1, "ｲ"},
    };
    for (const auto& c : cuts) EXPECT_EQ(QvGlobal::MidSjisBytes(c.text, c.start, c.count), c.out) << c.text << c.start;
}

TEST(General, SmallHelpers) {
    std::string s = "a\r\nb\nc\r\n";
    // Only the CR LF pairs go; the lone LF stays. The argument itself is changed as well as
    // returned.
    EXPECT_EQ(QvGlobal::RemoveCrLf(s), "ab\nc");
    EXPECT_EQ(s, "ab\nc");
    EXPECT_TRUE(QvGlobal::TextEqualsIgnoreCase("So_File", "SO_FILE"));
    // Full-width letters compare without regard to case too.
    EXPECT_TRUE(QvGlobal::TextEqualsIgnoreCase("ａｂｃ", "ＡＢＣ"));
    EXPECT_FALSE(QvGlobal::TextEqualsIgnoreCase("a", "b"));
    // Month and day are padded to four digits like the year: 2012, 0011, 0027.
    EXPECT_EQ(QvGlobal::FormatVersionStamp(2012, 11, 27), "201200110027");
    EXPECT_EQ(QvGlobal::FormatVersionStamp(2025, 2, 1), "202500020001");  // the installed data's stamp
    EXPECT_EQ(QvGlobal::SearchDirectionText(1), "下へ");
    EXPECT_EQ(QvGlobal::SearchRangeText(0), "現在の列");
    EXPECT_EQ(QvGlobal::SearchRangeText(2), "");
    EXPECT_EQ(QvGlobal::EnlargePaperScale("B4", 100), 122);
    EXPECT_EQ(QvGlobal::EnlargePaperScale("A3", 100), 141);
    EXPECT_EQ(QvGlobal::EnlargePaperScale("A4", 100), 100);
    EXPECT_EQ(QvGlobal::ArrayUpperBound(std::vector<int>{}), -1);
    // Zero is also the upper bound of a one-element vector, so this variant cannot tell that from
    // an empty one.
    EXPECT_EQ(QvGlobal::UpperBoundOrZero(std::vector<int>{}), 0);
    EXPECT_EQ(KELMAR::UpperBoundOrZero(std::vector<int>{1, 2}), 1);
    std::string now = QvGlobal::NowText();
    // The time itself varies, so only the separators at fixed positions are checked.
    EXPECT_EQ(now[4], '/');
    EXPECT_EQ(now[10], ' ');
}

TEST(General, KeyedCollection) {
    QvGlobal::KeyedCollection c;
    EXPECT_TRUE(QvGlobal::CollectionAddKey(c, 5, "12"));
    EXPECT_FALSE(QvGlobal::CollectionAddKey(c, 6, "12"));
    EXPECT_TRUE(QvGlobal::CollectionAddKey(c, 7, "ab"));
    // Keys differing only in case collide. The refused add must leave the first item in place,
    // which is why AB finds 7 below and not 8.
    EXPECT_FALSE(QvGlobal::CollectionAddKey(c, 8, "AB"));
    EXPECT_EQ(c.size(), 2u);
    EXPECT_EQ(QvGlobal::CollectionItemByKey(c, "12"), "5");
    EXPECT_EQ(QvGlobal::CollectionItemByKey(c, "AB"), "7");
    EXPECT_EQ(QvGlobal::CollectionItemByKey(c, "none"), "");
}

TEST(General, FatalErrorBox) {
    auto boxes = std::make_shared<RecordingBoxes>();
    auto previous = forms::setMessageBoxBackend(boxes);
    QvGlobal::ShowFatalError(3049, "データベースを開けません");
    // Restored before the assertions, because a failing ASSERT leaves the function at once.
    forms::setMessageBoxBackend(previous);
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].title, "致命的ｴﾗｰ");
    EXPECT_EQ(boxes->shown[0].style, forms::vbExclamation);
    EXPECT_EQ(boxes->shown[0].prompt,
              "このﾒｯｾｰｼﾞの内容を\nTovalen迄ご連絡ください。\n\nｴﾗｰ番号：3049\nｴﾗｰ原因：データベースを開けません\n");
}

TEST(General, SecondInstanceIsRecognised) {
    TempDir t;
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    // Copied, since the setenv below may invalidate the pointer.
    std::string saved = old ? old : "";
    ::setenv("XDG_RUNTIME_DIR", t.str().c_str(), 1);
    auto boxes = std::make_shared<RecordingBoxes>();
    auto previous = forms::setMessageBoxBackend(boxes);
    forms::setProgramTitle("Merovin");

    {
        // Another instance holds the named lock.
        shell::InstanceLock other("Merovin-Merovin");
        ASSERT_TRUE(other.owned());
        // Fails without a word, whereas CheckPreviousInstance also tells the user; hence exactly
        // one box after both calls.
        EXPECT_FALSE(QvGlobal::AcquireInstanceLock());
        EXPECT_FALSE(QvGlobal::CheckPreviousInstance());
        ASSERT_EQ(boxes->shown.size(), 1u);
        EXPECT_EQ(boxes->shown[0].prompt, "Merovinは既に起動されています。");
        // Above the running program's windows.
        EXPECT_EQ(boxes->shown[0].style, forms::vbExclamation + forms::vbSystemModal);
    }
    // Once it has ended, this one takes the lock and keeps it.
    EXPECT_TRUE(QvGlobal::CheckPreviousInstance());
    // Asking again while already holding the lock must succeed, not mistake this program for
    // another instance.
    EXPECT_TRUE(QvGlobal::CheckPreviousInstance());
    shell::InstanceLock late("Merovin-Merovin");
    // A separate lock object sees the name as taken even within the same process.
    EXPECT_TRUE(late.heldElsewhere());
    QvGlobal::ReleaseInstanceLock();
    // Still the one box from the refused start: the successful checks showed nothing.
    EXPECT_EQ(boxes->shown.size(), 1u);

    forms::setMessageBoxBackend(previous);
    if (old) ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
}

// A lock place that cannot be used is said in Japanese with what to do, never as a fatal error.
TEST(General, ALockFolderThatCannotBeUsedIsSaidWithWhatToDo) {
    // Error number 0 selects the wording for a folder that belongs to another user.
    EXPECT_EQ(QvGlobal::InstanceLockFailureText("/home/taro/.local/state/Merovin", 0),
              "二重起動の確認に使うフォルダ「/home/taro/.local/state/Merovin」を使えません（他の利用者のものです）。\n"
              "フォルダが本人のもので書き込めるか、ディスクに空きがあるかを確かめてから、もう一度起動してください。");
    EXPECT_NE(QvGlobal::InstanceLockFailureText("/x", EROFS).find("書き込みできないファイルシステム"), std::string::npos);
    EXPECT_NE(QvGlobal::InstanceLockFailureText("/x", EACCES).find("書き込みの権限がありません"), std::string::npos);
}

}  // namespace
