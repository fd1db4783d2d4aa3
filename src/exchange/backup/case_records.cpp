/*
 * Carries a case card to a flat run of text and number items and back, using one step table per
 * kind for both directions. Writing walks the table and takes values from the card's controls and,
 * for some kinds, from the shared case state. Reading has two stages: the items of the blocks the
 * file's tag grants are checked into a record, then that record fills a card or yields a list row.
 * Items carry no names, so position alone decides where a value lands. The Sou_jirei functions at
 * the end bind this to the program's shared cards and clear a card between the two stages.
 */
#include "exchange/backup/case_records.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "cases/card_clear.h"
#include "cases/case_state.h"
#include "cases/flat_cards.h"
#include "cases/development_cases.h"
#include "cases/direct_method_cases.h"
#include "cases/rental_cases.h"
#include "core/common/kelmar_text.h"
#include "cases/transaction_card.h"
#include "cases/transaction_cases.h"
#include "core/common/record_value.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/profile/ini_file.h"
#include "platform/text/whole_number.h"
#include "tables/hjn_text.h"

namespace backup {

namespace {

// Where an item goes: a box array of the card or of its supplement, the land-class options, the
// check boxes, the breakdown grid.
enum class Item {
    // The kind of item decides three things elsewhere: whether the reader demands a quoted text or
    // a number, how many items a step takes (itemsOf), and which control or code table it moves
    // to. A new enumerator needs a case in both switches below, and one in textItem if it is text.
    KeyText, KeyNumber, Text, Number, SuppText, SuppNumber, LandClass, Flag, Check, SSCheck, Grid,
    RentalKeyText, RentalKeyNumber, RentalClass, Codes1, Codes2,  // the rental card
    CellText, CellNumbers, Codes3, DevelopmentClass,               // the development card
    IncomeLarge, IncomeLand, IncomeGrid, HandEntry                  // the direct-method card
};

// One stretch of consecutive items of the same sort. The order of steps in a layout, and of
// indexes in a step, is the order in the file, so inserting or moving one shifts the items after
// it and makes files already written unreadable.
struct Step {
    Item item;
    // Control indexes in file order, which need not ascend. For grid cells they are row numbers;
    // for Item::Grid the list stays empty because its size is fixed.
    std::vector<int> indexes;
    // Blocks are numbered per kind and tied to the file tag by blockMask: a step whose block the
    // tag lacks has no items in that record. The writer ignores this number and puts out the steps
    // of all blocks.
    int block;
    bool endsLine = false;     // the writer ends the line after this step
    const char* box = nullptr;  // Text, Number, Check: the box array when not ImText1 / ImNumber1 / Check1;
                                // the key items: the key boxes; CellText, CellNumbers: the grid
    int grid = 0;               // CellText, CellNumbers: the grid's index (-1: a single grid)
    int column = 1;             // CellText: the column
};

// The whole numbers from first to last, both included, minus those in `without`: run(1, 6, {5})
// gives 1, 2, 3, 4, 6. A `first` above `last` gives an empty list.
std::vector<int> run(int first, int last, std::vector<int> without = {}) {
    std::vector<int> out;
    for (int i = first; i <= last; ++i) {
        bool skip = false;
        for (int w : without) skip = skip || w == i;
        if (!skip) out.push_back(i);
    }
    return out;
}
// Appends without sorting or dropping duplicates, since the result is a file order.
std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Boxes of the supplement form that transaction kinds 1 and 2 share: 15 + 1 + 21 = 37 texts. A
// change here alters the records of both kinds.
const std::vector<int>& suppTexts() {
    static const std::vector<int> v = join(join(run(2, 16), {21}), run(37, 57));
    return v;
}
// 24 + 22 = 46 numbers of the supplement, again shared by kinds 1 and 2.
const std::vector<int>& suppNumbers() {
    static const std::vector<int> v = join(run(2, 25), run(70, 91));
    return v;
}

// The five leading items of the transaction kinds. listRowOf reads them by fixed position 0 to 4,
// so their order is relied on outside the layout too.
std::vector<Step> head() {
    return {{Item::KeyText, {0}, 1}, {Item::KeyNumber, {0}, 1}, {Item::LandClass, {0}, 1}, {Item::KeyText, {1}, 1},
            {Item::KeyNumber, {1}, 1}};
}

// The published-price cards: the key, the flag of 公示地 (1) or 基準地 (2), the land-price number;
// then the body runs, the last ones (block 2) only from "H25" on.
std::vector<Step> publishedHead() {
    // Six items, which publishedListRowOf picks up by fixed position 0 to 5.
    return {{Item::KeyText, {0}, 1},   {Item::KeyNumber, {0}, 1}, {Item::Flag, {0}, 1},
            {Item::KeyText, {1}, 1},   {Item::KeyNumber, {1}, 1}, {Item::KeyNumber, {2}, 1}};
}

// The tables are function-local statics, built on first use and then returned by reference. The
// final choice has no check of its own: a kind other than 11, 12 or 13 gets the table of 14, so
// callers must have sorted the kinds before.
const std::vector<Step>& publishedLayout(int kind) {
    static const std::vector<Step> k01 = [] {
        std::vector<Step> s = publishedHead();
        s.insert(s.end(), {{Item::Text, join(join(join(join(join(join({0, 1, 12, 15, 16}, run(18, 24)), run(28, 38)), run(40, 42)),
                                                    run(46, 48)), run(50, 52)), {}), 1},
                           {Item::Number, join({13}, join(run(17, 23), {35})), 1},
                           {Item::Text, join(run(2, 11), {53, 54, 56, 57}), 1},
                           {Item::Number, join(join(join(join({4}, run(7, 12)), run(14, 16)), run(25, 27)), run(30, 32)), 1},
                           {Item::Text, {58, 59}, 2},
                           {Item::Number, {36, 37, 38}, 2}});
        return s;
    }();
    static const std::vector<Step> k04 = [] {
        std::vector<Step> s = publishedHead();
        s.insert(s.end(), {{Item::Text, join(join(join(join(join({1, 12, 15, 16}, run(18, 24)), run(28, 38)), run(40, 42)),
                                               run(46, 48)), {50}), 1},
                           {Item::Number, join({13}, join(run(17, 23), {35})), 1},
                           {Item::Text, join(run(2, 11), {53, 54, 56, 57}), 1},
                           {Item::Number, join(join(join(join({4}, run(7, 12)), run(14, 16)), run(25, 27)), run(30, 32)), 1},
                           {Item::Text, {60}, 2},
                           {Item::Number, {33, 34}, 2}});
        return s;
    }();
    // Kinds 12 and 13 differ in two items only: the large variant takes ImNumber1(3) as well, and
    // adds ImText1(13) between the body and block 2. That makes 91 items for kind 12 and 93 for
    // kind 13 in block 1, with three more each in block 2.
    auto factory = [](bool large) {
        std::vector<Step> s = publishedHead();
        s.insert(s.end(), {{Item::Text, join(join(join({0, 1, 12}, run(14, 16)), run(18, 33)), {59}), 1},
                           {Item::Number, join(run(0, large ? 3 : 2), join({13}, run(17, 19))), 1},
                           {Item::Text, run(34, 52), 1},
                           {Item::Number, run(20, 23), 1},
                           {Item::Text, join(run(2, 11), run(53, 58)), 1},
                           {Item::Number, join(join(join(join({4}, run(7, 12)), run(14, 16)), run(25, 27)), run(30, 32)), 1}});
        if (large) s.push_back({Item::Text, {13}, 1});
        s.insert(s.end(), {{Item::Text, {60}, 2}, {Item::Number, {33, 34}, 2}});
        return s;
    };
    static const std::vector<Step> k02 = factory(false);
    static const std::vector<Step> k03 = factory(true);
    return kind == 11 ? k01 : kind == 12 ? k02 : kind == 13 ? k03 : k04;
}

// The rental card Qv_SO_S05: blocks A-D as 1-4.
const std::vector<Step>& rentalLayout() {
    // Blocks 2 to 4 come strictly after block 1, so each newer tag just lengthens the record: 155
    // items for "H20", 175 with block 2, 177 with block 3, 179 with block 4. rentalListRowOf
    // depends on the texts starting right after the two key items.
    static const std::vector<Step> s = {
        {Item::RentalKeyText, {0}, 1},
        {Item::RentalKeyNumber, {0}, 1},
        {Item::Text, run(1, 29), 1, false, "ImT_S05_1"},
        {Item::Text, run(0, 19), 1, false, "ImT_S05_2"},
        {Item::Text, {20}, 1, false, "ImT_S05_2"},
        {Item::Number, run(1, 25), 1, false, "ImN_S05_1"},
        {Item::Number, run(0, 22), 1, false, "ImN_S05_2"},
        {Item::Number, run(0, 5), 1, false, "ImN_S05_3"},
        {Item::Codes1, run(1, 29), 1},
        {Item::Codes2, run(0, 19), 1},
        {Item::RentalClass, {0}, 2},
        {Item::Text, run(30, 36), 2, false, "ImT_S05_1"},
        {Item::Codes1, run(30, 36), 2},
        {Item::Number, run(26, 30), 2, false, "ImN_S05_1"},
        {Item::Number, {23, 24}, 3, false, "ImN_S05_2"},
        {Item::Number, {31, 32}, 4, false, "ImN_S05_1"},
    };
    return s;
}

// The development card Qv_SO_Z01: block 1 always, 2 all but "H10", 3 the 事例区分公開 code.
const std::vector<Step>& developmentLayout() {
    // Block 2 sits in the middle here, both among the texts and among the codes, so an "H10"
    // record is not a shortened newer one. Items behind the first gap move by three; code that
    // looks for one must walk the steps instead of using a fixed position.
    static const std::vector<Step> s = [] {
        std::vector<Step> v = {
            {Item::RentalKeyText, {0}, 1, false, "ImT_Z01_1"},
            {Item::RentalKeyNumber, {0}, 1, false, "ImN_Z01_1"},
            {Item::Text, run(1, 28), 1, false, "ImT_Z01_1"},
            {Item::Text, run(29, 31), 2, false, "ImT_Z01_1"},
            {Item::Text, {0, 1}, 1, false, "ImT_Z01_2"},
            {Item::Check, {-1}, 1, false, "SSCheck_Z01_2"},
            {Item::Text, run(2, 25), 1, false, "ImT_Z01_2"},
            {Item::Text, run(0, 24), 1, false, "ImT_Z01_3"},
            {Item::CellText, run(1, 12), 1, false, "vaSpread_Z01_4", 0},
            {Item::CellText, run(1, 9), 1, false, "vaSpread_Z01_4", 1},
            {Item::CellText, run(1, 7), 1, false, "vaSpread_Z01_4", 2},
            {Item::Text, run(0, 5), 1, false, "ImT_Z01_4"},
            {Item::Number, run(1, 45), 1, false, "ImN_Z01_1"},
            {Item::Number, run(0, 8), 1, false, "ImN_Z01_2"},
            {Item::Number, run(0, 16), 1, false, "ImN_Z01_3"},
            {Item::Number, run(0, 15), 1, false, "ImN_Z01_4"},
            {Item::CellNumbers, run(1, 14), 1, false, "vaSpread_Z01_4", 0},
            {Item::CellNumbers, run(1, 13), 1, false, "vaSpread_Z01_4", 1},
            {Item::CellNumbers, run(1, 9), 1, false, "vaSpread_Z01_4", 2},
            {Item::Number, run(0, 16), 1, false, "ImN_Z01_5"},
            {Item::Codes1, run(1, 28), 1},
            {Item::Codes1, run(29, 31), 2},
            {Item::Codes2, run(0, 25), 1},
            {Item::Codes3, run(0, 24), 1},
            {Item::DevelopmentClass, {0}, 3},
        };
        return v;
    }();
    return s;
}

// The direct-method card Qv_SO_S01: block 1 always, 3 from "H27" (the hand-entry flags), 4 from
// "H30", 5 from "SO2020"; tags before "H23" are refused.
const std::vector<Step>& directLayout() {
    // Indexes left out through the third argument of run take no place in the record, on reading
    // or writing. Block 1 comes to 304 items and its last step closes a line, so the blocks added
    // by newer tags begin on a line of their own. There is no block 2.
    static const std::vector<Step> s = {
        {Item::RentalKeyText, {0}, 1, false, "ImT_S01_1"},
        {Item::RentalKeyNumber, {0}, 1, false, "ImN_S01_1"},
        {Item::IncomeLarge, {0}, 1},
        {Item::IncomeLand, {0}, 1},
        {Item::Text, run(1, 16, {5, 7}), 1, false, "ImT_S01_1"},
        {Item::Text, {0, 1}, 1, false, "ImT_S01_2"},
        {Item::Check, {0}, 1, false, "SSCheck_S01_2"},
        {Item::Text, {2, 3}, 1, false, "ImT_S01_2"},
        {Item::Check, {1}, 1, false, "SSCheck_S01_2"},
        {Item::Text, {4, 5}, 1, false, "ImT_S01_2"},
        {Item::Check, {2}, 1, false, "SSCheck_S01_2"},
        {Item::CellText, run(1, 5), 1, false, "vaSpread_S01_3", -1, 2},
        {Item::CellText, run(1, 5), 1, false, "vaSpread_S01_3", -1, 5},
        {Item::Text, {1, 2}, 1, false, "ImT_S01_3"},
        {Item::Text, {0, 2}, 1, false, "ImT_S01_5"},
        {Item::Text, {0}, 1, false, "ImT_S01_6"},
        {Item::Number, run(1, 22, {6, 8, 9, 12}), 1, false, "ImN_S01_1"},
        {Item::Number, run(0, 47), 1, false, "ImN_S01_2"},
        {Item::Number, run(0, 31), 1, false, "ImN_S01_3"},
        {Item::IncomeGrid, {1, 2, 3, 4, 5, 8}, 1},
        {Item::Number, run(0, 22), 1, false, "ImN_S01_4"},
        {Item::Number, run(0, 30, {14, 15, 16, 17}), 1, false, "ImN_S01_5"},
        {Item::Number, run(0, 23), 1, false, "ImN_S01_6"},
        {Item::Codes1, run(1, 16, {5, 7}), 1, true},
        {Item::HandEntry, {0, 1}, 3},
        {Item::Text, {17}, 4, false, "ImT_S01_1"},
        {Item::Codes1, {17}, 4},
        {Item::Number, run(24, 27), 5, false, "ImN_S01_6"},
    };
    return s;
}

// The income grid's items of a row: columns 1 and 8 as flags (rows 1-5), 2 and 5 not carried.
std::vector<int> incomeGridColumns(int row) {
    // Gives 13 columns for rows 1 to 5 and 11 for row 8, so the six rows of the layout make 5 * 13
    // + 11 = 76 items. The count, the reader and the writer all use this list, which keeps them in
    // step.
    std::vector<int> cols;
    for (int c = 1; c <= 15; ++c) {
        if (c == 2 || c == 5) continue;
        if ((c == 1 || c == 8) && row == 8) continue;
        cols.push_back(c);
    }
    return cols;
}

// The three kinds with named constants are tested first, because the test for 11 and above would
// send any larger number to the published-price tables. A number that matches nothing ends at the
// table of kind 3; checkKind is what stops such a kind before reading or writing.
const std::vector<Step>& layout(int kind) {
    if (kind == kRentalKind) return rentalLayout();
    if (kind == kDirectKind) return directLayout();
    if (kind == kDevelopmentKind) return developmentLayout();
    if (kind >= 11) return publishedLayout(kind);
    // Block 1 has 190 items. The check box step ends the line, so a written record breaks after
    // its 97th item and goes on in the next line. Later tags add 1, 106, 21 and 33 items for
    // blocks 2 to 5, which makes 351 in full.
    static const std::vector<Step> t01 = [] {
        std::vector<Step> s = head();
        s.insert(s.end(), {{Item::Text, run(2, 21), 1},
                           {Item::Number, join(run(2, 16), {28}), 1},
                           {Item::Text, run(22, 58), 1},
                           {Item::Number, run(17, 27), 1},
                           {Item::Number, {35}, 1},
                           {Item::Number, run(29, 34), 1},
                           {Item::Check, {0}, 1, true},
                           {Item::Number, run(36, 41), 1},
                           {Item::SuppText, suppTexts(), 1},
                           {Item::SuppNumber, suppNumbers(), 1},
                           {Item::Text, {59, 60}, 1},
                           {Item::Number, {42, 43}, 1},
                           {Item::Number, {0}, 2},
                           {Item::Grid, {}, 3},
                           {Item::Text, run(61, 87), 3},
                           {Item::Number, run(44, 61), 3},
                           {Item::SSCheck, {0}, 3},
                           {Item::Text, run(88, 98), 4},
                           {Item::Number, run(62, 71), 4},
                           {Item::Number, {1}, 5},
                           {Item::Text, run(99, 104), 5},
                           {Item::Number, run(72, 96), 5},
                           {Item::Number, {97}, 5}});
        return s;
    }();
    // Same shape as kind 1 but with its own box numbers, and with no line break inside the record.
    // ImText1(37) is left out of its run and follows later together with (61), so the exclusion
    // and the later step belong together.
    static const std::vector<Step> t02 = [] {
        std::vector<Step> s = head();
        s.insert(s.end(), {{Item::Text, run(0, 29), 1},
                           {Item::Number, join(run(0, 14), {16, 17, 18, 20, 28}), 1},
                           {Item::Text, run(30, 60, {37}), 1},
                           {Item::Text, {63}, 1},
                           {Item::Number, {15, 19, 21, 22, 23, 25, 26, 27, 35, 42, 43}, 1},
                           {Item::Number, run(29, 34), 1},
                           {Item::Check, {0}, 1},
                           {Item::Number, run(36, 41), 1},
                           {Item::SuppText, suppTexts(), 1},
                           {Item::SuppNumber, suppNumbers(), 1},
                           {Item::Text, {37, 61}, 1},
                           {Item::Number, {24, 44}, 1},
                           {Item::Number, {45}, 2},
                           {Item::Grid, {}, 3},
                           {Item::Text, run(64, 95), 3},
                           {Item::Number, run(46, 63), 3},
                           {Item::SSCheck, {0}, 3},
                           {Item::Text, run(96, 106), 4},
                           {Item::Number, run(64, 73), 4},
                           {Item::Number, {74}, 5},
                           {Item::Text, run(107, 112), 5},
                           {Item::Number, run(75, 99), 5},
                           {Item::Number, {100}, 5}});
        return s;
    }();
    // Carries no supplement items, so this kind can be read and written without a supplement form.
    // The line break lies in block 5, after ImNumber1(11), a box the first number step leaves out.
    static const std::vector<Step> t03 = [] {
        std::vector<Step> s = head();
        s.insert(s.end(), {{Item::Text, run(0, 62), 1},
                           {Item::Number, run(0, 35, {1, 11, 14, 15, 16, 19}), 1},
                           {Item::Text, {63, 64}, 1},
                           {Item::Number, {36}, 1},
                           {Item::Number, {1}, 2},
                           {Item::Grid, {}, 3},
                           {Item::Text, run(65, 90), 3},
                           {Item::Number, run(37, 52), 3},
                           {Item::SSCheck, {0}, 3},
                           {Item::Text, run(91, 101), 4},
                           {Item::Number, run(53, 62), 4},
                           {Item::Number, {11}, 5, true},
                           {Item::Text, run(102, 106), 5},
                           {Item::Number, run(63, 78), 5},
                           {Item::Number, {79}, 5}});
        return s;
    }();
    return kind == 1 ? t01 : kind == 2 ? t02 : t03;
}

// The number a grid cell's text stands for, as the store reads it: blanks and separators ignored.
double cellNumber(const std::string& text) {
    // "1,234" reaches leadingNumber as "1234"; without the stripping the separator would stand in
    // the middle of the figure.
    std::string s;
    for (char ch : text)
        if (ch != ' ' && ch != ',') s += ch;
    return profile::leadingNumber(s);
}

// The breakdown grid's fixed size, 12 * 5 = 60 items, row by row. It is part of the record format,
// so a change of the grid on the card must not simply be copied here.
constexpr int kGridRows = 12, kGridCols = 5;
// Columns 1, 3 and 4 are text, 2 and 5 numbers. The reader's type check, the card fill and the
// writer all ask this function.
bool gridTextColumn(int col) { return col == 1 || col == 3 || col == 4; }

// The number of file items a step takes, which is not always the number of its indexes. Loops that
// move a position through r.items must use this count, or everything after a grid step is read
// from the wrong place.
int itemsOf(const Step& s) {
    if (s.item == Item::Grid) return kGridRows * kGridCols;
    if (s.item == Item::CellNumbers) return 2 * static_cast<int>(s.indexes.size());  // columns 2 and 3
    if (s.item == Item::IncomeGrid) {
        int n = 0;
        for (int row : s.indexes) n += static_cast<int>(incomeGridColumns(row).size());
        return n;
    }
    return static_cast<int>(s.indexes.size());
}

// Says which items must be quoted in the file. Item::Grid is absent because its type changes from
// column to column; the reader settles that one itself.
bool textItem(Item i) {
    return i == Item::KeyText || i == Item::Text || i == Item::SuppText || i == Item::RentalKeyText || i == Item::CellText;
}

// A number item as the Write # form holds it: empty (a box never set) or #NULL# is 0, else the
// whole item must be a number.
bool parseNumber(const std::string& s, double& out) {
    // An empty item has to pass, since strtod converts nothing in it and the tests below could not
    // tell it from a real zero.
    if (s.empty() || s == "#NULL#") {
        out = 0;
        return true;
    }
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // Reaching the end of the string refuses trailing characters such as "12a", and isfinite
    // refuses an overflow such as "1e999" as well as the words strtod takes for infinity and
    // not-a-number. `out` is set even when the answer is false.
    return end && *end == '\0' && std::isfinite(out);
}
// Drops parseNumber's verdict. For items the reader has checked this loses nothing; the items of
// old direct-method records are stored unchecked, and for those a text without a leading number
// counts as 0.
double numberOf(const RecordItem& i) {
    double v = 0;
    parseNumber(i.text, v);
    return v;
}
// An item that chooses (an option, a class, a flag) as a whole number; one beyond any int is -1,
// which chooses nothing.
int codeOf(const RecordItem& i) { return text::wholeNumber<int>(numberOf(i)).value_or(-1); }

// Null when the form has no such control or it is of another type, so the fill can pass over a box
// that a card does not have.
template <class C>
C* control(forms::Form& f, const char* name, int index) {
    return dynamic_cast<C*>(f.find(name, index));
}

// Does nothing without a form or box. The caller has already moved past the item by then, so a
// missing box does not disturb the ones that follow.
void setText(forms::Form* f, const char* name, int index, const std::string& v) {
    if (!f) return;
    if (auto* b = control<forms::TextBox>(*f, name, index)) b->setText(v);
}
void setNumber(forms::Form* f, const char* name, int index, double v) {
    if (!f) return;
    if (auto* b = control<forms::NumberBox>(*f, name, index)) b->setValue(v);
}
// A missing form or box reads as an empty text. The writer still puts out an item for it, which
// keeps the record at its full length.
std::string textOf(forms::Form* f, const char* name, int index) {
    if (!f) return {};
    auto* b = control<forms::TextBox>(*f, name, index);
    return b ? b->text() : std::string();
}
// As textOf, with 0 in place of the empty text.
double numberOfBox(forms::Form* f, const char* name, int index) {
    if (!f) return 0;
    auto* b = control<forms::NumberBox>(*f, name, index);
    return b ? b->value() : 0;
}

// Meant for the transaction kinds 1 to 3: any number other than 1 or 2 answers with the flag of
// kind 3.
bool& loadingFlag(int kind) {
    auto& s = cases::caseState();
    return kind == 1 ? s.CardLoadingT01 : kind == 2 ? s.CardLoadingT02 : s.CardLoadingT03;
}

// These codes live in the shared case state and not on the card, so clearing the card's boxes does
// not by itself say anything about them. Kinds other than the development and direct-method ones
// get the rental table.
cases::TextCodeTable& codesOf(int kind) {
    auto& s = cases::caseState();
    return kind == kDevelopmentKind ? s.TextCodesZ01 : kind == kDirectKind ? s.TextCodesS01 : s.TextCodesS05;
}
// The writer takes the key of the rental, development and direct-method kinds from here, not from
// the card's key boxes. The state must therefore already hold the key of the case that is on the
// card.
const cases::CaseKey& storeKey(int kind) {
    auto& s = cases::caseState();
    return kind == kDevelopmentKind ? s.CurrentCaseZ01 : kind == kDirectKind ? s.CurrentCaseS01 : s.CurrentCaseS05;
}

// Throws for a kind without a layout. Reading and writing both start with it, because layout()
// itself would quietly answer with the table of kind 3 or 14.
void checkKind(int kind) {
    if ((kind < 1 || kind > 3) && (kind < 11 || kind > 14) && kind != kRentalKind && kind != kDevelopmentKind &&
        kind != kDirectKind) throw T_sisan::TextRecordError("事例の種類が違います。");
}

}  // namespace

// Tags are compared as strings, byte by byte. "H24" gives 1 block, "H25" gives 2, and a tag that
// starts with a later letter, such as "SO2020", also gives 2.
int publishedBlocks(const std::string& tag) { return tag >= "H25" ? 2 : 1; }

// Only the first three characters count, so a suffix does not lift an old tag over the limit:
// "H22CO" is judged as "H22" and refused, while "SO2020" is judged as "SO2" and accepted.
bool directTagReadable(const std::string& tag) { return tag.substr(0, 3) >= "H23"; }

// The length of a record that is passed over rather than put on a card; 0 means the tag is
// readable and the layout applies. The reader has no other way to find the end of such a record,
// so a wrong count would start the next record in the middle of this one.
int directOldRecordItems(const std::string& tag) {
    if (directTagReadable(tag)) return 0;
    if (tag == "H22") return 296;
    if (tag == "H22CO") return 301;
    return 289;
}

// The blocks a record of the tag holds, as a mask (bit b for block b).
unsigned blockMask(int kind, const std::string& tag) {
    // The mask starts with block 1 and skips bit 2, which this kind does not use: "H30" gives bits
    // 1, 3 and 4, that is 2 + 8 + 16 = 26, and "SO2020" gives 58.
    if (kind == kDirectKind) {
        unsigned m = 1u << 1;
        if (tag >= "H27") m |= 1u << 3;
        if (tag >= "H30") m |= 1u << 4;
        if (tag >= "SO2020") m |= 1u << 5;
        return m;
    }
    // Compared by exact tag and not by order, so a tag that is none of the four named here gets
    // all three blocks. "H10" gives 2, "H11" gives 6, others 14.
    if (kind == kDevelopmentKind) {
        unsigned m = 1u << 1;
        if (tag != "H10") m |= 1u << 2;
        if (tag != "H10" && tag != "H11" && tag != "H16" && tag != "H20") m |= 1u << 3;
        return m;
    }
    // "H20" gives 2, "H23" and "H23KO" give 6, other tags 14, or 30 from "KO2022" on. "SO2020"
    // also has block 4, since S sorts after K. Tags below "H20" must be sorted out with
    // rentalShortTag first, because this branch would grant them blocks.
    if (kind == kRentalKind) {
        unsigned m = 1u << 1;
        if (tag != "H20") m |= 1u << 2;
        if (tag != "H20" && tag != "H23" && tag != "H23KO") m |= 1u << 3;
        if (tag >= "KO2022") m |= 1u << 4;
        return m;
    }
    const int n = kind >= 11 ? publishedBlocks(tag) : transactionBlocks(tag);
    // Turns a count into bits 1 to n, with bit 0 left clear: three blocks give 16 - 2 = 14.
    return (1u << (n + 1)) - 2;
}
bool hasBlock(unsigned mask, int block) { return (mask >> block) & 1u; }

// A count, where blockMask gives a mask. "H24" has to be tested before the order test, which would
// otherwise put it at 1. A tag with a suffix, such as "H25X", sorts after "H25" and gets 4 blocks,
// not 3.
int transactionBlocks(const std::string& tag) {
    if (tag == "H24") return 2;
    if (tag < "H25") return 1;
    if (tag == "H25") return 3;
    if (tag < "H31") return 4;
    return 5;
}

// Takes a block count, not the mask kept in TransactionRecord::blocks, and counts the blocks up to
// that number without gaps. For kind 1 the counts 1 and 2 give 190 and 191 items.
int transactionRecordItems(int kind, int blocks) {
    int n = 0;
    for (const Step& s : layout(kind))
        if (s.block <= blocks) n += itemsOf(s);
    return n;
}

// Goes by the mask, because the rental blocks depend on the tag. The 13 items of a short record
// have no layout and must agree with the loop in readShortRental.
int rentalRecordItems(const std::string& tag) {
    if (rentalShortTag(tag)) return 13;
    int n = 0;
    const unsigned mask = blockMask(kRentalKind, tag);
    for (const Step& s : layout(kRentalKind))
        if (hasBlock(mask, s.block)) n += itemsOf(s);
    return n;
}

// The short form has a reader, an item count and a card fill of its own; all three hang on this
// test or on the shortRecord mark set by that reader.
bool rentalShortTag(const std::string& tag) { return tag < "H20"; }

// Lists the plain text and number boxes of all blocks, whatever the tag. The suffix "@2" marks
// boxes of the supplement, whose array names are the same as the card's. Keys, codes, options,
// checks and grid cells do not appear.
std::vector<std::pair<std::string, int>> transactionRecordBoxes(int kind) {
    std::vector<std::pair<std::string, int>> out;
    for (const Step& s : layout(kind)) {
        const char* name = s.item == Item::Text       ? (s.box ? s.box : "ImText1")
                           : s.item == Item::Number   ? (s.box ? s.box : "ImNumber1")
                           : s.item == Item::SuppText ? "ImText1@2"
                           : s.item == Item::SuppNumber ? "ImNumber1@2"
                                                        : nullptr;
        if (name)
            for (int i : s.indexes) out.emplace_back(name, i);
    }
    return out;
}

std::string landClassWord(int kind, int code) {
    if (kind == 3) {
        static const char* golf[] = {"原価法", "転換後", "見込地", "ｺﾞﾙﾌ場"};
        // The range is tested before the index, so a code outside 1 to 4 gives an empty word.
        return code >= 1 && code <= 4 ? golf[code - 1] : "";
    }
    if (code == 1) return "更地";
    // 更地+借地権等 is listed with the leasehold cases.
    if (code == 2 || code == 3) return "借地権";
    return "";
}

namespace {

// A record of an untagged rental file: the key, 所在地番, five figures and five items dropped.
TransactionRecord readShortRental(T_sisan::TextRecordReader& in) {
    // A block value of 0 would make the layout loops take nothing, so consumers have to ask for
    // shortRecord before they walk the steps.
    TransactionRecord r;
    r.kind = kRentalKind;
    r.blocks = 0;
    r.shortRecord = true;
    bool endedLine = false;
    for (int i = 0; i < 13; ++i) {
        const T_sisan::TextField f = in.field();
        endedLine = f.endsLine;
        // Items 0, 2 and 10 are texts, the other ten numbers. An empty item without quotes passes
        // as either.
        const bool wantText = i == 0 || i == 2 || i == 10;
        double v = 0;
        if (wantText && !f.quoted && !f.text.empty())
            throw T_sisan::TextRecordError("文字の項目に文字以外のデータがあります（" + f.text + "）。");
        if (!wantText && (f.quoted || !parseNumber(f.text, v)))
            throw T_sisan::TextRecordError("数値の項目に数値以外のデータがあります（" + f.text + "）。");
        r.items.push_back({f.text, f.quoted});
    }
    // The 13th item must close its line. This is what reveals a record of another length before
    // the next one is read out of step.
    if (!endedLine) throw T_sisan::TextRecordError("記録の終わりが行の終わりではありません。");
    return r;
}

}  // namespace

// Reads one record and throws TextRecordError at the first item that does not fit. Nothing on a
// card is touched here, so a caller that reads first and clears afterwards keeps its card intact
// when a record is refused.
TransactionRecord readTransactionRecord(int kind, T_sisan::TextRecordReader& in, const std::string& tag) {
    checkKind(kind);
    TransactionRecord r;
    r.kind = kind;
    // From here on `blocks` holds the mask, not a count; the list rows and the card fill use it to
    // walk the same steps as this function.
    r.blocks = static_cast<int>(blockMask(kind, tag));
    // Direct-method records of older tags are listed from their leading items only.
    if (kind == kDirectKind && !directTagReadable(tag)) {
        const int n = directOldRecordItems(tag);
        // Marks the two tags whose listed items lie at other positions; directListRowOf chooses
        // its way by it. These records are stored without type or line-end checks.
        r.oldLayout = tag == "H10" || tag == "H11";
        for (int i = 0; i < n; ++i) {
            const T_sisan::TextField f = in.field();
            r.items.push_back({f.text, f.quoted});
        }
        return r;
    }
    if (kind == kRentalKind && rentalShortTag(tag)) return readShortRental(in);
    // Holds the state of the last field only. Line breaks inside a record, which some layouts
    // write, are thus accepted wherever they stand, and just the final item is tested.
    bool endedLine = false;
    for (const Step& s : layout(kind)) {
        if (!hasBlock(static_cast<unsigned>(r.blocks), s.block)) continue;
        for (int i = 0; i < itemsOf(s); ++i) {
            const T_sisan::TextField f = in.field();
            endedLine = f.endsLine;
            RecordItem item{f.text, f.quoted};
            // The grid comes row by row, so the column follows from the running number: item 7
            // gives 7 % 5 + 1 = 3, a text column, in the second row.
            const bool wantText = s.item == Item::Grid ? gridTextColumn(i % kGridCols + 1) : textItem(s.item);
            double v = 0;
            // An empty item without quotes passes as a text, in the same way as an empty number
            // counts as 0.
            if (wantText && !item.quoted && !item.text.empty())
                throw T_sisan::TextRecordError("文字の項目に文字以外のデータがあります（" + item.text + "）。");
            if (!wantText && (item.quoted || !parseNumber(item.text, v)))
                throw T_sisan::TextRecordError("数値の項目に数値以外のデータがあります（" + item.text + "）。");
            // Kind 3 has four classes, the others three. Fractions are refused too, so that the
            // later conversion to an option number cannot meet one.
            if (s.item == Item::LandClass && (v < 1 || v > (kind == 3 ? 4 : 3) || v != std::floor(v)))
                throw T_sisan::TextRecordError("土地区分が正しくありません（" + item.text + "）。");
            if (s.item == Item::Flag && v != 1 && v != 2)
                throw T_sisan::TextRecordError("公示地・基準地の区分が正しくありません（" + item.text + "）。");
            r.items.push_back(std::move(item));
        }
    }
    // Catches a record whose length does not suit its tag, for instance one written with more
    // blocks than the tag grants.
    if (!endedLine) throw T_sisan::TextRecordError("記録の終わりが行の終わりではありません。");
    return r;
}

// Picks the list columns without filling a card. The record may be one that cannot be restored to
// a card at all, since refused tags are still listed.
DirectListRow directListRowOf(const TransactionRecord& r) {
    DirectListRow row;
    row.caseName = r.items.at(0).text;
    row.caseNumber = numberOf(r.items.at(1));
    // Fixed places for "H10" and "H11": the lot number at item 4 and the figures at 43 and 44,
    // where the walk below finds them at 5, 45 and 46. The use is at item 8 either way.
    if (r.oldLayout) {
        row.use = r.items.at(8).text;
        row.lotNumber = r.items.at(4).text;
        row.number4 = numberOf(r.items.at(43));
        row.number5 = numberOf(r.items.at(44));
        return row;
    }
    std::size_t at = 0;
    // The listed items lie before the steps in which the older records differ.
    for (const Step& s : layout(r.kind)) {
        if (!hasBlock(static_cast<unsigned>(r.blocks), s.block)) continue;
        // Records of the refused tags can be shorter than the layout. The size test ends the walk
        // there instead of letting at() throw.
        for (int i = 0; i < itemsOf(s) && at < r.items.size(); ++i, ++at) {
            if (!s.box || (s.item != Item::Text && s.item != Item::Number)) continue;
            const std::string box = s.box;
            const int index = s.indexes[static_cast<std::size_t>(i)];
            if (box == "ImT_S01_1" && index == 6) row.use = r.items.at(at).text;
            if (box == "ImT_S01_1" && index == 2) row.lotNumber = r.items.at(at).text;
            if (box == "ImN_S01_1" && index == 4) row.number4 = numberOf(r.items.at(at));
            if (box == "ImN_S01_1" && index == 5) row.number5 = numberOf(r.items.at(at));
        }
    }
    return row;
}

// The two texts are at items 3 and 7, but the number's place depends on the tag: item 122
// normally, 119 for "H10", which lacks three texts before it. Hence the walk over the steps.
DevelopmentListRow developmentListRowOf(const TransactionRecord& r) {
    DevelopmentListRow row;
    row.caseName = r.items.at(0).text;
    row.caseNumber = numberOf(r.items.at(1));
    std::size_t at = 0;
    for (const Step& s : layout(r.kind)) {
        if (!hasBlock(static_cast<unsigned>(r.blocks), s.block)) continue;
        for (int i = 0; i < itemsOf(s); ++i, ++at) {
            // CellNumbers has two items per index, so looking up indexes[i] for it would run past
            // the end of the list. The loop header still advances `at` for the steps passed over.
            if (!s.box || s.item == Item::CellNumbers) continue;
            const std::string box = s.box;
            const int index = s.indexes[static_cast<std::size_t>(i)];
            // The test for Item::Text keeps the key step out, which names the same box array.
            if (box == "ImT_Z01_1" && s.item == Item::Text && index == 2) row.caseText = r.items.at(at).text;
            if (box == "ImT_Z01_1" && s.item == Item::Text && index == 6) row.location = r.items.at(at).text;
            if (box == "ImN_Z01_1" && s.item == Item::Number && index == 4) row.number = numberOf(r.items.at(at));
        }
    }
    return row;
}

// Uses fixed positions, which hold for the tags from "H20" on because the first 155 items are
// common to them. Short records have just the location to offer.
RentalListRow rentalListRowOf(const TransactionRecord& r) {
    RentalListRow row;
    row.caseName = r.items.at(0).text;
    row.caseNumber = numberOf(r.items.at(1));
    if (r.shortRecord) {
        row.location = r.items.at(2).text;
        return row;
    }
    // ImT_S05_1(1)..(29) follow the key: (8) 所在地番, (18) 契約用途, (19) 契約用途他.
    row.location = r.items.at(2 + 7).text;
    row.use = r.items.at(2 + 17).text;
    if (row.use.empty()) row.use = r.items.at(2 + 18).text;
    return row;
}

// The first six items are at the same place in the four kinds. ImText1(47) is not, so it is looked
// up through the layout.
PublishedListRow publishedListRowOf(const TransactionRecord& r) {
    PublishedListRow row;
    row.caseName = r.items.at(0).text;
    row.caseNumber = numberOf(r.items.at(1));
    row.flag = text::wholeNumber<int>(numberOf(r.items.at(2))).value_or(0);
    row.placeName = r.items.at(3).text;
    row.number1 = numberOf(r.items.at(4));
    row.number2 = numberOf(r.items.at(5));
    std::size_t at = 0;
    for (const Step& s : layout(r.kind)) {
        // Leaving the loop is enough here, because the block 2 steps are the last ones in these
        // layouts and no block 1 step follows.
        if (!hasBlock(static_cast<unsigned>(r.blocks), s.block)) break;
        for (int i = 0; i < itemsOf(s); ++i, ++at)
            if (s.item == Item::Text && s.indexes[static_cast<std::size_t>(i)] == 47) row.zoning = r.items.at(at).text;
    }
    return row;
}

// Reads the common head by position. `value_or(0)` leaves a class that is no whole number at 0,
// for which landClassWord has no word.
TransactionListRow listRowOf(const TransactionRecord& r) {
    TransactionListRow row;
    row.caseName = r.items.at(0).text;
    row.caseNumber = numberOf(r.items.at(1));
    row.landClass = text::wholeNumber<int>(numberOf(r.items.at(2))).value_or(0);
    row.caseText = r.items.at(3).text;
    row.caseTextNo = numberOf(r.items.at(4));
    // ImText1(2): the first of step 6's texts for the general card, the third for the others.
    row.location = r.items.at(r.kind == 1 ? 5 : 7).text;
    return row;
}

// Puts a checked record on a card. Only boxes named in the record's blocks are touched, so the
// caller has to clear the card first if the rest must not keep old values. Too few items end in
// the exception of at().
void applyTransactionRecord(const TransactionRecord& r, forms::Form& card, forms::Form* supplement) {
    if (r.shortRecord) {
        forms::Form::Loading quiet(card);
        const auto n = [&](int i) { return numberOf(r.items.at(static_cast<std::size_t>(i))); };
        setText(&card, "ImT_S05_1", 0, r.items.at(0).text);
        setNumber(&card, "ImN_S05_1", 0, n(1));
        setText(&card, "ImT_S05_1", 8, r.items.at(2).text);
        setNumber(&card, "ImN_S05_3", 0, n(3));
        // Items 3 and 4 go into two boxes each, because the short record holds the figure once and
        // the card shows it in both places.
        setNumber(&card, "ImN_S05_1", 20, n(3));
        setNumber(&card, "ImN_S05_3", 1, n(4));
        setNumber(&card, "ImN_S05_1", 18, n(4));
        setNumber(&card, "ImN_S05_3", 2, n(5));
        // The file has the figure as a percentage around 100 and this box takes the difference:
        // 105 becomes 5, 95 becomes -5. Zero stands for no entry and must not turn into -100.
        // Items 8 to 12 are not used.
        if (n(5) != 0) setNumber(&card, "ImN_S05_1", 25, n(5) - 100);
        setNumber(&card, "ImN_S05_3", 4, n(6));
        setNumber(&card, "ImN_S05_3", 5, n(7));
        return;
    }
    // Published-price and rental cards have no loading flag here; the dummy lets the code below
    // treat the kinds alike.
    bool dummy = false;
    bool& flag = r.kind <= 3                 ? loadingFlag(r.kind)
                 : r.kind == kDevelopmentKind ? cases::caseState().CardLoadingZ01
                 : r.kind == kDirectKind      ? cases::caseState().CardLoadingS01
                                              : dummy;
    flag = true;
    // Lowers the flag on each way out, an exception from a short record included; otherwise it
    // would stay raised after a failed fill. It sets false and does not restore an earlier value.
    // Being declared before the two Loading objects, it is destroyed after them.
    struct Lower {
        bool& f;
        ~Lower() { f = false; }
    } lower{flag};
    forms::Form::Loading quiet(card);
    std::unique_ptr<forms::Form::Loading> quietSupp = supplement ? std::make_unique<forms::Form::Loading>(*supplement) : nullptr;

    // The position in r.items. Every branch below has to advance it by itemsOf(s), even when the
    // control is missing, or the following values land in the wrong boxes.
    std::size_t at = 0;
    for (const Step& s : layout(r.kind)) {
        if (!hasBlock(static_cast<unsigned>(r.blocks), s.block)) continue;
        if (s.item == Item::Grid) {
            auto* g = control<forms::Grid>(card, "vaSpread1", 0);
            for (int row = 1; row <= kGridRows; ++row)
                for (int col = 1; col <= kGridCols; ++col) {
                    // Taken before the test for a missing grid, so the 60 items are used up either
                    // way.
                    const RecordItem& it = r.items.at(at++);
                    if (!g) continue;
                    if (gridTextColumn(col)) g->SetText(col, row, it.text);
                    else g->SetText(col, row, core::writtenNumber(numberOf(it)));
                }
            continue;
        }
        if (s.item == Item::CellNumbers) {
            auto* g = control<forms::Grid>(card, s.box, s.grid);
            // Row by row, column 2 before column 3, matching the pair the writer puts out for each
            // row.
            for (int row : s.indexes)
                for (int col : {2, 3}) {
                    const RecordItem& it = r.items.at(at++);
                    if (g) g->SetText(col, row, core::writtenNumber(numberOf(it)));
                }
            continue;
        }
        if (s.item == Item::IncomeGrid) {
            auto* g = control<forms::Grid>(card, "vaSpread_S01_3", -1);
            for (int row : s.indexes)
                for (int col : incomeGridColumns(row)) {
                    const RecordItem& it = r.items.at(at++);
                    if (!g) continue;
                    // The two flag columns take "1" for exactly 1 and "0" for any other number, so
                    // an odd value does not stay in the cell.
                    if (col == 1 || col == 8) g->SetText(col, row, numberOf(it) == 1 ? "1" : "0");
                    else g->SetText(col, row, core::writtenNumber(numberOf(it)));
                }
            continue;
        }
        for (int index : s.indexes) {
            const RecordItem& it = r.items.at(at++);
            switch (s.item) {
            case Item::KeyText: setText(&card, "ImT1", index, it.text); break;
            case Item::KeyNumber: setNumber(&card, "ImN1", index, numberOf(it)); break;
            case Item::Text: {
                std::string t = it.text;
                // The rental card's utilities read "有" for anything but empty and "無".
                if (s.box && std::string(s.box) == "ImT_S05_1" && index >= 24 && index <= 26) t = KELMAR::PresenceText(t);
                setText(&card, s.box ? s.box : "ImText1", index, t);
                break;
            }
            case Item::Number: setNumber(&card, s.box ? s.box : "ImNumber1", index, numberOf(it)); break;
            case Item::RentalKeyText: setText(&card, s.box ? s.box : "ImT_S05_1", 0, it.text); break;
            case Item::RentalKeyNumber: setNumber(&card, s.box ? s.box : "ImN_S05_1", 0, numberOf(it)); break;
            case Item::Codes3: cases::caseState().TextCodesZ01(index, 3) = numberOf(it); break;
            case Item::CellText: {
                if (auto* g = control<forms::Grid>(card, s.box, s.grid)) g->SetText(s.column, index, it.text);
                break;
            }
            case Item::CellNumbers: break;  // taken with their row below
            case Item::IncomeLarge: {
                // Code 0 selects option 3 and code 1 option 4. Another code clears both.
                const int code = codeOf(it);
                for (int i : {3, 4})
                    if (auto* o = control<forms::OptionButton>(card, "SSOption_S01_1", i)) o->setValue(code == i - 3);
                break;
            }
            case Item::IncomeLand: {
                // Codes 1 to 3 select options 0 to 2; code 0, which the writer uses for no choice,
                // clears all three.
                const int code = codeOf(it);
                for (int i : {0, 1, 2})
                    if (auto* o = control<forms::OptionButton>(card, "SSOption_S01_1", i)) o->setValue(code == i + 1);
                break;
            }
            case Item::HandEntry:
                // The boxes keep the base ratios just read: the flags only say they were typed.
                if (auto* c = control<forms::CheckBox>(card, "SSCheck_S01_1", index)) c->setValue(numberOf(it) == 1 ? 1 : 0);
                break;
            case Item::IncomeGrid: break;
            case Item::DevelopmentClass: {
                // The codes equal the option indexes 2 and 3. Code 0 leaves both options off.
                const int code = codeOf(it);
                for (int i : {2, 3})
                    if (auto* o = control<forms::OptionButton>(card, "SSOption_Z01_1", i)) o->setValue(code == i);
                break;
            }
            case Item::Codes1: {
                // For the same three indexes whose texts are rewritten as presence words, the code
                // is normalised too, so that the card's text and its code agree. The result goes
                // to the shared state, not to a box.
                std::string t = it.text;
                if (r.kind == kRentalKind && index >= 24 && index <= 26) t = KELMAR::FlagText01(t);
                double v = 0;
                parseNumber(t, v);
                codesOf(r.kind)(index, 1) = v;
                break;
            }
            case Item::Codes2: codesOf(r.kind)(index, 2) = numberOf(it); break;
            case Item::RentalClass: {
                // The codes are not consecutive: 0, 1 and 9 belong to options 2, 3 and 4. The
                // writer holds the reverse mapping, and the two must be changed together.
                const int code = codeOf(it);
                for (int i : {2, 3, 4})
                    if (auto* o = control<forms::OptionButton>(card, "SSOption_S05_1", i))
                        o->setValue((code == 0 && i == 2) || (code == 1 && i == 3) || (code == 9 && i == 4));
                break;
            }
            case Item::SuppText: setText(supplement, "ImText1", index, it.text); break;
            case Item::SuppNumber: setNumber(supplement, "ImNumber1", index, numberOf(it)); break;
            case Item::LandClass: {
                // The code is one above the option index. Each option gets a value, so a selection
                // left from the previous case is switched off.
                const int code = codeOf(it);
                for (int i = 0; i < (r.kind == 3 ? 4 : 3); ++i)
                    if (auto* o = control<forms::OptionButton>(card, "Option1", i)) o->setValue(i == code - 1);
                break;
            }
            case Item::Flag: {
                const int flag = codeOf(it);
                for (int i = 0; i < 2; ++i)
                    if (auto* o = control<forms::OptionButton>(card, "Option1", i)) o->setValue(i == flag - 1);
                break;
            }
            case Item::Check:
                if (auto* c = control<forms::CheckBox>(card, s.box ? s.box : "Check1", index)) {
                    const double v = numberOf(it);
                    // Boxes of the default array take any non-zero number as ticked. The named
                    // ones accept 0 and 1 only and keep their present state on other numbers.
                    if (!s.box) c->setValue(v != 0 ? 1 : 0);
                    else if (v == 0 || v == 1) c->setValue(static_cast<int>(v));
                }
                break;
            case Item::SSCheck:
                // This box may hold three states, 0 to 2, unlike the other checks; a number
                // outside that range becomes 0.
                if (auto* c = control<forms::CheckBox>(card, "SSCheck1", index))
                    c->setValue(text::wholeNumber<int>(numberOf(it), 0, 2).value_or(0));
                break;
            case Item::Grid: break;
            }
        }
    }
}

// Writes the steps of all blocks without asking for a tag. The file must therefore carry a tag
// that grants the kind's full set, for example "H31" or later for the transaction kinds; with an
// older one the reader would stop before the end of the record.
void writeTransactionRecord(int kind, T_sisan::TextRecordWriter& out, forms::Form& card, forms::Form* supplement) {
    checkKind(kind);
    for (const Step& s : layout(kind)) {
        if (s.item == Item::IncomeGrid) {
            auto* g = control<forms::Grid>(card, "vaSpread_S01_3", -1);
            for (int row : s.indexes)
                for (int col : incomeGridColumns(row)) {
                    // A missing grid is written as empty cells, so the 76 items are put out in any
                    // case.
                    const std::string t = g ? g->GetText(col, row) : std::string();
                    if (col == 1 || col == 8) out.number(t == "1" ? 1 : 0);
                    else out.number(cellNumber(t));
                }
            continue;
        }
        if (s.item == Item::Grid) {
            auto* g = control<forms::Grid>(card, "vaSpread1", 0);
            for (int row = 1; row <= kGridRows; ++row)
                for (int col = 1; col <= kGridCols; ++col) {
                    const std::string t = g ? g->GetText(col, row) : std::string();
                    if (gridTextColumn(col)) out.text(t);
                    else out.number(cellNumber(t));
                }
            continue;
        }
        for (int index : s.indexes) {
            switch (s.item) {
            case Item::KeyText: out.text(textOf(&card, "ImT1", index)); break;
            case Item::KeyNumber: out.number(numberOfBox(&card, "ImN1", index)); break;
            case Item::Text: out.text(textOf(&card, s.box ? s.box : "ImText1", index)); break;
            case Item::Number: out.number(numberOfBox(&card, s.box ? s.box : "ImNumber1", index)); break;
            case Item::RentalKeyText: out.text(storeKey(kind).name); break;
            case Item::RentalKeyNumber: out.number(storeKey(kind).number); break;
            case Item::Codes1: out.number(codesOf(kind)(index, 1)); break;
            case Item::Codes2: out.number(codesOf(kind)(index, 2)); break;
            case Item::Codes3: out.number(codesOf(kind)(index, 3)); break;
            case Item::CellText: {
                auto* g = control<forms::Grid>(card, s.box, s.grid);
                out.text(g ? g->GetText(s.column, index) : std::string());
                break;
            }
            case Item::CellNumbers: {
                auto* g = control<forms::Grid>(card, s.box, s.grid);
                // Two items for one index, the doubling that itemsOf counts for this step.
                out.number(g ? cellNumber(g->GetText(2, index)) : 0);
                out.number(g ? cellNumber(g->GetText(3, index)) : 0);
                break;
            }
            case Item::IncomeLarge: {
                auto* o = control<forms::OptionButton>(card, "SSOption_S01_1", 4);
                out.number(o && o->value() ? 1 : 0);
                break;
            }
            case Item::IncomeLand: {
                auto on = [&](int i) {
                    auto* o = control<forms::OptionButton>(card, "SSOption_S01_1", i);
                    return o && o->value();
                };
                // Writes 0 when no option is set. If more than one were on, the highest would win.
                out.number(on(2) ? 3 : on(1) ? 2 : on(0) ? 1 : 0);
                break;
            }
            case Item::HandEntry: {
                auto* c = control<forms::CheckBox>(card, "SSCheck_S01_1", index);
                out.number(c && c->value() == 1 ? 1 : 0);
                break;
            }
            case Item::IncomeGrid: break;
            case Item::DevelopmentClass: {
                auto on = [&](int i) {
                    auto* o = control<forms::OptionButton>(card, "SSOption_Z01_1", i);
                    return o && o->value();
                };
                // The options carry their own index as the code; no choice becomes 0.
                out.number(on(3) ? 3 : on(2) ? 2 : 0);
                break;
            }
            case Item::RentalClass: {
                auto on = [&](int i) {
                    auto* o = control<forms::OptionButton>(card, "SSOption_S05_1", i);
                    return o && o->value();
                };
                // Option 4 is written as 9 and option 3 as 1. Option 2 and no choice both become
                // 0, so a card without a choice comes back with option 2 set.
                out.number(on(4) ? 9 : on(3) ? 1 : 0);
                break;
            }
            case Item::SuppText: out.text(textOf(supplement, "ImText1", index)); break;
            case Item::SuppNumber: out.number(numberOfBox(supplement, "ImNumber1", index)); break;
            case Item::LandClass: {
                // The starting value covers two cases: option 3 of kind 3, which the loop does not
                // look at, and a card with no option set. The result stays within the range the
                // reader accepts, so 0 is never written.
                int code = kind == 3 ? 4 : 1;
                for (int i = 0; i < 3; ++i)
                    if (auto* o = control<forms::OptionButton>(card, "Option1", i); o && o->value()) {
                        code = i + 1;
                        break;
                    }
                out.number(code);
                break;
            }
            case Item::Flag: {
                auto* o = control<forms::OptionButton>(card, "Option1", 0);
                // A card with neither option set is written as 2, because the reader refuses
                // anything but 1 and 2.
                out.number(o && o->value() ? 1 : 2);
                break;
            }
            case Item::Check: {
                auto* c = control<forms::CheckBox>(card, s.box ? s.box : "Check1", index);
                // Only the plain ticked state gives 1; any other value of the box is written as 0.
                out.number(c && c->value() == 1 ? 1 : 0);
                break;
            }
            case Item::SSCheck: {
                auto* c = control<forms::CheckBox>(card, "SSCheck1", index);
                // Written as it stands, so a third state of 2 survives a round trip.
                out.number(c ? c->value() : 0);
                break;
            }
            case Item::Grid: break;
            }
        }
        // The two whole-grid branches above leave the step early and do not reach this line, so
        // endsLine has no effect on such steps.
        if (s.endsLine) out.endRecord();
    }
    // Closes the record's last line, the line end the reader insists on. The last step of a layout
    // must not set endsLine itself, or a second line end would follow.
    out.endRecord();
}

}  // namespace backup

namespace Sou_jirei {

namespace {

// Takes the case from the shared card of the kind, which the caller must have filled beforehand.
void writeOn(int kind, T_sisan::TextRecordWriter& out) {
    cases::TransactionCard& tc = cases::transactionCard(kind);
    backup::writeTransactionRecord(kind, out, tc.cardForm(), tc.supplementForm());
}

// The order matters: the record is read and checked first, then the card is cleared, then filled.
// A refused record throws before the clearing and leaves the previous case on the card.
void readOn(int kind, T_sisan::TextRecordReader& in, const std::string& tag) {
    const backup::TransactionRecord r = backup::readTransactionRecord(kind, in, tag);
    cases::TransactionCard& tc = cases::transactionCard(kind);
    // A record of an older tag carries fewer boxes: the others start empty, not with the last case.
    cases::ClearTransactionCard(kind, tc.cardForm(), tc.supplementForm(), 1);
    backup::applyTransactionRecord(r, tc.cardForm(), tc.supplementForm());
}

// The card kinds count from 1 to 4 and the record kinds from 11 to 14, hence the 10 added here.
// These cards have no supplement.
void writePublished(int kind, T_sisan::TextRecordWriter& out) {
    backup::writeTransactionRecord(10 + kind, out, cases::publishedPriceCard(kind).cardForm(), nullptr);
}

// As with the transaction cards, reading comes before clearing, so a record that throws does not
// empty the card.
void readPublished(int kind, T_sisan::TextRecordReader& in, const std::string& tag) {
    const backup::TransactionRecord r = backup::readTransactionRecord(10 + kind, in, tag);
    forms::Form& card = cases::publishedPriceCard(kind).cardForm();
    // An older record lacks the tail: those boxes start empty rather than with the last case.
    Sou_jirei::ClearCardForm(card, 1);
    backup::applyTransactionRecord(r, card, nullptr);
}

}  // namespace

void WriteK01Record(T_sisan::TextRecordWriter& out) { writePublished(1, out); }
void WriteK02Record(T_sisan::TextRecordWriter& out) { writePublished(2, out); }
void WriteK03Record(T_sisan::TextRecordWriter& out) { writePublished(3, out); }
void WriteK04Record(T_sisan::TextRecordWriter& out) { writePublished(4, out); }
void ReadK01Record(T_sisan::TextRecordReader& in, const std::string& tag) { readPublished(1, in, tag); }
void ReadK02Record(T_sisan::TextRecordReader& in, const std::string& tag) { readPublished(2, in, tag); }
void ReadK03Record(T_sisan::TextRecordReader& in, const std::string& tag) { readPublished(3, in, tag); }
void ReadK04Record(T_sisan::TextRecordReader& in, const std::string& tag) { readPublished(4, in, tag); }


// The tag is not used: the record is written in its full form whatever the caller passes.
void WriteS05Record(T_sisan::TextRecordWriter& out, const std::string&) {
    backup::writeTransactionRecord(backup::kRentalKind, out, cases::rentalCard().cardForm(), nullptr);
}

// Serves the short records too; for those the fill sets a handful of boxes, and the clearing takes
// care of the others.
void ReadS05Record(T_sisan::TextRecordReader& in, const std::string& tag) {
    const backup::TransactionRecord r = backup::readTransactionRecord(backup::kRentalKind, in, tag);
    // An older record lacks whole blocks: those boxes and codes start empty, not with the last case.
    Sou_jirei::ClearS05Card();
    // The codes are kept outside the card and are emptied separately. This must come before the
    // fill, which writes new codes into the same table.
    for (auto& row : cases::caseState().TextCodesS05.cells) row.fill(0);
    backup::applyTransactionRecord(r, cases::rentalCard().cardForm(), nullptr);
}

void WriteDirectIncomeRecord(T_sisan::TextRecordWriter& out, const std::string&) {
    backup::writeTransactionRecord(backup::kDirectKind, out, cases::directMethodCard().cardForm(), nullptr);
}

// False means that the record was read past but not loaded, and the card still shows what it did
// before. Callers must test the answer before they use the card.
bool ReadDirectIncomeRecord(T_sisan::TextRecordReader& in, const std::string& tag) {
    if (!backup::directTagReadable(tag)) {
        // Passed over whole, so that a caller reading on stays in step.
        backup::readTransactionRecord(backup::kDirectKind, in, tag);
        return false;
    }
    const backup::TransactionRecord r = backup::readTransactionRecord(backup::kDirectKind, in, tag);
    // An older record lacks the hand-entry flags and the later boxes: they start empty (and the
    // base ratios 0 where no flag says they were typed), not with the last case.
    Sou_jirei::ClearS01Card(0);
    cases::caseState().TextCodesS01.clear();
    forms::Form& card = cases::directMethodCard().cardForm();
    backup::applyTransactionRecord(r, card, nullptr);
    // Tests block 3, the hand-entry flags, in the mask. The two ratios themselves are in block 1
    // and have just been filled from the record, so setting them to 0 has to come after the fill
    // and before the calculation.
    if (!(static_cast<unsigned>(r.blocks) & (1u << 3))) {
        forms::Form::Loading quiet(card);
        for (int i : {14, 16})
            if (auto* b = dynamic_cast<forms::NumberBox*>(card.find("ImN_S01_1", i))) b->setValue(0.0);
    }
    // The figures the record does not carry are the card's own results: computed again.
    Sou_jirei::CalcChokusetsuhou();
    return true;
}

void WriteDevelopmentRecord(T_sisan::TextRecordWriter& out, const std::string&) {
    backup::writeTransactionRecord(backup::kDevelopmentKind, out, cases::developmentCard().cardForm(), nullptr);
}

// Clears both the card and its code table after a successful read. For an "H10" record the three
// texts and codes of block 2 and the class option of block 3 depend on that, as the fill does not
// touch them.
void ReadDevelopmentRecord(T_sisan::TextRecordReader& in, const std::string& tag) {
    const backup::TransactionRecord r = backup::readTransactionRecord(backup::kDevelopmentKind, in, tag);
    // An older record lacks some texts and codes: they start empty, not with the last case.
    Sou_jirei::ClearZ01Card(0);
    cases::caseState().TextCodesZ01.clear();
    backup::applyTransactionRecord(r, cases::developmentCard().cardForm(), nullptr);
}

void WriteT01Record(T_sisan::TextRecordWriter& out, const std::string&) { writeOn(1, out); }
void WriteT02Record(T_sisan::TextRecordWriter& out, const std::string&) { writeOn(2, out); }
void WriteT03Record(T_sisan::TextRecordWriter& out, const std::string&) { writeOn(3, out); }
void ReadT01Record(T_sisan::TextRecordReader& in, const std::string& tag) { readOn(1, in, tag); }
void ReadT02Record(T_sisan::TextRecordReader& in, const std::string& tag) { readOn(2, in, tag); }
void ReadT03Record(T_sisan::TextRecordReader& in, const std::string& tag) { readOn(3, in, tag); }

}  // namespace Sou_jirei
