/*
 * Prints the case cards of golf-course lands, from the land list by column and from the case list
 * by row. Transaction cards all pass through printSlot, which finds the case key on the land's
 * page and leaves the sheet to SO_JRI_PRN. The published-price cards work differently: here the
 * code opens the AG-2 page itself, strikes out the half that has no card, lets PrintAG2 fill the
 * open page and closes it. That order of open, fill and end has to be kept, as all steps work on
 * the same page object.
 */
#include "print/factory_golf/SO_PRN_06.h"

#include <exception>

#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "output/print_engine.h"
#include "output/print_settings.h"
#include "platform/report/page.h"
#include "platform/dao/database.h"
#include "print/cases/case_sheets.h"
#include "store/creator.h"
#include "store/page_databases.h"

namespace {

// The three column groups share these letters, counted from the start of each group. Column 11,
// headed (ロ), is the second of its group and prints with "ｂ".
const char* const kGolfLetters[] = {"ａ", "ｂ", "ｃ"};
constexpr int kGolfCostSlots[3][2] = {{1, 1}, {4, 11}, {7, 21}};
// Used for both SO_34 and SO_33. The second value steps by 11 here but by 10 in the cost table
// above, so the cost page needs its own.
constexpr int kGolfPageSlots[3][2] = {{1, 1}, {4, 12}, {7, 23}};
constexpr int kGolfCardColumn = 17;
// The halves of the AG-2 page: the 公示地 card's on the left, the 基準地 card's on the right.
constexpr long kGolfLeftStrike[4] = {2000, 19300, 12000, 2200};
// The left line shifted by 10000: it starts at 12000, where the left half ends, and has the same
// two heights.
constexpr long kGolfRightStrike[4] = {12000, 19300, 22000, 2200};

// The column numbers are repeated as ranges in landStatus and printLandCell and as group starts 7,
// 10 and 13 in the page printers, so they have to change together.
const print::SeriesCardConfig& golfCardConfig() {
    static const print::SeriesCardConfig config{
        "SO_PRN_06",
        "事例カード（ゴルフ場用地等）印刷",
        5,
        6,
        17,
        // The three pages' slots are headed by their own letters, as the legend below the list names
        // them: (Ａ)-(Ｃ) G-2-1, (イ)-(ハ) G-2-2, (Ｘ)-(Ｚ) G-3.
        {{7, "AG-1-1 (Ａ)", "AG-1-1(A)"},
         {8, "AG-1-1 (Ｂ)", "AG-1-1(B)"},
         {9, "AG-1-1 (Ｃ)", "AG-1-1(C)"},
         {10, "AG-1-1 (イ)", "AG-1-1(ｲ)"},
         {11, "AG-1-1 (ロ)", "AG-1-1(ﾛ)"},
         {12, "AG-1-1 (ハ)", "AG-1-1(ﾊ)"},
         {13, "AG-1-1 (Ｘ)", "AG-1-1(X)"},
         {14, "AG-1-1 (Ｙ)", "AG-1-1(Y)"},
         {15, "AG-1-1 (Ｚ)", "AG-1-1(Z)"},
         {16, "AG-2転換", "AG-2"},
         {17, "AG-2 (公基)", "AG-2(公基)"}},
        {{"取引事例(ゴルフ場用地)", "SO_T03.MDB", false, "AG-1-1"},
         {"(ゴルフ場用地)公示地・基準地カード", "SO_K04.MDB", true, "AG-4-1"}},
        forms::rgb(0, 0, 192),
        {"AG-1-1　取引事例カード", "AG-1-2　取引事例カード（付表）", "AG-2　公示地・基準地カード",
         "(Ａ),(Ｂ),(Ｃ)　G-2-1　原価法", "(イ),(ロ),(ハ)　G-2-2　取引事例比較法", "(Ｘ),(Ｙ),(Ｚ)　G-3　標準宅地調書"}};
    return config;
}

// Taking the array by reference to four values makes the compiler refuse a line with a missing
// coordinate.
void strikeHalf(MduPrint_V7::Page& page, const long (&line)[4]) { MduPrint_V7::DrawLine(page, line[0], line[1], line[2], line[3]); }

// Gives back an open page. The caller has to pass it to endGolfCardPage once strikes and card
// contents are on it.
MduPrint_V7::Page openGolfCardPage(int printMode, int duplex, int binding) {
    MduPrint_V7::Page page;
    long bx = 500, by = -300;
    MduPrint_V7::OpenTemplatePage(page, MduPrint_V7::TemplatePath("AG-2.crf"), printMode, bx, by, duplex, 0, true, true,
                                  "", 0, binding);
    MduPrint_V7::SetDefaultPageFont(page);
    return page;
}

// Must come last for a page: it draws the layer and then ends the page, so later output would no
// longer belong to it.
void endGolfCardPage(MduPrint_V7::Page& page, int printMode) {
    MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
    MduPrint_V7::EndTemplatePage(page, printMode);
}

// Answers whether the card is really in the database, not merely whether the slot names one. An
// empty key, a database that doesn't open and a failed query all give false, and the caller then
// strikes out that half.
bool golfCardExists(const std::string& name, double number) {
    if (name.empty() && number == 0) return false;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, store::valuationFilePath("SO_K04.MDB"))) return false;
    bool found = false;
    try {
        // Name and number are passed as parameters, so a quotation mark in a name can't break the
        // statement.
        found = !db.openRecordset("SELECT 管理名 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {name, number}).Eof();
    } catch (const std::exception&) {
    }
    KELMAR::CloseDatabase(db);
    return found;
}

}  // namespace

SO_PRN_06::SO_PRN_06() : SeriesCardScreen(golfCardConfig()) {}

// Golf lands have no class or method restrictions in this screen, so a mark is set without any
// test, here and in the column command below.
void SO_PRN_06::SET_CELL_ON(int col, int row) { vaSpread1.SetText(col, row, "1"); }

void SO_PRN_06::SET_COL_CHECK(int col, bool on) {
    for (int y = 1; y <= vaSpread1.MaxRows(); ++y) vaSpread1.SetText(col, y, on ? "1" : "0");
}

// Column 16 gets no status text and printLandCell has no branch for it, so it answers nullptr here
// and 0 pages there.
const char* SO_PRN_06::landStatus(int col) const {
    if (col >= 7 && col <= 15) return " 【Ｇ－１】 ";
    if (col == kGolfCardColumn) return " 【ＡＧ－２（公基）】 ";
    return nullptr;
}

int SO_PRN_06::printLandCell(int col, int, const std::string& number, int duplex, int binding) {
    if (col >= 7 && col <= 9) return PRN_G_2_1(number, col, duplex, true, binding);
    if (col >= 10 && col <= 12) return PRN_G_2_2(number, col, duplex, true, binding);
    if (col >= 13 && col <= 15) return PRN_G_3(number, col, duplex, true, binding);
    if (col == kGolfCardColumn) return PRN_AG_2_KOUKI(number, duplex, true, binding);
    return 0;
}

// The group's first column serves twice: for finding the slot and for choosing the letter. For
// column 8 with first 7 the offset is 1, which means the letter "ｂ" and, on the cost page, the
// pair {4, 11}.
int SO_PRN_06::printSlot(const char* page, const int (&pairs)[3][2], int first, const std::string& number, int col,
                         int duplex, int binding) {
    std::string name;
    double caseNumber = 0;
    // A slot without a case ends here with 0 pages, before any sheet is started.
    if (!columnSlotKey(page, pairs, 3, first, col, number, name, caseNumber)) return 0;
    return SO_JRI_PRN::SheetPagesAdded([&] {
        SO_JRI_PRN::PrintAG11(this, name, caseNumber, number, kGolfLetters[col - first], PrintMode, quality(), duplex, true,
                              binding);
    });
}

int SO_PRN_06::PRN_G_2_1(const std::string& number, int col, int duplex, bool, int binding) {
    return printSlot("SO_32", kGolfCostSlots, 7, number, col, duplex, binding);
}

int SO_PRN_06::PRN_G_2_2(const std::string& number, int col, int duplex, bool, int binding) {
    return printSlot("SO_34", kGolfPageSlots, 10, number, col, duplex, binding);
}

// The G-3 columns start at 13 and read SO_33 with the same pairs as G-2-2.
int SO_PRN_06::PRN_G_3(const std::string& number, int col, int duplex, bool, int binding) {
    return printSlot("SO_33", kGolfPageSlots, 13, number, col, duplex, binding);
}

int SO_PRN_06::PRN_AG_2_KOUKI(const std::string& number, int duplex, bool, int binding) {
    QvGlobal::GetPaperScale(name());
    if (!QvGlobal::FileExists(store::valuationFilePath("SO_K04.MDB"))) return 0;
    std::string names[2];
    double numbers[2] = {0, 0};
    // Without a first case the land gets no sheet at all, even if the second slot is filled. A
    // missing second case only leads to a struck half.
    if (!slotKey("SO_37", number, 1, 1, names[0], numbers[0])) return 0;
    slotKey("SO_37", number, 19, 26, names[1], numbers[1]);
    // Both slots share one sheet: a slot without its card has its half struck through.
    auto page = openGolfCardPage(PrintMode, duplex, binding);
    QvGlobal::GetPaperScale(name());
    // Slot 0 is the left half and slot 1 the right. A strike doesn't skip the card: PrintAG2 is
    // called for both slots on the same page.
    for (int i = 0; i < 2; ++i) {
        if (!golfCardExists(names[i], numbers[i])) strikeHalf(page, i == 0 ? kGolfLeftStrike : kGolfRightStrike);
        SO_JRI_PRN::PrintAG2(this, &page, names[i], numbers[i], number, 0, PrintMode, duplex, true, binding);
    }
    endGolfCardPage(page, PrintMode);
    // Two cards on one sheet count as one page, so the answer is fixed rather than measured with
    // SheetPagesAdded.
    return 1;
}

// Prints the single card named on SO_33 at (15, 77), while two flags of the same land decide which
// half stays open. All reading is done before the page is opened, so an early return leaves no
// page unfinished.
int SO_PRN_06::PRN_AG_2(const std::string& number, int duplex, bool, int binding) {
    if (!QvGlobal::FileExists(store::valuationFilePath("SO_K04.MDB"))) return 0;
    std::string name;
    double caseNumber = 0;
    if (!slotKey("SO_33", number, 15, 77, name, caseNumber)) return 0;
    bool published = false, benchmark = false;
    {
        dao::Database db;
        if (!KELMAR::OpenDatabase(db, SOU_SOUZO::PageDatabasePath("SO_33"))) return 0;
        try {
            // If reading fails, a flag not yet read stays false. With both false neither half is
            // struck and the card is still printed.
            published = GET_DATA_DBL(db, "実数テーブル", number, 3, 0) != 0;
            benchmark = GET_DATA_DBL(db, "実数テーブル", number, 3, 1) != 0;
        } catch (const std::exception&) {
        }
        KELMAR::CloseDatabase(db);
    }
    auto page = openGolfCardPage(PrintMode, duplex, binding);
    // A published-price card stands on the left, so the right half is struck. If both flags are
    // set, the published one wins.
    if (published) strikeHalf(page, kGolfRightStrike);
    else if (benchmark) strikeHalf(page, kGolfLeftStrike);
    SO_JRI_PRN::PrintAG2(this, &page, name, caseNumber, number, 0, PrintMode, duplex, true, binding);
    endGolfCardPage(page, PrintMode);
    return 1;
}

const char* SO_PRN_06::caseStatus(const print::CardKind& kind) const {
    return kind.cards ? " 【ＡＧ－２】 " : " 【Ｇ－１】 ";
}

int SO_PRN_06::printCase(const print::CardKind& kind, int row, const std::string& name, double number,
                         const std::string& lands) {
    const std::string mark = vaSpread2.GetText(kCaseMark, row);
    // Only cards need the class word from the list, since it decides which half is struck; a
    // transaction case takes the mark as its letter instead.
    if (kind.cards) return PRN2_AG_2(name, number, lands, mark, vaSpread2.GetText(kCaseClass, row), 0, true);
    return PRN2_G_2_1(name, number, lands, mark, 0, true);
}

int SO_PRN_06::PRN2_G_2_1(const std::string& name, double number, const std::string& lands, const std::string& mark,
                          int, bool) {
    return SO_JRI_PRN::SheetPagesAdded([&] { SO_JRI_PRN::PrintAG11(this, name, number, lands, mark, PrintMode, quality(), 0, true, 0); });
}

int SO_PRN_06::PRN2_AG_2(const std::string& name, double number, const std::string& lands, const std::string&,
                         const std::string& classWord, int, bool) {
    // The parameter name hides the screen's method of the same name, so this-> is needed to reach
    // the method.
    QvGlobal::GetPaperScale(this->name());
    // Cards from the case list are opened with duplex and binding 0. A class word other than the
    // two tested below leaves both halves unstruck.
    auto page = openGolfCardPage(PrintMode, 0, 0);
    QvGlobal::GetPaperScale(this->name());
    // The half of the other class is struck: a 基準地 card prints on the right.
    if (classWord == "基準地") strikeHalf(page, kGolfLeftStrike);
    else if (classWord == "公示地") strikeHalf(page, kGolfRightStrike);
    SO_JRI_PRN::PrintAG2(this, &page, name, number, lands, 0, PrintMode, 0, true, 0);
    endGolfCardPage(page, PrintMode);
    return 1;
}
