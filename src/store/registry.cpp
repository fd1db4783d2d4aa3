/*
 * Looks up standard lands in the registry database SO_02.MDB and turns what it finds into land
 * kinds, a page header and refusals to save. The lookups open the database themselves and seek
 * 主テーブル by number through IDX1; nothing is cached between calls, so a land deleted meanwhile by
 * another program is noticed. Without a registry file, kinds read 0 and no land is reported gone.
 * The other functions work on text alone: brackets, survey ranges and kind names.
 */
#include "store/registry.h"

#include <cstring>

#include "core/base/paths.h"
#include "maps/address.h"
#include "platform/dao/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/message_box.h"
#include "store/creator.h"
#include "platform/text/whole_number.h"

namespace SOU_SOUZO {

namespace {

std::string trimRight(const std::string& s) {
    std::size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// Half- and full-width blanks off both ends.
std::string trimBlanks(std::string s) {
    static const std::string wide = "\xE3\x80\x80";
    // Each pass takes at most one blank from either end, and the loop runs until a pass takes
    // none, so mixed runs of both widths go completely.
    for (bool cut = true; cut;) {
        cut = false;
        if (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back(), cut = true;
        else if (s.size() >= 3 && s.compare(s.size() - 3, 3, wide) == 0) s.erase(s.size() - 3), cut = true;
        if (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(0, 1), cut = true;
        else if (s.compare(0, 3, wide) == 0) s.erase(0, 3), cut = true;
    }
    return s;
}

// The city in front of the address unless the address already holds it (an empty city adds nothing).
std::string withCity(const std::string& city, const std::string& address) {
    return MduMap::AddMissingAddressPart(city, address, "");
}

// 0 stands for every case without a usable kind: empty number, no file, no row, Null, or a value
// such as 2.5 or 7. The range is tested before the cast to int, which a huge value would overflow.
int storedKind(const std::string& number) {
    if (number.empty()) return 0;
    const std::string path = RegistryPath();
    if (!QvGlobal::FileExists(path)) return 0;
    dao::Database db = dao::Database::open(path);
    dao::Recordset rs = db.openTable("主テーブル", "IDX1");
    rs.Seek("=", {dao::Variant(number)});
    if (rs.NoMatch()) return 0;
    const dao::Variant v = rs["宅地区分"].value();
    if (v.isNull()) return 0;
    const double kind = v.toDouble();
    return (kind >= 1 && kind <= 6 && kind == static_cast<int>(kind)) ? static_cast<int>(kind) : 0;
}

}  // namespace

std::string RegistryPath() { return store::valuationFilePath("SO_02.MDB"); }

int GetLandKind(const std::string& number) { return storedKind(number); }

int GetSeriesLandKind(const std::string& number) {
    const int kind = storedKind(number);
    return kind == KindProspective ? KindGolfCourse : kind;
}

// True needs an existing registry file without the number. An empty number or an absent file gives
// false, so saving is not blocked then.
bool LandGoneFromRegistry(const std::string& number) {
    return !number.empty() && QvGlobal::FileExists(RegistryPath()) && !ReadLandModes(number).found;
}

std::string LandGoneText(const std::string& number) {
    return "標準地「" + number + "」は標準地登録にありません（他のプログラムで削除された可能性があります）。\n"
           "この標準地の内容は保存できませんでした。標準地登録を確かめてください。";
}

bool RefuseSaveOfGoneLand(const std::string& number) {
    if (!LandGoneFromRegistry(number)) return false;
    forms::MsgBox(LandGoneText(number), forms::vbExclamation);
    return true;
}

// Opens the registry once for the whole list. The set keeps a repeated missing number from being
// named twice, and the inner block ends the database's life before the message box waits for the
// user.
std::set<std::string> RefuseSaveOfGoneLands(const std::vector<std::string>& numbers) {
    std::set<std::string> gone;
    const std::string path = RegistryPath();
    if (!QvGlobal::FileExists(path)) return gone;
    {
        dao::Database db = dao::Database::open(path);
        dao::Recordset rs = db.openTable("主テーブル", "IDX1");
        for (const std::string& number : numbers) {
            if (number.empty() || gone.count(number)) continue;
            rs.Seek("=", {dao::Variant(number)});
            if (rs.NoMatch()) gone.insert(number);
        }
    }
    if (gone.empty()) return gone;
    std::string named;
    for (const std::string& number : gone) named += "「" + number + "」";
    forms::MsgBox("標準地" + named + "は標準地登録にありません（他のプログラムで削除された可能性があります）。\n"
                  "これらの標準地の内容は保存できませんでした。標準地登録を確かめてください。",
                  forms::vbExclamation);
    return gone;
}

LandModes ReadLandModes(const std::string& number) {
    LandModes modes;
    const std::string path = RegistryPath();
    if (number.empty() || !QvGlobal::FileExists(path)) return modes;
    dao::Database db = dao::Database::open(path);
    dao::Recordset rs = db.openTable("主テーブル", "IDX1");
    rs.Seek("=", {dao::Variant(number)});
    if (rs.NoMatch()) return modes;
    // Null, or a figure wholeNumber gives no int for, reads as 0. Unlike in storedKind, the kind
    // is not limited to 1 to 6.
    auto whole = [](const dao::Variant& v) { return v.isNull() ? 0 : text::wholeNumber<int>(v.toDouble()).value_or(0); };
    modes.found = true;
    modes.kind = whole(rs["宅地区分"].value());
    modes.leasehold = whole(rs["借地権"].value());
    return modes;
}

// Puts the text between `open` and `close` after peeling off brackets it already carries, so they
// do not double: "((甲))" and "甲" give the same. Blank text, or nothing but empty brackets, gives
// an empty string without brackets.
std::string ResidenceInBrackets(const std::string& residence, const std::string& open, const std::string& close) {
    std::string inner = trimBlanks(residence);
    // A bracket of either width: an input method may give a full-width one and a half-width one.
    static const char* const kOpen[] = {"（", "("};
    static const char* const kClose[] = {"）", ")"};
    // Gives the length in bytes of the bracket at position `i`, or 0 for none; the two widths
    // differ in length, so callers step and cut by this figure.
    const auto at = [&](std::size_t i, const char* const (&kinds)[2]) -> std::size_t {
        for (const char* b : kinds)
            if (const std::size_t n = std::strlen(b); inner.compare(i, n, b) == 0) return n;
        return 0;
    };
    const auto closing = [&]() -> std::size_t {
        for (const char* b : kClose)
            if (const std::size_t n = std::strlen(b); inner.size() >= n && inner.compare(inner.size() - n, n, b) == 0) return n;
        return 0;
    };
    // One pair of brackets round the whole text (not two bracketed parts side by side) is dropped.
    for (;;) {
        const std::size_t o = at(0, kOpen), c = closing();
        if (o == 0 || c == 0 || inner.size() < o + c) break;
        int depth = 0;
        bool whole = true;
        for (std::size_t i = 0; i < inner.size();) {
            if (const std::size_t n = at(i, kOpen)) {
                ++depth, i += n;
            } else if (const std::size_t m = at(i, kClose)) {
                --depth, i += m;
                // The first bracket has closed before the end: in "(甲)(乙)" depth is back at 0
                // after the first half, so the outer two are not a pair and stay.
                if (depth == 0 && i < inner.size()) whole = false;
            } else {
                ++i;
            }
        }
        if (!whole || depth != 0) break;
        inner = trimBlanks(inner.substr(o, inner.size() - o - c));
    }
    return inner.empty() ? std::string() : open + inner + close;
}

// Part words are tested before whole words, so "全体の一部" is false though it holds "全体". Text with
// neither kind of word, the empty text included, is false too.
bool SurveyCoveredWholeLand(const std::string& range) {
    auto holds = [&](const char* word) { return range.find(word) != std::string::npos; };
    // A word that leaves part of the land out, says the survey fell short, or puts the whole in doubt:
    // taken for a part, the reason's blank is named (a line too many at worst, never one missing).
    for (const char* part : {"一部", "部分", "除", "以外", "外観", "外周", "のみ", "だけ", "未", "不可", "不能", "困難", "できな",
                             "できず", "ない", "なかっ", "ほぼ", "ほとんど", "殆", "大半", "約", "割", "半", "概ね", "おおむね",
                             "程度", "うち", "但", "ただし", "残り"})
        if (holds(part)) return false;
    for (const char* whole : {"全部", "全域", "全体", "全て", "すべて", "全面", "全筆", "全範囲"})
        if (holds(whole)) return true;
    return false;
}

std::string LandKindName(int kind) {
    switch (kind) {
    case 1: return "住宅地";
    case 2: return "商業地";
    case 3: return "工業地";
    case 4: return "大規模工場用地";
    case 5: return "宅地見込地";
    case 6: return "ゴルフ場";
    default: return {};
    }
}

// Three-character forms for the header caption, by the same codes as LandKindName. An unknown code
// gives an empty string, which adds nothing to the caption.
std::string LandKindShortWord(int kind) {
    switch (kind) {
    case 1: return "住宅地";
    case 2: return "商業地";
    case 3: return "工業地";
    case 4: return "大工場";
    case 5: return "見込地";
    case 6: return "ゴルフ";
    default: return {};
    }
}

// `applies` is false for a blank number alone; `found` tells whether the head row exists. With no
// registry file, `applies` is true and the header stays empty.
HeaderResult LoadStandardLandHeader(const std::string& number) {
    HeaderResult result;
    if (trimRight(number).empty()) return result;
    result.applies = true;
    StandardLandHeader& h = result.header;
    const std::string path = RegistryPath();
    if (!QvGlobal::FileExists(path)) return result;

    dao::Database db = dao::Database::open(path);
    std::string caption;
    {
        dao::Recordset head = db.openTable("主テーブル", "IDX1");
        head.Seek("=", {dao::Variant(number)});
        if (!head.NoMatch()) {
            h.found = true;
            const dao::Variant seq = head["整理番号"].value();
            if (!seq.isNull()) h.sequenceNumber = seq.toDouble();
            h.number = trimRight(head["標準地番号"].toText());
            const dao::Variant kind = head["宅地区分"].value();
            const double k = kind.isNull() ? 0 : kind.toDouble();
            if (k == static_cast<int>(k)) caption += LandKindShortWord(static_cast<int>(k));
        }
    }
    dao::Recordset texts = db.openTable("文字テーブル", "IDX1");
    // Reads one text of group 1 by its index; `out` is left alone when there is no such row.
    auto seek = [&](int index, std::string& out) {
        texts.Seek("=", {dao::Variant(number), 1.0, index});
        if (texts.NoMatch()) return false;
        out = texts["値"].toText();
        return true;
    };
    std::string owner, city, address;
    // The caption grows in a fixed order: kind, owner, address. With kind 1, owner 甲, address 乙町
    // and no city row it reads "住宅地[ 甲 ] 乙町"; a city without an address row is not shown.
    if (seek(3, owner)) caption += "[ " + owner + " ] ";
    if (!seek(10, city)) city.clear();
    if (seek(1, address)) caption += withCity(city, address);
    h.caption = caption;
    return result;
}

// A blank number leaves the page untouched. For a number the registry lacks, the two boxes keep
// what they show while the label is still set. Each of the three controls may be absent.
void LoadStandardLandHeader(forms::Form& page, const std::string& number) {
    if (trimRight(number).empty()) return;
    auto* label = page.find("LabelTop");
    if (label) {
        label->setCaption("");
        const auto& g = label->geometry();
        label->setSize(8340, g.height);
        // A long location (255 characters) goes on over lines within the page's width, never
        // widening the page past its window.
        if (auto* l = dynamic_cast<forms::Label*>(label)) l->setWordWrap(true);
    }
    const HeaderResult r = LoadStandardLandHeader(number);
    if (r.header.found) {
        if (auto* box = dynamic_cast<forms::NumberBox*>(page.find("ImNumber1", 0)))
            box->setValue(r.header.sequenceNumber);
        if (auto* text = dynamic_cast<forms::TextBox*>(page.find("ImText1", 0))) text->setText(r.header.number);
    }
    if (label) label->setCaption(r.header.caption);
}

}  // namespace SOU_SOUZO
