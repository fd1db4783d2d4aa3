// SO_09: page 7 of the general series, "【付表】借地権としての評価条件". The annex that states the
// conditions (イ to ワ) under which the leasehold of the standard land is valued; the appraiser completes
// the open points of the fixed text with option buttons, two check boxes, the number of storeys and
// the annual rent. The page computes nothing.
#pragma once

#include "sheets/sheet_page.h"

namespace sheets {

// What the leasehold annex of a series differs in: its window and page database, its series, and the
// settings slot that lists every land instead of the appraisal lands.
struct AnnexTwin {
    const char* page = "SO_09";
    const char* caption = "【付表】借地権としての評価条件";
    Series series = Series::General;
    int everyLandSlot = 78;
};

class SO_09 : public SheetPage {
public:
    SO_09();

    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};   // (0) "画面クリア"
    forms::Frame SSFrame1{*this, "SSFrame1"};   // イ 地上権 / 賃借権
    forms::Frame SSFrame2{*this, "SSFrame2"};   // ロ 堅固 / 非堅固
    forms::Frame SSFrame3{*this, "SSFrame3"};   // ヘ 名義書換料の負担
    forms::Frame SSFrame4{*this, "SSFrame4"};   // ル 書面 / 口頭
    forms::Panel SSFrame5{*this, "SSFrame5"};   // "不明" alone in its group
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};

    // "画面クリア": asks first; OK clears everything below the header.
    void ClearPage();

protected:
    explicit SO_09(const AnnexTwin& twin);
    void setDefaults() override;
    void putExtra(store::PageValues& v) override;
    void getExtra(const store::LoadedPage& page) override;

private:
    void buildLayout();
};

}  // namespace sheets
