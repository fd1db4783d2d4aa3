/*
 * Turns tagged case records, already split into text items, into rows for a selection list or into
 * filled card forms. The tag fixes the layout: the two counting functions give the record length,
 * readSiblingRecord reads exactly that many items, the row functions pick items by position, and
 * the apply functions walk the same items front to back with Cursor, writing through Card or small
 * lambdas. Count, fixed positions and walk describe one layout and have to change together. Both
 * apply functions test the item count and certain whole numbers before they clear the card, so a
 * record refused there leaves it untouched.
 */
#include "exchange/backup/sibling_records.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "cases/card_recalc.h"
#include "cases/card_wordings.h"
#include "cases/case_state.h"
#include "cases/rental_cases.h"
#include "cases/transaction_cases.h"
#include "core/common/calclib.h"
#include "core/common/kelmar_address.h"
#include "core/common/kelmar_text.h"
#include "core/common/record_value.h"
#include "exchange/cards/older_card_setters.h"
#include "output/print_v7_master.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/text/utf8.h"
#include "platform/text/whole_number.h"

namespace backup {

namespace {

// Exact matches: a tag outside these three counts as newer and, unless it is "H20", as one
// carrying block M.
bool oldest(const std::string& tag) { return tag == "H10" || tag == "H11" || tag == "H16"; }
// Tags that carry block M (and the newer items of the rental records).
bool later(const std::string& tag) { return !oldest(tag) && tag != "H20"; }

// Strips the ASCII blank only; tabs and full-width blanks stay. An empty or all-blank text gives
// an empty one.
std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string trimBoth(std::string s) {
    s = trimRight(s);
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    // For an all-blank text i equals the size here, which substr accepts and answers with an empty
    // string.
    return s.substr(i);
}

// The leading number of an item; 0 when it has none.
double leadingNumber(const std::string& s) { return std::atof(s.c_str()); }

// Stricter than leadingNumber: the number must run to the end of the text. "12" passes; "", "12 ",
// "1.5" and "inf" fail. v is overwritten even when the answer is false.
bool wholeNumber(const std::string& s, double& v) {
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    // isfinite has to stand beside the floor test, because infinity equals its own floor.
    return !s.empty() && end && *end == '\0' && std::isfinite(v) && v == std::floor(v);
}

// Characters `from` (0-based) to from + n of a text, counted as characters.
std::string characters(const std::string& s, std::size_t from, std::size_t n) {
    // Decoding first makes the positions count code points, so a Japanese character of three UTF-8
    // bytes counts as one and is not cut in the middle.
    const std::u32string u = text::utf8::decode(s);
    // substr throws when its start lies beyond the end, so a short text is answered here. A length
    // running past the end is simply shortened.
    if (from >= u.size()) return {};
    return text::utf8::encode(std::u32string_view(u).substr(from, n));
}

// One record's items and the card it goes onto.
class Cursor {
public:
    // Keeps a reference, not a copy: the item list has to outlive the cursor.
    Cursor(const std::vector<T_sisan::TextField>& items) : items_(items) {}
    // Each read moves on by one item, so the order of the calls is the record layout. Reading
    // beyond the last item throws std::out_of_range.
    const std::string& text() { return items_.at(at_++).text; }
    double number() { return leadingNumber(items_.at(at_++).text); }
    // Reads just as number() does and does not itself insist on a whole number; the apply
    // functions test such items beforehand.
    double integer() { return leadingNumber(items_.at(at_++).text); }
    // Moves without a bounds check; a skip too far shows at the next read or in the comparison of
    // at() with the item count.
    void skip(int n = 1) { at_ += static_cast<std::size_t>(n); }
    std::size_t at() const { return at_; }

private:
    const std::vector<T_sisan::TextField>& items_;
    std::size_t at_ = 0;
};

// Writes to numbered boxes of the card or of its optional supplement. A box that is absent or of
// another type is passed over silently, as is every supplement write when supp is null. The
// caller's argument has been read from the cursor by then, so a dropped write does not shift the
// items after it.
struct Card {
    forms::Form& f;
    forms::Form* supp;
    void text(int i, const std::string& v, bool supplement = false) {
        forms::Form* form = supplement ? supp : &f;
        if (!form) return;
        if (auto* b = dynamic_cast<forms::TextBox*>(form->find("ImText1", i))) b->setText(v);
    }
    void number(int i, double v, bool supplement = false) {
        forms::Form* form = supplement ? supp : &f;
        if (!form) return;
        if (auto* b = dynamic_cast<forms::NumberBox*>(form->find("ImNumber1", i))) b->setValue(v);
    }
    // Reads back from the main form only; a missing box counts as 0.
    double number(int i) const {
        auto* b = dynamic_cast<forms::NumberBox*>(f.find("ImNumber1", i));
        return b ? b->value() : 0;
    }
    std::string textOf(int i) const {
        auto* b = dynamic_cast<forms::TextBox*>(f.find("ImText1", i));
        return b ? b->text() : std::string();
    }
    void key(const std::string& name, int index, const std::string& v) {
        if (auto* b = dynamic_cast<forms::TextBox*>(f.find(name, index))) b->setText(v);
    }
    void keyNumber(const std::string& name, int index, double v) {
        if (auto* b = dynamic_cast<forms::NumberBox*>(f.find(name, index))) b->setValue(v);
    }
    forms::Grid* grid() { return dynamic_cast<forms::Grid*>(f.find("vaSpread1", 0)); }
};

// Positions (0-based) of the whole-number items of a transaction record of the tag: B0, C2, D30
// and, in block M, M0.
std::vector<std::size_t> integerItems(const std::string& tag) {
    // The offsets add up the same block lengths as siblingTransactionItems. For "H20", B starts at
    // 2, C at 38 and D at 64, and the last item of D is 94.
    const std::size_t b = 2, c = b + (tag >= "H11" ? 36 : 34);
    const std::size_t d = c + 26;
    const std::size_t d30 = d + 25 + (tag >= "H16" ? 1 : 0) + 1 + (tag >= "H11" ? 1 : 0) + (oldest(tag) ? 0 : 2);
    std::vector<std::size_t> out = {b, c + 2, d30};
    // Counts back from the end of the record: block M is 48 items, followed by one more from
    // "H30KO" on. "H23" gives 463 - 48 = 415 and "H30KO" 464 - 48 - 1 = 415.
    if (later(tag)) out.push_back(static_cast<std::size_t>(siblingTransactionItems(tag)) - 48 - (tag >= "H30KO" ? 1 : 0));
    return out;
}

}  // namespace

bool siblingTransactionTagged(const std::string& firstItem) { return firstItem >= "H11"; }

// The comparisons rely on byte order: H10 < H11 < H16 < H20 < H23 < H30KO < KO2022, the last
// because K sorts after H. The totals are 385 for "H10", 390 for "H11", 393 for "H16", 415 for
// "H20", 463 for "H23" and 464 from "H30KO" on.
int siblingTransactionItems(const std::string& tag) {
    const bool newer = !oldest(tag);
    int n = 2;                                                                                     // K
    n += 34 + (tag >= "H11" ? 2 : 0);                                                              // B
    n += 26;                                                                                       // C
    n += 25 + (tag >= "H16" ? 1 : 0) + 1 + (tag >= "H11" ? 1 : 0) + (newer ? 2 : 0) + 1;           // D
    n += 72 + 35 + 10 + 24;                                                                        // E F G H
    n += 14 + (newer ? 9 : 0) + 24;                                                                // I
    n += 10 + (newer ? 9 : 0) + 24;                                                                // J
    n += 32 + (tag >= "H11" ? 2 : 0) + 25 + (tag == "H10" || tag == "H11" ? 26 : tag >= "H16" ? 28 : 0) + (newer ? 2 : 0);  // L
    if (later(tag)) n += 48;                                                                       // M
    if (tag >= "H30KO") n += 1;
    return n;
}

// Gives 154 items for "H10" to "H19", 155 for "H20", 175 for "H23", 177 for later tags below
// "H30KO", 178 from "H30KO" and 180 from "KO2022". A tag with a suffix such as "H23KO" has to be
// named by itself, since the test for the two extra items compares whole tags.
int siblingRentalItems(const std::string& tag) {
    int n = 2 + 29 + 20;
    if (!(tag >= "H10" && tag <= "H19")) n += 1;  // ImT_S05_2(20)
    n += 25 + 23 + 6 + 23 + 3 + 3 + 20;
    if (later(tag)) n += 1 + 7 + 7 + 5;
    if (later(tag) && tag != "H23" && tag != "H23KO") n += 2;
    if (tag >= "H30KO") n += 1;
    if (tag >= "KO2022") n += 2;
    return n;
}

// Succeeds only when the line holds exactly count items; count must not be negative. The reader
// has already moved on when this throws, so the caller cannot read the same record again from it.
std::vector<T_sisan::TextField> readSiblingRecord(T_sisan::TextRecordReader& in, int count) {
    std::vector<T_sisan::TextField> items;
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        try {
            items.push_back(in.field());
        } catch (const T_sisan::TextRecordError&) {
            // i is the number of items read in full: a failure on the third item reports 2.
            throw T_sisan::TextRecordError("データが途中で終わっています（" + std::to_string(i) + "項目）。");
        }
        // A record ends its line: a line that ends before its last item is a record of another length.
        if (items.back().endsLine && i + 1 < count)
            throw T_sisan::TextRecordError("項目の数が正しくありません（" + std::to_string(i + 1) + "項目で行が終わっています）。");
    }
    // The last expected item must also close the line. Without this test a longer record would
    // pass, and its surplus would be taken for the start of the next one.
    if (!items.empty() && !items.back().endsLine) throw T_sisan::TextRecordError("項目の数が正しくありません（行の終わりに余分な項目があります）。");
    return items;
}

// Picks the items by the positions at which applySiblingTransaction meets them; a list that is too
// short throws std::out_of_range.
SiblingListRow siblingTransactionRow(const std::vector<T_sisan::TextField>& items, const std::string& tag) {
    SiblingListRow r;
    r.caseName = items.at(0).text;
    r.caseNumber = leadingNumber(items.at(1).text);
    r.caseText = items.at(4).text;
    // The fourth item of block F, which applySiblingTransaction puts into ImN1(1). Its place moves
    // with the lengths of B and D: for "H20" the blocks K to E take 2 + 36 + 26 + 31 + 72 = 167
    // items, and 167 + 3 = 170.
    const std::size_t f4 = tag == "H10" ? 164 : tag == "H11" ? 167 : tag == "H16" ? 168 : 170;
    r.caseTextNo = leadingNumber(items.at(f4).text);
    r.location = items.at(8).text;
    // Item 416 is the second of block M, which starts at 415 for all tags that have it.
    if (later(tag)) r.location += items.at(416).text;
    return r;
}

// The positions follow the order in which applySiblingRental reads: items 0 and 1 are name and
// number, and ImT_S05_1(1) starts at item 2, so item 19 is what the card shows in ImT_S05_1(18).
SiblingListRow siblingRentalRow(const std::vector<T_sisan::TextField>& items, const std::string& tag) {
    SiblingListRow r;
    const bool short20 = tag >= "H11" && tag <= "H19";
    r.caseName = items.at(0).text;
    r.caseNumber = leadingNumber(items.at(1).text);
    r.use = items.at(19).text;
    r.caseText = items.at(3).text;
    r.caseTextNo = leadingNumber(items.at(short20 ? 54 : 55).text);
    r.postalCode = items.at(8).text;
    r.appraiser = items.at(4).text;
    r.appraiserCode = leadingNumber(items.at(short20 ? 107 : 108).text);
    return r;
}

void applySiblingTransaction(int kind, const std::vector<T_sisan::TextField>& items, const std::string& tag, forms::Form& form,
                             forms::Form* supplement) {
    if (static_cast<int>(items.size()) != siblingTransactionItems(tag))
        throw T_sisan::TextRecordError("項目の数が正しくありません。");
    // Done before the card is cleared, so that a damaged record costs the user nothing already on
    // the card. M0 is tested as well, although the walk below skips it.
    for (std::size_t i : integerItems(tag)) {
        double v = 0;
        if (!wholeNumber(items.at(i).text, v)) throw T_sisan::TextRecordError("整数の項目が正しくありません（" + items.at(i).text + "）。");
    }
    const bool t2 = kind == 2;
    // The two kinds hold the same item in differently numbered boxes: the first number is for kind
    // 2's counterpart, the second for kind 2 itself.
    auto pick = [t2](int a, int b) { return t2 ? b : a; };
    cases::ClearTransactionCard(kind, form, supplement, 1);
    Card card{form, supplement};
    Cursor in(items);
    // The guards last until the function returns, so the recalculation at the end still runs under
    // them. The supplement's is held by pointer because there may be no supplement.
    forms::Form::Loading quiet(form);
    std::unique_ptr<forms::Form::Loading> quietSupplement =
        supplement ? std::make_unique<forms::Form::Loading>(*supplement) : nullptr;

    // K
    card.key("ImT1", 0, in.text());
    card.keyNumber("ImN1", 0, in.number());
    // B
    const double areaBasis = in.integer();
    in.skip();
    card.key("ImT1", 1, in.text());
    card.text(pick(60, 61), in.text());
    in.skip(2);
    // Kept beyond its own box: block M joins it to the printed place name.
    const std::string location = in.text();
    card.text(pick(59, 37), location);
    card.text(pick(96, 104), in.text());
    card.text(pick(97, 105), in.text());
    in.skip(2);
    const std::string districtKind = in.text();
    if (t2) Sou_jirei::SetChiikiKubunT02(form, districtKind);
    else Sou_jirei::SetChiikiKubunT01(form, districtKind);
    // Steers three later choices: which of two road items is shown, whether the second half of
    // block E replaces the first in the grid, and whether block J overrides block I.
    const bool prospective = districtKind == "宅地見込地" || districtKind == "宅地見込地（森林）";
    {
        const std::string type = in.text();
        // The trimmed text serves the comparisons only; the box further down receives the item as
        // it was written.
        const std::string t = trimRight(type);
        if (auto* o = dynamic_cast<forms::OptionButton*>(form.find("Option1", 2))) o->setValue(true);
        card.text(9, t == "底地" ? "底地" : t == "借地権" ? "借地権単独" : "");
        card.text(14, t == "区分地上権" ? "地上権" : t == "借地権" ? "借地権" : "", true);
        card.text(pick(61, 64), type);
    }
    card.text(pick(62, 65), in.text());
    in.skip(2);
    {
        const std::string era = in.text();
        card.text(pick(104, 110), era);
        card.text(2, era, true);
    }
    const std::string structure = in.text();
    const std::string otherStructure = in.text();
    (void)otherStructure;  // the other structure does not enter the card's wording
    card.text(21, in.text(), true);
    // Held back with the year, month and day of block F, because a contract date in block M may
    // take their place.
    const std::string transactionEra = in.text();
    in.skip();
    {
        // Separate declarations fix the reading order. As arguments of one call the four reads
        // could run in any order and swap the items.
        const std::string presence = in.text(), circumstance = in.text(), ignored = in.text(), content = in.text();
        if (t2) Sou_jirei::SetJijouT02(form, supplement, presence, circumstance, ignored, content);
        else Sou_jirei::SetJijouT01(form, supplement, presence, circumstance, ignored, content);
    }
    in.skip(8);
    if (tag >= "H11") {
        in.skip();
        card.text(pick(98, 106), in.text());
    }
    // C
    const std::string landUse = in.text();
    card.text(pick(63, 66), in.text());
    if (auto* c = dynamic_cast<forms::CheckBox*>(form.find("SSCheck1", 0))) c->setValue(in.integer() == 1 ? 1 : 0);
    card.text(pick(64, 67), in.text());
    card.text(pick(65, 68), in.text());
    card.text(15, Sou_jirei::NormalizeHosou(in.text()));
    card.text(16, in.text());
    card.text(17, in.text());
    card.text(18, Sou_jirei::NormalizeSekkin(in.text()));
    card.text(22, in.text());
    card.text(23, in.text());
    card.text(pick(67, 72), in.text());
    card.text(pick(66, 71), in.text());
    card.text(pick(27, 76), in.text());
    card.text(pick(86, 77), in.text());
    // Kind 2 shows no such item, but it still has to be consumed to keep the following ones in
    // step.
    if (t2) in.skip();
    else card.text(87, in.text());
    card.text(pick(30, 5), in.text());
    card.text(pick(32, 39), in.text());
    in.skip();
    {
        const std::string ground = in.text();
        if (t2) {
            card.text(36, ground);
        } else {
            card.text(41, ground);
            card.text(42, ground);
        }
    }
    in.skip();
    if (t2) {
        in.skip(3);
    } else {
        card.text(35, Sou_jirei::NormalizeSuidouGas(in.text()));
        card.text(37, Sou_jirei::NormalizeSuidouGas(in.text()));
        card.text(36, Sou_jirei::NormalizeSuidouGas(in.text()));
    }
    {
        const std::string nuisance = in.text();
        card.text(pick(38, 49), Sou_jirei::NormalizeNashi(nuisance));
        // Looks at what the box holds after normalizing: the original wording goes into the second
        // box unless the first one says 無.
        if (card.textOf(pick(38, 49)) != "無") card.text(pick(39, 52), nuisance);
    }
    card.text(pick(43, 60), trimRight(characters(in.text(), 0, 32)));
    // D
    in.skip(3);
    card.text(53, Sou_jirei::NormalizeKakuchiKeijou(in.text()));
    card.text(54, Sou_jirei::NormalizeSettou(in.text()));
    card.text(pick(77, 87), in.text());
    card.text(pick(78, 88), in.text());
    card.text(pick(80, 90), in.text());
    card.text(pick(81, 91), in.text());
    card.text(pick(83, 93), in.text());
    card.text(pick(84, 94), in.text());
    in.skip();
    {
        const std::string other = in.text();
        // One long text is spread over boxes of 30 characters. With 70 characters, kind 1 gets 30,
        // 30 and 10; kind 2 has two boxes, so what follows character 60 is not carried over.
        card.text(56, characters(other, 0, 30));
        card.text(57, characters(other, 30, 30));
        if (!t2) card.text(58, characters(other, 60, 30));
    }
    card.text(46, Sou_jirei::NormalizeKuikiKubun(in.text()));
    card.text(47, Sou_jirei::NormalizeJunkou(in.text()));
    // Kept for block H, which passes each pair on together with a figure read there.
    std::string districts[3][2];
    for (int k = 0; k < 3; ++k) {
        const int base = pick(68, 78) + 3 * k;
        districts[k][0] = in.text();
        card.text(base, districts[k][0]);
        card.text(base + 1, in.text());
        districts[k][1] = in.text();
        card.text(base + 2, districts[k][1]);
    }
    card.text(48, Sou_jirei::NormalizeJunbou(in.text()));
    if (tag >= "H16") in.skip();
    in.skip();
    if (tag >= "H11") in.skip();
    if (!oldest(tag)) {
        // Both items are consumed whichever one is shown.
        const std::string road = in.text(), prospectiveRoad = in.text();
        card.text(pick(102, 111), prospective ? prospectiveRoad : road);
    }
    if (auto* c = dynamic_cast<forms::CheckBox*>(form.find("Check1", 0))) c->setValue(in.integer() == 1 ? 1 : 0);
    // E
    forms::Grid* grid = card.grid();
    for (int half = 0; half < 2; ++half)
        for (int row = 1; row <= 12; ++row)
            for (int col : {1, 3, 4}) {
                // Read even when it is not written: the block is 2 x 12 x 3 = 72 items in every
                // record. The second half goes over the same cells as the first.
                const std::string& v = in.text();
                if (grid && (half == 0 || prospective)) grid->SetText(col, row, v);
            }
    // F
    in.skip();
    const double prefecture = in.number();
    card.number(pick(64, 71), prefecture);
    const double city = in.number();
    card.number(pick(65, 72), city);
    const std::string printName =
        PRINT_V7::GetMasterPrintText(1, text::wholeNumber<int>(prefecture).value_or(0),
                                     text::wholeNumber<long>(city).value_or(0), "");
    card.text(pick(88, 101), printName);
    card.keyNumber("ImN1", 1, in.number());
    in.skip(3);
    {
        const double f8 = in.number(), f9 = in.number(), f10 = in.number();
        // With f8 = 120, f9 = 110 and f10 = 10, a basis of 1 gives 110 and any other basis 100.
        // The difference is not held at zero.
        const double area = (areaBasis == 1 ? f8 : f9) - f10;
        card.number(10, area);
        card.number(25, area);
        card.number(7, area, true);
    }
    card.number(6, in.number());
    card.number(7, in.number());
    const double price = in.number();
    card.number(pick(0, 45), price);
    card.number(14, price, true);
    card.number(8, in.number());
    card.number(9, in.number());
    card.number(pick(1, 74), in.number());
    {
        const double v = in.number();
        card.number(5, v);
        card.number(25, CALCLIB::RoundByMode(v / 1000, CALCLIB::ModeHalfUp, 0), true);
    }
    {
        const double v = in.number();
        card.number(pick(96, 81), v);
        card.number(5, v, true);
    }
    {
        const double v = in.number();
        card.number(pick(97, 82), v);
        card.number(6, v, true);
    }
    in.skip();
    card.number(28, in.number());
    const double above = in.number();
    card.number(3, above, true);
    const double below = in.number();
    if (t2) {
        card.text(7, landUse);
    } else {
        auto whole = [](double v) { return core::writtenNumber(std::round(v)); };
        std::string floors;
        // With 3 above and 1 below the text is 地上, the 3, 地下, the 1 and then 階建; with 3 above
        // alone it is the 3 and 階建. When both are zero it stays empty, and without a structure
        // either the box reads 更地.
        if (above != 0 && below != 0) floors = "地上" + whole(above) + "地下" + whole(below);
        else if (above != 0) floors = whole(above);
        else if (below != 0) floors = "地下" + whole(below);
        if (!floors.empty()) floors += "階建";
        std::string use = trimRight(Sou_jirei::NormalizeKouzou(structure, structure)) + floors;
        card.text(7, use.empty() ? "更地" : use + "の敷地");
    }
    const double year = in.number(), month = in.number(), day = in.number();
    {
        // The sign becomes a word and the boxes get the size: -0.5 gives 低い and 0.5, while 0
        // leaves the word empty.
        const double x = in.number();
        card.text(12, x > 0 ? "高い" : x < 0 ? "低い" : "");
        card.number(12, std::fabs(x));
        card.number(22, std::fabs(x), true);
    }
    in.skip(8);
    // G
    card.number(13, in.number());
    in.skip();
    {
        const double g2 = in.number(), g3 = in.number();
        // The second figure stands in when the first is 0.
        card.number(17, g2 != 0 ? g2 : g3);
        card.text(24, "ｍ");
    }
    card.number(pick(44, 47), in.number());
    in.skip();
    if (t2) in.skip();
    else card.number(61, in.number());
    // The item is consumed in any case; a 0 writes neither figure nor unit, so no lone ｍ appears
    // beside an unfilled box.
    if (const double g7 = in.number(); g7 != 0) {
        card.number(pick(19, 0), g7);
        card.text(pick(31, 25), "ｍ");
    }
    if (const double g8 = in.number(); g8 != 0) {
        card.number(35, g8);
        card.text(pick(55, 42), "ｍ");
    }
    in.skip();
    // H
    in.skip(3);
    card.number(26, in.number());
    card.number(27, in.number());
    in.skip(3);
    card.number(pick(52, 55), in.number());
    card.number(pick(53, 56), in.number());
    card.number(pick(54, 57), in.number());
    in.skip();
    for (int k = 0; k < 3; ++k) {
        card.number(pick(46, 49) + 2 * k, in.number());
        const double figure = in.number();
        card.number(pick(47, 50) + 2 * k, figure);
        // Needs the pair stored in block D for the same k, so D has to be read first.
        if (!t2) Sou_jirei::SetKoudoChiku(form, districts[k][0], districts[k][1], figure);
    }
    card.number(21, in.number());
    card.number(pick(45, 48), in.number());
    card.number(22, in.number());
    card.number(23, in.number());
    in.skip(2);
    // I
    card.number(29, card.number(pick(0, 45)));
    auto buildUp = [&](bool apply, bool prospectiveBlock) {
        in.skip(2);
        auto put = [&](int i, double v) {
            if (apply) card.number(i, v);
        };
        put(30, in.number());
        put(pick(42, 24), in.number());
        put(31, in.number());
        if (prospectiveBlock) {
            put(32, 0);
        } else {
            put(32, in.number());
        }
        put(33, in.number());
        put(34, in.number());
        if (prospectiveBlock) {
            for (int i = 0; i < 3; ++i) put(pick(55, 58) + i, 0);
            for (int i = 0; i < 3; ++i) put(pick(58, 61) + i, in.number());
        } else {
            for (int i = 0; i < 6; ++i) put(pick(55, 58) + i, in.number());
        }
        if (!oldest(tag))
            for (int i = 0; i < 9; ++i) {
                const double v = in.number();
                // The nine boxes are filled from one block only: from J for a prospective
                // district, otherwise from I.
                if (prospectiveBlock ? apply : apply && !prospective) card.number(pick(78, 83) + i, v);
            }
        for (int row = 1; row <= 12; ++row)
            for (int col : {2, 5}) {
                const double v = in.number();
                if (apply && grid) grid->SetText(col, row, core::writtenNumber(v));
            }
    };
    buildUp(true, false);
    buildUp(prospective, true);
    // These copies have to follow both calls, so that they take the values of the block that won.
    card.number(40, card.number(30));
    if (t2) card.number(44, card.number(24));
    else card.number(43, card.number(42));
    card.number(39, card.number(31));
    card.number(38, card.number(33));
    // L
    in.skip(32);
    if (tag >= "H11") in.skip(2);
    in.skip(25);
    if (tag == "H10" || tag == "H11") in.skip(26);
    else if (tag >= "H16") in.skip(28);
    if (!oldest(tag)) in.skip(2);
    // M
    std::string contractEra;
    double cMonth = 0, cYear = 0, cDay = 0;
    if (later(tag)) {
        in.skip();
        card.text(pick(94, 102), in.text());
        card.text(2, KELMAR::StripLotNumber(printName + location));
        in.skip(4);
        contractEra = in.text();
        card.text(pick(99, 107), in.text());
        card.text(pick(100, 108), in.text());
        card.text(pick(101, 109), in.text());
        in.skip(10);
        // The contract date comes as month, year, day, unlike the year, month, day of block F.
        cMonth = in.number();
        cYear = in.number();
        cDay = in.number();
        in.skip();
        for (int i = 0; i < 6; ++i) card.number(pick(72, 75) + i, in.number());
        in.skip(3);
        card.text(pick(79, 89), in.text());
        card.text(pick(82, 92), in.text());
        card.text(pick(85, 95), in.text());
        in.skip(10);
        card.number(pick(63, 70), in.number());
        card.number(pick(62, 69), in.number());
    }
    if (tag >= "H30KO") in.skip();
    // The contract date where the record has one, else the transaction date.
    const bool contract = later(tag) && (!contractEra.empty() || cMonth != 0 || cYear != 0 || cDay != 0);
    // One date is taken as a whole and the two are never mixed: if only the contract month is
    // filled, the year and day become 0 rather than those of the transaction.
    card.text(8, contract ? contractEra : transactionEra);
    card.number(2, contract ? cYear : year);
    card.number(3, contract ? cMonth : month);
    card.number(4, contract ? cDay : day);
    // The length was right at the start, so a difference here means that the walk and
    // siblingTransactionItems disagree. The card has been filled by then, but not recalculated.
    if (in.at() != items.size()) throw T_sisan::TextRecordError("項目の数が正しくありません。");
    // Comes last because it has to find the boxes filled.
    SO_KEISAN::RecalculateCardForm(kind, form, supplement);
}

void applySiblingRental(const std::vector<T_sisan::TextField>& items, const std::string& tag, forms::Form& form,
                        bool cutLotNumber) {
    if (static_cast<int>(items.size()) != siblingRentalItems(tag)) throw T_sisan::TextRecordError("項目の数が正しくありません。");
    const bool short20 = tag >= "H10" && tag <= "H19";
    if (later(tag)) {
        // Position of the first item that the later tags add, 155 for "H23". It is tested before
        // the clearing below and read as the option code further down.
        const std::size_t classAt = 2 + 29 + 20 + (short20 ? 0 : 1) + 25 + 23 + 6 + 23 + 3 + 3 + 20;
        double v = 0;
        if (!wholeNumber(items.at(classAt).text, v))
            throw T_sisan::TextRecordError("事例区分が正しくありません（" + items.at(classAt).text + "）。");
    }
    // An older record lacks whole steps: those boxes and codes start empty, not with the last case.
    Sou_jirei::ClearS05Card();
    // A reference into the shared case state: a copy would leave the codes of the previous case
    // standing.
    auto& codes = cases::caseState().TextCodesS05;
    for (auto& row : codes.cells) row.fill(0);
    Cursor in(items);
    forms::Form::Loading quiet(form);
    auto text = [&](const char* box, int i, const std::string& v) {
        if (auto* b = dynamic_cast<forms::TextBox*>(form.find(box, i))) b->setText(v);
    };
    auto number = [&](const char* box, int i, double v) {
        if (auto* b = dynamic_cast<forms::NumberBox*>(form.find(box, i))) b->setValue(v);
    };
    text("ImT_S05_1", 0, in.text());
    number("ImN_S05_1", 0, in.number());
    for (int i = 1; i <= 29; ++i) {
        std::string v = in.text();
        if (i == 8 && cutLotNumber) v = KELMAR::StripLotNumber(v);
        // Blanks are removed on both sides before these three are converted; the matching codes 24
        // to 26 also take a conversion of their own further down.
        if (i >= 24 && i <= 26) v = KELMAR::PresenceText(trimBoth(v));
        text("ImT_S05_1", i, v);
    }
    for (int i = 0; i <= 19; ++i) text("ImT_S05_2", i, in.text());
    // Only the chosen branch is evaluated, so a record without this item empties the box and
    // leaves the cursor where it is.
    text("ImT_S05_2", 20, short20 ? std::string() : in.text());
    for (int i = 1; i <= 25; ++i) number("ImN_S05_1", i, in.number());
    for (int i = 0; i <= 22; ++i) number("ImN_S05_2", i, in.number());
    for (int i = 0; i <= 5; ++i) number("ImN_S05_3", i, in.number());
    // Column 1 is filled from 1 to 29 in three runs, then column 2 from 0 to 19: 23 + 3 + 3 + 20
    // items.
    for (int i = 1; i <= 23; ++i) codes(i, 1) = in.number();
    for (int i = 24; i <= 26; ++i) codes(i, 1) = leadingNumber(KELMAR::FlagText01(in.text()));
    for (int i = 27; i <= 29; ++i) codes(i, 1) = in.number();
    for (int i = 0; i <= 19; ++i) codes(i, 2) = in.number();
    if (later(tag)) {
        const int code = text::wholeNumber<int>(in.integer()).value_or(-1);
        for (int i : {2, 3, 4})
            if (auto* o = dynamic_cast<forms::OptionButton*>(form.find("SSOption_S05_1", i)))
                o->setValue((code == 0 && i == 2) || (code == 1 && i == 3) || (code == 9 && i == 4));
        for (int i = 30; i <= 36; ++i) text("ImT_S05_1", i, in.text());
        for (int i = 30; i <= 36; ++i) codes(i, 1) = in.number();
        for (int i = 26; i <= 30; ++i) number("ImN_S05_1", i, in.number());
    }
    if (later(tag) && tag != "H23" && tag != "H23KO") {
        number("ImN_S05_2", 23, in.number());
        number("ImN_S05_2", 24, in.number());
    } else {
        // Tags without these two items get an explicit 0 and consume nothing.
        number("ImN_S05_2", 23, 0);
        number("ImN_S05_2", 24, 0);
    }
    if (tag >= "H30KO") in.skip();
    if (tag >= "KO2022") {
        number("ImN_S05_1", 31, in.number());
        number("ImN_S05_1", 32, in.number());
    }
    // Guards against the walk and siblingRentalItems drifting apart; card and codes have already
    // been changed when it throws.
    if (in.at() != items.size()) throw T_sisan::TextRecordError("項目の数が正しくありません。");
}

}  // namespace backup
