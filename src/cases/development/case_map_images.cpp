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

namespace SO_JRI_PRN {

namespace {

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

void SetMapImages(std::unique_ptr<report::Page>& page, bool printFlag, const std::string& kind,
                  const std::string& caseName, double caseNumber, double key2, int layout) {
    if (!printFlag || !page) return;
    const std::string folder = Sou_jirei::GetYearDataPath();
    const std::string mapPath = QvGlobal::AddPathSeparator(folder) + "SO_MAP.MDB";
    if (!QvGlobal::FileExists(mapPath)) return;
    std::string files[2];
    quietly([&] {
        dao::Database db;
        if (!KELMAR::OpenDatabase(db, mapPath)) return;
        auto rs = db.openTable("図形１", "IDX1");
        rs.Seek("=", {kind, caseName, caseNumber, key2});
        if (!rs.NoMatch()) {
            files[0] = KELMAR::NullToText(rs["位置図"].value()).toText();
            files[1] = KELMAR::NullToText(rs["地形図"].value()).toText();
        }
        KELMAR::CloseDatabase(db);
    });
    const bool rental = kind == "賃貸";
    if (rental && files[1].empty() && layout != 1) {
        const std::string file = QvGlobal::AddPathSeparator(folder) + files[0];
        if (!files[0].empty() && mdlFileOperaiotn::GetImageType(file) != 0)
            quietly([&] { MduPrint_V7::CrObjects(page, "位置図").fileName(file); });
        if (!files[0].empty())
            quietly([&] { MduPrint_V7::CrLayers(page, "方位").VisibleAtPrint(!endsWith(baseNameOf(files[0]), "-05")); });
        return;
    }
    for (int i = 0; i < 2; ++i) {
        if (files[i].empty()) continue;
        const std::string file = QvGlobal::AddPathSeparator(folder) + files[i];
        if (mdlFileOperaiotn::GetImageType(file) == 0) continue;
        const std::string base = baseNameOf(files[i]);
        const bool onMap = endsWith(base, "-05") || endsWith(base, "-06");
        const std::string object = std::string(i == 0 ? "位置図" : "地形図") + (onMap ? (rental ? "1" : "") : "JAREA");
        quietly([&] { MduPrint_V7::CrObjects(page, object).fileName(file); });
        quietly([&] { MduPrint_V7::CrLayers(page, i == 0 ? "図面記号" : "図面記号2").VisibleAtPrint(onMap); });
        if (i == 0) quietly([&] { MduPrint_V7::CrLayers(page, "方位").VisibleAtPrint(!endsWith(base, "-05")); });
    }
}

std::string GetMapCopyright() { return KELMAR::ReadKelmarIni("Map", "Copyright"); }

}  // namespace SO_JRI_PRN
