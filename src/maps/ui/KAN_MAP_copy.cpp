// KAN_MAP_copy: the drawing backup window and its run.
#include "maps/ui/KAN_MAP_copy.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "cases/development/case_map_images.h"
#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/file_ops.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/cls_text_file.h"
#include "core/db/backup_sets.h"
#include "core/db/kelmar_db.h"
#include "core/db/work_files.h"
#include "core/grid/kelmar_controls.h"
#include "maps/ui/KAN_MAP.h"
#include "maps/ui/drawing_files.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/shell/files.h"
#include "platform/text/decimal_text.h"
#include "store/creator.h"
#include "platform/shell/safe_file.h"

namespace maps::ui {

std::function<void(const std::string&)> KAN_MAP_copy::FolderViewer;

namespace {

// A step of the run that failed; the retry question names its number.
struct RunError : std::runtime_error {
    RunError(int n, const std::string& what) : std::runtime_error(what), number(n) {}
    int number;
};

// The user stopped the run (and confirmed it) before anything reached the destination.
struct Stopped {};

// Same place on disk: both spelt as found, without a trailing separator.
std::string canonical(const std::string& path) {
    std::string p = shell::resolveCase(path);
    while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
    return p;
}

bool isSameOrAbove(const std::string& folder, const std::string& inner) {
    if (inner.empty()) return false;
    const std::string f = canonical(folder), i = canonical(inner);
    return i == f || (i.size() > f.size() && i.compare(0, f.size(), f) == 0 && (i[f.size()] == '/' || f == "/"));
}

}  // namespace

std::string DrawingWorkFolder() { return QvGlobal::AddPathSeparator(KELMAR::RunWorkFolder("TMP")); }

bool HoldsProgramData(const std::string& folder) {
    const auto& f = core::folders();
    for (const std::string& inner :
         {f.ValuationRootFolder, f.ProgramFolder, f.CaseMasterFolder, store::valuationFileFolder(), DrawingWorkFolder()})
        if (isSameOrAbove(folder, inner)) return true;
    // A numbered folder of the valuation root is a valuation file; anything inside it is part of one.
    const std::string root = canonical(f.ValuationRootFolder), inner = canonical(folder);
    if (root.empty() || !isSameOrAbove(root, inner) || inner == root) return false;
    std::string first = inner.substr(root.size() + (root == "/" ? 0 : 1));
    first = first.substr(0, first.find('/'));
    return !first.empty() && std::all_of(first.begin(), first.end(), [](char c) { return c >= '0' && c <= '9'; });
}

KAN_MAP_copy::KAN_MAP_copy() : Form("KAN_MAP_copy", "事例地の図面ファイル保存") {
    setSize(7200, 3400);
    Label3.setCaption("事例地の図面ファイル保存");
    Label1.add(2).setCaption("保存先：");
    cmdExp.add(0).setCaption("表示");
    cmdExp[0].setToolTip("フォルダ／ドライブの内容を表示します");
    CSCmdBtn1.add(0).setCaption("複写開始");
    CSCmdBtn1.add(5).setCaption("参照");
    CSCmdBtn1.add(1).setCaption("キャンセル");
    CSCmdBtn1.onClick([this](int i) {
        if (i == 0) COPY_START();
        if (i == 5) browse();
        if (i == 1) {
            // During the run it asks the run to stop; the run says what came of it.
            if (isRunning()) stopAsked_ = true;
            else Unload();
        }
    });
    onCloseDuringRun = [this] { stopAsked_ = true; };
    cmdExp.onClick([this](int) {
        if (FolderViewer) FolderViewer(FD_Path.text());
    });
    row({&Label3});
    row({&Label1[2], forms::grow(FD_Path), &cmdExp[0], &CSCmdBtn1[5]});
    row({forms::grow(Text1)});
    row({forms::grow(CSMeter1)});
    row({forms::stretch(), &CSCmdBtn1[0], &CSCmdBtn1[1]});
    onLoad = [this] {
        cmdExp[0].setEnabled(bool(FolderViewer));
    };
    onUnload = [this] {
        KELMAR::WriteKelmarIni("FD", "Path", FD_Path.text());
        KELMAR::CleanWorkFiles("", true);
        shell::removeScratchFolder(DrawingWorkFolder());
    };
}

void KAN_MAP_copy::Disp(KAN_MAP& caller) {
    caller_ = &caller;
    if (!isLoaded()) Load();
    // The work folder is scratch packed right after: its files need no flush of their own.
    shell::addScratchFolder(DrawingWorkFolder());
    FD_Path.setText(KELMAR::ReadKelmarIni("FD", "Path"));
    Show(true);
    caller_ = nullptr;
}

void KAN_MAP_copy::browse() {
    const std::string chosen = QvGlobal::BrowseFolderFrom(this, "", FD_Path.text(), 0);
    if (!chosen.empty()) FD_Path.setText(chosen);
}

void KAN_MAP_copy::COPY_START() {
    // Shown without the drawing list it copies from (as the walks open every form): nothing to copy.
    if (!caller_) return;
    const std::string destination = FD_Path.text();
    if (destination.empty()) {
        forms::MsgBox("3.5インチＦＤを指定してください。", forms::vbExclamation);
        browse();
        return;
    }
    if (forms::MsgBox(QvGlobal::AddPathSeparator(destination) + "に複写しても良いですか？", forms::vbOKCancel | forms::vbQuestion) !=
        forms::vbOK)
        return;
    Processed = 0;
    CSMeter1.setValue(0);
    stopAsked_ = false;
    {
        // キャンセル stays the user's while the run goes: it asks the run to stop.
        forms::Form::RunGuard guard(*this, {&CSCmdBtn1[1]});
        KAN_MAP_txt();
    }
    if (isLoaded()) Text1.setText("");
}

bool KAN_MAP_copy::keepGoing() {
    forms::DoEvents();
    if (!stopAsked_) return true;
    stopAsked_ = false;
    return forms::MsgBox("処理を中止します。よろしいですか？", forms::vbYesNo | forms::vbQuestion) != forms::vbYes;
}

bool KAN_MAP_copy::writeDrawingText(const std::string& work, const std::vector<int>& rows) {
    const int marked = static_cast<int>(rows.size());
    auto& g = caller_->vaSpread1;
    const std::string kind = KELMAR::TrimBlanks(caller_->Combo1.text());
    const std::string folder = store::valuationFileFolder();
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, folder + "/SO_MAP.MDB")) throw RunError(3044, "SO_MAP.MDB を開けません。");
    core::ClsTextFile out;
    // lets go: the drawings' list in the program's work folder (TMP)
    if (!out.WriteOpenText(work + "SO_MAP.txt", true, true)) throw RunError(75, "SO_MAP.txt を作成できません。");
    auto text = [](const std::string& s) { return core::RecordValue::text(s); };
    auto number = [](double v) { return core::RecordValue::number(v); };
    out.FileWriteNonObj(text("H20"), false);
    out.FileWriteNonObj(number(marked), true);
    for (int r : rows) {
        ++Processed;
        const std::string name = g.GetText(2, r);
        const double no = QvGlobal::LeadingNumber(g.GetText(3, r));
        char status[512];
        const std::string noText = no != 0 ? text::FixedDecimals(no, 0) : std::string();
        std::snprintf(status, sizeof status, "%d／%d件 ただ今、「%s　%s－%s」複写中・・・", Processed, marked, kind.c_str(),
                      name.c_str(), noText.c_str());
        Text1.setText(status);
        auto rs = db.openRecordset("SELECT 事例区分, 管理番号, 管理番号１, 管理番号２, 位置図, 地形図 FROM 図形１ "
                                   "WHERE 事例区分 = ? AND 管理番号 = ? AND 管理番号１ = ? AND 管理番号２ = 0",
                                   {kind, name, no});
        if (!rs.Eof()) {
            std::string drawings[2];
            out.FileWriteNonObj(text(rs[0].value().toText()), false);
            out.FileWriteNonObj(text(rs[1].value().toText()), false);
            out.FileWriteNonObj(number(rs[2].value().isNull() ? 0 : rs[2].value().toDouble()), false);
            out.FileWriteNonObj(number(rs[3].value().isNull() ? 0 : rs[3].value().toDouble()), false);
            for (int i = 0; i < 2; ++i) {
                drawings[i] = rs[4 + i].value().toText();
                out.FileWriteNonObj(text(drawings[i]), false);
            }
            out.FileWriteNonObj({}, true);
            for (const std::string& d : drawings) {
                // Only files of the valuation folder travel; a name leaving it is never followed.
                if (d.empty() || !SO_JRI_PRN::DrawingNameInFolder(d)) continue;
                const std::string from = shell::resolveCase(QvGlobal::AddPathSeparator(folder) + d);
                // The work folder is scratch packed right after (a scratch folder: the copy is not flushed).
                // lets go: a drawing's copy in the program's work folder (TMP)
                if (shell::isFile(from)) shell::copyFileSafely(from, work + d);
            }
        } else {
            out.FileWriteNonObj(text(kind), false);
            out.FileWriteNonObj(text(name), false);
            out.FileWriteNonObj(number(no), false);
            out.FileWriteNonObj(number(0), false);
            out.FileWriteNonObj(text(""), false);
            out.FileWriteNonObj(text(""), false);
            out.FileWriteNonObj({}, true);
        }
        CSMeter1.setValue(Processed);
        if (!keepGoing()) {
            out.CloseText();
            KELMAR::CloseDatabase(db);
            throw Stopped{};
        }
    }
    const bool whole = out.CloseText();
    KELMAR::CloseDatabase(db);
    if (!whole) throw RunError(75, out.LastError());
    return true;
}

void KAN_MAP_copy::KAN_MAP_txt() {
    auto& g = caller_->vaSpread1;
    // The ticked rows, taken once: each attempt writes them all, and they stay ticked until their
    // drawings stand at the destination, so a cancel or a failure leaves the list as it was.
    std::vector<int> rows;
    for (int r = 1; r <= g.MaxRows(); ++r)
        if (caller_->IsTicked(r)) rows.push_back(r);
    if (rows.empty()) {
        forms::MsgBox("複写したいデータに印をつけて下さい！", forms::vbExclamation);
        return;
    }
    CSMeter1.setRange(0, static_cast<double>(rows.size()));
    const std::string work = QvGlobal::AddPathSeparator(DrawingWorkFolder());
    bool copied = false;
    for (;;) {
        try {
            // What an earlier run left there (copies of the cases' drawings among it) goes, never
            // to the trash: the work folder is the program's own.
            if (!KELMAR::MakeEmptyWorkFolder(work)) {  // lets go: the program's work folder (TMP) the backup is made in, emptied of an earlier run's staging
                forms::MsgBox("作業フォルダ(\\tmp)が作成できないので作業を続行できません。", forms::vbCritical);
                return;
            }
            Processed = 0;
            writeDrawingText(work, rows);
            copied = ARCHIVE_COPY(work, FD_Path.text());
            break;
        } catch (const Stopped&) {
            CSMeter1.setValue(0);
            forms::MsgBox("処理を中止しました。\r\n複写先のファイルは元のままです。", forms::vbExclamation);
            return;
        } catch (const RunError& e) {
            if (!AskRetryDrawingStep(e.number, e.what())) break;
        } catch (const std::exception& e) {
            if (!AskRetryDrawingStep(75, e.what())) break;
        }
    }
    if (!copied) {
        // Nothing reached the destination: the meter says so too.
        CSMeter1.setValue(0);
        return;
    }
    for (int r : rows) g.SetText(1, r, "0");
    // A stop asked while the set took its names came too late: said so, beside what was copied.
    forms::DoEvents();
    const bool tooLate = stopAsked_;
    stopAsked_ = false;
    Unload();
    char count[32];
    std::snprintf(count, sizeof count, "%d", Processed);
    // Only a run whose pieces all reached the destination says it copied; a failure or a stop has
    // said so already.
    forms::MsgBox((tooLate ? std::string("複写は既に終わっていたため、中止できませんでした。\r\n") : std::string()) + count +
                      "件のデータを複写しました。",
                  forms::vbInformation);
}

bool KAN_MAP_copy::clearDestination(const std::string& destination) {
    const int answer = forms::MsgBox(
        destination + "\r\n以下の中身を消去してﾊﾞｯｸｱｯﾌﾟを開始しても良いですか？\r\n\r\n"
                      "ﾊﾞｯｸｱｯﾌﾟ先を全て消去してﾊﾞｯｸｱｯﾌﾟを行う場合は、『はい』を押してください。\r\n"
                      "　(指定したフォルダ以下にあるエクセルデータ・ワードテータ全てのファイルを削除します)\r\n\r\n"
                      "ﾊﾞｯｸｱｯﾌﾟ先を全て消去せずに上書きﾊﾞｯｸｱｯﾌﾟを行う場合は、『いいえ』を押してください。\r\n"
                      "処理を中断する場合は[ｷｬﾝｾﾙ]をクリックして下さい。\r\n\r\n"
                      "※ﾊﾞｯｸｱｯﾌﾟ先がﾌﾛｯﾋﾟｰﾃﾞｨｽｸの場合は中身を全て消去(ﾌｫｰﾏｯﾄ)して\r\n"
                      "ﾊﾞｯｸｱｯﾌﾟをしないと枚数が多くなりますので\r\n『はい』を押すことをお奨めします。\r\n",
        forms::vbYesNoCancel | forms::vbQuestion);
    // A run given up here has written nothing anywhere: said as the run's other cancels say it.
    const char* const cancelled = "処理がｷｬﾝｾﾙされました。";
    if (answer == forms::vbCancel) {
        forms::MsgBox(cancelled, forms::vbExclamation);
        return false;
    }
    if (answer != forms::vbYes) return true;
    // Emptying a folder that holds the program's data would take the valuation files with it.
    if (HoldsProgramData(destination)) {
        forms::MsgBox(destination + "\r\nには評価データやプログラムのファイルがあるため消去できません。\r\n別の保存先を指定してください。",
                      forms::vbExclamation);
        return false;
    }
    if (mdlFileOperaiotn::GetDriveKind(destination) != 2 &&
        forms::MsgBox("このドライブはフロッピーディスクではありません\r\n" + destination +
                          "以下に含まれるデータをすべて消去します。\r\n\r\n本当によろしいですか？\r\n\r\n",
                      forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbYes) {
        forms::MsgBox(cancelled, forms::vbExclamation);
        return false;
    }
    // lets go: ﾌｧｲﾙ複写: the destination the user answered はい twice to erase before the backup, to the trash
    mdlFileOperaiotn::ShellDelete(destination + "*.*", mdlFileOperaiotn::kShellToTrash);
    return true;
}

bool KAN_MAP_copy::ARCHIVE_COPY(const std::string& work, const std::string& destination) {
    const std::string kind = KELMAR::TrimBlanks(caller_->Combo1.text());
    const std::string name = Sou_jirei::GetMapBackupFolder(kind);
    SO_TXT_COPY::PackOptions options;
    options.fileType = "Merovinバックアップファイル";
    options.keepGoing = [this] { return keepGoing(); };
    options.beforeCopy = [this](const std::string& d) { return clearDestination(d); };
    core::BackupProgress progress;
    progress.status = [this](const std::string& s) { Text1.setText(s); };
    progress.meter = [this](int v, int max) {
        CSMeter1.setRange(0, max);
        CSMeter1.setValue(v);
    };
    return SO_TXT_COPY::PackLzhBackup(work, destination, name, progress, options);
}

}  // namespace maps::ui
