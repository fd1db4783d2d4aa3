// How values get into the direct-method card (panes 0 and 2-5): where Enter goes, what a change
// re-runs, the breakdown grid's edit rules and row commands, the sentence pickers and the two expense
// worksheets of pane 4.
#include <map>
#include <string>
#include <utility>

#include "cases/card_clear.h"
#include "cases/case_state.h"
#include "cases/direct_method_cases.h"
#include "cases/flat_store.h"
#include "cases/ui/KAN_Kousokouka.h"
#include "cases/ui/Qv_SO_IJIKANRI.h"
#include "cases/ui/Qv_SO_S01.h"
#include "core/base/paths.h"
#include "core/base/general.h"
#include "core/common/calclib.h"
#include "core/common/kelmar_era.h"
#include "core/common/kelmar_land.h"
#include "core/common/print_v7_number.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "masters/case_master_lists.h"
#include "masters/commands.h"
#include "masters/lookups.h"
#include "masters/pick_rows.h"
#include "masters/ui/frmListBox_KAN.h"
#include "store/creator.h"
#include "platform/forms/message_box.h"

namespace direct_card_input {

// A focus target: an array of the card and an index (-1: MenuButton of that index, see below).
struct Target {
    // Has to be the control array's name as find() knows it; the names are compared as plain
    // strings.
    const char* array;
    int index;
};

// Enter from (array, index) when it is not the next index of the same array. The KEY numbers beside
// 標準地番号, the present use's row before the assumed building's, the position at the foot of pane 0,
// and the rates, months and figures each pane takes between the ones it works out, as the panes show
// them.
const std::map<std::pair<std::string, int>, Target>& enterTable() {
    // Built on the first call and kept. A field with no entry here goes to the next index of its
    // array in enterTarget, so just the departures from that order are listed.
    static const std::map<std::pair<std::string, int>, Target> t = [] {
        std::map<std::pair<std::string, int>, Target> m;
        // Gives several starting boxes one target. A second entry for the same box would replace
        // the first, since the map is assigned and not inserted into.
        auto add = [&](const char* from, std::initializer_list<int> indexes, Target to) {
            for (int i : indexes) m[{from, i}] = to;
        };
        const char* T1 = "ImT_S01_1";
        const char* N1 = "ImN_S01_1";
        add(T1, {0}, {N1, 0});
        add(T1, {1}, {N1, 1});
        add(T1, {2}, {N1, 4});
        add(T1, {5}, {N1, 6});
        add(T1, {6}, {N1, 7});
        add(T1, {7}, {N1, 8});
        add(T1, {8}, {N1, 10});
        add(T1, {11}, {T1, 17});
        add(T1, {13}, {N1, 14});
        add(T1, {14}, {N1, 20});
        add(T1, {15}, {T1, 16});
        add(T1, {16}, {"ImNumber1", 0});
        add("ImNumber1", {1}, {"MenuButton", 1});
        add(T1, {17}, {T1, 12});
        // Agrees with the fixed answer enterTarget gives for this box before it consults the
        // table; change both together.
        add(N1, {0}, {T1, 1});
        add(N1, {3}, {T1, 2});
        add(N1, {5}, {T1, 3});
        add(N1, {6}, {T1, 7});
        add(N1, {7}, {T1, 8});
        add(N1, {9}, {N1, 12});
        add(N1, {11}, {N1, 13});
        add(N1, {12}, {T1, 6});
        add(N1, {13}, {T1, 9});
        add(N1, {19}, {T1, 14});
        add(N1, {21}, {T1, 15});
        add(N1, {22}, {T1, 16});
        // Followed from box 2, the entries lead to 23, 3 and 5, by the default step to 6, then to
        // 25 and on to the pane's button. Removing one link sends the user into the box with the
        // next number instead.
        const char* N3 = "ImN_S01_3";
        const char* T3 = "ImT_S01_3";
        add(N3, {1}, {N3, 13});
        add(N3, {2}, {N3, 23});
        add(N3, {7}, {N3, 24});
        add(N3, {9}, {N3, 25});
        add(N3, {10}, {T3, 2});
        add(N3, {29}, {T3, 0});
        // A MenuButton target marks the last box of a pane. enterTarget relies on that to step
        // past a box that takes no typing.
        add(N3, {12, 25}, {"MenuButton", 3});
        add(N3, {13, 15}, {T3, 1});
        add(N3, {17}, {N3, 29});
        add(N3, {18}, {N3, 20});
        add(N3, {20}, {N3, 31});
        add(N3, {23}, {N3, 3});
        add(N3, {24}, {N3, 8});
        add(N3, {28}, {N3, 11});
        add(N3, {31}, {N3, 3});
        add(N3, {3}, {N3, 5});
        add(N3, {6}, {N3, 25});
        add(T3, {1}, {N3, 16});
        add(T3, {2}, {N3, 18});
        add(T3, {0}, {T3, 2});
        const char* N4 = "ImN_S01_4";
        add(N4, {1}, {N4, 19});
        add(N4, {5}, {N4, 20});
        add(N4, {6}, {N4, 8});
        add(N4, {8}, {N4, 10});
        add(N4, {11, 18}, {"MenuButton", 4});
        add(N4, {13}, {N4, 21});
        add(N4, {19}, {N4, 3});
        add(N4, {20}, {N4, 6});
        add(N4, {22}, {N4, 14});
        const char* N5 = "ImN_S01_5";
        const char* T5 = "ImT_S01_5";
        add(N5, {1}, {N5, 4});
        add(N5, {4}, {N5, 6});
        add(N5, {6}, {T5, 0});
        add(N5, {9}, {N5, 10});
        add(N5, {10}, {N5, 26});
        add(N5, {12}, {N5, 14});
        add(N5, {14}, {T5, 1});
        add(N5, {16}, {N5, 19});
        add(N5, {19}, {N5, 21});
        add(N5, {21}, {T5, 2});
        add(N5, {24}, {"MenuButton", 5});
        add(N5, {26}, {N5, 12});
        add(T5, {0}, {N5, 8});
        add(T5, {1}, {N5, 16});
        add(T5, {2}, {"MenuButton", 5});
        add("ImN_S01_6", {23}, {"ImN_S01_6", 27});
        add("ImN_S01_6", {27}, {"ImT_S01_6", 0});
        return m;
    }();
    return t;
}

std::string rowNumber(int r) { return PRINT_V7::FormatPattern(r, "###"); }

double gridNumber(forms::Grid& g, int c, int r) { return cases::leadingNumber(g.GetText(c, r)); }

// A moved cell: texts of columns 1, 2 and 5 as they are, numbers with 0 as empty.
std::string movedCell(forms::Grid& g, int c, int r) {
    if (c == 1 || c == 2 || c == 5) return g.GetText(c, r);
    const double v = gridNumber(g, c, r);
    return v == 0 ? std::string() : g.GetText(c, r);
}

// Carries one grid line over another, columns 1 to 15, and overwrites the target without asking. A
// caller shifting several lines must start at the end where the target is free.
void copyRow(forms::Grid& g, int from, int to) {
    for (int c = 1; c <= 15; ++c) g.SetText(c, to, movedCell(g, c, from));
}

void emptyRow(forms::Grid& g, int r) {
    for (int c = 1; c <= 15; ++c) g.SetText(c, r, "");
}

// Where a field's list comes from and what taking an entry writes.
enum class From { CaseMasters, CodeLists, ValuationFile, Fixed };
// Entry keeps the whole row text, Bytes its leading part. BytesAndCode also stores the row's code
// in TextCodesS01, and CodeIntoBox puts the code alone into a number box.
enum class Write { Entry, Bytes, BytesAndCode, CodeIntoBox };
struct PickRule {
    const char* array;
    int index;
    From from;
    const char* file;  // "%02d": the prefecture code of ImN_S01_1(2)
    // kind goes to the list as its type, and 2010 and 9000 also make OpenPickList pass large_.
    // bytes is a length in Shift_JIS bytes, not in characters.
    int kind, bytes;
    Write write;
    // Where the focus goes once an entry has been taken. For the grid the index is a column, and
    // the row stays the same.
    Target next;
    bool reopenOnly = false;  // opened by the reopen action only
    bool registers = false;   // the reopen action registers the typed text first
};

// The one place that says which fields have a list. Focus, double-click, typing and taking an
// entry all find their rule here, so a field added to the table gets the behaviour of its flags
// without further code, provided its array is wired in installInputMechanics.
const std::vector<PickRule>& pickRules() {
    static const std::vector<PickRule> r = {
        {"ImT_S01_1", 0, From::ValuationFile, "Qv_SO_S01.MDB", 2010, 40, Write::Entry, {"ImN_S01_1", 0}},
        {"ImT_S01_1", 1, From::CaseMasters, "MST_001.MDB", 2, 4, Write::BytesAndCode, {"ImN_S01_1", 1}},
        {"ImT_S01_1", 2, From::ValuationFile, "SO_02.MDB", 9000, 20, Write::Entry, {"ImT_S01_1", 3}, false, true},
        {"ImT_S01_1", 3, From::CaseMasters, "MST_004_%02d.MDB", 0, 20, Write::BytesAndCode, {"ImT_S01_1", 4}},
        {"ImT_S01_1", 4, From::CaseMasters, "MST_005_%02d.MDB", 2, 16, Write::BytesAndCode, {"ImT_S01_1", 5}},
        {"ImT_S01_1", 5, From::CaseMasters, "MST_008.MDB", 6, 24, Write::Bytes, {"ImT_S01_1", 6}, false, true},
        {"ImT_S01_1", 6, From::CaseMasters, "MST_008.MDB", 6, 24, Write::Bytes, {"ImN_S01_1", 6}, false, true},
        {"ImT_S01_1", 7, From::CodeLists, "CODE_042.MDB", 4, 6, Write::BytesAndCode, {"ImN_S01_1", 8}},
        {"ImT_S01_1", 8, From::CodeLists, "CODE_042.MDB", 4, 6, Write::BytesAndCode, {"ImN_S01_1", 10}},
        {"ImT_S01_1", 9, From::CodeLists, "CODE_041.MDB", 4, 10, Write::BytesAndCode, {"ImT_S01_1", 10}},
        {"ImT_S01_1", 10, From::CodeLists, "CODE_017.MDB", 4, 6, Write::BytesAndCode, {"ImT_S01_1", 11}},
        {"ImT_S01_1", 11, From::CodeLists, "CODE_107.MDB", 5, 16, Write::BytesAndCode, {"ImT_S01_1", 17}},
        {"ImT_S01_1", 17, From::CodeLists, "CODE_107.MDB", 5, 16, Write::BytesAndCode, {"ImT_S01_1", 12}},
        {"ImT_S01_1", 13, From::CodeLists, "CODE_018.MDB", 4, 6, Write::BytesAndCode, {"ImN_S01_1", 14}},
        {"ImT_S01_1", 14, From::CodeLists, "CODE_010.MDB", 4, 10, Write::BytesAndCode, {"ImN_S01_1", 20}},
        {"ImN_S01_1", 2, From::CaseMasters, "MST_002.MDB", 2, 8, Write::CodeIntoBox, {"ImN_S01_1", 3}},
        {"ImN_S01_1", 3, From::CaseMasters, "MST_003_%02d.MDB", 2, 20, Write::CodeIntoBox, {"ImT_S01_1", 2}},
        {"ImN_S01_1", 4, From::CodeLists, "CODE_003.MDB", 3, 20, Write::CodeIntoBox, {"ImN_S01_1", 5}},
        {"ImT_S01_3", 0, From::CaseMasters, "MST_010.MDB", 6, 60, Write::Entry, {"ImN_S01_3", 10}, true, true},
        {"ImT_S01_3", 1, From::CaseMasters, "MST_088.MDB", 6, 64, Write::Entry, {"ImN_S01_3", 16}, false, true},
        {"ImT_S01_3", 2, From::CaseMasters, "MST_089.MDB", 6, 46, Write::Entry, {"ImN_S01_3", 18}, false, true},
        {"ImT_S01_5", 0, From::CaseMasters, "MST_011.MDB", 6, 40, Write::Entry, {"ImN_S01_5", 8}, false, true},
        {"ImT_S01_5", 1, From::CaseMasters, "MST_012.MDB", 6, 40, Write::Entry, {"ImN_S01_5", 16}, false, true},
        {"ImT_S01_5", 2, From::CaseMasters, "MST_013.MDB", 6, 40, Write::Entry, {"ImT_S01_5", 2}, false, true},
        {"vaSpread_S01_3", 2, From::Fixed, "", 0, 4, Write::Bytes, {"vaSpread_S01_3", 3}},
        {"vaSpread_S01_3", 5, From::CaseMasters, "MST_087.MDB", 6, 16, Write::Bytes, {"vaSpread_S01_3", 6}, false, true},
    };
    return r;
}

// Returns null for a field that has no list; callers take that as the sign to close the list or to
// do nothing. The pointer stays valid, as the table is static.
const PickRule* pickRuleOf(const std::string& array, int index) {
    for (const PickRule& r : pickRules())
        if (array == r.array && index == r.index) return &r;
    return nullptr;
}

std::string rightTrimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Cuts by Shift_JIS bytes counted from 1, where a full-width character takes two: 4 bytes hold 地下.
// Trailing spaces that pad the column are dropped.
std::string firstBytes(const std::string& entry, int bytes) { return rightTrimmed(QvGlobal::MidSjisBytes(entry, 1, bytes)); }

// The file a rule's list reads ("%02d" the prefecture).
std::string listPath(const PickRule& rule, double prefecture) {
    char file[64];
    // A file name without the placeholder ignores the extra argument, so the same call serves both
    // sorts. Prefecture 5 turns MST_003_%02d.MDB into MST_003_05.MDB.
    std::snprintf(file, sizeof file, rule.file, static_cast<int>(prefecture));
    // Picks the folder by the origin of the list; whatever is neither a case master nor a code
    // list is sought among the valuation files.
    switch (rule.from) {
    case From::CaseMasters: return QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder) + file;
    case From::CodeLists: return QvGlobal::AddPathSeparator(core::folders().UnifiedCodeFolder) + file;
    default: return store::valuationFilePath(file);
    }
}

// The code a word typed into a coded field stands for: that of the entry of its list a pick of
// which writes that word, as the pick keeps it; 0 for a word the list does not hold.
double typedCode(const PickRule& rule, const std::string& typed, double prefecture) {
    masters::CaseMasterListRequest list;
    list.path = listPath(rule, prefecture);
    list.type = rule.kind;
    list.width = rule.bytes;
    // Each row is cut down just as a pick would store it before it is compared, so a typed word
    // and a picked one lead to the same code.
    const auto row = masters::rowOfTypedWord(list, typed, [&](const std::string& r) { return firstBytes(r, rule.bytes); });
    return row ? masters::rowCode(*row) : 0;
}

}  // namespace direct_card_input

// Connects the card's controls to its methods. The handlers hold this, or a copy of a small
// function that does, and most of them do their work through the pick rules and the Enter table.
void Qv_SO_S01::installInputMechanics() {
    namespace in = direct_card_input;
    auto enter = [this](const char* array) {
        return [this, array](int i, int& key, int) {
            if (key != 13) return;
            // Sets the key to zero so that Enter is used up here and not handled a second time by
            // the control.
            key = 0;
            EnterFrom(array, i);
        };
    };
    ImT_S01_1.onKeyDown(enter("ImT_S01_1"));
    ImN_S01_1.onKeyDown(enter("ImN_S01_1"));
    ImNumber1.onKeyDown(enter("ImNumber1"));
    ImT_S01_3.onKeyDown(enter("ImT_S01_3"));
    ImN_S01_3.onKeyDown(enter("ImN_S01_3"));
    ImN_S01_4.onKeyDown(enter("ImN_S01_4"));
    ImT_S01_5.onKeyDown(enter("ImT_S01_5"));
    ImN_S01_5.onKeyDown(enter("ImN_S01_5"));
    ImT_S01_6.onKeyDown(enter("ImT_S01_6"));
    ImN_S01_6.onKeyDown(enter("ImN_S01_6"));

    // Most value handlers ask this first: while a record is being loaded, the boxes change one
    // after another and the checks would see a half-filled card.
    auto busy = [this] { return isLoading() || cases::caseState().CardLoadingS01; };
    // The land number, the appraiser and the two code boxes of the title re-link the survey sheet
    // when they are left (a sheet is opened per link, not per keystroke).
    ImT_S01_1.onLostFocus([this, busy](int i) {
        if (busy() || (i != 2 && i != 3)) return;
        if (i == 2) Sou_jirei::SetCardTitle(*this);
        // Follows the title because both start from the land field, and runs for the appraiser
        // field as well.
        SetChokusetsuhouLayout();
    });
    ImN_S01_1.onChange([this, busy](int i) {
        if (busy()) return;
        // These three boxes hold the building area and the floors above and below ground that
        // GetFloorConsistencyMessages compares with the grid.
        if (i == 7 || i == 10 || i == 11) CheckChokusetsuhouFloors();
        if (i == 4 || i == 5) Sou_jirei::SetCardTitle(*this);
        // The ratio candidate depends on these two boxes and on text field 10, whose own change
        // handler repeats the calculation. An empty candidate leaves the caption as it was.
        if (i == 15 || i == 20) {
            const std::string candidate = KELMAR::FloorAreaRatioCandidateText(ImT_S01_1[10].text(), ImN_S01_1[20].value(),
                                                                              ImN_S01_1[15].value(), core::Currency());
            if (!candidate.empty()) Label_KYouseki_S01_1.setCaption("※基準容積率の" + candidate);
        }
    });
    ImT_S01_1.onChange([this, busy](int i) {
        // A word typed into a coded field keeps the code a pick of it would (a pick sets its own
        // after this); only the user's own change, so a loaded card keeps its stored codes.
        if (!busy() && isVisible())
            if (const auto* rule = direct_card_input::pickRuleOf("ImT_S01_1", i);
                rule && rule->write == direct_card_input::Write::BytesAndCode)
                cases::caseState().TextCodesS01(i, 1) = direct_card_input::typedCode(*rule, ImT_S01_1[i].text(), ImN_S01_1[2].value());
        // Stands ahead of the busy test, so the length is checked for a loaded text too. The limit
        // of 20 bytes is 10 full-width characters.
        if (i == 0) {
            MsgPanelKanriNo[0].setVisible(false);
            if (QvGlobal::SjisByteLength(ImT_S01_1[0].text()) > 20) {
                MsgPanelKanriNo[0].setCaption("文字数がオーバーしています。");
                MsgPanelKanriNo[0].setVisible(true);
            }
            return;
        }
        if (busy() || i != 10) return;
        const std::string candidate = KELMAR::FloorAreaRatioCandidateText(ImT_S01_1[10].text(), ImN_S01_1[20].value(),
                                                                          ImN_S01_1[15].value(), core::Currency());
        if (!candidate.empty()) Label_KYouseki_S01_1.setCaption("※基準容積率の" + candidate);
    });

    vaSpread_S01_3.onCellChange = [this](int col, int r) { BreakdownCellEdited(col, r); };
    vaSpread_S01_3.onButtonClicked = [this](int col, int r, bool) {
        // Column 8 is part of the breakdown rule, and a click on its button is checked here for
        // the lines the rule covers.
        if (col == 8 && r >= 1 && r <= 5) CheckS01InputRule();
    };
    CSCmdBtn_S01_3.onClick([this](int i) { BreakdownRowCommand(i); });

    CSCmdBtn_S01_1.onClick([this](int i) {
        if (i == 7) {
            CallByName();
            return;
        }
        // The pick list is closed before the case list opens, so it does not stay on the screen
        // next to it.
        if (i == 0) {
            HidePickList();
            OpenCaseList();
            return;
        }
        if (i != 1 && i != 2) return;
        // Button 1 serves text box 15 and button 2 serves box 16; each has its own sentence file
        // and length.
        const int box = i == 1 ? 15 : 16;
        masters::showSentencesFor(*this, box, ImT_S01_1[box], i == 1 ? "BUN_065" : "BUN_061", i == 1 ? 120 : 40);
    });
    // Entering a list field opens its list; entering another field closes it.
    auto focusOpens = [this](const char* array) {
        return [this, array](int i) {
            // A field marked reopenOnly counts as one without a list here: entering it closes
            // whatever is open, and its own list comes up on a double-click.
            const auto* rule = direct_card_input::pickRuleOf(array, i);
            if (rule && !rule->reopenOnly) OpenPickList(array, i);
            else HidePickList();
        };
    };
    ImT_S01_1.onGotFocus(focusOpens("ImT_S01_1"));
    ImT_S01_3.onGotFocus(focusOpens("ImT_S01_3"));
    ImT_S01_5.onGotFocus(focusOpens("ImT_S01_5"));
    ImN_S01_1.onGotFocus(focusOpens("ImN_S01_1"));
    // These arrays have no pick rules, so gaining the focus can just mean leaving a list.
    for (auto* a : {&ImN_S01_3, &ImN_S01_4, &ImN_S01_5, &ImN_S01_6}) a->onGotFocus([this](int) { HidePickList(); });
    SSOption_S01_1.onGotFocus([this](int) { HidePickList(); });
    MenuButton.onGotFocus([this](int) { HidePickList(); });
    // The reopen action: a double-click empties a coded field (or registers a typed text) first.
    auto reopen = [this](const char* array) {
        return [this, array](int i) {
            const auto* rule = direct_card_input::pickRuleOf(array, i);
            if (!rule) return;
            if (std::string(array) == "ImN_S01_1") {
                ImN_S01_1[i].setValue(0.0);
            } else if (auto* box = dynamic_cast<forms::TextBox*>(find(array, i))) {
                // Text and code go together: if the code stayed behind, an empty field would still
                // stand for the old entry.
                if (rule->write == direct_card_input::Write::BytesAndCode) {
                    box->setText("");
                    cases::caseState().TextCodesS01(i, 1) = 0;
                } else if (rule->registers && !box->text().empty()) {
                    try {
                        // AddToCurrentMaster is told the length and the text but not the file, so
                        // the path has to be set first. The land field registers in MST_009.MDB,
                        // although its list is read from another file.
                        core::openFile().CurrentMdbPath =
                            std::string(array) == "ImT_S01_1" && i == 2
                                ? QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder) + "MST_009.MDB"
                                : QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder) + rule->file;
                        KELMAR::AddToCurrentMaster(rule->bytes, box->text());
                    } catch (const std::exception&) {
                        // The list opens all the same; the text stays in the field.
                    }
                }
            }
            // Forgets which list is open. Otherwise OpenPickList would take the request as a
            // repeat for the same field and return at once.
            pickArray_.clear();
            pickIndex_ = -1;
            OpenPickList(array, i);
        };
    };
    ImT_S01_1.onDblClick(reopen("ImT_S01_1"));
    ImT_S01_3.onDblClick(reopen("ImT_S01_3"));
    ImT_S01_5.onDblClick(reopen("ImT_S01_5"));
    ImN_S01_1.onDblClick([this, reopenCode = reopen("ImN_S01_1")](int i) {
        // Box 1 has no list of its own: a double-click fills it in when it is zero, and does
        // nothing when it already holds a year.
        if (i == 1 && ImN_S01_1[1].value() == 0) {
            // The year of the price time: the current era year.
            ImN_S01_1[1].setValue(QvGlobal::LeadingNumber(KELMAR::FormatEraDate(QvGlobal::NowText().substr(0, 10), "ee")));
            return;
        }
        reopenCode(i);
    });
    vaSpread_S01_3.onLeaveCell = [this](int, int, int newCol, int newRow, bool&) {
        // The figures are brought up to date before a list opens for the cell being entered.
        recalcAfterEdit();
        if ((newCol == 2 || newCol == 5) && newRow >= 1 && newRow <= 8) {
            HidePickList();
            // Set after HidePickList, which resets it, and before OpenPickList, which needs it
            // because the grid's active cell may still be the one being left.
            pickRow_ = newRow;
            OpenPickList("vaSpread_S01_3", newCol);
        } else {
            HidePickList();
        }
    };
    vaSpread_S01_3.onCellDblClick = [this](int col, int r) {
        // A double-click in the class column empties it first and recalculates, since a line's
        // class decides how it is matched. The list then opens for that same cell.
        if (col == 2 && r >= 1 && r <= 8) {
            vaSpread_S01_3.SetText(2, r, "");
            CalcChokusetsuhou();
        }
        if (col == 2 || col == 5) {
            vaSpread_S01_3.setActiveCell(col, r);
            HidePickList();
            pickRow_ = r;
            OpenPickList("vaSpread_S01_3", col);
        }
    };
    (void)in::enterTable();
}

// Answers without moving the focus, so EnterFrom and enterTargetOf can share it. It tries the
// fixed case, then the table, then the next index, and finally gives back the field itself.
forms::Control* Qv_SO_S01::enterTarget(const std::string& array, int index) const {
    namespace in = direct_card_input;
    if (array == "ImN_S01_1" && index == 0) return &ImT_S01_1[1];
    const auto& table = in::enterTable();
    const auto found = table.find({array, index});
    if (found != table.end()) {
        // Example: from box 6 of ImN_S01_3 the table leads to box 25. If that box refuses typing
        // and its own entry is a MenuButton, the button is returned. A refusing box with any other
        // entry is returned as it is.
        forms::Control* to = find(found->second.array, found->second.index);
        // A box the card works out for now, last of its pane: on to the next pane's button.
        if (to && to->refusesTyping())
            if (const auto on = table.find({to->name(), to->index()}); on != table.end() && std::string(on->second.array) == "MenuButton")
                return find(on->second.array, on->second.index);
        return to;
    }
    // The last box of its array keeps the focus.
    if (forms::Control* next = find(array, index + 1)) return next;
    return find(array, index);
}

// Where Enter goes from a field, looked up only (Tab goes the same way).
forms::Control* Qv_SO_S01::enterTargetOf(const forms::Control& from) const {
    // Chooses the route by array name: a pane button leads into its pane, the two arrays of pane 2
    // go through rentalNext, and the rest use enterTarget. Null means that the control has no
    // route here.
    const std::string& name = from.name();
    // From a pane's button on into the pane (Enter on the button brings it to the top).
    if (name == "MenuButton" && SSPanel_S01.exists(from.index())) return firstTypingFieldIn(SSPanel_S01[from.index()]);
    if (name == "ImT_S01_2") return rentalNext('T', from.index());
    if (name == "ImN_S01_2") return rentalNext('N', from.index());
    for (const char* entered : {"ImT_S01_1", "ImN_S01_1", "ImNumber1", "ImT_S01_3", "ImN_S01_3", "ImN_S01_4",
                                "ImT_S01_5", "ImN_S01_5", "ImT_S01_6", "ImN_S01_6"})
        if (name == entered) return enterTarget(name, from.index());
    return nullptr;
}

void Qv_SO_S01::EnterFrom(const std::string& array, int index) {
    if (array == "ImN_S01_1" && index == 0) {
        // "ここでEnter": the record of the typed key, the card's own saved first.
        int notice = -1;
        // Loading replaces the card's contents, so the focus is set afterwards and the ordinary
        // route is skipped.
        Sou_jirei::LoadS01(std::nullopt, large_, notice);
        ImT_S01_1[1].setFocus();
        return;
    }
    forms::Control* next = enterTarget(array, index);
    // True for a missing target as well. The test below asks this before it looks at next, which
    // keeps it from using a null pointer.
    const bool stays = !next || next == find(array, index);
    if (!stays) next->setFocus();
    // Enter works the card out: a number box it moved from did so as it lost the focus, one it
    // leaves the focus in (the last of its pane) does so here.
    if (array.rfind("ImT_", 0) == 0 || stays || !next->hasFocus()) recalcAfterEdit();
}

void Qv_SO_S01::BreakdownCellEdited(int col, int r) {
    // The texts written below are cell changes themselves and would call this method again.
    // Without the flag, a ratio written from an area would at once rewrite that area from the
    // rounded ratio.
    if (isLoading() || cases::caseState().CardLoadingS01 || editingGrid_) return;
    if (r < 1 || r > 8) return;
    editingGrid_ = true;
    auto& g = vaSpread_S01_3;
    auto n = [&](int c) { return cases::leadingNumber(g.GetText(c, r)); };
    // Areas in columns 6 and 9 give the ratio in column 7: 120 and 90 make 75. With either one at
    // zero the ratio is emptied, which also avoids a division by zero.
    if (col == 6 || col == 9) {
        const double ratio = n(6) == 0 || n(9) == 0 ? 0.0 : CALCLIB::RoundByMode(n(9) / n(6) * 100, CALCLIB::ModeHalfUp, -1);
        g.SetText(7, r, ratio == 0 ? "" : cases::cellTextOf(ratio));
    } else if (col == 7) {
        // The way back: 75 percent of 120 puts 90 into column 9. The figure typed last is the one
        // kept.
        const double area = n(6) == 0 || n(7) == 0 ? 0.0 : CALCLIB::RoundByMode(n(6) * n(7) / 100, CALCLIB::ModeHalfUp, -2);
        g.SetText(9, r, area == 0 ? "" : cases::cellTextOf(area));
    } else if ((col == 12 || col == 13) && n(col) == 0 && n(col + 2) != 0) {
        // Columns 14 and 15 belong to 12 and 13. When the months are emptied, the figure two
        // columns on must not survive them.
        g.SetText(col + 2, r, "");
        editingGrid_ = false;
        CalcChokusetsuhou();
        editingGrid_ = true;
    }
    editingGrid_ = false;
    if (r <= 5) CheckS01InputRule();
    // The income follows the figure taken, however the cell is left (Enter keeps it active).
    recalcAfterEdit();
}

void Qv_SO_S01::BreakdownRowCommand(int command) {
    namespace in = direct_card_input;
    auto& g = vaSpread_S01_3;
    const int r = g.ActiveRow();
    if (r < 1 || r > 5 || (command == 2 && r < 2)) return;
    // Keeps the edit rules from running for each of the moved cells; one recalculation at the end
    // covers them together.
    editingGrid_ = true;
    if (command == 0) {
        if (forms::MsgBox(in::rowNumber(r) + "行目に行を挿入しても良いですか？", forms::vbOKCancel | forms::vbQuestion) == forms::vbOK) {
            for (int k = 5; k > r; --k) in::copyRow(g, k - 1, k);
            in::emptyRow(g, r);
        }
    } else if (command == 1) {
        if (forms::MsgBox(in::rowNumber(r) + "行目を削除しても良いですか？", forms::vbOKCancel | forms::vbQuestion) == forms::vbOK) {
            for (int k = r; k < 5; ++k) in::copyRow(g, k + 1, k);
            in::emptyRow(g, 5);
        }
    } else if (command == 2) {
        if (forms::MsgBox(in::rowNumber(r - 1) + "行目のデータを複写しても良いですか？", forms::vbOKCancel | forms::vbQuestion) ==
            forms::vbOK) {
            for (int k = 5; k > r; --k) in::copyRow(g, k - 1, k);
            in::copyRow(g, r - 1, r);
            g.SetText(1, r, "");
        }
    }
    editingGrid_ = false;
    CalcChokusetsuhou();
}

// --- the expense worksheets ---------------------------------------------------------------------

void Qv_SO_S01::OpenMaintenanceWorksheet() {
    Qv_SO_IJIKANRI sheet;
    sheet.Load();
    sheet.Disp(*this, ImT_S01_1[2].text());
    // The sheet may already have unloaded itself when Disp returns, hence the question. The
    // recalculation then brings in whatever the sheet changed on the card.
    if (sheet.isLoaded()) sheet.Unload();
    CalcChokusetsuhou();
}

void Qv_SO_S01::OpenPublicChargesSheet() {
    KAN_Kousokouka sheet;
    sheet.Load();
    sheet.Disp(*this, "相続", ImT_S01_1[2].text(), large_);
    if (sheet.isLoaded()) sheet.Unload();
    // Runs whatever happened in the sheet, since nothing here tells whether figures were taken
    // over.
    CalcChokusetsuhou();
}

// --- pick lists ------------------------------------------------------------------------------------

Qv_SO_S01::~Qv_SO_S01() {
    // The card owns the list window and creates it on first use, so the pointer may still be null.
    // A loaded window is unloaded before it is deleted.
    if (pickList_) {
        if (pickList_->isLoaded()) pickList_->Unload();
        delete pickList_;
    }
}

// Forgets the field and row along with hiding the window, even when nothing is visible. Code that
// still needs them has to copy them first, as OpenPickList and pr_fmListBox_ListEnter do.
void Qv_SO_S01::HidePickList() {
    pickArray_.clear();
    pickIndex_ = -1;
    pickRow_ = 0;
    if (pickList_ && pickList_->isVisible()) pickList_->Hide();
}

void Qv_SO_S01::OpenPickList(const std::string& array, int index) {
    namespace in = direct_card_input;
    const in::PickRule* rule = in::pickRuleOf(array, index);
    if (!rule) {
        HidePickList();
        return;
    }
    // A field that already has its list open is left alone. The grid is excepted, because the same
    // column may now be asked for on another line.
    if (array == pickArray_ && index == pickIndex_ && array != "vaSpread_S01_3") return;
    // A grid list serves the row its caller named (the cell being entered); fields have none.
    const int gridRow = pickRow_ > 0 ? pickRow_ : vaSpread_S01_3.ActiveRow();
    HidePickList();
    if (!pickList_) {
        // Created once and reused for the later lists. Its ListEnter hook stays the same, so the
        // meaning of a taken entry depends wholly on pickArray_, pickIndex_ and pickRow_ at that
        // moment.
        pickList_ = new masters::ui::frmListBox_KAN();
        pickList_->Load();
        pickList_->setOwner(this);
        pickList_->ListEnter = [this](const std::string& text) { pr_fmListBox_ListEnter(text); };
    }
    // Recorded after HidePickList has cleared them and before the list is shown, so that an entry
    // taken from it finds its field.
    pickArray_ = array;
    pickIndex_ = index;
    pickRow_ = gridRow;
    // The class column has four set words and needs no file. They are added by hand and the method
    // ends before a path is built.
    if (rule->from == in::From::Fixed) {
        pickList_->List1.Clear();
        for (const char* item : {"地下", "塔屋", "一括", "駐車"}) pickList_->AddItem(item);
        int col = index, row = pickRow_;
        pickList_->SetPos(vaSpread_S01_3, false, col, row, 0, 0, false);
        pickList_->ShowForm(false, 0);
        return;
    }
    const std::string path = in::listPath(*rule, ImN_S01_1[2].value());
    const bool large = rule->kind == 2010 || rule->kind == 9000;
    // The list of field 3 is given the code stored with field 4; other lists get 0.
    const double bunkakai = array == "ImT_S01_1" && index == 3 ? cases::caseState().TextCodesS01(4, 1) : 0;
    if (array == "vaSpread_S01_3") {
        int col = index, row = pickRow_;
        pickList_->SetPos(vaSpread_S01_3, false, col, row, 0, 0, false);
        pickList_->GET_MST(path, rule->kind, rule->bytes, name(), false, large ? large_ : 0, bunkakai);
        return;
    }
    pickList_->GET_MST(path, rule->kind, rule->bytes, name(), true, large ? large_ : 0, bunkakai);
    // Just fields get a default entry; the grid branch has returned by now.
    PreselectDefaultEntry(array, index);
}

// An empty appraiser or prefecture starts the list on the file's default, so the usual choice is
// one keystroke away; nothing is taken until the user confirms.
void Qv_SO_S01::PreselectDefaultEntry(const std::string& array, int index) {
    // Without a window there is nothing to mark.
    if (!pickList_) return;
    forms::ListControl& list = pickList_->List1;
    int found = -1;
    // A field of spaces counts as empty. One that holds a name keeps it, and no default is
    // offered.
    if (array == "ImT_S01_1" && index == 3 && direct_card_input::rightTrimmed(ImT_S01_1[3].text()).empty()) {
        const std::string wanted = direct_card_input::rightTrimmed(KELMAR::ReadKelmarIni("HyoukainName", ""));
        if (wanted.empty()) return;
        // Stops at the first match. Both sides are trimmed, and the row is cut to the 20 bytes
        // this field's rule stores.
        for (int i = 0; i < list.ListCount() && found < 0; ++i)
            if (direct_card_input::rightTrimmed(direct_card_input::firstBytes(list.List(i), 20)) == wanted) found = i;
    } else if (array == "ImN_S01_1" && index == 2 && ImN_S01_1[2].value() == 0) {
        const double code = QvGlobal::LeadingNumber(core::openFile().DefaultPrefectureCode);
        // No usable default code is set, so the list stays as it opened.
        if (code < 1) return;
        for (int i = 0; i < list.ListCount() && found < 0; ++i)
            if (masters::rowCode(list.List(i)) == code) found = i;
    }
    if (found >= 0) pickList_->Preselect(found);
}

void Qv_SO_S01::pr_fmListBox_ListEnter(const std::string& text) {
    namespace in = direct_card_input;
    // The rule, field and row are taken over before HidePickList clears them. The rule pointer
    // outlives that, since it points into the static table.
    const in::PickRule* rule = in::pickRuleOf(pickArray_, pickIndex_);
    const std::string array = pickArray_;
    const int index = pickIndex_;
    const int r = pickRow_;
    HidePickList();
    if (!rule) return;
    if (array == "vaSpread_S01_3") {
        // The row may have come from a double-click, which is not limited to the lines of the
        // table, so it is checked before the cell is written.
        if (r < 1 || r > 8) return;
        vaSpread_S01_3.SetText(index, r, in::firstBytes(text, rule->bytes));
        // A picked use can make a line a parking line or end its being one, and that changes which
        // rule applies to it.
        if (index == 5 && r <= 5) CheckS01InputRule();
        CalcChokusetsuhou();
        // Moves one column to the right on the same line: from the class to column 3, from the use
        // to column 6.
        vaSpread_S01_3.setActiveCell(rule->next.index, r);
        vaSpread_S01_3.setFocus();
        return;
    }
    if (rule->write == in::Write::CodeIntoBox) {
        ImN_S01_1[index].setValue(masters::rowCode(text));
    } else if (auto* box = dynamic_cast<forms::TextBox*>(find(array, index))) {
        box->setText(rule->write == in::Write::Entry ? in::rightTrimmed(text) : in::firstBytes(text, rule->bytes));
        // Written after the text, whose change handler looks up a code by the word alone. Where
        // two entries share the same leading bytes, the code of the row really picked must win.
        if (rule->write == in::Write::BytesAndCode && array == "ImT_S01_1")
            cases::caseState().TextCodesS01(index, 1) = masters::rowCode(text);
    }
    // A new land or appraiser has to be linked here, before the focus moves on and the card is
    // worked out, so that the survey figures are in place for the calculation.
    if (array == "ImT_S01_1" && (index == 2 || index == 3)) SetChokusetsuhouLayout();
    if (forms::Control* next = find(rule->next.array, rule->next.index)) next->setFocus();
    recalcAfterEdit();
}
