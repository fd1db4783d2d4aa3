// KAN_JAREA_IMP and the JAREA import of the case-drawing window.
#include "maps/ui/KAN_JAREA_IMP.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "core/db/work_files.h"
#include "cases/flat_layouts.h"
#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/file_ops.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/width.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "maps/image_conversion.h"
#include "maps/ui/KAN_MAP.h"
#include "maps/ui/drawing_files.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "platform/shell/replacement.h"
#include "platform/shell/files.h"

namespace maps::ui {

namespace {

// Reading and writing share this section, and the keys are control names with their index.
// Renaming the section or a key loses the users' stored choices.
constexpr const char* kJareaSection = "KAN_JAREA_IMP";
// Both combos offer the same three entries. packageDrawing and SaveJareaRentScales compare these
// exact texts, so a changed wording has to be changed there as well.
const char* const kChoices[] = {"位置図", "地形図", "取込まない"};

std::string shortestNumber(double v) {
    char text[32];
    // Writes no trailing zeros: 30.0 becomes "30" and 0.5 stays "0.5". Package names are built
    // with it, where "3.000000" would match no file.
    std::snprintf(text, sizeof text, "%.15g", v);
    return text;
}

// The package file a combo's choice names: "位置図" the -05 drawing, "地形図" the -06 one.
std::string packageDrawing(const std::string& choice, const std::string& base) {
    // With base "A100-3", "位置図" gives "A100-3-05.png". Any other choice, "取込まない" included, gives
    // an empty name, which the import takes as nothing to copy.
    if (choice == "位置図") return base + "-05.png";
    if (choice == "地形図") return base + "-06.png";
    return {};
}

}  // namespace

// Builds the dialog and ties its options to the ini file: they are read on load and written on
// unload, so they are kept even when the user closes the dialog without importing.
KAN_JAREA_IMP::KAN_JAREA_IMP() : Form("KAN_JAREA_IMP", "JAREA図面取込") {
    setSize(8400, 7600);
    lblTitle.setCaption("JAREA図面取込");
    lblNote.setCaption("※取り込み後、pngファイルは、jpgに変換されます。");
    const char* frames[] = {"JAREAファイルのﾊﾟｽ指定", "取込オプション", "取り込みするテキスト情報に印を付けてください。(取引事例－宅地・見込地のみ）",
                            "クオリティ設定"};
    for (int i = 0; i < 4; ++i) Frame1.add(i).setCaption(frames[i]);
    CsCmdRefer.setCaption("参照(&R)");
    // The choice decides which grid columns name the package: the first option takes columns 6 and
    // 7, the second columns 2 and 3.
    Option1.add(0).setCaption("事例番号（スキーム）");
    Option1.add(1).setCaption("管理番号");
    for (const char* c : kChoices) {
        Combo1.AddItem(c);
        Combo2.AddItem(c);
    }
    // Starts at 1: boxes 1 and 2 hold the scales belonging to Combo1 and Combo2, box 3 the
    // percentage taken off the picture quality.
    for (int i = 1; i <= 3; ++i) ImN.add(i);
    const char* checks[] = {"白黒に変換する", "座標", "その他特記事項－項目１", "その他特記事項－項目２", "その他特記事項－項目３",
                            "その他特記事項－項目４", "所在地（市区町村ｺｰﾄﾞ+県ｺｰﾄﾞ+所在地+地番)", "画質を"};
    // The index is part of the ini key and is not the order on screen, where box 6 stands first in
    // its frame. Inserting a caption in the middle would shift the stored settings.
    for (int i = 0; i < 8; ++i) Check1.add(i).setCaption(checks[i]);
    Command1.add(0).setCaption("取込");
    Command1.add(1).setCaption("閉じる");

    auto* path = &Frame1[0];
    row({"ZIPファイルを保存しているフォルダを指定してください。"}, path);
    row({forms::grow(ImTxtPath), &CsCmdRefer}, path);
    auto* opt = &Frame1[1];
    row({"キーを指定してください。", &Option1[0], &Option1[1], forms::stretch()}, opt);
    row({"組み合わせを指定してください。（逆指定可能）"}, opt);
    row({"位置図には、", &Combo1, "をセットする。", "図面縮尺", "１／", &ImN[1], forms::stretch()}, opt);
    row({"地形図には、", &Combo2, "をセットする。", "図面縮尺", "１／", &ImN[2], forms::stretch()}, opt);
    row({&Check1[0], forms::stretch()}, opt);
    auto* texts = &Frame1[2];
    row({&Check1[6], forms::stretch()}, texts);
    row({&Check1[1], &Check1[2], &Check1[3], forms::stretch()}, texts);
    row({&Check1[4], &Check1[5], forms::stretch()}, texts);
    row({&Check1[7], &ImN[3], "％下げてで取り込む", forms::stretch()}, &Frame1[3]);
    row({&lblTitle});
    row({&lblNote});
    row({forms::grow(Frame1[0])});
    row({forms::grow(Frame1[1])});
    row({forms::grow(Frame1[2])});
    row({forms::grow(Frame1[3])});
    row({forms::stretch(), &Command1[0], &Command1[1]});

    CsCmdRefer.onClick = [this] { browse(); };
    Command1.onClick([this](int i) {
        // Only "取込" sets Result; either button hides the dialog and so lets Disp return.
        Result = i == 0;
        Hide();
    });
    ImN.onKeyDown([this](int, int& key, int) {
        if (key == 13) {
            // The key is cleared so that Enter is not handled a second time after the focus has
            // been moved here.
            key = 0;
            QvGlobal::FocusControl(*this, ImN[2]);
        }
    });
    // Enter in any of the boxes goes to 地形図's scale, which keeps it.
    enterOrder = [this](const forms::Control& from) -> forms::Control* { return from.name() == "ImN" ? &ImN[2] : nullptr; };
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        readOptions();
    };
    onUnload = [this] { writeOptions(); };
}

bool KAN_JAREA_IMP::Disp(forms::Form*) {
    // Loading reads the stored options, so it happens once; showing the same dialog again keeps
    // what the user entered before.
    if (!isLoaded()) Load();
    // Closing the window by other means than the buttons therefore counts as not importing.
    Result = false;
    Show(true);
    return Result;
}

void KAN_JAREA_IMP::readOptions() {
    // Defaults go in first and a stored value replaces one only if it is not empty, so a first run
    // or a missing key leaves a usable setting, such as 30 for the quality reduction.
    ImTxtPath.setText(core::folders().ProgramFolder);
    Option1[0].setValue(true);
    Combo1.setText("位置図");
    Combo2.setText("地形図");
    ImN[1].setValue(0.0);
    ImN[2].setValue(0.0);
    ImN[3].setValue(30.0);
    auto read = [](const std::string& key) { return KELMAR::ReadKelmarIni(kJareaSection, key); };
    if (const std::string v = read("ImTxtPath"); !v.empty()) ImTxtPath.setText(v);
    for (int i = 0; i < 2; ++i) {
        const std::string v = read("Option1(" + std::to_string(i) + ")");
        // Only "True" is acted on. When neither key says so, the first option set above remains
        // chosen.
        if (v == "True") Option1[i].setValue(true);
    }
    if (const std::string v = read("Combo1"); !v.empty()) Combo1.setText(v);
    if (const std::string v = read("Combo2"); !v.empty()) Combo2.setText(v);
    for (int i = 1; i <= 3; ++i)
        if (const std::string v = read("ImN(" + std::to_string(i) + ")"); !v.empty()) ImN[i].setValue(QvGlobal::LeadingNumber(v));
    // A missing key leaves the box as it is, while any stored text other than "1" clears it.
    for (int i = 0; i < 8; ++i)
        if (const std::string v = read("Check1(" + std::to_string(i) + ")"); !v.empty()) Check1[i].setValue(v == "1" ? 1 : 0);
}

void KAN_JAREA_IMP::writeOptions() {
    // The forms written here are those readOptions expects: "True" or "False" for the options, "1"
    // or "0" for the checks, plain numbers for the boxes.
    auto write = [](const std::string& key, const std::string& v) { KELMAR::WriteKelmarIni(kJareaSection, key, v); };
    write("ImTxtPath", ImTxtPath.text());
    for (int i = 0; i < 2; ++i) write("Option1(" + std::to_string(i) + ")", Option1[i].value() ? "True" : "False");
    write("Combo1", Combo1.text());
    write("Combo2", Combo2.text());
    for (int i = 1; i <= 3; ++i) write("ImN(" + std::to_string(i) + ")", shortestNumber(ImN[i].value()));
    for (int i = 0; i < 8; ++i) write("Check1(" + std::to_string(i) + ")", Check1[i].value() == 1 ? "1" : "0");
}

void KAN_JAREA_IMP::browse() {
    const std::string current = KELMAR::TrimBlanks(ImTxtPath.text());
    // The picker starts in the current folder if there is one; an empty box is ruled out
    // separately and gets the general picker.
    const std::string chosen = QvGlobal::FolderExists(current) && !current.empty()
                                   ? QvGlobal::BrowseFolderFrom(this, "", current, 0)
                                   : QvGlobal::BrowseFolder(this, "ﾌｫﾙﾀﾞを選択してください");
    // An empty answer leaves the path already entered.
    if (!chosen.empty()) ImTxtPath.setText(chosen);
}

// --- the import ------------------------------------------------------------------------------------

bool ExtractJareaZip(const std::string& folderIn, const std::string& name, const std::string& destinationIn) {
    // Empties the destination, copies the package into it and unpacks it there. The import uses
    // one destination for all rows, so a package's files have to be taken out before the next
    // call.
    const std::string folder = QvGlobal::AddPathSeparator(folderIn);
    const std::string destination = QvGlobal::AddPathSeparator(destinationIn);
    const std::string archive = shell::resolveCase(folder + name);
    if (!shell::isFile(archive)) {
        forms::MsgBox(folder + "には[" + name + "]は存在しません！", forms::vbExclamation);
        return false;
    }
    // One pass is one full attempt. If the user agrees to continue after a failure, everything
    // starts over, including the emptying of the folder.
    for (;;) {
        forms::setScreenPointer(forms::vbHourglass);
        int number = 0;
        std::string failure;
        try {
            // The error number travels as the exception's text: "71" when the folder cannot be
            // created, and anything else is reported as 75 by the general handler below.
            if (!QvGlobal::FolderExists(destination) && !QvGlobal::CreateFolderPath(destination)) throw std::runtime_error("71");
            if (QvGlobal::FolderHoldsData(destination))
                // lets go: the program's work folder (TMP) the packages are unpacked in
                mdlFileOperaiotn::ShellDelete(destination + "*.*", mdlFileOperaiotn::kShellToTrash);
            // lets go: the package copied into the program's work folder (TMP), emptied above
            if (mdlFileOperaiotn::ShellCopy(archive, destination + name, mdlFileOperaiotn::kShellNoConfirmation) != 0)
                throw std::runtime_error("75");
            // Entries stay inside the folder: a name with ".." or a root is refused by the extractor.
            // lets go: unpacked into the program's work folder (TMP), emptied above
            archives::extract(destination + name, destination);
            forms::setScreenPointer(forms::vbDefault);
            return true;
        } catch (const archives::ArchiveError& e) {
            // A package that cannot be unpacked ends the call without offering another attempt,
            // unlike the folder and copy errors.
            forms::setScreenPointer(forms::vbDefault);
            forms::MsgBox("復元に失敗しました。", forms::vbCritical);
            return false;
        } catch (const std::exception& e) {
            number = std::string(e.what()) == "71" ? 71 : 75;
            failure = e.what();
        }
        // The hourglass is taken away before the question, so the user does not answer it under a
        // busy pointer.
        forms::setScreenPointer(forms::vbDefault);
        forms::Beep();
        const std::string prompt = number == 71 || number == 52 ? std::string("ディスクがセットされていません！ 継続しますか？")
                                                                : "エラー番号 " + std::to_string(number) + "が発生しました。 継続しますか？";
        if (forms::MsgBox(prompt, forms::vbOKCancel | forms::vbQuestion, "オープンエラー") != forms::vbOK) return false;
    }
}

std::optional<std::string> CopyJareaImage(const std::string& source, const std::string& target, const KAN_JAREA_IMP& options,
                                          std::string* why) {
    // Three results are possible: nullopt if the copy failed, an empty string if the conversion
    // gave no name, otherwise the name of the converted file. The caller treats each differently.
    if (shell::replaceByCopy(source, target, why, /*trashOld=*/true) != 0) return std::nullopt;
    const std::string jpeg = KELMAR::ConvertImageFile(target, 5);
    if (options.Check1[7].value() == 1 && !jpeg.empty()) {
        // The box holds a reduction: 30 gives quality 70. A reduction of 0 gives 100, which is
        // outside 1 to 99, so the picture is not converted again; 100 gives 0 and is skipped as
        // well.
        const double q = 100 - options.ImN[3].value();
        if (q >= 1 && q <= 99) {
            // The conversion returns a name without folder, so the target's folder is put in
            // front. Source and result are the same path: the picture is rewritten in place.
            const std::string path = QvGlobal::AddPathSeparator(mdlFileOperaiotn::GetFolderPart(target)) + jpeg;
            MduConvImage::ConvertImage(path, path, "JPG", static_cast<long>(q));
        }
    }
    return jpeg;
}

void SaveJareaRentScales(const std::string& recordPath, int row, KAN_MAP& window, const KAN_JAREA_IMP& options) {
    // The result is dereferenced without a test, so the layouts must have an entry for "賃貸".
    const cases::DrawingScaleRows& rows = *cases::drawingScaleRows("賃貸");
    const std::string db = window.WorkFolder + "/" + rows.database;
    if (!shell::isFile(shell::resolveCase(db))) return;
    const std::string record = shell::resolveCase(recordPath);
    std::error_code ec;
    // The package's csv is only tested for being there and not empty. file_size sets ec on failure
    // and returns a nonzero value, so ec has to be looked at after the call.
    if (!shell::isFile(record) || std::filesystem::file_size(record, ec) == 0 || ec) return;
    dao::Database d;
    if (!KELMAR::OpenDatabase(d, db)) return;
    // The record is found by columns 2 and 3, whichever key option was used to find the package.
    const std::string name = window.vaSpread1.GetText(2, row);
    const double number = QvGlobal::LeadingNumber(window.vaSpread1.GetText(3, row));
    auto wanted = [](const std::string& choice) { return choice == "位置図" || choice == "地形図"; };
    try {
        // The scale follows the combo, not the drawing chosen in it: with "地形図" in Combo1 and 2500
        // beside it, 2500 goes to the location entry. A scale of 0 means none was given and leaves
        // the stored one alone.
        if (wanted(options.Combo1.text()) && options.ImN[1].value() != 0)
            StoreScaleValue(d, rows.table, name, number, rows.page, rows.location, options.ImN[1].value());
        if (wanted(options.Combo2.text()) && options.ImN[2].value() != 0)
            StoreScaleValue(d, rows.table, name, number, rows.page, rows.plot, options.ImN[2].value());
    } catch (const std::exception& e) {
        // Caught here so that the database is closed below and the import goes on with the next
        // row.
        forms::MsgBox(std::string("縮尺を保存できませんでした。\r\n") + forms::errorWords(e), forms::vbExclamation);
    }
    KELMAR::CloseDatabase(d);
}

void KAN_MAP::ImportJarea() {
    // Asks for the options, then handles the ticked rows one by one: find the package, unpack it,
    // copy up to two drawings and write their file names into the grid.
    KAN_JAREA_IMP dialog;
    if (!dialog.Disp(this)) {
        dialog.Unload();
        return;
    }
    // The packages are unpacked into this run's own folder of TMP.
    const std::string tmp = KELMAR::RunWorkFolder("TMP");
    if (!QvGlobal::FolderExists(tmp)) {
        // A plain file with the name of the parent folder would prevent the run's folder from
        // being created, so it is removed first.
        const std::string shared = std::filesystem::path(tmp).parent_path().string();
        // lets go: a file standing where the program's work folder (TMP) goes
        if (shell::isFile(shared) && mdlFileOperaiotn::ShellDelete(shared, mdlFileOperaiotn::kShellNoConfirmation) != 0) {
            forms::MsgBox(tmp + "フォルダが作成できません。", forms::vbCritical);
            return;
        }
        if (!QvGlobal::CreateFolderPath(tmp)) {
            forms::MsgBox(tmp + "フォルダが作成できません。", forms::vbCritical);
            return;
        }
    }
    const std::string source = KELMAR::TrimBlanks(dialog.ImTxtPath.text());
    const bool byCaseName = dialog.Option1[1].value();
    auto& g = vaSpread1;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        // Grid rows count from 1; rows without a tick are passed over.
        if (!IsTicked(r)) continue;
        std::string key = byCaseName ? g.GetText(2, r) : g.GetText(6, r);
        // Key and number come from the same pair of columns. Key "A100" with number 3 looks for
        // "A100-3.zip".
        const double number = QvGlobal::LeadingNumber(g.GetText(byCaseName ? 3 : 7, r));
        const std::string n = shortestNumber(number);
        // key is captured by reference, so once it has been narrowed below, the same lambda gives
        // the new name.
        auto archiveOf = [&] { return key + "-" + n + ".zip"; };
        // The key names a file: one that would leave the folder is no package of this folder.
        auto present = [&] {
            const std::string name = archiveOf();
            // Both kinds of slash are refused, so a key from the grid can only name a file
            // directly in the chosen folder.
            return archives::isSafeFileEntryName(name) && name.find('/') == std::string::npos &&
                   name.find('\\') == std::string::npos &&
                   shell::isFile(shell::resolveCase(QvGlobal::AddPathSeparator(source) + name));
        };
        // The key is tried as written and then in narrow characters. If neither names a package,
        // the row is skipped without a message.
        if (!present()) {
            key = core::toNarrow(key);
            if (!present()) continue;
        }
        // A failed or cancelled unpacking ends the whole import, without the closing message; rows
        // already done keep their drawings.
        if (!ExtractJareaZip(source, archiveOf(), tmp)) return;
        const std::string base = key + "-" + n;
        // The drawings are expected in a folder inside the package named like it, for example
        // "A100-3/A100-3-05.png".
        const std::string package = QvGlobal::AddPathSeparator(tmp) + base + "/";
        // Combo1 fills column 4 and Combo2 column 5, whichever drawing each one names; this is how
        // the two can be swapped.
        const std::pair<const forms::ComboBox*, int> slots[] = {{&dialog.Combo1, 4}, {&dialog.Combo2, 5}};
        for (const auto& [combo, col] : slots) {
            const std::string file = packageDrawing(combo->text(), base);
            if (file.empty()) continue;
            const std::string from = shell::resolveCase(package + file);
            // A drawing the package does not hold leaves the grid cell as it was.
            if (!shell::isFile(from)) continue;
            std::string why;
            const auto jpeg = CopyJareaImage(from, WorkFolder + "/" + file, dialog, &why);
            if (!jpeg) {
                forms::MsgBox("図面 [" + file + "] を取り込めませんでした。\r\n" + why, forms::vbExclamation);
                // Goes on with the other combo; one failed drawing stops neither the row nor the
                // import.
                continue;
            }
            // Without a converted file the cell gets the name of the copied png instead.
            g.SetText(col, r, jpeg->empty() ? file : *jpeg);
        }
        // Combo1 here is the box of the drawing window, not the dialog's. The csv has to be looked
        // at now, because the next row's unpacking empties the folder.
        if (KELMAR::TrimBlanks(Combo1.text()) == "賃貸") SaveJareaRentScales(package + base + "-04.csv", r, *this, dialog);
    }
    forms::DoEvents();
    // Done once after all rows, when the grid holds the new names, and before Unload, while the
    // dialog's box can still be read.
    if (dialog.Check1[0].value() == 1) ZpfGrayScale();
    dialog.Unload();
    forms::MsgBox("JAREA図面の取込が完了しました。", forms::vbInformation);
}

}  // namespace maps::ui
