/*
 * Builds and runs the page that turns a standard price and six factor lines into an appraised
 * value per ㎡ and in total. The traits describe the boxes to the base page and the constructor
 * lays them out; a load then copies in the prices and half-year rates, and the arithmetic runs on
 * what is on screen. The half-year rates belong to another page's database: DATA_GET_SO_07
 * remembers them as read, and DATA_PUT_SO_07 compares with that memory to decide what to write
 * after the page's own save. Code that fills boxes holds a Loading guard, which the number handler
 * checks before it recalculates.
 */
#include "sheets/SO_08.h"

#include <array>

#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/calclib.h"
#include "core/common/date_boxes.h"
#include "core/common/file_settings.h"
#include "masters/factor_groups.h"
#include "masters/commands.h"
#include "print/SO_Bun_Prev.h"
#include "platform/dao/database.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "sheets/SO_07.h"
#include "sheets/appraised_value_arithmetic.h"
#include "sheets/sheet_values.h"
#include "sheets/standardisation_arithmetic.h"
#include "sheets/report_check.h"
#include "store/creator.h"
#include "store/page_databases.h"
#include "store/page_entries.h"
#include "store/page_values.h"
#include "store/title_page.h"

namespace sheets {

namespace {


// The symbols are the ones the table in so08Traits inserts singly, so the two must stay in step.
// With numbers: 100,000円/㎡ × 98％ = 98,000円/㎡, and 98,000円/㎡ × 200㎡ ≒ 19,600,000円.
const char* const kSo08Formula =
    "\r\n　　　　　　標準価格　　　　　　個性率　　　　　鑑定評価額（単価）"
    "\r\n　　　　　　＄Ｈ円／㎡　×　　＄Ｒ％　　＝　　＄Ｋ円／㎡"
    "\r\n　　　　　　単　　価　　　　　　地　積　　　　　鑑定評価額（総額）"
    "\r\n　　　　　　＄Ｋ円／㎡　×　　＄Ｍ㎡　　≒　＄Ｎ円\r\n";

// An empty string counts as blank too, because the search then also ends in npos.
bool so08Blank(const std::string& s) { return s.find_first_not_of(" 　") == std::string::npos; }

// The breakdown lines: group box, item box, rate box.
constexpr std::array<std::array<int, 3>, 6> kSo08Lines = {{{9, 1, 1}, {10, 2, 2}, {11, 3, 3}, {12, 4, 4}, {13, 5, 5}, {14, 8, 9}}};

// Texts 18 and 36 and numbers 17-19, 24, 25, 49 and 50 lie outside the ranges set here. The
// half-year ones go to the rate page through DATA_PUT_SO_07, and 17-19 are refilled from the price
// list by DATA_GET_SO_OPT_03.
SheetTraits so08Traits(const AppraisedValueTwin& twin) {
    SheetTraits s;
    s.formName = twin.page;
    s.series = twin.series;
    s.caption = "対象標準地の鑑定評価額の決定";
    s.numberFirst = 1;
    s.numberLast = 16;
    s.textFirst = 1;
    s.textLast = 14;
    s.memoTexts = {6, 7};
    // CopyCases has to come before Calculate, since the arithmetic reads the standard price and
    // the area that DATA_GET_KIN puts into ImNumber2(3) and (4).
    s.afterLoad = {AfterLoad::CopyCases, AfterLoad::Calculate, AfterLoad::PageMenu};
    s.leaseholdFilter = 2;
    // The limits agree with the notes beside the boxes: 15 lines of 55 full-width characters at
    // two units each make 1650, and 5 such lines make 550.
    s.longTexts = {{6, 1, 1650, 55}, {7, 0, 550, 55}};
    s.fontBoxes = {{7, 10065, 1065, 13290, 1245}, {6, 10050, 2805, 13290, 3525}};
    for (int i = 1; i <= 5; ++i) s.pickBoxes.push_back({i, 49, {'N', i}, true});
    // The sixth line breaks the numbering: texts 6 and 7 are the long memos and number 6 is the
    // computed rate, so this line uses text 8 and number 9. A loop over 1 to 6 would hit the wrong
    // boxes; kSo08Lines holds the real triples.
    s.pickBoxes.push_back({8, 49, {'N', 9}, true});
    for (int i = 0; i < 6; ++i) {
        s.pickBoxes.push_back({kSo08Lines[i][0], 0, {'T', kSo08Lines[i][1]}});
        s.fixedLists.push_back({kSo08Lines[i][0], {std::begin(masters::kFactorGroups), std::end(masters::kFactorGroups)}, nullptr, 0x808000});
    }
    auto move = [&](char fa, int f, char ta, int t) { s.enterMoves.push_back({{fa, f}, {ta, t}}); };
    for (const auto& l : kSo08Lines) {
        move('T', l[0], 'T', l[1]);
        move('T', l[1], 'N', l[2]);
    }
    // A line's rate leads to the group box of the next line: number 1 to text 10, and so on up to
    // number 5 to text 14. Number 9 closes the last line and therefore goes on to the total in
    // number 7.
    for (int i = 1; i <= 5; ++i) move('N', i, 'T', i + 9);
    move('N', 9, 'N', 7);
    // The second half-year after its era and year; from the price per ㎡ on to the reasons, and from
    // them to the half-years again.
    move('N', 8, 'T', 7);
    move('T', 6, 'T', 18);
    move('N', 25, 'T', 36);
    move('T', 36, 'N', 49);
    move('N', 50, 'T', 9);
    // Box 7 is left out because it takes a different symbol, inserted by pageCommand.
    s.symbolBoxes = {6};
    s.symbols = {{"ID_円／㎡", "円／㎡"},   {"ID_比準価格", "＄Ｊ"}, {"ID_収益価格", "＄Ｓ"},
                 {"ID_積算価格", "＄Ｇ"},   {"ID_標準価格", "＄Ｈ"}, {"ID_地積", "＄Ｍ"},
                 {"ID_個性率", "＄Ｒ"},     {"ID_鑑定評価額", "＄Ｎ"}, {"ID_㎡鑑定評価額", "＄Ｋ"},
                 {"ID_鑑定評価額計算式", kSo08Formula}};
    s.numberBoxes = twin.numberBoxes;
    return s;
}

}  // namespace

SO_08::SO_08() : SO_08(AppraisedValueTwin{}) {}

// The base class is constructed before twin_, so the traits must be made from the parameter;
// reading twin_ there would use a member that does not exist yet.
SO_08::SO_08(const AppraisedValueTwin& twin) : SheetPage(so08Traits(twin)), twin_(twin) {
    sspPage.add(0).setParent(&SSScrollMain);   // the one body of the page
    buildLayout();
    finishWindow();
    // The factor comparison takes its own symbol.
    SSActiveToolBars1.addTool("ID_個性率内訳", "個性率内訳");
    SSActiveToolBars1.addMenu("ID_個性率内訳記号挿入", "個性率内訳記号挿入", {"ID_個性率内訳"});
    SSActiveToolBars1.setToolVisible("ID_個性率内訳記号挿入", false);
}

// The factor-comparison symbol is offered only while its box, ImText1(7), has the focus.
void SO_08::textFocused(int index) { SSActiveToolBars1.setToolVisible("ID_個性率内訳記号挿入", index == 7); }

// --- layout ---------------------------------------------------------------------------------------

void SO_08::buildLayout() {
    using forms::stretch;
    forms::Panel& body = subPage(0);
    auto number = [&](forms::ControlArray<forms::NumberBox>& a, int i, const char* format) -> forms::NumberBox& {
        auto& n = a.add(i);
        n.setFormat(format);
        n.setParent(&body);
        return n;
    };
    // For figures that are computed or copied in: the user can neither type over them nor stop at
    // them with Tab.
    auto shown = [&](forms::NumberBox& n) {
        n.setLocked(true);
        n.setTabStop(false);
    };
    for (int i = 0; i <= 3; ++i) shown(number(ImNumber2, i, "###,###,###,##0"));
    shown(number(ImNumber2, 4, "###,###,##0.00"));
    for (const auto& l : kSo08Lines) {
        auto& g = ImText1.add(l[0]);
        g.setMaxLength(8);
        g.setSize(1200, 0);
        g.setParent(&body);
        auto& t = ImText1.add(l[1]);
        t.setMaxLength(40);
        t.setSize(3600, 0);
        t.setParent(&body);
        number(ImNumber1, l[2], "##0.0");
    }
    for (int i = 10; i <= 16; ++i) shown(number(ImNumber1, i, "##0.0"));
    shown(number(ImNumber1, 6, "##0.0"));
    // Numbers 7 and 8 are not locked here, because whether they may be typed depends on the file's
    // rounding rules; DISP_INIT decides it.
    number(ImNumber1, 7, "###,###,###,##0");
    number(ImNumber1, 8, "###,###,##0");
    for (int i = 17; i <= 18; ++i) shown(number(ImNumber1, i, "###,###,###,##0"));
    shown(number(ImNumber1, 19, "##0.0"));
    for (int i : {18, 36}) {
        auto& t = ImText1.add(i);
        t.setMaxLength(10);
        t.setSize(700, 0);
        t.setParent(&body);
    }
    number(ImNumber1, 24, "##");
    number(ImNumber1, 25, "##0.0");
    number(ImNumber1, 49, "##");
    number(ImNumber1, 50, "##0.0");
    for (int i : {6, 7}) {
        auto& t = ImText1.add(i);
        t.setMultiLine(true);
        t.setMaxLength(4000);
        t.setParent(&body);
    }
    ImText1[7].setSize(10065, 1065);
    ImText1[6].setSize(10050, 2805);
    // Panels 0 and 1 are placed under the two memo boxes, while panel 2 carries the half-year
    // candidates and is shown by ShowHalfYearCandidates.
    for (int i = 0; i <= 2; ++i) {
        auto& p = MsgPanel.add(i);
        p.setVisible(false);
        p.setForeColor(i == 2 ? 0x000000 : 0x0000FF);
        p.setParent(&body);
    }
    // Labels 1 and 2 are more than display: KEISAN_SO_08_1 reads their captions back as the
    // rounding rules of the total and the unit price. Changing their text changes the arithmetic.
    for (int i = 0; i <= 2; ++i) Label2.add(i).setParent(&body);
    Label2[0].setCaption("和");
    Label2.add(11).setCaption("■対象標準地の個別的要因の比較");
    Label2.add(13).setCaption("■対象標準地の鑑定評価額の決定の理由");
    Label2[11].setParent(&body);
    Label2[13].setParent(&body);
    Label1.add(28).setCaption("候補値：");
    Label1[28].setParent(&body);
    Label1[28].setVisible(false);
    cmdClear.setCaption("内訳クリア");
    cmdClear.setParent(&body);
    cmdClear.onClick = [this] { ClearBreakdown(); };
    // The buttons go in pairs, sentences on the even index and preview on the odd one: 0 and 1
    // serve the reasons in box 6, 2 and 3 the factor comparison in box 7.
    for (int i = 0; i <= 3; ++i) {
        auto& b = CSCmdBtn1.add(i);
        b.setCaption(i % 2 == 0 ? "文章メンテナンス" : "置換後のイメージ");
        b.setParent(&body);
    }
    CSCmdBtn1.onClick([this](int i) {
        HidePickList();
        if (i == 0) openSentences(6, twin_.reasonSentences, twin_.reasonSentenceLimit);
        else if (i == 2) openSentences(7, twin_.comparisonSentences, 550);
        else if (i == 1) SO_Bun_Prev::Open(*this, 6, Label2[13].caption());
        // The breakdown is read from the stored page: what is on screen is saved first.
        else if (i == 3 && SaveShownLand()) SO_Bun_Prev::Open(*this, 7, Label2[11].caption());
    });
    Frame2.setCaption("価格記号");
    Frame2.setParent(&body);
    FontCheck.setParent(&body);

    row({twin_.shownCaptions[0], &ImNumber2[0], twin_.shownCaptions[1], &ImNumber2[1], twin_.shownCaptions[2],
         &ImNumber2[2], stretch()},
        &body);
    row({"標準価格", &ImNumber2[3], "円/㎡", "地積", &ImNumber2[4], "㎡", stretch()}, &body);
    row({"個性率の内訳", &Label2[0], stretch(), &cmdClear}, &body);
    for (const auto& l : kSo08Lines)
        row({&ImText1[l[0]], &ImText1[l[1]], &ImNumber1[l[2]], "％", stretch()}, &body);
    row({"街路", &ImNumber1[10], "交通", &ImNumber1[11], "環境", &ImNumber1[12], "画地", &ImNumber1[13], "行政",
         &ImNumber1[14], "その他", &ImNumber1[15], "合計", &ImNumber1[16], stretch()},
        &body);
    row({"個性率　％", &ImNumber1[6], stretch()}, &body);
    row({"鑑 定 評 価 額", &ImNumber1[7], "円", &Label2[1], "１㎡当たりの価格", &ImNumber1[8], "円/㎡", &Label2[2],
         stretch()},
        &body);
    row({"地価変動率", "前年", &ImText1[18], &ImNumber1[24], "年１月１日 ～ 同年７月１日", &ImNumber1[25], "％",
         stretch()},
        &body);
    row({"", "", &ImText1[36], &ImNumber1[49], "年７月１日 ～ 本年１月１日", &ImNumber1[50], "％", stretch()},
        &body);
    core::CheckDateBoxes({&ImText1[18], &ImNumber1[24]});
    core::CheckDateBoxes({&ImText1[36], &ImNumber1[49]});
    row({"本年価格", &ImNumber1[17], "円", "前年価格", &ImNumber1[18], "円", "年間変動率", &ImNumber1[19], "％",
         &Label1[28], &MsgPanel[2], stretch()},
        &body);
    row({"オプション書式（5.鑑定標準地価格一覧表）より"}, &body);
    row({&Label2[11], "※１行に全角５５文字、５行まで", stretch(), &FontCheck, &CSCmdBtn1[2], &CSCmdBtn1[3]}, &body);
    row({&ImText1[7], stretch()}, &body);
    row({&MsgPanel[0], stretch()}, &body);
    row({&Label2[13], "※１行に全角５５文字、15行まで", stretch(), &CSCmdBtn1[0], &CSCmdBtn1[1]}, &body);
    row({&ImText1[6], &Frame2, stretch()}, &body);
    row({&MsgPanel[1], stretch()}, &body);
    for (const char* legend : {"比準価格→＄J", "収益価格→＄S", "積算価格→＄G", "標準価格→＄H", "地積→＄M",
                               "㎡鑑定評価額→＄K", "個性率→＄R", "鑑定評価額→＄N", "マウスの右ボタンで",
                               "価格記号挿入ができます。"})
        row({legend}, &Frame2);

    // A rate or a group changed: the figures follow at once. The first half-year keeps the second
    // beside it.
    ImNumber1.onChange([this](int i) {
        // Values put in by code arrive here as well. Without this test, filling the page would
        // recalculate from half-filled lines and overwrite the second year.
        if (isLoading()) return;
        if (i == 24) {
            Loading quiet(*this);
            // A first year of 6 gives 6 in the second half-year as well, but 0 when the second era
            // is blank, so that no year stands there without its era.
            ImNumber1[49].setValue(so08Blank(ImText1[36].text()) ? 0.0 : ImNumber1[24].value());
            return;
        }
        // Numbers 7 and 8 are missing from this test although the arithmetic reads them. A total
        // or unit price typed by hand is taken up by numberEnter or beforePut, not while it is
        // being typed.
        if ((i >= 1 && i <= 5) || i == 9) KEISAN_SO_08_1();
    });
    // Groups come from the list: typed characters other than Backspace and code 46 are dropped.
    ImText1.onKeyPress([this](int i, int& key) {
        // Code 13 passes as well, so that Enter can still move on from the group box to its item
        // box.
        if (i >= 9 && i <= 14 && key != 8 && key != 46 && key != 13) key = 0;
    });
    ImText1.onMouseDown([this](int i, int button, int, int, int) {
        if (button != forms::vbRightButton) return;
        if (i == 6) SSActiveToolBars1.popup("ID_価格記号挿入", &ImText1[6]);
        else if (i == 7) SSActiveToolBars1.popup("ID_個性率内訳記号挿入", &ImText1[7]);
    });
}

void SO_08::openSentences(int box, const char* key, int maxLength) {
    masters::showSentencesFor(*this, box, ImText1[box], key, maxLength);
}

void SO_08::textChange(int index) {
    // The era is copied one way, from the first half-year to the second. Changing box 36 by itself
    // leaves box 18 alone, and as long as an era remains the years are not touched.
    if (index == 18) {
        Loading quiet(*this);
        ImText1[36].setText(ImText1[18].text());
        if (so08Blank(ImText1[18].text())) {
            // The first year emptied with its era takes the second with it, as typing it would.
            ImNumber1[24].setValue(0.0);
            ImNumber1[49].setValue(0.0);
        }
    } else if (index >= 9 && index <= 14) {
        KEISAN_SO_08_1();
    }
}

// The command counts as handled even when another box is active; the symbol is then simply not
// inserted. Other ids return false and are left to the caller.
bool SO_08::pageCommand(const std::string& id) {
    if (id != "ID_個性率内訳") return false;
    if (activeTextBox() == 7) ImText1[7].setSelText("＄個性率内訳");
    return true;
}

// --- load, clear ----------------------------------------------------------------------------------

void SO_08::pageLoad() {
    // Page 5's database is where this page keeps the half-year rates.
    dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase(twin_.ratesPage);
    // Opened for its side effect, creating the database if there is none. The handle is not kept:
    // DATA_GET_SO_07 and DATA_PUT_SO_07 open the file for themselves.
    db.close();
    DISP_INIT();
}

// Must have run before the arithmetic, which takes its rules from these captions. It runs from
// pageLoad and again on the first activation; a repeat just sets the same captions and locks from
// the current settings.
void SO_08::DISP_INIT() {
    const AppraisedValueCaptions c =
        AppraisedValueCaptionsOf([](int slot) { return core::fileSettings().Set01Options.at(slot); });
    Label2[0].setCaption(c.breakdownRule);
    Label2[1].setCaption(c.totalRule);
    Label2[2].setCaption(c.unitRule);
    // A figure typed by hand is the user's; a computed one is not typed over.
    ImNumber1[7].setLocked(c.totalRule != kRoundByHand);
    ImNumber1[8].setLocked(c.unitRule != kRoundByHand);
}

// The candidate panel and its label are not number or text boxes, so they are reset here;
// otherwise the candidates of the land shown before would stay on screen.
void SO_08::DATA_CLA(int firstNumber, int firstText) {
    SheetPage::DATA_CLA(firstNumber, firstText);
    MsgPanel[2].setCaption("");
    MsgPanel[2].setVisible(false);
    Label1[28].setVisible(false);
}

// The order matters. The report check brings the earlier pages up to date before DATA_GET_KIN
// reads them, and the title page's dates come after the stored rates so that they replace the
// stored eras and years.
void SO_08::copyAdoptedCases() {
    const std::string number = ImText1[0].text();
    if (twin_.runsReportCheck) sheets::RunReportCheck(*this, number);
    DATA_GET_SO_07(number);
    DATA_GET_SO_OPT_03(number);
    DATA_GET_SO_01();
    DATA_GET_KIN(number);
}

// Besides filling the boxes, this sets up the state DATA_PUT_SO_07 relies on: which land was read,
// whether it has a row, what the row held and what was shown. A blank number leaves boxes and
// state as they are.
void SO_08::DATA_GET_SO_07(const std::string& number) {
    if (so08Blank(number)) return;
    ratesAsShown_.reset();
    ratesLand_ = number;
    // Assumed missing until a row is found, so the two early returns below, for no file and for no
    // row, leave the right answer behind.
    ratesRowMissing_ = true;
    ratesStored_ = {};
    ratesEntries_.reset();
    const std::string path = SOU_SOUZO::PageDatabasePath(twin_.ratesPage);
    if (!QvGlobal::FileExists(path)) return;
    store::LoadedPage page;
    {
        dao::Database db = dao::Database::open(path);
        page = store::loadPage(db, number);
    }
    if (!page.found) return;
    ratesRowMissing_ = false;
    Loading quiet(*this);
    store::PageValues shown;
    for (int i : {24, 25, 49, 50}) {
        ImNumber1[i].setValue(page.values.number({1, double(i)}));
        // The snapshot is read back from the box and not from the record, so whatever the box does
        // to a value on taking it is not mistaken for an edit at the next save.
        shown.numbers[{1, double(i)}] = ImNumber1[i].nullableValue();
    }
    for (int i : {18, 36}) {
        ImText1[i].setText(page.values.text({1, double(i)}));
        shown.texts[{1, double(i)}] = ImText1[i].text();
    }
    ratesAsShown_ = std::make_unique<store::PageValues>(store::shownOfStored(shown, page.values));
    // What the rate page's record says of the rates is what they are here too.
    ratesStored_ = page.values;
    ratesEntries_ = page.values.entries;
    // Restores from the record whether each box was typed or chosen; DATA_PUT_SO_07 asks the boxes
    // for this again through typedOrChosen().
    for (int i : {24, 25, 49, 50})
        ImNumber1[i].setTypedOrChosen(store::EnteredBox(twin_.ratesPage, page.values, store::BoxKey::number({1, double(i)})));
    for (int i : {18, 36})
        ImText1[i].setTypedOrChosen(store::EnteredBox(twin_.ratesPage, page.values, store::BoxKey::text({1, double(i)})));
}

// Numbers are taken as nullable values so that an empty rate stays distinct from a rate of 0.
store::PageValues SO_08::shownRates() const {
    store::PageValues v;
    for (int i : {24, 25, 49, 50}) v.numbers[{1, double(i)}] = ImNumber1[i].nullableValue();
    for (int i : {18, 36}) v.texts[{1, double(i)}] = ImText1[i].text();
    return v;
}

// The title page's eras and years are in the boxes by now and become part of the baseline. Without
// one, nothing would be dropped in DATA_PUT_SO_07, and an untouched land would get a row.
void SO_08::loaded() {
    // Rates of a land the rate page was never stored for: as the page came up, they are nothing typed.
    if (ratesRowMissing_ && shownLand() == ratesLand_) ratesAsShown_ = std::make_unique<store::PageValues>(shownRates());
}

// Three cases. For a land other than the one last read, the values on screen are written in full;
// for a land with a row, what differs from the snapshot; for a land without one, everything or
// nothing.
void SO_08::DATA_PUT_SO_07(const std::string& number) {
    if (so08Blank(number)) return;
    store::PageValues v = shownRates();
    if (ratesAsShown_ && number == ratesLand_) {
        store::dropUnchanged(v, *ratesAsShown_);
        keepTypedZeros(v, {25, 50});
        if (!ratesRowMissing_) KeepPeriodsWithTheirRates(v);
    }
    // If just the first rate goes from empty to 1.5, v holds that one value; it is then refilled
    // from the screen, so the new row also gets the eras, the years and the second rate.
    if (ratesRowMissing_ && number == ratesLand_) {
        // The rate page gets no row for rates left as they came up; a rate changed stores them all.
        if (v.numbers.empty() && v.texts.empty()) return;
        v = shownRates();
    }
    // What the rates are to the rate page's record: as typed or chosen here, each held as the save
    // leaves it.
    const bool known = number == ratesLand_;
    // Becomes the record as it will stand after the save: edited boxes count as on screen,
    // untouched ones as stored. With rate 25 edited and rate 50 left alone, 25 comes from the box
    // and 50 from ratesStored_.
    store::PageValues held = shownRates();
    if (known) {
        for (auto& [k, x] : held.numbers)
            if (!v.numbers.count(k) && ratesStored_.numbers.count(k)) x = ratesStored_.numbers.at(k);
        for (auto& [k, t] : held.texts)
            if (!v.texts.count(k) && ratesStored_.texts.count(k)) t = ratesStored_.texts.at(k);
    }
    const store::EntryUpdate entries = store::PageEntryUpdate(twin_.ratesPage, held, [&](const store::BoxKey& k) {
        const forms::Control* box = k.table == store::BoxKey::Table::Text ? static_cast<forms::Control*>(&ImText1[int(k.index)])
                                                                           : &ImNumber1[int(k.index)];
        return box->typedOrChosen();
    });
    // Rates left as the rate page stores them write nothing.
    if (known && !ratesRowMissing_ && v.numbers.empty() && v.texts.empty() &&
        !store::EntriesDiffer(twin_.ratesPage, ratesEntries_, entries, held))
        return;
    // The file may not exist yet, since DATA_GET_SO_07 just returns when it is missing.
    dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase(twin_.ratesPage);
    store::savePage(db, number, v, entries);
    db.close();
    // Brings the remembered state level with the database, so that a second save without edits is
    // compared with what was just written. After a save for another land it stays untouched, as it
    // still describes ratesLand_.
    if (known) {
        ratesRowMissing_ = false;
        if (ratesAsShown_) store::noteWritten(*ratesAsShown_, v);
        store::noteWritten(ratesStored_, v);
        ratesEntries_ = store::UpdatedEntryRecord(twin_.ratesPage, ratesEntries_, v, entries, true);
    }
}

void SO_08::afterPut(const std::string& number) {
    DATA_PUT_SO_07(number);
    ShareHalfYearRates(twin_.ratesPage, number, HalfYearRatesOf(*this));
}

void SO_08::DATA_GET_SO_01() {
    const std::string firstEra = SOU_SOUZO::GetValuationDate(1, "ggg");
    const std::string firstYear = SOU_SOUZO::GetValuationDate(1, "ee");
    // Without a first date the stored eras and years stay. The second date is not tested: if it is
    // empty, its era becomes blank and its year 0, because atof gives 0 for an empty string.
    if (firstEra.empty() || firstYear.empty()) return;
    const std::string secondEra = SOU_SOUZO::GetValuationDate(2, "ggg");
    const std::string secondYear = SOU_SOUZO::GetValuationDate(2, "ee");
    Loading quiet(*this);
    ImText1[18].setText(firstEra);
    ImNumber1[24].setValue(std::atof(firstYear.c_str()));
    ImText1[36].setText(secondEra);
    ImNumber1[49].setValue(std::atof(secondYear.c_str()));
}

void SO_08::DATA_GET_SO_OPT_03(const std::string& number) {
    if (!QvGlobal::FileExists(store::valuationFilePath("SO_OPT_03.MDB"))) return;
    Loading quiet(*this);
    // The stored prices are scaled by 1000 to yen: 125 in the list shows as 125,000.
    ImNumber1[17].setValue(1000 * ReadPageNumber("SO_OPT_03", number, 8));
    ImNumber1[18].setValue(1000 * ReadPageNumber("SO_OPT_03", number, 9));
    const double stored = ReadPageNumber("SO_OPT_03", number, 10);
    const std::string option = QvGlobal::ReadIni("SO_OPT_03", "Option3", store::valuationFilePath("Kelmar.ini"));
    ImNumber1[19].setValue(AnnualChangeRate(stored, QvGlobal::LeadingNumber(option) != 0));
}

void SO_08::DATA_GET_KIN(const std::string& number) {
    Loading quiet(*this);
    for (int i = 0; i < 5; ++i) {
        const AppraisedValueTwin::Source& from = twin_.shown[i];
        // A valueOf function takes precedence over the fixed number, and a result of 0 or less
        // shows 0 without reading a page. By default the standard price in ImNumber2(3) is number
        // 1 of SO_06.
        const double value = from.valueOf ? from.valueOf(number) : from.value;
        ImNumber2[i].setValue(value > 0 ? ReadPageNumber(from.page, number, value) : 0.0);
    }
}

// --- arithmetic -----------------------------------------------------------------------------------

void SO_08::KEISAN_SO_08_1() {
    // Collects the input from the screen, leaves the calculation to ComputeAppraisedValue and
    // writes the result back. Numbers 7 and 8 are input and output at once: what stands in them
    // goes in as the typed total and unit price.
    AppraisedValueInput in;
    for (int i = 0; i < 6; ++i) in.lines[i] = {ImText1[kSo08Lines[i][0]].text(), ImNumber1[kSo08Lines[i][2]].value()};
    in.unitRule = Label2[2].caption();
    in.totalRule = Label2[1].caption();
    in.standardPrice = ImNumber2[3].value();
    in.area = ImNumber2[4].value();
    in.typedUnit = ImNumber1[8].value();
    in.typedTotal = ImNumber1[7].value();
    // The twin shifts the rounding kind: the general page uses kinds 2 and 5 as they are, while an
    // offset of 6 with land column 1 gives the large-factory kinds 8 and 11.
    const AppraisedValueResult r = ComputeAppraisedValue(in, [this](double v, int item) {
        return CALCLIB::RoundBySettings(v, static_cast<std::int16_t>(item + twin_.kindOffset),
                                        static_cast<std::int16_t>(twin_.landColumn));
    });
    Loading quiet(*this);
    // The six group totals go to numbers 10 to 15 in the order of the captions 街路 to その他. Number
    // 16 then takes the rate less 100, so a rate of 98.0 shows as -2.0.
    for (int g = 0; g < 6; ++g) ImNumber1[10 + g].setValue(r.groupTotals[g]);
    ImNumber1[6].setValue(r.rate);
    ImNumber1[16].setValue(r.rateMinus100);
    ImNumber1[8].setValue(r.unit);
    ImNumber1[7].setValue(r.total);
}

void SO_08::recalculate() {
    KEISAN_SO_08_1();
    ShowHalfYearCandidates(0);
}

// The arithmetic runs for whichever box was entered, which is how a hand-typed total or unit price
// gets into it.
void SO_08::numberEnter(int index) {
    if (index == 25) ShowHalfYearCandidates(1);
    else if (index == 50) ShowHalfYearCandidates(2);
    KEISAN_SO_08_1();
}

void SO_08::ShowHalfYearCandidates(int mode) {
    const HalfYearCandidates c =
        ComputeHalfYearCandidates(mode, ImNumber1[19].value(), ImNumber1[25].value(), ImNumber1[50].value());
    {
        Loading quiet(*this);
        // A rate box is overwritten only when the computation asks for it, so a rate the user
        // entered otherwise stays.
        if (c.fillFirst) ImNumber1[25].setValue(c.first);
        if (c.fillSecond) ImNumber1[50].setValue(c.second);
    }
    MsgPanel[2].setCaption(HalfYearCandidateText(c));
    // One non-zero figure from the price list is enough. A price unchanged at 100,000 has a rate
    // of 0, yet its candidates are still shown.
    const bool show = ImNumber1[19].value() != 0 || ImNumber1[18].value() != 0 || ImNumber1[17].value() != 0;
    MsgPanel[2].setVisible(show);
    Label1[28].setVisible(show);
}

void SO_08::ClearBreakdown() {
    HidePickList();
    // The second button is the default, so pressing Enter at the question clears nothing.
    if (forms::MsgBox("個性率の内容を、全クリアしても良いですか？",
                      forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbYes)
        return;
    {
        Loading quiet(*this);
        for (const auto& l : kSo08Lines) {
            ImText1[l[0]].setText("");
            ImText1[l[1]].setText("");
            // The rates are emptied, not set to 0. The guard holds back the number handler
            // meanwhile, and the one calculation after the block brings the totals and prices up
            // to date.
            ImNumber1[l[2]].clear();
        }
    }
    KEISAN_SO_08_1();
}

}  // namespace sheets
