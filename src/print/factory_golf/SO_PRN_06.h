// SO_PRN_06 (事例カード（ゴルフ場用地等）印刷): the case cards of the golf-course report. Per land one
// mark column per case slot: AG-1-1 (Ａ)–(Ｃ) of SO_32, (イ)–(ハ) of SO_34, (Ｘ)–(Ｚ) of SO_33, the converted
// published price (not printed) and AG-2 (公基) of SO_37; per case the adopted golf transaction cases
// and published-price cards. Every cell takes a mark.
//
//   auto* w = SOU_SOUZO::OpenWindow("SO_PRN_06");  w->Show();   // menu 312
#pragma once

#include <string>

#include "print/series/series_card_screen.h"

class SO_PRN_06 : public print::SeriesCardScreen {
public:
    SO_PRN_06();

    void SET_COL_CHECK(int col, bool on) override;
    void SET_CELL_ON(int col, int row) override;

    // Per-land printers; each answers the pages it added.
    int PRN_G_2_1(const std::string& number, int col, int duplex, bool startFlag, int binding);
    int PRN_G_2_2(const std::string& number, int col, int duplex, bool startFlag, int binding);
    int PRN_G_3(const std::string& number, int col, int duplex, bool startFlag, int binding);
    int PRN_AG_2_KOUKI(const std::string& number, int duplex, bool startFlag, int binding);
    // The converted published price of the survey page SO_33 (slot (15, 77)) on an AG-2 page, the half
    // its 公示地 / 基準地 choice (実数 (3, 0) / (3, 1)) does not take struck. No run prints column 16.
    int PRN_AG_2(const std::string& number, int duplex, bool startFlag, int binding);
    // Per-case printers.
    int PRN2_AG_2_KOUKI(const std::string& name, double number, const std::string& lands, const std::string& classWord,
                        int duplex, bool startFlag) {
        return PRN2_AG_2(name, number, lands, "", classWord, duplex, startFlag);
    }
    int PRN2_G_2_1(const std::string& name, double number, const std::string& lands, const std::string& mark,
                   int duplex, bool startFlag);
    int PRN2_AG_2(const std::string& name, double number, const std::string& lands, const std::string& mark,
                  const std::string& classWord, int duplex, bool startFlag);

protected:
    bool refuseClick(int, int) override { return false; }
    int printLandCell(int col, int row, const std::string& number, int duplex, int binding) override;
    const char* landStatus(int col) const override;
    int printCase(const print::CardKind& kind, int row, const std::string& name, double number,
                  const std::string& lands) override;
    const char* caseStatus(const print::CardKind& kind) const override;

private:
    // One AG-1-1 card of a slot group: the page database and its three slots from column first on.
    int printSlot(const char* page, const int (&pairs)[3][2], int first, const std::string& number, int col,
                  int duplex, int binding);
};
