#include "print/factory_golf/series_card_screen.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>

#include "caselist/adopted_slots.h"
#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/file_ops.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/shell_open.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "output/frm_msg_list.h"
#include "output/print_engine.h"
#include "output/print_v7_text.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"
#include "platform/shell/files.h"
#include "print/cases/case_sheets.h"
#include "print/checks/page_checks.h"
#include "print/mark_columns.h"
#include "print/tool_commands.h"
#include "store/file_list.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "store/registry.h"

namespace print {

namespace {

forms::LayoutItem cardLayoutOf(forms::Control& c) {
    forms::LayoutItem item;
    item.control = &c;
    return item;
}

constexpr forms::Color kCardWhite = 0xFFFFFF;
constexpr forms::Color kCardBlack = 0;
constexpr forms::Color kCardGrey = forms::rgb(224, 224, 224);

std::string cardWhole(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

std::string cardSlash(const std::string& folder) {
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder;
    return folder + "/";
}

}  // namespace

SeriesCardScreen::SeriesCardScreen(const SeriesCardConfig& config) : Form(config.window, config.caption), config_(config) {
    buildLayout();
    onLoad = [this] {
        frmMsgList::ForgetFindings(name());
        formLoad();
    };
    onActivate = [this] {
        if (activatedOnce_) return;
        activatedOnce_ = true;
        LOAD_SO_02();
    };
    onUnload = [this] { formUnload(); };
}

SeriesCardScreen::~SeriesCardScreen() = default;

void SeriesCardScreen::buildLayout() {
    setMdiChild(true);
    setWindowState(2);
    setSize(15000, 10500);
    auto& top = SSPanel2.add(0);
    ImText2.add(0).setLocked(true);
    ImText2[0].setMultiLine(true);
    ImText2[0].setSize(9000, 560);
    ImText2[0].setParent(&Picture3);
    row({&ImText2[0], forms::stretch()}, &Picture3);
    const char* tabs[] = {"標準地ごと一覧", "事例ごと一覧"};
    for (int i = 0; i < 2; ++i) {
        auto& b = SSCommand1.add(i);
        b.setCaption(tabs[i]);
        b.setSize(2000, 420);
        b.setParent(&top);
    }
    SSCommand1.onClick([this](int i) { SelectTab(i); });
    row({forms::stretch(), &SSCommand1[0], &SSCommand1[1]}, &top);

    for (int i = 0; i < 2; ++i) SSPanel1.add(i);
    auto& p0 = SSPanel1[0];
    auto& p1 = SSPanel1[1];

    auto& g = vaSpread1;
    g.setParent(&p0);
    g.setMaxCols(config_.lastColumn);
    g.setMaxRows(0);
    g.setDisplayRowHeaders(false);
    g.setColsFrozen(kColClass);
    const char* heads[] = {"", "印", "印", "整理番号", "標　準　地　番　号", "区分", "評価"};
    for (int c = 1; c <= kColClass; ++c) g.SetText(c, 0, heads[c]);
    for (const auto& c : config_.columns) g.SetText(c.col, 0, c.head);
    g.setColWidth(kColOn, 3.5);
    g.setColWidth(kColOff, 3.5);
    g.setColWidth(kColSeq, 6);
    g.setColWidth(kColNumber, 16);
    g.setColWidth(kColKind, 7);
    g.setColWidth(kColClass, 4);
    for (int c = kColFirstCard; c <= config_.lastColumn; ++c) g.setColWidth(c, 7);
    g.setRowHeight(0, 26);
    g.onButtonClicked = [this](int col, int row, bool) { vaSpread1_Click(col, row); };
    // Locked cells raise no button event: their refusals come from the plain click.
    g.onCellClick = [this](int col, int row) {
        if (col >= kColFirstCard && row >= 1 && row <= vaSpread1.MaxRows() && Locked(col, row)) vaSpread1_Click(col, row);
    };

    const char* landButtons[] = {"", "", "全On", "全Off", "", "列選択On", "列選択OFF"};
    for (int i : {2, 3, 5, 6}) {
        CSCmdBtn1.add(i).setCaption(landButtons[i]);
        CSCmdBtn1[i].setSize(1300, 380);
        CSCmdBtn1[i].setParent(&p0);
    }
    CSCmdBtn1[5].setToolTip("現在選択されている列をONします");
    CSCmdBtn1[6].setToolTip("現在選択されている列をOFFします");
    for (std::size_t i = 0; i < config_.legend.size(); ++i) {
        auto& l = Label1.add(2 + static_cast<int>(i));
        l.setCaption(config_.legend[i]);
        l.setParent(&p0);
        l.setSize(5200, 300);
    }
    SSCheck10.setCaption("提出様式（一地点ごとに両面印刷）");
    SSCheck10.setParent(&Picture2);
    SSCheck10.setSize(3600, 380);
    SSCheck10.onClick = [this] { Frame1.setVisible(SSCheck10.checked()); };
    Frame1.setCaption("とじ方向");
    Frame1.setParent(&Picture2);
    Option1.add(0).setCaption("長辺");
    Option1.add(1).setCaption("短辺");
    for (int i = 0; i < 2; ++i) Option1[i].setParent(&Frame1);
    Option1[0].setValue(true);
    row({&Option1[0], &Option1[1]}, &Frame1);
    Frame2.setCaption("PDFの画像圧縮の品質レベル");
    Frame2.setParent(&Picture2);
    imNumber2.add(0).setFormat("0");
    imNumber2[0].setRange(0, 4);
    imNumber2[0].setValue(2.0);
    imNumber2[0].setParent(&Frame2);
    row({&imNumber2[0], "（0:高～4:低）"}, &Frame2);

    row({forms::stretch(), &CSCmdBtn1[2], &CSCmdBtn1[3], &CSCmdBtn1[5], &CSCmdBtn1[6]}, &p0);
    row(std::vector<forms::LayoutItem>{forms::grow(vaSpread1)}, &p0, true);
    std::vector<forms::LayoutItem> legendRow;
    for (std::size_t i = 0; i < config_.legend.size(); ++i) {
        legendRow.push_back(cardLayoutOf(Label1[2 + static_cast<int>(i)]));
        if (legendRow.size() == 3 || i + 1 == config_.legend.size()) {
            legendRow.push_back(forms::stretch());
            row(legendRow, &p0);
            legendRow.clear();
        }
    }
    row({&SSCheck10, &Frame1, &Frame2, forms::stretch()}, &Picture2);

    Label1.add(0).setCaption("事例種類：");
    Label1.add(1).setCaption("事例種類を選択して、[呼出]ボタンを押してください。");
    Combo1.setStyle(2);
    Combo1.setSize(5200, 380);
    Combo1.onClick = [this] {
        const std::string k = Combo1.text();
        Frame2.setVisible(k.empty() || k.rfind("取引事例", 0) == 0 || k == "賃貸");
    };
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Label1[0], &Label1[1], &Combo1}) c->setParent(&p1);
    const char* caseButtons[] = {"全Off", "全On", "", "", "呼出"};
    for (int i : {0, 1, 4}) {
        CSCmdBtn1.add(i).setCaption(caseButtons[i]);
        CSCmdBtn1[i].setSize(1300, 380);
        CSCmdBtn1[i].setParent(&p1);
    }
    auto& h = vaSpread2;
    h.setParent(&p1);
    h.setMaxCols(kCaseLast);
    h.setMaxRows(0);
    h.setDisplayRowHeaders(false);
    const char* caseHeads[] = {"", "印", "印", "管理", "番号", "事例", "番号1", "番号2", "区分", "事例記号", "宅地番号",
                               "AS-1-1 (Ａ）", "AS-1-1 （Ｂ）"};
    for (int c = 1; c <= kCaseLast; ++c) h.SetText(c, 0, caseHeads[c]);
    h.setColWidth(1, 3.5);
    h.setColWidth(2, 3.5);
    h.setColWidth(kCaseLands, 30);
    h.setColHiddenAt(kCaseLast, true);
    h.onButtonClicked = [this](int col, int row, bool) { vaSpread2_Click(col, row); };
    row({&Label1[0], &Combo1, &CSCmdBtn1[4], &Label1[1], forms::stretch(), &CSCmdBtn1[1], &CSCmdBtn1[0]}, &p1);
    row(std::vector<forms::LayoutItem>{forms::grow(vaSpread2)}, &p1, true);
    CSCmdBtn1.onClick([this](int i) { CSCmdBtn1_Click(i); });

    Text1.setParent(&Picture1);
    CSMeter1.setParent(&Picture1);
    Text1.setSize(9000, 300);
    row({&Text1, forms::stretch(), &CSMeter1}, &Picture1);

    auto& tb = SSActiveToolBars1;
    const std::pair<const char*, const char*> tools[] = {{"ID_戻る", "戻る"},         {"ID_用紙設定", "印刷設定"},
                                                         {"ID_印刷開始", "印刷開始"}, {"ID_PDF出力", "PDF出力"},
                                                         {"ID_プレビュー", "プレビュー"}};
    std::vector<std::string> band;
    for (const auto& [id, caption] : tools) {
        tb.addTool(id, caption);
        band.push_back(id);
        band.push_back("");
    }
    band.pop_back();
    std::vector<std::string> columnTools;
    for (const auto& c : config_.columns)
        for (const char* state : {"On", "Off"}) {
            const std::string id = std::string("ID_") + c.label + "全てﾁｪｯｸ" + state;
            tb.addTool(id, std::string(c.label) + " 全てﾁｪｯｸ" + state);
            columnTools.push_back(id);
        }
    tb.addMenu("ID_個別チェック", "個別チェック", columnTools);
    tb.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)", {"ID_個別チェック"});
    tb.addBand("ﾒﾆｭｰﾊﾞｰ", {"ID_ﾌｧｲﾙ"}, true);
    tb.addBand("ToolBar1", band);
    tb.onCommand = [this](const std::string& id) {
        try {
            TOOL_CLICK(id);
        } catch (const std::exception& e) {
            forms::showEventError(e);
        }
    };

    row({&SSActiveToolBars1});
    row({&Picture3, forms::stretch(), &top});
    row(std::vector<forms::LayoutItem>{forms::grow(SSPanel1[0]), forms::grow(SSPanel1[1])}, nullptr, true);
    row({&Picture2});
    row({&Picture1});
}

void SeriesCardScreen::formLoad() {
    KELMAR::DisableNumberSpins(*this);
    LOAD_INI();
    KELMAR::MakeFileTitleLine(1, core::openFile().CurrentFileNumber, 1);
    ImText2[0].setText(core::openFile().FileTitleLine);
    activatedOnce_ = false;
    FORM_INIT();
}

void SeriesCardScreen::LOAD_INI() {
    const std::string q = KELMAR::ReadKelmarIni(config_.window, "imNumber2(0)");
    imNumber2[0].setValue(q.empty() ? 2.0 : std::clamp(QvGlobal::LeadingNumber(q), 0.0, 4.0));
    SSCheck10.setChecked(QvGlobal::LeadingNumber(KELMAR::ReadKelmarIni(config_.window, "SSCheck10")) != 0);
    Frame1.setVisible(SSCheck10.checked());
    Option1[KELMAR::ReadKelmarIni(config_.window, "Option1") == "1" ? 1 : 0].setValue(true);
}

void SeriesCardScreen::FORM_INIT() {
    Combo1.Clear();
    for (const auto& k : config_.kinds) Combo1.AddItem(k.kind);
    vaSpread2.setMaxRows(0);
    SelectTab(0);
}

void SeriesCardScreen::formUnload() {
    KELMAR::WriteKelmarIni(config_.window, "imNumber2(0)", cardWhole(imNumber2[0].value()));
    KELMAR::WriteKelmarIni(config_.window, "SSCheck10", SSCheck10.checked() ? "-1" : "0");
    KELMAR::WriteKelmarIni(config_.window, "Option1", Option1[1].value() ? "1" : "0");
    SOU_SOUZO::ShowMainMenu(true);
}

void SeriesCardScreen::SelectTab(int index) {
    tab_ = index;
    PANEL_RESIZE();
    for (int i = 0; i < 2; ++i) {
        SSPanel1[i].setVisible(i == index);
        SSCommand1[i].setForeColor(i == index ? kCardWhite : kCardBlack);
        SSCommand1[i].setBackColor(i == index ? config_.buttonColour : kCardWhite);
    }
}

int SeriesCardScreen::quality() const { return static_cast<int>(imNumber2[0].value()); }

bool SeriesCardScreen::Marked(const forms::Grid& g, int col, int row) const { return g.GetText(col, row) == "1"; }

bool SeriesCardScreen::Locked(int col, int row) const { return vaSpread1.cellLong(col, row, forms::CellProp::Lock) != 0; }

void SeriesCardScreen::lockCell(int col, int row) {
    vaSpread1.setCellProp(col, row, forms::CellProp::Lock, 1L);
    vaSpread1.setCellProp(col, row, forms::CellProp::BackColor, long(kCardGrey));
    vaSpread1.SetText(col, row, "0");
}

const CardKind* SeriesCardScreen::kindOf(const std::string& caption) const {
    for (const auto& k : config_.kinds)
        if (caption == k.kind) return &k;
    return nullptr;
}

std::string SeriesCardScreen::GET_DATA_STR(dao::Database& db, const char* table, const std::string& land, double page,
                                           double value) {
    auto rs = db.openRecordset(std::string("SELECT 値 FROM ") + table + " WHERE 標準地番号 = ? AND 頁番号 = ? AND 値番号 = ?",
                               {land, page, value});
    return rs.Eof() ? std::string() : KELMAR::NullToText(rs["値"].value()).toText();
}

double SeriesCardScreen::GET_DATA_DBL(dao::Database& db, const char* table, const std::string& land, double page,
                                      double value) {
    auto rs = land.empty() ? db.openRecordset(std::string("SELECT 値 FROM ") + table + " WHERE 頁番号 = ? AND 値番号 = ?",
                                              {page, value})
                           : db.openRecordset(std::string("SELECT 値 FROM ") + table +
                                                  " WHERE 標準地番号 = ? AND 頁番号 = ? AND 値番号 = ?",
                                              {land, page, value});
    return rs.Eof() ? 0.0 : KELMAR::NullToZero(rs["値"].value()).toDouble();
}

bool SeriesCardScreen::slotKey(const std::string& page, const std::string& land, int text, int number, std::string& name,
                               double& caseNumber) {
    name.clear();
    caseNumber = 0;
    const std::string path = SOU_SOUZO::PageDatabasePath(page);
    if (!QvGlobal::FileExists(path)) return false;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return false;
    bool found = false;
    try {
        if (!db.openRecordset("SELECT 標準地番号 FROM 主テーブル WHERE 標準地番号 = ?", {land}).Eof()) {
            found = true;
            name = GET_DATA_STR(db, "文字テーブル", land, 1, text);
            caseNumber = GET_DATA_DBL(db, "実数テーブル", land, 1, number);
        }
    } catch (const std::exception&) {
        found = false;
    }
    KELMAR::CloseDatabase(db);
    return found;
}

// ---------------------------------------------------------------------------------------------
// The per-land list

void SeriesCardScreen::LOAD_SO_02() {
    auto& o = core::openFile();
    o.CurrentMdbPath = SOU_SOUZO::RegistryPath();
    vaSpread1.setMaxRows(0);
    if (!QvGlobal::FileExists(o.CurrentMdbPath)) {
        forms::MsgBox("先に標準地登録を行ってください。", forms::vbInformation);
        return;
    }
    struct Land {
        double seq;
        std::string number;
        int kind, leasehold;
    };
    std::vector<Land> lands;
    {
        dao::Database db;
        if (!KELMAR::OpenDatabase(db, o.CurrentMdbPath)) return;
        auto rs = db.openRecordset(
            "SELECT 整理番号, 標準地番号, 宅地区分, 借地権 FROM 主テーブル WHERE 宅地区分 >= ? AND 宅地区分 <= ? "
            "AND 借地権 IS NOT NULL ORDER BY 整理番号, 標準地番号",
            {double(config_.kindMin), double(config_.kindMax)});
        for (; !rs.Eof(); rs.MoveNext())
            lands.push_back({KELMAR::NullToZero(rs["整理番号"].value()).toDouble(),
                             KELMAR::NullToTrimmedText(rs["標準地番号"].value()),
                             static_cast<int>(KELMAR::NullToZero(rs["宅地区分"].value()).toDouble()),
                             static_cast<int>(KELMAR::NullToZero(rs["借地権"].value()).toDouble())});
        KELMAR::CloseDatabase(db);
    }
    if (lands.empty()) {
        vaSpread1.setActiveCell(1, 1);
        return;
    }
    const int n = static_cast<int>(lands.size());
    vaSpread1.setMaxRows(n);
    for (int y = 1; y <= n; ++y) {
        const Land& l = lands[static_cast<std::size_t>(y - 1)];
        vaSpread1.SetText(kColSeq, y, cardWhole(l.seq));
        vaSpread1.SetText(kColNumber, y, l.number);
        vaSpread1.SetText(kColKind, y, l.kind == 4 ? "大工場" : l.kind == 5 ? "見込地" : l.kind == 6 ? "ゴルフ" : "");
        // The golf-course list shows no 評価.
        vaSpread1.SetText(kColClass, y, config_.kindMin != 4 ? "" : l.leasehold == 1 ? "Ａ" : l.leasehold == 2 ? "Ｉ" : "");
        vaSpread1.setCellProp(kColOn, y, forms::CellProp::CellType, long(forms::CellTypeButton));
        vaSpread1.setCellProp(kColOn, y, forms::CellProp::ButtonText, std::string("On"));
        vaSpread1.setCellProp(kColOff, y, forms::CellProp::CellType, long(forms::CellTypeButton));
        vaSpread1.setCellProp(kColOff, y, forms::CellProp::ButtonText, std::string("Off"));
        for (int c = kColSeq; c <= kColClass; ++c) vaSpread1.setCellProp(c, y, forms::CellProp::Lock, 1L);
        for (int c = kColFirstCard; c <= config_.lastColumn; ++c) {
            vaSpread1.setCellProp(c, y, forms::CellProp::CellType, long(forms::CellTypeCheckBox));
            vaSpread1.setCellProp(c, y, forms::CellProp::CheckCenter, 1L);
            vaSpread1.SetText(c, y, "0");
        }
    }
    std::vector<std::string> numbers;
    for (const Land& l : lands) numbers.push_back(l.number);
    lockLandCells(numbers);
    vaSpread1.setActiveCell(1, 1);
}

void SeriesCardScreen::vaSpread1_Click(int col, int row) {
    if (row < 1 || row > vaSpread1.MaxRows()) return;
    if (col == kColOn) {
        for (int c = kColFirstCard; c <= config_.lastColumn; ++c) SET_CELL_ON(c, row);
        return;
    }
    if (col == kColOff) {
        for (int c = kColFirstCard; c <= config_.lastColumn; ++c) vaSpread1.SetText(c, row, "0");
        return;
    }
    if (col < kColFirstCard || col > config_.lastColumn) return;
    if (refuseClick(col, row)) vaSpread1.SetText(col, row, "0");
}

void SeriesCardScreen::CSCmdBtn1_Click(int index) {
    const int rows = vaSpread1.MaxRows();
    switch (index) {
    case 2:
        for (int y = 1; y <= rows; ++y)
            for (int c = kColFirstCard; c <= config_.lastColumn; ++c) SET_CELL_ON(c, y);
        break;
    case 3:
        for (int y = 1; y <= rows; ++y)
            for (int c = kColFirstCard; c <= config_.lastColumn; ++c) vaSpread1.SetText(c, y, "0");
        break;
    case 5:
    case 6:
        MarkSelectedColumns(vaSpread1, kColFirstCard, config_.lastColumn, index == 5,
                            [this](int c, int y) { SET_CELL_ON(c, y); });
        break;
    case 4: JIREI_CALL(); break;
    case 0:
    case 1:
        for (int y = 1; y <= vaSpread2.MaxRows(); ++y)
            for (int c = kCaseColumn; c <= vaSpread2.MaxCols(); ++c)
                if (index == 0 || !vaSpread2.colHidden(c)) vaSpread2.SetText(c, y, index == 1 ? "1" : "0");
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// The per-case list

void SeriesCardScreen::vaSpread2_Click(int col, int row) {
    if (row < 1 || row > vaSpread2.MaxRows() || (col != 1 && col != 2)) return;
    for (int c = kCaseColumn; c <= vaSpread2.MaxCols(); ++c)
        if (col == 2 || !vaSpread2.colHidden(c)) vaSpread2.SetText(c, row, col == 1 ? "1" : "0");
}

void SeriesCardScreen::JIREI_CALL() {
    vaSpread2.setVisible(true);
    JIREI_HEAD_SET(Combo1.text());
    JIREI_LOAD_SAIYO(Combo1.text());
}

void SeriesCardScreen::JIREI_HEAD_SET(const std::string& kind) {
    const CardKind* k = kindOf(kind);
    const bool cards = k && k->cards;
    const char* heads[] = {"管理", "番号", cards ? "宅地" : "事例", cards ? "番" : "番号", cards ? "号" : "番号2", "土地区分"};
    for (int c = 3; c <= 8; ++c) vaSpread2.SetText(c, 0, heads[c - 3]);
    vaSpread2.setColHiddenAt(6, false);
    vaSpread2.setColHiddenAt(7, !cards);
    vaSpread2.setColHiddenAt(8, false);
    if (k) vaSpread2.SetText(kCaseColumn, 0, k->head);
    vaSpread2.SetText(kCaseLast, 0, "");
    vaSpread2.setColHiddenAt(kCaseLast, true);
}

void SeriesCardScreen::JIREI_ROW_SET(const CardKind& kind, int row, const std::vector<std::string>& values) {
    (void)kind;
    vaSpread2.setCellProp(1, row, forms::CellProp::CellType, long(forms::CellTypeButton));
    vaSpread2.setCellProp(1, row, forms::CellProp::ButtonText, std::string("On"));
    vaSpread2.setCellProp(2, row, forms::CellProp::CellType, long(forms::CellTypeButton));
    vaSpread2.setCellProp(2, row, forms::CellProp::ButtonText, std::string("Off"));
    for (std::size_t i = 0; i < values.size(); ++i) vaSpread2.SetText(kCaseName + static_cast<int>(i), row, values[i]);
    for (int c = kCaseName; c <= kCaseLands; ++c) vaSpread2.setCellProp(c, row, forms::CellProp::Lock, 1L);
    for (int c = kCaseColumn; c <= kCaseLast; ++c) {
        vaSpread2.setCellProp(c, row, forms::CellProp::CellType, long(forms::CellTypeCheckBox));
        vaSpread2.setCellProp(c, row, forms::CellProp::CheckCenter, 1L);
        vaSpread2.SetText(c, row, "0");
    }
}

void SeriesCardScreen::JIREI_LOAD_SAIYO(const std::string& kind, const std::string&) {
    vaSpread2.setMaxRows(0);
    std::vector<std::string> names;
    std::vector<double> numbers;
    std::map<std::pair<std::string, double>, std::string> lands;
    const int count = Sou_jirei::GetAdoptedJireiWithLands(kind, names, numbers, lands);
    if (count <= 0) {
        forms::MsgBox("対象データが存在しません！", forms::vbExclamation);
        return;
    }
    const CardKind* k = kindOf(kind);
    if (!k) {
        forms::MsgBox("事例の種類を選択してください！", forms::vbInformation);
        return;
    }
    const std::string path = caselist::adoptionFolder() + k->master;
    if (!QvGlobal::FileExists(path)) {
        forms::MsgBox("事例マスタのデータが存在しません！\n", forms::vbInformation);
        return;
    }
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    struct Row {
        std::string name;
        double number;
        std::vector<std::string> values;
    };
    std::vector<Row> found;
    try {
        // One query for the kind's master; the adopted keys pick their rows from it.
        std::map<std::pair<std::string, double>, Row> byKey;
        auto rs = db.openRecordset(std::string("SELECT 管理名, 管理番号, 事例名, 事例番号, ") + (k->cards ? "事例番号２, " : "") +
                                   "土地区分 FROM 主テーブル");
        for (; !rs.Eof(); rs.MoveNext()) {
            Row r;
            r.name = KELMAR::NullToText(rs["管理名"].value()).toText();
            r.number = KELMAR::NullToZero(rs["管理番号"].value()).toDouble();
            const int cls = static_cast<int>(KELMAR::NullToZero(rs["土地区分"].value()).toDouble());
            r.values = {r.name,
                        cardWhole(r.number),
                        KELMAR::NullToText(rs["事例名"].value()).toText(),
                        KELMAR::NullToText(rs["事例番号"].value()).toText(),
                        k->cards ? KELMAR::NullToText(rs["事例番号２"].value()).toText() : std::string(),
                        k->cards ? (cls == 2 ? "基準地" : "公示地") : (cls == 2 ? "借地権等" : "更地等"),
                        std::string()};
            byKey.emplace(std::make_pair(r.name, r.number), r);
        }
        for (int i = 0; i < count; ++i) {
            const auto it = byKey.find({names[static_cast<std::size_t>(i)], numbers[static_cast<std::size_t>(i)]});
            if (it != byKey.end()) found.push_back(it->second);
        }
    } catch (const std::exception&) {
    }
    KELMAR::CloseDatabase(db);
    std::stable_sort(found.begin(), found.end(), [](const Row& a, const Row& b) {
        return a.name != b.name ? a.name < b.name : a.number < b.number;
    });
    vaSpread2.setMaxRows(static_cast<int>(found.size()));
    for (int y = 1; y <= static_cast<int>(found.size()); ++y) {
        Row& r = found[static_cast<std::size_t>(y - 1)];
        const auto named = lands.find({r.name, r.number});
        r.values.push_back(named == lands.end() ? std::string() : named->second);
        JIREI_ROW_SET(*k, y, r.values);
    }
    vaSpread2.setActiveCell(2, 1);
}

// ---------------------------------------------------------------------------------------------
// Commands

void SeriesCardScreen::PRN_PREVIEW() {
    PrintMode = 1;
    if (PRN_MAIN()) Text1.setCaption("");
    PrintMode = 0;
}

void SeriesCardScreen::TOOL_CLICK(const std::string& id) {
    if (isRunning()) {  // a run is under way: it finishes first
        forms::Beep();
        return;
    }
    if (id == "ID_戻る") {
        Unload();
        return;
    }
    if (RunPrintToolCommand(id, {*this, [this](const std::string& c) { TOOL_CLICK(c); }, [this] {
                                     PrintMode = 0;
                                     PRN_MAIN();
                                 }}))
        return;
    if (id == "ID_プレビュー") {
        PRN_PREVIEW();
        return;
    }
    if (id == "ID_PDF出力") {
        PrintMode = 2;
        if (tab_ == 1) {
            const std::string path = mdlFileOperaiotn::ChoosePdfSavePath(this);
            MduPrint_V7::printGlobals().PdfOutputPath = path;
            if (!path.empty()) PRN_MAIN();
        } else {
            if (AskPdfFolder(*this, pu_iPdfKbn, pu_sPdfFolderPath)) PRN_MAIN();
        }
        PrintMode = 0;
        return;
    }
    for (const auto& c : config_.columns) {
        const std::string base = std::string("ID_") + c.label + "全てﾁｪｯｸ";
        if (id == base + "On") SET_COL_CHECK(c.col, true);
        else if (id == base + "Off") SET_COL_CHECK(c.col, false);
    }
}

// ---------------------------------------------------------------------------------------------
// The runs

bool SeriesCardScreen::rowHasMark(int row) const {
    for (int c = kColFirstCard; c <= config_.lastColumn; ++c)
        if (Marked(vaSpread1, c, row)) return true;
    return false;
}

int SeriesCardScreen::PRN_NULL(int duplex, bool) {
    MduPrint_V7::Page page;
    long bx = 500, by = 0;
    MduPrint_V7::OpenTemplatePage(page, MduPrint_V7::TemplatePath("A4白紙横.crf"), PrintMode, bx, by, duplex, 0, true, true,
                                  "", 0, 0);
    MduPrint_V7::SetDefaultPageFont(page);
    MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
    MduPrint_V7::EndTemplatePage(page, PrintMode);
    return 1;
}

bool SeriesCardScreen::PRN_MAIN() {
    if (isRunning()) return false;
    const int duplex = SSCheck10.checked() ? 1 : 0;
    const int binding = Option1[1].value() ? 1 : 0;
    auto& pdfPath = MduPrint_V7::printGlobals().PdfOutputPath;
    auto refuse = [](const std::string& path) {
        forms::MsgBox(path + "が開いています！閉じて再度実行してください。", forms::vbInformation);
        return false;
    };
    if (tab_ == 1) {
        if (Combo1.text().empty()) {
            forms::MsgBox("事例種類を選択して下さい！", forms::vbExclamation);
            return false;
        }
        if (PrintMode == 2 && !mdlFileOperaiotn::DeleteFileIfExists(pdfPath)) return refuse(pdfPath);
        return PRN_MAIN2();
    }
    const int rows = vaSpread1.MaxRows();
    const std::string folder = cardSlash(pu_sPdfFolderPath);
    // The land's number names its file; the name stays inside the chosen folder whatever it holds.
    shell::DistinctFileNames pdfNames(folder, "の事例.pdf");
    auto pdfOf = [&](const std::string& land) { return pdfNames.pathFor(land); };
    if (PrintMode == 2 && pu_iPdfKbn == 1) {
        pdfPath = folder + "事例.pdf";
        if (!mdlFileOperaiotn::DeleteFileIfExists(pdfPath)) return refuse(pdfPath);
    }
    if (PrintMode == 2 && pu_iPdfKbn == 0)
        for (int r = 1; r <= rows; ++r) {
            if (!rowHasMark(r)) continue;
            const std::string path = pdfOf(vaSpread1.GetText(kColNumber, r));
            if (!mdlFileOperaiotn::DeleteFileIfExists(path)) return refuse(path);
        }
    Text1.setCaption("ただ今、印刷準備中・・・");
    CSMeter1.setValue(0);
    int total = 0;
    for (int r = 1; r <= rows; ++r)
        for (int c = kColFirstCard; c <= config_.lastColumn; ++c)
            if (Marked(vaSpread1, c, r)) ++total;
    if (total == 0) {
        forms::Beep();
        Text1.setCaption("");
        forms::MsgBox("印刷したい様式に印をつけて下さい。", forms::vbExclamation);
        return false;
    }
    RunGuard guard(*this);
    CSMeter1.setRange(0, total);
    SO_KEISAN::StartCheckRun();
    PRINT_V7::MarkPrintRunStart();
    const bool perLand = PrintMode == 2 && pu_iPdfKbn == 0;
    int printed = 0, previousPages = 0;
    std::string landsWithFiles;
    try {
        for (int r = 1; r <= rows; ++r) {
            if (!rowHasMark(r)) continue;
            const std::string land = vaSpread1.GetText(kColNumber, r);
            // Each land starts on the front of a sheet: a blank page after a land of an odd number of
            // pages (pages, not marks: a leasehold case prints two sheets, a missing case none).
            if (printed < total && previousPages % 2 == 1 &&
                ((duplex == 1 && PrintMode == 1) || (PrintMode == 2 && pu_iPdfKbn == 1 && SSCheck10.checked())))
                PRN_NULL(duplex, true);
            if (perLand) pdfPath = pdfOf(land);
            MduPrint_V7::printGlobals().PrintPageCount = 0;
            int pages = 0;
            for (int c = kColFirstCard; c <= config_.lastColumn; ++c) {
                // Columns that print no card keep their marks.
                if (const char* status = landStatus(c); status && Marked(vaSpread1, c, r)) {
                    Text1.setCaption(std::string("ただ今、「") + land + status + "」印刷中・・・");
                    pages += printLandCell(c, r, land, duplex, binding);
                    if (PrintMode == 0) vaSpread1.SetText(c, r, "0");
                    CSMeter1.setValue(++printed);
                    if (onBetweenCards) onBetweenCards();
                }
                forms::DoEvents();
            }
            if (PrintMode == 0 && duplex == 1 && pages % 2 == 1) {
                MduPrint_V7::EndPrintJob(0, 1, 0);
            } else if (perLand && pages > 0) {
                MduPrint_V7::EndPrintJob(2, 1, 1);
                landsWithFiles += landsWithFiles.empty() ? land : "," + land;
            }
            previousPages = pages;
        }
        Text1.setCaption("");
        Text1.setCaption("印刷終了しました！");
        CSMeter1.setValue(CSMeter1.max());  // finished: the meter is full, also where a column printed nothing
        // A run whose slots held no case opened no page: no job to end, no empty file to offer.
        if (MduPrint_V7::ReportControlLoaded()) MduPrint_V7::EndPrintJob(PrintMode, 1, perLand ? 1 : 0);
    } catch (const std::exception& e) {
        if (MduPrint_V7::ReportControlLoaded()) {
            try {
                MduPrint_V7::EndPrintJob(PrintMode, 1, 1);
            } catch (const std::exception&) {
            }
        }
        Text1.setCaption("");
        forms::MsgBox("印刷できませんでした。\n" + std::string(e.what()), forms::vbExclamation);
        return false;
    }
    if (perLand && !landsWithFiles.empty() &&
        forms::MsgBox("PDFの作成が完了しました。\n\n" + pu_sPdfFolderPath + "を開きますか？",
                      forms::vbOKCancel | forms::vbInformation) == forms::vbOK)
        mdlFileOperaiotn::ExploreFolder(this, pu_sPdfFolderPath);
    auto& list = SO_KEISAN::CheckMessages();
    if (!list.ShowFindings(name()) && list.isLoaded()) list.Unload();
    return true;
}

bool SeriesCardScreen::PRN_MAIN2() {
    const std::string kind = Combo1.text();
    if (kind.empty()) return false;
    const CardKind* k = kindOf(kind);
    Text1.setCaption("ただ今、印刷準備中・・・");
    CSMeter1.setValue(0);
    int total = 0;
    for (int r = 1; r <= vaSpread2.MaxRows(); ++r)
        for (int c = kCaseColumn; c <= vaSpread2.MaxCols(); ++c)
            if (Marked(vaSpread2, c, r)) ++total;
    if (total == 0) {
        forms::Beep();
        Text1.setCaption("");
        forms::MsgBox("印刷したい様式に印をつけて下さい。", forms::vbExclamation);
        return false;
    }
    RunGuard guard(*this);
    CSMeter1.setRange(0, total);
    SO_KEISAN::StartCheckRun();
    PRINT_V7::MarkPrintRunStart();
    int printed = 0;
    try {
        for (int r = 1; r <= vaSpread2.MaxRows(); ++r) {
            const std::string name = vaSpread2.GetText(kCaseName, r);
            const double number = QvGlobal::LeadingNumber(vaSpread2.GetText(kCaseNumber, r));
            const std::string lands = vaSpread2.GetText(kCaseLands, r);
            for (int c = kCaseColumn; c <= vaSpread2.MaxCols(); ++c) {
                if (c == kCaseColumn && k && Marked(vaSpread2, c, r)) {
                    Text1.setCaption("ただ今、「" + name + "－" + vaSpread2.GetText(kCaseNumber, r) + caseStatus(*k) +
                                     "」印刷中・・・");
                    printCase(*k, r, name, number, lands);
                    if (PrintMode == 0) vaSpread2.SetText(c, r, "0");
                    CSMeter1.setValue(++printed);
                    if (onBetweenCards) onBetweenCards();
                }
                forms::DoEvents();
            }
        }
        Text1.setCaption("");
        Text1.setCaption("印刷終了しました！");
        CSMeter1.setValue(CSMeter1.max());  // finished: the meter is full, also where a column printed nothing
        if (MduPrint_V7::ReportControlLoaded()) MduPrint_V7::EndPrintJob(PrintMode, 1, 0);
    } catch (const std::exception& e) {
        if (MduPrint_V7::ReportControlLoaded()) {
            try {
                MduPrint_V7::EndPrintJob(PrintMode, 1, 1);
            } catch (const std::exception&) {
            }
        }
        Text1.setCaption("");
        forms::MsgBox("印刷できませんでした。\n" + std::string(e.what()), forms::vbExclamation);
        return false;
    }
    auto& list = SO_KEISAN::CheckMessages();
    if (!list.ShowFindings(name()) && list.isLoaded()) list.Unload();
    return true;
}

}  // namespace print
