// The standard land's side of the general correction window: its header from the registry and
// the survey sheet, and its factor contents (column 3) from the survey sheet of its land use.
#include <cstdio>
#include <string>

#include "calc/correction/SO_03_H.h"
#include "calc/correction/correction_sources.h"
#include "calc/correction/regional_correction.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/text/decimal_text.h"
#include "store/factor_items.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "platform/text/whole_number.h"

namespace {

// Selects how a stored value becomes cell text. Text is passed on as stored, OneDecimal and
// TwoDecimals are formatted with fixed decimals, Number may be converted from kilometres first,
// and Ignored marks an item that is known but never written to the grid.
enum class Kind { Number, Text, OneDecimal, TwoDecimals, Ignored };

// Where each survey-sheet item (標宅項目) is stored on SO_H1 / SO_H2 / SO_H3: the value position
// (0: not an item of that sheet) and, for distances, the page-2 position of the unit choice.
struct SurveyItem {
    // Compared exactly with the surveyItem names of the factor table, so full-width letters,
    // brackets and dots must match them to the character.
    const char* name;
    Kind kind;
    // Indexed by kind - 1. Texts and numbers are counted separately, so one position can serve two
    // items of a sheet: on SO_H1, 17 is both the text 上水道 and the number 建蔽率（基準）.
    int position[3];
    // 0 means the value has no unit choice and is shown as stored.
    int unit[3];
};

// To read a row: 最寄り駅の接近性直線 on SO_H3 (kind 3) takes its value from page 1, number 16, and its unit
// choice from page 2, number 11.
constexpr SurveyItem kSurveyItems[] = {
    {"道路の幅員", Kind::OneDecimal, {2, 2, 2}, {}},
    {"舗装の有無", Kind::Text, {5, 5, 5}, {}},
    {"道路の種別", Kind::Text, {6, 6, 6}, {}},
    {"路線名", Kind::Text, {7, 7, 7}, {}},
    {"系統連続性", Kind::Text, {8, 8, 8}, {}},
    {"街路その他", Kind::Text, {9, 9, 9}, {}},
    {"最寄り駅の性格", Kind::Text, {11, 11, 11}, {}},
    {"最寄り駅の接近性", Kind::Number, {3, 3, 3}, {1, 1, 1}},
    {"最寄り駅の接近性直線", Kind::Number, {14, 14, 16}, {7, 7, 11}},
    {"最寄りバス停の接近性", Kind::Number, {4, 4, 4}, {3, 3, 3}},
    {"最寄りバス停の接近性直線", Kind::Number, {15, 15, 17}, {9, 9, 13}},
    {"圏域の中心の性格", Kind::Text, {14, 0, 0}, {}},
    {"圏域の中心への接近性", Kind::Number, {5, 0, 0}, {5, 0, 0}},
    {"圏域の中心への接近性直線", Kind::Number, {16, 0, 0}, {11, 0, 0}},
    {"都心名", Kind::Text, {43, 43, 13}, {}},
    {"都心への距離", Kind::Number, {18, 18, 0}, {}},
    {"最寄商店街名", Kind::Text, {44, 0, 0}, {}},
    {"最寄商店街への接近性", Kind::Number, {24, 0, 0}, {}},
    {"公共施設名", Kind::Text, {45, 0, 0}, {}},
    {"公共施設への接近性", Kind::Number, {19, 0, 0}, {}},
    {"交通その他", Kind::Text, {16, 16, 18}, {}},
    {"交通その他距離", Kind::Number, {25, 24, 28}, {}},
    {"上水道", Kind::Text, {17, 17, 50}, {}},
    {"下水道", Kind::Text, {18, 18, 51}, {}},
    {"都市ガス", Kind::Text, {19, 19, 52}, {}},
    {"危険・嫌悪施設への影響", Kind::Text, {20, 0, 0}, {}},
    {"危険・嫌悪施設名", Kind::Text, {21, 0, 0}, {}},
    {"土地区画整理事業市街地再開発事業等", Kind::Text, {25, 25, 53}, {}},
    {"自然的状態", Kind::Text, {22, 0, 0}, {}},
    {"日照・通風・眺望等", Kind::Text, {24, 0, 0}, {}},
    {"環境その他", Kind::Text, {26, 26, 28}, {}},
    {"規模（標準的な土地のもの）", Kind::TwoDecimals, {9, 9, 11}, {}},
    {"区域", Kind::Text, {27, 27, 29}, {}},
    {"用途地域", Kind::Text, {28, 28, 30}, {}},
    {"防火規制", Kind::Text, {29, 29, 32}, {}},
    {"建蔽率（指定）", Kind::Number, {6, 6, 8}, {}},
    {"建蔽率（基準）", Kind::Number, {17, 17, 21}, {}},
    {"容積率（指定）", Kind::Number, {7, 7, 9}, {}},
    {"容積率（基準）", Kind::Number, {8, 8, 10}, {}},
    {"行政その他1", Kind::Text, {30, 30, 33}, {}},
    {"行政その他2", Kind::Text, {31, 31, 34}, {}},
    {"商業の中心への接近性", Kind::Number, {0, 5, 0}, {0, 5, 0}},
    {"官公署名", Kind::Text, {0, 44, 0}, {}},
    {"官公署との接近性", Kind::Number, {0, 19, 0}, {}},
    {"駐車場等の整備の状態", Kind::Text, {0, 45, 0}, {}},
    {"公害・嫌悪施設への影響", Kind::Text, {0, 20, 0}, {}},
    {"顧客の通行量", Kind::Text, {0, 22, 0}, {}},
    {"店舗の連たん性", Kind::Text, {0, 23, 0}, {}},
    {"営業の種別", Kind::Text, {0, 24, 0}, {}},
    {"都心への接近性", Kind::Number, {0, 0, 22}, {}},
    {"輸送施設の整備の状況", Kind::Text, {0, 0, 46}, {}},
    {"関連産業名", Kind::Text, {0, 0, 14}, {}},
    {"関連産業との接近性", Kind::Number, {0, 0, 27}, {}},
    {"商業中心への接近性", Kind::Ignored, {0, 0, -1}, {}},
    {"高速道路Ｉ．Ｃ名", Kind::Text, {0, 0, 15}, {}},
    {"高速道路Ｉ．Ｃへの接近性", Kind::Number, {0, 0, 5}, {0, 0, 5}},
    {"高速道路Ｉ．Ｃへの接近性直線", Kind::Number, {0, 0, 18}, {0, 0, 15}},
    {"幹線道路名", Kind::Text, {0, 0, 16}, {}},
    {"幹線道路への接近性", Kind::Number, {0, 0, 6}, {0, 0, 7}},
    {"幹線道路への接近性直線", Kind::Number, {0, 0, 19}, {0, 0, 17}},
    {"空港名", Kind::Text, {0, 0, 17}, {}},
    {"空港への接近性", Kind::Number, {0, 0, 7}, {0, 0, 9}},
    {"空港への接近性直線", Kind::Number, {0, 0, 20}, {0, 0, 19}},
    {"公害発生の危険性", Kind::Text, {0, 0, 22}, {}},
    {"動力資源", Kind::Text, {0, 0, 19}, {}},
    {"工業用水", Kind::Text, {0, 0, 20}, {}},
    {"工場排水", Kind::Text, {0, 0, 21}, {}},
    {"鉄道", Kind::Text, {0, 0, 24}, {}},
    {"港湾", Kind::Text, {0, 0, 25}, {}},
    {"道路", Kind::Text, {0, 0, 26}, {}},
    {"地勢・地盤", Kind::Text, {0, 0, 27}, {}},
    {"行政上の規制・助成", Kind::Text, {0, 0, 35}, {}},
};

// The kind must already be 1 to 3, because it indexes position unchecked; both callers that take a
// kind from outside test it first. The Ignored item has position -1, not 0, so it is found here
// and has to be filtered by the caller. The pointer refers to the constant table and stays valid.
const SurveyItem* surveyItem(const std::string& name, int kind) {
    for (const auto& item : kSurveyItems)
        if (name == item.name && item.position[kind - 1] != 0) return &item;
    return nullptr;
}

// Strips ASCII spaces at the end only, so a land number made of nothing but such spaces counts as
// empty.
std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// A missing database, a failed open and a land without a page all give nullopt. The callers treat
// the three alike and leave the window as it was.
std::optional<store::LoadedPage> readPage(const std::string& page, const std::string& land) {
    // SO_02 is kept in the registry, while the survey sheets each have a page database.
    const std::string path = page == "SO_02" ? SOU_SOUZO::RegistryPath() : SOU_SOUZO::PageDatabasePath(page);
    if (!QvGlobal::FileExists(path)) return std::nullopt;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return std::nullopt;
    auto loaded = store::loadPage(db, land);
    // Closed before the result is tested, so a land that is not found does not leave the database
    // open.
    KELMAR::CloseDatabase(db);
    if (!loaded.found) return std::nullopt;
    return loaded;
}

}  // namespace

// Gives an empty text for a kind outside 1 to 3, an unknown item or an Ignored one. A caller that
// must not blank a cell in these cases has to test for them beforehand.
std::string SO_03_H::SurveyCellText(const store::PageValues& v, const std::string& item, int kind) {
    const SurveyItem* s = kind >= 1 && kind <= 3 ? surveyItem(item, kind) : nullptr;
    if (!s || s->kind == Kind::Ignored) return {};
    const double at = s->position[kind - 1];
    char buf[64];
    switch (s->kind) {
    case Kind::Text: return v.text({1, at});
    case Kind::OneDecimal: return text::FixedDecimals(v.number({1, at}), 1);
    case Kind::TwoDecimals: return text::FixedDecimals(v.number({1, at}), 2);
    default: break;
    }
    // Number is the one kind that gets this far. A stored 1.2 whose unit choice is 1 becomes 1200;
    // with any other choice it stays 1.2.
    double value = v.number({1, at});
    // Distances are shown in metres: a box set to kilometres stores its unit choice 1.
    if (const int unit = s->unit[kind - 1]; unit != 0 && v.number({2, double(unit)}) == 1) value *= 1000;
    // Up to ten significant digits without trailing zeros: 1200 gives "1200" and 0.5 gives "0.5".
    std::snprintf(buf, sizeof buf, "%.10g", value);
    return buf;
}

// Also true for the Ignored item, so a true result does not mean there is text to show.
bool SO_03_H::IsSurveyItem(const std::string& item, int kind) {
    return kind >= 1 && kind <= 3 && surveyItem(item, kind) != nullptr;
}

// Writes the text first and then sets lock and background together, so that the colour shows
// whether the cell can be edited: pale blue when locked, white when open.
void SO_03_H::SET_YOUIN_CELL(int col, int row, const std::string& text, bool lock) {
    auto& g = grid();
    g.SetText(col, row, text);
    // A subtotal row, recognised by its name in column 2, receives the text but keeps its own lock
    // and colour.
    if (g.GetText(2, row) == calc::kSubtotalName) return;
    g.setCellProp(col, row, forms::CellProp::Lock, lock ? 1L : 0L);
    g.setCellProp(col, row, forms::CellProp::BackColor, lock ? long(forms::rgb(232, 235, 255)) : long(forms::rgb(255, 255, 255)));
}

// Finds the land's kind in the registry, loads the matching survey sheet's position, then fills
// the registry's own numbers and text. A value that is not stored leaves its box unchanged.
void SO_03_H::LOAD_SO_02(const std::string& land) {
    if (trimmed(land).empty()) return;
    const auto page = readPage("SO_02", land);
    if (!page) return;
    Loading quiet(*this);
    // A missing or null entry, or one that yields no whole number, gives kind 0. LoadSurveyHeader
    // does nothing for 0, and the registry values below are still loaded.
    const auto kindIt = page->values.head.find("宅地区分");
    const int kind = kindIt == page->values.head.end() || kindIt->second.isNull()
                         ? 0
                         : text::wholeNumber<int>(QvGlobal::LeadingNumber(kindIt->second.toText())).value_or(0);
    LoadSurveyHeader(kind, land);
    const auto& v = page->values;
    if (v.hasNumber({1, 12})) ImNumber1[12].setValue(v.number({1, 12}));
    if (v.hasNumber({1, 13})) ImNumber1[13].setValue(v.number({1, 13}));
    if (v.texts.count({1, 1})) ImText1[1].setText(v.text({1, 1}));
}

// Any other kind is passed over, which keeps the sheet index in LOAD_SO_H within its three names.
void SO_03_H::LoadSurveyHeader(int kind, const std::string& land) {
    if (kind == 1) LOAD_SO_H1(land);
    if (kind == 2) LOAD_SO_H2(land);
    if (kind == 3) LOAD_SO_H3(land);
}

// The arguments lat and lon are number positions on page 1 of the sheet, not coordinates. Each box
// is set on its own, so a sheet with one of the two values fills just that box.
void SO_03_H::LoadSheetPosition(const std::string& sheetName, double lat, double lon, const std::string& land) {
    const auto sheet = readPage(sheetName, land);
    if (!sheet) return;
    Loading quiet(*this);
    if (sheet->values.hasNumber({1, lat})) ImNumber1[20].setValue(sheet->values.number({1, lat}));
    if (sheet->values.hasNumber({1, lon})) ImNumber1[21].setValue(sheet->values.number({1, lon}));
}

// SO_H3 needs positions of its own, since its numbers 20 and 21 already hold 空港への接近性直線 and
// 建蔽率（基準）.
void SO_03_H::LOAD_SO_H(int kind, const std::string& land) {
    static const char* const sheets[] = {"SO_H1", "SO_H2", "SO_H3"};
    LoadSheetPosition(sheets[kind - 1], kind == 3 ? 23 : 20, kind == 3 ? 24 : 21, land);
}
void SO_03_H::LOAD_SO_H1(const std::string& land) { LOAD_SO_H(1, land); }
void SO_03_H::LOAD_SO_H2(const std::string& land) { LOAD_SO_H(2, land); }
void SO_03_H::LOAD_SO_H3(const std::string& land) { LOAD_SO_H(3, land); }

// Fills column 3 from one survey sheet, but returns at once unless the kind equals takuKubun_.
// That test lets LoadStandardColumn call all three variants.
void SO_03_H::LOAD_YOUIN_H(int kind) {
    if (takuKubun_ != kind || trimmed(landNumber_).empty()) return;
    static const char* const sheets[] = {"SO_H1", "SO_H2", "SO_H3"};
    const auto page = readPage(sheets[kind - 1], landNumber_);
    if (!page) return;
    // Option 43 set to 0 locks the cells filled from the sheet; any other value leaves them open
    // for editing.
    const bool lock = core::fileSettings().Set01Options[43] == 0;
    const auto& items = KELMAR::FactorItemTable();
    auto& g = grid();
    // The grid row is also the index into the factor table, so the loop stops at the shorter of
    // the two. Rows 1 and 2 are never filled from here.
    for (int r = 3; r <= g.MaxRows() && r < static_cast<int>(items.slots.size()); ++r) {
        const std::string& item = items.slots[r].surveyItem;
        if (!IsSurveyItem(item, kind)) continue;
        const SurveyItem* s = surveyItem(item, kind);
        // Without this test SurveyCellText would return an empty text and wipe what the cell
        // holds.
        if (s->kind == Kind::Ignored) continue;
        SET_YOUIN_CELL(3, r, SurveyCellText(page->values, item, kind), lock);
    }
}

void SO_03_H::LOAD_YOUIN_H1() { LOAD_YOUIN_H(1); }
void SO_03_H::LOAD_YOUIN_H2() { LOAD_YOUIN_H(2); }
void SO_03_H::LOAD_YOUIN_H3() { LOAD_YOUIN_H(3); }

// At most one of the three calls does any work, because takuKubun_ can equal only one kind.
void SO_03_H::LoadStandardColumn() {
    LOAD_YOUIN_H1();
    LOAD_YOUIN_H2();
    LOAD_YOUIN_H3();
}

// Works like LOAD_YOUIN_H, but with an item table handed in by the caller, which must hold at
// least count entries. It does not look at takuKubun_, so choosing a sheet that fits the land is
// up to the caller.
void SO_03_H::LoadSheetColumn(const std::string& sheet, const SheetItem* list, std::size_t count) {
    if (trimmed(landNumber_).empty()) return;
    const auto page = readPage(sheet, landNumber_);
    if (!page) return;
    const auto& v = page->values;
    const bool lock = core::fileSettings().Set01Options[43] == 0;
    const auto& items = KELMAR::FactorItemTable();
    auto& g = grid();
    for (int r = 3; r <= g.MaxRows() && r < static_cast<int>(items.slots.size()); ++r) {
        const std::string& name = items.slots[r].surveyItem;
        if (name.empty()) continue;
        const SheetItem* s = nullptr;
        // The search ends at the first match, so the earlier of two entries with the same name
        // wins.
        for (std::size_t i = 0; i < count && !s; ++i)
            if (name == list[i].name) s = &list[i];
        if (!s || s->conv == SheetConv::Ignored) continue;
        const double at = s->position;
        char buf[64];
        std::string text;
        switch (s->conv) {
        case SheetConv::Text: text = v.text({1, at}); break;
        case SheetConv::Memo: text = v.memo({1, at}); break;
        case SheetConv::OneDecimal: text = text::FixedDecimals(v.number({1, at}), 1); break;
        case SheetConv::TwoDecimals: text = text::FixedDecimals(v.number({1, at}), 2); break;
        // Plain numbers, with the same kilometre rule as SurveyCellText: 1.5 with unit choice 1 is
        // written as "1500".
        default: {
            double value = v.number({1, at});
            if (s->unit != 0 && v.number({2, double(s->unit)}) == 1) value *= 1000;
            std::snprintf(buf, sizeof buf, "%.10g", value);
            text = buf;
        }
        }
        // An entry may send its value to a fixed row; 0 means the row being filled. The loop
        // limits apply to r alone, so a fixed row must be one the grid has.
        SET_YOUIN_CELL(3, s->row ? s->row : r, text, lock);
    }
}
