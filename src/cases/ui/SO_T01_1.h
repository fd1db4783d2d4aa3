// SO_T01_1 (【一般】　取引事例カード): the general transaction case card. One transaction case of
// the kind "取引事例(一般の標準地)" at a time, stored in "SO_T01.MDB" of the open valuation file
// under the index of each box (ImNumber1(i), ImText1(i), ...). The card is filled from the keyboard:
// text boxes with a classified value open a pick list beside them, Enter follows the printed
// card, and every change recomputes the derived prices (SO_KEISAN.CalcT01Card).
//
//   auto& card = *forms::createForm("SO_T01_1");   // or SO_T01_1 card; card.Load();
//   cases::caseState().CurrentCaseT01 = {"A", 1};
//   static_cast<SO_T01_1&>(card).Disp(&menu);       // shows case A-1
//
// The sections 概要, 状態, 土地価格 and 借地権価格 stand one below the other in a scrolling body;
// the section buttons jump to them.
#pragma once

#include <string>

#include "cases/ui/transaction_card_screen.h"

class SO_T01_1 : public cases::TransactionCardScreen {
public:
    // Header and viewing information.
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};  // 0 抽出, 1 付表, 2 previous, 3 next
    forms::ControlArray<forms::Button> CSCmdBtn2{*this, "CSCmdBtn2"};  // 1, 2 time tables; 5 管理番号ｺﾋﾟｰ; 6 閲覧情報クリア
    forms::Picture ImageTop{*this, "ImageTop"};
    // 概要.
    forms::Button CSCmd_Map{*this, "CSCmd_Map"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};     // 0 字・番地カット
    forms::ControlArray<forms::Button> CSCmdHai{*this, "CSCmdHai"};     // 1, 2 allocation sheet
    // 状態.
    forms::Button Cmd_Eki{*this, "Cmd_Eki"};
    forms::Button Cmd_Bus{*this, "Cmd_Bus"};
    forms::Button Cmd_Pulic{*this, "Cmd_Pulic"};
    forms::Button Cmd_Busi{*this, "Cmd_Busi"};
    forms::Button Cmd_Etc{*this, "Cmd_Etc"};
    forms::ControlArray<forms::Button> cmdPointMap{*this, "cmdPointMap"};
    forms::ControlArray<forms::Button> CSCmd_T01_2{*this, "CSCmd_T01_2"};  // 2 規定値読込, 3 規定値保存
    forms::ControlArray<forms::Button> CSCmd_TOOL{*this, "CSCmd_TOOL"};    // 0 floor-area-ratio calculator
    forms::Label Label_KYouseki_T01_3{*this, "Label_KYouseki_T01_3"};
    forms::ControlArray<forms::Panel> MsgPanel_T01_3{*this, "MsgPanel_T01_3"};
    forms::ControlArray<forms::Panel> MsgPanel{*this, "MsgPanel"};
    forms::ControlArray<forms::Label> Label3{*this, "Label3"};
    // 土地価格 and 借地権価格.
    forms::ControlArray<forms::Button> CSCmdTuki{*this, "CSCmdTuki"};
    forms::ControlArray<forms::Button> CSCmd_T01_4{*this, "CSCmd_T01_4"};  // 0 行挿入, 1 行削除, 2/3 ①複写
    forms::Label Label_Jiten_Syuusei{*this, "Label_Jiten_Syuusei"};
    forms::Label Label_Jiten_Syuusei_1{*this, "Label_Jiten_Syuusei_1"};
    forms::Label Label_Jiten_Syuusei2{*this, "Label_Jiten_Syuusei2"};
    forms::Label Label_Jiten_Syuusei2_1{*this, "Label_Jiten_Syuusei2_1"};
    forms::ControlArray<forms::Label> SetLabel{*this, "SetLabel"};
    // Captions, notes and groups of the layout.
    forms::ControlArray<forms::Label> LabelNote{*this, "LabelNote"};
    forms::ControlArray<forms::Frame> FrameGroup{*this, "FrameGroup"};
    forms::ControlArray<forms::Panel> PanelColumn{*this, "PanelColumn"};

    SO_T01_1();
    ~SO_T01_1() override;

    // The floor-area-ratio candidate (Label_KYouseki_T01_3) and the building-coverage hint
    // (MsgPanel_T01_3(0)).
    void ShowFloorAreaRatioCandidate();
    void ShowCoverageCandidate();
    // CopySoroKakaku: road price ① into the land (1) or leasehold (2) price level, then recomputes.
    void CopySoroKakaku(int kind);
    // ShozaiBunkatu: the print address from the municipality, 所在 and 地番; mode -1 asks which part
    // to cut (2 the lot number, 1 the small district and the lot number).
    void ShozaiBunkatu(int mode);
    // The route page from the case to the destination of line 0 (station) .. 4 (other), in the
    // user's browser.
    void OpenRoutePage(int line);

    // The route page's address: the base (Kelmar.ini [Web] "RouteMap", a Google Maps address by
    // default) with the query "?hl=ja&dirflg=d&saddr=" origin "&daddr=" destination, both
    // percent-encoded as encodeURIComponent does.
    static std::string RouteUrl(const std::string& base, const std::string& origin, const std::string& destination);
    static std::string RouteBaseAddress();

protected:
    bool enterSpecial(const cases::BoxRef& from) override;
    void afterPick(int box, const std::string& item) override;
    void beforePickList(int box) override;
    void afterPickListOpened(int box) override;
    bool textDblClick(int box) override;
    void textChanged(int index) override;
    void numberChanged(int index) override;
    void dispNotices(bool excelMode) override;

private:
    void buildBoxes();
    void buildTables();
    void buildLayout();
    void buildButtons();
    void timeAdjustment(std::initializer_list<int> sections, bool recompute);
    void applyLotType();
    void copyRoadPriceAsked(int button);
};
