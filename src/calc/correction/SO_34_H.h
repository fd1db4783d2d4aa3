// SO_34_H (地域要因一覧補正入力（ゴルフ場）): the correction window of the golf series, for 宅地見込地 (5) and
// ゴルフ場 (6) alike with one factor grid (vaSpread2(6)). It is the general window with three cases
// (a-c from the page SO_34, whose trial prices come from the trade prices: KEISAN_SO_34), the points of
// SO_37, the survey sheet SO_H5 and the cards SO_T03_1 (cases) and SO_K04_1 (points).
#pragma once

#include <string>

#include "calc/correction/SO_03_H.h"

class SO_34_H : public SO_03_H {
public:
    SO_34_H();

    void LOAD_SO_H5(const std::string& land);
    void LOAD_YOUIN_H5();
    void LOAD_SAIYO_SO_34(const std::string& land) { LoadSalesPage(land); }
    void LOAD_SAIYO_SO_37(const std::string& land) { LoadPointsPage(land); }
    void LOAD_YOUIN_T03(int column);
    void LOAD_YOUIN_K04(int column);
    void KEISAN_SO_37(long n) { KEISAN_SO_07(n); }
    void KEISAN_SO_34(int row);
    void LOAD_SS_SO_34(dao::Database& db) { LOAD_SS(db); }
    void SAVE_SS_SO_34(dao::Database& db) { SAVE_SS(db); }

protected:
    void TakeLandKind(const std::string& land) override;
    void LoadSurveyHeader(int registryKind, const std::string& land) override;
    void LoadStandardColumn() override { LOAD_YOUIN_H5(); }
    void LoadCaseColumn(int block) override;
};
