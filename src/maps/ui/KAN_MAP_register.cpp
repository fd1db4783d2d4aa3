// KAN_MAP: the drawing register (図形１ of the work folder's SO_MAP.MDB), standard drawing names and
// the crop-frame size settings.
#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <unordered_map>

#include "core/base/context.h"
#include "core/base/file_ops.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "cases/development/case_map_images.h"
#include "maps/ui/KAN_MAP.h"
#include "maps/ui/drawing_files.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "platform/shell/files.h"
#include "store/creator.h"

namespace maps::ui {

namespace {

}  // namespace

const std::vector<DrawingKind>& drawingKinds() {
    static const std::vector<DrawingKind> kinds = {
        {"取引事例(一般の標準地)", "SO_T01_1", "SO_T01.MDB", "SOT01", 0},
        {"取引事例(大規模工場用地)", "SO_T02_1", "SO_T02.MDB", "SOT02", 0},
        {"取引事例(ゴルフ場用地)", "SO_T03_1", "SO_T03.MDB", "SOT03", 0},
        {"(一般)収益事例マスタ(間接法)", "SO_S02_1", "SO_S02.MDB", "SOS02", 1},
        {"(大規模工場用地)収益事例マスタ(間接法)", "SO_S04_1", "SO_S04.MDB", "SOS04", 1},
        {"賃貸", "Qv_SO_S05", "SO_S05.MDB", "SOS05", 2},
        {"造成", "Qv_SO_Z01", "Qv_SO_Z01.MDB", "SOZ01", 2},
    };
    return kinds;
}

const DrawingKind* findDrawingKind(const std::string& label) {
    for (const DrawingKind& k : drawingKinds())
        if (label == k.label) return &k;
    return nullptr;
}

std::string KAN_MAP::GetWorkFolder() const { return store::valuationFileFolder(); }

std::string KAN_MAP::drawingPath(const std::string& name) const {
    if (!SO_JRI_PRN::DrawingNameInFolder(name)) return {};
    return WorkFolder + "/" + name;
}

void KAN_MAP::DATA_LOAD() {
    auto& g = vaSpread1;
    const std::string kind = KELMAR::TrimBlanks(Combo1.text());
    if (kind.empty() || g.MaxRows() < 1) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, WorkFolder + "/SO_MAP.MDB")) return;
    // The kind's rows in one pass, matched to the list by key (letter case ignored, as the register's
    // index compares names).
    std::unordered_map<std::string, std::pair<std::string, std::string>> rows;
    auto key = [](const std::string& name, double no) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "\x1f%.17g", no);
        return FoldCase(name) + buf;
    };
    {
        auto rs = db.openRecordset("SELECT 管理番号, 管理番号１, 位置図, 地形図 FROM 図形１ WHERE 事例区分 = ? AND 管理番号２ = 0",
                                   {kind});
        for (; !rs.Eof(); rs.MoveNext())
            rows.emplace(key(rs[0].value().toText(), rs[1].value().toDouble()),
                         std::pair{rs[2].value().toText(), rs[3].value().toText()});
    }
    KELMAR::CloseDatabase(db);
    for (int r = 1; r <= g.MaxRows(); ++r) {
        auto it = rows.find(key(g.GetText(2, r), QvGlobal::LeadingNumber(g.GetText(3, r))));
        if (it == rows.end()) continue;
        g.SetText(4, r, it->second.first);
        g.SetText(5, r, it->second.second);
    }
    LoadedKind = kind;
}

bool KAN_MAP::DATA_SAVE() {
    auto& g = vaSpread1;
    if (LoadedKind.empty() || g.MaxRows() < 1) return true;
    try {
        dao::Database db;
        if (!KELMAR::OpenDatabase(db, WorkFolder + "/SO_MAP.MDB")) throw std::runtime_error("SO_MAP.MDB");
        db.beginTrans();
        try {
            // One row per case key (a second list row of the same key wins); the whole list goes in
            // one transaction or not at all.
            auto rs = db.openTable("図形１", "IDX1");
            for (int r = 1; r <= g.MaxRows(); ++r) {
                const std::string name = g.GetText(2, r), a = g.GetText(4, r), b = g.GetText(5, r);
                const double number = QvGlobal::LeadingNumber(g.GetText(3, r));
                if (!DrawingNameFits(a) || !DrawingNameFits(b))
                    throw std::runtime_error("図面ファイル名が60文字を超えています: " + (DrawingNameFits(a) ? b : a));
                rs.Seek("=", {LoadedKind, name, number, 0.0});
                if (rs.NoMatch()) {
                    rs.AddNew();
                    rs["事例区分"] = LoadedKind;
                    rs["管理番号"] = name;
                    rs["管理番号１"] = number;
                    rs["管理番号２"] = 0.0;
                } else {
                    rs.Edit();
                }
                rs["位置図"] = a;
                rs["地形図"] = b;
                rs.Update();
            }
            rs.Close();
            db.commitTrans();
        } catch (...) {
            db.rollback();
            throw;
        }
        KELMAR::CloseDatabase(db);
        trashRenamedAway();
        return true;
    } catch (const std::exception& e) {
        forms::MsgBox("図面の設定を保存できませんでした。\r\n" + forms::errorWords(e), forms::vbCritical);
        return false;
    }
}

namespace {

// Every name of every kind in the drawing register, folded as the register compares them; nullopt
// when the register cannot be read.
std::optional<std::set<std::string>> registerNames(const std::string& folder) {
    std::set<std::string> used;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, folder + "/SO_MAP.MDB")) return std::nullopt;
    try {
        for (auto rs = db.openRecordset("SELECT 位置図, 地形図 FROM 図形１"); !rs.Eof(); rs.MoveNext())
            for (int i = 0; i < 2; ++i) {
                const std::string n = rs[i].value().toText();
                if (!n.empty()) used.insert(FoldCase(n));
            }
    } catch (const std::exception&) {
        KELMAR::CloseDatabase(db);
        return std::nullopt;
    }
    KELMAR::CloseDatabase(db);
    return used;
}

}  // namespace

void KAN_MAP::trashRenamedAway() {
    std::vector<std::string> files;
    files.swap(renamedAway_);
    if (files.empty()) return;
    // Unsure what is named: every file stays.
    const auto named = registerNames(WorkFolder);
    if (!named) return;
    for (const std::string& f : files)
        if (!named->count(FoldCase(std::filesystem::path(f).filename().string())) && shell::isFile(f)) TrashDrawingFile(f);
}

void KAN_MAP::Map_Del() {
    if (forms::MsgBox("この処理は、\r\n設定されていない図面ファイルを\r\n作業フォルダからごみ箱に移動する機能です。\r\n\r\n"
                      "実行しても良いですか？\r\n",
                      forms::vbQuestion | forms::vbYesNo) != forms::vbYes)
        return;
    // Every name of every kind, read once: a file is in use when any row names it.
    const auto names = registerNames(WorkFolder);
    if (!names) return;
    const std::set<std::string>& used = *names;
    for (const std::string& name : ListWorkFolderFiles(WorkFolder)) {
        if (FoldCase(name) == "so_map.mdb") continue;
        const std::string path = WorkFolder + "/" + name;
        if (mdlFileOperaiotn::GetImageType(path) == 0) continue;
        if (used.count(FoldCase(name))) continue;
        if (forms::MsgBox("【" + path + "】" + "は、使用していません\r\nごみ箱に移動しても良いですか？\r\n",
                          forms::vbQuestion | forms::vbYesNo) == forms::vbYes &&
            !TrashDrawingFile(path))
            forms::MsgBox("「" + path + "」をごみ箱に移動できませんでした。", forms::vbExclamation);
    }
    ListedFolder.clear();
    FillFileList();
    forms::MsgBox("処理は終了しました。", forms::vbInformation);
}

std::string KAN_MAP::GetPicName(int PicNo, int lnRow, const std::string&) const {
    const auto& g = vaSpread1;
    const int r = lnRow < 1 ? g.ActiveRow() : lnRow;
    if (r < 1 || r > g.MaxRows()) return {};
    const DrawingKind* k = findDrawingKind(KELMAR::TrimBlanks(Combo1.text()));
    const std::string slot = PicNo == 1 ? "位" : PicNo == 2 ? "地" : "";
    return g.GetText(2, r) + "-" + g.GetText(3, r) + "_" + (k ? k->code : "") + slot + (GetType_BMP() ? ".bmp" : ".jpg");
}

bool KAN_MAP::GetType_BMP() {
    const std::string v = KELMAR::ReadKelmarIni("スキャナ設定", "ピクセルタイプ");
    const double n = v.empty() ? 0 : std::nearbyint(QvGlobal::LeadingNumber(v));
    return n == 0 || n == 2;
}

void KAN_MAP::SetPicSizeIni() {
    if (KELMAR::ReadKelmarIni("PRNINFO", "SHOSIKI").empty()) KELMAR::WriteKelmarIni("PRNINFO", "SHOSIKI", "2");
    if (KELMAR::ReadKelmarIni("SPREAD", "CURSOL").empty()) KELMAR::WriteKelmarIni("SPREAD", "CURSOL", "5");
    struct Size {
        const char* section;
        const char* w;
        const char* h;
        const char* hw;
        const char* hh;
    };
    const Size sizes[] = {{"位置図 (取引事例他)", "411", "283", "206", "142"},
                          {"地形図 (取引事例他)", "411", "269", "206", "135"},
                          {"位置図 (賃貸事例)", "434", "533", "217", "267"},
                          {"位置図 (相続事例他)", "170", "340", "85", "170"}};
    for (const Size& s : sizes) {
        KELMAR::WriteKelmarIni(s.section, "WIDTH", s.w);
        KELMAR::WriteKelmarIni(s.section, "HEIGHT", s.h);
        KELMAR::WriteKelmarIni(s.section, "HALFWIDTH", s.hw);
        KELMAR::WriteKelmarIni(s.section, "HALFHEIGHT", s.hh);
    }
}

}  // namespace maps::ui
