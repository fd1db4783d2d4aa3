#include "sheets/sheet_page.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

#include "cases/case_state.h"
#include "cases/transaction_card.h"
#include "cases/ui/transaction_card_screen.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "core/common/kelmar_text.h"
#include "core/grid/cla_spread.h"
#include "core/grid/kelmar_controls.h"
#include "maps/map_windows.h"
#include "core/grid/list_pane.h"
#include "masters/commands.h"
#include "masters/lookups.h"
#include "masters/ui/frmListBox.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "store/file_list.h"
#include "store/land_steps.h"
#include "store/page_databases.h"
#include "store/page_entries.h"
#include "store/page_menu.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "store/sheet_series.h"
#include "store/transaction.h"
#include "store/ui/SO_KIN.h"
#include "platform/text/whole_number.h"

namespace sheets {

namespace {

constexpr forms::Color kSheetTabPurple = 0x800080;
constexpr forms::Color kSheetWhite = 0xFFFFFF;
constexpr forms::Color kSheetBlack = 0x000000;
constexpr const char* kSheetIniSection = "Hyoka";

// Layout and settings steps of the shell ignore their errors one by one.
void sheetIgnoreErrors(const std::function<void()>& step) {
    try {
        step();
    } catch (...) {
    }
}

std::string sheetTrimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

bool sheetContains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

const SOU_SOUZO::SheetSeries& seriesOf(Series s) {
    switch (s) {
    case Series::LargeFactory: return SOU_SOUZO::LargeFactorySheetSeries();
    case Series::Golf: return SOU_SOUZO::GolfSheetSeries();
    default: return SOU_SOUZO::GeneralSheetSeries();
    }
}

// "ID_1.取引事例" -> "1.取引事例".
std::string toolCaption(std::string_view id) {
    std::string s(id);
    if (s.rfind("ID_", 0) == 0) s.erase(0, 3);
    return s;
}

}  // namespace

SheetPage::SheetPage(SheetTraits traits) : Form(traits.formName, traits.caption), traits_(std::move(traits)) {
    setMdiChild(true);
    buildFrame();
    enterOrder = [this](const forms::Control& from) { return enterTarget(from); };
}

forms::Control* SheetPage::enterTarget(const forms::Control& from) const {
    if (traits_.enterAsTab) return nullptr;  // the tab order is the Enter order
    return orderTarget(from);
}

forms::Control* SheetPage::orderTarget(const forms::Control& from) const {
    const char array = from.name() == "ImText1"     ? 'T'
                       : from.name() == "ImNumber1" ? 'N'
                       : from.name() == "ImNumber2" ? '2'
                                                    : '\0';
    if (!array) return nullptr;
    auto box = [this](const BoxRef& b) -> forms::Control* {
        if (b.array == 'T' && ImText1.exists(b.index)) return &ImText1[b.index];
        if (b.array == 'N' && ImNumber1.exists(b.index)) return &ImNumber1[b.index];
        if (b.array == '2' && ImNumber2.exists(b.index)) return &ImNumber2[b.index];
        return nullptr;
    };
    auto step = [&](const forms::Control& at) -> forms::Control* {
        const char a = at.name() == "ImText1" ? 'T' : at.name() == "ImNumber1" ? 'N' : at.name() == "ImNumber2" ? '2' : '\0';
        for (const EnterMove& m : traits_.enterMoves)
            // The last box of an order: Enter stays in it.
            if (m.from.array == a && m.from.index == at.index())
                return m.to.index >= 0 ? box(m.to) : const_cast<forms::Control*>(&at);
        return a == 'N' ? box({'N', at.index() + 1}) : nullptr;
    };
    forms::Control* const first = step(from);
    // Boxes the page works out for now are passed along the page's own order, as Enter would go on
    // from them, to the first that takes typing.
    forms::Control* to = first;
    for (int guard = 0; to && to != &from && to->refusesTyping() && to->visibleOnForm() && guard < 200; ++guard) {
        forms::Control* on = step(*to);
        if (!on || on == to || on == &from) break;
        if (!on->refusesTyping()) return on;
        to = on;
    }
    return first;
}

SheetPage::~SheetPage() = default;

// --- construction ---------------------------------------------------------------------------------

void SheetPage::buildToolbar() {
    auto& tb = SSActiveToolBars1;
    const auto& series = seriesOf(traits_.series);
    tb.addTool("ID_戻る", "戻る", "メニューに戻ります。");
    tb.addTool("ID_前の宅地", "前の宅地");
    tb.addTool("ID_次の宅地", "次の宅地");
    tb.addTool("ID_呼出", "呼出", "標準地一覧から呼び出します。");
    tb.addTool("ID_一覧表示", "一覧表示");
    tb.addTool("ID_一覧非表示", "一覧非表示");
    tb.addTool("ID_印刷", "印刷");
    std::vector<std::string> fileMenu{"ID_前の宅地", "ID_次の宅地", "ID_呼出", "", "ID_印刷"};
    // The direct print of the series' own printed page ("ID_S-2-1印刷", "ID_F-2-1印刷", ...).
    const std::string directPrint(series.directPrintTool);
    if (traits_.directPrintPage != 0) {
        tb.addTool(directPrint, toolCaption(directPrint));
        fileMenu.push_back(directPrint);
    }
    fileMenu.insert(fileMenu.end(), {"", "ID_戻る"});
    std::vector<std::string> editMenu;
    if (traits_.clipboardTools) {
        tb.addTool("ID_コピー", "コピー");
        if (traits_.cutTool) tb.addTool("ID_切り取り", "切り取り");
        tb.addTool("ID_貼り付け", "貼り付け");
        editMenu = {"ID_コピー"};
        if (traits_.cutTool) editMenu.push_back("ID_切り取り");
        editMenu.push_back("ID_貼り付け");
    }
    if (!traits_.symbols.empty()) {
        std::vector<std::string> ids;
        for (const SymbolTool& s : traits_.symbols) {
            tb.addTool(s.id, toolCaption(s.id));
            ids.push_back(s.id);
        }
        tb.addMenu("ID_価格記号挿入", "価格記号挿入", ids);
        if (!editMenu.empty()) editMenu.push_back("");
        editMenu.push_back("ID_価格記号挿入");
    }
    std::vector<std::string> viewMenu{"ID_一覧表示", "ID_一覧非表示"};
    if (traits_.mapTool) {
        tb.addTool("ID_地図表示", "地図表示");
        viewMenu.push_back("ID_地図表示");
    }
    std::vector<std::string> pageIds;
    for (const auto& p : series.pages) {
        std::string caption = toolCaption(p.toolId);
        for (const auto& [id, own] : traits_.pageCaptions)
            if (id == p.toolId) caption = own;
        tb.addTool(std::string(p.toolId), caption);
        pageIds.emplace_back(p.toolId);
    }
    if (traits_.surveyBars) {
        tb.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)",
                   {"ID_一覧表示", "ID_一覧非表示", "", "ID_前の宅地", "ID_呼出", "ID_次の宅地", "", "ID_戻る"});
        tb.addMenu("ID_メニュー", "メニュー(&M)", pageIds);
        tb.addBand("ﾒﾆｭｰﾊﾞｰ", {"ID_ﾌｧｲﾙ", "ID_メニュー", "ID_ツール"}, true);
        std::vector<std::string> buttons{"ID_戻る", "", "ID_一覧表示", "ID_一覧非表示", "", "ID_前の宅地", "ID_呼出",
                                         "ID_次の宅地", "", "ID_相続税FD復元", "", "ID_別の標準宅地調書へ引用"};
        if (traits_.mapTool) buttons.insert(buttons.end(), {"", "ID_地図表示"});
        buttons.insert(buttons.end(), {"", "ID_印刷"});
        tb.addBand("ToolBar1", buttons);
    } else {
        tb.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)", fileMenu);
        std::vector<std::string> bar{"ID_ﾌｧｲﾙ"};
        if (!editMenu.empty()) {
            tb.addMenu("ID_編集", "編集(&E)", editMenu);
            bar.push_back("ID_編集");
        }
        tb.addMenu("ID_表示", "表示(&V)", viewMenu);
        tb.addMenu("ID_頁", "頁移動(&P)", pageIds);
        bar.insert(bar.end(), {"ID_表示", "ID_頁"});
        tb.addBand("ﾒﾆｭｰﾊﾞｰ", bar, true);
        std::vector<std::string> band{"ID_戻る", "", "ID_前の宅地", "ID_次の宅地", "ID_呼出", "", "ID_一覧表示",
                                      "ID_一覧非表示", "", "ID_印刷"};
        if (traits_.directPrintPage != 0) band.push_back(directPrint);
        if (traits_.mapTool) band.insert(band.end(), {"", "ID_地図表示"});
        tb.addBand("ToolBar1", band);
    }
    tb.onCommand = [this](const std::string& id) { ToolbarCommand(id); };

    // What this program does not register stays off (a test links some pages only): the map window,
    // the print window and its direct print, the other pages.
    if (traits_.mapTool && !KELMAR::MapWindowAvailable(name())) unavailableTools_.push_back("ID_地図表示");
    if (traits_.directPrintPage != 0 && !SOU_SOUZO::IsWindowBuilt(series.printWindow))
        unavailableTools_.push_back(directPrint);
    if (!SOU_SOUZO::IsWindowBuilt(series.printWindow)) unavailableTools_.push_back("ID_印刷");
    for (const auto& p : series.pages)
        if (!SOU_SOUZO::IsWindowBuilt(p.window)) unavailableTools_.emplace_back(p.toolId);
    unavailableTools_.emplace_back(series.pageOfWindow(traits_.formName) ? series.pageOfWindow(traits_.formName)->toolId
                                                                       : std::string_view{});
    reapplyUnavailableTools();
    // The survey sheets of the series it leads to: a button that can do nothing is off.
    bool survey = false;
    for (const auto& p : series.pages)
        if (p.mark == SOU_SOUZO::PageMark::SurveySheet) survey = survey || SOU_SOUZO::IsWindowBuilt(p.window);
    cmdHyotaku.setEnabled(survey);
}

void SheetPage::setCommandAvailable(const std::string& id, bool on) {
    auto it = std::find(unavailableTools_.begin(), unavailableTools_.end(), id);
    if (on && it != unavailableTools_.end()) unavailableTools_.erase(it);
    if (!on && it == unavailableTools_.end()) unavailableTools_.push_back(id);
    if (SSActiveToolBars1.hasTool(id)) SSActiveToolBars1.setToolEnabled(id, on);
}

void SheetPage::reapplyUnavailableTools() {
    for (const std::string& id : unavailableTools_)
        if (!id.empty() && SSActiveToolBars1.hasTool(id)) SSActiveToolBars1.setToolEnabled(id, false);
}

void SheetPage::buildFrame() {
    buildToolbar();

    Spt.addPane(PanLeft, 0);
    Spt.addPane(PanRight, 20000);  // the work pane takes what the list leaves
    PanLeft.setParent(&Spt);
    PanRight.setParent(&Spt);

    // The list pane.
    PanSearchDisp.add(2).setCaption("最新表示  ");
    PanSearchDisp[2].setParent(&PanLeft);
    PanSearchDisp.onClick([this](int i) {
        if (i == 2) Pus_LoadDataList();
    });
    Line3.setParent(&PanLeft);
    Spd.setParent(&PanLeft);
    Spd.onLeaveCell = [this](int, int row, int, int newRow, bool& cancel) {
        if (newRow == row || newRow < 1 || listFilling_) return;
        if (activated_ && !SaveShownLand() && !SOU_SOUZO::LandGoneFromRegistry(shownLand_)) {
            cancel = true;
            return;
        }
        OpenListRow(newRow, false);
    };
    Spd.onGotFocus = [this] { HidePickList(); };

    // The work pane: header, tab row, scrolling body.
    for (forms::Control* c : {static_cast<forms::Control*>(&SSPanel1), static_cast<forms::Control*>(&SSPanelTop),
                              static_cast<forms::Control*>(&SSScrollMain)})
        c->setParent(&PanRight);
    Label1.add(4).setCaption("整理番号");
    Label1[4].setParent(&SSPanel1);
    auto& seq = ImNumber1.add(0);
    seq.setFormat("####0");
    seq.setParent(&SSPanel1);
    seq.setLocked(true);
    seq.setTabStop(false);
    auto& number = ImText1.add(0);
    number.setMaxLength(30);
    number.setParent(&SSPanel1);
    number.setLocked(true);
    number.setTabStop(false);
    number.setSize(1800, 0);
    LabelTop.setParent(&SSPanel1);
    GoneCaseLine.setParent(&SSPanel1);
    GoneCaseLine.setForeColor(0x0000FF);
    GoneCaseLine.setVisible(false);
    cmdHyotaku.setCaption("標準宅地調書へ");
    cmdHyotaku.setParent(&SSPanel1);
    cmdHyotaku.onClick = [this] {
        HidePickList();
        // The survey sheet of the land's kind within the page's series (SO_H1-H3, SO_H4, SO_H5).
        const int kind = SOU_SOUZO::GetSeriesLandKind(ImText1[0].text());
        const SOU_SOUZO::SheetPage* sheet = seriesOf(traits_.series).surveySheetOfKind(kind);
        if (!sheet) return;
        const std::string tool(sheet->toolId);
        if (!SSActiveToolBars1.toolEnabled(tool)) return;
        ToolbarCommand(tool);
    };
    ImageTop.setParent(&SSPanelTop);
    ImageTop.setVisible(false);
    for (std::size_t i = 0; i < traits_.tabs.size(); ++i) {
        auto& b = cmdPage.add(static_cast<int>(i));
        b.setCaption(traits_.tabs[i]);
        b.setParent(&SSPanelTop);
        sspPage.add(static_cast<int>(i)).setParent(&SSScrollMain);
    }
    cmdPage.onClick([this](int i) { SelectPageTab(i); });
    FontCheck.setCaption("フォント[大]");
    FontCheck.onClick = [this] {
        if (isLoading()) return;
        HidePickList();
        ZpfFont_Cenge(FontCheck.checked() ? "1" : "0");
    };

    // Events of the value arrays (pages add their boxes after this).
    ImText1.onGotFocus([this](int i) { textGotFocus(i); });
    ImText1.onKeyDown([this](int i, int& key, int) { textKeyDown(i, key); });
    ImText1.onChange([this](int i) { textChanged(i); });
    // A word typed goes into its master on a double-click (a typo left in a box goes nowhere).
    ImText1.onDblClick([this](int i) { registerTypedText(i); });
    ImText1.onMouseDown([this](int i, int button, int, int, int) {
        if (button != forms::vbRightButton || !sheetContains(traits_.symbolBoxes, i)) return;
        if (SSActiveToolBars1.hasTool("ID_価格記号挿入")) SSActiveToolBars1.popup("ID_価格記号挿入", &ImText1[i]);
    });
    ImNumber1.onGotFocus([this](int i) {
        HidePickList();
        sheetIgnoreErrors([&] { KELMAR::ScrollControlIntoView(SSScrollMain, &ImNumber1[i], 0, 0); });
    });
    ImNumber1.onKeyDown([this](int i, int& key, int) { numberKeyDown(i, key); });
    ImNumber1.onLostFocus([this](int i) { numberLeft(i); });
    // A box of the second array (an area a page keeps beside its own figures) is in no Enter
    // table: Enter goes on to the next field of the page.
    ImNumber2.onKeyDown([this](int i, int& key, int) {
        if (key != forms::vbKeyReturn) return;
        key = 0;
        if (forms::Control* to = nextTypingField(ImNumber2[i])) QvGlobal::FocusControl(*this, *to);
    });
    SSCheck1.onClick([this](int i) {
        if (isLoading()) return;
        HidePickList();
        checkClicked(i);
    });
    Chk.onClick([this](int i) {
        if (isLoading()) return;
        chkClicked(i);
    });

    onLoad = [this] { formLoad(); };
    onActivate = [this] { formActivate(); };
    onQueryUnload = [this](bool& cancel, int mode) {
        // The close box acts as "ID_戻る": a jump the last tool command left pending (a land step sets
        // it too) would otherwise open a page nobody asked for.
        if (mode == 0) {
            core::openFile().PageJumpPending = 0;
            core::openFile().PageJumpTarget = 0;
        }
        formQueryUnload(cancel);
    };
    onUnload = [this] { formUnload(); };
    onResize = [this] { ArrangeSplitter(); };
}

void SheetPage::finishWindow() {
    using forms::stretch;
    for (const NumberBoxSpec& b : traits_.numberBoxes) {
        auto* box = dynamic_cast<forms::NumberBox*>(find(b.array, b.index));
        if (!box) continue;
        if (*b.format) box->setFormat(b.format);
        if (b.range > 0) box->setRange(-b.range, b.range);
    }
    // The list pane.
    row({&PanSearchDisp[2], stretch()}, &PanLeft);
    row(std::vector<forms::LayoutItem>{forms::grow(Spd)}, &PanLeft, true);
    // The header and the tab row.
    // The land's caption takes the header's spare width (a long location goes on over lines).
    row({&Label1[4], &ImNumber1[0], "標準地番号", &ImText1[0], forms::grow(LabelTop), &cmdHyotaku}, &SSPanel1);
    row({&GoneCaseLine, stretch()}, &SSPanel1);
    std::vector<forms::LayoutItem> tabs;
    for (auto& b : cmdPage) {
        forms::LayoutItem it;
        it.control = &b;
        tabs.push_back(it);
    }
    tabs.push_back(stretch());
    row(tabs, &SSPanelTop);
    row({&SSPanel1}, &PanRight);
    if (!traits_.tabs.empty()) row({&SSPanelTop}, &PanRight);
    row(std::vector<forms::LayoutItem>{forms::grow(SSScrollMain)}, &PanRight, true);
    for (auto& p : sspPage) row({&p}, &SSScrollMain);
    // The window.
    row({&SSActiveToolBars1});
    row(std::vector<forms::LayoutItem>{forms::grow(Spt)}, nullptr, true);
    setWindowState(2);
    // Every control a row places in a container belongs to that container.
    std::vector<forms::Control*> containers{nullptr};
    for (forms::Control* c : controls())
        if (c->isContainer()) containers.push_back(c);
    for (forms::Control* container : containers) {
        const forms::Layout* l = findLayout(container);
        if (!l || !container) continue;
        for (const forms::LayoutRow& r : l->rows)
            for (const forms::LayoutItem& it : r.items)
                if (it.control && it.control != container && !it.control->parent()) it.control->setParent(container);
    }
}

// --- life cycle -----------------------------------------------------------------------------------

void SheetPage::formLoad() {
    pickTarget_ = -1;
    caller_ = nullptr;
    // A long text is as wide as a line of its note, so the lines it holds show as they print.
    for (const LongText& l : traits_.longTexts)
        if (ImText1.exists(l.box) && l.lineChars > 0) ImText1[l.box].setCharsPerLine(l.lineChars);
    pickList_ = std::make_unique<masters::ui::frmListBox>();
    pickList_->Load();
    pickList_->ListEnter = [this](const std::string& text) { pr_fmListBox_ListEnter(text); };
    KELMAR::DisableNumberSpins(*this);
    auto& o = core::openFile();
    sheetIgnoreErrors([&] {
        KELMAR::MakeFileTitleLine(1, o.CurrentFileNumber, 0);
        setCaption(std::string(traits_.caption) + " － " + o.FileTitleLine);
    });
    // The page database: created when missing, so load and save find it.
    o.CurrentMdbPath = SOU_SOUZO::PageDatabasePath(traits_.formName);
    {
        dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase(traits_.formName);
        db.close();
    }
    o.SheetReturnFlag = 0;
    activated_ = false;
    o.ListLandKind = 0;  // ListLandKindFilter
    o.ListLeaseholdFilter = traits_.leaseholdFilter;
    if (traits_.leaseholdFilterSlot != 0)
        o.ListLeaseholdFilter = core::fileSettings().Set01Options[traits_.leaseholdFilterSlot] == 1 ? 2 : 0;
    o.CurrentSheetName = traits_.formName;
    pageLoad();
    sheetIgnoreErrors([&] {
        SSScrollMain.setVPosition(0);
        SSScrollMain.setHPosition(0);
    });
}

void SheetPage::Disp(forms::Form* caller) {
    caller_ = caller;
    try {
        InitSheetWindow();
    } catch (const std::exception& e) {
        // A page whose land list cannot be read has nothing to show or keep: said once, it goes,
        // and the user is back on the main menu, as the page's leaving would bring it.
        forms::showEventError(e);
        core::openFile().PageJumpPending = 0;
        Abandon();
        SOU_SOUZO::ShowMainMenu(false);
        return;
    }
    if (Spd.MaxRows() >= 1) {
        Show();
        return;
    }
    core::openFile().PageJumpPending = 0;
    Unload();
}

void SheetPage::InitSheetWindow() {
    sheetIgnoreErrors([&] {
        SSScrollMain.setVPosition(0);
        SSScrollMain.setHPosition(0);
    });
    sheetIgnoreErrors([&] {
        core::ClaSpread spd;
        spd.StartObject(Spd);
        SOU_SOUZO::SetupStandardLandListGrid(spd);
        spd.EndObject();
    });
    sheetIgnoreErrors([&] { Spd.setEditEnterAction(5); });
    sheetIgnoreErrors([&] { PanLeft.setVisible(false); });
    Pus_LoadDataList();
    sheetIgnoreErrors([&] { ShowListPane(); });
    sheetIgnoreErrors([&] {
        core::ClaSpread spd;
        spd.StartObject(Spd);
        spd.RestoreColumns(traits_.listColumnsSection, "Spd");
        spd.EndObject();
    });
    if (traits_.fontBoxes.empty()) return;
    sheetIgnoreErrors([&] {
        const std::string v = KELMAR::ReadKelmarIni(traits_.formName, "FontCheck");
        if (v.empty()) return;
        {
            Loading quiet(*this);
            FontCheck.setValue(v == "1" ? 1 : 0);
        }
        ZpfFont_Cenge(FontCheck.checked() ? "1" : "0");
    });
}

void SheetPage::formActivate() {
    auto& o = core::openFile();
    if (!activated_) {
        sheetIgnoreErrors([&] { ArrangePanes(); });
        if (o.PageJumpPending == 1) {
            DATA_CLA(1, 1);
            DATA_GET(ImText1[0].text());
            o.PageJumpPending = 0;
        } else {
            DATA_CLA(0, 0);
            // A list of no land said so as it was filled: the step to its first land would only say it
            // again, whenever this first activation comes (on a desktop, with the click on 戻る).
            if (!listSaidEmpty_) ToolbarCommand("ID_次の宅地");
        }
        activated_ = true;
        firstActivation();
    }
    if (o.SheetReturnFlag == 1) {
        DATA_CLA(1, 1);
        DATA_GET(ImText1[0].text());
        o.SheetReturnFlag = 0;
    }
}

void SheetPage::formQueryUnload(bool& cancel) {
    // What the page shows is saved before it goes; a save that fails keeps the page open with it.
    // A land deleted meanwhile has nowhere to keep the page: said, and the page goes all the same.
    if (!SaveShownLand() && !SOU_SOUZO::LandGoneFromRegistry(shownLand_)) {
        core::openFile().PageJumpPending = 0;
        cancel = true;
    }
}

void SheetPage::formUnload() {
    if (pickList_) {
        sheetIgnoreErrors([&] { KELMAR::UnloadQuietly(*pickList_); });
        pickList_.reset();
    }
    pickTarget_ = -1;
    pageUnload();
    // A tool's record buffer is no window of the user's: it opens no other page nor the menu over
    // the page in hand.
    if (recordBuffer_) return;
    // A page loaded unseen leaves the user's screen settings as they are.
    if (isVisible()) {
        sheetIgnoreErrors([&] {
            const int width = PanLeft.visible() && !Spt.paneSizes().empty() ? Spt.paneSizes()[0] : 0;
            if (PanLeft.visible() || !traits_.listWidthOnlyWhenShown)
                KELMAR::WriteKelmarIni(kSheetIniSection, "PanLeftWidth", std::to_string(width));
        });
        if (!traits_.fontBoxes.empty())
            sheetIgnoreErrors([&] { KELMAR::WriteKelmarIni(traits_.formName, "FontCheck", FontCheck.checked() ? "1" : "0"); });
        // A list never filled (its pane hidden) has no columns: the widths kept before stay.
        if (Spd.MaxCols() > 0)
            sheetIgnoreErrors([&] {
                core::ClaSpread spd;
                spd.StartObject(Spd);
                spd.SaveColumns(traits_.listColumnsSection, "Spd");
                spd.EndObject();
            });
    }
    const int seiri = static_cast<int>(ImNumber1[0].value());
    const std::string number = ImText1[0].text();
    switch (traits_.series) {
    case Series::LargeFactory: SOU_SOUZO::NavigateLargeFactorySeries(seiri, number, this); break;
    case Series::Golf: SOU_SOUZO::NavigateGolfSeries(seiri, number, this); break;
    default: SOU_SOUZO::NavigateGeneralSeries(seiri, number, this); break;
    }
}

// --- values ---------------------------------------------------------------------------------------

void SheetPage::takeImpliedDifferential(forms::NumberBox& typed, forms::NumberBox& differential, double implied) {
    Loading quiet(*this);
    differential.replaceTyped(implied, "地域格差", "入力された " + typed.text() + " から求めた");
    typed.takeTypedOver();
}

void SheetPage::DATA_GET_SO_02(const std::string& number) { SOU_SOUZO::LoadStandardLandHeader(*this, number); }

void SheetPage::DATA_CLA(int firstNumber, int firstText) {
    goneCases_.clear();
    {
        LoadingRecord quiet(*this);
        for (auto& box : ImText1)
            if (box.index() >= firstText) box.setText("");
        for (auto& box : ImNumber1) {
            if (box.index() < firstNumber) continue;
            if (box.index() == 0) {
                box.clear();
                continue;
            }
            // Empty, not 0: a box nobody typed into is stored empty, which every reader takes as 0.
            box.clear();
            box.setNegativeColor(box.foreColor());
            box.setZeroAsEmpty(true);
            box.setFont("ＭＳ ゴシック", 11, box.fontBold());
        }
        for (auto& c : SSCheck1) c.setValue(0);
        for (auto& c : Chk) c.setValue(0);
        for (int i = 0; i < traits_.hintLabels; ++i)
            if (Label2.exists(i)) Label2[i].setCaption("");
        setDefaults();
    }
    lockPass();
    showGoneCases();
}

void SheetPage::DATA_GET(const std::string& numberIn) {
    const std::string number = sheetTrimRight(numberIn);
    if (number.empty()) return;
    // Until the land is read whole the page holds none: a read that fails leaves nothing to save
    // over what is stored (neither this land's rows nor the land shown before).
    shownLand_.clear();
    goneCases_.clear();
    for (int i = 0; i < traits_.hintLabels; ++i)
        if (Label2.exists(i)) Label2[i].setCaption("");
    auto& o = core::openFile();
    o.CurrentMdbPath = SOU_SOUZO::PageDatabasePath(traits_.formName);
    store::LoadedPage page;
    auto preloaded = preloadedPages_ ? preloadedPages_->find(number) : decltype(preloadedPages_->end()){};
    if (preloadedPages_ && preloaded != preloadedPages_->end()) {
        // Taken once: a land loaded again reads its page afresh.
        page = std::move(preloadedPages_->extract(preloaded).mapped());
    } else if (heldPageDatabase_) {
        page = store::loadPage(*heldPageDatabase_, number);
    } else {
        dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase(traits_.formName);
        page = store::loadPage(db, number);
        db.close();
    }
    // What the user typed for the land shown before is no figure typed for this one.
    for (auto& box : ImNumber1) box.takeTypedOver();
    if (!page.found) {
        DATA_CLA(1, 1);
        showEntryMarks(page);
    } else {
        LoadingRecord quiet(*this);
        ImText1[0].setText(page.standardLandNumber);
        const store::PageValues& v = page.values;
        for (int i = traits_.numberFirst; i <= traits_.numberLast; ++i)
            if (ImNumber1.exists(i) && v.hasNumber({1, double(i)})) ImNumber1[i].setValue(v.number({1, double(i)}));
        for (int i = traits_.checkFirst; i <= traits_.checkLast; ++i) {
            if (!SSCheck1.exists(i) || !v.hasNumber({2, double(i)})) continue;
            SSCheck1[i].setValue(v.checked({2, double(i)}) && !sheetContains(traits_.checksOffOnLoad, i) ? 1 : 0);
        }
        for (int i = traits_.chkFirst; i <= traits_.chkLast; ++i)
            if (Chk.exists(i) && v.hasNumber({3, double(i)})) Chk[i].setValue(v.checked({3, double(i)}) ? 1 : 0);
        for (int i = traits_.textFirst; i <= traits_.textLast; ++i) {
            if (!ImText1.exists(i)) continue;
            const store::ValueKey key{1, double(i)};
            if (sheetContains(traits_.memoTexts, i)) {
                if (v.memos.count(key)) ImText1[i].setText(v.memo(key));
            } else if (v.texts.count(key)) {
                ImText1[i].setText(v.text(key));
            }
        }
        getExtra(page);
        showEntryMarks(page);
    }
    shownLand_ = number;
    asLoaded_.reset();
    loadedEntries_.reset();
    storedValues_.reset();
    if (page.values.entries) loadedEntries_ = std::make_unique<store::EntryRecord>(*page.values.entries);
    if (page.found) storedValues_ = std::make_unique<store::PageValues>(page.values);
    if (page.found) {
        asLoaded_ = std::make_unique<store::PageValues>(store::shownOfStored(collectValues(), page.values));
        // A tick a load always clears is stored cleared as the page is left (where it is not so already).
        for (int i : traits_.checksOffOnLoad)
            if (page.values.number({2, double(i)}) != 0) asLoaded_->numbers.erase({2, double(i)});
    }
    for (int i = 0; i < static_cast<int>(traits_.longTexts.size()); ++i) checkLongText(traits_.longTexts[i].box);
    try {
        afterLoadSteps();
        loaded();
    } catch (...) {
        // What it works out of the other pages could not be read: the figures shown are no land's.
        shownLand_.clear();
        throw;
    }
}

void SheetPage::afterLoadSteps() {
    for (AfterLoad step : traits_.afterLoad) {
        if (quietLoads_ && (step == AfterLoad::PageMenu || step == AfterLoad::MapRefresh)) continue;
        switch (step) {
        case AfterLoad::CopyCases: copyAdoptedCases(); break;
        case AfterLoad::Calculate: recalculate(); break;
        case AfterLoad::LockPass: lockPass(); break;
        case AfterLoad::PageMenu:
            switch (traits_.series) {
            case Series::LargeFactory: SOU_SOUZO::EnablePageMenuLargeFactory(*this); break;
            case Series::Golf: SOU_SOUZO::EnablePageMenuGolf(*this); break;
            default: SOU_SOUZO::EnablePageMenuGeneral(*this); break;
            }
            reapplyUnavailableTools();
            break;
        case AfterLoad::MapRefresh: RefreshMapWindow(); break;
        }
    }
    showGoneCases();
}

// --- adopted cases gone from their masters ----------------------------------------------------------

namespace {
bool sheetKeyed(const std::string& name, double number) { return !KELMAR::TrimBlanks(name).empty() || number != 0; }
}  // namespace

void SheetPage::caseLookedUp(const std::string& master, const std::string& name, double number, bool found) {
    if (found || !sheetKeyed(name, number)) goneCases_.erase({master, name, number});
    else goneCases_.insert({master, name, number});
}

bool SheetPage::adoptedCaseGone(int textBox) const {
    for (const AdoptedKey& k : adoptedKeys()) {
        if (k.text != textBox || !ImText1.exists(k.text) || !ImNumber1.exists(k.number)) continue;
        const std::string& name = ImText1[k.text].text();
        const double number = ImNumber1[k.number].value();
        return sheetKeyed(name, number) && goneCases_.count({k.master, name, number}) > 0;
    }
    return false;
}

void SheetPage::showGoneCases() {
    // The line names the gone cases by their master: "ｂ事例・ｃ事例は取引事例マスタに、公示地は公示地マスタに".
    std::vector<std::pair<std::string, std::string>> byMaster;
    for (const AdoptedKey& k : adoptedKeys()) {
        if (!ImText1.exists(k.text) || !ImNumber1.exists(k.number)) continue;
        const bool gone = adoptedCaseGone(k.text);
        KELMAR::ShowCaseGone(ImText1[k.text], gone, k.master);
        KELMAR::ShowCaseGone(ImNumber1[k.number], gone, k.master);
        if (!gone) continue;
        auto it = std::find_if(byMaster.begin(), byMaster.end(), [&](const auto& m) { return m.first == k.master; });
        if (it == byMaster.end()) byMaster.push_back({k.master, k.what});
        else it->second += "・" + k.what;
    }
    std::string line;
    for (const auto& [master, what] : byMaster) line += (line.empty() ? "" : "、") + what + "は" + master + "に";
    // What is known: the master has no such case (deleted since, or a key typed that names none).
    if (!line.empty()) line = "※" + line + "ありません。";
    GoneCaseLine.setCaption(line);
    GoneCaseLine.setVisible(!line.empty());
}

void SheetPage::DATA_PUT(const std::string& numberIn) { writePage(numberIn, nullptr); }

void SheetPage::writePage(const std::string& numberIn, const std::function<void(dao::Database&)>& alsoInside) {
    const std::string number = sheetTrimRight(numberIn);
    if (number.empty()) return;
    // A land deleted meanwhile (by another program on the same file) takes no page any more.
    if (SOU_SOUZO::LandGoneFromRegistry(number)) throw forms::NumberedError(3218, SOU_SOUZO::LandGoneText(number));
    const PageWrite w = pageWrite(number);
    core::openFile().CurrentMdbPath = SOU_SOUZO::PageDatabasePath(traits_.formName);
    // A land shown as stored and left as it was writes nothing: the file stays as it is.
    if (w.needed || alsoInside) {
        dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase(traits_.formName);
        {
            store::Transaction whole(db);
            store::savePage(db, number, w.values, w.entries);
            if (alsoInside) alsoInside(db);
            whole.commit();
        }
        db.close();
    }
    if (number == shownLand_ && w.needed) {
        if (asLoaded_) store::noteWritten(*asLoaded_, w.values);
        if (!storedValues_) storedValues_ = std::make_unique<store::PageValues>();
        store::noteWritten(*storedValues_, w.values);
        const std::optional<store::EntryRecord> stored =
            loadedEntries_ ? std::optional<store::EntryRecord>(*loadedEntries_) : std::nullopt;
        if (auto next = store::UpdatedEntryRecord(traits_.formName, stored, w.values, w.entries, true))
            loadedEntries_ = std::make_unique<store::EntryRecord>(std::move(*next));
    }
    afterPut(number);
}

store::PageValues SheetPage::changedValues() {
    store::PageValues v = screenValues();
    if (asLoaded_) {
        store::dropUnchanged(v, *asLoaded_);
        std::vector<int> boxes;
        for (int i = traits_.numberFirst; i <= traits_.numberLast; ++i) boxes.push_back(i);
        keepTypedZeros(v, boxes);
        holdBack(v);
    }
    return v;
}

PageWrite SheetPage::pageWrite(const std::string& number) {
    PageWrite w;
    BoxSources boxes;
    const store::PageValues full = screenValues(&boxes);
    w.values = full;
    store::PageValues held;
    if (number != shownLand_ || !asLoaded_) {
        w.entries = entryUpdate(full, w.values, boxes, held);
        return w;
    }
    store::dropUnchanged(w.values, *asLoaded_);
    std::vector<int> numbers;
    for (int i = traits_.numberFirst; i <= traits_.numberLast; ++i) numbers.push_back(i);
    keepTypedZeros(w.values, numbers);
    // A figure the user typed or chose that shows as the empty stored one (a 0 over Null) is stored
    // as the user's.
    for (const auto& [k, src] : boxes) {
        if (k.table != store::BoxKey::Table::Number || !src.typedOrChosen()) continue;
        const store::ValueKey key{k.group, k.index};
        const auto shown = full.numbers.find(key);
        if (shown == full.numbers.end() || !shown->second || w.values.numbers.count(key)) continue;
        const auto stored = storedValues_ ? storedValues_->numbers.find(key) : decltype(storedValues_->numbers.end()){};
        if (!storedValues_ || stored == storedValues_->numbers.end() || stored->second != shown->second)
            w.values.numbers[key] = shown->second;
    }
    holdBack(w.values);
    w.entries = entryUpdate(full, w.values, boxes, held);
    const store::PageValues& v = w.values;
    const bool values = !v.head.empty() || !v.numbers.empty() || !v.texts.empty() || !v.memos.empty() ||
                        !v.gridNumbers.empty() || !v.gridTexts.empty();
    w.needed = values || store::EntriesDiffer(traits_.formName, loadedEntries_ ? std::optional(*loadedEntries_) : std::nullopt,
                                              w.entries, held);
    return w;
}

store::EntryUpdate SheetPage::entryUpdate(const store::PageValues& full, const store::PageValues& written,
                                          const BoxSources& boxes, store::PageValues& held) const {
    // What a box holds once the save is done: what the save writes, else what stays stored.
    held = full;
    if (storedValues_) {
        const auto stays = [&](auto& into, const auto& stored, const auto& writes) {
            for (auto& [k, v] : into) {
                if (writes.count(k)) continue;
                if (const auto it = stored.find(k); it != stored.end()) v = it->second;
            }
        };
        stays(held.head, storedValues_->head, written.head);
        stays(held.numbers, storedValues_->numbers, written.numbers);
        stays(held.texts, storedValues_->texts, written.texts);
        stays(held.memos, storedValues_->memos, written.memos);
        stays(held.gridNumbers, storedValues_->gridNumbers, written.gridNumbers);
        stays(held.gridTexts, storedValues_->gridTexts, written.gridTexts);
    }
    return store::PageEntryUpdate(traits_.formName, held, [&](const store::BoxKey& k) {
        const auto src = boxes.find(k);
        return src != boxes.end() && src->second.typedOrChosen();
    });
}

void SheetPage::showEntryMarks(const store::LoadedPage& page) {
    BoxSources boxes;
    collectValues(&boxes);
    for (const auto& [k, src] : boxes)
        src.setTypedOrChosen(page.found && store::EnteredBox(traits_.formName, page.values, k));
}

bool BoxSource::typedOrChosen() const {
    if (grid) return grid->cellTypedOrChosen(col, row);
    return control && control->typedOrChosen();
}

void BoxSource::setTypedOrChosen(bool on) const {
    if (grid) grid->setCellTypedOrChosen(col, row, on);
    else if (control) control->setTypedOrChosen(on);
}

void SheetPage::put(store::PageValues& v, store::ValueKey key, forms::NumberBox& box) {
    put(v, key, box.nullableValue(), box);
}

void SheetPage::put(store::PageValues& v, store::ValueKey key, std::optional<double> value, forms::Control& box) {
    v.numbers[key] = value;
    if (collecting_) (*collecting_)[store::BoxKey::number(key)] = BoxSource{&box};
}

void SheetPage::putText(store::PageValues& v, store::ValueKey key, forms::TextBox& box, bool memo) {
    (memo ? v.memos : v.texts)[key] = box.text();
    if (collecting_) (*collecting_)[memo ? store::BoxKey::memo(key) : store::BoxKey::text(key)] = BoxSource{&box};
}

void SheetPage::putHead(store::PageValues& v, const std::string& field, const dao::Variant& value, forms::Control& box) {
    v.head[field] = value;
    if (collecting_) (*collecting_)[store::BoxKey::head(field)] = BoxSource{&box};
}

void SheetPage::putHead(store::PageValues& v, const std::string& field, const dao::Variant& value, forms::Grid& grid,
                        int col, int row) {
    v.head[field] = value;
    if (collecting_) (*collecting_)[store::BoxKey::head(field)] = BoxSource{nullptr, &grid, col, row};
}

void SheetPage::put(store::PageValues& v, store::ValueKey key, std::optional<double> value, forms::Grid& grid, int col,
                    int row) {
    v.numbers[key] = value;
    if (collecting_) (*collecting_)[store::BoxKey::number(key)] = BoxSource{nullptr, &grid, col, row};
}

void SheetPage::keepTypedZeros(store::PageValues& changed, const std::vector<int>& boxes) {
    for (int i : boxes)
        if (ImNumber1.exists(i) && ImNumber1[i].holdsTypedFigure() && ImNumber1[i].nullableValue() == 0.0)
            changed.numbers[{1, double(i)}] = 0.0;
}

store::PageValues SheetPage::screenValues(BoxSources* boxes) {
    beforePut();
    return collectValues(boxes);
}

store::PageValues SheetPage::collectValues(BoxSources* boxes) {
    struct Collecting {
        BoxSources*& into;
        BoxSources* was;
        Collecting(BoxSources*& c, BoxSources* b) : into(c), was(c) { into = b; }
        ~Collecting() { into = was; }
    } collecting(collecting_, boxes);
    store::PageValues v;
    for (int i = traits_.numberFirst; i <= traits_.numberLast; ++i)
        if (ImNumber1.exists(i)) put(v, {1, double(i)}, ImNumber1[i]);
    for (int i = traits_.checkFirst; i <= traits_.checkLast; ++i)
        if (SSCheck1.exists(i)) put(v, {2, double(i)}, SSCheck1[i].checked() ? 1.0 : 0.0, SSCheck1[i]);
    for (int i = traits_.chkFirst; i <= traits_.chkLast; ++i)
        if (Chk.exists(i)) put(v, {3, double(i)}, Chk[i].checked() ? 1.0 : 0.0, Chk[i]);
    for (int i = traits_.textFirst; i <= traits_.textLast; ++i)
        if (ImText1.exists(i)) putText(v, {1, double(i)}, ImText1[i], sheetContains(traits_.memoTexts, i));
    putExtra(v);
    return v;
}

bool SheetPage::SaveShownLand() {
    if (shownLand_.empty()) return true;
    if (SOU_SOUZO::RefuseSaveOfGoneLand(shownLand_)) return false;
    try {
        DATA_PUT(shownLand_);
        return true;
    } catch (const std::exception& e) {
        forms::showEventError(e);
        return false;
    }
}

// --- the standard-land list -----------------------------------------------------------------------

std::optional<forms::Form::RecordOnScreen> SheetPage::recordOnScreen() const {
    if (shownLand_.empty()) return std::nullopt;
    std::string shown = sheetTrimRight(ImText1[0].text());
    const int row = Spd.ActiveRow();
    if (Spd.visibleOnForm() && row >= 1 && row <= Spd.MaxRows() && sheetTrimRight(Spd.GetText(3, row)) != shown)
        shown += " (一覧: " + sheetTrimRight(Spd.GetText(3, row)) + ")";
    return RecordOnScreen{shownLand_, shown};
}

void SheetPage::Pus_LoadDataList() {
    core::ClaSpread spd;
    spd.StartObject(Spd);
    listFilling_ = true;
    try {
        auto& o = core::openFile();
        o.CurrentSheetName = traits_.formName;
        if (SO_KIN::LOAD_SO_02(o.ListLandKind, spd)) SO_KIN::LOAD_SO_KIN(o.ListLandKind, spd);
    } catch (...) {
        listFilling_ = false;
        spd.EndObject();
        throw;
    }
    listFilling_ = false;
    spd.EndObject();
    listSaidEmpty_ = Spd.MaxRows() == 0;
    const double seq = ImNumber1[0].value();
    const std::string number = ImText1[0].text();
    for (int r = 1; r <= Spd.MaxRows(); ++r) {
        if (std::atof(Spd.GetText(2, r).c_str()) == seq && Spd.GetText(3, r) == number && !number.empty()) {
            OpenListRow(r);
            return;
        }
    }
    OpenListRow(0);
}

void SheetPage::OpenListRow(int row, bool saveShown) {
    if (row < 1 || row > Spd.MaxRows()) {
        Spd.setActiveCell(2, row < 0 ? 0 : row);
        return;
    }
    if (saveShown && activated_ && !SaveShownLand()) return;
    const std::string number = Spd.GetText(3, row);
    {
        LoadingRecord quiet(*this);
        ImNumber1[0].setValue(std::atof(Spd.GetText(2, row).c_str()));
        ImText1[0].setText(number);
    }
    Spd.setActiveCell(2, row);
    DATA_CLA(1, 1);
    DATA_GET(number);
    DATA_GET_SO_02(number);
}

int SheetPage::NeighbourListRow(const std::string& direction) {
    if (Spd.MaxRows() < 1) return 0;
    const int r = Spd.ActiveRow();
    if (direction == "LOAD_BACK") {
        if (r <= 1) {
            forms::MsgBox("最初のデータです。", forms::vbInformation);
            return 0;
        }
        return r - 1;
    }
    if (r >= Spd.MaxRows()) {
        forms::MsgBox("最後のデータです。", forms::vbInformation);
        return 0;
    }
    return r + 1;
}

void SheetPage::StepStandardLand(const std::string& direction) {
    if (const int row = NeighbourListRow(direction)) OpenListRow(row);
}

void SheetPage::stepWithoutList(bool forward) {
    const std::string current = ImText1[0].text();
    const int seiri = static_cast<int>(ImNumber1[0].value());
    const std::string next = forward ? SOU_SOUZO::NextStandardLand(traits_.formName, current, seiri)
                                     : SOU_SOUZO::PreviousStandardLand(traits_.formName, current, seiri);
    if (next.empty()) return;
    DATA_CLA(1, 1);
    {
        LoadingRecord quiet(*this);
        ImText1[0].setText(next);
    }
    DATA_GET(next);
    DATA_GET_SO_02(next);
}

// The list pane is the cards' own (KELMAR::ShowListPane), with the pages' section "Hyoka".
void SheetPage::ShowListPane() {
    KELMAR::ShowListPane({Spt, PanLeft, Spd, SSActiveToolBars1, kSheetIniSection, listPaneColumns_},
                         core::fileSettings().Set01Options[55] == 1);
}

void SheetPage::SetListPaneWidth(bool show) {
    KELMAR::SetListPaneWidth({Spt, PanLeft, Spd, SSActiveToolBars1, kSheetIniSection, listPaneColumns_}, show);
}

void SheetPage::ShowStandardLandList() {
    SetListPaneWidth(true);
    SSActiveToolBars1.setToolVisible("ID_一覧表示", false);
    SSActiveToolBars1.setToolVisible("ID_一覧非表示", true);
}

void SheetPage::HideListPane() {
    SetListPaneWidth(false);
    SSActiveToolBars1.setToolVisible("ID_一覧表示", true);
    SSActiveToolBars1.setToolVisible("ID_一覧非表示", false);
}

// --- layout ---------------------------------------------------------------------------------------

void SheetPage::ArrangeSplitter() {
    // The layout vocabulary places the panes; nothing to move by hand.
}

void SheetPage::ArrangePanes() {}

void SheetPage::SelectPageTab(int index) {
    sheetIgnoreErrors([&] {
        HidePickList();
        for (auto& b : cmdPage) {
            const bool on = b.index() == index;
            b.setBackColor(on ? kSheetTabPurple : kSheetWhite);
            b.setForeColor(on ? kSheetWhite : kSheetBlack);
        }
        if (sspPage.exists(index)) SSScrollMain.ScrollToControl(sspPage[index]);
    });
}

void SheetPage::ZpfFont_Cenge(const std::string& value) {
    const bool large = value == "1";
    for (const FontBox& f : traits_.fontBoxes) {
        if (!ImText1.exists(f.box)) continue;
        forms::TextBox& box = ImText1[f.box];
        if (large) box.setSize(f.largeWidth, f.largeHeight);
        else box.setSize(f.normalWidth, f.normalHeight);
        box.setFont(box.fontName().empty() ? "ＭＳ ゴシック" : box.fontName(), large ? 11 : 9);
    }
}

// --- pick lists, Enter, long texts, symbols -------------------------------------------------------

void SheetPage::HidePickList() {
    pickTarget_ = -1;
    if (pickList_ && pickList_->isVisible()) pickList_->Hide();
    hidePageLists();
}

int SheetPage::activeTextBox() const {
    forms::Control* c = activeControl();
    if (!c || c->name() != "ImText1") return -1;
    return c->index();
}

void SheetPage::textGotFocus(int index) {
    sheetIgnoreErrors([&] { KELMAR::ScrollControlIntoView(SSScrollMain, &ImText1[index], 0, 0); });
    if (SSActiveToolBars1.hasTool("ID_価格記号挿入"))
        SSActiveToolBars1.setToolVisible("ID_価格記号挿入", sheetContains(traits_.symbolBoxes, index));
    textFocused(index);
    if (pickTarget_ == index && pickList_ && pickList_->isVisible()) return;
    HidePickList();
    if (ImText1[index].locked() || !pickList_) return;
    for (const PickBox& p : traits_.pickBoxes) {
        if (p.box != index) continue;
        pickList_->SetPos(ImText1[index], false);
        pickTarget_ = index;
        for (const FixedList& f : traits_.fixedLists) {
            if (f.box != index) continue;
            std::vector<std::string> items = f.items;
            if (f.fill) {
                auto read = f.fill();
                if (!read) {
                    HidePickList();
                    return;
                }
                items = std::move(*read);
            }
            pickList_->List1.Clear();
            pickList_->List1.setBackColor(f.backColor);
            for (const std::string& item : items) pickList_->AddItem(item);
            pickList_->ShowForm();
            return;
        }
        pickList_->GET_MST(pickListNumber(index, p.list), 0);
        return;
    }
}

void SheetPage::pr_fmListBox_ListEnter(const std::string& text) {
    const int target = pickTarget_;
    if (target != -1 && pageListEnter(target, text)) return;
    const PickBox* pick = nullptr;
    for (const PickBox& p : traits_.pickBoxes)
        if (p.box == target) pick = &p;
    if (!pick || !ImText1.exists(target)) {
        HidePickList();
        return;
    }
    ImText1[target].setText(sheetTrimRight(text));
    if (pick->next.index < 0) {
        QvGlobal::FocusControl(*this, ImText1[target]);
        return;
    }
    focusBox(pick->next);
}

void SheetPage::registerTypedText(int index) {
    bool registered = false;
    for (const PickBox& p : traits_.pickBoxes) {
        if (p.box != index || !p.registers) continue;
        const std::string text = sheetTrimRight(ImText1[index].text());
        if (text.empty()) continue;
        KELMAR::RegisterMasterText(pickListNumber(index, p.list), text);
        registered = true;
    }
    // A registered word shows in its list at once, and a visible list is placed again for the box
    // that has the focus now, as on focus (the list filled afresh).
    if (!registered && !(pickList_ && pickList_->isVisible())) return;
    const int now = activeTextBox();
    if (now < 0) return;
    pickTarget_ = -1;
    textGotFocus(now);
}

void SheetPage::textChanged(int index) {
    if (isLoading()) return;
    checkLongText(index);
    textChange(index);
}

void SheetPage::checkLongText(int index) {
    for (const LongText& l : traits_.longTexts) {
        if (l.box != index || !MsgPanel.exists(l.panel) || !ImText1.exists(index)) continue;
        forms::Panel& panel = MsgPanel[l.panel];
        panel.setVisible(false);
        // As the note beside the box counts: full-width characters a line, so many lines.
        const std::string& text = ImText1[index].text();
        const std::string msg = l.lineChars > 0 ? KELMAR::CheckLineLength(text, l.lineChars, l.limitBytes / (2 * l.lineChars))
                                                : KELMAR::CheckByteLength(text, l.limitBytes);
        if (msg.empty()) continue;
        panel.setCaption(msg);
        panel.setVisible(true);
    }
}

void SheetPage::focusBox(const BoxRef& box) {
    forms::Control* c = nullptr;
    if (box.array == 'T' && ImText1.exists(box.index)) c = &ImText1[box.index];
    else if (box.array == 'N' && ImNumber1.exists(box.index)) c = &ImNumber1[box.index];
    if (c) QvGlobal::FocusControl(*this, *c);
}

void SheetPage::nextFrom(const BoxRef& from) {
    forms::Control* at = nullptr;
    if (from.array == 'T' && ImText1.exists(from.index)) at = &ImText1[from.index];
    else if (from.array == 'N' && ImNumber1.exists(from.index)) at = &ImNumber1[from.index];
    if (!at) return;
    // A box the page works out itself takes no typing: the focus goes on past it to the next box
    // that does (the forms pass it by). The order's last box keeps it; a box the order says
    // nothing of goes on to the next field of the page.
    forms::Control* to = orderTarget(*at);
    if (to == at) return;
    if (!to) to = nextTypingField(*at);
    if (to && to != at) QvGlobal::FocusControl(*this, *to);
}

void SheetPage::NEXT_KeyPress() {
    forms::Control* c = activeControl();
    if (!c) return;
    if (c->name() == "ImText1") {
        if (ImText1.exists(c->index()) && ImText1[c->index()].multiLine()) return;
        nextFrom({'T', c->index()});
    } else if (c->name() == "ImNumber1") {
        nextFrom({'N', c->index()});
    }
}

void SheetPage::textKeyDown(int index, int& key) {
    if (key != forms::vbKeyReturn) return;
    if (ImText1[index].multiLine()) return;  // a line break
    key = 0;
    if (traits_.enterAsTab) focusNext(ImText1[index]);
    else nextFrom({'T', index});
}

void SheetPage::numberKeyDown(int index, int& key) {
    if (key != forms::vbKeyReturn) return;
    key = 0;
    numberEnter(index);
    // Leaving the box on this Enter needs no second working out.
    enteredBox_ = index;
    if (traits_.enterAsTab && ImNumber1.exists(index)) focusNext(ImNumber1[index]);
    else nextFrom({'N', index});
    enteredBox_ = -1;
}

void SheetPage::numberLeft(int index) {
    if (isLoading() || eventsBlocked() || index == enteredBox_ || !ImNumber1.exists(index)) return;
    // A box only clicked into and left works nothing out: the page stays as stored.
    if (!ImNumber1[index].typedSinceEntered()) return;
    numberEnter(index);
}

void SheetPage::insertSymbol(const std::string& id) {
    const int box = activeTextBox();
    if (box < 0 || !sheetContains(traits_.symbolBoxes, box)) return;
    for (const SymbolTool& s : traits_.symbols)
        if (id == s.id) ImText1[box].setSelText(s.text);
}

// --- tool bar -------------------------------------------------------------------------------------

void SheetPage::leavePage(int target) {
    core::openFile().PageJumpTarget = static_cast<std::int16_t>(target);
    Unload();
}

void SheetPage::ToolbarCommand(const std::string& id) {
    HidePickList();
    insertSymbol(id);
    auto& o = core::openFile();
    o.PageJumpPending = 1;
    if (id == "ID_前の宅地" || id == "ID_次の宅地") {
        const bool forward = id == "ID_次の宅地";
        if (!SaveShownLand()) return;
        if (Spd.MaxRows() > 0) {
            StepStandardLand(forward ? "LOAD_NEXT" : "LOAD_BACK");
        } else {
            stepWithoutList(forward);
        }
    } else if (id == "ID_呼出") {
        if (!SaveShownLand()) return;
        SO_KIN list;
        list.Load();
        list.Disp(this);
        if (list.isLoaded()) list.Unload();
        DATA_GET_SO_02(ImText1[0].text());
    } else if (id == "ID_戻る") {
        o.PageJumpPending = 0;
        o.PageJumpTarget = 0;
        Unload();
    } else if (id == "ID_印刷") {
        leavePage(20);
    } else if (traits_.directPrintPage != 0 && id == seriesOf(traits_.series).directPrintTool) {
        o.DirectPrintPage = static_cast<std::int16_t>(traits_.directPrintPage);
        leavePage(21);
    } else if (id == "ID_コピー" || id == "ID_貼り付け" || id == "ID_切り取り") {
        forms::Control* c = activeControl();
        if (id == "ID_コピー") KELMAR::CopySelection(c);
        else if (id == "ID_貼り付け") KELMAR::PasteSelection(c);
        else KELMAR::CutSelection(c);
    } else if (id == "ID_一覧表示") {
        ShowStandardLandList();
    } else if (id == "ID_一覧非表示") {
        HideListPane();
    } else if (id == "ID_地図表示") {
        if (!SaveShownLand() || !KELMAR::MapWindowAvailable(name())) return;
        KELMAR::ShowMapWindow(*this, 0, nullptr, true);
    } else if (const auto* page = seriesOf(traits_.series).page(text::leadingWholeNumber<int>(toolCaption(id)).value_or(0));
               page && page->toolId == id) {
        leavePage(page->number);
    } else {
        pageCommand(id);
    }
}

void SheetPage::OpenCaseCard(int kind, const std::string& caseName, double caseNumber) {
    if (cases::IsNoKey(caseName, caseNumber)) {
        forms::MsgBox("先に事例を代入してください。", forms::vbExclamation);
        return;
    }
    if (!SaveShownLand()) return;
    auto* card = dynamic_cast<cases::TransactionCardScreen*>(&cases::transactionCard(kind).cardForm());
    if (!card) return;
    auto& st = cases::caseState();
    (kind == 1 ? st.CurrentCaseT01 : kind == 2 ? st.CurrentCaseT02 : st.CurrentCaseT03) = {caseName, caseNumber};
    core::openFile().SheetReturnFlag = 1;
    Hide();
    card->Disp(this);
}

void SheetPage::OpenSentenceEditor(const std::string& key, int box) {
    HidePickList();
    if (!ImText1.exists(box)) return;
    forms::TextBox& target = ImText1[box];
    masters::showSentencesFor(*this, box, target, key, target.maxLength());
}

void SheetPage::RefreshMapWindow() {
    if (!traits_.mapTool || !QvGlobal::IsFormLoaded("FrmMapDisp")) return;
    if (SaveShownLand()) KELMAR::RefreshOpenMapWindow();
}

bool SheetPage::MarkEveryLand(const std::function<void()>& mark) {
    const int current = Spd.ActiveRow();
    // Every land is worked out first and all of them are written in one transaction at the end: a
    // failure writes none of them and says so instead of "処理は終了しました。".
    std::map<std::string, store::PageValues> lands;
    std::map<std::string, store::EntryUpdate> entries;
    std::string last;
    bool stored = false;
    {
        forms::BusyPointer busy;
        if (!SaveShownLand()) return false;
        // The screen of each land is replaced by the land shown before at the end: its header and
        // page menu are not drawn land by land.
        struct Quiet {
            bool& on;
            explicit Quiet(bool& flag) : on(flag) { on = true; }
            ~Quiet() { on = false; }
        } quiet(quietLoads_);
        try {
            dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase(traits_.formName);
            {
                // Every land is read through one connection in one read transaction.
                const store::ReadBurst reads(db);
                std::vector<std::string> numbers;
                for (int r = 1; r <= Spd.MaxRows(); ++r) {
                    std::string number = Spd.GetText(3, r);
                    while (!number.empty() && number.back() == ' ') number.pop_back();
                    numbers.push_back(number);
                }
                auto pages = store::loadPages(db, numbers);
                struct Held {
                    SheetPage& page;
                    Held(SheetPage& p, dao::Database& db, std::map<std::string, store::LoadedPage>& pages) : page(p) {
                        page.heldPageDatabase_ = &db;
                        page.preloadedPages_ = &pages;
                    }
                    ~Held() {
                        page.heldPageDatabase_ = nullptr;
                        page.preloadedPages_ = nullptr;
                    }
                } held(*this, db, pages);
                // The other files the lands read (registry, cases) under one lock each for the walk.
                const dao::ReadScope otherFiles;
                for (int r = 1; r <= Spd.MaxRows(); ++r) {
                    Spd.setActiveCell(3, r);
                    ImText1[0].setText(Spd.GetText(3, r));
                    ImNumber1[0].setValue(QvGlobal::LeadingNumber(Spd.GetText(2, r)));
                    DATA_CLA(1, 1);
                    DATA_GET(ImText1[0].text());
                    {
                        // What the run marks on every land is the user's choice for it.
                        const forms::UsersChoice chosen;
                        mark();
                    }
                    last = KELMAR::TrimBlanks(ImText1[0].text());
                    if (last.empty()) continue;
                    PageWrite w = pageWrite(shownLand_);
                    lands[last] = std::move(w.values);
                    entries[last] = std::move(w.entries);
                }
            }
            store::savePages(db, lands, entries);
            db.close();
            stored = true;
        } catch (const std::exception& e) {
            forms::showEventError(e);
        }
    }
    // After a failure the screen holds the last land as it would have been: it is left unsaved.
    if (current > 0) OpenListRow(current, stored);
    return stored;
}

}  // namespace sheets
