// SO_03_H (地域要因一覧補正入力（一般）): the modal window in which the regional factors of one general
// standard land (住宅地, 商業地, 工業地) are graded against each adopted case: the five transaction
// cases of page 1 and the 公示/基準 points of page 5. One factor grid per land kind (vaSpread2(1-3));
// the case summary vaSpread1 carries each case's prices and the results the page takes back on Yes
// (地域格差, the check, 試算価格; page 5 the packed group pairs of GetJokenUtiwake).
//
// The grid is kept in the page database SO_03.MDB (頁番号 2, SS番号 = land kind) whatever the answer,
// and in manual mode (file setting 43) the typed contents in SO_HOSEI.MDB.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace calc {
class RegionalCorrection;
}
namespace core {
class ClsIME;
}
namespace dao {
class Database;
}
namespace store {
struct PageValues;
}

// What tells the three correction windows apart: the general one (住宅地, 商業地, 工業地), the
// large-factory one and the golf-series one share every routine and differ only in these.
struct CorrectionSeries {
    std::string formName, caption;
    std::vector<int> grids;           // factor grids (vaSpread2 indexes)
    std::string salesPage;            // the sales-comparison page: caller name and grid store ("SO_03")
    std::string pointsPage;           // the standardisation page of the 公示/基準 points ("SO_07")
    std::string transactionKind;      // 事例種類 of cases a-e in SO_HOSEI.MDB
    std::string publishedKind;        // and of the points
    int caseSlots = 5;                // summary rows that can hold a transaction case
    dao::Database (*createSalesPage)(const std::string& path) = nullptr;
};

class SO_03_H : public forms::Form {
public:
    forms::Panel sspTaku{*this, "sspTaku"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::Grid vaSpread1{*this, "vaSpread1"};
    forms::Panel picKakaku{*this, "picKakaku"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};   // 1 試算重視…平均, 7 評価書重視…平均
    forms::ControlArray<forms::Grid> vaSpread2{*this, "vaSpread2"};  // 1 住宅地, 2 商業地, 3 工業地
    forms::Label lblTakuKubun{*this, "lblTakuKubun"};
    forms::Label lblHijunName{*this, "lblHijunName"};
    forms::ControlArray<forms::Label> Label2{*this, "Label2"};   // 0 status, 2 combination rule
    forms::Label lblKakusaUnit{*this, "lblKakusaUnit"};          // what the 格差 cells hold
    forms::Panel sspMode{*this, "sspMode"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};  // 2 比準表変更
    forms::Panel picBottom{*this, "picBottom"};
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};

    // The item tables of the series' sources (correction_sources.h).
    struct CardItem;
    struct SheetItem;
    struct CardLocation {
        int roadPrice = -1, latitude = -1, longitude = -1, prefecture = -1, city = -1, address = -1;  // card positions
        bool defaultPrefecture = false;  // 県 from the installation's KenCode
    };

    SO_03_H();
    ~SO_03_H() override;
    const CorrectionSeries& Series() const { return series_; }

    // Shows the window for the land modally; true when the user answered Yes to
    // "地域格差を評価書へ代入しますか？". The caller reads the results, then unloads the window.
    bool Disp(const std::string& callerForm, const std::string& standardLandNumber, long caseRow);
    // Everything Disp does before showing the window: the land's rows loaded and graded.
    void Prepare(const std::string& callerForm, const std::string& standardLandNumber, long caseRow);

    // The differential arithmetic (shared with the twins' callers and the pages).
    void Get_Kakusa(int column = 0, int row = 0);
    void KEISAN_HIJUN(int column);
    void KEISAN_KAKUTEI(int column);
    void Keisan_Mokuhyou(double n);
    void KEISAN_SO_07(long n);
    long GetJokenUtiwake(int n, std::vector<std::string>& names, std::vector<double>& differentials) const;
    void DISP_INIT();
    void DISP_HJN();
    void Hosei_ComboSet(int row = 0);
    void Hosei_ComboSet_SaiLoad(int row, int column);
    void LOAD_YOUIN_ITEMS();

    // The grid of the land kind in force (vaSpread2(宅地区分)).
    forms::Grid& grid();
    int TakuKubun() const { return takuKubun_; }
    // The registry's 宅地区分 of the land (the golf window serves 5 and 6 with one grid).
    int LandKind() const { return landKind_; }
    bool Answer() const { return answer_; }

    // Commands (tool ids as the bar and the pop-up carry them).
    void TOOL_COMMAND(const std::string& id);
    // False when nothing was stored: the land was deleted meanwhile (said).
    bool SAVE_KAKUSA();
    void LOAD_KAKUSA();

    // Case slots (summary rows 1-5) as page 1 stores them; rows 6-7 from page 5.
    void LOAD_SAIYO_SO_03(const std::string& land);
    void LOAD_SAIYO_SO_07(const std::string& land);
    // The standard land: header from the registry and its survey sheet, column 3 from the sheet.
    void LOAD_SO_02(const std::string& land);
    void LOAD_SO_H1(const std::string& land);
    void LOAD_SO_H2(const std::string& land);
    void LOAD_SO_H3(const std::string& land);
    void LOAD_YOUIN_H1();
    void LOAD_YOUIN_H2();
    void LOAD_YOUIN_H3();
    // Writes a loaded content: locked and tinted in card mode, editable and white otherwise.
    void SET_YOUIN_CELL(int col, int row, const std::string& text, bool lock);
    // The grid text of a survey-sheet item (標宅項目) of land kind 1-3; IsSurveyItem: listed for it.
    static std::string SurveyCellText(const store::PageValues& values, const std::string& item, int kind);
    static bool IsSurveyItem(const std::string& item, int kind);
    // The cases' contents from their cards: transaction cases (column 4-16), 公示/基準 (19, 22)
    // from the 住宅地・商業地 card (K01) or the 工業地 card (K02).
    void LOAD_YOUIN_T01(int column);
    void LOAD_YOUIN_K01(int column);
    void LOAD_YOUIN_K02(int column);
    // The breakdown store (manual mode).
    void SAVE_SO_HOSEI();
    void LOAD_SO_HOSEI();

protected:
    explicit SO_03_H(CorrectionSeries series);
    // The series' own sources: the survey-sheet header of a registry kind, the standard land's column
    // and a case block's card.
    virtual void LoadSurveyHeader(int registryKind, const std::string& land);
    virtual void LoadStandardColumn();
    virtual void LoadCaseColumn(int block);
    // The series' land kind for a land, and the caption suffix.
    virtual void TakeLandKind(const std::string& land);
    // The sales-comparison page's cases and prices (rows 1 to caseSlots); the points' page (rows 6-7).
    virtual void LoadSalesPage(const std::string& land);
    void LoadPointsPage(const std::string& land);
    // One card into a block: the card file and form, its items, where its location values go, the
    // lock rule (transaction cases: read-only unless the sales page opened the window in manual mode).
    void LoadCard(int column, const std::string& file, const std::string& form, const CardItem* items, std::size_t count,
                  const CardLocation& where, bool transaction);
    // One survey sheet into column 3 (the large-factory and golf sheets).
    void LoadSheetColumn(const std::string& sheet, const SheetItem* items, std::size_t count);
    void LoadSheetPosition(const std::string& sheet, double latitude, double longitude, const std::string& land);
    void SAVE_SS(dao::Database& db);
    void LOAD_SS(dao::Database& db);
    // The arithmetic with the window's inputs brought in (nullptr before a land of the series is shown).
    calc::RegionalCorrection* correction();
    int landKind_ = 0;
    std::string landNumber_;
    bool landGone_ = false;  // refused once as deleted meanwhile: said once, stored never
    std::string caller_;
    int takuKubun_ = 0;

private:
    void buildFactorGrid(int kind);
    void LOAD_SO_H(int kind, const std::string& land);
    void LOAD_YOUIN_H(int kind);
    void LOAD_YOUIN_K(int column, int card);
    struct CardValues;
    static CardValues ReadCard(const std::string& file, const std::string& form, const std::string& name, double number);
    static std::string CardCellText(const CardValues& v, int conv, int a, int b, int c);
    void syncIn();
    void syncOut();
    void CLEAR_GRID(int kind);
    void CLEAR_COLUMN(int c);
    void RELOAD_COLUMN(int c);
    void HIDE_EMPTY_ROWS();
    void LOCK_CALLER_COLUMNS();
    bool IS_LOCKED_COLUMN(int c) const;
    void COPY_HIJUN_KAKUTEI(int c);
    void CLEAR_KAKUTEI(int c);
    void CHANGE_HIJUNHYO();
    void SAVE_HIJUN_NAME(const std::string& land, const std::string& name);
    void JUMP_JIREI(long caseRow);
    void SET_SEARCH_TOOL(int c, int r);
    void NEAREST_SEARCH();
    void factorCellChanged(int c, int r);
    // A differential of -100 or less, or 100 or more, is kept only when the user confirms it.
    bool differentialAccepted(int c, int r);
    void factorButton(int c, int r);
    void closeSequence();
    void setStatus(const std::string& text);
    void lockBlock(int block, bool on);
    bool manualMode() const;
    std::string caseHeader(int block) const;

    CorrectionSeries series_;
    std::unique_ptr<calc::RegionalCorrection> rc_;
    std::unique_ptr<core::ClsIME> ime_;  // the factor grid's input method, from load to unload
    bool answer_ = false;
    int firstActivation_ = 0;
    int activeRow_ = 0;
    bool loadingAll_ = false;
};
