#include "store/ui/SO_01.h"

#include <cstdio>
#include <exception>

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
#include "masters/ui/frmListBox.h"
#include "platform/dao/database.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "store/file_list.h"
#include "store/navigation.h"
#include "store/title_page.h"
#include "store/transaction.h"

namespace {

forms::FormRegistration<SO_01> registrationOfSO_01("SO_01");

constexpr forms::Color kOrange = forms::rgb(255, 128, 0);
constexpr forms::Color kWhite = forms::rgb(255, 255, 255);

// The text boxes: the field each one keeps and its input limit in Shift-JIS bytes, the room their
// print has (タイトル 40 takes twenty full-width characters).
struct TextField {
    int index;
    const char* field;
    int limit;
};
const TextField kTexts[] = {
    {0, "タイトル", 40},   {1, "価格和暦", 4},  {2, "利害内容", 50},   {3, "提出和暦", 4},
    {4, "担当部署1", 30},  {5, "担当部署2", 30}, {6, "発行番号", 20},  {7, "発行和暦", 4},
    {8, "所在地1", 30},    {9, "所在地2", 30},   {10, "名称1", 30},    {11, "名称2", 30},
    {12, "電話番号", 30},  {13, "FAX", 30},      {14, "評価員番号", 30}, {15, "評価員名", 30},
    {16, "価格の種類との関係", 220}, {17, "評価条件1", 594}, {18, "評価条件2", 261},
};

// The three print switches: check box i, its field and the text box it governs.
struct ConditionBlock {
    int check;
    const char* checkField;
    int text;
};
const ConditionBlock kBlocks[] = {
    {0, "価格の種類との関係チェック", 16},
    {1, "評価条件1チェック", 17},
    {2, "評価条件2チェック", 18},
};

// The era box beside each year box and back.
int yearBoxOfEra(int text) { return text == 1 ? 0 : text == 3 ? 1 : text == 7 ? 4 : -1; }

std::string trimRight(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Runs one step of the load; a missing field or row leaves its control as cleared.
template <class F>
void step(F f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

constexpr int kLabel = 2400;  // the label column of the cover
constexpr int kEra = 800;
constexpr int kYear = 560;

}  // namespace


SO_01::SO_01() : Form("SO_01", "表題入力") {
    setMdiChild(true);
    setSize(14400, 10200);
    buildControls();
    buildLayout();
    onLoad = [this] { formLoad(); };
    onQueryUnload = [this](bool& cancel, int) { cancel = !formQueryUnload(); };
    enterOrder = [this](const forms::Control& from) { return enterTarget(from); };
    onUnload = [this] { formUnload(); };
}

SO_01::~SO_01() = default;

void SO_01::buildControls() {
    auto& tb = SSActiveToolBars1;
    tb.addTool("ID_戻る", "戻る");
    tb.addTool("ID_編集", "編集");
    tb.addTool("ID_終了", "終了");
    tb.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)", {"ID_戻る"});
    tb.addBand("menu", {"ID_ﾌｧｲﾙ"}, true);
    tb.addBand("ToolBar1", {"ID_戻る"});
    tb.onCommand = [this](const std::string& id) {
        if (id == "ID_戻る") Unload();
    };

    ImText2.add(0).setLocked(true);
    ImText2[0].setMultiLine(true);
    ImText2[0].setSize(0, 640);
    ImText2[0].setTabStop(false);

    SSCommandPage.add(0).setCaption("表　紙");
    SSCommandPage.add(1).setCaption("評価条件");
    for (auto& b : SSCommandPage) b.setSize(1500, 0);
    SSCommandPage.onClick([this](int i) { ShowPage(i); });

    SSPanelPage.add(0).setParent(&SSScroll1);
    SSPanelPage.add(1).setParent(&SSScroll1);

    for (const TextField& t : kTexts) {
        auto& box = ImText1.add(t.index);
        box.setMaxLength(t.limit, forms::LengthUnit::Bytes);
        box.setParent(&SSPanelPage[t.index >= 16 ? 1 : 0]);
    }
    // Widths follow what each box holds.
    ImText1[0].setSize(6400, 0);
    for (int i : {1, 3, 7}) ImText1[i].setSize(kEra, 0);
    ImText1[2].setSize(5600, 0);
    for (int i : {4, 5, 8, 9, 10, 11, 14, 15}) ImText1[i].setSize(4800, 0);
    ImText1[6].setSize(2400, 0);
    for (int i : {12, 13}) ImText1[i].setSize(3200, 0);
    for (int i = 16; i <= 18; ++i) {
        ImText1[i].setMultiLine(true);
        ImText1[i].setSize(9600, i == 17 ? 2200 : 1200);
    }
    for (int i : {1, 3, 7}) ImText1[i].setImeMode(forms::ImeMode::On);
    for (int i : {12, 13, 14}) ImText1[i].setImeMode(forms::ImeMode::Off);

    for (int i = 0; i <= 6; ++i) {
        auto& n = ImNumber1.add(i);
        n.setFormat("##");
        n.setRange(0, 99);
        n.setFont("ＭＳ ゴシック", 11);
        n.setNegativeColor(forms::kDefaultColor);
        n.setSize(kYear, 0);
        n.setParent(&SSPanelPage[0]);
    }

    for (int i = 0; i < 3; ++i) Frame1.add(i).setParent(&SSPanelPage[0]);  // the option groups
    Frame1[0].setCaption("");
    SSOption1.add(0).setCaption("無");
    SSOption1.add(1).setCaption("有");
    for (auto& o : SSOption1) o.setParent(&Frame1[0]);
    static const char* const numberLabels[] = {"評価員番号", "登録番号", "／登録　番号", "／評価員番号"};
    for (int i = 0; i < 4; ++i) SSOption3.add(i).setCaption(numberLabels[i]), SSOption3[i].setParent(&Frame1[1]);
    static const char* const qualifications[] = {"不動産鑑定士 (補)を斜線", "不動産鑑定士（補）", "不動産鑑定士"};
    for (int i = 0; i < 3; ++i) SSOption2.add(i).setCaption(qualifications[i]), SSOption2[i].setParent(&Frame1[2]);

    for (const ConditionBlock& b : kBlocks) {
        auto& c = Check1.add(b.check);
        c.setCaption("下記文章を印刷する。(規定文章を印刷しない場合)");
        c.setParent(&SSPanelPage[1]);
    }

    static const char* const notes[] = {
        "年　１月　１日",
        "※標準地登録にて標準地毎に入力可能。",
        "※H18以降評価書1枚目には記載しない（オプション書式にて必要）",
        "評　価　条　件",
    };
    for (int i = 0; i < 4; ++i) {
        Label1.add(i).setCaption(notes[i]);
        Label1[i].setParent(&SSPanelPage[i < 3 ? 0 : 1]);
    }
    // The three condition blocks of the second page.
    static const char* const blocks[] = {"一般の標準地，大規模工業地", "ゴルフ場",
                                         "鑑定評価の依頼目的及び条件と価格の種類との関係"};
    for (int i = 0; i < 3; ++i) {
        Frame1.add(3 + i).setCaption(blocks[i]);
        Frame1[3 + i].setParent(&SSPanelPage[1]);
    }
    for (const ConditionBlock& b : kBlocks) {
        const int frame = b.text == 17 ? 3 : b.text == 18 ? 4 : 5;
        Check1[b.check].setParent(&Frame1[frame]);
        ImText1[b.text].setParent(&Frame1[frame]);
    }

    SSPanelMsg.setCaption("注：和暦が正しくありません");
    SSPanelMsg.setForeColor(forms::rgb(255, 0, 0));
    SSPanelMsg.setParent(&SSPanelPage[0]);
    SSPanelBottom.setBevel(1);

    ImText1.onGotFocus([this](int i) { textGotFocus(i); });
    ImText1.onKeyDown([this](int i, int& key, int) { textKeyDown(i, key); });
    ImText1.onChange([this](int i) {
        // The era of the price time is half of the check: a corrected era clears the note at once.
        if (i == 1 && !isLoading()) CheckPriceTime();
    });
    ImNumber1.onGotFocus([this](int i) {
        KELMAR::ScrollControlIntoView(SSScroll1, &ImNumber1[i], 0, 0);
        closePickList();
    });
    ImNumber1.onKeyDown([this](int i, int& key, int) { numberKeyDown(i, key); });
    ImNumber1.onChange([this](int) { CheckPriceTime(); });
    ImNumber1.onDblClick([this](int i) { yearDblClick(i); });
    SSOption3.onGotFocus([this](int i) { KELMAR::ScrollControlIntoView(SSScroll1, &SSOption3[i], 0, 0); });
}

void SO_01::buildLayout() {
    using forms::caption;
    using forms::stretch;
    row({&SSActiveToolBars1});
    row({&ImText2[0]});
    row({&SSCommandPage[0], &SSCommandPage[1], stretch()});
    {
        forms::LayoutItem scroll;
        scroll.control = &SSScroll1;
        row(std::vector<forms::LayoutItem>{scroll}, nullptr, true);
    }
    row({&SSPanelBottom});

    forms::Control* cover = &SSPanelPage[0];
    row({caption("タイトル", kLabel), &ImText1[0], stretch()}, cover);
    row({caption("価格時点", kLabel), &ImText1[1], &ImNumber1[0], &Label1[0], caption("", 400), &SSPanelMsg, stretch()},
        cover);
    row({caption("担当部署", kLabel), &ImText1[4], stretch()}, cover);
    row({caption("", kLabel), &ImText1[5], stretch()}, cover);
    row({caption("発行年月日", kLabel), &ImText1[6], caption("号", 0), &ImText1[7], &ImNumber1[4], caption("年", 0),
         &ImNumber1[5], caption("月", 0), &ImNumber1[6], caption("日", 0), stretch()},
        cover);
    row({caption("", kLabel), &Label1[1], stretch()}, cover);
    row({&SSOption1[0], &SSOption1[1], caption("（", 0), &ImText1[2], caption("）", 0), stretch()}, &Frame1[0]);
    row({caption("利害関係と縁故関係の有無", kLabel), &Frame1[0], stretch()}, cover);
    row({caption("提出日", kLabel), &ImText1[3], &ImNumber1[1], caption("年", 0), &ImNumber1[2], caption("月", 0),
         &ImNumber1[3], caption("日", 0), stretch()},
        cover);
    row({caption("不動産鑑定業者の所在地", kLabel), &ImText1[8], stretch()}, cover);
    core::CheckDateBoxes({&ImText1[1], &ImNumber1[0]});
    core::CheckDateBoxes({&ImText1[7], &ImNumber1[4], &ImNumber1[5], &ImNumber1[6]});
    core::CheckDateBoxes({&ImText1[3], &ImNumber1[1], &ImNumber1[2], &ImNumber1[3]});
    row({caption("", kLabel), &ImText1[9], stretch()}, cover);
    row({caption("名　　　　称", kLabel), &ImText1[10], stretch()}, cover);
    row({caption("", kLabel), &ImText1[11], stretch()}, cover);
    row({caption("電 話 番 号", kLabel), &ImText1[12], stretch()}, cover);
    row({caption("Ｆ　　Ａ　　Ｘ", kLabel), &ImText1[13], stretch()}, cover);
    row({&SSOption3[0], &SSOption3[1], &SSOption3[2], &SSOption3[3]}, &Frame1[1]);
    row({caption("番　　号", kLabel), &Frame1[1], stretch()}, cover);
    row({caption("", kLabel), &Label1[2], stretch()}, cover);
    row({caption("", kLabel), &ImText1[14], stretch()}, cover);
    row({&SSOption2[0], &SSOption2[1], &SSOption2[2]}, &Frame1[2]);
    row({caption("資　　　　格", kLabel), &Frame1[2], stretch()}, cover);
    row({caption("鑑定評価氏名", kLabel), &ImText1[15], stretch()}, cover);

    forms::Control* conditions = &SSPanelPage[1];
    row({&Label1[3], stretch()}, conditions);
    for (const auto& [frame, check, text] : {std::tuple{3, 1, 17}, std::tuple{4, 2, 18}, std::tuple{5, 0, 16}}) {
        row({&Check1[check], stretch()}, &Frame1[frame]);
        row({&ImText1[text], stretch()}, &Frame1[frame]);
        row({&Frame1[frame], stretch()}, conditions);
    }
    row({&SSPanelPage[0]}, &SSScroll1);
    row({&SSPanelPage[1]}, &SSScroll1);
}

// --- life cycle -------------------------------------------------------------------------------

void SO_01::formLoad() {
    pickBox_ = -1;
    caller_ = nullptr;
    list_ = std::make_unique<masters::ui::frmListBox>();
    list_->Load();
    list_->ListEnter = [this](const std::string& text) { pr_fmListBox_ListEnter(text); };
    KELMAR::DisableNumberSpins(*this);

    auto& o = core::openFile();
    KELMAR::MakeFileTitleLine(1, o.CurrentFileNumber, 1);
    ImText2[0].setText(o.FileTitleLine);

    o.CurrentMdbPath = SOU_SOUZO::TitlePagePath();
    if (QvGlobal::FileExists(o.CurrentMdbPath)) {
        dao::Database db;
        if (KELMAR::OpenDatabase(db, o.CurrentMdbPath)) KELMAR::CloseDatabase(db);
    } else {
        dao::Database db = SOU_SOUZO::CreateSO01Database(o.CurrentMdbPath);
        KELMAR::CloseDatabase(db);
    }
    DATA_CLA();
    LOAD_SO_01();
    ShowPage(0);
    try {
        SSScroll1.setVPosition(0);
        SSScroll1.setHPosition(0);
    } catch (const std::exception&) {
    }
}

void SO_01::Disp(forms::Form* caller) {
    caller_ = caller;
    Show();
    SSPanelBottom.setCaption(caller ? std::string()
                                    : "前回の評価書を複写して、今回の評価書を作成する場合、\n"
                                      "メインメニューの【再評価ナビ】が、データ整理のご案内を致します。\n"
                                      "まずは、タイトルと価格時点を編集してください。");
    NoteStoredDates();
}

void SO_01::NoteStoredDates() {
    const struct {
        const char* name;
        core::DateBoxes boxes;
    } dates[] = {{"提出日", {&ImText1[3], &ImNumber1[1], &ImNumber1[2], &ImNumber1[3]}},
                 {"発行年月日", {&ImText1[7], &ImNumber1[4], &ImNumber1[5], &ImNumber1[6]}}};
    std::string said;
    for (const auto& d : dates)
        if (const std::string problem = core::DateBoxesProblem(d.boxes); !problem.empty()) said += std::string(d.name) + "：" + problem + "\r\n";
    if (said.empty()) return;
    forms::MsgBox("表題入力の日付に、存在しない日付があります。\r\n" + said + "正しい日付を入力してください。", forms::vbExclamation);
}

bool SO_01::formQueryUnload() {
    // What was typed is kept: a save that fails leaves the window open with its values.
    try {
        SAVE_SO_01();
    } catch (const std::exception& e) {
        forms::showEventError(e);
        return false;
    }
    return true;
}

void SO_01::formUnload() {
    if (list_) {
        KELMAR::UnloadQuietly(*list_);
        list_.reset();
    }
    pickBox_ = -1;
    if (caller_) {
        forms::Form* c = caller_;
        caller_ = nullptr;
        c->Show();
        return;
    }
    // The title page never asks for a page jump: the series navigator shows the main menu again with
    // its title line read anew.
    SOU_SOUZO::NavigateGeneralSeries(static_cast<int>(ImNumber1[0].value()), ImText1[0].text(), nullptr);
}

// --- storage ----------------------------------------------------------------------------------

void SO_01::DATA_CLA() {
    Form::Loading loading(*this);
    for (auto& o : SSOption1) o.setValue(false);
    for (auto& o : SSOption2) o.setValue(false);
    for (auto& o : SSOption3) o.setValue(false);
    for (auto& t : ImText1) t.setText("");
    for (auto& n : ImNumber1) {
        n.setValue(0.0);
        n.setFont("ＭＳ ゴシック", 11);
        n.setNegativeColor(forms::kDefaultColor);
    }
    for (auto& c : Check1) c.setValue(0);
    SSOption1[0].setValue(true);
    SSOption3[1].setValue(true);
    SSOption2[2].setValue(true);
    SSOption2[0].setVisible(false);
    CheckPriceTime();
}

void SO_01::LOAD_SO_01() {
    Form::Loading loading(*this);
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, SOU_SOUZO::TitlePagePath())) return;
    try {
        auto head = db.openTable("主テーブル", "IDX1");
        head.Seek("=", {1});
        if (head.NoMatch()) {
            KELMAR::CloseDatabase(db);
            DATA_CLA();
            return;
        }
        for (const TextField& t : kTexts)
            if (t.index <= 15) step([&] { ImText1[t.index].setText(trimRight(KELMAR::NullToText(head[t.field].value()).toText())); });
        step([&] {
            const double v = KELMAR::NullToZero(head["利害関係"].value()).toDouble();
            if (v == 1) SSOption1[0].setValue(true);
            else if (v == 2) SSOption1[1].setValue(true);
            else for (auto& o : SSOption1) o.setValue(false);
        });
        step([&] {
            const double v = KELMAR::NullToZero(head["番号"].value()).toDouble();
            if (v == 0 || v == 1) SSOption3[0].setValue(true);
            else if (v >= 2 && v <= 4) SSOption3[static_cast<int>(v) - 1].setValue(true);
        });
        step([&] {
            const double v = KELMAR::NullToZero(head["不動産鑑定士"].value()).toDouble();
            if (v >= 1 && v <= 3) SSOption2[static_cast<int>(v) - 1].setValue(true);
        });
        for (const ConditionBlock& b : kBlocks) {
            step([&] { Check1[b.check].setValue(KELMAR::NullToZero(head[b.checkField].value()).toDouble() == 1 ? 1 : 0); });
            step([&] { ImText1[b.text].setText(KELMAR::NullToText(head[kTexts[b.text].field].value()).toText()); });
        }
        auto values = db.openTable("実数テーブル", "IDX1");
        for (int i = 0; i <= 6; ++i)
            step([&] {
                values.Seek("=", {1, i});
                if (!values.NoMatch()) ImNumber1[i].setValue(KELMAR::NullToZero(values["値"].value()).toDouble());
            });
    } catch (const std::exception&) {
    }
    KELMAR::CloseDatabase(db);
    CheckPriceTime();
}

void SO_01::SAVE_SO_01() {
    const std::string path = SOU_SOUZO::TitlePagePath();
    dao::Database db = QvGlobal::FileExists(path) ? dao::Database::open(path) : SOU_SOUZO::CreateSO01Database(path);
    {
        store::Transaction t(db);
        auto head = db.openTable("主テーブル", "IDX1");
        head.Seek("=", {1});
        if (head.NoMatch()) {
            head.AddNew();
            head["頁番号"] = 1;
        } else {
            head.Edit();
        }
        for (const TextField& t : kTexts) head[t.field] = ImText1[t.index].text();
        head["利害関係"] = SSOption1[1].value() ? 2 : SSOption1[0].value() ? 1 : 0;
        for (int i = 0; i < 4; ++i)
            if (SSOption3[i].value()) head["番号"] = i + 1;
        for (int i = 0; i < 3; ++i)
            if (SSOption2[i].value()) head["不動産鑑定士"] = i + 1;
        for (const ConditionBlock& b : kBlocks) head[b.checkField] = Check1[b.check].checked() ? 1 : 0;
        head.Update();

        auto values = db.openTable("実数テーブル", "IDX1");
        for (int i = 0; i <= 6; ++i) {
            values.Seek("=", {1, i});
            if (values.NoMatch()) {
                values.AddNew();
                values["頁番号"] = 1;
                values["値番号"] = i;
            } else {
                values.Edit();
            }
            const auto v = ImNumber1[i].nullableValue();
            values["値"] = v ? dao::Variant(*v) : dao::Null;
            values.Update();
        }
        t.commit();
    }
    db.close();
    SAVE_SO_FILE();
    KELMAR::StampFileVersion(core::openFile().CurrentFileNumber, "MDB", "");
}

void SO_01::SAVE_SO_FILE() {
    SOU_SOUZO::FileListRow row;
    row.title = ImText1[0].text();
    row.era = ImText1[1].text();
    row.year = ImNumber1[0].value();
    SOU_SOUZO::WriteFileListRow(core::openFile().CurrentFileNumber, row);
}

// --- checks and moves -------------------------------------------------------------------------

void SO_01::CheckPriceTime() {
    SSPanelMsg.setVisible(false);
    const std::string era = ImText1[1].text();
    const int year = static_cast<int>(ImNumber1[0].value());
    const bool valid = KELMAR::IsValidEraDate(era, year, 1, 1, 1) != 0;
    if (!valid) {
        SSPanelMsg.setCaption("注：和暦が正しくありません！");
        SSPanelMsg.setVisible(true);
        return;
    }
    // A first year taken though its 1 January is a day of the era before (平成1 is 昭和64年1月1日):
    // the price time stands, and the note says whose day it is.
    const std::optional<core::EraDays> days = core::DaysOfEra(era);
    if (days && year == 1 && days->first % 10000 != 101) {
        const int first = days->first % 10000;
        SSPanelMsg.setCaption("注：" + core::EraDateText(era, year, 1, 1) + "は" + era + "の始まる前です（" +
                              core::EraDateText(era, 1, first / 100, first % 100) + "から）");
        SSPanelMsg.setVisible(true);
    }
}

void SO_01::yearDblClick(int index) {
    if (index != 0 && index != 1 && index != 4) return;
    if (ImNumber1[index].value() != 0) return;
    const std::string year = KELMAR::FormatEraDate(QvGlobal::NowText().substr(0, 10), "ee");
    ImNumber1[index].setValue(QvGlobal::LeadingNumber(year));
}

forms::Control* SO_01::enterTarget(const forms::Control& from) {
    const int index = from.index();
    if (from.name() == "ImText1") {
        switch (index) {
        case 1: return &ImNumber1[0];
        case 3: return &ImNumber1[1];
        case 7: return &ImNumber1[4];
        // The last boxes of the walk keep the focus.
        case 15:
        case 16:
        case 17: return const_cast<forms::Control*>(&from);
        default: return ImText1.exists(index + 1) ? &ImText1[index + 1] : nullptr;
        }
    }
    if (from.name() == "ImNumber1") {
        // Down the cover as it stands: 発行年月日, 利害関係, 提出日, then the firm.
        if (index == 0) return &ImText1[4];
        if (index == 6) return &ImText1[2];
        if (index == 3) return &ImText1[8];
        return ImNumber1.exists(index + 1) ? &ImNumber1[index + 1] : nullptr;
    }
    return nullptr;
}

void SO_01::textKeyDown(int index, int& keyCode) {
    if (keyCode != forms::vbKeyReturn) return;
    if (index >= 15) {
        // The last cover box and the condition texts keep Enter (a line break in the texts).
        if (index == 15) keyCode = 0;
        return;
    }
    keyCode = 0;
    if (forms::Control* next = enterTarget(ImText1[index])) QvGlobal::FocusControl(*this, *next);
}

void SO_01::numberKeyDown(int index, int& keyCode) {
    if (keyCode != forms::vbKeyReturn) return;
    keyCode = 0;
    if (forms::Control* next = enterTarget(ImNumber1[index])) QvGlobal::FocusControl(*this, *next);
}

// --- the pick list ----------------------------------------------------------------------------

void SO_01::closePickList() {
    if (list_ && list_->isVisible()) list_->Hide();
    pickBox_ = -1;
}

void SO_01::textGotFocus(int index) {
    KELMAR::ScrollControlIntoView(SSScroll1, &ImText1[index], 0, 0);
    if (!list_ || (pickBox_ == index && list_->isVisible())) return;
    closePickList();
    const int listNumber = yearBoxOfEra(index) >= 0 ? 2 : index == 8 ? 1 : 0;
    if (listNumber == 0) return;
    list_->SetPos(ImText1[index], false);
    list_->GET_MST(listNumber);
    pickBox_ = index;
}

void SO_01::pr_fmListBox_ListEnter(const std::string& text) {
    const int box = pickBox_;
    if (const int year = yearBoxOfEra(box); year >= 0) {
        ImText1[box].setText(text);
        QvGlobal::FocusControl(*this, ImNumber1[year]);
        return;
    }
    if (box == 8) {
        fillAppraiser(list_ ? list_->List1.ListIndex() : -1);
        return;
    }
    closePickList();
}

// The list shows the register's rows in 行番号 order, leaving out rows without a name; the chosen
// line is found again by walking the register the same way, so a gap in the register never
// copies the wrong appraiser.
void SO_01::fillAppraiser(int listPosition) {
    if (listPosition < 0) return;
    const std::string path = QvGlobal::AddPathSeparator(core::folders().MasterFolder) + "MST_001.MDB";
    if (!QvGlobal::FileExists(path)) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    try {
        int seen = -1;
        for (auto rs = db.openTable("主テーブル", "IDX1"); !rs.Eof(); rs.MoveNext()) {
            if (trimRight(KELMAR::NullToText(rs["評価員名"].value()).toText()).empty()) continue;
            if (++seen != listPosition) continue;
            static const char* const fields[] = {"所在地1", "所在地2", "名称1", "名称2", "電話番号", "FAX", "評価員番号"};
            for (int i = 0; i < 7; ++i) ImText1[8 + i].setText(KELMAR::NullToText(rs[fields[i]].value()).toText());
            for (auto& o : SSOption2) o.setValue(false);
            const double q = KELMAR::NullToZero(rs["不動産鑑定士"].value()).toDouble();
            if (q >= 1 && q <= 3) SSOption2[static_cast<int>(q) - 1].setValue(true);
            ImText1[15].setText(KELMAR::NullToText(rs["評価員名"].value()).toText());
            SSOption3[1].setValue(true);
            break;
        }
    } catch (const std::exception&) {
    }
    KELMAR::CloseDatabase(db);
}

// --- pages ------------------------------------------------------------------------------------

void SO_01::ShowPage(int page) {
    if (page < 0 || page > 1) return;
    closePickList();
    page_ = page;
    for (int i = 0; i < 2; ++i) {
        SSCommandPage[i].setBackColor(i == page ? kOrange : forms::kDefaultColor);
        SSCommandPage[i].setForeColor(i == page ? kWhite : forms::kDefaultColor);
    }
    // Both pages stand one below the other in the scrolling area: the button brings its page's top up.
    try {
        SSScroll1.ScrollToControl(SSPanelPage[page]);
    } catch (const std::exception&) {
    }
}
