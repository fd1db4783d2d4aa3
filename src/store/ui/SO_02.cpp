#include "store/ui/SO_02.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <exception>
#include <vector>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/date_boxes.h"
#include "core/common/era_days.h"
#include "core/common/kelmar_era.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "masters/lookups.h"
#include "masters/pick_rows.h"
#include "masters/ui/frmListBox.h"
#include "masters/ui/frmListBox_KAN.h"
#include "output/print_v7_master.h"
#include "platform/dao/database.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "store/file_list.h"
#include "store/land_number_change.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "store/registry_lands.h"
#include "store/ui/FrmNo.h"
#include "store/ui/SO_DATE.h"
#include "platform/text/whole_number.h"

namespace {

constexpr int kCols = 23;
constexpr int kPanelLabel = 3000;

const char* const kKinds[] = {"住宅地", "商業地", "工業地", "大規模工場用地", "宅地見込地", "ゴルフ場"};

// The three dates of the panel: era text, year, month, day (value numbers as the controls' indexes).
struct PanelDate {
    const char* name;
    int era, year, month, day;
};
const PanelDate kDates[] = {
    {"発行年月日", 6, 5, 6, 7},
    {"鑑定評価日", 4, 2, 3, 4},
    {"実地調査日", 7, 9, 10, 11},
};

std::string trimRightBlanks(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::string trim(std::string s) {
    s = trimRightBlanks(std::move(s));
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

std::string general(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}


// What keeps a date of the panel from existing as far as it is given (the year alone, year and
// month, or the whole date in its era): the one rule of the date boxes. Empty when it exists.
std::string dateProblem(const std::string& era, double year, double month, double day) {
    auto whole = [](double v) { return text::wholeNumber<int>(v).value_or(-1); };
    return core::StoredDateProblem(era, whole(year), whole(month), whole(day));
}

}  // namespace

void RegisterRegistryScreen() {
    forms::registerForm("SO_02", [] { return std::unique_ptr<forms::Form>(new SO_02()); });
}

SO_02::SO_02() : Form("SO_02", "標準地登録") {
    setMdiChild(true);
    enterOrder = [this](const forms::Control& from) { return enterTarget(from); };
    setSize(13770, 11580);
    buildControls();
    buildLayout();
    onLoad = [this] { formLoad(); };
    onQueryUnload = [this](bool& cancel, int) { cancel = !formQueryUnload(); };
    onUnload = [this] { formUnload(); };
}

SO_02::~SO_02() = default;

void SO_02::buildControls() {
    auto& tb = SSActiveToolBars1;
    tb.addTool("ID_戻る", "戻る");
    tb.addTool("ID_標準地保存", "標準地保存");
    tb.addTool("ID_全ON", "全ON");
    tb.addTool("ID_全OFF", "全OFF");
    tb.addTool("ID_整理番号自動割付", "整理番号自動割付");
    tb.addTool("ID_標準地番号一括変換", "標準地番号一括変換");
    tb.addTool("ID_標準地削除", "標準地削除");
    tb.addTool("ID_日付一括変換", "日付一括変換...");
    tb.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)", {"ID_標準地保存", "", "ID_戻る"});
    tb.addMenu("ID_ﾂｰﾙ", "ツール(&T)",
               {"ID_整理番号自動割付", "ID_日付一括変換", "ID_標準地番号一括変換", "", "ID_標準地削除"});
    tb.addBand("menu", {"ID_ﾌｧｲﾙ", "ID_ﾂｰﾙ"}, true);
    tb.addBand("ToolBar1", {"ID_戻る", "", "ID_標準地保存", "", "ID_全ON", "", "ID_全OFF", "", "ID_整理番号自動割付", "",
                            "ID_標準地番号一括変換", "", "ID_標準地削除", "", "ID_日付一括変換"});
    tb.onCommand = [this](const std::string& id) { RunCommand(id); };

    ImText2.add(0).setLocked(true);
    ImText2[0].setMultiLine(true);
    // Two lines: the file's title, and the price time below it.
    ImText2[0].setSize(0, 640);
    ImText2[0].setTabStop(false);

    // Text limits: the number as its key field holds it, the eras as the era list's entries, the
    // issue-number parts as the issue-number dialog makes them, the rest as the value field.
    for (int i = 0; i <= 14; ++i) {
        auto& t = ImText1.add(i);
        if (i == 0)
            t.setMaxLength(30, forms::LengthUnit::Chars);
        else if (i == 4 || i == 6 || i == 7)
            t.setMaxLength(4);
        else if (i == 5 || i == 9)
            t.setMaxLength(store::ui::FrmNo::kMaxBytes);
        else
            t.setMaxLength(255, forms::LengthUnit::Chars);
    }
    ImText1[10].setLocked(true);
    ImText1[10].setTabStop(false);
    ImText1[13].setMultiLine(true);
    for (int i : {4, 6, 7}) ImText1[i].setSize(700, 0);
    for (int i : {5, 9}) ImText1[i].setSize(1800, 0);
    ImText1[0].setSize(2400, 0);
    for (int i : {1, 3, 8, 11, 12, 14}) ImText1[i].setSize(6800, 0);
    ImText1[2].setSize(3600, 0);
    ImText1[10].setSize(2400, 0);
    ImText1[13].setSize(9600, 600);

    for (int i = 0; i <= 13; ++i) {
        auto& n = ImNumber1.add(i);
        switch (i) {
        case 0: n.setFormat("#####0"); n.setRange(0, 999999); n.setSize(900, 0); break;
        case 1:
        case 8: n.setFormat("###,###,##0.00"); n.setRange(0, 999999999.99); n.setSize(1800, 0); break;
        case 12: n.setFormat("#0"); n.setRange(0, 99); n.setSize(600, 0); break;
        case 13: n.setFormat("####0"); n.setRange(0, 99999); n.setSize(900, 0); break;
        case 2: case 5: case 9: n.setFormat("#0"); n.setRange(0, 99); n.setSize(500, 0); break;
        case 3: case 6: case 10: n.setFormat("#0"); n.setRange(0, 12); n.setSize(500, 0); break;
        default: n.setFormat("#0"); n.setRange(0, 31); n.setSize(500, 0); break;
        }
        n.setZeroAsEmpty(i != 0);
    }
    for (const PanelDate& d : kDates) core::CheckDateBoxes({&ImText1[d.era], &ImNumber1[d.year], &ImNumber1[d.month], &ImNumber1[d.day]});

    for (int i = 0; i < 3; ++i) Frame1.add(i);
    for (int i = 0; i < 6; ++i) SSOption1.add(i).setCaption(kKinds[i]), SSOption1[i].setParent(&Frame1[0]);
    SSOption2.add(0).setCaption("Ａ　「鑑定評価」");
    SSOption2.add(1).setCaption("Ｉ　「調査報告」");
    for (auto& o : SSOption2) o.setParent(&Frame1[1]);
    SSOption3.add(0).setCaption("無");
    SSOption3.add(1).setCaption("有");
    for (auto& o : SSOption3) o.setParent(&Frame1[2]);

    SSCommand1.add(0).setCaption("他の宅地へ複写(↓)");
    SSCommand1.add(12).setCaption("番号作成");
    SSCommand1.onClick([this](int i) {
        if (i == 0) CopyToMarkedLands();
        if (i == 12) CreateIssueNumbers();
    });

    auto& g = vaSpread1;
    g.setMaxCols(kCols);
    g.setMaxRows(0);
    g.setDisplayRowHeaders(true);
    static const char* const heads[kCols] = {
        "印",   "整理番号", "標準地番号", "区分", "標準地の所在及び地番", "（住　居　表　示）", "地　積 (㎡)", "利用者名",
        "借地権評価", "調査日", "年", "月", "日", "鑑定評価", "年", "月", "日", "発行番号1", "発行番号2", "発行日",
        "年", "月", "日"};
    static const double widths[kCols] = {3, 8, 10, 6, 24, 16, 10, 14, 10, 6, 3, 3, 3, 8, 3, 3, 3, 10, 10, 6, 3, 3, 3};
    for (int c = 1; c <= kCols; ++c) {
        g.SetText(c, 0, heads[c - 1]);
        g.setColWidth(c, widths[c - 1]);
        g.setCol(c);
        g.setRow(-1);
        if (c == 1) {
            g.setCellType(forms::CellTypeCheckBox);
            g.setTypeCheckCenter(true);
        } else {
            g.setCellType(forms::CellTypeStaticText);
            g.setLock(true);
        }
    }
    g.onCellClick = [this](int col, int row) { cellClick(col, row); };
    g.onLeaveCell = [this](int, int row, int, int newRow, bool& cancel) {
        if (newRow < 1 || newRow == row) return;
        closeLists();
        const std::string land = trimRightBlanks(vaSpread1.GetText(3, newRow));
        if (land == loaded_) return;
        if (!DATA_PUT(loaded_)) {
            cancel = true;
            return;
        }
        DATA_GET(land);
        LOAD_SO_02(ImText1[0].text());
    };
    g.onGotFocus = [this] { vaSpread1.setImeOpen(false); };

    ImText1.onGotFocus([this](int i) { textGotFocus(i); });
    ImText1.onDblClick([this](int i) { textDblClick(i); });
    ImText1.onKeyDown([this](int i, int& key, int) { textKeyDown(i, key); });
    ImNumber1.onGotFocus([this](int i) { numberGotFocus(i); });
    ImNumber1.onKeyDown([this](int i, int& key, int) { numberKeyDown(i, key); });
    // Enter in an option group moves on to the control after the group, as Tab does there.
    auto groupEnter = [this](forms::ControlArray<forms::OptionButton>& group) {
        group.onKeyDown([this, &group](int, int& key, int) {
            if (key != forms::vbKeyReturn) return;
            key = 0;
            int last = 0;
            for (auto& o : group) last = std::max(last, o.index());
            focusNext(group[last]);
        });
    };
    groupEnter(SSOption1);
    groupEnter(SSOption2);
    groupEnter(SSOption3);
    ImNumber1.onDblClick([this](int i) {
        if (i != 12 && i != 13) return;
        numberGotFocus(i);
        ImNumber1[i].setValue(0.0);
    });
    ImNumber1.onChange([this](int i) {
        if (i == 12 || i == 13) refreshMunicipality();
    });
}

void SO_02::buildLayout() {
    using forms::caption;
    using forms::stretch;
    row({&SSActiveToolBars1});
    row({caption("標準地登録", 1600), &ImText2[0]});
    row({caption("標 準 地 番 号", kPanelLabel), &ImText1[0], caption("ここでEnter", 1300), caption("整理番号（印刷順番）", 2400),
         &ImNumber1[0], stretch()});
    row({&SSOption1[0], &SSOption1[1], &SSOption1[2], &SSOption1[3], &SSOption1[4], &SSOption1[5]}, &Frame1[0]);
    row({caption("宅　地　区　分", kPanelLabel), &Frame1[0], stretch()});
    row({caption("県ｺｰﾄﾞ", kPanelLabel), &ImNumber1[12], caption("市区町村ｺｰﾄﾞ", 1200), &ImNumber1[13], &ImText1[10],
         caption("下段に印刷する地積", 2300), &ImNumber1[8], caption("㎡", 0), stretch()});
    row({caption("所在及び地番 （住居表示）", kPanelLabel), &ImText1[1], caption("（", 0), &ImText1[2], caption("）", 0), stretch()});
    // Short rows share a line so that the land list below keeps room for its rows at 1366x768.
    row({caption("計算に用いる地積", kPanelLabel), &ImNumber1[1], caption("㎡", 0), caption("利用者 （所有者）名", 0),
         &ImText1[3], stretch()});
    row({caption("発行年月日", kPanelLabel), &ImText1[9], caption("第", 0), &ImText1[5], caption("号", 0), &SSCommand1[12],
         &ImText1[6], &ImNumber1[5], caption("年", 0), &ImNumber1[6], caption("月", 0), &ImNumber1[7], caption("日", 0),
         stretch()});
    row({&SSOption2[0], &SSOption2[1]}, &Frame1[1]);
    row({caption("借地権の評価方法", kPanelLabel), &Frame1[1], stretch(),
         caption("※現在の宅地の内容（発行年月日以降）を複写します。", 0), &SSCommand1[0]});
    row({&SSOption3[0], &SSOption3[1]}, &Frame1[2]);
    row({caption("関与不動産鑑定士及び関与不動産鑑定業者に係る利害関係等", 0), stretch()});
    row({caption("", kPanelLabel), &Frame1[2], caption("「有」の場合その内容（", 0), &ImText1[8], caption("）", 0),
         stretch()});
    row({caption("鑑定評価日", kPanelLabel), &ImText1[4], &ImNumber1[2], caption("年", 0), &ImNumber1[3], caption("月", 0),
         &ImNumber1[4], caption("日", 0), caption("実地調査日", 1200), &ImText1[7], &ImNumber1[9], caption("年", 0),
         &ImNumber1[10], caption("月", 0), &ImNumber1[11], caption("日", 0), stretch()});
    row({caption("実地調査を行った不動産鑑定士", kPanelLabel), &ImText1[14], caption("立会人の氏名及び職業", 0),
         &ImText1[11], stretch()});
    row({caption("実地調査を行った範囲", kPanelLabel), &ImText1[12], stretch()});
    row({caption("実地調査の一部を実施できなかった場合にあってはその理由", 0), stretch()});
    row({caption("", kPanelLabel), &ImText1[13], stretch()});
    forms::LayoutItem grid;
    grid.control = &vaSpread1;
    row(std::vector<forms::LayoutItem>{grid}, nullptr, true);

    // Tab order of the entry panel, top to bottom; Enter on 整理番号 and on an option group moves
    // along it (the boxes that Enter skips come last).
    std::vector<forms::Control*> order{&ImText1[0], &ImNumber1[0]};
    for (auto& o : SSOption1) order.push_back(&o);
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &ImNumber1[12], &ImNumber1[13], &ImText1[1], &ImText1[2], &ImNumber1[1], &ImText1[3], &ImText1[9],
             &ImText1[5], &SSCommand1[12], &ImText1[6], &ImNumber1[5], &ImNumber1[6], &ImNumber1[7], &SSOption2[0],
             &SSOption2[1], &SSOption3[0], &SSOption3[1], &ImText1[8], &ImText1[4], &ImNumber1[2], &ImNumber1[3],
             &ImNumber1[4], &ImText1[7], &ImNumber1[9], &ImNumber1[10], &ImNumber1[11], &ImText1[14], &ImText1[11],
             &ImText1[12], &ImText1[13], &SSCommand1[0], &ImText1[10], &ImNumber1[8], &vaSpread1})
        order.push_back(c);
    int tab = 100000;  // after the window's other controls, in one run
    for (forms::Control* c : order) c->setTabIndex(tab++);
}

// --- life cycle -------------------------------------------------------------------------------

void SO_02::formLoad() {
    openList_ = -1;
    caller_ = nullptr;
    list_ = std::make_unique<masters::ui::frmListBox>();
    list_->Load();
    list_->ListEnter = [this](const std::string& t) { pr_fmListBox_ListEnter(t); };
    listKan_ = std::make_unique<masters::ui::frmListBox_KAN>();
    listKan_->setOwner(this);
    listKan_->Load();
    listKan_->ListEnter = [this](const std::string& t) { pr_fmListBox_KAN_ListEnter(t); };
    KELMAR::DisableNumberSpins(*this);
    SSActiveToolBars1.setToolEnabled("ID_標準地番号一括変換", store::LandNumberChangeDialogAvailable());

    auto& o = core::openFile();
    KELMAR::MakeFileTitleLine(1, o.CurrentFileNumber, 1);
    ImText2[0].setText(o.FileTitleLine);
    o.CurrentMdbPath = SOU_SOUZO::RegistryPath();
    if (!QvGlobal::FileExists(o.CurrentMdbPath)) {
        dao::Database db = SOU_SOUZO::CreateSO02Database(o.CurrentMdbPath);
        db.close();
    }
    loaded_.clear();
    DATA_CLA(0, 0);
    LOAD_SO_02("");
}

void SO_02::Disp(forms::Form* caller) {
    caller_ = caller;
    Show();
}

bool SO_02::formQueryUnload() {
    try {
        return DATA_PUT(loaded_);
    } catch (const std::exception& e) {
        forms::showEventError(e);
        return false;
    }
}

void SO_02::formUnload() {
    for (forms::Form* f : {static_cast<forms::Form*>(list_.get()), static_cast<forms::Form*>(listKan_.get())})
        if (f) KELMAR::UnloadQuietly(*f);
    list_.reset();
    listKan_.reset();
    openList_ = -1;
    caller_ = nullptr;
    SOU_SOUZO::NavigateGeneralSeries(static_cast<int>(ImNumber1[0].value()), ImText1[0].text(), nullptr);
}

// --- storage ----------------------------------------------------------------------------------

void SO_02::DATA_CLA(int firstNumber, int firstText) {
    // The panel emptied for a land: what was typed for the land shown before gives way.
    Form::LoadingRecord loading(*this);
    for (int i = 0; i < 6; ++i) SSOption1[i].setValue(i == 0);
    SSOption2[0].setValue(false);
    SSOption2[1].setValue(true);
    for (int i = firstText; i <= 14; ++i) ImText1[i].setText("");
    for (int i = firstNumber; i <= 13; ++i) {
        auto& n = ImNumber1[i];
        n.setValue(0.0);
        n.setNegativeColor(forms::kDefaultColor);
        n.setHighlightText(true);
        n.setFont("ＭＳ ゴシック", 11);
    }
    SSOption3[0].setValue(true);
    SSOption3[1].setValue(false);
}

void SO_02::DATA_GET(const std::string& landNumber) {
    const std::string number = trimRightBlanks(landNumber);
    if (number.empty()) return;
    dao::Database db;
    auto& o = core::openFile();
    o.CurrentMdbPath = SOU_SOUZO::RegistryPath();
    if (!KELMAR::OpenDatabase(db, o.CurrentMdbPath)) return;
    store::LoadedPage page = store::loadPage(db, number);
    if (!page.found) {
        const double next = store::nextSequenceNumber(db);
        KELMAR::CloseDatabase(db);
        const bool cancelled =
            forms::MsgBox(number + "の標準地は存在しません！このまま編集しますか？", forms::vbOKCancel) != forms::vbOK;
        if (cancelled) DATA_CLA(0, 1);
        {
            Form::Loading loading(*this);
            storedKind_ = storedLease_ = 0;
            ImText1[0].setText(number);
            ImNumber1[0].setValue(next);
        }
        loaded_ = number;
        loadedStored_ = false;
        // ｷｬﾝｾﾙ registers no land by itself: the emptied panel becomes the land once something
        // is entered into it, or 標準地保存 asks for it.
        emptyNew_ = cancelled;
        shownOnLoad_ = cancelled ? std::make_unique<store::PageValues>(panelValues()) : nullptr;
        return;
    }
    KELMAR::CloseDatabase(db);
    DATA_CLA(0, 0);
    Form::LoadingRecord loading(*this);
    const auto& v = page.values;
    ImNumber1[0].setValue(page.sequenceNumber.value_or(0));
    ImText1[0].setText(page.standardLandNumber);
    auto headNumber = [&](const char* field) {
        auto it = v.head.find(field);
        return it == v.head.end() || it->second.isNull() ? 0 : text::wholeNumber<int>(it->second.toDouble()).value_or(0);
    };
    // A kind or leasehold mode outside the choices shows no option on, so a save keeps it as stored.
    const int kind = headNumber("宅地区分");
    for (int i = 0; i < 6; ++i) SSOption1[i].setValue(kind == i + 1);
    const int lease = headNumber("借地権");
    storedKind_ = kind;
    storedLease_ = lease;
    SSOption2[0].setValue(lease == 1);
    SSOption2[1].setValue(lease == 2);
    const bool interest = headNumber("利害関係") == 1;
    SSOption3[0].setValue(!interest);
    SSOption3[1].setValue(interest);
    for (int n = 1; n <= 13; ++n)
        if (v.hasNumber({1, double(n)})) ImNumber1[n].setValue(v.number({1, double(n)}));
    for (int n = 1; n <= 14; ++n)
        if (v.texts.count({1, double(n)})) ImText1[n].setText(v.text({1, double(n)}));
    loaded_ = number;
    loadedStored_ = true;
    emptyNew_ = false;
    shownOnLoad_ = std::make_unique<store::PageValues>(panelValues());
}

store::PageValues SO_02::panelValues() const {
    store::PageValues v;
    v.head["整理番号"] = ImNumber1[0].value();
    int kind = storedKind_;
    for (int i = 0; i < 6; ++i)
        if (SSOption1[i].value()) kind = i + 1;
    v.head["宅地区分"] = kind;
    v.head["借地権"] = SSOption2[0].value() ? 1 : SSOption2[1].value() ? 2 : storedLease_;
    v.head["利害関係"] = SSOption3[1].value() ? 1 : 0;
    for (int n = 1; n <= 13; ++n) v.numbers[{1, double(n)}] = ImNumber1[n].value();
    for (int n = 1; n <= 14; ++n) v.texts[{1, double(n)}] = ImText1[n].text();
    return v;
}

bool SO_02::DATA_PUT(const std::string& landNumber) {
    const std::string number = trimRightBlanks(landNumber);
    if (number.empty()) return true;
    if (emptyNew_ && number == loaded_ && shownOnLoad_) {
        store::PageValues entered = panelValues();
        store::dropUnchanged(entered, *shownOnLoad_);
        if (entered.head.empty() && entered.numbers.empty() && entered.texts.empty()) return true;
    }
    // A land another program deleted meanwhile is not registered again by a save of the panel: the
    // panel stays as it is and holds no land any more, so the next step goes on without it.
    if (loadedStored_ && number == loaded_ && SOU_SOUZO::RefuseSaveOfGoneLand(number)) {
        loaded_.clear();
        loadedStored_ = false;
        return false;
    }
    for (const PanelDate& d : kDates) {
        const std::string problem =
            dateProblem(ImText1[d.era].text(), ImNumber1[d.year].value(), ImNumber1[d.month].value(), ImNumber1[d.day].value());
        if (!problem.empty()) {
            forms::MsgBox(std::string(d.name) + "が正しくありません。\r\n" + problem, forms::vbExclamation);
            QvGlobal::FocusControl(*this, ImText1[d.era]);
            return false;
        }
    }
    store::PageValues v = panelValues();
    // What the panel shows as it loaded the land and still shows is not written again: a value the
    // registry never held stays unheld, a text longer than its box stays whole.
    const bool shown = loadedStored_ && number == loaded_ && shownOnLoad_;
    if (shown) store::dropUnchanged(v, *shownOnLoad_);
    if (shown && v.head.empty() && v.numbers.empty() && v.texts.empty()) return true;
    auto& o = core::openFile();
    o.CurrentMdbPath = SOU_SOUZO::RegistryPath();
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, o.CurrentMdbPath)) return false;
    try {
        store::savePage(db, number, v);
    } catch (...) {
        KELMAR::CloseDatabase(db);
        throw;
    }
    KELMAR::CloseDatabase(db);
    if (shown) store::noteWritten(*shownOnLoad_, v);
    if (number == loaded_) emptyNew_ = false;
    return true;
}

void SO_02::LOAD_SO_02(const std::string& landNumber) {
    const std::string number = trimRightBlanks(landNumber);
    std::vector<store::RegistryListRow> rows;
    auto& o = core::openFile();
    o.CurrentMdbPath = SOU_SOUZO::RegistryPath();
    {
        dao::Database db;
        if (KELMAR::OpenDatabase(db, o.CurrentMdbPath)) {
            rows = store::readRegistryList(db);
            KELMAR::CloseDatabase(db);
        }
    }
    auto& g = vaSpread1;
    g.setReDraw(false);
    g.setMaxRows(static_cast<int>(rows.size()));
    int at = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        const auto& land = rows[i];
        auto num = [&](int col, std::optional<double> v) { g.SetText(col, r, v && *v != 0 ? general(*v) : ""); };
        auto numValue = [&](int col, int n) {
            auto it = land.numbers.find(n);
            num(col, it == land.numbers.end() ? std::nullopt : std::optional<double>(it->second));
        };
        auto text = [&](int col, int n) {
            auto it = land.texts.find(n);
            g.SetText(col, r, it == land.texts.end() ? "" : it->second);
        };
        num(2, land.seiri);
        g.SetText(3, r, land.number);
        g.SetText(4, r, SOU_SOUZO::LandKindShortWord(land.kind));
        text(5, 1);
        text(6, 2);
        numValue(7, 1);
        text(8, 3);
        g.SetText(9, r, land.leasehold == 1 ? "Ａ" : land.leasehold == 2 ? "Ｉ" : "");
        text(10, 7);
        numValue(11, 9);
        numValue(12, 10);
        numValue(13, 11);
        text(14, 4);
        numValue(15, 2);
        numValue(16, 3);
        numValue(17, 4);
        text(18, 9);
        text(19, 5);
        text(20, 6);
        numValue(21, 5);
        numValue(22, 6);
        numValue(23, 7);
        if (trimRightBlanks(land.number) == number && !number.empty()) at = r;
    }
    g.setActiveCell(1, at);
    g.setReDraw(true);
    DATA_GET(number);
}

// --- marks ------------------------------------------------------------------------------------

bool SO_02::marked(int row) const { return vaSpread1.GetText(1, row) == "1"; }

std::vector<std::string> SO_02::markedLands() const {
    std::vector<std::string> lands;
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
        if (marked(r)) lands.push_back(vaSpread1.GetText(3, r));
    return lands;
}

bool SO_02::anyMarked() const {
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
        if (marked(r)) return true;
    return false;
}

void SO_02::setMark(int row, bool on) { vaSpread1.SetText(1, row, on ? "1" : "0"); }

// --- commands ---------------------------------------------------------------------------------

void SO_02::RunCommand(const std::string& id) {
    if (id == "ID_戻る") {
        Unload();
    } else if (id == "ID_標準地保存") {
        emptyNew_ = false;  // asked for: a new land is registered as it stands, empty or not
        if (!DATA_PUT(loaded_)) return;
        LOAD_SO_02(loaded_);
        QvGlobal::FocusControl(*this, ImText1[0]);
    } else if (id == "ID_全ON" || id == "ID_全OFF") {
        for (int r = 1; r <= vaSpread1.MaxRows(); ++r) setMark(r, id == "ID_全ON");
    } else if (id == "ID_標準地削除") {
        DEL_SO_02();
    } else if (id == "ID_日付一括変換") {
        ApplyBulkDateChange();
    } else if (id == "ID_整理番号自動割付") {
        if (forms::MsgBox("整理番号を標準地番号順に自動的に割り付けても良いですか？", forms::vbOKCancel) != forms::vbOK)
            return;
        if (!DATA_PUT(loaded_)) return;
        SO_02_SEIRI();
        loaded_.clear();
        DATA_CLA(0, 0);
        LOAD_SO_02("");
    } else if (id == "ID_標準地番号一括変換") {
        if (!DATA_PUT(loaded_)) return;
        store::ShowLandNumberChangeDialog(1);
        loaded_.clear();
        DATA_CLA(0, 0);
        LOAD_SO_02("");
        QvGlobal::FocusControl(*this, ImText1[0]);
    }
}

void SO_02::DEL_SO_02() {
    if (!anyMarked()) {
        forms::MsgBox("対象のデータに印をつけてください。", forms::vbExclamation);
        return;
    }
    if (forms::MsgBox("印欄にチェックの入っている宅地を削除しても良いですか？", forms::vbOKCancel) != forms::vbOK) {
        for (int r = 1; r <= vaSpread1.MaxRows(); ++r) setMark(r, false);
        return;
    }
    std::vector<std::string> lands;
    bool loadedGoes = false;
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
        if (!marked(r)) continue;
        lands.push_back(vaSpread1.GetText(3, r));
        if (trimRightBlanks(lands.back()) == loaded_) loadedGoes = true;
    }
    // What was typed into a land that stays is kept.
    if (!loadedGoes && !DATA_PUT(loaded_)) return;
    const std::string path = SOU_SOUZO::RegistryPath();
    if (!QvGlobal::FileExists(path)) return;
    {
        dao::Database db = dao::Database::open(path);
        store::deleteRegistryLands(db, lands);
        db.close();
    }
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) setMark(r, false);
    loaded_.clear();
    DATA_CLA(0, 0);
    LOAD_SO_02("");
}

void SO_02::SO_02_SEIRI() {
    const std::string path = SOU_SOUZO::RegistryPath();
    if (!QvGlobal::FileExists(path)) return;
    int n = 0;
    {
        dao::Database db = dao::Database::open(path);
        n = store::renumberRegistry(db);
        db.close();
    }
    forms::MsgBox("全部で、" + (n == 0 ? std::string() : std::to_string(n)) + "番まで番号を設定しました。",
                  forms::vbInformation);
}

void SO_02::CopyToMarkedLands() {
    if (loaded_.empty()) {
        forms::MsgBox("宅地が読み込まれていません！", forms::vbExclamation);
        return;
    }
    if (!anyMarked()) {
        forms::MsgBox("『印』にﾁｪｯｸされていません。\r\n対象の宅地にﾁｪｯｸして当処理を行ってください。\r\n",
                      forms::vbExclamation);
        return;
    }
    if (!DATA_PUT(loaded_)) return;
    const std::string path = SOU_SOUZO::RegistryPath();
    if (!QvGlobal::FileExists(path)) return;
    if (forms::MsgBox("印のついている宅地に現在の宅地の内容（発行年月日以降）を複写しても良いですか？", forms::vbOKCancel) !=
        forms::vbOK)
        return;
    store::RegistryCopyItems items;
    for (int t : {6, 8, 4, 7, 14, 11, 12, 13}) items.texts[t] = ImText1[t].text();
    for (int n : {5, 6, 7, 2, 3, 4, 9, 10, 11}) items.numbers[n] = ImNumber1[n].value();
    items.interest = SSOption3[1].value() ? 1 : 0;
    // Lands another program deleted meanwhile are named and left out of the count.
    std::vector<std::string> targets = markedLands();
    const std::set<std::string> gone = SOU_SOUZO::RefuseSaveOfGoneLands(targets);
    std::erase_if(targets, [&](const std::string& t) { return gone.count(t) != 0; });
    int count = 0;
    {
        dao::Database db = dao::Database::open(path);
        count = store::copyToRegistryLands(db, targets, items);
        db.close();
    }
    LOAD_SO_02(loaded_);
    forms::MsgBox(std::to_string(count) + "件のデータに複写しました！", forms::vbInformation);
}

void SO_02::CreateIssueNumbers() {
    if (!anyMarked()) {
        forms::MsgBox("対象のデータに印をつけてください。", forms::vbExclamation);
        return;
    }
    const std::string remembered = loaded_;
    if (!DATA_PUT(loaded_)) return;
    auto dialog = std::make_unique<store::ui::FrmNo>();
    if (dialog->Disp(this) == 1) {
        int created = 0;
        int skipped = 0;
        const std::set<std::string> gone = SOU_SOUZO::RefuseSaveOfGoneLands(markedLands());
        for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
            if (!marked(r) || gone.count(vaSpread1.GetText(3, r))) continue;
            if (created == 0 && skipped == 0 &&
                forms::MsgBox("印のついている宅地の番号を作成しても良いですか？", forms::vbOKCancel) != forms::vbOK)
                break;
            DATA_GET(vaSpread1.GetText(3, r));
            LOAD_SO_02(ImText1[0].text());
            const std::string part2 = dialog->HakkoNo2(created + 1);
            if (dialog->OverMaxLength) {
                // The panel is loaded again, so the over-long text never reaches a save.
                ++skipped;
                DATA_GET(loaded_);
                continue;
            }
            ImText1[9].setText(dialog->HakkoNo1());
            ImText1[5].setText(part2);
            if (!DATA_PUT(loaded_)) break;
            setMark(r, false);
            ++created;
        }
        if (skipped > 0)
            forms::MsgBox("文字数オーバーにより番号が作成されなかった宅地が存在します。", forms::vbExclamation);
    }
    if (!remembered.empty()) {
        DATA_GET(remembered);
        LOAD_SO_02(ImText1[0].text());
    }
    KELMAR::UnloadQuietly(*dialog);
}

void SO_02::ApplyBulkDateChange() {
    if (!anyMarked()) {
        forms::MsgBox("対象のデータに印をつけてください。", forms::vbExclamation);
        return;
    }
    auto dialog = std::make_unique<store::ui::SO_DATE>();
    if (dialog->Disp()) {
        const std::string remembered = loaded_;
        if (DATA_PUT(loaded_)) {
            // A marked land another program deleted meanwhile is not registered again.
            const std::set<std::string> gone = SOU_SOUZO::RefuseSaveOfGoneLands(markedLands());
            for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
                if (!marked(r) || gone.count(vaSpread1.GetText(3, r))) continue;
                DATA_GET(vaSpread1.GetText(3, r));
                LOAD_SO_02(ImText1[0].text());
                if (dialog->JichiFlg() == 1) {
                    ImText1[7].setText(dialog->JichiEra());
                    ImNumber1[9].setValue(dialog->JichiYear());
                    ImNumber1[10].setValue(dialog->JichiMonth());
                    ImNumber1[11].setValue(dialog->JichiDay());
                }
                if (dialog->KanteiFlg() == 1) {
                    ImText1[4].setText(dialog->KanteiEra());
                    ImNumber1[2].setValue(dialog->KanteiYear());
                    ImNumber1[3].setValue(dialog->KanteiMonth());
                    ImNumber1[4].setValue(dialog->KanteiDay());
                }
                if (dialog->HakkoNoFlg() == 1) {
                    ImText1[9].setText(dialog->HakkoNo1());
                    ImText1[5].setText(dialog->HakkoNo2());
                }
                if (dialog->HakkoFlg() == 1) {
                    ImText1[6].setText(dialog->HakkoEra());
                    ImNumber1[5].setValue(dialog->HakkoYear());
                    ImNumber1[6].setValue(dialog->HakkoMonth());
                    ImNumber1[7].setValue(dialog->HakkoDay());
                }
                if (!DATA_PUT(loaded_)) break;
                setMark(r, false);
            }
            if (!remembered.empty()) {
                DATA_GET(remembered);
                LOAD_SO_02(ImText1[0].text());
            }
        }
    }
    KELMAR::UnloadQuietly(*dialog);
}

// --- pick lists, focus and keys ------------------------------------------------------------------

void SO_02::closeLists() {
    if (list_ && list_->isVisible()) list_->Hide();
    if (listKan_ && listKan_->isVisible()) listKan_->Hide();
}

void SO_02::textGotFocus(int index) {
    if (!list_) return;
    if (openList_ == index && list_->isVisible()) return;
    closeLists();
    openList_ = -1;
    int master = 0;
    if (index == 1) master = 3;
    if (index == 4 || index == 6 || index == 7) master = 2;
    if (master == 0) return;
    list_->SetPos(ImText1[index], true);
    list_->GET_MST(master);
    openList_ = index;
}

void SO_02::textDblClick(int index) {
    if (index == 1) {
        if (KELMAR::RegisterMasterText(3, ImText1[1].text()) && list_) {
            list_->GET_MST(3);
            openList_ = 1;
        }
        return;
    }
    if (list_ && list_->isVisible()) {
        openList_ = -1;
        textGotFocus(index);
    }
}

void SO_02::numberGotFocus(int index) {
    closeLists();
    if (index != 12 && index != 13) return;
    if (!listKan_) return;
    const std::string folder = QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder);
    if (index == 12) {
        openList_ = 112;
        listKan_->List1.setBackColor(0x808000);
        listKan_->GET_MST(folder + "MST_002.MDB", 2, 8, "", true);
        // An empty box starts at the installation's prefecture, as the cards do.
        const int def = QvGlobal::LeadingInt(core::openFile().DefaultPrefectureCode);
        if (ImNumber1[12].value() == 0 && def >= 1) listKan_->Preselect(def - 1);
    } else {
        openList_ = 113;
        char name[32];
        std::snprintf(name, sizeof name, "MST_003_%02d.MDB", static_cast<int>(ImNumber1[12].value()));
        listKan_->GET_MST(folder + name, 2, 20, "", true);
    }
}

void SO_02::pr_fmListBox_ListEnter(const std::string& text) {
    const int field = openList_;
    if (field == 1 || field == 4 || field == 6 || field == 7) {
        ImText1[field].setText(trimRightBlanks(text));
        forms::Control* next = field == 1   ? static_cast<forms::Control*>(&ImText1[1])
                               : field == 4 ? static_cast<forms::Control*>(&ImNumber1[2])
                               : field == 6 ? static_cast<forms::Control*>(&ImNumber1[5])
                                            : static_cast<forms::Control*>(&ImNumber1[9]);
        if (field != 1) closeLists(), openList_ = -1;
        QvGlobal::FocusControl(*this, *next);
        return;
    }
    openList_ = -1;
    closeLists();
    if (field >= 0 && ImText1.exists(field + 1)) QvGlobal::FocusControl(*this, ImText1[field + 1]);
}

void SO_02::pr_fmListBox_KAN_ListEnter(const std::string& text) {
    const int field = openList_;
    closeLists();
    openList_ = -1;
    if (field == 112) {
        ImNumber1[12].setValue(masters::rowCode(text));
        QvGlobal::FocusControl(*this, ImNumber1[13]);
    } else if (field == 113) {
        ImNumber1[13].setValue(masters::rowCode(text));
        QvGlobal::FocusControl(*this, ImText1[10]);
    }
}

void SO_02::refreshMunicipality() {
    const int pref = static_cast<int>(ImNumber1[12].value());
    const long city = static_cast<long>(ImNumber1[13].value());
    ImText1[10].setText(pref == 0 || city == 0 ? std::string() : PRINT_V7::GetMasterPrintText(1, pref, city, ""));
}

void SO_02::moveTo(const std::string& landNumber) {
    if (!DATA_PUT(loaded_)) return;
    LOAD_SO_02(landNumber);
}

void SO_02::cellClick(int col, int row) {
    closeLists();
    if (row < 1) return;
    if (col >= 2) {
        const std::string land = trimRightBlanks(vaSpread1.GetText(3, row));
        if (land == loaded_) return;
        if (!DATA_PUT(loaded_)) return;
        DATA_GET(land);
        LOAD_SO_02(ImText1[0].text());
    }
}

// Where Enter goes from a field, looked up only (Tab goes the same way): nullptr where Enter
// stays or leaves the move to the tab order.
forms::Control* SO_02::enterTarget(const forms::Control& from) const {
    const int index = from.index();
    if (from.name() == "ImText1") {
        switch (index) {
        case 0: return &ImNumber1[0];
        case 1: return &ImText1[2];
        case 2: return &ImNumber1[1];
        case 3: return &ImText1[9];
        case 9: return &ImText1[5];
        case 5: return &ImText1[6];
        case 6: return &ImNumber1[5];
        case 8: return &ImText1[4];
        case 4: return &ImNumber1[2];
        case 7: return &ImNumber1[9];
        case 14: return &ImText1[11];
        case 11: return &ImText1[12];
        case 12: return &ImText1[13];
        // The last fields of the walk keep the focus.
        case 13:
        case 10: return const_cast<forms::Control*>(&from);
        default: return nullptr;
        }
    }
    if (from.name() == "ImNumber1") {
        switch (index) {
        case 8: return const_cast<forms::Control*>(&from);
        case 12: return &ImNumber1[13];
        case 13: return &ImText1[1];
        case 1: return &ImText1[3];
        case 5: return &ImNumber1[6];
        case 6: return &ImNumber1[7];
        case 7: return &ImText1[8];
        case 2: return &ImNumber1[3];
        case 3: return &ImNumber1[4];
        case 4: return &ImText1[7];
        case 9: return &ImNumber1[10];
        case 10: return &ImNumber1[11];
        case 11: return &ImText1[14];
        default: return nullptr;
        }
    }
    return nullptr;
}

void SO_02::textKeyDown(int index, int& key) {
    if (key != forms::vbKeyReturn) return;
    key = 0;
    if (index == 13 || index == 10) return;
    if (index == 0) {
        const std::string typed = trim(ImText1[0].text());
        if (typed.empty()) return;
        if (!DATA_PUT(loaded_)) return;
        LOAD_SO_02(typed);
        QvGlobal::FocusControl(*this, ImNumber1[0]);
        return;
    }
    if (forms::Control* next = enterTarget(ImText1[index])) QvGlobal::FocusControl(*this, *next);
}

void SO_02::numberKeyDown(int index, int& key) {
    if (key != forms::vbKeyReturn) return;
    if (index == 0) return;  // on to the next control in tab order
    key = 0;
    if (index == 7) {
        if (!DATA_PUT(loaded_)) return;
        LOAD_SO_02(loaded_);
    }
    // ImNumber1(8) keeps the focus.
    if (forms::Control* next = enterTarget(ImNumber1[index])) QvGlobal::FocusControl(*this, *next);
}
