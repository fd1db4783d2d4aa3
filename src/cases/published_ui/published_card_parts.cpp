// The parts the four published land-price cards build alike: the header, the correction section,
// the site conditions, the position frame and the tables' small builders.
#include "cases/published_ui/published_card_screen.h"

#include "core/common/date_boxes.h"

namespace cases::published {

namespace {

constexpr forms::Color kPartsYellow = forms::rgb(255, 255, 192);
constexpr int kPartsLabel = 2000;

}  // namespace

// Makes Enter go from each box to the next one in the list. The last box gets no move here, so it
// needs a link, a stay or a later chain; a list of fewer than two boxes changes nothing.
void CardScreen::chain(const std::vector<Box>& boxes) {
    // Writing i + 1 < size, not i < size - 1, keeps an empty list from wrapping round to a huge
    // unsigned bound.
    for (std::size_t i = 0; i + 1 < boxes.size(); ++i) enterMoves_[boxes[i]] = Move{boxes[i + 1], -1, false};
}

// A section of 0 or more also switches to that page before the focus moves; -1 stays on the
// current page.
void CardScreen::link(const Box& from, const Box& to, int section) { enterMoves_[from] = Move{to, section, false}; }

// Enter is swallowed in this box and the focus does not leave it.
void CardScreen::stay(const Box& box) { enterMoves_[box] = Move{box, -1, true}; }

// Ties a text box to a master list that opens on focus. With learn, a double-click also adds the
// box's text to that list.
void CardScreen::masterList(int box, int list, bool learn) {
    PickList p;
    p.box = box;
    p.master = list;
    pickLists_.push_back(p);
    if (learn) learnLists_[box] = list;
}

// Creates the boxes of the price date and both corrections. The indexes of the era, year and month
// boxes differ between cards and are passed in; the others are fixed, because recalculate reads
// them by number.
void CardScreen::addCorrectionBoxes(int era, int year, int month) {
    addNumber(32, "###,###,###", -999999999, 999999999);
    addText(era, 4);
    addNumber(year, "##", -99, 99);
    addNumber(month, "##", -99, 99);
    for (int i : {4, 7, 8, 9, 10, 11, 12, 14, 15, 16, 30, 31}) addNumber(i, "##0.0", -999.9, 999.9);
    addText(2, 40);
    addText(3, 40);
    for (int i = 4; i <= 11; ++i) addText(i, 20);
    for (int i = 2; i <= 11; ++i) {
        ImText1[i].setSize(i <= 3 ? 4400 : 2400, 0);
        // Texts 2 to 6 explain the time correction and use list 46; texts 7 to 11 explain the
        // individual factors and use list 49.
        masterList(i, i <= 6 ? 46 : 49, true);
    }
    // The era list is not learned from: a double-click there adds nothing.
    masterList(era, 2);
    // Rows 3-5 of the time correction are stored with the card but lie outside the visible page.
    for (int i : {4, 5, 6}) ImText1[i].setVisible(false);
    for (int i : {10, 11, 12}) ImNumber1[i].setVisible(false);
    // 30 and 31 are the two totals. recalculate overwrites them, so they are locked and left out
    // of the tab order.
    for (int i : {30, 31}) {
        ImNumber1[i].setLocked(true);
        ImNumber1[i].setTabStop(false);
    }
    for (int i : {2, 3, 7, 8, 9, 10, 11, era}) ImText1[i].setBackColor(kPartsYellow);
    for (int i : {4, 7, 8, 9, 14, 15, 16, 30, 31, 32, year, month}) ImNumber1[i].setBackColor(kPartsYellow);
    // The price date, then the breakdown rows in the order of the page.
    chain({{'N', 32}, {'T', era}, {'N', year}, {'N', month}, {'T', 2}, {'N', 8}, {'T', 3}, {'N', 9}, {'T', 7}, {'N', 7},
           {'T', 8}, {'N', 14}, {'T', 9}, {'N', 15}, {'T', 10}, {'N', 16}, {'T', 11}, {'N', 4}});
    // These pairs belong to the hidden rows. Enter does not reach them from the visible chain, and
    // focusBox passes over boxes that are not visible.
    link({'T', 4}, {'N', 10});
    link({'T', 5}, {'N', 11});
    link({'T', 6}, {'N', 12});
    stay({'N', 4});
}

// Lays out boxes that must already exist: those of addCorrectionBoxes, and the labels that
// buildFrame creates.
void CardScreen::layoutCorrections(forms::Control* frame, int era, int year, int month) {
    using forms::caption;
    using forms::stretch;
    const int w = 3200;
    row({caption("", 300), &Label1[12], &ImNumber1[32], "円/㎡　（価格時点", &ImText1[era], &ImNumber1[year], "年",
         &ImNumber1[month], "月）", stretch()},
        frame);
    core::CheckDateBoxes({&ImText1[era], &ImNumber1[year], &ImNumber1[month]});
    row({caption("×", 300), caption("時　点　修　正", w), &ImNumber1[31], "/ 100", &Label2[0], stretch()}, frame);
    row({caption("", 300), caption("　内訳", w), &ImText1[2], &ImNumber1[8], "％", stretch()}, frame);
    row({caption("", 300), caption("", w), &ImText1[3], &ImNumber1[9], "％", stretch()}, frame);
    row({caption("×", 300), caption("個 別 的 要 因 の 標 準 化 補 正", w), "100 /", &ImNumber1[30], &Label2[1], stretch()},
        frame);
    // Pairs of text box and number box. The numbers are not consecutive, so text 8 stands beside
    // number 14 and text 11 beside number 4.
    const int rows[][2] = {{7, 7}, {8, 14}, {9, 15}, {10, 16}, {11, 4}};
    for (const auto& r : rows)
        row({caption("", 300), caption(r[0] == 7 ? "　内訳" : "", w), &ImText1[r[0]], &ImNumber1[r[1]], "％", stretch()},
            frame);
    lblKakaku.setFont("", 0, true);
    row({caption("", 300), caption("推定価格：", w), &lblKakaku, "円／㎡", stretch()}, frame);
}

void CardScreen::addSiteBoxes() {
    addNumber(25, "#######0", -99999999, 99999999);
    addNumber(26, "##0.0", -999.9, 999.9);
    addNumber(27, "##0.0", -999.9, 999.9);
    addText(53, 10);
    addText(54, 8);
    masterList(53, 64);
    masterList(54, 26);
    // The chain ends at text 54. The card itself has to link that box onward.
    chain({{'N', 25}, {'N', 26}, {'N', 27}, {'T', 53}, {'T', 54}});
}

// Adds the address, area and coordinate boxes and inserts them into the Enter order ahead of the
// corrections. Links to the corrections' price must exist before this call, since later ones are
// not rerouted.
void CardScreen::addPositionFrame(forms::Control* frame, int address, int residence, int surroundings, int cityName,
                                  int area) {
    using forms::caption;
    using forms::stretch;
    addText(address, 60).setSize(6000, 0);
    addText(residence, 60).setSize(6000, 0);
    auto& around = addText(surroundings, 72);
    around.setMultiLine(true);
    around.setSize(6000, 600);
    addText(cityName, 20);
    addNumber(area, "##,###,##0.00", -99999999.99, 99999999.99);
    addNumber(facts_.latitudeBox, "##,##0.0000000000", -100000, 100000);
    addNumber(facts_.longitudeBox, "##,##0.0000000000", -100000, 100000);
    addNumber(facts_.cityBox, "###", -999, 999);
    // The frame stands beside the site's conditions, above the corrections: Enter goes through it
    // from the site's last box on to the corrections' price.
    const Box corrections{'N', 32};
    // This must run before the chain below. That chain ends with a move to the price box, which
    // the loop would otherwise turn back to the address, making Enter go round in a circle.
    for (auto& [from, move] : enterMoves_)
        if (!move.stay && move.to == corrections) move.to = {'T', address};
    chain({{'T', address}, {'T', residence}, {'T', surroundings}, {'N', area}, {'N', facts_.latitudeBox},
           {'N', facts_.longitudeBox}, {'N', facts_.cityBox}, {'T', cityName}, corrections});
    auto label = [](const char* t) { return caption(t, kPartsLabel); };
    row({label("所在地"), &ImText1[address], stretch()}, frame);
    row({label("「住居表示」"), &ImText1[residence], stretch()}, frame);
    row({label("周辺の利用状況"), &ImText1[surroundings], stretch()}, frame);
    row({label("地積"), &ImNumber1[area], "㎡", stretch()}, frame);
    row({label("緯度"), &ImNumber1[facts_.latitudeBox], "経度", &ImNumber1[facts_.longitudeBox], stretch()}, frame);
    row({label("市区町村ｺｰﾄﾞ"), &ImNumber1[facts_.cityBox], &ImText1[cityName], &CSCmdBtn2[1], &SSCheck, stretch()}, frame);
}

// Uses key boxes, buttons and options made by buildFrame, which therefore has to run first.
void CardScreen::layoutHeader() {
    using forms::caption;
    using forms::stretch;
    row({caption("管理番号", 1200), &ImT1[0], "－", &ImN1[0], &CSCmdBtn1[6], &CSCmdBtn2[0], &CSCmdBtn1[7], caption("", 400),
         &Option1[0], &Option1[1], caption("", 400), "公示・基準地番号", &ImT1[1], &ImN1[1], "－", &ImN1[2], stretch()},
        &SSPanel1);
}

}  // namespace cases::published
