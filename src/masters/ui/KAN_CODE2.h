// KAN_CODE2 (国土交通省　統一コードメンテナンス(要因)): the factor databases CODE_026_<key>.MDB of
// the unified-code folder, one per land class, factor kind and condition; the key stands in
// column 1 of the list grid. Shown modeless beside the file list.
#pragma once

#include "masters/ui/code_table_screen.h"

namespace masters::ui {

class KAN_CODE2 : public CodeTableScreen {
public:
    KAN_CODE2();

    void kan_code2_get(int no, bool bKihon) { get(no, bKihon); }
    void kan_code2_init(int no) { init(no); }
    // False when the save failed (a message was shown).
    bool kan_code2_put(int no) { return put(no); }
    using CodeTableScreen::ResizeGrids;
    using CodeTableScreen::RunToolCommand;

protected:
    void Form_Load() override;
    std::string fileName(int no) const override;
    std::vector<codes::CodeTableRow> builtInRows(int no) const override;

private:
    std::string keyOf(int no) const;
};

}  // namespace masters::ui
