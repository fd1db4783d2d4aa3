/*
 * Works out a leasehold's income price from a rent difference, for the land on screen or for the
 * listed lands in one run. The twin given to the constructor settles the box numbering, the
 * rounding and the pages read, so one class serves both box layouts. All arithmetic goes through
 * computeInto, which does not know where its figures live: the page gives it screen boxes, the run
 * gives it a value set in memory. The run gathers its results in maps and stores them with a
 * single savePages call after the loop, so a stop or an exception inside the loop writes no
 * fetched price.
 */
#include "sheets/SO_13.h"

#include <map>
#include <vector>

#include "core/common/calclib.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "sheets/leasehold_arithmetic.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "store/page_entries.h"
#include "store/page_values.h"

namespace sheets {

namespace {

// Takes the twin as a parameter because it runs while the base class is being constructed, before
// twin_ exists. For the same reason numberLast repeats the rule of last(); change the two
// together.
SheetTraits so13Traits(const RentDifferenceTwin& twin) {
    SheetTraits s;
    s.formName = twin.page;
    s.caption = "賃料差額により求める収益価格";
    s.series = twin.series;
    s.numberFirst = 1;
    s.numberLast = twin.rateTyped ? 11 : 13;
    s.afterLoad = {AfterLoad::Calculate, AfterLoad::PageMenu};
    s.leaseholdFilter = 1;
    if (twin.rateTyped) {
        // Enter passes over the computed boxes: from 2 to 4 skips the net rent in 3, and from 4 to
        // 6 skips the total in 5. With a typed rate, box 11 is already the price and the chain
        // ends there; in the other layout 11 goes to 13, over the computed ｒ－ｇ in 12.
        s.enterMoves = {{{'N', 2}, {'N', 4}}, {{'N', 4}, {'N', 6}}, {{'N', 11}, {'N', -1}}};
        s.clipboardTools = false;
    } else {
        s.enterMoves = {{{'N', 2}, {'N', 4}}, {{'N', 4}, {'N', 6}}, {{'N', 11}, {'N', 13}}, {{'N', 13}, {'N', -1}}};
    }
    return s;
}

}  // namespace

SO_13::SO_13() : SO_13(RentDifferenceTwin{}) {}

SO_13::SO_13(const RentDifferenceTwin& twin) : SheetPage(so13Traits(twin)), twin_(twin) {
    // Sub page 0 has to be added before buildLayout, which takes it as the parent of the boxes.
    sspPage.add(0).setParent(&SSScrollMain);
    buildLayout();
    finishWindow();
    SSActiveToolBars1.addTool("ID_標準価格取得", "標準価格取得", "全標準地の標準価格を取得します。");
    std::vector<std::string> band{"ID_標準価格取得"};
    SSActiveToolBars1.addBand("ToolBar2", band);
}

void SO_13::buildLayout() {
    using forms::stretch;
    forms::Panel& body = subPage(0);
    for (int i = 1; i <= last(); ++i) {
        auto& b = ImNumber1.add(i);
        // Boxes 2 and 10 are percentages in both layouts. Boxes 11 and 12 are percentages only
        // when ｒ and ｇ are entered; with a typed rate, 11 is the price and there is no box 12.
        const bool rate = i == 2 || i == 10 || (!twin_.rateTyped && (i == 11 || i == 12));
        b.setFormat(rate ? "##0.0" : i == last() ? "###,###,###,##0" : "###,###,###,###");
        b.setParent(&body);
    }
    // What the arithmetic writes is grey and passed by (a figure typed there would be replaced at
    // the next Enter); the large-factory page's rate is typed.
    std::vector<int> worked = {3, 5, 7, last()};
    if (!twin_.rateTyped) worked.push_back(12);
    for (int i : worked) {
        ImNumber1[i].setLocked(true);
        ImNumber1[i].setTabStop(false);
    }
    // The price capitalises the adjusted amount, which follows a rent difference that may be below 0.
    ImNumber1[last()].setNeverBelowZero(false);
    CSMeter1.setParent(&body);
    CSMeter1.setVisible(false);
    cmdStop.setCaption("中止");
    cmdStop.setParent(&body);
    cmdStop.setVisible(false);
    // Raises a flag and nothing more. The run looks at it once per land, so a land already being
    // worked is finished before the stop takes effect.
    cmdStop.onClick = [this] { stopRequested_ = true; };

    row({"正 常 実 質 賃 料 相 当 額 （年間）"}, &body);
    row({"ａ基礎価格", &ImNumber1[1], "円/㎡", "×", "ｂ期待利回り", &ImNumber1[2], "％", "＝", "ｃ純　賃　料", &ImNumber1[3],
         "円/㎡", stretch()},
        &body);
    row({"＋", "ｄ査定公租公課", &ImNumber1[4], "円/㎡", "＝", "計（ｃ＋ｄ）", &ImNumber1[5], "円/㎡", stretch()}, &body);
    row({"標準的な土地に係る標準的な実際支払賃料", &ImNumber1[6], "円/㎡", stretch()}, &body);
    row({"賃　料　差　額", &ImNumber1[7], "円/㎡", stretch()}, &body);
    row({"借地人に帰属する純収益", &ImNumber1[8], "円/㎡", stretch()}, &body);
    row({"調　　整　　額 （取引の対象となる部分）", &ImNumber1[9], "円/㎡", stretch()}, &body);
    if (twin_.rateTyped) {
        row({"還元利回り", &ImNumber1[10], "％", stretch()}, &body);
    } else {
        row({"還元利回り", "ｒ", &ImNumber1[10], "％", "ｇ", &ImNumber1[11], "％", "（ｒ－ｇ）", &ImNumber1[12], "％",
             stretch()},
            &body);
    }
    row({"収益価格", &ImNumber1[last()], "円/㎡", stretch()}, &body);
    row({&CSMeter1, &cmdStop, stretch()}, &body);
}

// The page's arithmetic over its boxes (read through `box`, written through `put`), shared by the
// page and its run.
void SO_13::computeInto(const std::function<double(int)>& box, const std::function<void(int, double)>& put) const {
    RentDifferenceInput in;
    in.basePrice = box(1);
    in.yield = box(2);
    in.charges = box(4);
    in.actualRent = box(6);
    // The capitalised amount is the entered box 9, not the difference that is written to box 7.
    // Box 8 takes no part in the arithmetic.
    in.capitalised = box(9);
    in.rateTyped = twin_.rateTyped;
    if (twin_.rateTyped) {
        in.rate = box(10);
    } else {
        in.r = box(10);
        in.g = box(11);
    }
    const bool factory = twin_.rateTyped;
    const RentDifferenceResult r = ComputeRentDifference(in, [factory](double v) {
        return factory ? CALCLIB::RoundBySettings(v, 10, 1) : CALCLIB::RoundBySettings(v, 4, 0);
    });
    put(3, r.netRent);
    put(5, r.total);
    put(7, r.difference);
    // Skipped with a typed rate, where the numbering ends at 11 and this would address a box that
    // was never added.
    if (!twin_.rateTyped) put(12, r.rate);
    put(last(), r.price);
}

void SO_13::KEISAN_SO_13_1() {
    Loading quiet(*this);
    computeInto([this](int i) { return ImNumber1[i].value(); }, [this](int i, double v) { ImNumber1[i].setValue(v); });
}

bool SO_13::pageCommand(const std::string& id) {
    // False tells the caller that the command is not this page's. Once the id matches, the answer
    // is true even if the user cancels, since the command has been dealt with.
    if (id != "ID_標準価格取得") return false;
    if (forms::MsgBox("全標準地の標準価格を取得しても良いですか？",
                      forms::vbQuestion | forms::vbOKCancel | forms::vbDefaultButton2) != forms::vbOK)
        return true;
    FetchStandardPrices();
    return true;
}

void SO_13::FetchStandardPrices() {
    HidePickList();
    // The run reads stored pages, not the screen, so the shown land is saved first; if that does
    // not succeed, the run does not start.
    if (!SaveShownLand()) return;
    const int activeRow = Spd.ActiveRow();
    const int rows = Spd.MaxRows();
    // Events go through while the prices are fetched: only the stop button is taken.
    forms::Form::RunGuard run(*this, {&cmdStop});
    std::map<std::string, store::PageValues> updates;
    std::map<std::string, store::EntryUpdate> entries;
    // Without this reset, a flag left by an earlier stopped run would end this one at its first
    // land.
    stopRequested_ = false;
    CSMeter1.setRange(0, rows);
    CSMeter1.setValue(0);
    CSMeter1.setVisible(true);
    cmdStop.setVisible(true);
    bool stopped = false;
    std::string failure;
    try {
        dao::Database page4 = SOU_SOUZO::OpenOrCreatePageDatabase(twin_.standardPage);
        dao::Database own = SOU_SOUZO::OpenOrCreatePageDatabase(twin_.page);
        for (int row = 1; row <= rows; ++row) {
            // Lets a click on the stop button be handled inside the loop; without it
            // stopRequested_ could not change while the run is going.
            forms::DoEvents();
            if (stopRequested_) {
                stopped = true;
                break;
            }
            CSMeter1.setValue(row);
            const std::string number = Spd.GetText(3, row);
            const store::LoadedPage standard = store::loadPage(page4, number);
            // A land with no stored standard price enters neither map, so its own page keeps its
            // old base price and results.
            if (!standard.found || !standard.values.hasNumber({1, 1})) continue;
            const store::LoadedPage mine = store::loadPage(own, number);
            store::PageValues v;
            // Every box gets its entry from the land's own page first, because computeInto's
            // reader dereferences whatever entry it asks for. Then box 1 alone is replaced, so the
            // yield, charges and rents stay the land's own.
            for (int i = 1; i <= last(); ++i) v.numbers[{1, double(i)}] = mine.values.number({1, double(i)});
            v.numbers[{1, 1}] = standard.values.number({1, 1});
            computeInto([&v](int i) { return *v.numbers[{1, double(i)}]; },
                        [&v](int i, double x) { v.numbers[{1, double(i)}] = x; });
            // The price taken over is the user's choice; what the land's own boxes were stays so.
            entries[number] = store::PageEntryUpdate(twin_.page, v, [&](const store::BoxKey& k) {
                return k == store::BoxKey::number({1, 1}) || store::EnteredBox(twin_.page, mine.values, k);
            });
            // The move empties v, so it has to follow the entry update, which still reads it.
            updates[number] = std::move(v);
        }
        page4.close();
        if (!stopped) store::savePages(own, updates, entries);
        own.close();
    } catch (const std::exception& e) {
        // The text is kept and shown later, after the meter is hidden and the shown land is read
        // again.
        failure = e.what();
    }
    CSMeter1.setVisible(false);
    cmdStop.setVisible(false);
    // The land shown before the run comes back with what is stored now.
    if (activeRow >= 1 && activeRow <= Spd.MaxRows()) {
        const std::string number = Spd.GetText(3, activeRow);
        Spd.setActiveCell(2, activeRow);
        DATA_CLA(1, 1);
        DATA_GET(number);
        DATA_GET_SO_02(number);
    }
    if (!failure.empty())
        forms::MsgBox("標準価格を取得できませんでした。何も書き込んでいません。\n" + failure, forms::vbExclamation);
    else if (stopped)
        forms::MsgBox("処理を中止しました。何も書き込んでいません。", forms::vbInformation);
    else
        forms::MsgBox("処理は終了しました。", forms::vbInformation);
}

}  // namespace sheets
