// The drawings of a case backup: the register rows of the backed-up cases in "SO_MAP.txt" with
// their image files, packed as an LZH set into the backup's work folder, and their restore.
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "cases/development/case_map_images.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/common/kelmar_land.h"
#include "cases/flat_cards.h"
#include "core/base/dialogs.h"
#include "core/base/file_ops.h"
#include "core/base/general.h"
#include "core/common/cls_text_file.h"
#include "core/common/print_v7_number.h"
#include "core/db/backup_sets.h"
#include "core/db/kelmar_db.h"
#include "exchange/backup/backup_dialogs.h"
#include "core/db/work_files.h"
#include "exchange/backup/backup_internal.h"
#include "exchange/backup/drawing_dump.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/shell/files.h"
#include "platform/shell/safe_file.h"
#include "store/aux_databases.h"
#include "store/drawing_restore.h"
#include "tables/hjn_text.h"

namespace backup {

namespace {

const char* const kDumpName = "SO_MAP.txt";

std::string drawingWork() { return KELMAR::RunWorkFolder("TMP"); }


}  // namespace

// ---------------------------------------------------------------------------------------------
// The dump

std::vector<DrawingRow> readDrawingDump(const std::string& path, int rows, bool trim, std::string* cutShort) {
    T_sisan::TextRecordReader in = T_sisan::TextRecordReader::fromCp932File(path);
    std::vector<DrawingRow> out;
    try {
        in.field();
        in.field();
        for (int r = 1; r <= rows; ++r) {
            std::string item[7];
            for (std::string& i : item) i = trim ? detail::trimRight(in.field().text) : in.field().text;
            DrawingRow d;
            d.kind = item[0];
            d.name = item[1];
            d.number = detail::numberText(item[2]);
            d.number2 = detail::numberText(item[3]);
            d.drawings[0] = item[4];
            d.drawings[1] = item[5];
            out.push_back(std::move(d));
        }
    } catch (const T_sisan::TextRecordError&) {
        if (!cutShort) throw;
        *cutShort = std::to_string(out.size() + 1) + "件目からの図面データがありません。";
    }
    return out;
}

bool writeDrawingDump(const std::string& path, const std::vector<DrawingRow>& rows, std::string* why) {
    core::ClsTextFile out;
    // The dump names the user's cases: for their owner only, as every backup text.
    if (!out.WriteOpenText(path, true, true)) {  // lets go for its callers
        if (why) *why = out.LastError();
        return false;
    }
    using core::RecordValue;
    out.FileWriteNonObj(RecordValue::text("SO2023"), false);
    out.FileWriteNonObj(RecordValue::number(static_cast<double>(rows.size())), true);
    for (const DrawingRow& d : rows) {
        out.FileWriteNonObj(RecordValue::text(d.kind), false);
        out.FileWriteNonObj(RecordValue::text(d.name), false);
        out.FileWriteNonObj(RecordValue::number(d.number), false);
        out.FileWriteNonObj(RecordValue::number(d.number2), false);
        out.FileWriteNonObj(RecordValue::text(d.drawings[0]), false);
        out.FileWriteNonObj(RecordValue::text(d.drawings[1]), false);
        out.FileWriteNonObj({}, true);
    }
    const bool whole = out.CloseText();
    if (!whole && why) *why = out.LastError();
    return whole;
}

// ---------------------------------------------------------------------------------------------
// The backup's drawing step

void SO_TXT_COPY::WriteDrawingBackup() {
    if (kindLabel_.empty()) return;
    forms::Grid* g = sourceGrid();
    // The dump follows the text record for record: exactly the rows whose cases were written.
    const std::vector<int> rows = writtenRows_;
    if (!g || rows.empty()) return;
    const int total = static_cast<int>(rows.size());
    CSMeter1.setRange(0, total);
    const std::string work = drawingWork();
    const std::string folder = detail::fileFolder();
    // The ticks this step clears on delivery: only those of a drawing set that went into the archive.
    const std::size_t ticksBefore = untickWhenDelivered_.size();
    for (;;) {
        untickWhenDelivered_.resize(ticksBefore);
        if (!KELMAR::MakeEmptyWorkFolder(work)) {  // lets go: the run's own work folder
            forms::MsgBox("作業フォルダ(\\tmp)が作成できないので作業を続行できません。", forms::vbCritical);
            drawingsLeftOut_ = true;
            return;
        }
        try {
            // The kind's register rows, read once.
            std::map<std::pair<std::string, double>, std::pair<std::string, std::string>> stored;
            const std::string mapDb = shell::resolveCase(QvGlobal::AddPathSeparator(folder) + "SO_MAP.MDB");
            if (shell::isFile(mapDb)) {
                dao::Database db;
                if (!KELMAR::OpenDatabase(db, mapDb)) throw std::runtime_error("SO_MAP.MDB を開けません。");
                auto rs = db.openRecordset("SELECT 管理番号, 管理番号１, 位置図, 地形図 FROM 図形１ WHERE 事例区分 = ? AND 管理番号２ = 0",
                                           {kindLabel_});
                for (; !rs.Eof(); rs.MoveNext()) {
                    const double no = rs[1].value().isNull() ? 0 : rs[1].value().toDouble();
                    stored.emplace(std::make_pair(rs[0].value().toText(), no),
                                   std::make_pair(rs[2].value().toText(), rs[3].value().toText()));
                }
                KELMAR::CloseDatabase(db);
            }
            std::vector<DrawingRow> dump;
            int done = 0;
            for (int r : rows) {
                ++done;
                DrawingRow d;
                d.kind = kindLabel_;
                d.name = g->GetText(2, r);
                d.number = detail::numberText(g->GetText(3, r));
                Text1.setCaption(PRINT_V7::FormatPattern(done, "####") + "／" + PRINT_V7::FormatPattern(total, "####") +
                                 "件 ただ今、「" + kindLabel_ + "　" + d.name + "－" + PRINT_V7::FormatPattern(d.number, "######") +
                                 "」複写中・・・");
                if (auto it = stored.find({d.name, d.number}); it != stored.end()) {
                    d.drawings[0] = it->second.first;
                    d.drawings[1] = it->second.second;
                    for (const std::string& name : d.drawings) {
                        // Only files of the valuation folder travel; a name leaving it is never followed.
                        if (name.empty() || !SO_JRI_PRN::DrawingNameInFolder(name)) continue;
                        const std::string from = shell::resolveCase(QvGlobal::AddPathSeparator(folder) + name);
                        if (!shell::isFile(from)) continue;
                        // The work folder is only packed: a second name of the image does, where the
                        // disk allows one, without reading it twice.
                        const std::string to = QvGlobal::AddPathSeparator(work) + name;
                        std::error_code ec;
                        std::filesystem::remove(to, ec);  // lets go: a drawing's copy in the run's own work folder
                        ec.clear();
                        std::filesystem::create_hard_link(from, to, ec);  // lets go: a second name of the drawing in the run's own work folder
                        std::string why;
                        // lets go: a drawing's copy in the run's own work folder
                        if (ec && shell::copyFileSafely(from, to, &why) != 0)
                            throw std::runtime_error(name + " を複写できません。" + why);
                    }
                }
                dump.push_back(std::move(d));
                untickWhenDelivered_.emplace_back(g, r);
                CSMeter1.setValue(done);
                forms::DoEvents();
            }
            std::string why;
            // lets go: the drawings' list in the run's own work folder
            if (!writeDrawingDump(QvGlobal::AddPathSeparator(work) + kDumpName, dump, &why))
                throw std::runtime_error(std::string(kDumpName) + " を作成できません。" + why);
            break;
        } catch (const std::exception& e) {
            if (!detail::askRetry(std::string("図面を複写できません。\r\n") + e.what())) {
                untickWhenDelivered_.resize(ticksBefore);
                drawingsLeftOut_ = true;
                Text1.setCaption("");
                return;
            }
        }
    }
    core::BackupProgress progress;
    progress.status = [this](const std::string& s) { Text1.setCaption(s); };
    progress.meter = [this](int v, int max) {
        CSMeter1.setRange(0, max);
        CSMeter1.setValue(v);
    };
    if (!::SO_TXT_COPY::PackLzhBackup(work, workFolder_, Sou_jirei::GetMapBackupName(kindLabel_), progress)) {
        untickWhenDelivered_.resize(ticksBefore);
        drawingsLeftOut_ = true;
    }
    // The second names of the images served the packing only.
    KELMAR::MakeEmptyWorkFolder(work);  // lets go: the run's own work folder
    Text1.setCaption("");
}

// ---------------------------------------------------------------------------------------------
// The restore's drawing step

bool SO_TXT_REST_Zip::LOAD_DATA() {
    const std::string source = sourceFolder();
    if (source.empty()) return false;
    return Sou_jirei::ExtractLzhBackup(source, drawingWork(), Sou_jirei::GetMapBackupName(kindLabel_), false);
}

void SO_TXT_REST_Zip::cnv_main() {
    int marked = 0;
    for (int r = 1; r <= grid().MaxRows(); ++r)
        if (detail::ticked(grid(), r)) ++marked;
    if (marked == 0 || !LOAD_DATA()) return;
    restoreDrawings(grid(), {}, folderMode_, CSMeter1, Text1);
    if (folderMode_) CSMeter1.setValue(0);
}

void restoreDrawings(forms::Grid& g, const std::string& kindOverride, bool trim, forms::ProgressMeter& meter, forms::Label& status) {
    int marked = 0;
    for (int r = 1; r <= g.MaxRows(); ++r)
        if (detail::ticked(g, r)) ++marked;
    if (marked == 0) return;
    meter.setRange(0, marked);
    meter.setValue(0);
    const std::string folder = detail::fileFolder();
    const std::string work = QvGlobal::AddPathSeparator(drawingWork());
    const std::string dumpPath = Sou_jirei::FindMapBackupFile(work);
    if (dumpPath.empty()) {
        forms::MsgBox("ファイルが存在しません！", forms::vbExclamation);
        return;
    }
    // A dump shorter than the list: the rows it holds are restored, the rest is reported.
    std::string failure;
    std::vector<DrawingRow> dump;
    try {
        dump = readDrawingDump(dumpPath, g.MaxRows(), trim, &failure);
    } catch (const std::exception& e) {
        forms::MsgBox(std::string("図面データを読み込めません。\r\n") + forms::errorWords(e), forms::vbExclamation);
        return;
    }
    std::vector<store::RestoredDrawing> restored;
    std::vector<int> rows;
    int done = 0, refused = 0;
    for (int r = 1; r <= g.MaxRows() && r <= static_cast<int>(dump.size()); ++r) {
        if (!detail::ticked(g, r)) continue;
        DrawingRow d = dump[static_cast<std::size_t>(r - 1)];
        if (!kindOverride.empty()) d.kind = kindOverride;
        // Names are register names of the valuation folder: one that would leave it is not taken.
        bool outside = false;
        for (const std::string& name : d.drawings)
            if (!name.empty() && !SO_JRI_PRN::DrawingNameInFolder(name)) outside = true;
        if (outside) ++refused;
        else restored.push_back({d.kind, d.name, d.number, d.number2, {d.drawings[0], d.drawings[1]}});
        rows.push_back(r);
        meter.setValue(++done);
        forms::DoEvents();
    }
    // The register rows and their drawings go in as one set; the rows stay ticked when they do not.
    std::string why;
    if (store::PlaceRestoredDrawings(folder, work, restored, why)) {
        for (int r : rows) g.SetText(1, r, "0");
    } else {
        meter.setValue(0);
        failure = (failure.empty() ? std::string() : failure + "\r\n") + "図面台帳と図面は元のままです。\r\n" + why;
    }
    // What the archive put into the work folder has been copied where it belongs.
    KELMAR::MakeEmptyWorkFolder(work);  // lets go: the restore's own work folder
    status.setCaption("");
    if (refused > 0)
        forms::MsgBox(std::to_string(refused) + "件の図面名がフォルダの外を指しているため、図面を復元しませんでした。", forms::vbExclamation);
    if (!failure.empty()) forms::MsgBox("図面の復元を途中で中止しました。\r\n" + failure, forms::vbExclamation);
}

}  // namespace backup
