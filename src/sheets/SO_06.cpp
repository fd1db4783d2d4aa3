/*
 * Lays out the reconciliation page, fills its three trial prices from the stored figures of other
 * pages, and compares the entered standard price with the route price. A ReconciliationTwin
 * supplies the page name, price sources and captions, so the same code can serve several pages.
 * The land number in ImText1(0) is the key of the lookups: copyAdoptedCases hands it to
 * DATA_GET_KIN, and OpenRoutePriceMap finds the land's position with it. ImNumber2 and
 * ImNumber1(3)-(4) are locked because code fills them; KEISAN_SO_06_1 works out the latter two
 * from boxes 1 and 2.
 */
#include "sheets/SO_06.h"

#include "core/base/paths.h"
#include "core/base/shell_open.h"
#include "core/db/kelmar_db.h"
#include "maps/web_addresses.h"
#include "masters/commands.h"
#include "print/SO_Bun_Prev.h"
#include "platform/dao/database.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "sheets/reconciliation_arithmetic.h"
#include "sheets/sheet_values.h"
#include "sheets/report_check.h"
#include "store/creator.h"
#include "store/registry.h"

namespace sheets {

namespace {


SheetTraits so06Traits(const ReconciliationTwin& twin) {
    SheetTraits s;
    s.formName = twin.page;
    s.series = twin.series;
    s.caption = "試算価格の調整と標準価格の査定";
    s.numberFirst = 1;
    s.numberLast = 4;
    s.textFirst = 1;
    s.textLast = 2;
    s.memoTexts = {1, 2};
    s.afterLoad = {AfterLoad::CopyCases, AfterLoad::Calculate, AfterLoad::PageMenu};
    s.leaseholdFilter = 2;
    // 1650 is 15 lines of 55 full-width characters at two bytes each, and 1210 is 11 such lines.
    // These match the limits printed under the two boxes in buildLayout, so change both places
    // together.
    s.longTexts = {{1, 0, 1650, 55}, {2, 1, 1210, 55}};
    s.fontBoxes = {{2, 10035, 2115, 13320, 2610}, {1, 10035, 2835, 13320, 3525}};
    // Enter in the route price goes to the standard price, which keeps the focus.
    // From the price on to the reasons, and from them back to the route price.
    s.enterMoves = {{{'N', 2}, {'N', 1}}, {{'N', 1}, {'T', 1}}, {{'T', 2}, {'N', 2}}, {{'N', 3}, {'N', -1}}, {{'N', 4}, {'N', -1}}};
    s.symbolBoxes = {1, 2};
    s.symbols = {{"ID_円／㎡", "円／㎡"}, {"ID_比準価格", "＄Ｊ"}, {"ID_収益価格", "＄Ｓ"},
                 {"ID_積算価格", "＄Ｇ"}, {"ID_標準価格", "＄Ｈ"}};
    s.cutTool = true;
    s.numberBoxes = twin.numberBoxes;
    return s;
}

}  // namespace

SO_06::SO_06() : SO_06(ReconciliationTwin{}) {}

// The traits are built from the parameter, not from twin_: the base class is constructed before
// the members, so twin_ does not exist yet at that point. buildLayout may read twin_ because it
// runs in the constructor body.
SO_06::SO_06(const ReconciliationTwin& twin) : SheetPage(so06Traits(twin)), twin_(twin) {
    sspPage.add(0).setParent(&SSScrollMain);   // the one body of the page
    buildLayout();
    finishWindow();
}

void SO_06::buildLayout() {
    using forms::stretch;
    forms::Panel& body = subPage(0);
    const char* const* trial = twin_.trialCaptions;
    for (int i = 0; i < 3; ++i) {
        auto& b = ImNumber2.add(i);
        b.setFormat("###,###,###,##0");
        b.setLocked(true);
        b.setTabStop(false);
        b.setParent(&body);
    }
    for (int i = 1; i <= 4; ++i) ImNumber1.add(i).setParent(&body);
    ImNumber1[1].setFormat("###,###,##0");
    ImNumber1[2].setFormat("###,###,##0");
    ImNumber1[3].setFormat("###,###,###,##0");
    ImNumber1[4].setFormat("##0.0");
    for (int i : {3, 4}) {
        ImNumber1[i].setLocked(true);
        ImNumber1[i].setTabStop(false);
    }
    for (int i = 1; i <= 2; ++i) {
        auto& t = ImText1.add(i);
        t.setMultiLine(true);
        t.setMaxLength(4000);
        t.setParent(&body);
        // Text boxes count from 1 and their message panels from 0, so box 2 goes with panel 1.
        auto& p = MsgPanel.add(i - 1);
        p.setVisible(false);
        p.setForeColor(0x0000FF);
        p.setParent(&body);
    }
    ImText1[1].setSize(10035, 2835);
    ImText1[2].setSize(10035, 2115);
    for (int i = 0; i <= 3; ++i) {
        auto& b = CSCmdBtn1.add(i);
        b.setCaption(i % 2 == 0 ? "文章メンテナンス" : "置換後のイメージ");
        b.setParent(&body);
    }
    // Buttons 0 and 1 belong to text box 1, buttons 2 and 3 to text box 2. The even one of a pair
    // opens the sentence list, the odd one the preview of the text after replacement.
    CSCmdBtn1.onClick([this](int i) {
        HidePickList();
        if (i == 0) openSentences(1, "BUN_004", 1650);
        else if (i == 2) openSentences(2, "BUN_040", 1320);
        else if (i == 1 || i == 3) SO_Bun_Prev::Open(*this, i == 1 ? 1 : 2);
    });
    sscRosankaMap.setCaption("    国税庁路線価");
    sscRosankaMap.setParent(&body);
    sscRosankaMap.onClick = [this] { OpenTaxRoutePriceSite(); };
    SSCommand3.setCaption("    全国地価マップ");
    SSCommand3.setParent(&body);
    SSCommand3.onClick = [this] { OpenRoutePriceMap(); };
    Frame2.setCaption("価格記号");
    Frame2.setParent(&body);
    FontCheck.setParent(&body);

    row({trial[0], &ImNumber2[0], "円/㎡", stretch()}, &body);
    row({trial[1], &ImNumber2[1], "円/㎡", stretch()}, &body);
    row({trial[2], &ImNumber2[2], "円/㎡", stretch()}, &body);
    row({twin_.standardPriceLabel, &ImNumber1[1], "円/㎡", stretch()}, &body);
    row({"※「標準価格」欄には"}, &body);
    row({"　100千円以上の場合には千円未満の端数を四捨五入"}, &body);
    row({"　100千円未満の場合には百円未満の端数を四捨五入して入力"}, &body);
    row({"相続税路線価", &ImNumber1[2], "円/㎡", "÷0.8 ＝", &ImNumber1[3], "円/㎡", "路線価比：", &ImNumber1[4], "％",
         stretch(), &sscRosankaMap, &SSCommand3},
        &body);
    row({"■試算価格の調整及び標準価格の査定の理由", stretch(), &FontCheck, &CSCmdBtn1[0], &CSCmdBtn1[1]}, &body);
    row({&ImText1[1], &Frame2, stretch()}, &body);
    row({"※１行に全角５５文字、15行まで", &MsgPanel[0], stretch()}, &body);
    row({"■市場の特性", stretch(), &CSCmdBtn1[2], &CSCmdBtn1[3]}, &body);
    row({&ImText1[2], stretch()}, &body);
    row({"※１行に全角５５文字、11行まで", &MsgPanel[1], stretch()}, &body);
    row({"※「市場の特性」欄には"}, &body);
    row({"　イ 同一需給圏の範囲、ロ 需要者の属性、ハ 近年における市場の需給動向、"}, &body);
    row({"　ニ 市場での需要の中心となる価格帯（総額）について記載"}, &body);
    // The legend in the order of the trial prices the page shows.
    for (int i = 0; i < 3; ++i) {
        // The symbol is chosen by comparing the caption text, and a caption that is neither 比準価格
        // nor 収益価格 gets ＄G. A twin that words one of those two differently would show the wrong
        // symbol here.
        const std::string caption = trial[i];
        const char* symbol = caption == "比準価格" ? "＄J" : caption == "収益価格" ? "＄S" : "＄G";
        row({caption + "→" + symbol}, &Frame2);
    }
    row({"標準価格→＄H"}, &Frame2);
    row({"マウスの右ボタンで"}, &Frame2);
    row({"価格記号挿入ができます。"}, &Frame2);
}

void SO_06::openSentences(int box, const char* key, int maxLength) {
    masters::showSentencesFor(*this, box, ImText1[box], key, maxLength);
}

void SO_06::copyAdoptedCases() {
    // The check has to come before the read: DATA_GET_KIN takes what is stored, so prices
    // refreshed afterwards would not reach the boxes.
    if (twin_.runsReportCheck) sheets::RunReportCheck(*this, ImText1[0].text());
    DATA_GET_KIN(ImText1[0].text());
}

void SO_06::DATA_GET_KIN(const std::string& number) {
    Loading quiet(*this);
    // The boxes are emptied first because the loop below skips a source whose value number is 0.
    // Without this, the price of the land shown before would stay in such a box.
    for (int i = 0; i < 3; ++i) ImNumber2[i].setValue(0.0);
    for (int i = 0; i < 3; ++i) {
        const ReconciliationTwin::Source& source = twin_.trialPrices[i];
        // A source with valueOf picks its value number for this land at run time; the others use
        // the fixed number, such as 62 on SO_03 for the first price of the general page.
        const double value = source.valueOf ? source.valueOf(number) : source.value;
        if (value != 0) ImNumber2[i].setValue(ReadPageNumber(source.page, number, value));
    }
}

void SO_06::KEISAN_SO_06_1() {
    const RoutePriceLevel r = ComputeRoutePriceLevel(ImNumber1[1].value(), ImNumber1[2].value());
    Loading quiet(*this);
    ImNumber1[3].setValue(r.level);
    ImNumber1[4].setValue(r.ratio);
}

std::string SO_06::RoutePriceSiteAddress() {
    return MduMap::WebServiceAddress("RoutePriceSite", "https://www.rosenka.nta.go.jp/index.htm");
}

std::string SO_06::PriceMapAddress() { return MduMap::WebServiceAddress("PriceMap", "~jirei/QvMap/rosen.php"); }

void SO_06::OpenTaxRoutePriceSite() {
    HidePickList();
    const std::string address = RoutePriceSiteAddress();
    if (address.empty()) {
        forms::MsgBox("接続先のアドレスが設定されていません。", forms::vbExclamation);
        return;
    }
    KELMAR::ShellOpen(address);
}

void SO_06::OpenRoutePriceMap() {
    HidePickList();
    const std::string number = ImText1[0].text();
    std::string sheet;
    double latitudeValue = twin_.latitudeValue, longitudeValue = twin_.longitudeValue;
    // A twin with a survey sheet of its own uses its fixed value numbers. Otherwise the land kind
    // decides: kind 2 reads SO_H2 at 20 and 21, kind 3 reads SO_H3 at 23 and 24, and a kind
    // outside 1 to 3 ends here without a message.
    if (twin_.surveySheet) {
        sheet = twin_.surveySheet;
    } else {
        const int kind = SOU_SOUZO::GetSeriesLandKind(number);
        if (kind < 1 || kind > 3) return;
        sheet = kind == 1 ? "SO_H1" : kind == 2 ? "SO_H2" : "SO_H3";
        latitudeValue = kind == 3 ? 23 : 20;
        longitudeValue = kind == 3 ? 24 : 21;
    }
    if (!QvGlobal::FileExists(store::valuationFilePath(sheet + ".MDB"))) return;
    const double latitude = ReadPageNumber(sheet, number, latitudeValue);
    const double longitude = ReadPageNumber(sheet, number, longitudeValue);
    // A coordinate of 0 counts as not entered, so one missing half is enough to ask the user for
    // the position.
    if (latitude == 0 || longitude == 0) {
        forms::MsgBox("標準宅地調書にて、対象地の緯度経度を指定してください。", forms::vbInformation);
        return;
    }
    const std::string address = PriceMapAddress();
    if (address.empty()) {
        forms::MsgBox("接続先のアドレスが設定されていません。", forms::vbExclamation);
        return;
    }
    // Longitude goes before latitude here, the reverse of the order in which they were read.
    KELMAR::ShellOpen(PriceMapUrl(address, longitude, latitude));
}

}  // namespace sheets
