#include "exchange/opinion/SO_WizOpt11_OUT.h"

#include <cmath>
#include <exception>
#include <filesystem>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/window_pos.h"
#include "core/grid/kelmar_controls.h"
#include "opinion/SO_OPT_11.h"
#include "opinion/older_worksheets.h"
#include "output/print_v7_text.h"
#include "platform/dao/security.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "platform/shell/files.h"
#include "platform/shell/safe_file.h"
#include "platform/xlsx/office.h"
#include "platform/xlsx/xlsx.h"
#include "store/store_helpers.h"
#include "platform/shell/replacement.h"

namespace opinion_exchange {

namespace {

const std::vector<std::string> kWorkbookSteps = {"更新するExcelファイルを指定します。", "更新する項目を選択します。", "準備完了！"};
constexpr char kShippedWorkbookPassword[] = "qentam7391";
constexpr const char* kExcelFilter = "ｴｸｾﾙﾌｧｲﾙ(*.XLS)|*.XLS|すべてのﾌｧｲﾙ(*.*)|*.*";

std::string upperExtension(const std::string& path) {
    std::string e = std::filesystem::path(path).extension().string();
    for (char& c : e)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return e;
}

bool samePath(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec)) return std::filesystem::equivalent(a, b, ec);
    return a == b;
}

}  // namespace

std::string DefaultWorkbookPassword() {
    const std::string sealed = QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + "KelmarXlsKey.dat";
    try {
        if (auto p = dao::readPasswordFile(sealed); p && !p->empty()) return *p;
    } catch (const std::exception&) {
        // An unreadable file: the shipped password still opens the tax office's workbooks.
    }
    return kShippedWorkbookPassword;
}

WorkbookWizard::WorkbookWizard(const std::string& name, bool farmland)
    : StepWizard(name, "エクセル作成ウイザード", kWorkbookSteps), farmland_(farmland) {
    build();
}

forms::Control* WorkbookWizard::enterTarget(int i) {
    const int next = i == 3 ? 5 : i + 1;
    if (next <= 5 && ImText1.exists(next) && !(farmland_ && next == 5)) return &ImText1[next];
    return &ImText1[i];
}

std::string WorkbookWizard::settingsFile() const {
    return QvGlobal::AddPathSeparator(core::openFile().CurrentFileFolder) + "Kelmar.ini";
}

std::string WorkbookWizard::passwordFile() const {
    return QvGlobal::AddPathSeparator(core::openFile().CurrentFileFolder) + name() + ".key";
}

void WorkbookWizard::build() {
    setSize(9145, farmland_ ? 8160 : 9435);
    lblTitle[0].setCaption(farmland_ ? "Excel作成ウイザード（農地）" : "Excel作成ウイザード（宅地）");
    for (int i = 0; i < stepCount(); ++i) row({&lblStep[i], forms::stretch()}, &PanWiz[i]);
    auto label = [&](int i, const char* t) {
        Label1.add(i).setCaption(t);
        return &Label1[i];
    };
    // Step 1
    for (int i = 0; i < 6; ++i) ImText1.add(i);
    ImText1[2].setPassword(true);
    Command1.add(0).setCaption("参照(&R)...");
    Command1.add(1).setCaption("参照(&R)...");
    Command1.add(2).setCaption("↓ファイル名複写");
    row({label(0, "更新元のExcelファイルの指定"), forms::stretch()}, &PanWiz[0]);
    row({forms::grow(ImText1[0]), &Command1[0]}, &PanWiz[0]);
    row({&Command1[2], forms::stretch()}, &PanWiz[0]);
    row({label(1, "更新後のExcelファイルの指定"), forms::stretch()}, &PanWiz[0]);
    row({forms::grow(ImText1[1]), &Command1[1]}, &PanWiz[0]);
    row({forms::caption("パスワード", 1400), &ImText1[2], forms::stretch()}, &PanWiz[0]);
    static const char* const notes[] = {"※更新元のＥｘｃｅｌファイルのバックアップを", "各自でとってください。",
                                        "バックアップを取っている場合は、更新元と更新後", "のファイル指定は同じです。",
                                        "※この機能は、Excelがインストールされていないパソコンでは、", "正常に動作しません。"};
    for (int i = 0; i < 6; ++i) row({label(2 + i, notes[i]), forms::stretch()}, &PanWiz[0]);
    // Step 2
    row({label(8, "当システムよりExcelに更新を行う項目は、以下の項目です。"), forms::stretch()}, &PanWiz[1]);
    row({label(9, "更新の必要がない項目は、チェックを外してください。"), forms::stretch()}, &PanWiz[1]);
    Frame1.add(0).setCaption("意見調書");
    struct Item {
        int index;
        const char* caption;
        bool ticked;
    };
    const std::vector<Item> items =
        farmland_ ? std::vector<Item>{{0, "本年意見価格", true}, {1, "付近の宅地に対する割合", true}, {2, "変動率（年間）", true}, {3, "予想売買価格", true}}
                  : std::vector<Item>{{0, "本年意見価格", true},           {1, "借地権割合", true},
                                      {7, "前年意見価格", false},          {2, "変動率（上期/下期/年間）", true},
                                      {3, "予想売買価格", true},           {4, "枝の主要標準地との格差", false},
                                      {5, "枝の借地権割合", false}};
    for (const auto& it : items) {
        Check1.add(it.index).setCaption(it.caption);
        Check1[it.index].setValue(it.ticked ? 1 : 0);
        Check1[it.index].setParent(&Frame1[0]);
        row({&Check1[it.index], forms::stretch()}, &Frame1[0]);
        if (it.index == 7) row({forms::caption("", 300), label(10, "当ｼｽﾃﾑで全ての前年意見価格を手入力入力した場合のみ(通常はOFF)"), forms::stretch()}, &Frame1[0]);
    }
    row({forms::caption("ワークシート名", 1400), &ImText1[3], forms::stretch()}, &Frame1[0]);
    row({&Frame1[0]}, &PanWiz[1]);
    if (!farmland_) {
        Frame1.add(1).setCaption("評定根基");
        Check1.add(6).setCaption("評定根基を転送する(東京国税局)");
        Check1[6].setValue(1);
        Check1.add(8).setCaption("マイナス記号は△にする");
        Check1.add(9).setCaption("主要標準地区分が\"鑑\"、\"他\"でも公示地または基準地へ転送する");
        static const std::pair<int, const char*> methods[] = {{0, "条件格差を転送（街路+1、環境-3）"},
                                                               {5, "条件格差を転送（街+1、環▲3）"},
                                                               {1, "内訳を転送（接近性-3、流動性-1）"},
                                                               {2, "③その他で入力した文字を転送"},
                                                               {3, "その他欄は空欄にする。"},
                                                               {4, "内訳明細は、"}};
        for (const auto& [i, caption] : methods) Option1.add(i).setCaption(caption);
        for (auto& o : Option1) o.setParent(&Frame1[1]);
        Option1[0].setValue(true);
        for (int i : {6, 8, 9}) {
            Check1[i].setParent(&Frame1[1]);
            row({&Check1[i], forms::stretch()}, &Frame1[1]);
        }
        for (int i : {0, 5, 1, 2, 3}) row({&Option1[i], forms::stretch()}, &Frame1[1]);
        row({&Option1[4], &ImText1[5], label(11, "にまとめて転送　例：（環境等-15）"), forms::stretch()}, &Frame1[1]);
        row({forms::caption("ワークシート名", 1400), &ImText1[4], forms::stretch()}, &Frame1[1]);
        row({&Frame1[1]}, &PanWiz[1]);
    }
    Command1.add(3).setCaption("全てON");
    Command1.add(4).setCaption("全てOFF");
    row({&Command1[3], &Command1[4], forms::stretch()}, &PanWiz[1]);
    finishLayout();

    Command1.onClick([this](int i) {
        switch (i) {
        case 0: {
            const std::string p = SOU_SOUZO::ShowOpenFileDialog("更新元エクセルファイルを指定して下さい。", "", kExcelFilter, "");
            if (!p.empty() && QvGlobal::FileExists(p)) ImText1[0].setText(p);
            break;
        }
        case 1: {
            const std::string p = SOU_SOUZO::ShowSaveFileDialog("更新後エクセルファイルを指定して下さい。", "", kExcelFilter);
            if (!p.empty()) ImText1[1].setText(p);
            break;
        }
        case 2:
            if (forms::MsgBox("[更新元]のファイル名を[更新後]に複写しても良いですか",
                              forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) == forms::vbYes)
                ImText1[1].setText(ImText1[0].text());
            break;
        case 3:
        case 4:
            for (auto& c : Check1) c.setValue(i == 3 ? 1 : 0);
            break;
        default: break;
        }
    });
    ImText1.onKeyPress([this](int i, int& key) {
        if (key != 13 || i == 4 || i > 5) return;
        key = 0;
        if (forms::Control* next = enterTarget(i); next != &ImText1[i]) next->setFocus();
    });
    // Enter walks the series of boxes; the last of it keeps the focus (Tab reads the form).
    enterOrder = [this](const forms::Control& from) -> forms::Control* {
        if (from.name() != "ImText1" || from.index() == 4 || from.index() > 5) return nullptr;
        return enterTarget(from.index());
    };
    onLoad = [this] {
        core::session().BatchRunning = 1;
        MduWnd::RestoreWindowPos(*this, true);
        readSettings();
    };
    onUnload = [this] {
        MduWnd::SaveWindowPos(*this, true);
        saveSettings();
        core::session().BatchRunning = 0;
    };
}

void WorkbookWizard::readSettings() {
    const std::string file = settingsFile(), section = name();
    auto read = [&](const std::string& key) { return QvGlobal::ReadIni(section, key, file); };
    ImText1[0].setText(read("元フルパス"));
    ImText1[1].setText(read("後フルパス"));
    // The password from its sealed file, sealed for the office that shares the file's folder; a
    // plain one an older version left under the key is still taken (and sealed when the wizard
    // closes). A sealed file that does not open here (sealed under another database password) is
    // the office's: neither replaced by another password nor sealed over, and the user is told so.
    std::string password;
    sealedUnreadable_ = false;
    try {
        if (auto p = dao::readPasswordFile(passwordFile(), dao::Sealing::Office)) password = *p;
    } catch (const std::exception&) {
        sealedUnreadable_ = true;
    }
    if (sealedUnreadable_) {
        ImText1[2].setText("");
        forms::MsgBox("パスワードのファイルを開けません。\n" + passwordFile() +
                          "\nデータベースのパスワードがこのファイルを保存したときと違うか、ファイルが壊れています。"
                          "ファイルはそのままにし、ここで入力するパスワードは保存しません。",
                      forms::vbExclamation);
    } else {
        if (password.empty()) password = read("パスワード");
        ImText1[2].setText(password.empty() ? DefaultWorkbookPassword() : password);
    }
    const std::string main = read("主要シート名"), sub = read("評定根基シート名"), name5 = read("まとめ名");
    ImText1[3].setText(main.empty() ? "テーブル" : main);
    ImText1[4].setText(sub.empty() ? "評定根基テーブル" : sub);
    ImText1[5].setText(name5.empty() ? "環境等" : name5);
    for (auto& c : Check1)
        if (read("Check1(" + std::to_string(c.index()) + ")") == "1") c.setValue(1);
    for (auto& o : Option1)
        if (read("Option1(" + std::to_string(o.index()) + ")") == "1") o.setValue(true);
}

void WorkbookWizard::saveSettings() {
    const std::string file = settingsFile(), section = name();
    auto w = [&](const std::string& key, const std::string& v) { QvGlobal::WriteIni(section, key, file, v); };
    w("元フルパス", ImText1[0].text());
    w("後フルパス", ImText1[1].text());
    // Sealed, never in the settings file: the key only says where it is. The office's file that
    // did not open stays as it was.
    if (!sealedUnreadable_ && dao::writePasswordFile(passwordFile(), ImText1[2].text(), nullptr, dao::Sealing::Office))
        w("パスワード", "");
    w("主要シート名", ImText1[3].text());
    w("評定根基シート名", ImText1[4].text());
    w("まとめ名", ImText1[5].text());
    for (auto& c : Check1) w("Check1(" + std::to_string(c.index()) + ")", c.checked() ? "1" : "0");
    for (auto& o : Option1) w("Option1(" + std::to_string(o.index()) + ")", o.value() ? "1" : "0");
}

void WorkbookWizard::Disp(forms::Form& worksheet) {
    sheet_ = dynamic_cast<SO_OPT_11*>(&worksheet);
    ShowStep(0);
    Show(true);
}

int WorkbookWizard::method() const {
    for (const auto& o : Option1)
        if (o.value()) return o.index();
    return -1;
}

bool WorkbookWizard::checkStep(int n) {
    auto refuse = [](const char* why) {
        forms::MsgBox(why, forms::vbExclamation);
        return false;
    };
    if (n == 0) {
        if (ImText1[0].text().empty() || !QvGlobal::FileExists(ImText1[0].text()))
            return refuse("更新元ファイルが指定されていないか存在しません。");
        if (ImText1[1].text().empty()) return refuse("更新後ファイルが指定されていません。");
        if (ImText1[2].text().empty()) return refuse("パスワードが指定されていません。");
        // The engine encrypts only the Excel 97-2003 format: another kind would be written open.
        const std::string ext = upperExtension(ImText1[1].text());
        if (ext == ".XLSX" || ext == ".XLSM")
            return refuse("パスワード付きで保存できるのは.xls形式だけです。\n更新後ファイルを.xlsにしてください。");
    }
    if (n == 1) {
        const int items[] = {0, 1, 7, 2, 3, 4, 5};
        bool anyItem = false;
        for (int i : items)
            if (Check1.exists(i) && Check1[i].checked()) anyItem = true;
        const bool breakdown = !farmland_ && Check1[6].checked();
        if (!anyItem && !breakdown) return refuse("更新する項目が指定されていません。");
        if (anyItem && KELMAR::TrimBlanks(ImText1[3].text()).empty()) return refuse("主要標準地のワークシート名が指定されていません。");
        if (breakdown) {
            if (KELMAR::TrimBlanks(ImText1[4].text()).empty()) return refuse("評定根基のワークシート名が指定されていません。");
            if (method() < 0) return refuse("評定根基の場所的修正の出力方法が指定されていません。");
            if (method() == 4 && KELMAR::TrimBlanks(ImText1[5].text()).empty())
                return refuse("評定根基の場所的まとめ名が指定されていません。");
        }
    }
    return true;
}

std::string WorkbookWizard::BreakdownText(int row) const {
    const auto& g = sheet_->vaSpread1;
    auto c = [&](int col) { return opinion::CellNumber(g.GetText(col, row)); };
    auto join = [](std::string& out, const std::string& part) { out += (out.empty() ? "" : "、") + part; };
    std::string out;
    switch (method()) {
    case 0:
    case 5: {
        static const char* const longLabels[] = {"街路", "交通", "環境", "行政", "その他"};
        static const char* const shortLabels[] = {"街", "交", "環", "行", "他"};
        const bool mark = method() == 5;
        for (int i = 0; i < 5; ++i) {
            const double v = c(30 + i);
            if (v == 0) continue;
            join(out, std::string(mark ? shortLabels[i] : longLabels[i]) +
                          (mark ? PRINT_V7::FormatSignedRateMark(v, 1, Check1[8].checked() ? 0 : -1) : PRINT_V7::FormatSignedRate(v, 1)));
        }
        break;
    }
    case 1:
        for (int k = 0; k < 10; ++k) {
            const int b = 39 + 3 * k;
            const std::string condition = g.GetText(b, row), item = g.GetText(b + 1, row);
            const double v = opinion::CellNumber(g.GetText(b + 2, row));
            if (condition.empty() && item.empty() && v == 0) continue;
            join(out, item + PRINT_V7::FormatSignedRate(v, 1));
        }
        break;
    case 2: out = g.GetText(38, row); break;
    case 4:
        if (c(35) != 0 && c(35) != 100) out = ImText1[5].text() + " " + PRINT_V7::FormatSignedRate(c(35) - 100, 1);
        break;
    default: break;
    }
    return out;
}

void WorkbookWizard::runJob() {
    stopped_ = false;
    forms::BusyPointer busy;
    SetStatusText("");
    SetProgressRange(0, 100, 0);
    UpdateWorkbook();
    if (stopped_) {
        SetStatusText("中止しました。");
        requestStop();
    }
    SetStatusText("");
}

bool WorkbookWizard::UpdateWorkbook() {
    if (!sheet_) return false;
    const std::string source = ImText1[0].text(), target = ImText1[1].text(), password = ImText1[2].text();
    if (!QvGlobal::FileExists(source)) {
        noteFailure("更新元ファイル[" + source + "]が見つかりません。");
        return false;
    }
    std::unique_ptr<xlsx::Workbook> book;
    try {
        book = xlsx::openWorkbook(source, password);
    } catch (const xlsx::OfficeError& e) {
        if (e.kind() == xlsx::OfficeError::Password) noteFailure("パスワードが違いますので、入力しなおしてください。");
        else noteFailure("Excelの起動に失敗しました。\n" + std::string(e.what()));
        return false;
    } catch (const std::exception& e) {
        noteFailure("Excelの起動に失敗しました。\n" + std::string(e.what()));
        return false;
    }
    const std::string mainSheet = ImText1[3].text(), subSheet = ImText1[4].text();
    if (!book->hasSheet(mainSheet)) {
        noteFailure("意見調書のシートが開けません。");
        return false;
    }
    const bool breakdown = !farmland_ && Check1[6].checked() && book->hasSheet(subSheet);
    auto& g = sheet_->vaSpread1;
    auto number = [&](int col, int row) { return xlsx::CellValue(opinion::CellNumber(g.GetText(col, row))); };
    auto ticked = [&](int row) { return row > 0 && g.GetText(1, row) == "1"; };
    auto checked = [&](int i) { return Check1.exists(i) && Check1[i].checked(); };
    struct Item {
        int check, from, to;
    };
    const std::vector<Item> items = farmland_ ? std::vector<Item>{{0, 7, 14}, {1, 14, 15}, {2, 11, 18}, {3, 12, 21}}
                                              : std::vector<Item>{{0, 7, 12}, {1, 14, 13}, {7, 6, 14}, {2, 9, 17},
                                                                  {2, 10, 18}, {2, 11, 19}, {3, 12, 24}};
    try {
        const int last = book->lastRow(mainSheet);
        SetProgressRange(1, last, 1);
        for (int r = 2; r <= last; ++r) {
            // 中止 stops here: nothing has been written to the target yet.
            forms::DoEvents();
            if (CheckStop()) {
                stopped_ = true;
                return false;
            }
            StepProgress();
            const std::string land = book->text(mainSheet, xlsx::cellName(r, 4));
            const int w = static_cast<int>(sheet_->GetHyojuntiRow(land, false));
            if (ticked(w) && !g.GetText(2, w).empty()) {
                for (const auto& it : items)
                    if (checked(it.check)) book->setValue(mainSheet, xlsx::cellName(r, it.to), number(it.from, w));
                if (breakdown) {
                    auto put = [&](int col, const xlsx::CellValue& v) { book->setValue(subSheet, xlsx::cellName(r, col), v); };
                    auto orEmpty = [&](int col, int row) -> xlsx::CellValue {
                        const double v = opinion::CellNumber(g.GetText(col, row));
                        if (v == 0) return std::monostate{};
                        return v;
                    };
                    put(1, land);
                    const std::string kind = g.GetText(18, w);
                    const bool published = kind.find("公") != std::string::npos || kind.find("基") != std::string::npos;
                    const int base = published ? w : static_cast<int>(sheet_->GetOyaRow(g.GetText(27, w), Check1[9].checked()));
                    for (int k = 0; k < 4; ++k) put(2 + k, base > 0 ? orEmpty(22 + k, base) : xlsx::CellValue(std::monostate{}));
                    if (published) {
                        for (int col = 6; col <= 9; ++col) put(col, std::monostate{});
                    } else {
                        put(6, orEmpty(28, w));
                        put(7, orEmpty(35, w));
                        put(8, orEmpty(36, w));
                        put(9, BreakdownText(w));
                    }
                }
            }
            if (farmland_) continue;
            for (int k = 1; k <= 7; ++k) {
                const std::string branch = book->text(mainSheet, xlsx::cellName(r, 20 + 5 * k));
                if (branch.empty()) continue;
                const int b = static_cast<int>(sheet_->GetHyojuntiRow(branch, false));
                if (!ticked(b)) continue;
                if (checked(4)) book->setValue(mainSheet, xlsx::cellName(r, 23 + 5 * k), number(16, b));
                if (checked(5)) book->setValue(mainSheet, xlsx::cellName(r, 24 + 5 * k), number(14, b));
            }
        }
    } catch (const std::exception& e) {
        // Any other failure of the update: the workbook goes unsaved, the target is untouched.
        noteFailure("意見調書を更新できません。\n" + std::string(e.what()));
        return false;
    }
    // Writing over the source workbook itself: its unchanged copy is kept as "<name>.bak" first.
    if (samePath(source, target)) {
        std::string why;
        if (shell::replaceByCopy(source, source + ".bak", &why) != 0) {
            noteFailure("更新元ファイルの控えを作れません。\n" + why);
            return false;
        }
        noteWritten("更新元ファイルの控え[" + source + ".bak]");
    }
    try {
        xlsx::saveWorkbook(*book, target, password);
    } catch (const std::exception& e) {
        noteFailure("更新後のファイルを閉じて、再実行を行ってください。\n" + std::string(e.what()));
        return false;
    }
    noteWritten("ファイル[" + target + "]");
    return true;
}

}  // namespace opinion_exchange
