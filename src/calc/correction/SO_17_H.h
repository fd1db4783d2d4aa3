// SO_17_H (地域要因一覧補正入力（大規模）): the correction window of large factory land. It is the general
// window with one factor grid (vaSpread2(4)), the land kind fixed at 4, the large-factory pages (SO_17
// for cases a-e and the grid, SO_21 for the 公示/基準 points), the survey sheet SO_H4 and the cards
// SO_T02_1 (cases) and SO_K03_1 (points).
#pragma once

#include <string>

#include "calc/correction/SO_03_H.h"

class SO_17_H : public SO_03_H {
public:
    SO_17_H();

    void LOAD_SO_H4(const std::string& land);
    void LOAD_YOUIN_H4();
    void LOAD_SAIYO_SO_17(const std::string& land) { LoadSalesPage(land); }
    void LOAD_SAIYO_SO_21(const std::string& land) { LoadPointsPage(land); }
    void LOAD_YOUIN_T02(int column);
    void LOAD_YOUIN_K03(int column);
    void KEISAN_SO_21(long n) { KEISAN_SO_07(n); }
    void LOAD_SS_SO_17(dao::Database& db) { LOAD_SS(db); }
    void SAVE_SS_SO_17(dao::Database& db) { SAVE_SS(db); }

protected:
    void TakeLandKind(const std::string& land) override;
    void LoadSurveyHeader(int registryKind, const std::string& land) override;
    void LoadStandardColumn() override { LOAD_YOUIN_H4(); }
    void LoadCaseColumn(int block) override;
};
