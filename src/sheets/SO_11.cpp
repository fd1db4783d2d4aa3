#include "sheets/SO_11.h"

#include <filesystem>
#include <optional>

#include "cases/case_kinds.h"
#include "cases/case_state.h"
#include "core/base/context.h"
#include "core/base/list_helpers.h"
#include "core/common/calclib.h"
#include "core/common/date_boxes.h"
#include "core/common/file_settings.h"
#include "core/common/print_v7_number.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "masters/commands.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "sheets/leasehold_arithmetic.h"
#include "store/layouts.h"
#include "store/registry.h"

namespace sheets {

namespace {

const char* const kSo11Slots[] = {"ａ", "ｂ", "ｃ"};
constexpr const char* kSo11Condition = "((土地区分 = 2) or (土地区分 = 3))";

SheetTraits so11Traits(const LeaseholdComparisonTwin& twin) {
    SheetTraits s;
    s.formName = twin.page;
    s.series = twin.series;
    s.caption = "比　準　価　格";
    s.numberFirst = 1;
    s.numberLast = 35;
    s.checkFirst = 0;
    s.checkLast = 5;
    s.checksOffOnLoad = {0, 2, 4};
    s.textFirst = 1;
    s.textLast = 13;
    s.memoTexts = {10};
    s.hintLabels = 3;
    s.afterLoad = {AfterLoad::CopyCases, AfterLoad::Calculate, AfterLoad::LockPass, AfterLoad::PageMenu};
    s.leaseholdFilter = 1;
    s.longTexts = {{10, 0, 504, 63}};
    // The large-factory reasons box grows a little taller under the large font.
    s.fontBoxes = {{10, 11505, 900, 15240, twin.series == Series::LargeFactory ? 1035 : 990}};
    auto move = [&](char fa, int f, char ta, int t) { s.enterMoves.push_back({{fa, f}, {ta, t}}); };
    for (int k = 0; k < 3; ++k) {
        s.pickBoxes.push_back({3 * k + 2, 3, {'T', -1}, true});
        s.pickBoxes.push_back({3 * k + 3, 2, {'N', 11 * k + 2}});
        move('T', 3 * k + 1, 'N', 11 * k + 1);
        move('T', 3 * k + 2, 'T', 3 * k + 3);
        move('T', 3 * k + 3, 'N', 11 * k + 2);
        move('N', 11 * k + 1, 'T', 3 * k + 2);
        // The trial price before the regional factors (they show the factor a price typed implies).
        move('N', 11 * k + 8, 'N', 11 * k + 11);
        move('N', 11 * k + 11, 'N', 11 * k + 9);
    }
    move('N', 10, 'T', 4);
    move('N', 21, 'T', 7);
    move('N', 32, 'N', 35);
    move('N', 35, 'N', -1);
    s.clipboardTools = false;
    return s;
}

double so11Option(int slot) { return core::fileSettings().Set01Options.at(slot); }

CaseSlotTable so11Slots(const LeaseholdComparisonTwin& twin) {
    using E = EmptyField;
    CaseSlotTable s;
    s.slotCount = 3;
    s.numberStride = 11;
    s.cardLocation = 11;
    s.caseDatabase = twin.caseDatabase;
    s.caseKind = twin.caseKind;
    s.condition = kSo11Condition;
    s.cardForm = twin.cardForm;
    s.cardLocationControl = twin.cardLocationControl;
    s.fields = {{"所在", 'T', 2},           {"取引年号", 'T', 3},         {"取引年", 'N', 2, E::Zero},
                {"取引月", 'N', 3, E::Zero}, {"借地取引価格", 'N', 4, E::Zero}, {"借地事情補正", 'N', 5, E::Zero},
                {"借地時点修正", 'N', 6, E::Zero}, {"借地個別条件", 'N', 7, E::Zero}, {"借地借地条件", 'N', 8, E::Zero},
                {"借地推定価格", 'N', 11, E::Zero}};
    s.pathWhenMissing = true;
    s.lockedLast = 8;
    s.lockHyphen = false;
    s.slotNumbers = 11;
    s.factors = {5, 6, 7, 8, 9, 10};
    s.clearedChecks = 0;
    s.clearsChk = false;
    s.letters = kSo11Slots;
    return s;
}

LeaseholdSlotFactors so11Factors(const SO_11& page, int k) {
    const int b = 11 * k + 4;
    LeaseholdSlotFactors f;
    f.circumstances = page.ImNumber1[b + 1].value();
    f.time = page.ImNumber1[b + 2].value();
    f.individual = page.ImNumber1[b + 3].value();
    f.lease = page.ImNumber1[b + 4].value();
    f.regional = page.ImNumber1[b + 5].value();
    f.regionalLease = page.ImNumber1[b + 6].value();
    return f;
}

}  // namespace

SO_11::SO_11() : SO_11(LeaseholdComparisonTwin{}) {}

SO_11::SO_11(const LeaseholdComparisonTwin& twin) : CaseSlotPage(so11Traits(twin), so11Slots(twin)), twin_(twin) {
    sspPage.add(0).setParent(&SSScrollMain);
    buildLayout();
    finishWindow();
}

SO_11::~SO_11() = default;

void SO_11::buildLayout() {
    using forms::stretch;
    forms::Panel& body = subPage(0);
    for (int k = 0; k < 3; ++k) {
        const int t = 3 * k, n = 11 * k;
        for (int i = t + 1; i <= t + 3; ++i) {
            auto& box = ImText1.add(i);
            // The large-factory slot takes a case name as long as its cards give it.
            const int nameLength = twin_.series == Series::LargeFactory ? 40 : 20;
            box.setMaxLength(i == t + 3 ? 4 : i == t + 2 ? 60 : nameLength);
            box.setParent(&body);
        }
        auto& where = ImText1.add(11 + k);
        where.setMaxLength(store::pageTextValueLength(), forms::LengthUnit::Chars);
        where.setMultiLine(true);
        where.setLocked(true);
        where.setTabStop(false);
        where.setSize(3600, 600);
        where.setParent(&body);
        const char* formats[] = {"######", "##", "##", "###,###,###", "##0.0", "##0.0", "##0.0", "##0.0", "##0.0",
                                 "##0.0", "###,###,###"};
        for (int i = 1; i <= 11; ++i) {
            auto& box = ImNumber1.add(n + i);
            box.setFormat(formats[i - 1]);
            box.setParent(&body);
        }
        SSCheck1.add(2 * k).setParent(&body);
        SSCheck1.add(2 * k + 1).setParent(&body);
        Label2.add(k).setParent(&body);
        cmdOpen.add(k + 1).setCaption("表示");
        cmdOpen[k + 1].setToolTip(std::string(kSo11Slots[k]) + "事例のマスタを表示します。");
        cmdOpen[k + 1].setParent(&body);
        CSCmdBtn1.add(k + 1).setCaption("事例クリア");
        CSCmdBtn1[k + 1].setParent(&body);
    }
    ImNumber1.add(34).setFormat("###,###,##0");
    ImNumber1[34].setLocked(true);
    ImNumber1[34].setTabStop(false);
    ImNumber1.add(35).setFormat("###,###,##0");
    for (int i : {34, 35}) ImNumber1[i].setParent(&body);
    auto& reasons = ImText1.add(10);
    reasons.setMultiLine(true);
    reasons.setMaxLength(504);
    reasons.setSize(11505, 900);
    reasons.setParent(&body);
    auto& panel = MsgPanel.add(0);
    panel.setVisible(false);
    panel.setForeColor(0x0000FF);
    panel.setParent(&body);
    CSCmdBtn1.add(0).setCaption("文章メンテナンス");
    CSCmdBtn1[0].setParent(&body);
    const LeaseholdComparisonTwin::Captions& c = twin_.captions;
    CSCmdBtn2.add(5).setCaption(c.adopt);
    CSCmdBtn2[5].setToolTip("事例を呼び出します。");
    CSCmdBtn2[5].setParent(&body);
    SetLabel.setCaption("※税務署エクセル仕様で実行中");
    SetLabel.setForeColor(0x0000FF);
    SetLabel.setVisible(false);
    SetLabel.setParent(&body);
    FontCheck.setParent(&body);

    CSCmdBtn1.onClick([this](int i) {
        HidePickList();
        if (i == 0) {
            masters::showSentencesFor(*this, 10, ImText1[10], "BUN_008", 504);
            return;
        }
        const std::string question = std::string(kSo11Slots[i - 1]) + "事例をクリアしますか？";
        if (forms::MsgBox(question, forms::vbOKCancel | forms::vbQuestion) == forms::vbOK) ClearCaseSlot(i);
    });
    CSCmdBtn2.onClick([this](int i) {
        if (i == 5) AdoptCases();
    });
    cmdOpen.onClick([this](int k) {
        HidePickList();
        OpenCaseCard(twin_.cardKind, ImText1[3 * k - 2].text(), ImNumber1[11 * k - 10].value());
    });
    ImNumber1.onGotFocus([this](int) { HidePickList(); });

    // A row of cells and captions; the captions a page does not have are left out.
    auto captioned = [](std::initializer_list<forms::Cell> cells) {
        std::vector<forms::LayoutItem> out;
        for (const forms::Cell& cell : cells)
            if (cell.item.control || cell.item.stretch || !cell.item.caption.empty()) out.push_back(cell.item);
        return out;
    };
    row({&SetLabel, stretch(), &CSCmdBtn2[5]}, &body);
    for (int k = 0; k < 3; ++k) {
        const int t = 3 * k, n = 11 * k;
        row({kSo11Slots[k], &ImText1[t + 1], "－", &ImNumber1[n + 1], "所在", &ImText1[t + 2], &ImText1[t + 3],
             &ImNumber1[n + 2], "年", &ImNumber1[n + 3], "月", stretch(), &cmdOpen[k + 1], &CSCmdBtn1[k + 1]},
            &body);
        core::CheckDateBoxes({&ImText1[t + 3], &ImNumber1[n + 2], &ImNumber1[n + 3]});
        row(captioned({c.price, &ImNumber1[n + 4], c.priceUnit, c.circumstances, &ImNumber1[n + 5], c.time,
                       &ImNumber1[n + 6], c.standardisation, c.individual, &ImNumber1[n + 7], c.lease, &ImNumber1[n + 8],
                       stretch()}),
            &body);
        row(captioned({c.regional, &SSCheck1[2 * k], c.regionalArea, &ImNumber1[n + 9], &SSCheck1[2 * k + 1],
                       c.regionalLease, &ImNumber1[n + 10], c.trial, &ImNumber1[n + 11], "円/㎡", &Label2[k], stretch()}),
            &body);
        row(captioned({c.card, c.location, &ImText1[11 + k], stretch()}), &body);
    }
    row({"平　　均", &ImNumber1[34], "円/㎡", "比準価格", &ImNumber1[35], "円/㎡", stretch()}, &body);
    row({"■比準価格決定の理由", "※１行に全角６３文字、4行まで", &MsgPanel[0], stretch(), &FontCheck, &CSCmdBtn1[0]},
        &body);
    row({&ImText1[10], stretch()}, &body);
}

void SO_11::setDefaults() {
    for (int k = 0; k < 3; ++k)
        for (int i = 11 * k + 5; i <= 11 * k + 10; ++i) ImNumber1[i].setValue(100.0);
}

void SO_11::GET_SO_T01(int k, const std::string& caseName, double caseNumber) { copyCaseFromMaster(k, caseName, caseNumber); }

void SO_11::copyAdoptedCases() {
    withCaseDatabase([this](dao::Database& db) {
        for (int k = 0; k < 3; ++k)
            if (slotHasKey(k)) copyCase(db, k, ImText1[3 * k + 1].text(), ImNumber1[11 * k + 1].value());
    });
}

void SO_11::KEISAN_SO_11_1() {
    SetLabel.setVisible(so11Option(61) == 1);
    std::array<LeaseholdComparisonSlot, 3> caseSlots;
    for (int k = 0; k < 3; ++k) {
        const int n = 11 * k;
        caseSlots[k].price = ImNumber1[n + 4].value();
        caseSlots[k].factors = so11Factors(*this, k);
        caseSlots[k].trial = ImNumber1[n + 11].value();
        caseSlots[k].regionalBox = SSCheck1[2 * k].value();
        caseSlots[k].leaseBox = SSCheck1[2 * k + 1].value();
    }
    const double average = RecomputeLeaseholdComparison(
        caseSlots, so11Option(13) == 1,
        twin_.series == Series::LargeFactory ? LeaseholdCheckBoxes::LargeFactory : LeaseholdCheckBoxes::General);
    Loading quiet(*this);
    for (int k = 0; k < 3; ++k) {
        const int n = 11 * k;
        const LeaseholdComparisonSlot& s = caseSlots[k];
        ImNumber1[n + 4].setValue(s.price);
        const double f[] = {s.factors.circumstances, s.factors.time,     s.factors.individual,
                            s.factors.lease,         s.factors.regional, s.factors.regionalLease};
        for (int i = 0; i < 6; ++i) ImNumber1[n + 5 + i].setValue(f[i]);
        ImNumber1[n + 11].setValue(s.trial);
        SSCheck1[2 * k].setValue(s.regionalBox);
        SSCheck1[2 * k + 1].setValue(s.leaseBox);
    }
    ImNumber1[34].setValue(average);
}

void SO_11::KEISAN_SO_11_2(int index) {
    if (index != 11 && index != 22 && index != 33) return;
    const int k = index / 11 - 1;
    const double v = LeaseholdSlotImpliedRegional(ImNumber1[11 * k + 4].value(), so11Factors(*this, k), ImNumber1[index].value());
    if (v == 0) return;
    Label2[k].setCaption("地域格差＝" + PRINT_V7::FormatPattern(v, "##0.0"));
    // The differential the typed price implies goes into the slot's 地域格差, so the price worked
    // out again is the one typed, never thrown away.
    if (!ImNumber1[index].typedSinceEntered()) return;
    takeImpliedDifferential(ImNumber1[index], ImNumber1[11 * k + 9], v);
}

void SO_11::numberEnter(int index) {
    KEISAN_SO_11_2(index);
    KEISAN_SO_11_1();
}

void SO_11::checkClicked(int index) {
    if (index < 0 || index > 5 || !SSCheck1[index].checked()) return;
    const int k = index / 2;
    {
        Loading quiet(*this);
        // The large-factory page empties a地域条件, which the recalculation writes back as 100.
        if (index % 2 == 0) ImNumber1[11 * k + 9].setValue(twin_.series == Series::LargeFactory ? 0.0 : 100.0);
        else ImNumber1[11 * k + 10].setValue(0.0);
    }
    KEISAN_SO_11_1();
}

void SO_11::ClearCaseSlot(int j) {
    if (j < 1 || j > 3) return;
    clearSlotBoxes(j - 1);
    KEISAN_SO_11_1();
    LockAdoptedSlots();
}

void SO_11::LockAdoptedSlots() { lockSlots(); }

void SO_11::AdoptCases() {
    const bool shown = selectCases([&](int k, const std::string& name, double number) {
        ClearCaseSlot(k + 1);
        if (name.empty() && number == 0) return;
        GET_SO_T01(k, name, number);
        KEISAN_SO_11_1();
    });
    if (shown) LockAdoptedSlots();
}

}  // namespace sheets
