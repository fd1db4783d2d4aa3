/*
 * Runs a survey sheet whose boxes, lists, buttons and stored values are described by a SurveySpec,
 * so that one class can serve several kinds of land. The constructor turns layout tokens into
 * controls and wires their events, pageLoad prepares the code picker and the unit lists, and Disp
 * shows the window. Choosing a row of the land list saves the land shown, clears the page, loads
 * the stored values and lays the registry's header over them. SheetReturnFlag set to 1 makes that
 * choice skip the save, for the moments when the database is newer than the screen.
 */
#include "sheets/survey/survey_sheet.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <cstdlib>
#include <filesystem>

#include "cases/ui/KAN_TOKU.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/common/file_settings.h"
#include "core/grid/cla_spread.h"
#include "core/grid/kelmar_controls.h"
#include "maps/address.h"
#include "maps/map_windows.h"
#include "masters/lookups.h"
#include "masters/ui/frmListBox.h"
#include "masters/ui/frmListBox_KAN.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "maps/web_addresses.h"
#include "sheets/survey/survey_text.h"
#include "store/land_steps.h"
#include "store/navigation.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "store/ui/SO_TAKU.h"
#include "platform/text/whole_number.h"

namespace survey {

namespace {

// The colour values carry blue in the high byte and red in the low one, so 0xC0FFFF is a light
// yellow and not a light cyan.
constexpr forms::Color kSurveyYellow = 0xC0FFFF;      // RGB 255, 255, 192
constexpr forms::Color kSurveyGrey = 0xE0E0E0;        // RGB 224, 224, 224
constexpr forms::Color kSurveySilver = 0xC0C0C0;
constexpr forms::Color kSurveyTeal = 0x808000;        // RGB 0, 128, 128
constexpr forms::Color kSurveyButtonFace = 0x8000000F;
constexpr forms::Color kSurveyWhite = 0xFFFFFF;
constexpr const char* const kSurveySections[3] = {"  . 近隣・街路条件", "  . 環境・行政的条件", "  . 標準的な土地"};
// The order is part of the stored data: putExtra saves the list index and not the word, and
// SearchNearestFacility selects entry 0 to mean "m". A new unit can only go at the end, and the
// array size has to grow with it.
constexpr const char* const kSurveyUnits[4] = {"m", "km", "近接", "接面"};

// Strips ASCII blanks and tabs only. A full-width space stays, since none of its bytes is a blank
// or a tab.
std::string surveyTrimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

std::string surveyTrim(std::string s) {
    s = surveyTrimRight(std::move(s));
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}

bool surveyHas(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// An exception from the step ends here without a message, and the rest of the step is skipped. It
// wraps scrolling on focus, the switch of sections and the picker's unload, where the event should
// carry on regardless. Don't put saving or loading of values in it, because the user would not
// learn of a failure.
void surveyIgnoreErrors(const std::function<void()>& step) {
    try {
        step();
    } catch (...) {
    }
}

sheets::SheetTraits surveyTraits(const SurveySpec& spec) {
    sheets::SheetTraits t;
    t.formName = spec.formName;
    t.caption = spec.caption;
    t.series = spec.series;
    // The values are gathered and given back by the sheet's own tables (putExtra / getExtra).
    t.numberFirst = 1;
    // A last number below the first makes the range empty; the text range below is closed in the
    // same way.
    t.numberLast = 0;
    t.textFirst = 1;
    t.textLast = 0;
    t.afterLoad = {sheets::AfterLoad::PageMenu};
    t.clipboardTools = false;
    t.mapTool = true;
    t.surveyBars = true;
    t.listColumnsSection = "Hyotaku";
    t.listWidthOnlyWhenShown = true;
    // The sheet's menu numbers the large-factory pages from 8 on and the golf pages from 3 on
    // otherwise than their page ids do.
    if (spec.series == sheets::Series::LargeFactory)
        t.pageCaptions = {{"ID_8.【付表】借地権としての評価条件", "7.【付表】借地権としての評価条件"},
                          {"ID_9.(鑑)比準価格", "8.(鑑)比準価格"},
                          {"ID_10.(鑑)土地残余法より求める収益価格", "9.(鑑)土地残余法より求める収益価格"},
                          {"ID_11.(鑑)賃料差額により求める収益価格", "10.(鑑)賃料差額により求める収益価格"},
                          {"ID_12.(鑑)その他の手法により求めた価格", "11.(鑑)その他の手法により求めた価格"},
                          {"ID_13.(鑑)試算価格の調整と標準価格の査定", "12.(鑑)試算価格の調整と標準価格の査定"},
                          {"ID_14.(鑑)鑑定評価額及び借地権割合決定", "13.(鑑)鑑定評価額及び借地権割合決定"},
                          {"ID_15.(調)鑑定評価によらなかった理由", "14.(調)鑑定評価によらなかった理由"},
                          {"ID_16.標準宅地調書(大規模工場用地)", "15.標準宅地調書(大規模工場用地)"}};
    else if (spec.series == sheets::Series::Golf)
        t.pageCaptions = {{"ID_3.取引事例比較法", "2.取引事例比較法"},
                          {"ID_4.収益還元法", "3.収益還元法"},
                          {"ID_5.標準価格の査定", "4.標準価格の査定"},
                          {"ID_6.公示（標準）価格からの査定", "5.公示（標準）価格からの査定"},
                          {"ID_7.鑑定評価額の決定", "6.鑑定評価額の決定"},
                          {"ID_8.土地開発計画の概要", "7.土地開発計画の概要"},
                          {"ID_9.標準宅地調書(ゴルフ場用地等)", "7.標準宅地調書(ゴルフ場用地等)"}};
    return t;
}

// Width in twips of a one-line text box of `bytes` Shift-JIS bytes.
int surveyTextWidth(int bytes) { return std::clamp(bytes * 110 + 200, 560, 5400); }

}  // namespace

// The order of the steps matters. The three section panels must exist before buildSections fills
// them, the rows must be laid out before finishWindow, and the section bar and title can be moved
// only in the layout that finishWindow leaves behind.
SurveySheet::SurveySheet(const SurveySpec& spec) : SheetPage(surveyTraits(spec)), spec_(spec) {
    using forms::stretch;
    // 整理番号, 標準地番号 and 区分 stay whole in the land list, at 1366 wide as well.
    listPaneColumns_ = 3;
    Label1.add(0).setCaption(spec.title);
    Label1[0].setParent(&SSPanel1);
    for (int i = 0; i < 3; ++i) {
        MenuButton.add(i).setCaption(QvGlobal::SectionButtonCaption(kSurveySections[i]));
        MenuButton[i].setParent(&SSPanelTop);
        SSPanelBody.add(i).setParent(&SSScrollMain);
    }
    buildSections();
    Form::enterOrder = [this](const forms::Control& from) { return enterTarget(from); };
    row({&MenuButton[0], &MenuButton[1], &MenuButton[2], stretch()}, &SSPanelTop);
    for (auto& body : SSPanelBody) row({&body}, &SSScrollMain);
    finishWindow();
    // The section bar stands between the header and the sections; the title leads the header.
    layout(&SSPanelTop).rows.resize(1);
    auto& right = layout(&PanRight).rows;
    forms::LayoutRow bar;
    forms::LayoutItem barItem;
    barItem.control = &SSPanelTop;
    bar.items.push_back(barItem);
    // Inserting at begin() + 1 needs at least one row in PanRight already. That row stays on top
    // and the section bar becomes the second.
    right.insert(right.begin() + 1, bar);
    auto& header = layout(&SSPanel1).rows;
    if (!header.empty()) {
        forms::LayoutItem title;
        title.control = &Label1[0];
        header[0].items.insert(header[0].items.begin(), title);
    }
    cmdHyotaku.setVisible(false);
    // A sheet with fewer sections still has all three panels built and merely hides the third with
    // its button, so code that indexes the panels or buttons needs no special case.
    if (spec.sectionsShown < 3) {
        SSPanelBody[2].setVisible(false);
        MenuButton[2].setVisible(false);
    }

    auto& tb = SSActiveToolBars1;
    tb.setToolCaption("ID_地図表示", spec.mapCaption);
    tb.addTool("ID_相続税FD復元", "ﾌｧｲﾙ復元...");
    tb.addTool("ID_旧形式相続税FD復元", "旧形式ﾌｧｲﾙ復元...");
    tb.addTool("ID_別の標準宅地調書へ引用", "別の標準宅地調書へ複写...");
    tb.addMenu("ID_ツール", "ツール(&T)", {"ID_旧形式相続税FD復元", "ID_別の標準宅地調書へ引用"});
    tb.onCommand = [this](const std::string& id) { RunSurveyCommand(id); };
    // The restores and the map window, when this program registers them (tests may not).
    setCommandAvailable("ID_相続税FD復元", forms::isFormRegistered("SO_H_TXTREST_Zip"));
    setCommandAvailable("ID_旧形式相続税FD復元", forms::isFormRegistered("SO_H_TXTREST"));
    setCommandAvailable("ID_地図表示", KELMAR::MapWindowAvailable(name()));
    wireEvents();
    // Gives the map button its first state, now that the boxes it depends on exist.
    updatePositionButton();
}

SurveySheet::~SurveySheet() = default;

// --- building the sections ---------------------------------------------------------------------

void SurveySheet::buildSections() {
    for (int s = 0; s < 3; ++s)
        for (const LayoutRow& r : spec_.sections[s]) placeRow(r, SSPanelBody[s]);
    // The search buttons come into being while the rows are placed, so their state can be set only
    // after the loop.
    for (auto& c : cmdPointMap) c.setEnabled(frmPointMap1::Available());
    // Stays off until updatePositionButton turns it on, which happens only for a spec with
    // positionRule; on other sheets the button remains disabled.
    CSCmd_MAP.setEnabled(false);
}

// Turns one row of tokens into controls on one line of the section. A letter followed by digits
// names a control array and an index: T has a byte limit after the slash, N a number format after
// the equals sign, K and L a caption after the colon, and C just an index. Tokens with @ are tool
// buttons, "~" is a stretch, and what matches no form is shown as plain caption text.
void SurveySheet::placeRow(const LayoutRow& tokens, forms::Panel& body) {
    std::vector<forms::LayoutItem> items;
    auto put = [&](forms::Control& c) {
        forms::LayoutItem it;
        it.control = &c;
        items.push_back(it);
    };
    for (const char* token : tokens) {
        const std::string s(token);
        // The digit test separates field tokens from captions: "T12/40" is a text box with index
        // 12, while a word such as "Total" falls through to the caption branch.
        const bool indexed = s.size() >= 2 && std::isdigit(static_cast<unsigned char>(s[1]));
        const int index = indexed ? text::leadingWholeNumber<int>(s.c_str() + 1).value_or(0) : -1;
        if (s == "~") {
            forms::LayoutItem it;
            it.stretch = true;
            items.push_back(it);
        } else if (indexed && s[0] == 'T') {
            auto& box = ImText1.add(index);
            // Example: "T12/294mg" gives index 12, a limit of 294 bytes and the flags "mg", hence
            // a grey multi-line box with a height of 1100. The slash is required, as both the
            // limit and the flags are found from its position.
            const auto slash = s.find('/');
            const int bytes = text::leadingWholeNumber<int>(s.c_str() + slash + 1).value_or(0);
            std::size_t f = slash + 1;
            while (f < s.size() && std::isdigit(static_cast<unsigned char>(s[f]))) ++f;
            const std::string flags = s.substr(f);
            box.setMaxLength(bytes);
            if (flags.find('m') != std::string::npos) {
                box.setMultiLine(true);
                box.setSize(12000, bytes >= 800 ? 1900 : bytes >= 294 ? 1100 : 800);
            } else {
                // The width follows the byte limit between fixed bounds: 10 bytes give 1300, 3
                // bytes would give 530 and are raised to 560, and 48 bytes would give 5480 and are
                // held at 5400.
                box.setSize(surveyTextWidth(bytes), 0);
            }
            // The colour flags are applied in the fixed order g, y, h, so the last one present
            // wins whatever their order in the token.
            if (flags.find('g') != std::string::npos) box.setBackColor(kSurveyGrey);
            if (flags.find('y') != std::string::npos) box.setBackColor(kSurveyYellow);
            if (flags.find('h') != std::string::npos) {
                box.setVisible(false);
                box.setBackColor(kSurveySilver);
            }
            // walk_ lists the typing fields in the order their tokens are placed, and that is the
            // path Enter follows; moving a token in the spec moves it in the walk too. The list
            // holds plain pointers, so elements of the control arrays must not be removed while
            // the sheet lives.
            walk_.push_back(&box);
            put(box);
        } else if (indexed && s[0] == 'N') {
            auto& box = ImNumber1.add(index);
            const auto eq = s.find('=');
            // Example: "N5=##0.0!90g" gives the format "##0.0", then the flags "!90g", which set
            // the range -90 to 90 and a grey box. The format ends at the first character other
            // than #, 0 or a point, so a flag can't begin with one of these.
            std::size_t f = eq + 1;
            while (f < s.size() && (s[f] == '#' || s[f] == '0' || s[f] == '.')) ++f;
            box.setFormat(s.substr(eq + 1, f - eq - 1));
            const std::string flags = s.substr(f);
            if (const auto bang = flags.find('!'); bang != std::string::npos) {
                const double limit = std::atof(flags.c_str() + bang + 1);
                box.setRange(-limit, limit);
            }
            if (flags.find('g') != std::string::npos) box.setBackColor(kSurveyGrey);
            if (flags.find('h') != std::string::npos) box.setVisible(false);
            box.setZeroAsEmpty(true);
            walk_.push_back(&box);
            put(box);
        } else if (indexed && s[0] == 'C') {
            auto& c = Combo1.add(index);
            // The list is still empty here; pageLoad adds the units.
            c.setSize(900, 0);
            if (s.back() == 'g') c.setBackColor(kSurveyGrey);
            walk_.push_back(&c);
            put(c);
        } else if (indexed && s[0] == 'K') {
            auto& c = SSCheck1.add(index);
            c.setCaption(s.substr(s.find(':') + 1));
            walk_.push_back(&c);
            put(c);
        } else if (indexed && s[0] == 'L') {
            auto& l = Label1.add(index);
            l.setCaption(s.substr(s.find(':') + 1));
            put(l);
        } else if (s.rfind("@G", 0) == 0) {
            auto& b = CmdGMap.add(text::leadingWholeNumber<int>(s.c_str() + 2).value_or(0));
            b.setCaption("経路");
            // The tool buttons have no tab stop and are not put into walk_, so someone typing goes
            // from field to field past them.
            b.setTabStop(false);
            put(b);
        } else if (s.rfind("@P", 0) == 0) {
            auto& b = cmdPointMap.add(text::leadingWholeNumber<int>(s.c_str() + 2).value_or(0));
            b.setCaption("検索");
            b.setTabStop(false);
            put(b);
        } else if (s.rfind("@B", 0) == 0) {
            auto& b = CSCmdBtn1.add(text::leadingWholeNumber<int>(s.c_str() + 2).value_or(0));
            b.setCaption("文章メンテナンス");
            b.setTabStop(false);
            put(b);
        } else if (s == "@TOOL") {
            auto& b = CSCmd_TOOL.add(0);
            b.setCaption("計算表");
            b.setTabStop(false);
            put(b);
        } else if (s == "@MAP") {
            CSCmd_MAP.setCaption("位置表示");
            CSCmd_MAP.setTabStop(false);
            put(CSCmd_MAP);
        } else if (s == "@CLR") {
            CSCmd_ZAHYOCLA.setCaption("位置クリア");
            CSCmd_ZAHYOCLA.setTabStop(false);
            put(CSCmd_ZAHYOCLA);
        } else if (s == "@NOTE2") {
            Label5.add(2).setCaption("※エクセルに出力する場合、バス停名のセルが保護されて転送できません。");
            put(Label5[2]);
        } else if (s.rfind("※ｸﾞﾚｰ", 0) == 0) {
            Label4.setCaption(s);
            put(Label4);
        } else {
            forms::LayoutItem it;
            it.caption = s;
            items.push_back(it);
        }
    }
    row(items, &body);
}

void SurveySheet::wireEvents() {
    MenuButton.onClick([this](int i) { SelectSection(i); });
    ImText1.onGotFocus([this](int i) { textFocus(i); });
    // The key is passed by reference; pressEnter sets it to 0 when it has dealt with the
    // keystroke.
    ImText1.onKeyDown([this](int i, int& key, int) { pressEnter(ImText1[i], key); });
    ImText1.onDblClick([this](int i) { registerTypedText(i); });
    ImNumber1.onGotFocus([this](int i) {
        surveyIgnoreErrors([&] { KELMAR::ScrollControlIntoView(SSScrollMain, &ImNumber1[i], 0, 0); });
        HidePickers();
    });
    ImNumber1.onKeyDown([this](int i, int& key, int) { pressEnter(ImNumber1[i], key); });
    ImNumber1.onChange([this](int i) {
        if (i == spec_.latitudeBox || i == spec_.longitudeBox) updatePositionButton();
    });
    Combo1.onGotFocus([this](int i) {
        surveyIgnoreErrors([&] { KELMAR::ScrollControlIntoView(SSScrollMain, &Combo1[i], 0, 0); });
    });
    Combo1.onKeyDown([this](int i, int& key, int) { pressEnter(Combo1[i], key); });
    SSCheck1.onGotFocus([this](int i) {
        surveyIgnoreErrors([&] { KELMAR::ScrollControlIntoView(SSScrollMain, &SSCheck1[i], 0, 0); });
    });
    SSCheck1.onKeyDown([this](int i, int& key, int) { pressEnter(SSCheck1[i], key); });
    CSCmdBtn1.onClick([this](int i) {
        // The loop does not stop at the first match: entries that share a button number open their
        // editors one after another.
        for (const SentenceButton& b : spec_.sentences) {
            if (b.button != i) continue;
            HidePickers();
            OpenSentenceEditor(b.key, b.box);
        }
    });
    CSCmd_TOOL.onClick([this](int i) { OpenFloorAreaRatioCalculator(i); });
    CmdGMap.onClick([this](int i) { OpenRoute(i); });
    cmdPointMap.onClick([this](int i) { SearchNearestFacility(i); });
    CSCmd_MAP.onClick = [this] { ShowPosition(); };
    CSCmd_ZAHYOCLA.onClick = [this] { ClearPosition(); };
    Spd.onLeaveCell = [this](int, int row, int, int newRow, bool& cancel) {
        // Moves within a row and moves to the header are no choice of a land. filling_ marks the
        // cursor moves this class makes itself; without the test, SelectListRow would be entered
        // again from its own setActiveCell.
        if (newRow == row || newRow < 1 || filling_) return;
        // A refused save cancels the move, so the cursor stays on the land whose values are still
        // on the screen.
        if (!SelectListRow(newRow)) cancel = true;
    };
    Spd.onGotFocus = [this] { HidePickers(); };
    // The shell's activation loads the land; the registry header follows it here.
    auto shellActivate = onActivate;
    // Wraps the shell's handler instead of replacing it. The conditions are read before that
    // handler runs, so nothing it does to the flags can change the decision, and the registry
    // header is fetched after it, for the land it has loaded.
    onActivate = [this, shellActivate] {
        auto& o = core::openFile();
        const bool first = !activated();
        const bool header = (first && o.PageJumpPending == 1) || o.SheetReturnFlag == 1;
        if (first) SelectSection(0);
        if (shellActivate) shellActivate();
        if (header) DATA_GET_SO_02(ImText1[0].text());
    };
}

// --- life cycle --------------------------------------------------------------------------------

void SurveySheet::pageLoad() {
    auto& o = core::openFile();
    o.ListLandKind = spec_.kind;
    codePicker_ = std::make_unique<masters::ui::frmListBox_KAN>();
    codePicker_->setOwner(this);
    codePicker_->Load();
    codePicker_->ListEnter = [this](const std::string& text) { pr_fmListBox_KAN_ListEnter(text); };
    {
        Loading quiet(*this);
        for (auto& c : Combo1) {
            c.Clear();
            for (const char* unit : kSurveyUnits) c.AddItem(unit);
        }
    }
    // The setting that hides these two labels also makes listOf offer one shared list for boxes 13
    // and 14, so the two places have to be changed together.
    if (spec_.kind == 2 && core::fileSettings().Set01Options[53] == 1) {
        if (Label1.exists(25)) Label1[25].setVisible(false);
        if (Label1.exists(27)) Label1[27].setVisible(false);
    }
    SelectSection(0);
}

void SurveySheet::pageUnload() {
    // After the reset the pointer is null, which the focus and hide routines test before they use
    // the picker.
    if (codePicker_) {
        surveyIgnoreErrors([&] { KELMAR::UnloadQuietly(*codePicker_); });
        codePicker_.reset();
    }
}

void SurveySheet::Disp(forms::Form* caller) {
    // The caller's name is kept and not the pointer, so the caller may be gone by the time the
    // back command uses it. A null caller leaves an empty name.
    callerName_ = caller ? caller->name() : std::string();
    try {
        InitSheetWindow();
    } catch (const std::exception& e) {
        // A sheet whose land list cannot be read has nothing to show or keep: said once, it goes,
        // and the user is back on the main menu, as the sheet's leaving would bring it.
        forms::showEventError(e);
        Abandon();
        SOU_SOUZO::ShowMainMenu(false);
        return;
    }
    for (auto& b : cmdPointMap) b.setVisible(true);
    // The sheet shows also when no land of its kind is registered.
    Show();
}

// --- values --------------------------------------------------------------------------------------

void SurveySheet::setDefaults() {
    for (auto& c : Combo1) c.setListIndex(c.ListCount() > 0 ? 0 : -1);
    // Read again at each call, so a changed setting takes effect the next time the defaults are
    // set.
    const bool twoDecimals = core::fileSettings().Set01Options[51] == 1;
    for (int b : spec_.twoDecimalBoxes)
        if (ImNumber1.exists(b)) ImNumber1[b].setFormat(twoDecimals ? "##0.00" : "##0.0");
    if (spec_.checks && SSCheck1.exists(1)) {
        SSCheck1[0].setValue(1);
        SSCheck1[1].setValue(0);
    }
}

// Keys are {group, value number}. Numbers use group 1 with the box index, combos group 2 with odd
// numbers only, checks group 3, and texts group 1 in their own tables. Combo 2, for example, is
// stored under {2, 5}. getExtra reads by the same scheme, so a change on one side needs the same
// change on the other, and lands already stored would no longer be found under the new keys.
void SurveySheet::putExtra(store::PageValues& v) {
    for (int i : spec_.storedNumbers)
        if (ImNumber1.exists(i)) put(v, {1, double(i)}, ImNumber1[i]);
    for (int k = 0; k < spec_.comboCount; ++k)
        if (Combo1.exists(k)) put(v, {2, double(2 * k + 1)}, double(Combo1[k].ListIndex()), Combo1[k]);
    if (spec_.checks)
        for (int i = 0; i < 2; ++i) put(v, {3, double(i)}, SSCheck1[i].checked() ? 1.0 : 0.0, SSCheck1[i]);
    for (int i : spec_.storedTexts)
        if (ImText1.exists(i)) putText(v, {1, double(i)}, ImText1[i], surveyHas(spec_.memoTexts, i));
}

void SurveySheet::getExtra(const store::LoadedPage& page) {
    const store::PageValues& v = page.values;
    for (int i : spec_.storedNumbers) {
        // A missing row leaves the box as it is, whereas a row that holds Null empties it. The
        // first case is why the page has to be cleared before another land is loaded: the former
        // land's figure would otherwise stay in the box.
        auto it = v.numbers.find({1, double(i)});
        if (it == v.numbers.end() || !ImNumber1.exists(i)) continue;
        if (it->second) ImNumber1[i].setValue(*it->second);
        else ImNumber1[i].clear();
    }
    for (int k = 0; k < spec_.comboCount; ++k)
        if (Combo1.exists(k)) Combo1[k].setListIndex(text::wholeNumber<int>(v.number({2, double(2 * k + 1)}, 0)).value_or(-1));
    // A check without a stored value keeps its present state, which may be the default from
    // setDefaults.
    if (spec_.checks)
        for (int i = 0; i < 2; ++i)
            if (v.hasNumber({3, double(i)})) SSCheck1[i].setValue(v.checked({3, double(i)}) ? 1 : 0);
    for (int i : spec_.storedTexts) {
        if (!ImText1.exists(i)) continue;
        const store::ValueKey key{1, double(i)};
        // A memo box takes the memo stored under its key. Only the boxes in memoFallback accept
        // the ordinary text under the same key instead, and only when there is no memo; the other
        // memo boxes are left alone in that case.
        if (surveyHas(spec_.memoTexts, i)) {
            if (v.memos.count(key)) ImText1[i].setText(v.memo(key));
            else if (surveyHas(spec_.memoFallback, i) && v.texts.count(key)) ImText1[i].setText(v.text(key));
        } else if (v.texts.count(key)) {
            ImText1[i].setText(v.text(key));
        }
    }
}

// Writes the registry's header data into the sheet: the sequence and land numbers from 主テーブル, then
// the page 1 values that this sheet also shows. Callers run it after DATA_GET, so where both fill
// a box the registry's value stands. A blank number, a missing registry file or an unregistered
// land changes nothing.
void SurveySheet::DATA_GET_SO_02(const std::string& numberIn) {
    const std::string number = surveyTrimRight(numberIn);
    if (number.empty()) return;
    const std::string path = SOU_SOUZO::RegistryPath();
    if (!std::filesystem::exists(path)) return;
    dao::Database db = dao::Database::open(path);
    {
        // The inner block releases this recordset before the two value queries are opened.
        auto head = db.openRecordset("SELECT 整理番号, 標準地番号 FROM 主テーブル WHERE 標準地番号 = ?", {number});
        if (head.Eof()) return;
        Loading quiet(*this);
        const dao::Variant seq = head["整理番号"].value();
        if (seq.isNull()) ImNumber1[0].clear();
        else ImNumber1[0].setValue(seq.toDouble());
        ImText1[0].setText(surveyTrimRight(head["標準地番号"].toText()));
    }
    Loading quiet(*this);
    // Each pair maps a value number of the registry's page 1 to a box of this sheet, whose place
    // can differ from spec to spec. The IN list of the query has to name the same value numbers,
    // since a row that is not fetched can't reach its box.
    const int numberBoxes[][2] = {{1, 1}, {12, spec_.prefectureBox}, {13, spec_.cityBox}};
    auto nums = db.openRecordset(
        "SELECT 値番号, 値 FROM 実数テーブル WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 IN (1, 12, 13)", {number});
    for (; !nums.Eof(); nums.MoveNext()) {
        // A value number that is not whole becomes 0, which no pair carries, so the row is passed
        // over.
        const int at = text::wholeNumber<int>(nums["値番号"].value().toDouble()).value_or(0);
        for (const auto& m : numberBoxes) {
            if (m[0] != at || !ImNumber1.exists(m[1])) continue;
            const dao::Variant value = nums["値"].value();
            if (value.isNull()) ImNumber1[m[1]].clear();
            else ImNumber1[m[1]].setValue(value.toDouble());
        }
    }
    const int textBoxes[][2] = {{1, 1}, {2, 2}, {3, 3}, {10, spec_.cityNameBox}};
    auto texts = db.openRecordset(
        "SELECT 値番号, 値 FROM 文字テーブル WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 IN (1, 2, 3, 10)", {number});
    for (; !texts.Eof(); texts.MoveNext()) {
        const int at = text::wholeNumber<int>(texts["値番号"].value().toDouble()).value_or(0);
        for (const auto& m : textBoxes)
            if (m[0] == at && ImText1.exists(m[1])) ImText1[m[1]].setText(texts["値"].toText());
    }
    // The land number and box 1, which count for the map button, may just have been rewritten. The
    // button is settled first, then an open map is told to read the sheet again.
    updatePositionButton();
    RefreshOpenMap();
}

void SurveySheet::RefreshOpenMap() {
    // An open map window reads the sheet again; loading a land never stores it.
    if (!KELMAR::MapWindowAvailable(name()) || !QvGlobal::IsFormLoaded("FrmMapDisp")) return;
    KELMAR::RefreshOpenMapWindow();
}

// --- the land list -------------------------------------------------------------------------------

void SurveySheet::Pus_LoadDataList() {
    core::ClaSpread spd;
    spd.StartObject(Spd);
    // Keeps onLeaveCell from taking cursor moves during the fill for a choice by the user. The
    // flag is also put back when the fill throws; if it stayed set, the list would no longer
    // answer to a change of row.
    filling_ = true;
    try {
        auto& o = core::openFile();
        o.CurrentSheetName = spec_.formName;
        o.ListLandKind = spec_.kind;
        SOU_SOUZO::SetupSurveyLandListGrid(spd);
        SO_TAKU::LOAD_SO_02(spec_.kind, spd);
    } catch (...) {
        filling_ = false;
        spd.EndObject();
        throw;
    }
    filling_ = false;
    spd.EndObject();
    listSaidEmpty_ = Spd.MaxRows() == 0;
    // The land in the header decides which row is selected, compared as text with column 3. With
    // an empty number, or one that is not in the list, row 0 is chosen, which moves the cursor and
    // loads nothing.
    const std::string number = ImText1[0].text();
    for (int r = 1; r <= Spd.MaxRows() && !number.empty(); ++r) {
        if (Spd.GetText(3, r) == number) {
            SelectListRow(r);
            return;
        }
    }
    SelectListRow(0);
}

// Returns false only when the land shown could not be saved; nothing has been loaded then and the
// cursor has not moved. A row outside the list just places the cursor and counts as success.
bool SurveySheet::SelectListRow(int row) {
    if (row < 1 || row > Spd.MaxRows()) {
        filling_ = true;
        Spd.setActiveCell(2, row < 0 ? 0 : row);
        filling_ = false;
        return true;
    }
    // While SheetReturnFlag is 1 a dialog changed the number shown or the stored values: the
    // database holds the newer values and nothing is saved.
    if (activated() && core::openFile().SheetReturnFlag != 1 && !SaveShownLand()) return false;
    const std::string number = Spd.GetText(3, row);
    {
        Loading quiet(*this);
        ImText1[0].setText(number);
        ImNumber1[0].setValue(std::atof(Spd.GetText(2, row).c_str()));
    }
    // The order counts. Clearing comes first, because loading skips boxes that have no stored row;
    // the sheet's own values follow, and the registry header comes last so that its figures stand.
    DATA_CLA(1, 1);
    DATA_GET(number);
    DATA_GET_SO_02(number);
    // The cursor moves after the land is loaded, and under filling_, so that this move does not
    // start a second selection.
    filling_ = true;
    Spd.setActiveCell(2, row);
    filling_ = false;
    return true;
}

void SurveySheet::LoadNeighbourRow(const std::string& direction) {
    // A row of 0 means there is no neighbour in that direction, and the land shown stays.
    if (const int row = NeighbourListRow(direction)) SelectListRow(row);
}

// --- commands ----------------------------------------------------------------------------------

void SurveySheet::RunSurveyCommand(const std::string& id) {
    HidePickers();
    auto& o = core::openFile();
    if (id == "ID_前の宅地" || id == "ID_次の宅地") {
        o.PageJumpPending = 1;
        const bool forward = id == "ID_次の宅地";
        if (!SaveShownLand()) return;
        // With rows in the list the neighbour is a row of the list. The search by number and
        // sequence below serves only an empty list.
        if (Spd.MaxRows() > 0) {
            LoadNeighbourRow(forward ? "LOAD_NEXT" : "LOAD_BACK");
            return;
        }
        const std::string current = ImText1[0].text();
        const int seiri = static_cast<int>(ImNumber1[0].value());
        const std::string next = forward ? SOU_SOUZO::NextStandardLand(spec_.formName, current, seiri)
                                         : SOU_SOUZO::PreviousStandardLand(spec_.formName, current, seiri);
        // At either end there is no further land, and the sheet keeps the one it shows, which has
        // already been saved.
        if (next.empty()) return;
        DATA_CLA(1, 1);
        {
            Loading quiet(*this);
            ImText1[0].setText(next);
        }
        DATA_GET(next);
        DATA_GET_SO_02(next);
    } else if (id == "ID_呼出") {
        o.PageJumpPending = 1;
        if (!SaveShownLand()) return;
        o.CurrentSheetName = spec_.formName;   // the list serves this sheet's kind
        o.ListLandKind = spec_.kind;
        SO_TAKU list;
        list.Load();
        list.Disp(nullptr, 0);
        if (list.isLoaded()) list.Unload();
        // A land picked was shown by the list through Pus_LoadDataList.
        o.SheetReturnFlag = 0;
    } else if (id == "ID_相続税FD復元" || id == "ID_旧形式相続税FD復元") {
        const std::string dialogName = id == "ID_相続税FD復元" ? "SO_H_TXTREST_Zip" : "SO_H_TXTREST";
        // The land is saved before the dialog opens, since the sheet is later read afresh from the
        // store; a refused save calls off the restore.
        if (!forms::isFormRegistered(dialogName) || !SaveShownLand()) return;
        const std::string shown = shownLand();
        o.ListLandKind = spec_.kind;  // the restore's land class
        // Cleared before the dialog and again after it is read, so a number left from an earlier
        // restore can't decide which land is shown.
        RestoredLandToShow().clear();
        if (auto dialog = forms::createForm(dialogName)) {
            dialog->Load();
            dialog->Show(true);
            if (dialog->isLoaded()) dialog->Unload();
        }
        // The restore stored its lands itself and the land shown was saved above: the sheet shows
        // the last land restored when its list holds it, else the land it showed, read afresh from
        // the store, and saves nothing on the way.
        const std::string restored = RestoredLandToShow();
        RestoredLandToShow().clear();
        auto showLand = [&](const std::string& number) {
            // With the flag at 1 SelectListRow does not save. The screen still holds the values
            // from before the restore, and saving them would overwrite what the restore has just
            // written.
            o.SheetReturnFlag = 1;
            {
                Loading quiet(*this);
                ImText1[0].setText(number);
            }
            Pus_LoadDataList();
            return !number.empty() && shownLand() == number;
        };
        // The second attempt is made only if a restored land was tried and the list did not show
        // it. If nothing was restored, the first call has already used the land shown before.
        if (!showLand(restored.empty() ? shown : restored) && !restored.empty()) showLand(shown);
        ShowListPane();
        o.SheetReturnFlag = 0;
    } else if (id == "ID_別の標準宅地調書へ引用") {
        CopyToOtherLand();
        ShowListPane();
    } else if (id == "ID_地図表示") {
        if (!KELMAR::MapWindowAvailable(name()) || !SaveShownLand()) return;
        KELMAR::ShowMapWindow(*this, 1, nullptr, true);
        // Positions moved on the map were written into the sheet's database (the land was saved
        // before the map opened): show the land again.
        const std::string number = ImText1[0].text();
        DATA_CLA(1, 1);
        DATA_GET(number);
        DATA_GET_SO_02(number);
    } else if (id == "ID_戻る") {
        // callerName_ was kept by Disp; the target has to be set before Unload closes the sheet.
        SOU_SOUZO::SetNavigationTarget(callerName_);
        Unload();
    } else {
        ToolbarCommand(id);
    }
}

// Stores the values on the screen under another land's number as well. The land shown is saved
// first, then the user picks a target, is asked to confirm, and the sheet is written under the
// chosen number. Picking the source itself offers another try; closing the list without a pick
// ends the copy.
void SurveySheet::CopyToOtherLand() {
    auto& o = core::openFile();
    const std::string source = ImText1[0].text();
    if (surveyTrimRight(source).empty()) return;
    // Kept as an optional, so an empty sequence number is put back as empty and not as 0.
    const std::optional<double> sourceSeq = ImNumber1[0].nullableValue();
    if (!SaveShownLand()) return;
    // The list writes the picked land into the header boxes, so every refusal after a pick has to
    // restore the source's number. Otherwise the source's values would stand under the other
    // land's number.
    auto putBackSource = [&] {
        Loading quiet(*this);
        ImText1[0].setText(source);
        if (sourceSeq) ImNumber1[0].setValue(*sourceSeq);
        else ImNumber1[0].clear();
    };
    o.CurrentSheetName = spec_.formName;
    o.ListLandKind = spec_.kind;
    for (;;) {
        SO_TAKU list;
        list.Load();
        // Called with this sheet and 1, the list reports a pick by returning 1, and the number
        // picked is then read from the sheet's own header box.
        const int picked = list.Disp(this, 1);
        if (list.isLoaded()) list.Unload();
        if (picked != 1) break;
        const std::string chosen = ImText1[0].text();
        if (chosen != source) {
            const int answer = forms::MsgBox("[" + source + "]の内容を[" + chosen + "]へ複写します。\r\nよろしいですか？",
                                             forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2);
            // The check for a land that no longer exists runs only after the user has agreed,
            // because the first condition ends the test on cancel.
            if (answer == forms::vbCancel || SOU_SOUZO::RefuseSaveOfGoneLand(chosen)) {
                putBackSource();
                break;
            }
            try {
                DATA_PUT(chosen);  // one transaction: the chosen land gets the whole sheet or nothing
            } catch (const std::exception& e) {
                putBackSource();
                forms::showEventError(e);
                break;
            }
            // The copy carried the source's header along; this brings the target's own registry
            // data back onto the screen.
            DATA_GET_SO_02(chosen);
            break;
        }
        putBackSource();
        if (forms::MsgBox("現在の標準宅地調書と同じ番号は選択できません。再選択しますか？", forms::vbYesNo | forms::vbQuestion) ==
            forms::vbNo)
            break;
    }
    // The source was saved above and the target, when copied, holds the sheet: the list shows the
    // land of the header again without saving what the screen holds under either.
    o.SheetReturnFlag = 1;
    // The flag must return to 0 when the list throws as well. Left at 1, it would make later row
    // changes skip the save and drop what the user has typed.
    try {
        Pus_LoadDataList();
    } catch (...) {
        o.SheetReturnFlag = 0;
        throw;
    }
    o.SheetReturnFlag = 0;
}

// --- sections, Enter and pickers ------------------------------------------------------------------

void SurveySheet::SelectSection(int index) {
    surveyIgnoreErrors([&] {
        HidePickers();
        section_ = index;
        for (auto& b : MenuButton) {
            const bool on = b.index() == index;
            b.setBackColor(on ? spec_.sectionColor : kSurveyButtonFace);
            b.setForeColor(on ? kSurveyWhite : 0);
        }
        // The sections share one scrolling panel, so choosing one scrolls to it and hides none of
        // the others.
        if (SSPanelBody.exists(index)) SSScrollMain.ScrollToControl(SSPanelBody[index]);
        SSScrollMain.Refresh();
    });
}

void SurveySheet::HidePickers() { HidePickList(); }

void SurveySheet::hidePageLists() {
    // The code picker exists only between pageLoad and pageUnload, hence the test for null.
    if (codePicker_ && codePicker_->isVisible()) codePicker_->Hide();
}

// The sign of the result selects the picker: above 0 is a master list for the ordinary pick list,
// below 0 a code table for the code picker, and 0 means the box has no list. textFocus,
// registerTypedText and both handlers for a picked entry depend on this.
int SurveySheet::listOf(int box) const {
    // The commercial sheet's 商業中心 line and station take free words from one master when the file
    // asks for free input; the setting is read at every focus, so a change shows at the next one.
    if (spec_.kind == 2 && (box == 13 || box == 14) && core::fileSettings().Set01Options[53] == 1) return 112;
    for (const ListEntry& e : spec_.lists)
        if (e.box == box) return e.list;
    return 0;
}

// Where Enter goes from a field, looked up only (Tab goes the same way): the end of a section
// goes to the next section's button, other fields along the walk.
forms::Control* SurveySheet::enterTarget(const forms::Control& from) const {
    auto isAt = [&](const InputRef& r) {
        const char* array = r.array == 'T' ? "ImText1" : r.array == 'N' ? "ImNumber1" : "Combo1";
        return from.name() == array && from.index() == r.index;
    };
    // The section ends are tested before the walk, because these boxes are in walk_ too and would
    // otherwise lead straight into the next section's first field.
    if (isAt(spec_.endOfSection1)) return &MenuButton[1];
    if (isAt(spec_.endOfSection2)) return &MenuButton[spec_.afterSection2];
    // From a section's button on into its first field (Enter on the button shows the section).
    if (from.name() == "MenuButton" && SSPanelBody.exists(from.index())) return firstTypingFieldIn(SSPanelBody[from.index()]);
    auto at = std::find(walk_.begin(), walk_.end(), &from);
    if (at == walk_.end()) return nullptr;
    // Disabled, hidden and tab-less fields are passed over. The search does not wrap round: after
    // the last usable field the result is null.
    for (++at; at != walk_.end(); ++at) {
        forms::Control* c = *at;
        if (c->enabled() && c->visibleOnForm() && c->tabStop()) return c;
    }
    return nullptr;
}

// Moves on after an entry has been picked from a list. Unlike enterTarget it ignores the section
// ends, so a pick in the last box of a section goes to the next field and not to a section button.
void SurveySheet::walkOn(forms::Control& from) {
    auto at = std::find(walk_.begin(), walk_.end(), &from);
    if (at == walk_.end()) return;
    for (++at; at != walk_.end(); ++at) {
        forms::Control* c = *at;
        if (c->enabled() && c->visibleOnForm() && c->tabStop()) {
            QvGlobal::FocusControl(*this, *c);
            return;
        }
    }
}

void SurveySheet::pressEnter(forms::Control& from, int& key) {
    if (key != forms::vbKeyReturn) return;
    forms::Control* to = enterTarget(from);
    const bool sectionEnd = to && to->name() == "MenuButton";
    // In a multi-line box Enter stays a line break, except in the box that ends a section, where
    // it moves on to the section button.
    if (!sectionEnd)
        if (auto* text = dynamic_cast<forms::TextBox*>(&from); text && text->multiLine()) return;  // a line break
    // Enter is used up even if there is nowhere to go; the focus then stays where it is.
    key = 0;
    if (to) QvGlobal::FocusControl(*this, *to);
}

void SurveySheet::textFocus(int index) {
    surveyIgnoreErrors([&] { KELMAR::ScrollControlIntoView(SSScrollMain, &ImText1[index], 0, 0); });
    // The list stays as it is while it is open; one put away meanwhile (the focus went elsewhere)
    // opens again.
    if (PickTarget() == index && ((pickList() && pickList()->isVisible()) || (codePicker_ && codePicker_->isVisible())))
        return;
    HidePickers();
    if (!pickList() || !codePicker_) return;
    // Both pickers are placed at the box before it is known which one it uses; at most one of them
    // is then filled.
    pickList()->SetPos(ImText1[index], false);
    int col = 0, rowAt = 0;
    codePicker_->SetPos(ImText1[index], false, col, rowAt, 0, 0, false);
    // The handlers for a picked entry learn from this target which box receives the text, so it
    // has to be set before either list is filled.
    setPickTarget(index);
    const int list = listOf(index);
    if (list > 0) {
        pickList()->GET_MST(list, 0);
    } else if (list < 0) {
        // The road codes and the other code table differ in file and in the figures passed along.
        // The 8 and 12 here are the same as the byte widths to which pr_fmListBox_KAN_ListEnter
        // cuts the picked text; keep them in step.
        const bool road = list == kRoadKindCodes;
        codePicker_->List1.setBackColor(kSurveyTeal);
        codePicker_->GET_MST(QvGlobal::AddPathSeparator(core::folders().UnifiedCodeFolder) +
                                 (road ? "CODE_010.MDB" : "CODE_009.MDB"),
                             road ? 4 : 3, road ? 8 : 12, {}, true, 0, 0);
    }
}

bool SurveySheet::pageListEnter(int target, const std::string& text) {
    // False tells the caller that the text was not taken. Boxes with a code table are refused
    // here, as their entries come through pr_fmListBox_KAN_ListEnter.
    if (!ImText1.exists(target) || listOf(target) <= 0) return false;
    ImText1[target].setText(surveyTrimRight(text));
    // Moving the focus also puts the list away when the next field is a text or number box, since
    // their focus handlers hide the pickers.
    walkOn(ImText1[target]);
    return true;
}

void SurveySheet::pr_fmListBox_KAN_ListEnter(const std::string& text) {
    const int target = PickTarget();
    const int list = target >= 0 ? listOf(target) : 0;
    // Without a valid target, or with one that has no code table, the entry is dropped, the picker
    // hidden and the target reset to -1.
    if (list >= 0 || !ImText1.exists(target)) {
        if (codePicker_) codePicker_->Hide();
        setPickTarget(-1);
        return;
    }
    // Whole characters only: a cut inside a two-byte character drops that character.
    const int width = list == kRoadKindCodes ? 8 : 12;
    ImText1[target].setText(surveyTrimRight(QvGlobal::MidBytesWholeChars(text, 1, width)));
    walkOn(ImText1[target]);
}

void SurveySheet::registerTypedText(int index) {
    const int list = listOf(index);
    // Only master lists can take new entries; boxes with a code table or with no list stop here. A
    // blank box registers nothing, but its list is still read again.
    if (list <= 0 || !pickList()) return;
    const std::string text = surveyTrimRight(ImText1[index].text());
    if (!text.empty()) KELMAR::RegisterMasterText(list, text);
    pickList()->GET_MST(list, 0);
}

void SurveySheet::textChange(int index) {
    // Box 0 holds the land number and box 1 is the text IsPositionAvailable accepts in place of
    // coordinates, so a change in either can switch the map button.
    if (index == 0 || index == 1) updatePositionButton();
}

// --- calculator and position tools ---------------------------------------------------------------

double SurveySheet::number(int box) const { return ImNumber1.exists(box) ? ImNumber1[box].value() : 0.0; }

// Together with number() this lets the tools work on sheets that lack a box: a missing box reads
// as 0, and writing to it does nothing.
void SurveySheet::setNumber(int box, double value) {
    if (ImNumber1.exists(box)) ImNumber1[box].setValue(value);
}

void SurveySheet::OpenFloorAreaRatioCalculator(int index) {
    if (index != 0) return;
    HidePickers();
    KAN_TOKU dialog;
    dialog.Load();
    // The ratios are passed as 16-bit whole numbers, so decimals are cut off. The box that
    // supplies the first ratio is also the one that receives the result.
    const bool taken = dialog.Disp(static_cast<std::int16_t>(number(spec_.ratioBase)), number(2), 0,
                                   ImText1[spec_.zoneBox].text(), 0, static_cast<std::int16_t>(number(spec_.ratioDesignated)));
    if (taken) {
        // What the user worked out in the calculator and took is the user's own.
        const forms::UsersChoice chosen;
        setNumber(spec_.ratioBase, static_cast<double>(dialog.YousekiRatio()));
        ImText1[spec_.zoneBox].setText(dialog.Youto());
    }
    // Runs whether or not the result was taken, as the dialog is loaded in both cases.
    KELMAR::UnloadQuietly(dialog);
}

bool SurveySheet::IsPositionAvailable() const {
    if (!core::session().MapFunctionsEnabled || ImText1[0].text().empty()) return false;
    // Both coordinates have to be above 0. Failing that, text in box 1 that is more than blanks is
    // enough; a blank land number or switched-off map functions rule the position out before
    // either test.
    if (number(spec_.latitudeBox) > 0 && number(spec_.longitudeBox) > 0) return true;
    return !surveyTrim(ImText1.exists(1) ? ImText1[1].text() : std::string()).empty();
}

void SurveySheet::updatePositionButton() {
    // 位置表示 needs the map window, then the sheet's own position rule.
    if (!KELMAR::MapWindowAvailable(name())) {
        CSCmd_MAP.setEnabled(false);
        return;
    }
    if (spec_.positionRule) CSCmd_MAP.setEnabled(IsPositionAvailable());
}

void SurveySheet::ShowPosition() {
    HidePickers();
    // A refused save keeps the map closed, so it is not opened for a land whose changes are still
    // unsaved.
    if (!KELMAR::MapWindowAvailable(name()) || !SaveShownLand()) return;
    KELMAR::ShowMapWindow(*this, 2, nullptr, false);
}

void SurveySheet::ClearPosition() {
    HidePickers();
    // With both coordinates at 0 there is nothing to clear, and the user is not asked.
    if (number(spec_.latitudeBox) == 0 && number(spec_.longitudeBox) == 0) return;
    if (forms::MsgBox("位置情報をクリアします。\r\nよろしいですか？", forms::vbOKCancel | forms::vbQuestion) == forms::vbCancel)
        return;
    // Only the boxes change here; the stored position remains until the land is next saved.
    setNumber(spec_.latitudeBox, 0);
    setNumber(spec_.longitudeBox, 0);
}

void SurveySheet::SearchNearestFacility(int rowIndex) {
    HidePickers();
    const FacilityRow* f = nullptr;
    for (const FacilityRow& r : spec_.facilities)
        if (r.button == rowIndex) f = &r;
    if (!f) return;
    // The codes are checked before the coordinates, and the first check to fail ends the search,
    // so the user sees one message at a time.
    if (!CheckAreaCodes() || !CheckLatLon()) return;
    if (!frmPointMap1::Available()) return;  // a program without the nearest-facility window
    if (!frmPointMap1::ShowNearestSearch(f->kind, number(spec_.prefectureBox), number(spec_.cityBox), ImText1[1].text(),
                                         number(spec_.latitudeBox), number(spec_.longitudeBox), 0))
        return;
    // The facility the user chose, with what the search found of it.
    const forms::UsersChoice chosen;
    // A facility row takes its result in one of two ways: as a single text of name and distance,
    // or spread over separate boxes. A negative index means that the row has no such box.
    if (f->text >= 0) {
        ImText1[f->text].setText(frmPointMap1::SelectName() + DistanceSuffix(frmPointMap1::SelectDKyori()));
        return;
    }
    if (f->line >= 0) ImText1[f->line].setText(frmPointMap1::SelectRosen());
    if (f->name >= 0) ImText1[f->name].setText(frmPointMap1::SelectName());
    if (f->road >= 0) {
        setNumber(f->road, frmPointMap1::SelectDKyori());
        // Entry 0 is "m"; the unit is set along with the distance, so a unit chosen earlier, such
        // as "km", can't be left beside the new figure.
        Combo1[f->roadUnit].setListIndex(0);
    }
    if (f->straight >= 0) {
        setNumber(f->straight, frmPointMap1::SelectCKyori());
        Combo1[f->straightUnit].setListIndex(0);
    }
}

bool SurveySheet::CheckAreaCodes() {
    // A code box that the sheet does not have reads as 0 and fails the check like an empty one.
    if (number(spec_.prefectureBox) != 0 && number(spec_.cityBox) != 0) return true;
    forms::MsgBox("標準宅地の県コードまたは市区町村コードを入力してください。", forms::vbInformation);
    return false;
}

bool SurveySheet::CheckLatLon() {
    // A coordinate of 0 counts as not obtained, in line with ClearPosition, which writes 0 into
    // both boxes.
    if (number(spec_.latitudeBox) != 0 && number(spec_.longitudeBox) != 0) return true;
    forms::MsgBox("標準宅地の緯度経度を取得してください。", forms::vbInformation);
    return false;
}

void SurveySheet::OpenRoute(int rowIndex) {
    HidePickers();
    const RouteRow* r = nullptr;
    for (const RouteRow& x : spec_.routes)
        if (x.button == rowIndex) r = &x;
    if (!r || !CheckLatLon()) return;
    const std::string source = ImText1[r->source].text();
    // An empty source box shows the message its own row supplies, and no page is opened.
    if (source.empty()) {
        forms::MsgBox(r->message, forms::vbInformation);
        return;
    }
    const std::string suffix = r->suffix;
    // The suffix decides how the destination ends: a station name gets 駅, a bus stop is read from
    // the spec again by its own routine, and other places are passed on as typed.
    if (suffix == "駅") OpenStationRoute(source);
    else if (suffix == "バス停") OpenBusStopRoute();
    else OpenPlaceRoute(source);
}

void SurveySheet::OpenStationRoute(const std::string& station) { openRouteTo(station + "駅"); }

void SurveySheet::OpenBusStopRoute() {
    // Takes its text from the route rows and not from the caller; each row with this suffix opens
    // its own route.
    for (const RouteRow& x : spec_.routes)
        if (std::string(x.suffix) == "バス停") openRouteTo(ImText1[x.source].text() + "バス停");
}

void SurveySheet::OpenPlaceRoute(const std::string& place) { openRouteTo(place); }

void SurveySheet::openRouteTo(const std::string& tail) {
    const double latitude = number(spec_.latitudeBox), longitude = number(spec_.longitudeBox);
    // The prefecture and city names are put in front, so a name that occurs in several towns leads
    // to the one in this city. With 中央 in the station box, the destination ends in a blank and
    // 中央駅.
    const std::string destination =
        MduMap::GetPrefectureName(number(spec_.prefectureBox)) + ImText1[spec_.cityNameBox].text() + " " + tail;
    // Only a web page reaches the desktop opener, as one argument, never through a shell.
    MduMap::OpenWebPage(RouteSearchAddress(RouteSearchPage(), latitude, longitude, destination), "経路を検索する",
                        "RouteSearch");
}

}  // namespace survey
