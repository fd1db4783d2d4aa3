// The page-number tab of the print screen: the page each form S-1-1 … S-4-5 of every listed land
// would carry, worked out with every load of the land list, recalculated, cleared, saved to and
// loaded from the file's SO_Page.MDB. No print reads them, so the tab's button stays hidden, while
// the numbering and a saved "保存した頁番号を常に表示する" still act.
#include <map>
#include <vector>

#include "print/general/SO_PRN_01.h"
#include "print/page_number_commands.h"

namespace {

const char* const kPageFormCodes[12] = {"S-1-1", "S-1-2", "S-2-1", "S-2-2", "S-2-3", "S-2-4",
                                        "S-3",   "S-4-1", "S-4-2", "S-4-3", "S-4-4", "S-4-5"};

}  // namespace

void SO_PRN_01::buildPageNumberTab() {
    auto& g = vaSpread2;
    g.setVisible(true);
    g.setMaxCols(18);
    g.setDisplayRowHeaders(false);
    const char* heads[] = {"", "", "", "整理番号", "標　準　地　番　号", "区分", "評価"};
    for (int c = 1; c <= 6; ++c) g.SetText(c, 0, heads[c]);
    // The header text of a form column is the form name its numbers are stored under.
    for (int i = 0; i < 12; ++i) {
        g.SetText(7 + i, 0, kPageFormCodes[i]);
        g.setColWidth(7 + i, 6.5);
    }
    g.setColHiddenAt(1, true);
    g.setColHiddenAt(2, true);
    g.setColWidth(3, 6);
    g.setColWidth(4, 16);
    g.setColWidth(5, 7);
    g.setColWidth(6, 4);
    g.setImeOpen(false);

    auto& p1 = SSPanel1[1];
    Frame1.add(5).setCaption("ページ番号");
    Frame1[5].setParent(&p1);
    Check1.add(0).setCaption("保存した頁番号を常に表示する");
    Check1[0].setParent(&Frame1[5]);
    const std::pair<int, const char*> buttons[] = {{8, "保存"}, {9, "呼出"}, {10, "クリア"}, {0, "行単位番号計算"}, {11, "連番計算"}};
    std::vector<forms::LayoutItem> line{forms::LayoutItem{&Check1[0]}};
    for (const auto& [i, caption] : buttons) {
        CSCmdBtn1.add(i).setCaption(caption);
        CSCmdBtn1[i].setSize(1500, 380);
        CSCmdBtn1[i].setParent(&Frame1[5]);
        line.push_back(forms::LayoutItem{&CSCmdBtn1[i]});
    }
    row(line, &Frame1[5]);
    row({&Frame1[5], forms::stretch()}, &p1);
    row(std::vector<forms::LayoutItem>{forms::grow(vaSpread2)}, &p1, true);
}

void SO_PRN_01::numberPages(int row, bool numberAS41, int& counter) {
    const std::string evaluation = vaSpread2.GetText(kColClass, row);
    if (evaluation != "Ａ" && evaluation != "Ｉ") return;
    const int skipped = evaluation == "Ａ" ? 12 : 10;
    for (int c = 7; c <= vaSpread2.MaxCols(); ++c) {
        if (c == skipped) continue;
        if (c == 13 && !numberAS41) {
            vaSpread2.SetText(c, row, "");
            continue;
        }
        vaSpread2.SetText(c, row, std::to_string(++counter));
    }
}

void SO_PRN_01::PageNumberButton(int index) {
    std::vector<int> marks;
    for (int c = kColFirstForm; c <= kColLastForm; ++c)
        if (FormColumnBuilt(c)) marks.push_back(c);
    print::RunPageNumberCommand(index, {vaSpread1, vaSpread2, Check1[0], kColNumber, marks,
                                        "AS-4-1　公示価格・基準地価格カード", "\n",
                                        [this](bool cards, bool running) { LOAD_SO_02(cards, running); }});
}
