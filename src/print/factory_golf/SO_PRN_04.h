// SO_PRN_04 (事例カード（大規模工場用地）印刷): the case cards of the large-factory report. Per land one
// mark column per case slot: AF-1-1 (a)–(e) of SO_17, AF-1-2 (a)–(c) of SO_26, the income cards (not
// printed) and AF-4 (公基) of SO_21; per case the adopted large-factory transaction cases and
// published-price cards. A land evaluated by a survey report ("Ｉ") takes no leasehold card; the
// income columns lock by the land's SO_18 算定方法.
//
//   auto* w = SOU_SOUZO::OpenWindow("SO_PRN_04");  w->Show();   // menu 222
#pragma once

#include <string>
#include <vector>

#include "print/series/series_card_screen.h"

class SO_PRN_04 : public print::SeriesCardScreen {
public:
    SO_PRN_04();

    void SET_COL_CHECK(int col, bool on) override;
    void SET_CELL_ON(int col, int row) override;

    // Per-land printers; each answers the pages it added.
    int PRN_AF_1_1(const std::string& number, int col, int duplex, bool startFlag, int binding);
    int PRN_AF_1_2(const std::string& number, int col, int duplex, bool startFlag, int binding);
    int PRN_AF_4(const std::string& number, const std::string& landKind, int duplex, bool startFlag, int binding);
    // The income cards of columns 15-18 (SO_18 for 15 and 17, SO_27 for 16 and 18): front and back of
    // the direct-method case (PRN_AF_2) or of the indirect-method case (PRN_AF_3). No run prints these
    // columns; the printers serve a caller that does.
    int PRN_AF_2(const std::string& number, int col, int duplex, bool startFlag, int binding);
    int PRN_AF_3(const std::string& number, int col, int duplex, bool startFlag, int binding);
    // Per-case printers.
    int PRN2_AF_2(const std::string& name, double number, const std::string& lands, int duplex, bool startFlag);
    int PRN2_AF_3(const std::string& name, double number, const std::string& lands, int duplex, bool startFlag);
    int PRN2_AF_1_1(const std::string& name, double number, const std::string& lands, const std::string& mark,
                    int duplex, bool startFlag);
    int PRN2_AF_4(const std::string& name, double number, const std::string& lands, const std::string& mark,
                  const std::string& landKind, int duplex, bool startFlag);

protected:
    bool refuseClick(int col, int row) override;
    void lockLandCells(const std::vector<std::string>& numbers) override;
    int printLandCell(int col, int row, const std::string& number, int duplex, int binding) override;
    const char* landStatus(int col) const override;
    int printCase(const print::CardKind& kind, int row, const std::string& name, double number,
                  const std::string& lands) override;
    const char* caseStatus(const print::CardKind& kind) const override;

private:
    bool survey(int row) const;
};
