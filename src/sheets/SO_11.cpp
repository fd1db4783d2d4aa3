#include "sheets/SO_11.h"

#include <filesystem>
#include <optional>

#include "caselist/ui/KAN_JireiSelect.h"
#include "cases/case_kinds.h"
#include "cases/case_state.h"
#include "core/base/context.h"
#include "core/base/list_helpers.h"
#include "core/common/calclib.h"
#include "core/common/file_settings.h"
#include "core/common/print_v7_number.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "masters/commands.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "sheets/leasehold_arithmetic.h"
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
    s.longTexts = {{10, 0, 504}};
    s.fontBoxes = {{10, 11505, 900, 15240, 990}};
    auto move = [&](char fa, int f, char ta, int t) { s.enterMoves.push_back({{fa, f}, {ta, t}}); };
    for (int k = 0; k < 3; ++k) {
        s.pickBoxes.push_back({3 * k + 2, 3, {'T', -1}, true});
        s.pickBoxes.push_back({3 * k + 3, 2, {'N', 11 * k + 2}});
        move('T', 3 * k + 1, 'N', 11 * k + 1);
        move('T', 3 * k + 2, 'T', 3 * k + 3);
        move('T', 3 * k + 3, 'N', 11 * k + 2);
        move('N', 11 * k + 1, 'T', 3 * k + 2);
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

std::string so11CaseDatabase(const LeaseholdComparisonTwin& twin) {
    return Sou_jirei::GetYearDataPath() + "/" + twin.caseDatabase;
}

void so11CopyCase(SO_11& page, dao::Database& db, int k, const std::string& caseName, double caseNumber) {
    const int t = 3 * k, n = 11 * k;
    auto rs = db.openRecordset(
        "SELECT 所在, 取引年号, 取引年, 取引月, 借地取引価格, 借地事情補正, 借地時点修正, 借地個別条件, 借地借地条件, "
        "借地推定価格 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?",
        {caseName, caseNumber});
    forms::Form::Loading quiet(page);
    if (rs.Eof()) {
        // The case is gone: without its price the slot's trial price no longer enters the mean.
        page.ImText1[t + 1].setText("");
        page.ImNumber1[n + 1].setValue(0.0);
        page.ImNumber1[n + 4].setValue(0.0);
        page.ImText1[11 + k].setText("");
        return;
    }
    auto number = [&](const char* field) {
        const dao::Variant v = rs[field].value();
        return v.isNull() ? 0.0 : v.toDouble();
    };
    page.ImText1[t + 1].setText(caseName);
    page.ImNumber1[n + 1].setValue(caseNumber);
    page.ImText1[t + 2].setText(KELMAR::NullToTrimmedText(rs["所在"].value()));
    page.ImText1[t + 3].setText(KELMAR::NullToTrimmedText(rs["取引年号"].value()));
    page.ImNumber1[n + 2].setValue(number("取引年"));
    page.ImNumber1[n + 3].setValue(number("取引月"));
    page.ImNumber1[n + 4].setValue(number("借地取引価格"));
    page.ImNumber1[n + 5].setValue(number("借地事情補正"));
    page.ImNumber1[n + 6].setValue(number("借地時点修正"));
    page.ImNumber1[n + 7].setValue(number("借地個別条件"));
    page.ImNumber1[n + 8].setValue(number("借地借地条件"));
    page.ImNumber1[n + 11].setValue(number("借地推定価格"));
    rs.Close();
    auto card = db.openRecordset(
        "SELECT 値 FROM 文字テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = ?",
        {caseName, caseNumber, std::string(page.twin().cardForm), double(page.twin().cardLocationControl)});
    page.ImText1[11 + k].setText(card.Eof() ? std::string() : KELMAR::NullToText(card["値"].value()).toText());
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

SO_11::SO_11(const LeaseholdComparisonTwin& twin) : SheetPage(so11Traits(twin)), twin_(twin) {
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
            box.setMaxLength(i == t + 3 ? 4 : i == t + 2 ? 60 : 20);
            box.setParent(&body);
        }
        auto& where = ImText1.add(11 + k);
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

void SO_11::pageLoad() {
    select_ = std::make_unique<caselist::ui::KAN_JireiSelect>();
    select_->Load();
}

void SO_11::pageUnload() {
    if (select_) {
        KELMAR::UnloadQuietly(*select_);
        select_.reset();
    }
}

void SO_11::setDefaults() {
    for (int k = 0; k < 3; ++k)
        for (int i = 11 * k + 5; i <= 11 * k + 10; ++i) ImNumber1[i].setValue(100.0);
}

void SO_11::GET_SO_T01(int k, const std::string& caseName, double caseNumber) {
    if (k < 0 || k > 2) return;
    const std::string path = so11CaseDatabase(twin_);
    core::openFile().CurrentMdbPath = path;
    if (!std::filesystem::exists(path)) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    so11CopyCase(*this, db, k, caseName, caseNumber);
    KELMAR::CloseDatabase(db);
}

void SO_11::copyAdoptedCases() {
    const std::string path = so11CaseDatabase(twin_);
    core::openFile().CurrentMdbPath = path;
    if (!std::filesystem::exists(path)) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    for (int k = 0; k < 3; ++k) {
        const std::string name = ImText1[3 * k + 1].text();
        const double number = ImNumber1[11 * k + 1].value();
        if (KELMAR::TrimBlanks(name).empty() && number == 0) continue;
        so11CopyCase(*this, db, k, name, number);
    }
    KELMAR::CloseDatabase(db);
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
    const double average = RecomputeLeaseholdComparison(caseSlots, so11Option(13) == 1);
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
        if (index % 2 == 0) ImNumber1[11 * k + 9].setValue(100.0);
        else ImNumber1[11 * k + 10].setValue(0.0);
    }
    KEISAN_SO_11_1();
}

void SO_11::ClearCaseSlot(int j) {
    if (j < 1 || j > 3) return;
    {
        Loading quiet(*this);
        for (int i = 3 * j - 2; i <= 3 * j; ++i) ImText1[i].setText("");
        for (int i = 11 * j - 10; i <= 11 * j; ++i) {
            const int offset = i - (11 * j - 11);
            ImNumber1[i].setValue(offset >= 5 && offset <= 10 ? 100.0 : 0.0);
        }
        ImText1[10 + j].setText("");
        Label2[j - 1].setCaption("");
    }
    KEISAN_SO_11_1();
    LockAdoptedSlots();
}

void SO_11::LockAdoptedSlots() {
    for (int k = 0; k < 3; ++k) {
        const int t = 3 * k, n = 11 * k;
        const bool adopted = !KELMAR::TrimBlanks(ImText1[t + 1].text()).empty() || ImNumber1[n + 1].value() != 0;
        KELMAR::SetControlReadOnly(ImText1[t + 2], adopted);
        KELMAR::SetControlReadOnly(ImText1[t + 3], adopted);
        for (int i = n + 2; i <= n + 8; ++i) KELMAR::SetControlReadOnly(ImNumber1[i], adopted);
    }
}

void SO_11::AdoptCases() {
    HidePickList();
    if (!select_) return;
    auto& d = *select_;
    for (int k = 0; k < 3; ++k) {
        d.ImText1[k].setText(ImText1[3 * k + 1].text());
        d.ImNumber1[k].setValue(ImNumber1[11 * k + 1].value());
        d.ImText4[k].setText(ImText1[11 + k].text());
        d.Label1[k].setCaption(kSo11Slots[k]);
    }
    d.Disp(this, twin_.caseKind, kSo11Condition);
    if (caselist::ui::JireiSelectAccepted() == 1) {
        for (int k = 0; k < 3; ++k) {
            const std::string name = KELMAR::TrimBlanks(d.ImText1[k].text());
            const double number = d.ImNumber1[k].value();
            if (name == ImText1[3 * k + 1].text() && number == ImNumber1[11 * k + 1].value()) continue;
            ClearCaseSlot(k + 1);
            if (name.empty() && number == 0) continue;
            GET_SO_T01(k, name, number);
            KEISAN_SO_11_1();
        }
        caselist::ui::JireiSelectAccepted() = 0;
    }
    if (d.isVisible()) d.Hide();
    LockAdoptedSlots();
}

}  // namespace sheets
