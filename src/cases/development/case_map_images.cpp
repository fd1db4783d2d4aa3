/*
 * Looks up the location and topographic drawing names of a case in the drawings table and puts
 * them on a report page, choosing object and layer by kind of case and by the "-05" / "-06"
 * ending. SetMapImages runs in two stages: the table is read into two local names and closed, then
 * the page is touched, where each name passes the folder and image checks before it is placed.
 * Lookup and page calls run inside quietly, so an exception there ends that step and not the
 * print. The rest serves the same drawings: the permit line and its box, and the names of backups.
 */
#include "cases/development/case_map_images.h"

#include <functional>

#include "cases/case_kinds.h"
#include "core/base/file_ops.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "output/print_engine.h"
#include "platform/dao/database.h"
#include "platform/report/page.h"
#include "platform/shell/files.h"

namespace SO_JRI_PRN {

namespace {

// Both slash directions count as separators, and the last dot alone ends the name: "maps\A-05.bmp"
// gives "A-05", "A.1-05.bmp" gives "A.1-05".
std::string baseNameOf(const std::string& file) {
    std::string b = file.substr(file.find_last_of("/\\") == std::string::npos ? 0 : file.find_last_of("/\\") + 1);
    const auto dot = b.find_last_of('.');
    return dot == std::string::npos ? b : b.substr(0, dot);
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void quietly(const std::function<void()>& f) {
    try {
        f();
    } catch (...) {
        // A template without the object or layer prints without it.
    }
}

}  // namespace

bool DrawingNameInFolder(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    // A colon in second place means a drive, as in "C:map.bmp", which has no leading slash for the
    // test above to catch.
    if (name.size() >= 2 && name[1] == ':') return false;
    std::size_t from = 0;
    while (from <= name.size()) {
        const std::size_t to = name.find_first_of("/\\", from);
        const std::string part = name.substr(from, to == std::string::npos ? std::string::npos : to - from);
        // Whole parts are compared, so "a..b.bmp" passes while "sub/../x.bmp" fails at its second
        // part.
        if (part == "..") return false;
        if (to == std::string::npos) break;
        from = to + 1;
    }
    return true;
}

int DrawingSymbolNumber(const std::string& fileName) {
    const std::string base = baseNameOf(fileName);
    if (endsWith(base, "-05")) return 5;
    if (endsWith(base, "-06")) return 6;
    return 0;
}

bool IsSymbolDrawing(const std::string& fileName) { return DrawingSymbolNumber(fileName) != 0; }

void SetMapImages(std::unique_ptr<report::Page>& page, bool printFlag, const std::string& kind,
                  const std::string& caseName, double caseNumber, double key2, int layoutFlag) {
    if (!printFlag || !page) return;
    const std::string folder = Sou_jirei::GetYearDataPath();
    const std::string mapPath = QvGlobal::AddPathSeparator(folder) + "SO_MAP.MDB";
    if (!QvGlobal::FileExists(mapPath)) return;
    std::string files[2];
    bool found = false;
    // An exception or a database that does not open leaves found false, and the page stays as the
    // template has it.
    quietly([&] {
        dao::Database db;
        if (!KELMAR::OpenDatabase(db, mapPath)) return;
        auto rs = db.openTable("図形１", "IDX1");
        rs.Seek("=", {kind, caseName, caseNumber, key2});
        if (!rs.NoMatch()) {
            found = true;
            // A null field becomes empty text, which DrawingNameInFolder later turns down.
            files[0] = KELMAR::NullToText(rs["位置図"].value()).toText();
            files[1] = KELMAR::NullToText(rs["地形図"].value()).toText();
        }
        KELMAR::CloseDatabase(db);
    });
    if (!found) return;
    // A name from the drawings table is joined to the folder only when it stays inside it.
    auto usable = [&](const std::string& name) {
        return DrawingNameInFolder(name) &&
               mdlFileOperaiotn::GetImageType(QvGlobal::AddPathSeparator(folder) + name) != 0;
    };
    auto place = [&](const std::string& object, const std::string& name) {
        const std::string file = QvGlobal::AddPathSeparator(folder) + name;
        quietly([&] { MduPrint_V7::CrObjects(page, object).fileName(file); });
    };
    auto layer = [&](const std::string& name, bool on) {
        quietly([&] { MduPrint_V7::CrLayers(page, name).VisibleAtPrint(on); });
    };
    const bool development = kind == "造成", rental = kind == "賃貸";
    if (!development && !rental) {
        if (usable(files[0])) place("位置図", files[0]);
        if (usable(files[1])) place("地形図", files[1]);
        return;
    }
    // Set ahead of the rental shortcut below, so that path gets the right layer state too.
    layer("方位", DrawingSymbolNumber(files[0]) != 5);
    const bool blankTopo = files[1].find_first_not_of(" \t") == std::string::npos;
    // Blank means empty or just spaces and tabs. This path returns without touching the two symbol
    // layers.
    if (rental && blankTopo && layoutFlag != 1) {
        if (usable(files[0])) place("位置図", files[0]);
        return;
    }
    const std::string symbolSuffix = rental ? "1" : "";
    for (int i = 0; i < 2; ++i) {
        // Skipping here also leaves the drawing's layer as the template has it.
        if (!usable(files[i])) continue;
        const bool symbol = IsSymbolDrawing(files[i]);
        const std::string base = i == 0 ? "位置図" : "地形図";
        // For a rental case "A-05.bmp" as first name goes to "位置図1" and shows "図面記号"; "A.bmp" goes
        // to "位置図JAREA" and hides it.
        place(base + (symbol ? symbolSuffix : std::string("JAREA")), files[i]);
        layer(i == 0 ? "図面記号" : "図面記号2", symbol);
    }
}

std::string GetMapCopyright() { return KELMAR::ReadKelmarIni("Map", "Copyright"); }

void LimitPermitToItsPrint(forms::TextBox& box) {
    // Nine templates times three items give 27 places for the limit; a new map sheet with a permit
    // box has to be added here to count.
    MduPrint_V7::PrintedAt at;
    for (const char* t : {"QvCrd_S5_2_A4T_H27CO.crf", "QvCrd_S5_2_A4T_H27KO.crf", "QvCRD_S5_1_A3M_H31CO.CRF",
                          "QvCRD_S5_1_A3M_H31KO.CRF", "QvCRD_S5_1_A3T_H31CO.CRF", "QvCRD_S5_1_A3T_H31KO.CRF",
                          "QvCRD_S5_3_A3T_H31CO.CRF", "QvCRD_S5_3_A3T_H31KO.CRF", "QvCrd_Z1_3_A4T_H27KO.crf"})
        for (const char* item : {"許諾番号", "許諾番号1", "許諾番号2"}) at.push_back({t, item});
    MduPrint_V7::LimitToItsPrint(box, at);
}

}  // namespace SO_JRI_PRN

namespace Sou_jirei {

std::string GetMapBackupFolder(const std::string& kind) {
    static const std::pair<const char*, const char*> kinds[] = {
        {"取引事例(一般の標準地)", "Qv_SO_MAPT01"},
        {"取引事例(大規模工場用地)", "Qv_SO_MAPT02"},
        {"取引事例(ゴルフ場用地)", "Qv_SO_MAPT03"},
        {"(一般)収益事例マスタ(間接法)", "Qv_SO_MAPS02"},
        {"(大規模工場用地)収益事例マスタ(間接法)", "Qv_SO_MAPS04"},
        {"賃貸", "Qv_SO_MAPS05"},
        {"造成", "Qv_SO_MAPZ01"},
        {"取引(宅地・見込地)", "Qv_KAN_MAPT01"},
        {"取引(林地)", "Qv_KAN_MAPT02"},
        {"収益(間接)", "Qv_KAN_MAPS02"},
        {"賃貸事例", "Qv_KAN_MAPS05"},
        {"造成事例", "Qv_KAN_MAPZ01"}};
    // The label must match exactly: "賃貸" and "賃貸事例" are different kinds with different backups.
    for (const auto& [label, name] : kinds)
        if (kind == label) return std::string(name) + "_Bk";
    return {};
}

std::string FindMapBackupFile(const std::string& folder) {
    // The order decides when a folder holds several of these files: SO_MAP.txt wins over the rest.
    for (const char* name : {"SO_MAP.txt", "KO_MAP.txt", "CO_MAP.txt", "CRD_MAP.txt"}) {
        const std::string path = shell::resolveCase(QvGlobal::AddPathSeparator(folder) + name);
        if (shell::isFile(path)) return path;
    }
    return {};
}

}  // namespace Sou_jirei
