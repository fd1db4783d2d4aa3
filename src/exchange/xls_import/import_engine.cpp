#include "exchange/xls_import/import_engine.h"

#include <filesystem>

#include "exchange/xls_import/writers.h"
#include "platform/dao/database.h"
#include "store/creator.h"
#include "exchange/xls_import/xls_import.h"
#include "platform/shell/safe_file.h"
#include "platform/xlsx/office.h"
#include "platform/xlsx/xlsx.h"
#include "platform/shell/read_file.h"

namespace fs = std::filesystem;

namespace xls_import {

namespace {

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A zip package (an .xlsx the patcher reads itself) starts with "PK".
bool isZipPackage(const std::string& path) {
    return shell::readFileHead(path, 2) == "PK";
}

}  // namespace

namespace {
int running = 0;
struct Converting {
    Converting() { ++running; }
    ~Converting() { --running; }
};
}  // namespace

bool WorkbookCache::converting() { return running > 0; }

WorkbookCache::WorkbookCache() = default;

WorkbookCache::~WorkbookCache() {
    if (folder_.empty()) return;
    std::error_code ec;
    fs::remove_all(folder_, ec);  // lets go: the import's own work folder
}

bool WorkbookCache::open(const std::string& path, MduOutput::Workbook& book, std::string& error) {
    book.reset();
    error.clear();
    try {
        if (xlsx::workbookNeedsPassword(path)) {
            error = "パスワードが設定されています。";
            return false;
        }
        if (isZipPackage(path)) {
            book = xlsx::Workbook::open(path);
            return true;
        }
        std::error_code ec;
        const auto stamp = std::to_string(fs::file_size(path, ec)) + ":" +
                           std::to_string(fs::last_write_time(path, ec).time_since_epoch().count());
        const std::string key = fs::absolute(path).string() + "|" + stamp;
        auto it = converted_.find(key);
        if (it == converted_.end()) {
            if (folder_.empty()) {
                folder_ = shell::createTemporaryFolder(shell::privateTemporaryFolder(), "xlsimport");
                if (folder_.empty()) throw std::runtime_error("作業フォルダを作成できません。");
            }
            const std::string target = folder_ + "/" + std::to_string(converted_.size() + 1) + ".xlsx";
            ++conversions_;
            Converting guard;
            xlsx::convertWorkbook(path, "", target, "", timeoutSeconds);
            it = converted_.emplace(key, target).first;
        }
        book = xlsx::Workbook::open(it->second);
        return true;
    } catch (const std::exception& e) {
        book.reset();
        error = e.what();
        return false;
    }
}

std::string SheetId(const std::string& name) {
    static const std::pair<const char*, char> kWide[] = {{"Ｓ", 'S'}, {"Ｆ", 'F'}, {"Ｇ", 'G'}};
    for (const auto& [wide, narrow] : kWide)
        if (name.rfind(wide, 0) == 0) return std::string(1, narrow) + name.substr(std::string(wide).size());
    return name;
}

std::string SurveyKindOf(const std::string& name) {
    const std::string id = SheetId(name);
    if (id == "S-3") return "一般の標準地";
    if (id == "F-3") return "大規模工場";
    if (id == "G-3") return "ゴルフ場用地";
    return {};
}

int LandKindCode(const std::string& t) {
    if (t == "住宅地") return 1;
    if (t == "商業地") return 2;
    if (t == "工業地") return 3;
    if (t == "大工場") return 4;
    if (t == "ゴルフ") return 6;
    return 0;
}

std::vector<ScanRow> ScanWorkbook(const MduOutput::Workbook& book,
                                  const std::function<void(const std::string&)>& sheetFailed) {
    std::vector<ScanRow> rows;
    auto& r = run();
    for (const auto& name : book->sheetNames()) {
        const std::string kind = SurveyKindOf(name);
        if (kind.empty()) continue;
        if (!MduOutput::GetWorksheet(book, r.sheet, name)) {
            if (sheetFailed) sheetFailed(name);
            continue;
        }
        ScanRow row;
        row.kind = kind;
        row.sheet = name;
        row.number = cell("標準地番号");
        const char first = SheetId(name)[0];
        if (first == 'S') {
            const auto filled = [](const char* item) { return !trim(cell(item)).empty(); };
            if (filled("交通-最寄商店街への接近性") || filled("交通-公共施設への接近性"))
                row.landUse = "住宅地";
            else if (filled("交通-官公署との接近性") || filled("交通-駐車場等の整備の状態"))
                row.landUse = "商業地";
            else if (filled("交通-輸送施設の整備の状況") || filled("交通-関連産業との関係位置"))
                row.landUse = "工業地";
        } else {
            row.landUse = first == 'F' ? "大工場" : "ゴルフ";
        }
        rows.push_back(row);
    }
    r.sheet = {};
    return rows;
}

namespace {

using Writer = void (*)(const std::string&);

struct Dispatch {
    const char* name;     // the dispatcher
    const char* id;       // the sheet id (half-width letter)
    const char* fetchBy;  // the name the sheet is asked for; nullptr: as found
    std::vector<Writer> writers;
};

const std::vector<Dispatch>& pass2() {
    static const std::vector<Dispatch> table = {
        {"ImportS11", "S-1-1", nullptr, {WriteSO01, WriteSO02}},
        {"ImportS12", "S-1-2", nullptr, {WriteSO03, WriteSO04, WriteSO05, WriteSO06, WriteSO07, WriteSO08}},
        {"ImportS21", "S-2-1", "S-2-1", {WriteSO03}},
        {"ImportS22", "S-2-2", "S-2-2", {WriteSO05, WriteSO04}},
        {"ImportS23", "S-2-3", "S-2-3", {WriteDirectMethodLink}},
        {"ImportS24", "S-2-4", "S-2-4", {WriteDirectMethodLink}},
        {"ImportS41", "S-4-1", "S-4-1", {WriteSO01, WriteSO02}},
        {"ImportS42", "S-4-2", "S-4-2", {WriteSO11, WriteSO12}},
        {"ImportS43", "S-4-3", "S-4-3", {WriteSO13, WriteSO14, WriteSO15, WriteSO16}},
        {"ImportS44", "S-4-4", "S-4-4", {WriteSO09}},
        {"ImportS45", "S-4-5", "S-4-5", {WriteSO10}},
        {"ImportF11", "F-1-1", "Ｆ-1-1", {WriteSO01, WriteSO02}},
        {"ImportF12", "F-1-2", "Ｆ-1-2", {WriteSO17, WriteSO18, WriteSO19, WriteSO20, WriteSO21, WriteSO22}},
        {"ImportF21", "F-2-1", "Ｆ-2-1", {WriteSO17}},
        {"ImportF22", "F-2-2", "Ｆ-2-2", {WriteSO19, WriteSO18}},
        {"ImportF23", "F-2-3", "Ｆ-2-3", {WriteDirectMethodLink}},
        {"ImportF24", "F-2-4", "Ｆ-2-4", {WriteDirectMethodLink}},
        {"ImportF41", "F-4-1", "Ｆ-4-1", {WriteSO01, WriteSO02}},
        {"ImportF42", "F-4-2", "Ｆ-4-2", {WriteSO26, WriteSO27}},
        {"ImportF43", "F-4-3", "Ｆ-4-3", {WriteSO28, WriteSO29, WriteSO30, WriteSO31}},
        {"ImportF44", "F-4-4", "Ｆ-4-4", {WriteSO24}},
        {"ImportF45", "F-4-5", "Ｆ-4-5", {WriteSO25}},
        {"ImportG11", "G-1-1", "Ｇ-1-1", {WriteSO01, WriteSO02}},
        {"ImportG12", "G-1-2", "Ｇ-1-2", {WriteSO32, WriteSO34, WriteSO35, WriteSO36, WriteSO37, WriteSO38}},
        {"ImportG21", "G-2-1", "Ｇ-2-1", {WriteSO32}},
        {"ImportG22", "G-2-2", "Ｇ-2-2", {WriteSO34, WriteSO35}},
    };
    return table;
}

// The survey-sheet dispatchers of pass 1: ImportS3 (SO_H1-H3 by the land use), ImportF3 (SO_H4),
// ImportG3 (SO_H5).

// The sheet as the dispatch table asks for it; a workbook that spells it with the other width of
// its first letter still gives the sheet in hand.
bool fetch(const MduOutput::Workbook& book, const char* fetchBy, const std::string& asFound) {
    auto& r = run();
    if (fetchBy && MduOutput::GetWorksheet(book, r.sheet, fetchBy)) return true;
    return MduOutput::GetWorksheet(book, r.sheet, asFound);
}

// The price-time era and year of the workbook's own cover sheet, read before any writer needs them,
// so a summary sheet placed before its cover sheet (or a workbook without one) never takes the
// values of the workbook imported before it.
void readPriceTime(const MduOutput::Workbook& book) {
    auto& r = run();
    r.priceEra = TodayEraName();
    r.priceYear = 0;
    for (const auto& name : book->sheetNames()) {
        const std::string id = SheetId(name);
        if (id != "S-1-1" && id != "F-1-1" && id != "G-1-1" && id != "S-4-1" && id != "F-4-1") continue;
        if (!MduOutput::GetWorksheet(book, r.sheet, name)) continue;
        r.priceEra = R7(cell("価格和暦"));
        r.priceYear = R3(R6(cell("価格年")));
        break;
    }
    r.sheet = {};
}

}  // namespace

void ImportWorkbook(const MduOutput::Workbook& book, const std::string& number, const std::string& landUse,
                    const std::function<void(const std::string&)>& sheetFailed) {
    auto& r = run();
    r.resetWorkbook();
    r.target = number;
    r.landKind = LandKindCode(landUse);
    if (trim(number).empty()) return;
    const auto names = book->sheetNames();
    // Pass 1: the survey sheet, which keeps the base ratios the income master compares with.
    for (const auto& name : names) {
        const std::string id = SheetId(name);
        Writer writer = nullptr;
        const char* fetchBy = nullptr;
        if (id == "S-3") {
            fetchBy = "S-3";
            writer = landUse == "住宅地" ? WriteSOH1 : landUse == "商業地" ? WriteSOH2 : landUse == "工業地" ? WriteSOH3 : nullptr;
            if (!writer) continue;
        } else if (id == "F-3") {
            fetchBy = "Ｆ-3";
            writer = WriteSOH4;
        } else if (id == "G-3") {
            fetchBy = "Ｇ-3";
            writer = WriteSOH5;
        } else {
            continue;
        }
        if (!fetch(book, fetchBy, name)) {
            if (sheetFailed) sheetFailed(fetchBy);
            continue;
        }
        writer(id);
    }
    readPriceTime(book);
    // Pass 2: every sheet in workbook order.
    for (const auto& name : names) {
        const std::string id = SheetId(name);
        for (const auto& d : pass2()) {
            if (id != d.id) continue;
            if (!fetch(book, d.fetchBy, name)) {
                if (sheetFailed) sheetFailed(d.fetchBy ? d.fetchBy : name.c_str());
                break;
            }
            for (Writer w : d.writers) w(id);
            break;
        }
    }
    r.sheet = {};
}

void ImportWorkbookWhole(const MduOutput::Workbook& book, const std::string& number, const std::string& landUse,
                         const std::function<void(const std::string&)>& sheetFailed) {
    auto& r = run();
    const bool ownRun = !r.holding;
    if (ownRun) r.BeginRun();
    try {
        ImportWorkbook(book, number, landUse, sheetFailed);
        r.WorkbookDone();
    } catch (...) {
        r.WorkbookFailed();
        if (ownRun) r.EndRun();
        throw;
    }
    if (ownRun) r.EndRun();
}

}  // namespace xls_import
