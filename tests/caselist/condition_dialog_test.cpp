// The extraction-condition dialog: its eight grids, the conditions kept per kind and valuation file,
// the Enter walk, the clears and the pick lists.
#include "caselist/ui/KAN_JireiSearch.h"
#include "caselist/ui/condition_grids.h"
#include "caselist_fixture.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "platform/forms/grid.h"

using namespace caselist_test;
using caselist::ui::KAN_JireiSearch;

namespace {
constexpr const char* kGeneralCondition = "取引事例(一般の標準地)";
}

class ConditionDialog : public CaseListTest {
protected:
    void SetUp() override {
        // The base resets the context, so it has to run before the folder names are filled in.
        CaseListTest::SetUp();
        auto& f = core::folders();
        f.MasterFolder = (dir.path() / "MST").string();
        f.CaseMasterFolder = (dir.path() / "MST_KAN").string();
        f.UnifiedCodeFolder = (dir.path() / "CODE").string();
        for (const char* d : {"MST", "MST_KAN", "CODE"}) std::filesystem::create_directories(dir.path() / d);
    }
    // Opens the dialog for a kind; `script` works on its grid and ends it with a command.
    bool open(const std::string& kind, const std::function<void(KAN_JireiSearch&, forms::Grid&)>& script,
              int* mode = nullptr) {
        KAN_JireiSearch dlg;
        dlg.Load();
        // The script is registered before Disp, which shows the dialog. It runs while the dialog
        // is up, when SpdIndex tells which grid belongs to the kind.
        ui.onModal("KAN_JireiSearch", [&](forms::Form& f) {
            auto& d = static_cast<KAN_JireiSearch&>(f);
            script(d, d.vaSpread2[d.SpdIndex]);
        });
        const bool chosen = dlg.Disp(&form, kind, inFile("SO_T01.MDB"), true);
        if (mode) *mode = dlg.SeachMode();
        // A command in the script may already have unloaded the dialog, so this is done only if it
        // is still loaded.
        if (dlg.isLoaded()) dlg.Unload();
        return chosen;
    }
};

// Reads the grids of a dialog that was neither loaded nor shown, so their layout must stand from
// construction on. A heading of 0 means that no heading row is checked.
TEST_F(ConditionDialog, EightGridsAsData) {
    struct Shape {
        int rows, cols, heading;
        const char* header;
    };
    const Shape shapes[] = {{43, 5, 12, "取引(一般の標準地)"}, {46, 7, 37, "取引(大規模工業地)"}, {36, 5, 10, "取引(ゴルフ場)"},
                            {16, 5, 7, "Qv直接法"},            {27, 6, 8, "賃貸"},                {25, 5, 11, "造成"},
                            {8, 5, 3, "公・基準地"},           {29, 5, 0, "取引(鑑定)"}};
    KAN_JireiSearch dlg;
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        forms::Grid& g = dlg.vaSpread2[i];
        EXPECT_EQ(g.MaxRows(), shapes[i].rows);
        EXPECT_EQ(g.MaxCols(), shapes[i].cols);
        EXPECT_EQ(g.GetText(1, 0), shapes[i].header);
        if (shapes[i].heading) {
            EXPECT_EQ(g.cellType(2, shapes[i].heading), forms::CellTypeStaticText);
        }
    }
    forms::Grid& g0 = dlg.vaSpread2[0];
    // A range row holds its label, lower bound, unit, upper bound and unit in columns 1 to 5, so
    // the values sit in columns 2 and 4.
    EXPECT_EQ(g0.GetText(1, 13), "土地取引価格");
    EXPECT_EQ(g0.GetText(3, 13), "円/㎡以上");
    EXPECT_EQ(g0.GetText(5, 13), "円/㎡以下");
    EXPECT_EQ(g0.cellType(2, 13), forms::CellTypeFloat);
    EXPECT_EQ(g0.GetText(3, 7), "から");
    EXPECT_EQ(dlg.vaSpread2[1].GetText(1, 33), "都心名");
}

// Each opening uses a new dialog object, so conditions that come back must have been kept outside
// it.
TEST_F(ConditionDialog, ConditionsComeBackPerKindAndValuationFile) {
    core::fileSettings().Set01Options[0] = 13;
    std::string longName;  // 60 characters, 120 Shift-JIS bytes: four of them pass the 254-byte read limit
    for (int i = 0; i < 60; ++i) longName += "あ";
    int mode = -1;
    ASSERT_TRUE(open(kGeneralCondition, [&](KAN_JireiSearch& d, forms::Grid& g) {
        EXPECT_EQ(g.GetText(2, 2), "13");  // the default prefecture
        g.typeCell(2, 1, "更地等");
        g.typeCell(2, 7, "2022/04");
        g.typeCell(4, 7, "2023/03");
        g.typeCell(2, 13, "100000");
        g.typeCell(4, 14, "200000");
        g.typeCell(2, 16, "100000");  // both bounds of one row
        g.typeCell(4, 16, "200000");
        g.typeCell(2, 6, "中央,北");  // a comma inside one condition
        d.cmdOK.click();
    }, &mode));
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(form.cond.GetText(2, 13), "100000");  // copied into the caller's grid
    EXPECT_EQ(form.cond.MaxRows(), 43);
    // The kind is part of the section name and the file lies in the valuation folder, which keeps
    // conditions apart per kind and per valuation file.
    const std::string file = inFile("Kelmar.ini"), section = std::string("KAN_JireiSearch") + kGeneralCondition;
    EXPECT_EQ(QvGlobal::ReadIni(section, "土地取引価格", file), "100000");
    // The place of the comma tells the bounds apart: "100000" is a lower bound alone, ",200000" an
    // upper bound alone, and "100000,200000" holds both.
    EXPECT_EQ(QvGlobal::ReadIni(section, "土地推定価格", file), ",200000");
    EXPECT_EQ(QvGlobal::ReadIni(section, "借地取引価格", file), "100000,200000");
    EXPECT_EQ(QvGlobal::ReadIni(section, "取引時点", file), "2022/04,2023/03");

    // The large-factory grid's appraiser row holds values well past the single-key read limit.
    open("取引事例(大規模工場用地)", [&](KAN_JireiSearch& d, forms::Grid& g) {
        // Four cells of 120 bytes make 480 bytes in one row. The dialog is left with ID_戻る, yet
        // the values must be there on the next opening, so leaving without a search has to store
        // them too.
        for (int c = 2; c <= 5; ++c) g.typeCell(c, 5, longName);
        d.SSActiveToolBars1.run("ID_戻る");
    });

    EXPECT_TRUE(open(kGeneralCondition, [&](KAN_JireiSearch& d, forms::Grid& g) {
        EXPECT_EQ(g.GetText(2, 13), "100000");
        EXPECT_EQ(QvGlobal::LeadingNumber(g.GetText(2, 14)), 0);
        EXPECT_EQ(g.GetText(4, 14), "200000");
        EXPECT_EQ(g.GetText(2, 16), "100000");
        EXPECT_EQ(g.GetText(4, 16), "200000");
        EXPECT_EQ(g.GetText(2, 6), "中央,北");
        // The empty neighbour shows that the comma inside 中央,北 was not taken as the mark between
        // two cells.
        EXPECT_EQ(g.GetText(3, 6), "");
        EXPECT_EQ(g.GetText(4, 7), "2023/03");
        d.SSActiveToolBars1.run("ID_全呼出");
    }, &mode));
    // ID_全呼出 makes Disp return true as OK does, but with mode 0 where OK gave 1; ID_戻る makes it
    // return false.
    EXPECT_EQ(mode, 0);
    EXPECT_FALSE(open("取引事例(大規模工場用地)", [&](KAN_JireiSearch& d, forms::Grid& g) {
        for (int c = 2; c <= 5; ++c) EXPECT_EQ(g.GetText(c, 5), longName);
        d.SSActiveToolBars1.run("ID_戻る");
    }));

    core::openFile().CurrentFileNumber = 8;  // another valuation file starts empty
    std::filesystem::create_directories(dir.path() / "0008");
    open(kGeneralCondition, [&](KAN_JireiSearch& d, forms::Grid& g) {
        EXPECT_EQ(g.GetText(2, 13), "");
        EXPECT_EQ(g.GetText(2, 1), "");
        d.SSActiveToolBars1.run("ID_戻る");
    });
}

TEST_F(ConditionDialog, EnterWalksTheValueCellsAndClearsKeepThePrefecture) {
    core::fileSettings().Set01Options[0] = 27;
    open(kGeneralCondition, [&](KAN_JireiSearch& d, forms::Grid& g) {
        struct Step {
            int col, row, toCol, toRow;
        };
        // From a label the walk goes to column 2 of its row, from a lower bound to the upper one,
        // and from there to the next row: (4,13) to (2,14). From (5,11) it passes over heading row
        // 12 to row 13. On the last row, 43, it goes back to column 2, and from column 0 it starts
        // at row 1.
        for (const Step& s : {Step{0, 5, 2, 1}, Step{1, 9, 2, 9}, Step{2, 13, 4, 13}, Step{4, 13, 2, 14},
                              Step{5, 43, 2, 43}, Step{5, 11, 2, 13}}) {
            g.setActiveCell(s.col, s.row);
            d.EnterWalk();
            EXPECT_EQ(g.ActiveCol(), s.toCol) << s.col << "," << s.row;
            EXPECT_EQ(g.ActiveRow(), s.toRow) << s.col << "," << s.row;
        }
        g.typeCell(2, 13, "5");
        g.setActiveCell(2, 2);
        // The answer is queued before the command, because the message box comes up while run() is
        // working.
        ui.answerMsgBox("現在選択している行の", forms::vbYes);
        d.SSActiveToolBars1.run("ID_選択行クリア");
        EXPECT_EQ(g.GetText(2, 2), "");
        ui.answerMsgBox("抽出条件をクリアしても良いですか", forms::vbNo);
        d.SSActiveToolBars1.run("ID_全条件クリア");
        EXPECT_EQ(g.GetText(2, 13), "5");
        ui.answerMsgBox("抽出条件をクリアしても良いですか", forms::vbYes);
        d.SSActiveToolBars1.run("ID_全条件クリア");
        EXPECT_EQ(g.GetText(2, 13), "");
        EXPECT_EQ(g.GetText(3, 13), "円/㎡以上");
        // The row clear above had emptied this cell, so 27 shows that the full clear writes the
        // default prefecture back.
        EXPECT_EQ(g.GetText(2, 2), "27");
        d.SSActiveToolBars1.run("ID_戻る");
    });
}

TEST_F(ConditionDialog, FixedPickListsWriteTheirTextInTheirColumnsOnly) {
    open(kGeneralCondition, [&](KAN_JireiSearch& d, forms::Grid& g) {
        d.Mst_Disp(2, 1);
        ASSERT_TRUE(d.List1.visible());
        EXPECT_EQ(d.List1.ListCount(), 3);
        d.List1.choose("借地権等");
        EXPECT_EQ(g.GetText(2, 1), "借地権等");
        EXPECT_FALSE(d.List1.visible());
        // Column 3, the label column and the price row have no list. The choice above closed the
        // list, so a visible one here would be newly opened.
        for (auto [col, row] : {std::pair{3, 1}, std::pair{1, 8}, std::pair{2, 13}}) {
            d.Mst_Disp(col, row);
            EXPECT_FALSE(d.List1.visible()) << col << "," << row;
        }
        d.SSActiveToolBars1.run("ID_戻る");
    });
    open("(新書式)純収益算定・直接法", [&](KAN_JireiSearch& d, forms::Grid& g) {
        // Columns 2, 3 and 4 take entries 0, 1 and 2, so one row can hold several choices side by
        // side.
        for (int c = 2; c <= 4; ++c) {
            d.Mst_Disp(c, 1);
            d.List1.choose(c - 2);
        }
        EXPECT_EQ(g.GetText(4, 1), "更地＋借地権等");
        d.SSActiveToolBars1.run("ID_戻る");
    });
}
