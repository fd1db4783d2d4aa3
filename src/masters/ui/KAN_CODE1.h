// KAN_CODE1 (国土交通省　統一コードメンテナンス(一般)): the code databases of the general unified
// lists, CODE_<nnn>.MDB of the unified-code folder; row n of the list grid is list n.
#pragma once

#include "masters/ui/code_table_screen.h"

namespace masters::ui {

class KAN_CODE1 : public CodeTableScreen {
public:
    KAN_CODE1();

    void kan_code1_get(int no, bool bKihon) { get(no, bKihon); }
    void kan_code1_init(int no) { init(no); }
    // False when the save failed (a message was shown).
    bool kan_code1_put(int no) { return put(no); }
    using CodeTableScreen::ResizeGrids;
    using CodeTableScreen::RunToolCommand;

protected:
    void Form_Load() override;
    std::string fileName(int no) const override;
    std::vector<codes::CodeTableRow> builtInRows(int no) const override;
};

}  // namespace masters::ui
