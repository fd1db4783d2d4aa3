// SO_39 (標準的な土地の開発計画の概要): page 8 of the golf-course report. The outline of the development
// plan the development approach assumes: fifteen typed figures of the development zone, its lots,
// public-land ratios, fill and connections, and five descriptions of the works with their sentence
// libraries. Nothing is computed and no other page reads it.
#pragma once

#include "sheets/sheet_page.h"

namespace sheets {

class SO_39 : public SheetPage {
public:
    SO_39();

    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};   // 文章メンテナンス of texts 1-5

private:
    void buildLayout();
    void openSentences(int box);
};

}  // namespace sheets
