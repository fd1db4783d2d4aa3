#include "app/SO_KeyChange.h"

#include <cstdio>

#include "core/base/general.h"
#include "core/base/paths.h"
#include "exchange/opinion_csv_record.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/text/width.h"
#include "store/creator.h"
#include "store/land_number_change.h"
#include "store/store_helpers.h"

namespace {

forms::FormRegistration<SO_KeyChange> registrationOfSO_KeyChange("SO_KeyChange");

// The registry's tool and the other screens of the store open the dialog through the store.
const bool dialogRegistered = [] {
    store::RegisterLandNumberChangeDialog([](int mode) {
        SO_KeyChange dialog;
        dialog.Load();
        dialog.Disp(mode);
        dialog.Unload();
    });
    return true;
}();

// The tax office's file read by the expert-opinion CSV record; a file that cannot be read is
// named in a message and fills nothing.
std::optional<std::vector<SO_KeyChange::TaxOfficeRecord>> readTaxOfficeFile(const std::string& path) {
    clsTFmtOPT_11 in;
    if (!in.ReadOpenText(path)) {
        forms::MsgBox("CSVファイルを開けません。\r\n" + in.LastError(), forms::vbExclamation);
        return std::nullopt;
    }
    if (in.EOFText() || in.FileReadEx(true) != 0) {
        forms::MsgBox("CSVファイルに見出し行がありません。\r\n" + path, forms::vbExclamation);
        return std::nullopt;
    }
    std::vector<SO_KeyChange::TaxOfficeRecord> out;
    while (!in.EOFText()) {
        in.Clear();
        if (in.FileReadEx() != 0) {
            forms::MsgBox("CSVファイルの" + std::to_string(in.LastLineNumber()) + "行目を読み込めません。\r\n" + path,
                          forms::vbExclamation);
            return std::nullopt;
        }
        const std::string number = in.COLDATA("F_SHUYO_HYOJUNTI_BANGO").toText();
        if (number.empty()) continue;
        out.push_back({number, in.COLDATA("F_SHUYO_SHOZAI").toText()});
    }
    in.CloseText();
    return out;
}

SO_KeyChange::TaxOfficeCsvReader& csvReader() {
    static SO_KeyChange::TaxOfficeCsvReader reader = readTaxOfficeFile;
    return reader;
}

std::string count3(int n) {
    char s[16];
    std::snprintf(s, sizeof s, "%d", n);
    return s;
}

constexpr int kNumberLength = 30;  // 標準地番号: characters

}  // namespace

void SO_KeyChange::RegisterTaxOfficeCsvReader(TaxOfficeCsvReader reader) {
    csvReader() = reader ? std::move(reader) : TaxOfficeCsvReader(readTaxOfficeFile);
}

SO_KeyChange::SO_KeyChange() : Form("SO_KeyChange", "標準地番号一括変換") {
    setDialog(true);
    setSize(12000, 8400);
    Label1.add(0).setCaption("標準地番号一括変換");
    Label1[0].setFont(Label1[0].fontName(), 14, true);
    Label1.add(1).setCaption(
        "※変更したい標準地番号を変更後の標準地番号欄に入力し、「変換開始」をクリックしてください。印は自動的に付きます。");
    Label1[1].setWordWrap(true);
    Check1.setCaption("直接法の宅地番号も変更する。");
    Check1.setValue(1);
    static const char* const captions[] = {"変更後の標準地番号取得", "全行表示", "選択中の行のみ表示", "全ON", "全OFF"};
    for (int i = 0; i < 5; ++i) SSCommand1.add(i).setCaption(captions[i]);
    SSPanel1.add(0);
    Label1.add(2).setCaption("←税務署ＣＳＶとの比較");
    Label1[2].setParent(&SSPanel1[0]);
    row({&Label1[2]}, &SSPanel1[0]);
    Command1.add(0).setCaption("変換開始");
    Command1.add(1).setCaption("閉じる");
    for (int i : {0, 1}) Command1[i].setSize(1500, 420);
    CSMeter1.setVisible(false);

    auto& g = vaSpread1.add(0);
    g.setMaxCols(7);
    g.setMaxRows(0);
    static const char* const headers[] = {"", "印", "現在の標準地番号", "所在", "複写", "変更後の標準地番号", "所在", "消去"};
    for (int c = 1; c <= 7; ++c) g.SetText(c, 0, headers[c]);
    static const double widths[] = {0, 4, 24, 30, 6, 24, 30, 6};
    for (int c = 1; c <= 7; ++c) g.setColWidth(c, widths[c]);
    g.setRow(-1);
    g.setCol(kMark);
    g.setCellType(forms::CellTypeCheckBox);
    g.setTypeCheckCenter(true);
    for (int c : {kCurrent, kPlace, kNewPlace}) {
        g.setCol(c);
        g.setLock(true);
    }
    g.setCol(kCopy);
    g.setCellType(forms::CellTypeButton);
    g.setTypeButtonText("複写");
    g.setCol(kClear);
    g.setCellType(forms::CellTypeButton);
    g.setTypeButtonText("消去");
    g.setCol(kNew);
    g.setCellType(forms::CellTypeEdit);
    g.setTypeMaxEditLen(kNumberLength);
    g.setTypeMaxEditLenChars(true);
    g.setEditEnterAction(0);

    for (forms::Control* c : std::initializer_list<forms::Control*>{&Label1[0], &Label1[1]}) c->setParent(&SSPanelTop);
    row({&Label1[0]}, &SSPanelTop);
    row({&Label1[1]}, &SSPanelTop);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&CSMeter1, &Command1[0], &Command1[1]})
        c->setParent(&SSPanelButton);
    row({&CSMeter1, forms::stretch(), &Command1[0], &Command1[1]}, &SSPanelButton);
    row({&SSPanelTop});
    row({&Check1, forms::stretch(), &SSCommand1[0], &SSPanel1[0], &SSCommand1[1], &SSCommand1[2], &SSCommand1[3],
         &SSCommand1[4]});
    {
        forms::LayoutItem grid;
        grid.control = &g;
        row(std::vector<forms::LayoutItem>{grid}, nullptr, true);
    }
    row({&SSPanelButton});

    g.onButtonClicked = [this](int col, int row, bool) {
        auto& grid = vaSpread1[0];
        if (col == kCopy) {
            grid.SetText(kNew, row, grid.GetText(kCurrent, row));
        } else if (col == kClear) {
            grid.SetText(kNew, row, "");
            grid.SetText(kNewPlace, row, "");
        }
    };
    g.onKeyDown = [this](int& key, int) {
        if (key != forms::vbKeyReturn) return;
        auto& grid = vaSpread1[0];
        key = 0;  // the active cell stays and opens for editing
        grid.setEditMode(true);
        Mst_Disp(grid.ActiveCol(), grid.ActiveRow());
    };
    g.onLeaveCell = [this](int col, int row, int, int, bool&) { Mst_Disp(col, row); };
    SSCommand1.onClick([this](int i) {
        switch (i) {
        case 0: ImportTaxOfficeCsv(); break;
        case 1: ShowMarkedRowsOnly(false); break;
        case 2: ShowMarkedRowsOnly(true); break;
        case 3: SetAllMarks(true); break;
        case 4: SetAllMarks(false); break;
        default: break;
        }
    });
    Command1.onClick([this](int i) {
        if (i == 0) {
            if (!running_) StartConversion();
        } else if (running_) {
            stop_ = true;  // taken at the next step; nothing is written then
        } else {
            Unload();
        }
    });
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        QvGlobal::CenterForm(*this);
    };
    onQueryUnload = [this](bool& cancel, int) {
        if (!running_) return;
        stop_ = true;
        cancel = true;
    };
}

void SO_KeyChange::ZpfResize() {}

void SO_KeyChange::Disp(int mode) {
    mode_ = mode;
    SSCommand1[1].setVisible(true);
    SSCommand1[2].setVisible(true);
    if (mode == 1) {
        LOAD_SO_02();
        SSCommand1[1].setVisible(false);
        SSCommand1[2].setVisible(false);
    } else if (mode == 2) {
        LoadFromWorksheetGrid("SO_OPT_04");
    } else if (mode == 8) {
        LoadFromWorksheetGrid("SO_OPT_08");
    } else if (mode == 11 || mode == 99) {
        LoadFromWorksheetGrid("SO_OPT_11");
    }
    ZpfResize();
    Show(true);
}

void SO_KeyChange::LOAD_SO_02() {
    auto& g = vaSpread1[0];
    g.setMaxRows(0);
    g.setColHiddenAt(kPlace, true);
    g.setColHiddenAt(kNewPlace, true);
    SSCommand1[0].setVisible(false);
    SSPanel1[0].setVisible(false);
    Check1.setVisible(true);
    const std::string path = store::valuationFilePath("SO_02.MDB");
    if (!QvGlobal::FileExists(path)) return;
    dao::Database db = dao::Database::open(path);
    auto rs = db.openRecordset("SELECT * FROM 主テーブル ORDER BY 整理番号, 標準地番号");
    g.setReDraw(false);
    int n = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        g.setMaxRows(++n);
        g.SetText(kCurrent, n, rs["標準地番号"].isNull() ? std::string() : rs["標準地番号"].toText());
    }
    db.close();
    g.setActiveCell(1, 1);
    g.setReDraw(true);
    g.Refresh();
}

forms::Form* SO_KeyChange::sourceForm(const std::string& formName) const {
    for (forms::Form* f : forms::loadedForms())
        if (f != this && f->name() == formName) return f;
    return nullptr;
}

forms::Grid* SO_KeyChange::sourceGrid(const std::string& formName) const {
    forms::Form* f = sourceForm(formName);
    if (!f) return nullptr;
    forms::Control* c = f->find("vaSpread1", 0);
    if (!c) c = f->find("vaSpread1", -1);
    return dynamic_cast<forms::Grid*>(c);
}

void SO_KeyChange::LoadFromWorksheetGrid(const std::string& formName) {
    auto& g = vaSpread1[0];
    const bool withPlaces = mode_ == 11 || mode_ == 99;
    g.setColHiddenAt(kPlace, !withPlaces);
    g.setColHiddenAt(kNewPlace, !withPlaces);
    SSCommand1[0].setVisible(withPlaces);
    SSPanel1[0].setVisible(withPlaces);
    SSCommand1[0].setEnabled(true);
    Check1.setVisible(false);
    forms::Grid* source = sourceGrid(formName);
    if (!source) return;
    g.setMaxRows(source->MaxRows());
    for (int r = 1; r <= g.MaxRows(); ++r)
        for (int c = 1; c <= 7; ++c)
            if (c != kCopy && c != kClear) g.SetText(c, r, "");
    for (int r = 1; r <= g.MaxRows(); ++r) {
        g.SetText(kCurrent, r, source->GetText(2, r));
        if (withPlaces) g.SetText(kPlace, r, text::toWide(source->GetText(4, r)));
    }
}

void SO_KeyChange::SetAllMarks(bool on) {
    auto& g = vaSpread1[0];
    g.setReDraw(false);
    for (int r = 1; r <= g.MaxRows(); ++r) {
        if (on && g.rowHidden(r)) continue;
        g.SetText(kMark, r, on ? "1" : "0");
    }
    g.setReDraw(true);
}

void SO_KeyChange::ShowMarkedRowsOnly(bool on) {
    auto& g = vaSpread1[0];
    g.setReDraw(false);
    for (int r = 1; r <= g.MaxRows(); ++r) g.setRowHiddenAt(r, on && g.GetText(kMark, r) != "1");
    g.setReDraw(true);
}

void SO_KeyChange::MarkDraggedRows(int row) {
    auto& g = vaSpread1[0];
    if (g.ActiveCol() != kMark) return;
    for (int r = g.ActiveRow(); r <= row && r <= g.MaxRows(); ++r)
        if (g.GetText(kMark, r) != "1") g.SetText(kMark, r, "1");
}

std::string SO_KeyChange::trimmedNew(int row) { return KELMAR::TrimBlanks(vaSpread1[0].GetText(kNew, row)); }

void SO_KeyChange::StartConversion() {
    auto& g = vaSpread1[0];
    for (int r = 1; r <= g.MaxRows(); ++r) g.SetText(kMark, r, "0");
    int marked = 0;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        const std::string now = KELMAR::TrimBlanks(g.GetText(kCurrent, r));
        const std::string next = trimmedNew(r);
        if (next.empty() || next == now) continue;
        g.SetText(kMark, r, "1");
        ++marked;
    }
    if (marked == 0) {
        forms::MsgBox("変換可能な番号はありませんでした。", forms::vbExclamation);
        return;
    }
    if (forms::MsgBox("印のついている宅地のみ変換しても良いですか？", forms::vbYesNo | forms::vbQuestion) != forms::vbYes)
        return;
    switch (mode_) {
    case 1: Henkan_SO_02(); break;
    case 2: Henkan_SO_OPT_04(); break;
    case 8: Henkan_SO_OPT_08(); break;
    case 11:
    case 99: Henkan_SO_OPT_11(); break;
    default: break;
    }
}

void SO_KeyChange::setRunning(bool on) {
    running_ = on;
    stop_ = false;
    Command1[0].setEnabled(!on);
    Command1[1].setCaption(on ? "中止" : "閉じる");
    CSMeter1.setValue(0);
    CSMeter1.setVisible(on);
}

void SO_KeyChange::Henkan_SO_02() {
    auto& g = vaSpread1[0];
    std::vector<store::LandNumberChangeRow> rows;
    std::vector<int> gridRows;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        if (g.GetText(kMark, r) != "1") continue;
        rows.push_back({g.GetText(kCurrent, r), trimmedNew(r)});
        gridRows.push_back(r);
    }
    store::LandNumberChangeHooks hooks;
    hooks.refused = [](std::size_t, const std::string& number) {
        forms::MsgBox(number + " " + "は既に存在しているので変換できませんでした。", forms::vbExclamation);
    };
    hooks.removeLeftovers = [](std::size_t, const std::string& number, const std::vector<std::string>& files) {
        std::string list;
        for (const auto& f : files) list += "\r\n　" + f;
        return forms::MsgBox(number + " の標準地のデータが次のファイルに残っています。" + list +
                                 "\r\n\r\n残っているデータを削除して変換しますか？\r\n（[いいえ]でこの行は変換しません）",
                             forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) == forms::vbYes;
    };
    hooks.progress = [this](int done, int total) {
        CSMeter1.setRange(0, total);
        CSMeter1.setValue(done);
        forms::DoEvents();
        return !stop_;
    };
    setRunning(true);
    const auto result = store::ChangeLandNumbers(store::valuationFileFolder(), rows, Check1.checked(), hooks);
    setRunning(false);
    if (result.failed) {
        forms::MsgBox("標準地番号を変換できませんでした。ファイルは変更していません。\r\n" + result.message, forms::vbCritical);
        return;
    }
    if (result.stopped) {
        forms::MsgBox("中止しました。ファイルは変更していません。", forms::vbInformation);
        return;
    }
    for (std::size_t i : result.convertedRows) {
        const int r = gridRows[i];
        g.SetText(kMark, r, "0");
        g.SetText(kCurrent, r, rows[i].newNumber);  // the land's number now
    }
    forms::MsgBox(count3(result.converted) + "件変換しました。", forms::vbInformation);
}

void SO_KeyChange::convertWorksheet(const std::string& formName, int refColumn) {
    auto& g = vaSpread1[0];
    forms::Grid* sheet = sourceGrid(formName);
    int count = 0;
    for (int r = 1; r <= g.MaxRows() && sheet; ++r) {
        if (g.GetText(kMark, r) != "1") continue;
        const std::string old = g.GetText(kCurrent, r);
        const std::string next = trimmedNew(r);
        if (KELMAR::TrimBlanks(old) == next) continue;
        ++count;
        sheet->SetText(2, r, next);
        if (refColumn > 0)
            for (int k = 1; k <= sheet->MaxRows(); ++k)
                if (sheet->GetText(refColumn, k) == old) sheet->SetText(refColumn, k, next);
        g.SetText(kMark, r, "0");
    }
    forms::MsgBox(count == 0 ? std::string("変換対象データがありません。") : count3(count) + "件変換しました。",
                  forms::vbInformation);
}

void SO_KeyChange::Henkan_SO_OPT_04() { convertWorksheet("SO_OPT_04", 12); }

void SO_KeyChange::Henkan_SO_OPT_08() { convertWorksheet("SO_OPT_08", 0); }

void SO_KeyChange::Henkan_SO_OPT_11() {
    auto& g = vaSpread1[0];
    forms::Grid* sheet = sourceGrid("SO_OPT_11");
    struct Change {
        int row;
        std::string old, next;
    };
    std::vector<Change> changes;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        if (g.GetText(kMark, r) != "1") continue;
        const std::string old = g.GetText(kCurrent, r);
        const std::string next = trimmedNew(r);
        if (KELMAR::TrimBlanks(old) != next) changes.push_back({r, old, next});
    }
    // The history database first, in one transaction: a refusal there leaves the grid as well.
    const std::string history = store::valuationFilePath("SO_OPT_11_H.MDB");
    if (!changes.empty() && QvGlobal::FileExists(history)) {
        try {
            dao::Database db = dao::Database::open(history);
            db.beginTrans();
            try {
                for (const auto& c : changes)
                    for (const char* table : {"主テーブル", "サブテーブル"})
                        db.execute(std::string("UPDATE ") + table + " SET 標準地番号 = ? WHERE 標準地番号 = ?",
                                   {c.next, c.old});
                db.commitTrans();
            } catch (...) {
                db.rollback();
                throw;
            }
        } catch (const std::exception& e) {
            forms::MsgBox("標準地番号を変換できませんでした。変更していません。\r\n[" + history + "]\r\n" + forms::errorWords(e),
                          forms::vbCritical);
            return;
        }
    }
    for (const auto& c : changes) {
        if (sheet) {
            sheet->SetText(2, c.row, c.next);
            for (int k = 1; k <= sheet->MaxRows(); ++k)
                if (sheet->GetText(27, k) == c.old) sheet->SetText(27, k, c.next);
        }
        g.SetText(kMark, c.row, "0");
    }
    const int count = static_cast<int>(changes.size());
    forms::MsgBox(count == 0 ? std::string("変換対象データがありません。") : count3(count) + "件変換しました。",
                  forms::vbInformation);
}

void SO_KeyChange::ImportTaxOfficeCsv() {
    if (!csvReader()) return;
    std::string folder, file;
    if (mode_ == 99) {
        if (forms::Form* wizard = sourceForm("SO_WizOpt11_IN"))
            if (auto* box = dynamic_cast<forms::TextBox*>(wizard->find("ImText1", 0))) {
                const std::string path = box->text();
                const auto slash = path.rfind('/');
                folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
                file = slash == std::string::npos ? path : path.substr(slash + 1);
            }
    }
    const std::string path = SOU_SOUZO::ShowOpenFileDialog("CSVファイルを指定して下さい。", folder,
                                                           "CSVﾌｧｲﾙ(*.CSV)|*.CSV|すべてのﾌｧｲﾙ(*.*)|*.*", file);
    if (path.empty()) return;
    if (!QvGlobal::FileExists(path)) {
        forms::MsgBox("ファイルが存在しません。", forms::vbExclamation);
        return;
    }
    const auto records = csvReader()(path);
    if (!records) return;
    auto& g = vaSpread1[0];
    const int rows = g.DataRowCnt();
    for (const auto& rec : *records) {
        for (int r = 1; r <= rows; ++r) {
            if (g.GetText(kPlace, r) != rec.location) continue;
            if (g.GetText(kCurrent, r) != rec.number) {
                g.SetText(kNew, r, rec.number);
                g.SetText(kNewPlace, r, rec.location);
                g.SetText(kMark, r, "1");
                g.setRowHiddenAt(r, false);
            }
            break;  // only the first row of that location
        }
    }
    forms::MsgBox("同じ所在の標準宅地で番号の違うものだけを抽出しました。\r\n\r\n[選択中の行のみ表示]ボタンをクリックすると、\r\n"
                  "該当した行が表示されます。\r\n",
                  forms::vbInformation);
}
