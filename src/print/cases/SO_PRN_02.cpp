#include "print/cases/SO_PRN_02.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <variant>

#include "output/frm_msg_list.h"
#include "caselist/adopted_slots.h"
#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "output/print_engine.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "print/mark_columns.h"
#include "print/tool_commands.h"
#include "store/file_list.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "store/registry.h"

namespace print {

namespace {

constexpr const char* kPrn02Section = "SO_PRN_02";
constexpr forms::Color kPrn02Purple = forms::rgb(128, 0, 128);
constexpr forms::Color kPrn02White = 0xFFFFFF;
constexpr forms::Color kPrn02Black = 0;
constexpr forms::Color kPrn02Grey = forms::rgb(224, 224, 224);
constexpr const char* kPrn02NoCase = "この宅地の頁には、この様式で印刷する事例がありません。";
constexpr const char* kMethodIndirect = "間接法";
constexpr const char* kMethodDirect = "直接法";
constexpr const char* kMethodNone = "算定不可能";

constexpr const char* kKindTransaction = "取引事例(一般の標準地)";
constexpr const char* kKindHousing = "(一般)公示地・基準地カード(住宅地・商業地)";
constexpr const char* kKindIndustrial = "(一般)公示地・基準地カード(工業地)";

const std::vector<CardColumn> kCardColumns = {
    {7, "AS-1-1\n(a）", "AS-1-1(A)"},       {8, "AS-1-1\n（b）", "AS-1-1(B)"},
    {9, "AS-1-1\n（c）", "AS-1-1(C)"},      {10, "AS-1-1\n（d）", "AS-1-1(D)"},
    {11, "AS-1-1\n（e）", "AS-1-1(E)"},     {12, "AS-1-2\n（a）", "AS-1-2(X)"},
    {13, "AS-1-2\n（b）", "AS-1-2(Y)"},     {14, "AS-1-2\n（c）", "AS-1-2(Z)"},
    {15, "AS-2-1,2\n(直）", "AS-2-1,2(直)"}, {16, "AS-2-1,2\n(残）", "AS-2-1,2(残)"},
    {17, "AS-3-1,2\n(間）", "AS-3-1,2(間)"}, {18, "AS-3-1,2\n(残）", "AS-3-1,2(残)"},
    {19, "AS-4-1\n(公基）", "AS-4-1(公基)"},
};

const std::vector<const char*> kPrn02Legend = {
    "※AS-1-1　取引事例カード",     "AS-1-1　取引事例カード(借地権)", "AS-1-2　取引事例カード（付表）",
    "AS-2-1,2　純収益算定・直接法", "AS-3-1,2　収益事例(間接法)",     "AS-4-1　公示地・基準地カード"};

// Where this screen looks unlike the other series' card screens.
const CardLook kPrn02Look{4600,
                          {"短辺", "長辺"},
                          {nullptr, "印", "印", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "事例記号", "宅地番号",
                           nullptr, nullptr},
                          false};

// Columns a land of 評価 "Ｉ" (survey report) needs no card for.
bool leaseholdColumn(int col) { return col == 12 || col == 13 || col == 14 || col == 16 || col == 18; }

std::string prn02Trim(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    const auto e = s.find_last_not_of(' ');
    s.erase(e == std::string::npos ? 0 : e + 1);
    return s;
}

std::string wholeText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

}  // namespace

const CardTable& SO_PRN_02::table() {
    static const CardTable t{kPrn02Section,
                             kColLastCard,
                             {{kKindTransaction, "SO_T01.MDB", false, "AS-1-1"},
                              {kKindHousing, "SO_K01.MDB", true, "AS-4-1", "住宅地"},
                              {kKindIndustrial, "SO_K02.MDB", true, "AS-4-1", "工業地"}},
                             kCaseMark,
                             forms::vbInformation,
                             false};
    return t;
}

CardControls SO_PRN_02::controls() {
    return {*this, vaSpread1, vaSpread2, Combo1, SSCheck10, Frame1[0], Option1, ImNumber2[0], Text1, CSMeter1};
}

bool SO_PRN_02::CaseKindBuilt(const std::string& kind) { return CardKindOf(table(), kind) != nullptr; }

SO_PRN_02::SO_PRN_02() : Form("SO_PRN_02", "事例カード（一般の標準地）印刷") {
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

SO_PRN_02::~SO_PRN_02() = default;

void SO_PRN_02::buildLayout() {
    BuildCardScreen({*this, Picture3, SSPanel2, ImText2, SSCommand1, SSPanel1, vaSpread1, vaSpread2, Label1, Combo1,
                     CSCmdBtn1, SSCheck10, [this]() -> forms::Frame& { return Frame1.add(0); }, Option1, Frame2, ImNumber2,
                     Picture2, Picture1, Text1, CSMeter1, SSActiveToolBars1},
                    kCardColumns, kPrn02Legend, kColLastCard, kPrn02Look,
                    {[this](int i) { SelectTab(i); }, [this](int col, int row) { vaSpread1_Click(col, row); },
                     [this](int col, int row) { vaSpread2_Click(col, row); }, [this](int i) { CSCmdBtn1_Click(i); },
                     [this](int col, int row) { return locked(vaSpread1, col, row); },
                     [this](const std::string& id) { ToolCommand(id); }});
}

void SO_PRN_02::formLoad() {
    KELMAR::DisableNumberSpins(*this);
    restoreSettings();
    KELMAR::MakeFileTitleLine(1, core::openFile().CurrentFileNumber, 1);
    ImText2[0].setText(core::openFile().FileTitleLine);
    activatedOnce_ = false;
    Combo1.Clear();
    for (const char* k : {kKindTransaction, kKindHousing, kKindIndustrial}) Combo1.AddItem(k);
    vaSpread2.setMaxRows(0);
    SelectTab(0);
}

void SO_PRN_02::restoreSettings() { LoadCardOptions(controls(), table()); }

void SO_PRN_02::formUnload() {
    SaveCardOptions(controls(), table());
    SOU_SOUZO::ShowMainMenu(true);
}

void SO_PRN_02::SelectTab(int index) {
    tab_ = index;
    for (int i = 0; i < 2; ++i) {
        SSPanel1[i].setVisible(i == index);
        SSCommand1[i].setForeColor(i == index ? kPrn02White : kPrn02Black);
        SSCommand1[i].setBackColor(i == index ? kPrn02Purple : kPrn02White);
    }
}

// ---------------------------------------------------------------------------------------------
// The land grid

void SO_PRN_02::lockCell(forms::Grid& g, int col, int row, const std::string& note) {
    g.setCellProp(col, row, forms::CellProp::Lock, 1L);
    g.setCellProp(col, row, forms::CellProp::BackColor, long(kPrn02Grey));
    g.setCellProp(col, row, forms::CellProp::Note, note);
    g.SetText(col, row, "0");
}

bool SO_PRN_02::locked(const forms::Grid& g, int col, int row) const {
    return g.cellLong(col, row, forms::CellProp::Lock) != 0;
}

bool SO_PRN_02::Marked(const forms::Grid& g, int col, int row) const { return g.GetText(col, row) == "1"; }

void SO_PRN_02::LOAD_SO_02() {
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
        // A land whose 借地権 was never set is not listed.
        auto rs = db.openRecordset(
            "SELECT 整理番号, 標準地番号, 宅地区分, 借地権 FROM 主テーブル WHERE (宅地区分 = 1 OR 宅地区分 = 2 OR 宅地区分 = 3) "
            "AND 借地権 IS NOT NULL ORDER BY 整理番号, 標準地番号");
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
    // 算定方法 of each land's income page (SO_04), read once.
    std::map<std::string, int> methods;
    const std::string so04 = SOU_SOUZO::PageDatabasePath("SO_04");
    if (QvGlobal::FileExists(so04)) {
        dao::Database db;
        if (KELMAR::OpenDatabase(db, so04)) {
            try {
                auto rs = db.openRecordset("SELECT 標準地番号, 算定方法 FROM 主テーブル");
                for (; !rs.Eof(); rs.MoveNext())
                    methods[KELMAR::NullToTrimmedText(rs["標準地番号"].value())] =
                        static_cast<int>(KELMAR::NullToZero(rs["算定方法"].value()).toDouble());
            } catch (const std::exception&) {
            }
            KELMAR::CloseDatabase(db);
        }
    }
    const int n = static_cast<int>(lands.size());
    vaSpread1.setMaxRows(n);
    for (int y = 1; y <= n; ++y) {
        const Land& l = lands[static_cast<std::size_t>(y - 1)];
        vaSpread1.SetText(kColSeq, y, wholeText(l.seq));
        vaSpread1.SetText(kColNumber, y, l.number);
        vaSpread1.SetText(kColKind, y, SOU_SOUZO::LandKindShortWord(l.kind));
        vaSpread1.SetText(kColClass, y, l.leasehold == 1 ? "Ａ" : l.leasehold == 2 ? "Ｉ" : "");
        vaSpread1.setCellProp(kColOn, y, forms::CellProp::CellType, long(forms::CellTypeButton));
        vaSpread1.setCellProp(kColOn, y, forms::CellProp::ButtonText, std::string("On"));
        vaSpread1.setCellProp(kColOff, y, forms::CellProp::CellType, long(forms::CellTypeButton));
        vaSpread1.setCellProp(kColOff, y, forms::CellProp::ButtonText, std::string("Off"));
        for (int c = kColSeq; c <= kColClass; ++c) vaSpread1.setCellProp(c, y, forms::CellProp::Lock, 1L);
        for (int c = kColFirstCard; c <= kColLastCard; ++c) {
            vaSpread1.setCellProp(c, y, forms::CellProp::CellType, long(forms::CellTypeCheckBox));
            vaSpread1.setCellProp(c, y, forms::CellProp::CheckCenter, 1L);
            vaSpread1.SetText(c, y, "0");
        }
        const auto m = methods.find(l.number);
        const int method = m == methods.end() ? 0 : m->second;
        // The income method decides which income card a land can have; the reason is the cell's note.
        if (method != 2) lockCell(vaSpread1, 17, y, method == 1 ? kMethodDirect : kMethodNone);
        if (method != 1) lockCell(vaSpread1, 15, y, method == 2 ? kMethodIndirect : kMethodNone);
        // An income column whose page adopts no case for it would print nothing: no tick there.
        for (int c = 15; c <= 18; ++c)
            if (!locked(vaSpread1, c, y) && !IncomeColumnPrints(l.number, c)) lockCell(vaSpread1, c, y, kPrn02NoCase);
    }
    vaSpread1.setActiveCell(1, 1);
}

void SO_PRN_02::MarkCellIfApplicable(int col, int row) {
    if (locked(vaSpread1, col, row)) {
        vaSpread1.SetText(col, row, "0");
        return;
    }
    const bool survey = vaSpread1.GetText(kColClass, row) == "Ｉ";
    vaSpread1.SetText(col, row, leaseholdColumn(col) && survey ? "0" : "1");
}

void SO_PRN_02::SetColumnMarks(int col, bool on) {
    for (int y = 1; y <= vaSpread1.MaxRows(); ++y) {
        bool mark = on && !locked(vaSpread1, col, y);
        if (mark && leaseholdColumn(col)) mark = prn02Trim(vaSpread1.GetText(kColClass, y)) == "Ａ";
        vaSpread1.SetText(col, y, mark ? "1" : "0");
    }
}

void SO_PRN_02::vaSpread1_Click(int col, int row) {
    if (row < 1 || row > vaSpread1.MaxRows()) return;
    if (col == kColOn) {
        for (int c = kColFirstCard; c <= kColLastCard; ++c) MarkCellIfApplicable(c, row);
        return;
    }
    if (col == kColOff) {
        for (int c = kColFirstCard; c <= kColLastCard; ++c) vaSpread1.SetText(c, row, "0");
        return;
    }
    if (col < kColFirstCard || col > kColLastCard) return;
    if (locked(vaSpread1, col, row)) {
        vaSpread1.SetText(col, row, "0");
        if (col != 15 && col != 17) return;
        const forms::PropValue noteValue = vaSpread1.cellProp(col, row, forms::CellProp::Note);
        const std::string* note = std::get_if<std::string>(&noteValue);
        if (note && *note == kPrn02NoCase) return;
        // "Both" means the method allows neither income card; a column without a case says nothing of it.
        const int other = col == 15 ? 17 : 15;
        const forms::PropValue otherNote = vaSpread1.cellProp(other, row, forms::CellProp::Note);
        const std::string* otherText = std::get_if<std::string>(&otherNote);
        const bool both = locked(vaSpread1, other, row) && !(otherText && *otherText == kPrn02NoCase);
        forms::MsgBox(std::string("この宅地は、算定方法が") + (both ? kMethodNone : col == 15 ? kMethodIndirect : kMethodDirect) +
                          "の為必要ありません！",
                      forms::vbExclamation);
        return;
    }
    if (leaseholdColumn(col) && vaSpread1.GetText(kColClass, row) == "Ｉ") {
        forms::MsgBox("この宅地は、評価区分が調査報告の為必要ありません！", forms::vbExclamation);
        vaSpread1.SetText(col, row, "0");
    }
}

void SO_PRN_02::CSCmdBtn1_Click(int index) {
    const int rows = vaSpread1.MaxRows();
    switch (index) {
    case 2:
        for (int y = 1; y <= rows; ++y)
            for (int c = kColFirstCard; c <= kColLastCard; ++c) MarkCellIfApplicable(c, y);
        break;
    case 3:
        for (int y = 1; y <= rows; ++y)
            for (int c = kColFirstCard; c <= kColLastCard; ++c) vaSpread1.SetText(c, y, "0");
        break;
    case 5:
    case 6:
        MarkSelectedColumns(vaSpread1, kColFirstCard, kColLastCard, index == 5,
                            [this](int c, int y) { MarkCellIfApplicable(c, y); });
        break;
    case 4: LoadCaseList(); break;
    case 0:
    case 1:
        for (int y = 1; y <= vaSpread2.MaxRows(); ++y)
            for (int c = kCaseMark; c <= vaSpread2.MaxCols(); ++c) {
                if (vaSpread2.colHidden(c)) continue;
                vaSpread2.SetText(c, y, index == 1 && !locked(vaSpread2, c, y) ? "1" : "0");
            }
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// The case grid

void SO_PRN_02::vaSpread2_Click(int col, int row) {
    if (row < 1 || row > vaSpread2.MaxRows() || (col != 1 && col != 2)) return;
    for (int c = kCaseMark; c <= vaSpread2.MaxCols(); ++c)
        if (!vaSpread2.colHidden(c)) vaSpread2.SetText(c, row, col == 1 && !locked(vaSpread2, c, row) ? "1" : "0");
}

void SO_PRN_02::setCaseHeaders(const std::string& kind) { SetCaseHeads(vaSpread2, CardKindOf(table(), kind)); }

void SO_PRN_02::LoadCaseList() {
    vaSpread2.setVisible(true);
    setCaseHeaders(Combo1.text());
    JIREI_LOAD_SAIYO(Combo1.text());
}

void SO_PRN_02::JIREI_LOAD_SAIYO(const std::string& kind) { LoadAdoptedCases(controls(), table(), kind); }

// ---------------------------------------------------------------------------------------------
// Commands

void SO_PRN_02::ToolCommand(const std::string& id) {
    if (isRunning()) {  // a run is under way: it finishes first
        forms::Beep();
        return;
    }
    if (id == "ID_戻る") {
        Unload();
        return;
    }
    if (RunPrintToolCommand(id, {*this, [this](const std::string& c) { ToolCommand(c); }, [this] {
                                     PrintMode = 0;
                                     PRN_MAIN();
                                 }}))
        return;
    if (id == "ID_プレビュー") {
        PrintMode = 1;
        if (PRN_MAIN()) Text1.setCaption("");
        PrintMode = 0;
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
    for (const auto& c : kCardColumns) {
        const std::string base = std::string("ID_") + c.label + "全てﾁｪｯｸ";
        if (id == base + "On") SetColumnMarks(c.col, true);
        else if (id == base + "Off") SetColumnMarks(c.col, false);
    }
}

}  // namespace print
