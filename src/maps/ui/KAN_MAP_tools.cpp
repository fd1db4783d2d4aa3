// KAN_MAP: the tool-bar commands - the batch tools on ticked rows, the start of the drawing backup,
// restore and JAREA import, the file panel's properties / open / trash, and leaving with the
// captured scales.
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "cases/case_state.h"
#include "cases/development/case_map_images.h"
#include "cases/development_cases.h"
#include "cases/flat_layouts.h"
#include "cases/rental_cases.h"
#include "cases/transaction_cases.h"
#include "core/base/file_ops.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/shell_open.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "maps/image_conversion.h"
#include "maps/ui/FrmDlgScanOpt.h"
#include "maps/ui/KAN_MAP.h"
#include "maps/ui/KAN_MAP_copy.h"
#include "maps/ui/KAN_MAP_rest.h"
#include "maps/ui/drawing_files.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "platform/imaging/image.h"
#include "platform/shell/files.h"
#include "platform/text/decimal_text.h"

namespace maps::ui {

namespace {

constexpr const char* kNoSelection = "対象データが選択されていません。\r\n『印』にﾁｪｯｸを入れてください。\r\n";
constexpr const char* kQualityWarning = "メニューバーの[スキャナ等設定]にある\r\nクオリティー設定を行ってください。\r\n";

struct Conversion {
    const char* id;
    int kind;
    std::vector<std::string> sources;
    const char* target;
};

const std::vector<Conversion>& conversions() {
    static const std::vector<Conversion> table = {{"ID_BMPをJPGへ", 1, {"BMP"}, ".jpg"},
                                                  {"ID_JPGをBMPへ", 2, {"JPG", "JPEG"}, ".bmp"},
                                                  {"ID_TIFFをBMPへ", 3, {"TIFF", "TIF"}, ".bmp"},
                                                  {"ID_TIFFをJPGへ", 4, {"TIFF", "TIF"}, ".jpg"},
                                                  {"ID_PNGをJPGへ", 5, {"PNG"}, ".jpg"}};
    return table;
}

std::string extensionOf(const std::string& name) {
    return name.find('.') == std::string::npos ? std::string() : mdlFileOperaiotn::GetExtensionPart(name);
}

bool sameName(const std::string& a, const std::string& b) { return FoldCase(a) == FoldCase(b); }

// The quality setting as a number; a missing key reads as 0.
double qualitySetting() {
    const std::string v = KELMAR::ReadKelmarIni("スキャナ設定", "クオリティー");
    return v.empty() ? 0 : QvGlobal::LeadingNumber(v);
}

bool qualityValid(double q) { return q >= 15 && q <= 100; }

// A file of another drawing would be replaced by the new name: the user decides. The copy or the
// conversion that follows replaces it only once the new file stands whole; a failed one leaves it.
bool mayReplace(const std::string& source, const std::string& target, const std::string& name) {
    const std::string existing = shell::resolveCase(target);
    if (!shell::isFile(existing) || shell::resolveCase(source) == existing) return true;
    return forms::MsgBox("「" + name + "」は既にあります。\r\n置き換えても良いですか？\r\n", forms::vbQuestion | forms::vbYesNo) ==
           forms::vbYes;
}

}  // namespace

bool KAN_MAP::IsTicked(int row) const { return QvGlobal::LeadingNumber(vaSpread1.GetText(1, row)) != 0; }

int KAN_MAP::TickedCount() const {
    int n = 0;
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
        if (IsTicked(r)) ++n;
    return n;
}

void KAN_MAP::ToolCommand(const std::string& id) {
    if (id == "ID_戻る") {
        leave();
        Unload();
    } else if (id == "ID_FD複写") {
        if (DATA_SAVE()) startBackup();
    } else if (id == "ID_FD復元") {
        if (DATA_SAVE()) startRestore();
    } else if (id == "ID_未設定ファイルの削除") {
        if (DATA_SAVE()) Map_Del();
    } else if (id == "ID_スキャナー設定") {
        FrmDlgScanOpt::open().Disp();
    } else if (id == "ID_図面ﾌｧｲﾙｻｲｽﾞ縮小") {
        reduceSize();
    } else if (id == "ID_図面名変更") {
        renameToCaseKey();
    } else if (id == "ID_地図表示" || id == "ID_賃貸(大)地図表示") {
        if (CaptureAvailable()) MapCapture(id);
    } else if (id == "ID_地図ｸﾞﾚｰｽｹｰﾙ") {
        ZpfGrayScale();
    } else if (id == "ID_JAREA取込") {
        if (TickedCount() > 0)
            ImportJarea();
        else
            forms::MsgBox("事例を呼び出し、\r\n取込する事例の印欄に、チェックを入れてください。\r\n\r\n"
                          "※[全ON]にて、表示された事例全てにチェックを入れても\r\n　指定された場所に図面が存在しない場合は\r\n"
                          "　処理は実行されません。\r\n",
                          forms::vbInformation);
    } else if (id == "ID_位置図名と地形図名ｸﾘｱ" || id == "ID_位置図名ｸﾘｱ" || id == "ID_地形図名ｸﾘｱ") {
        clearNames(id);
    } else {
        for (const Conversion& c : conversions())
            if (id == c.id) convertFormat(c.kind);
    }
}

void KAN_MAP::afterBatch(bool redraw) {
    ListedFolder.clear();
    FillFileList();
    if (redraw) Map_Disp(0, 0);
}

// --- size reduction, conversions, grey -----------------------------------------------------------

void KAN_MAP::reduceSize() {
    double q = qualitySetting();
    if (!qualityValid(q)) {
        forms::MsgBox(kQualityWarning, forms::vbExclamation);
        return;
    }
    if (forms::MsgBox(text::FixedDecimals(q, 0) + "％のクオリティーにて\r\nﾌｧｲﾙｻｲｽﾞを縮小しても良いですか？\r\n※一度、縮小すると元には戻りません\r\n",
                      forms::vbYesNo) != forms::vbYes)
        return;
    if (TickedCount() == 0) {
        forms::MsgBox(kNoSelection, forms::vbExclamation);
        return;
    }
    q = qualitySetting();  // the settings may have changed while the question was open
    if (!qualityValid(q)) {
        forms::MsgBox(kQualityWarning, forms::vbExclamation);
        return;
    }
    const long quality = static_cast<long>(std::nearbyint(q));
    // The files in list order (a missing one is reported as it is met), then re-encoded a few at
    // once: each waits for its file to reach the disk.
    std::vector<std::string> files;
    std::set<std::string> seen;
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
        if (!IsTicked(r)) continue;
        for (int col : {4, 5}) {
            const std::string cell = KELMAR::TrimBlanks(vaSpread1.GetText(col, r));
            if (cell.empty()) continue;
            const std::string path = drawingPath(cell);
            if (path.empty()) continue;
            const std::string found = shell::resolveCase(path);
            if (!MduConvImage::IsExistingFile(found)) {
                forms::MsgBox("指定された画像ファイルが存在しません。", forms::vbCritical);
                continue;
            }
            if (seen.insert(found).second) files.push_back(found);
        }
    }
    std::vector<char> saved(files.size(), 0);
    {
        forms::BusyPointer busy(*this);
        RunFewAtOnce(files.size(), [&](std::size_t i) {
            saved[i] = MduConvImage::SaveBitmap(MduConvImage::LoadBitmap(files[i]), files[i], "JPG", quality) ? 1 : 0;
        });
    }
    for (char ok : saved)
        if (!ok) forms::MsgBox("画像の保存に失敗しました。", forms::vbCritical);
    afterBatch(true);
    forms::MsgBox("図面ﾌｧｲﾙｻｲｽﾞ縮小処理が完了しました。", forms::vbInformation);
}

void KAN_MAP::convertFormat(int kind) {
    const Conversion* conv = nullptr;
    for (const Conversion& c : conversions())
        if (c.kind == kind) conv = &c;
    if (!conv) return;
    if (TickedCount() == 0) {
        forms::MsgBox(kNoSelection, forms::vbExclamation);
        return;
    }
    if (forms::MsgBox(std::string("『印』にﾁｪｯｸを入れた画像を「") + conv->target + "」へ変換します。\r\n良いですか？\r\n",
                      forms::vbQuestion | forms::vbYesNo) != forms::vbYes)
        return;
    // The questions first, in list order; then the conversions, a few at once (each waits for its
    // file to reach the disk); then the cells and the trash. A file named by several cells is
    // converted once.
    struct Job {
        std::string source, made;
        std::vector<std::pair<int, int>> cells;  // (col, row)
    };
    std::vector<Job> jobs;
    std::map<std::string, std::size_t> bySource;
    int n = 0, failed = 0;
    std::vector<std::string> declined;  // "case　drawing" of each one the user would not have replaced
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
        if (!IsTicked(r)) continue;
        for (int col : {4, 5}) {
            const std::string cell = KELMAR::TrimBlanks(vaSpread1.GetText(col, r));
            if (cell.empty()) continue;
            const std::string ext = UpperExtension(cell);
            if (std::find(conv->sources.begin(), conv->sources.end(), ext) == conv->sources.end()) continue;
            const std::string path = drawingPath(cell);
            const std::string source = path.empty() ? std::string() : shell::resolveCase(path);
            if (source.empty() || !shell::isFile(source)) {
                ++failed;
                continue;
            }
            if (auto it = bySource.find(source); it != bySource.end()) {
                jobs[it->second].cells.emplace_back(col, r);
                continue;
            }
            const std::string targetName = QvGlobal::RemoveExtension(cell) + conv->target;
            if (!mayReplace(path, drawingPath(targetName), targetName)) {
                declined.push_back(vaSpread1.GetText(2, r) + "-" + vaSpread1.GetText(3, r) + "　" + cell);
                continue;
            }
            bySource.emplace(source, jobs.size());
            jobs.push_back({source, {}, {{col, r}}});
        }
    }
    {
        forms::BusyPointer busy(*this);
        RunFewAtOnce(jobs.size(), [&](std::size_t i) { jobs[i].made = KELMAR::ConvertImageFile(jobs[i].source, kind); });
    }
    for (const Job& job : jobs) {
        // No new file: the drawing keeps its name and its file.
        if (job.made.empty()) {
            failed += static_cast<int>(job.cells.size());
            continue;
        }
        for (const auto& [col, r] : job.cells) {
            vaSpread1.SetText(col, r, job.made);
            vaSpread1.SetText(1, r, "1");
            ++n;
        }
        mdlFileOperaiotn::ShellDelete(job.source, mdlFileOperaiotn::kShellToTrash);
    }
    afterBatch(true);
    // What was left as it was is named: a count of 0 alone would not say that a drawing was kept.
    std::string text = n == 0 && (failed > 0 || !declined.empty())
                           ? std::string("図面を変換しませんでした。")
                           : std::to_string(n) + "件/" + std::to_string(n) + "件変換しました。";
    if (!declined.empty()) {
        text += "\r\n同じ名前の図面を置き換えなかったため、次の図面は変換していません（元の図面のままです）。";
        for (const std::string& d : declined) text += "\r\n　" + d;
    }
    if (failed > 0) text += "\r\n変換できなかった図面が" + std::to_string(failed) + "件あります（元の図面のままです）。";
    forms::MsgBox(text, forms::vbInformation);
}

void KAN_MAP::ZpfGrayScale() {
    if (TickedCount() == 0) {
        forms::MsgBox(kNoSelection, forms::vbExclamation);
        return;
    }
    {
        forms::BusyPointer busy(*this);
        for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
            if (!IsTicked(r)) continue;
            for (int col : {4, 5}) {
                const std::string cell = KELMAR::TrimBlanks(vaSpread1.GetText(col, r));
                if (cell.empty()) continue;
                const std::string path = shell::resolveCase(drawingPath(cell));
                if (path.empty() || !shell::isFile(path)) continue;
                try {
                    imaging::makeFileGray(path);
                } catch (const std::exception&) {
                    // A drawing that cannot be read stays as it is; the others go on.
                }
            }
        }
    }
    afterBatch(true);
    forms::MsgBox("白黒変換処理が完了しました。", forms::vbInformation);
}

// --- names ---------------------------------------------------------------------------------------

void KAN_MAP::renameToCaseKey() {
    if (TickedCount() == 0) {
        forms::MsgBox(kNoSelection, forms::vbExclamation);
        return;
    }
    if (forms::MsgBox("採用している図面の名前を\r\n管理番号と同じに変更しても良いですか？\r\n", forms::vbYesNo) != forms::vbYes) return;
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
        if (!IsTicked(r)) continue;
        for (int slot : {1, 2}) {
            const int col = slot == 1 ? 4 : 5;
            const std::string cell = KELMAR::TrimBlanks(vaSpread1.GetText(col, r));
            if (cell.empty()) continue;
            const std::string path = drawingPath(cell);
            if (path.empty() || SO_JRI_PRN::IsSymbolDrawing(path) || !shell::isFile(shell::resolveCase(path))) continue;
            const std::string standard = GetPicName(slot, r, "");
            const std::string ext = extensionOf(cell);
            const std::string fresh = QvGlobal::RemoveExtension(standard) + (ext.empty() ? "" : "." + ext);
            if (sameName(fresh, cell) || !DrawingNameFits(fresh)) continue;
            const std::string target = drawingPath(fresh);
            if (target.empty() || !mayReplace(path, target, fresh)) continue;
            if (KELMAR::CopyWithShell(shell::resolveCase(path), target)) {
                vaSpread1.SetText(col, r, fresh);
                renamedAway_.push_back(shell::resolveCase(path));
            }
        }
        vaSpread1.SetText(1, r, "0");
    }
    afterBatch(false);
    forms::MsgBox("図面名変更処理が完了しました。", forms::vbInformation);
}

void KAN_MAP::clearNames(const std::string& id) {
    if (TickedCount() == 0) {
        forms::MsgBox("印欄にチェックを入れてください。", forms::vbInformation);
        return;
    }
    const bool location = id != "ID_地形図名ｸﾘｱ", plot = id != "ID_位置図名ｸﾘｱ";
    const char* question = location && plot ? "印の入っている事例の位置図と地形図をクリアしても良いですか？"
                           : location       ? "印の入っている事例の位置図をクリアしても良いですか？"
                                            : "印の入っている事例の地形図をクリアしても良いですか？";
    if (forms::MsgBox(question, forms::vbQuestion | forms::vbYesNo) != forms::vbYes) return;
    const int active = vaSpread1.ActiveRow();
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
        if (!IsTicked(r)) continue;
        vaSpread1.SetText(1, r, "0");
        for (int col : {4, 5}) {
            if ((col == 4 && !location) || (col == 5 && !plot)) continue;
            vaSpread1.SetText(col, r, "");
            if (r == active) {
                const int i = col == 4 ? 0 : 1;
                Pic[i].Cls();
                Pic[i].setImagePath("");
                drawn_[i] = {0, 0};
            }
        }
        if (r == active) SelectAssignedFile(vaSpread1.ActiveCol(), active);
    }
}

// --- backup and restore --------------------------------------------------------------------------

void KAN_MAP::startBackup() {
    if (TickedCount() == 0) {
        forms::MsgBox(kNoSelection, forms::vbExclamation);
        return;
    }
    KAN_MAP_copy window;
    window.Disp(*this);
}

void KAN_MAP::startRestore() {
    {
        KAN_MAP_rest window;
        window.Disp();
    }
    JIREI_LOAD(Combo1.text(), "");
    DATA_LOAD();
}

// --- the file panel's three buttons ----------------------------------------------------------------

void KAN_MAP::openInApplication() {
    const std::string folder = ImTxtDrive.text();
    if (folder.empty() || !QvGlobal::FolderExists(folder)) {
        forms::MsgBox("図面フォルダが指定されていないか無効です！", forms::vbInformation);
        return;
    }
    const int i = ListView1.selectedItem();
    if (i <= 0 || ListView1.item(i).subItem(1) == "ファイル フォルダ") {
        forms::MsgBox("図面ファイルが選択されていません！", forms::vbInformation);
        return;
    }
    const std::string file = QvGlobal::AddPathSeparator(folder) + ListView1.item(i).text;
    if (!shell::isFile(file)) {
        forms::MsgBox("図面ファィルが存在しないか無効です！", forms::vbInformation);
        return;
    }
    if (mdlFileOperaiotn::GetImageType(file) == 0) {
        forms::MsgBox("このファイルは図面ファィルではありません！", forms::vbInformation);
        return;
    }
    mdlFileOperaiotn::ShellOpenFile(this, file, 1);
}

void KAN_MAP::showFileProperties() {
    const int i = ListView1.selectedItem();
    if (i <= 0) {
        forms::MsgBox("ファイル又はフォルダが選択されていません。", forms::vbExclamation);
        return;
    }
    mdlFileOperaiotn::ShowFileProperties(this, QvGlobal::AddPathSeparator(ImTxtDrive.text()) + ListView1.item(i).text);
}

void KAN_MAP::Map_Del_Select() {
    const std::vector<int> chosen = ListView1.selectedItems();
    if (chosen.empty()) {
        forms::MsgBox("削除したい図面をマウスで選択してください。", forms::vbInformation);
        return;
    }
    const std::string folder = QvGlobal::AddPathSeparator(ImTxtDrive.text());
    const int n = static_cast<int>(chosen.size());
    if (forms::MsgBox(std::to_string(n) + "件、選択されているデータをゴミ箱に移動します。よろしいですか？",
                      forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbOK)
        return;
    // In the work folder the register database and the drawings some case uses are kept: trashing
    // them would leave cases naming files that are gone.
    std::set<std::string> kept;
    const bool inWork = shell::resolveCase(QvGlobal::AddPathSeparator(WorkFolder)) == shell::resolveCase(folder);
    if (inWork) {
        kept.insert(FoldCase("SO_MAP.MDB"));
        dao::Database db;
        if (KELMAR::OpenDatabase(db, WorkFolder + "/SO_MAP.MDB")) {
            auto rs = db.openRecordset("SELECT 位置図, 地形図 FROM 図形１");
            for (; !rs.Eof(); rs.MoveNext())
                for (int c = 0; c < 2; ++c) kept.insert(FoldCase(rs[c].value().toText()));
            KELMAR::CloseDatabase(db);
        }
        for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
            for (int c : {4, 5}) kept.insert(FoldCase(KELMAR::TrimBlanks(vaSpread1.GetText(c, r))));
        kept.erase("");
    }
    int deleted = 0, refused = 0;
    {
        forms::BusyPointer busy(*this);
        for (int i : chosen) {
            const std::string name = ListView1.item(i).text;
            if (inWork && kept.count(FoldCase(name))) {
                ++refused;
                continue;
            }
            if (mdlFileOperaiotn::ShellDelete(folder + name, mdlFileOperaiotn::kShellToTrash) == 0) ++deleted;
        }
    }
    afterBatch(true);
    std::string text = std::to_string(deleted) + "件、削除しました。";
    if (refused > 0) text += "\r\n事例に設定されている図面" + std::to_string(refused) + "件は削除しませんでした。";
    forms::MsgBox(text, forms::vbInformation);
}

// --- leaving ---------------------------------------------------------------------------------------

void KAN_MAP::storeCapturedScales() {
    const cases::DrawingScaleRows* t = cases::drawingScaleRows(LoadedKind);
    if (!t) return;
    const std::string path = WorkFolder + "/" + t->database;
    if (!shell::isFile(shell::resolveCase(path))) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    try {
        auto any = db.openRecordset(std::string("SELECT 1 FROM [") + t->table + "] LIMIT 1");
        if (any.Eof()) {
            KELMAR::CloseDatabase(db);
            return;
        }
        bool asked = false;
        db.beginTrans();
        for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
            const double s1 = QvGlobal::LeadingNumber(vaSpread1.GetText(12, r));
            const double s2 = QvGlobal::LeadingNumber(vaSpread1.GetText(13, r));
            if (s1 == 0 && s2 == 0) continue;
            if (!asked) {
                asked = true;
                if (forms::MsgBox("縮尺を事例カードに保存してもよろしいですか？", forms::vbYesNo) != forms::vbYes) break;
            }
            const std::string name = vaSpread1.GetText(2, r);
            const double number = QvGlobal::LeadingNumber(vaSpread1.GetText(3, r));
            if (s1 != 0) StoreScaleValue(db, t->table, name, number, t->page, t->location, s1);
            if (s2 != 0) StoreScaleValue(db, t->table, name, number, t->page, t->plot, s2);
        }
        db.commitTrans();
    } catch (const std::exception& e) {
        if (db.inTransaction()) db.rollback();
        forms::MsgBox(std::string("縮尺を保存できませんでした。\r\n") + forms::errorWords(e), forms::vbExclamation);
    }
    KELMAR::CloseDatabase(db);
}

void KAN_MAP::reloadCaller() {
    // Opened from the menu there is no card to bring up to date.
    if (!CallerForm) return;
    auto& st = cases::caseState();
    if (LoadedKind == "取引事例(一般の標準地)") {
        Sou_jirei::LoadT01(CallerCaseName, CallerCaseNumber, "", true);
    } else if (LoadedKind == "取引事例(大規模工場用地)") {
        Sou_jirei::LoadT02(CallerCaseName, CallerCaseNumber, "", true);
    } else if (LoadedKind == "取引事例(ゴルフ場用地)") {
        Sou_jirei::LoadT03(CallerCaseName, CallerCaseNumber, "", true);
    } else if (LoadedKind == "造成") {
        // Not saved first: the card's copy of the scales is older than the one just stored.
        st.NoSaveBeforeLoadZ01 = 1;
        int address = 0;
        Sou_jirei::LoadZ01(std::nullopt, 0, address);
        st.NoSaveBeforeLoadZ01 = 0;
    } else if (LoadedKind == "賃貸") {
        st.NoSaveBeforeLoadS05 = 1;
        Sou_jirei::LoadS05();
        st.NoSaveBeforeLoadS05 = 0;
    }
}

void KAN_MAP::leave() {
    storeCapturedScales();
    reloadCaller();
}

}  // namespace maps::ui
