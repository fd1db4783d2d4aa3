/*
 * Prints the case cards of large-factory lands and decides which cells of the land list may be
 * marked. The column number is the thread through it: the configuration gives a card slot its
 * column, the marking methods test that column against the land's class and locks, and
 * printLandCell turns it into a printer call that looks up the case key on the land's page and
 * hands it to SO_JRI_PRN. lockLandCells sets the locks that the marking methods ask for, so it has
 * to run before them. The second list goes through printCase, where the case key is already known.
 */
#include "print/factory_golf/SO_PRN_04.h"

#include <exception>
#include <map>

#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "print/cases/case_sheets.h"
#include "print/cases/income_sheets.h"
#include "store/creator.h"
#include "store/page_databases.h"
#include "platform/text/whole_number.h"

namespace {

const char* const kFactoryLetters[] = {"ａ", "ｂ", "ｃ", "ｄ", "ｅ"};
// One pair per transaction slot in the order of columns 7 to 11, stepping by 3 and by 12: the
// third slot, column 9, has {7, 25}. The leasehold pairs below step by 3 and by 11, so the two
// tables can't stand in for each other.
constexpr int kFactoryTransactionSlots[5][2] = {{1, 1}, {4, 13}, {7, 25}, {10, 37}, {13, 49}};
constexpr int kFactoryLeaseholdSlots[3][2] = {{1, 1}, {4, 12}, {7, 23}};
// These numbers repeat columns of the configuration table below. Moving a column there means
// changing these constants and the literal ranges 7-11 and 12-14 in the methods too.
constexpr int kFactoryDirectColumn = 15, kFactoryIndirectColumn = 17, kFactoryCardColumn = 19;

// Built on the first call and kept until the program ends, so the reference handed to the base
// constructor stays valid.
const print::SeriesCardConfig& factoryCardConfig() {
    static const print::SeriesCardConfig config{
        "SO_PRN_04",
        "事例カード（大規模工場用地）印刷",
        4,
        4,
        19,
        {{7, "AF-1-1 (a）", "AF-1-1(A)"},
         {8, "AF-1-1 （b）", "AF-1-1(B)"},
         {9, "AF-1-1 （c）", "AF-1-1(C)"},
         {10, "AF-1-1 （d）", "AF-1-1(D)"},
         {11, "AF-1-1 （e）", "AF-1-1(E)"},
         {12, "AF-1-2 （a）", "AF-1-2(X)"},
         {13, "AF-1-2 （b）", "AF-1-2(Y)"},
         {14, "AF-1-2 （c）", "AF-1-2(Z)"},
         {15, "AF-2-1,2(直）", "AF-2-1,2(直)"},
         {16, "AF-2-1,2(残）", "AF-2-1,2(残)"},
         {17, "AF-3-1,2(間）", "AF-3-1,2(間)"},
         {18, "AF-3-1,2(残）", "AF-3-1,2(残)"},
         {19, "AF-4 (公基）", "AF-4(公基)"}},
        {{"取引事例(大規模工場用地)", "SO_T02.MDB", false, "AF-1-1"},
         {"(大規模工業用地)公示地・基準地カード", "SO_K03.MDB", true, "AF-4-1"}},
        forms::rgb(0, 128, 0),
        {"AF-1-1　取引事例カード", "AF-1-2　取引事例カード（付表）", "AF-2-1,2　純収益算定・直接法",
         "AF-3-1,2　収益事例(間接法)", "AF-4　公示地・基準地カード"}};
    return config;
}

// Columns 12 to 14 are the AF-1-2 slots, 16 and 18 the two income columns marked 残. They depend on
// the land's class, while 15 and 17 depend on its calculation method.
bool factoryLeaseholdColumn(int col) { return (col >= 12 && col <= 14) || col == 16 || col == 18; }

// Strips half-width and full-width blanks from both ends. The text is handled as bytes: a
// half-width blank takes one, a full-width blank three. A full-width blank, "Ａ" and a half-width
// blank make 7 bytes, of which the 3 of "Ａ" remain.
std::string factoryTrimmed(std::string s) {
    const auto blank = [](const std::string& t, std::size_t at) {
        return t.compare(at, 1, " ") == 0 || t.compare(at, 3, "　") == 0;
    };
    while (!s.empty() && blank(s, 0)) s.erase(0, s[0] == ' ' ? 1 : 3);
    // The size test comes before the subtraction because size() is unsigned and would wrap round
    // on a text shorter than three bytes.
    while (!s.empty() && (s.back() == ' ' || (s.size() >= 3 && s.compare(s.size() - 3, 3, "　") == 0)))
        s.erase(s.size() - (s.back() == ' ' ? 1 : 3));
    return s;
}

// 土地区分 of a large-factory transaction case; -1 when the master or the case is missing.
int factoryTransactionDivision(const std::string& name, double number) {
    return print::CardCaseDivision(store::valuationFilePath("SO_T02.MDB"), name, number);
}

}  // namespace

SO_PRN_04::SO_PRN_04() : SeriesCardScreen(factoryCardConfig()) {}

bool SO_PRN_04::survey(int row) const { return vaSpread1.GetText(kColClass, row) == "Ｉ"; }

// Applies the same two conditions as refuseClick but without a message: a refused cell simply
// keeps the value it had.
void SO_PRN_04::SET_CELL_ON(int col, int row) {
    if (factoryLeaseholdColumn(col) && survey(row)) return;
    if ((col == kFactoryDirectColumn || col == kFactoryIndirectColumn) && Locked(col, row)) return;
    vaSpread1.SetText(col, row, "1");
}

// Clearing writes "0" to every row without a test. Marking skips the rows that don't qualify and
// leaves their cells as they are, so an earlier mark there is not removed.
void SO_PRN_04::SET_COL_CHECK(int col, bool on) {
    for (int y = 1; y <= vaSpread1.MaxRows(); ++y) {
        if (!on) {
            vaSpread1.SetText(col, y, "0");
            continue;
        }
        // The column command marks a leasehold column only where the land is evaluated (Ａ).
        if (factoryLeaseholdColumn(col) && factoryTrimmed(vaSpread1.GetText(kColClass, y)) != "Ａ") continue;
        // The income columns follow the locks set by lockLandCells: a land with method 1 can be
        // marked in column 15 but not in 17.
        if ((col == kFactoryDirectColumn || col == kFactoryIndirectColumn) && Locked(col, y)) continue;
        vaSpread1.SetText(col, y, "1");
    }
}

// Answers true when the click must not mark the cell, after telling the user why. The class is
// tested first, and the two conditions never meet in one column, so at most one message appears.
bool SO_PRN_04::refuseClick(int col, int row) {
    if (factoryLeaseholdColumn(col) && survey(row)) {
        forms::MsgBox("この宅地は、評価区分が調査報告の為必要ありません！", forms::vbExclamation);
        return true;
    }
    if ((col == kFactoryDirectColumn || col == kFactoryIndirectColumn) && Locked(col, row)) {
        const int other = col == kFactoryDirectColumn ? kFactoryIndirectColumn : kFactoryDirectColumn;
        // The state of the other income column picks the text. With method 2 only column 15 is
        // locked, so a click there names the indirect method; with neither method both columns are
        // locked and the message says that no calculation is possible.
        forms::MsgBox(Locked(other, row)           ? "この宅地は、算定方法が算定不可能の為必要ありません！"
                      : col == kFactoryDirectColumn ? "この宅地は、算定方法が間接法の為必要ありません！"
                                             : "この宅地は、算定方法が直接法の為必要ありません！",
                      forms::vbExclamation);
        return true;
    }
    return false;
}

// Expects the land numbers in list order, since numbers[i] belongs to row i + 1. Missing database,
// failed opening and land without a record all end as method 0, which locks both income columns.
void SO_PRN_04::lockLandCells(const std::vector<std::string>& numbers) {
    // One read of the income page's methods for the whole list; a land without one has no method.
    std::map<std::string, int> methods;
    const std::string path = SOU_SOUZO::PageDatabasePath("SO_18");
    if (QvGlobal::FileExists(path)) {
        dao::Database db;
        if (KELMAR::OpenDatabase(db, path)) {
            try {
                // Land numbers are trimmed before they become keys, and emplace keeps the first
                // record if a land occurs twice. A null method, or one that gives no whole number,
                // is stored as 0.
                for (auto rs = db.openRecordset("SELECT 標準地番号, 算定方法 FROM 主テーブル"); !rs.Eof(); rs.MoveNext())
                    methods.emplace(KELMAR::NullToTrimmedText(rs["標準地番号"].value()),
                                    text::wholeNumber<int>(KELMAR::NullToZero(rs["算定方法"].value()).toDouble()).value_or(0));
            } catch (const std::exception&) {
                // A read that breaks off halfway must not leave some lands with a method and
                // others without, so the partial result is dropped and all lands are treated
                // alike.
                methods.clear();
            }
            KELMAR::CloseDatabase(db);
        }
    }
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        const auto it = methods.find(numbers[i]);
        const int method = it == methods.end() ? 0 : it->second;
        // Method 1 leaves the direct column open, 2 the indirect one. For any other value both
        // tests hold and both columns are locked.
        if (method != 2) lockCell(kFactoryIndirectColumn, row);
        if (method != 1) lockCell(kFactoryDirectColumn, row);
    }
}

// Answers nullptr for columns 15 to 18, the same columns for which printLandCell prints nothing
// and answers 0.
const char* SO_PRN_04::landStatus(int col) const {
    if (col >= 7 && col <= 11) return " 【ＡＦ－１－１】 ";
    if (col >= 12 && col <= 14) return " 【ＡＦ－１－２】 ";
    if (col == kFactoryCardColumn) return " 【ＡＦ－４－１】 ";
    return nullptr;
}

// The ranges here have to agree with the configuration and with landStatus. The card column also
// needs the land's kind from the list, because PRN_AF_4 prints for one kind only.
int SO_PRN_04::printLandCell(int col, int row, const std::string& number, int duplex, int binding) {
    if (col >= 7 && col <= 11) return PRN_AF_1_1(number, col, duplex, true, binding);
    if (col >= 12 && col <= 14) return PRN_AF_1_2(number, col, duplex, true, binding);
    if (col == kFactoryCardColumn) return PRN_AF_4(number, vaSpread1.GetText(kColKind, row), duplex, true, binding);
    return 0;
}

int SO_PRN_04::PRN_AF_1_1(const std::string& number, int col, int duplex, bool startFlag, int binding) {
    std::string name;
    double caseNumber = 0;
    // Without a case in the slot nothing is printed and the page count is 0. The letter below
    // comes from the same offset as the slot: column 9 gives index 2, "ｃ".
    if (!columnSlotKey("SO_17", kFactoryTransactionSlots, 5, 7, col, number, name, caseNumber)) return 0;
    return SO_JRI_PRN::SheetPagesAdded([&] {
        SO_JRI_PRN::PrintAF11(this, name, caseNumber, number, kFactoryLetters[col - 7], PrintMode, 1, quality(), duplex,
                              startFlag, binding);
    });
}

// Works like PRN_AF_1_1 but on SO_26 with three slots from column 12, so only the letters "ａ" to
// "ｃ" are reached.
int SO_PRN_04::PRN_AF_1_2(const std::string& number, int col, int duplex, bool startFlag, int binding) {
    std::string name;
    double caseNumber = 0;
    if (!columnSlotKey("SO_26", kFactoryLeaseholdSlots, 3, 12, col, number, name, caseNumber)) return 0;
    const char* letter = kFactoryLetters[col - 12];
    // Both sheets are printed inside one call of SheetPagesAdded, so the answer covers the second
    // sheet as well when division 2 or 3 adds it.
    return SO_JRI_PRN::SheetPagesAdded([&] {
        SO_JRI_PRN::PrintAF11(this, name, caseNumber, number, letter, PrintMode, 2, quality(), duplex, startFlag, binding);
        // A leasehold transaction has its second sheet.
        if (const int division = factoryTransactionDivision(name, caseNumber); division == 2 || division == 3)
            SO_JRI_PRN::PrintAF12(this, name, caseNumber, number, letter, PrintMode, duplex, startFlag, binding);
    });
}

int SO_PRN_04::PRN_AF_4(const std::string& number, const std::string& landKind, int duplex, bool startFlag,
                        int binding) {
    if (landKind != "大工場") return 0;
    if (!QvGlobal::FileExists(store::valuationFilePath("SO_K03.MDB"))) return 0;
    std::string names[2];
    double numbers[2] = {0, 0};
    // The first slot decides whether the land prints at all. The second is optional: the result of
    // its lookup isn't tested, and its name and number start out empty and 0.
    if (!slotKey("SO_21", number, 1, 1, names[0], numbers[0])) return 0;
    slotKey("SO_21", number, 19, 26, names[1], numbers[1]);
    return SO_JRI_PRN::SheetPagesAdded([&] {
        for (int i = 0; i < 2; ++i)
            SO_JRI_PRN::PrintAF4(this, names[i], numbers[i], number, 0, PrintMode, duplex, startFlag, binding);
    });
}

const char* SO_PRN_04::caseStatus(const print::CardKind& kind) const {
    return kind.cards ? " 【ＡＦ－４－１】 " : " 【ＡＦ－１－１】 ";
}

int SO_PRN_04::printCase(const print::CardKind& kind, int row, const std::string& name, double number,
                         const std::string& lands) {
    const std::string mark = vaSpread2.GetText(kCaseMark, row);
    // The literal kind satisfies the test in PRN2_AF_4, which answers 0 for any other word. The
    // cases of this list carry no kind of their own here.
    if (kind.cards) return PRN2_AF_4(name, number, lands, mark, "大工場", 0, true);
    return PRN2_AF_1_1(name, number, lands, mark, 0, true);
}

int SO_PRN_04::PRN2_AF_1_1(const std::string& name, double number, const std::string& lands, const std::string& mark,
                           int, bool) {
    return SO_JRI_PRN::SheetPagesAdded([&] { SO_JRI_PRN::PrintAF11(this, name, number, lands, mark, PrintMode, 0, quality(), 0, true, 0); });
}

int SO_PRN_04::PRN2_AF_4(const std::string& name, double number, const std::string& lands, const std::string&,
                         const std::string& landKind, int, bool) {
    if (landKind != "大工場") return 0;
    return SO_JRI_PRN::SheetPagesAdded([&] { SO_JRI_PRN::PrintAF4(this, name, number, lands, 0, PrintMode, 0, true, 0); });
}

int SO_PRN_04::PRN_AF_2(const std::string& number, int col, int, bool, int) {
    if (col != 15 && col != 16) return 0;
    std::string name;
    double caseNumber = 0;
    // Both income pages keep the direct-method case at (1, 1), so only the page differs between
    // columns 15 and 16.
    if (!slotKey(col == 15 ? "SO_18" : "SO_27", number, 1, 1, name, caseNumber)) return 0;
    return PRN2_AF_2(name, caseNumber, number, 0, true);
}

int SO_PRN_04::PRN_AF_3(const std::string& number, int col, int, bool, int) {
    if (col != 17 && col != 18) return 0;
    std::string name;
    double caseNumber = 0;
    // The income page keeps its indirect case at (2, 10); the leasehold income page at (1, 1).
    if (!slotKey(col == 17 ? "SO_18" : "SO_27", number, col == 17 ? 2 : 1, col == 17 ? 10 : 1, name, caseNumber))
        return 0;
    return PRN2_AF_3(name, caseNumber, number, 0, true);
}

int SO_PRN_04::PRN2_AF_2(const std::string& name, double number, const std::string& lands, int, bool) {
    // A case counts as absent only if the name is empty and the number is 0 together; a name with
    // number 0 is still printed.
    if (name.empty() && number == 0) return 0;
    return SO_JRI_PRN::SheetPagesAdded([&] {
        SO_JRI_PRN::PrintAF21(this, name, number, lands, PrintMode);
        SO_JRI_PRN::PrintAF22(this, name, number, lands, PrintMode);
    });
}

// Counterpart of PRN2_AF_2 for the indirect method, with the same test for an absent case and
// front and back counted together.
int SO_PRN_04::PRN2_AF_3(const std::string& name, double number, const std::string& lands, int, bool) {
    if (name.empty() && number == 0) return 0;
    return SO_JRI_PRN::SheetPagesAdded([&] {
        SO_JRI_PRN::PrintAF31(this, name, number, lands, PrintMode);
        SO_JRI_PRN::PrintAF32(this, name, number, lands, PrintMode);
    });
}
