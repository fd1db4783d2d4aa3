#include "calc/SO_JITEN.h"
#include "calc/rate_files/rate_file_dialogs.h"

#include <cmath>
#include <cstdio>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/calclib.h"
#include "core/common/date_boxes.h"
#include "core/common/file_settings.h"
#include "core/db/kelmar_db.h"
#include "core/grid/cls_focus.h"
#include "core/grid/kelmar_controls.h"
#include "platform/forms/message_box.h"
#include "platform/text/decimal_text.h"
#include "store/aux_databases.h"
#include "store/creator.h"
#include "store/open_file_context.h"

namespace {

constexpr forms::Color kJitenRed = 0x0000FF;

// The boxes "事例カードへ代入" writes by the caller's key: the form, then the monthly rate's and the
// result's controls (array and index; an empty array: none).
struct JitenTarget {
    const char* key;
    const char* form;
    const char* rateArray;
    int rateIndex;
    const char* resultArray;
    int resultIndex;
    const char* resultArray2;   // a second box the result also goes to
    int resultIndex2;
};

const JitenTarget kJitenTargets[] = {
    {"SO_T01_1-1", "SO_T01_1", "ImNumber1", 42, "ImNumber1", 31, "", 0},
    {"SO_T01_1-2", "SO_T01_1", "ImNumber1", 43, "ImNumber1", 39, "", 0},
    {"SO_T02_1-1", "SO_T02_1", "ImNumber1", 24, "ImNumber1", 31, "", 0},
    {"SO_T02_1-2", "SO_T02_1", "ImNumber1", 44, "ImNumber1", 39, "", 0},
    {"SO_T03_1", "SO_T03_1", "ImNumber1", 36, "ImNumber1", 31, "", 0},
    {"Qv_SO_S05", "Qv_SO_S05", "ImN_S05_3", 3, "ImN_S05_3", 4, "", 0},
    {"Qv_SO_Z01_1", "Qv_SO_Z01", "", 0, "ImN_Z01_1", 31, "", 0},
    {"Qv_SO_Z01_5_1", "Qv_SO_Z01", "ImN_Z01_5", 2, "ImN_Z01_5", 3, "ImN_Z01_1", 31},
    {"Qv_SO_Z01_5_2", "Qv_SO_Z01", "ImN_Z01_5", 7, "ImN_Z01_5", 8, "", 0},
    {"Qv_SO_Z01_5_3", "Qv_SO_Z01", "ImN_Z01_5", 12, "ImN_Z01_5", 13, "", 0},
};

bool isTransactionCardKey(const std::string& key) {
    return key == "SO_T01_1-1" || key == "SO_T01_1-2" || key == "SO_T02_1-1" || key == "SO_T02_1-2" || key == "SO_T03_1";
}

void setCallerBox(forms::Form& form, const char* array, int index, double value) {
    if (!*array) return;
    if (auto* box = dynamic_cast<forms::NumberBox*>(form.find(array, index))) box->setValue(value);
}

forms::LayoutItem jitenOnly(forms::Control& c) {
    forms::LayoutItem item;
    item.control = &c;
    return item;
}

std::string jitenNumberText(double v) {
    return text::FixedDecimals(v, 2);
}

}  // namespace

SO_JITEN::SO_JITEN() : Form("SO_JITEN", "時点修正率計算表") {
    setDialog(true);
    setSize(10800, 7800);
    SSPanel1.setCaption("　　　　時 点 修 正 率 計 算 表");
    Frame1.setCaption("変動率表");

    // The calculation fields.
    struct Field {
        int index;
        const char* format;
        double min, max;
    } fields[] = {{0, "####", 0, 9999}, {1, "##", 0, 99},        {2, "##", 0, 99},          {3, "####", 0, 9999},
                  {4, "##", 0, 99},     {5, "##", 0, 99},        {6, "##0.00", -999.99, 999.99},
                  {7, "##0", -999, 999}, {8, "##0.0", -999.9, 999.9}};
    for (const Field& f : fields) {
        auto& n = ImNumber1.add(f.index);
        n.setFormat(f.format);
        n.setRange(f.min, f.max);
        n.setImeMode(forms::ImeMode::Off);
        n.setSize(f.index == 0 || f.index == 3 ? 800 : f.index >= 6 ? 1000 : 500, 0);
    }
    ImNumber1[7].setLocked(true);
    ImNumber1[8].setLocked(true);
    ImNumber1[8].setForeColor(kJitenRed);
    lblKankbn.add(0).setCaption("価格時点");
    lblKankbn.add(1).setCaption("取引時点");
    static const char* const notes[] = {"月率変動率", "月数", "時点修正率",
                                        "※ 採用したい変動率をダブルクリックして下さい。"};
    for (int i = 0; i < 4; ++i) Label1.add(i).setCaption(notes[i]);
    Label1.add(15).setCaption("※ 月数は、月の１６未満は当月の１日として、１６日以上は翌月の１日として認定し算定するものとする。");
    Label1[15].setWordWrap(true);
    SetLabel.add(0).setCaption("※税務署エクセル仕様で実行中");
    SetLabel.add(1).setCaption("※月率変動率は、小数点2位で、月数は、日を考慮しない時点修正率");
    for (auto& l : SetLabel) {
        l.setForeColor(kJitenRed);
        l.setVisible(false);
    }
    CSCmdBtn1.add(0).setCaption("事例カードへ代入");
    CSCmdBtn1.add(1).setCaption("キャンセル");
    CSCmdBtn1[1].setCancel(true);
    cmdRow.add(0).setCaption("行挿入(&I)");
    cmdRow.add(1).setCaption("行削除(&I)");
    cmdExport.setCaption("ﾌｧｲﾙ複写");
    cmdImport.setCaption("ﾌｧｲﾙ復元");
    // The table travels to other files through "SO_JITEN.ini" in an outside folder.
    cmdExport.onClick = [this] {
        if (vaSpread1.DataRowCnt() == 0) {
            forms::MsgBox("変動率表がありません！", forms::vbExclamation);
            return;
        }
        rate_files::KAN_JITEN_EXP dialog(*this);
        dialog.Disp();
    };
    cmdImport.onClick = [this] {
        rate_files::KAN_JITEN_IMP dialog(*this);
        dialog.Disp();
    };

    // The rate grid.
    forms::Grid& g = vaSpread1;
    g.setMaxCols(3);
    g.setMaxRows(kLines);
    g.SetText(1, 0, "地　域　名");
    g.SetText(2, 0, "年間変動率");
    g.SetText(3, 0, "月率変動率");
    g.setColWidth(0, 3);
    g.setColWidth(1, 18);
    g.setColWidth(2, 9);
    g.setColWidth(3, 9);
    for (int r = 1; r <= kLines; ++r) {
        g.SetText(0, r, std::to_string(r));
        g.setCellProp(1, r, forms::CellProp::CellType, long(forms::CellTypeEdit));
        g.setCellProp(1, r, forms::CellProp::MaxEditLen, 20L);
        g.setCellProp(1, r, forms::CellProp::MaxEditLenChars, 1L);
        for (int c : {2, 3}) {
            g.setCellProp(c, r, forms::CellProp::CellType, long(forms::CellTypeFloat));
            g.setCellProp(c, r, forms::CellProp::FloatDecimalPlaces, 2L);
            g.setCellProp(c, r, forms::CellProp::FloatMin, -999.99);
            g.setCellProp(c, r, forms::CellProp::FloatMax, 999.99);
        }
        g.setCellProp(3, r, forms::CellProp::ForeColor, long(kJitenRed));
    }
    g.setSize(5400, 6000);

    using forms::stretch;
    row({&SSPanel1});
    row({&lblKankbn[1], &ImNumber1[0], "年", &ImNumber1[1], "月", &ImNumber1[2], "日", stretch()});
    row({&lblKankbn[0], &ImNumber1[3], "年", &ImNumber1[4], "月", &ImNumber1[5], "日", stretch()});
    core::CheckDateBoxes({nullptr, &ImNumber1[0], &ImNumber1[1], &ImNumber1[2]});
    core::CheckDateBoxes({nullptr, &ImNumber1[3], &ImNumber1[4], &ImNumber1[5]});
    row({&Label1[0], &ImNumber1[6], "％", &SetLabel[0], stretch()});
    row({&Label1[1], &ImNumber1[7], "ケ月", stretch()});
    row({&Label1[2], &ImNumber1[8], &SetLabel[1], stretch()});
    row({&Label1[15]});
    row({&Label1[3], stretch(), &cmdRow[0], &cmdRow[1], &cmdExport, &cmdImport}, &Frame1);
    row(std::vector<forms::LayoutItem>{jitenOnly(vaSpread1)}, &Frame1, true);
    row(std::vector<forms::LayoutItem>{jitenOnly(Frame1)}, nullptr, true);
    row({stretch(), &CSCmdBtn1[0], &CSCmdBtn1[1]});
    for (forms::Control* c : {static_cast<forms::Control*>(&Label1[3]), static_cast<forms::Control*>(&cmdRow[0]),
                              static_cast<forms::Control*>(&cmdRow[1]), static_cast<forms::Control*>(&cmdExport),
                              static_cast<forms::Control*>(&cmdImport), static_cast<forms::Control*>(&vaSpread1)})
        c->setParent(&Frame1);

    onLoad = [this] { formLoad(); };
    onActivate = [this] { formActivate(); };
    onUnload = [this] { formUnload(); };

    ImNumber1.onKeyDown([this](int i, int& key, int) {
        if (key != forms::vbKeyReturn) return;
        key = 0;
        KEISAN();
        if (i >= 8) QvGlobal::FocusControl(*this, CSCmdBtn1[0]);
        else if (ImNumber1.exists(i + 1)) QvGlobal::FocusControl(*this, ImNumber1[i + 1]);
    });
    ImNumber1.onChange([this](int i) {
        if (i <= 6 && activated_) KEISAN();
    });
    g.onCellChange = [this](int col, int row) {
        forms::Grid& grid = vaSpread1;
        // A monthly rate the user typed that the annual one works out again is said.
        typedCells_.typed(grid, col, row);
        typedCells_.work(grid, "年間変動率から求めた", [&] {
            const double annual = QvGlobal::LeadingNumber(grid.GetText(2, row));
            if (annual != 0) grid.SetText(3, row, jitenNumberText(MonthlyOf(annual)));
        });
        lockMonthly(row);
    };
    g.onCellDblClick = [this](int col, int row) {
        if ((col != 2 && col != 3) || row < 1) return;
        ImNumber1[6].setValue(QvGlobal::LeadingNumber(vaSpread1.GetText(3, row)));
        KEISAN();
    };
    g.onGotFocus = [this] {
        if (ime_) ime_->SetIMEMode(false);
    };
    CSCmdBtn1.onClick([this](int i) {
        if (i == 0) writeToCaller();
        result_ = i == 0;
        Unload();
    });
    cmdRow.onClick([this](int i) {
        if (i == 0) insertLine();
        else deleteLine();
    });
}

SO_JITEN::~SO_JITEN() = default;

bool SO_JITEN::Disp() {
    SO_JITEN window;
    window.Load();
    window.Show(true);
    const bool adopted = window.result_;
    if (window.isLoaded()) window.Unload();
    return adopted;
}

std::string SO_JITEN::databasePath() const {
    char num[16];
    std::snprintf(num, sizeof num, "%04d", core::openFile().CurrentFileNumber);
    return QvGlobal::AddPathSeparator(QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + num) +
           "SO_JITEN.MDB";
}

void SO_JITEN::formLoad() {
    result_ = false;
    activated_ = false;
    KELMAR::DisableNumberSpins(*this);
    QvGlobal::CenterForm(*this);
    const std::string path = databasePath();
    if (!QvGlobal::FileExists(path)) SOU_SOUZO::CreateTimeAdjustmentDatabase(path);
    ime_ = std::make_unique<core::ClsIME>();
    ime_->SetContext(vaSpread1);
    const std::string key = core::openFile().CurrentSheetName;
    taxOffice_ = isTransactionCardKey(key) && core::fileSettings().Set01Options[61] == 1;
    if (taxOffice_) {
        for (auto& l : SetLabel) l.setVisible(true);
        Label1[15].setVisible(false);
    }
}

void SO_JITEN::formActivate() {
    if (activated_) return;
    const std::string key = core::openFile().CurrentSheetName;
    if (key == "Qv_SO_S05") {
        lblKankbn[1].setCaption("賃貸時点");
        lblKankbn[0].setCaption("公示年");
        core::timeAdjustment().ValuationMonth = 1;
        core::timeAdjustment().ValuationDay = 1;
    } else if (key == "Qv_SO_Z01_1" || key == "Qv_SO_Z01_5_1") {
        lblKankbn[1].setCaption("取得時点");
    } else if (key == "Qv_SO_Z01_5_2") {
        lblKankbn[1].setCaption("造成工事期間");
    } else if (key != "Qv_SO_Z01_5_3") {
        LOAD_SO_01();
    }
    DATA_CLA();
    LOAD_JITEN();
    activated_ = true;
    KEISAN();
}

void SO_JITEN::formUnload() {
    try {
        SAVE_JITEN();
    } catch (const std::exception& e) {
        forms::showEventError(e);
    }
    activated_ = false;
    ime_.reset();
}

void SO_JITEN::LOAD_SO_01() {
    auto& in = core::timeAdjustment();
    in.ValuationMonth = 1;
    in.ValuationDay = 1;
    if (!QvGlobal::FileExists(store::valuationFilePath("SO_01.MDB"))) {
        forms::MsgBox("表題入力で、価格時点を入力して下さい！", forms::vbExclamation);
        return;
    }
    const double year = KELMAR::GetPriceTimePart("価格年");
    if (year > 0) in.ValuationYear = year;
}

void SO_JITEN::DATA_CLA() {
    const bool was = activated_;
    activated_ = false;  // no calculation while the fields are filled
    for (int i = 0; i <= 8; ++i) ImNumber1[i].setValue(0.0);
    const auto& in = core::timeAdjustment();
    ImNumber1[6].setValue(in.MonthlyRate);
    ImNumber1[0].setValue(in.TransactionYear);
    ImNumber1[1].setValue(in.TransactionMonth);
    ImNumber1[2].setValue(in.TransactionDay);
    ImNumber1[3].setValue(in.ValuationYear);
    ImNumber1[4].setValue(in.ValuationMonth);
    ImNumber1[5].setValue(in.ValuationDay);
    for (int r = 1; r <= kLines; ++r) clearLine(r);
    vaSpread1.setActiveCell(1, 1);
    activated_ = was;
}

SO_JITEN::Result SO_JITEN::Compute(double rate, double y1, double m1, double d1, double y2, double m2, double d2,
                                   bool taxOffice) {
    Result r;
    // A time point without a year or with a month outside the calendar counts no months; the check
    // comes before the move to the next month, so day 16 never makes month 0 or 12 of year 0 usable.
    const bool usable = y1 >= 1 && y2 >= 1 && m1 >= 1 && m1 <= 12 && m2 >= 1 && m2 <= 12;
    if (taxOffice) {
        rate = CALCLIB::RoundByMode(rate, 1, -2);
    } else {
        auto shift = [](double& y, double& m, double d) {
            if ((m == 2 && d >= 15) || (m != 2 && d >= 16)) {
                if (++m > 12) {
                    m = 1;
                    ++y;
                }
            }
        };
        shift(y1, m1, d1);
        shift(y2, m2, d2);
    }
    r.months = usable ? (y2 * 12 + m2) - (y1 * 12 + m1) : 0;
    r.rate = CALCLIB::RoundByMode(100 + r.months * rate, 1, -1);
    return r;
}

double SO_JITEN::MonthlyOf(double annual) { return CALCLIB::RoundByMode(annual / 12, 1, -2); }

void SO_JITEN::KEISAN() {
    const Result r = Compute(ImNumber1[6].value(), ImNumber1[0].value(), ImNumber1[1].value(), ImNumber1[2].value(),
                             ImNumber1[3].value(), ImNumber1[4].value(), ImNumber1[5].value(), taxOffice_);
    ImNumber1[7].setValue(r.months);
    ImNumber1[8].setValue(r.rate);
}

void SO_JITEN::LOAD_JITEN() {
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, databasePath())) return;
    try {
        dao::Recordset rs = db.openTable("時点修正率表", "IDX1");
        for (int i = 1; i <= kLines; ++i) {
            rs.Seek("=", {static_cast<double>(i)});
            if (rs.NoMatch()) continue;
            vaSpread1.SetText(1, i, KELMAR::NullToText(rs["地域名"]).toText());
            const double annual = KELMAR::NullToZero(rs["年間"]).toDouble();
            const double monthly = KELMAR::NullToZero(rs["月率"]).toDouble();
            if (annual != 0) vaSpread1.SetText(2, i, jitenNumberText(annual));
            if (monthly != 0) vaSpread1.SetText(3, i, jitenNumberText(monthly));
            lockMonthly(i);
        }
    } catch (...) {
        KELMAR::CloseDatabase(db);
        throw;
    }
    KELMAR::CloseDatabase(db);
}

void SO_JITEN::SAVE_JITEN() {
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, databasePath())) return;
    try {
        db.beginTrans();
        dao::Recordset rs = db.openTable("時点修正率表", "IDX1");
        for (int i = 1; i <= kLines; ++i) {
            rs.Seek("=", {static_cast<double>(i)});
            if (rs.NoMatch()) rs.AddNew();
            else rs.Edit();
            rs["行"] = static_cast<double>(i);
            rs["地域名"] = vaSpread1.GetText(1, i);
            rs["年間"] = QvGlobal::LeadingNumber(vaSpread1.GetText(2, i));
            rs["月率"] = QvGlobal::LeadingNumber(vaSpread1.GetText(3, i));
            rs.Update();
        }
        db.commitTrans();
    } catch (...) {
        try {
            db.rollback();
        } catch (...) {
        }
        KELMAR::CloseDatabase(db);
        throw;
    }
    KELMAR::CloseDatabase(db);
}

void SO_JITEN::writeToCaller() {
    const std::string key = core::openFile().CurrentSheetName;
    for (const JitenTarget& t : kJitenTargets) {
        if (key != t.key) continue;
        forms::Form* caller = KELMAR::FindLoadedForm(t.form);
        if (!caller) return;
        setCallerBox(*caller, t.rateArray, t.rateIndex, ImNumber1[6].value());
        setCallerBox(*caller, t.resultArray, t.resultIndex, ImNumber1[8].value());
        setCallerBox(*caller, t.resultArray2, t.resultIndex2, ImNumber1[8].value());
        return;
    }
}

// --- lines of the rate table -----------------------------------------------------------------------

int SO_JITEN::lastDataLine() const {
    for (int r = kLines; r >= 1; --r)
        for (int c = 1; c <= 3; ++c)
            if (!KELMAR::TrimBlanks(vaSpread1.GetText(c, r)).empty()) return r;
    return 0;
}

void SO_JITEN::copyLine(int from, int to) {
    for (int c = 1; c <= 3; ++c) vaSpread1.SetText(c, to, vaSpread1.GetText(c, from));
    lockMonthly(to);
}

void SO_JITEN::clearLine(int line) {
    for (int c = 1; c <= 3; ++c) vaSpread1.SetText(c, line, "");
    lockMonthly(line);
}

// A line's monthly rate comes of its annual one where that is given: locked then, a figure typed
// there would be replaced as the line changes.
void SO_JITEN::lockMonthly(int row) {
    const bool worked = QvGlobal::LeadingNumber(vaSpread1.GetText(2, row)) != 0;
    vaSpread1.setCellProp(3, row, forms::CellProp::Lock, worked ? 1L : 0L);
}

void SO_JITEN::insertLine() {
    const int line = vaSpread1.ActiveRow();
    if (line < 1 || line > kLines) return;
    if (lastDataLine() == kLines &&
        forms::MsgBox("挿入すると最後の行のデータは欠落します。よろしいですか？",
                      forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton1) != forms::vbOK)
        return;
    for (int r = kLines; r > line; --r) copyLine(r - 1, r);
    clearLine(line);
}

void SO_JITEN::deleteLine() {
    const int line = vaSpread1.ActiveRow();
    if (line < 1 || line > kLines) return;
    if (forms::MsgBox(std::to_string(line) + "行目を削除します。よろしいですか？",
                      forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton1) != forms::vbOK)
        return;
    for (int r = line; r < kLines; ++r) copyLine(r + 1, r);
    clearLine(kLines);
}
