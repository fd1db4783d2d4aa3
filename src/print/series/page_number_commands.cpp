/*
 * Carries out one page-number button, touching the numbers only after the user agrees in a message
 * box. Saving, loading and clearing hand the numbers grid to the store. Renumbering goes through
 * the caller's renumber function, with the land list's marks copied out before it and written back
 * after it.
 */
#include "print/series/page_number_commands.h"

#include <map>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"
#include "store/page_numbers.h"

namespace print {

void RunPageNumberCommand(int index, const PageNumberCommands& c) {
    auto ask = [](const std::string& text) {
        return forms::MsgBox(text, forms::vbYesNo | forms::vbQuestion) == forms::vbYes;
    };
    const std::string br = c.lineBreak;
    switch (index) {
    case 8:
        if (!ask("頁番号を保存しても良いですか？")) return;
        SOU_SOUZO::SavePrintPageNumbers(c.numbers);
        c.saved.setChecked(true);
        return;
    case 9:
        if (ask("頁番号を読み込んでも良いですか？")) SOU_SOUZO::LoadPrintPageNumber(c.numbers);
        return;
    case 10:
        if (ask("頁番号をクリアしても良いですか？")) SOU_SOUZO::ClearPrintPageNumbers(c.numbers);
        return;
    case 0:
    case 11: {
        // The second button, No, is the default: Yes numbers the cards as well, No renumbers
        // without them, and Cancel leaves everything as it was.
        const int answer = forms::MsgBox("頁番号を再計算します。" + br + br + c.cardQuestion + br + "にも頁番号を付けてもいいですか？" + br,
                                         forms::vbYesNoCancel | forms::vbQuestion | forms::vbDefaultButton2);
        if (answer == forms::vbCancel) return;
        // The pages marked for each land stay marked for that land (the lists are read again).
        std::map<std::string, std::vector<std::string>> marks;
        for (int y = 1; y <= c.lands.MaxRows(); ++y)
            for (int col : c.markColumns) marks[c.lands.GetText(c.numberColumn, y)].push_back(c.lands.GetText(col, y));
        c.renumber(answer == forms::vbYes, index == 11);
        for (int y = 1; y <= c.lands.MaxRows(); ++y) {
            const auto it = marks.find(c.lands.GetText(c.numberColumn, y));
            // A land not listed before has no kept marks, and its row stays as renumber left it.
            if (it == marks.end()) continue;
            // Marks were kept in markColumns order, so it->second[i] belongs to column
            // markColumns[i].
            for (std::size_t i = 0; i < c.markColumns.size(); ++i) c.lands.SetText(c.markColumns[i], y, it->second[i]);
        }
        forms::MsgBox("頁番号を再計算しました。" + br + br + "必要に応じて" + br + "ページ番号を[保存]してください。",
                      forms::vbInformation);
        return;
    }
    default: return;
    }
}

}  // namespace print
