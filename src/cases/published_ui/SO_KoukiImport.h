// SO_KoukiImport (公基データ取り込み): published land-price points of the public land-price data
// package into the case database of the calling published land-price card. The source is the
// package's database (Kouki.mdb, read through libmdb) or one of its per-prefecture text files
// (??KOUJI.TXT / ??KIJUN.TXT, CP932); the points of a city and time point are listed with a tick
// column, and every ticked point is filled into the card and saved as a case of the card's kind.
//
//   SO_KoukiImport dialog;
//   dialog.Load();
//   dialog.Disp(card);          // modal; the effect is the saved cases
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

class SO_KoukiImport : public forms::Form {
public:
    SO_KoukiImport();
    ~SO_KoukiImport() override;

    forms::Panel SSPanel1{*this, "SSPanel1"};   // the top panel
    forms::Panel SSPanel2{*this, "SSPanel2"};   // the bottom button panel
    forms::Frame Frame1{*this, "Frame1"};       // 種類
    forms::Frame Frame2{*this, "Frame2"};       // the source
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};
    forms::Label Label1{*this, "Label1"};       // "ファイル名"
    forms::Label Label2{*this, "Label2"};       // the chosen file (or the prompt)
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};  // 0 city, 1 era offset, 2 era year
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};        // 0 city name, 1 era name
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::ListBox List1{*this, "List1"};
    forms::Grid vaSpread1{*this, "vaSpread1"};

    // Keeps the caller card and shows the dialog modally.
    void Disp(forms::Form& caller);

    void Disp_File();
    void Disp_Data();
    void DISP_KOUKI_CSV(int kind);
    void DATA_GET();
    void DATA_GET_CSV();

    // The prompts of the file label.
    static constexpr const char* kMdbPrompt = "【\\Public_v1\\Dat\\Kouki.mdb】を指定して下さい！";
    static constexpr const char* kTextPrompt = "TXTファイルを指定して下さい！";
    static constexpr const char* kNoFile = "ファイル名を指定して下さい！";

    // 1 公示地, 2 基準地.
    int kind() const { return SSOption1[1].value() ? 2 : 1; }
    int listTarget() const { return listTarget_; }

private:
    void buildLayout();
    void setDefaults();
    void optionClicked();
    void emptyGrid();
    void setupGridColumns(int cols);
    void tickAll(bool on);
    void shiftTick();
    void openCityList();
    void openEraList();
    void listChosen();
    void hideList();
    // The file label names an existing file: its path; otherwise empty.
    std::string chosenFile() const;
    // The listing's file check; false (said why) when there is no file to list.
    bool checkListFile();
    int cardKind() const;
    std::string filterDate() const;

    forms::Form* caller_ = nullptr;
    std::string callerName_;
    int listTarget_ = 0;
    int rowLeft_ = 0, rowEntered_ = 0;
};
