// The cases' side of the general correction window: the factor contents of the five transaction
// cases from their case cards (SO_T01.MDB) and of the 公示/基準 points from their published
// land-price cards (SO_K01.MDB for 住宅地 and 商業地, SO_K02.MDB for 工業地).
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "calc/correction/SO_03_H.h"
#include "calc/correction/correction_sources.h"
#include "calc/correction/regional_correction.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/text/decimal_text.h"
#include "store/factor_items.h"
#include "store/store_helpers.h"
#include "platform/text/whole_number.h"

namespace {

using calc::Conv;
using CardItem = SO_03_H::CardItem;

// Each entry pairs an item name with a conversion and the positions its values have on the card.
// Numbers and texts are numbered separately: 歩道（対面） reads number 16, while 道路の種別 reads text 16.
// 地勢・地盤 is listed joined as well as singly, so a factor row can ask for either form.
const CardItem kTransactionItems[] = {
    {"道路の幅員", Conv::N1, 13},      {"歩道の状態", Conv::T, 65},       {"歩道（接面）", Conv::N1, 14},
    {"車道", Conv::N1, 15},            {"歩道（対面）", Conv::N1, 16},    {"舗装の有無", Conv::T, 15},
    {"道路の種別", Conv::T, 16},       {"路線名", Conv::T, 17},           {"系統連続性", Conv::T, 18},
    {"街路その他1", Conv::T, 19},      {"街路その他2", Conv::T, 20},      {"街路その他3", Conv::T, 21},
    {"最寄り駅の性格", Conv::T, 23},   {"最寄り駅の接近性", Conv::NU, 17, 24}, {"最寄りバス停の接近性", Conv::N, 44},
    {"都心名", Conv::T, 28},           {"都心への距離", Conv::NU, 18, 29}, {"最寄り公共施設名", Conv::T, 87},
    {"最寄り公共施設距離", Conv::N, 61}, {"商業中心名", Conv::T, 30},      {"商業中心への距離", Conv::NU, 19, 31},
    {"交通その他1", Conv::T, 32},      {"交通その他1距離", Conv::NU, 35, 55}, {"交通その他2", Conv::T, 33},
    {"交通その他3", Conv::T, 34},      {"上水道", Conv::T, 35},           {"下水道", Conv::T, 36},
    {"都市ガス", Conv::T, 37},         {"危険・嫌悪施設", Conv::T, 38},   {"区画整理事業等", Conv::T, 40},
    {"地勢・地盤", Conv::J, 41, 42},   {"地勢", Conv::T, 41},             {"地盤", Conv::T, 42},
    {"規模", Conv::N2, 20},            {"環境その他1", Conv::T, 43},      {"環境その他2", Conv::T, 44},
    {"環境その他3", Conv::T, 45},      {"区域", Conv::T, 46},             {"用途地域", Conv::T, 47},
    {"建蔽率（法定）", Conv::N, 21},   {"建蔽率（実効）", Conv::N, 45},   {"容積率（法定）", Conv::N, 22},
    {"容積率（実効）", Conv::N, 23},   {"防火規制", Conv::T, 48},         {"高度制限", Conv::T, 49},
    {"行政その他1", Conv::T, 50},      {"行政その他2", Conv::T, 51},      {"行政その他3", Conv::T, 52},
};

// Positions belong to one card layout and must not be carried over from another table: 環境その他1 is
// text 12 here but text 43 on the transaction card. Position 0 is a real one, used by 環境その他3, so
// it cannot serve as a "none" mark.
const CardItem kResidentialPointItems[] = {
    {"道路の幅員", Conv::N1, 13},     {"舗装の有無", Conv::T, 15},     {"道路の種別", Conv::T, 16},
    {"系統連続性", Conv::T, 18},      {"街路その他1", Conv::T, 19},    {"街路その他2", Conv::T, 20},
    {"最寄り駅の性格", Conv::T, 23},  {"最寄り駅の接近性", Conv::NU, 17, 24}, {"都心名", Conv::T, 28},
    {"都心への距離", Conv::NU, 18, 29}, {"最寄り公共施設名", Conv::T, 59}, {"最寄り公共施設距離", Conv::N, 38},
    {"商業中心名", Conv::T, 30},      {"商業中心への距離", Conv::NU, 19, 31}, {"交通その他1と距離", Conv::TD, 32, 35, 21},
    {"交通その他1", Conv::T, 32},     {"交通その他1距離", Conv::NU, 35, 21}, {"交通その他2", Conv::T, 33},
    {"交通その他3", Conv::T, 34},     {"上水道", Conv::T, 35},         {"下水道", Conv::T, 36},
    {"都市ガス", Conv::T, 37},        {"公害嫌悪施設", Conv::T, 38},   {"区画整理事業等", Conv::T, 40},
    {"地勢", Conv::T, 41},            {"地盤", Conv::T, 42},           {"規模", Conv::N2, 20},
    {"環境その他1", Conv::T, 12},     {"環境その他2", Conv::T, 1},     {"環境その他3", Conv::T, 0},
    {"区域", Conv::T, 46},            {"用途地域", Conv::T, 47},       {"建蔽率（法定）", Conv::N, 21},
    {"容積率（法定）", Conv::N, 22},  {"容積率（実効）", Conv::N, 23}, {"防火規制", Conv::T, 48},
    {"行政その他1", Conv::T, 50},     {"行政その他2", Conv::T, 51},    {"行政その他3", Conv::T, 52},
};

// For a distance the first position is a number and the second its unit text. 高速道路Ｉ．Ｃへの接近性
// therefore takes number 0 with text 1, and 幹線道路への接近性 takes number 1 with text 21, without the two
// overlapping.
const CardItem kIndustrialPointItems[] = {
    {"道路の幅員", Conv::N1, 13},     {"舗装の有無", Conv::T, 15},     {"道路の種別", Conv::T, 16},
    {"系統連続性", Conv::T, 18},      {"街路その他1", Conv::T, 19},    {"街路その他2", Conv::T, 20},
    {"街路その他3", Conv::T, 14},     {"最寄り駅の性格", Conv::T, 23}, {"最寄り駅の接近性", Conv::NU, 17, 24},
    {"都心名", Conv::T, 28},          {"都心への距離", Conv::NU, 18, 29}, {"関連産業名", Conv::T, 30},
    {"関連産業との接近性", Conv::NU, 19, 31}, {"公共岸壁", Conv::T, 25}, {"高速道路Ｉ．Ｃ名", Conv::T, 0},
    {"高速道路Ｉ．Ｃへの接近性", Conv::NU, 0, 1}, {"幹線道路名", Conv::T, 12}, {"幹線道路への接近性", Conv::NU, 1, 21},
    {"空港名", Conv::T, 26},          {"空港への接近性", Conv::NU, 2, 59}, {"交通その他1", Conv::T, 27},
    {"交通その他2", Conv::T, 32},     {"交通その他3", Conv::T, 33},    {"動力資源", Conv::T, 34},
    {"工業用水", Conv::T, 35},        {"工場排水", Conv::T, 36},       {"公害発生の危険性", Conv::T, 38},
    {"港湾", Conv::T, 37},            {"鉄道", Conv::T, 40},           {"道路", Conv::T, 41},
    {"地勢・地盤", Conv::J, 43, 42},  {"地勢", Conv::T, 43},           {"地盤", Conv::T, 42},
    {"規模", Conv::N2, 20},           {"環境その他1", Conv::T, 44},    {"環境その他2", Conv::T, 45},
    {"環境その他3", Conv::T, 46},     {"区域", Conv::T, 49},           {"用途地域", Conv::T, 47},
    {"建蔽率（法定）", Conv::N, 21},  {"容積率（法定）", Conv::N, 22}, {"容積率（実効）", Conv::N, 23},
    {"防火規制", Conv::T, 48},        {"行政その他1", Conv::T, 50},    {"行政その他2", Conv::T, 51},
    {"行政その他3", Conv::T, 52},
};

// Gives up to ten significant digits without trailing zeros: 300 becomes "300" and 12.50 becomes
// "12.5". From eleven integer digits on, the result switches to exponent form.
std::string plain(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

}  // namespace

// One card's stored values, read once per load of a column.
struct SO_03_H::CardValues {
    // Set as soon as the main table has the card, even if no values are stored for it, so a caller
    // can tell a missing card from a blank one.
    bool found = false;
    std::map<int, double> numbers;
    std::map<int, std::string> texts;
    // An unstored number reads as 0, so it cannot be told apart from a stored zero. The lookup
    // adds no entry to the map.
    double number(int n) const {
        auto it = numbers.find(n);
        return it == numbers.end() ? 0 : it->second;
    }
    std::string text(int n) const {
        auto it = texts.find(n);
        return it == texts.end() ? std::string() : it->second;
    }
};

// Returns with found false when the file is missing, cannot be opened or has no such card. The
// values are copied into maps, so nothing returned depends on the database, which is closed again
// before the return.
SO_03_H::CardValues SO_03_H::ReadCard(const std::string& file, const std::string& form, const std::string& name,
                                      double number) {
    CardValues v;
    const std::string path = (std::filesystem::path(core::openFile().CurrentFileFolder) / file).string();
    if (!QvGlobal::FileExists(path)) return v;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return v;
    const std::vector<dao::Variant> key = {name, number};
    {
        // The inner block ends this recordset before the value queries start.
        auto head = db.openRecordset("SELECT 管理名 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", key);
        v.found = !head.Eof();
    }
    if (v.found) {
        const std::vector<dao::Variant> k = {name, number, form};
        // The form name narrows the rows to one form's controls. A null value is stored as 0 here
        // and as empty text in the query below.
        auto n = db.openRecordset("SELECT コントロール番号, 値 FROM 実数テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ?", k);
        for (; !n.Eof(); n.MoveNext())
            v.numbers[text::wholeNumber<int>(n["コントロール番号"].toDouble()).value_or(0)] = n["値"].isNull() ? 0 : n["値"].toDouble();
        auto t = db.openRecordset("SELECT コントロール番号, 値 FROM 文字テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ?", k);
        for (; !t.Eof(); t.MoveNext())
            v.texts[text::wholeNumber<int>(t["コントロール番号"].toDouble()).value_or(0)] = t["値"].isNull() ? std::string() : t["値"].toText();
    }
    KELMAR::CloseDatabase(db);
    return v;
}

namespace {

// Needs an exact name match and returns the first one. The pointer refers to a static table, so it
// stays valid after the call.
const CardItem* findItem(const CardItem* items, std::size_t count, const std::string& name) {
    if (name.empty()) return nullptr;
    for (std::size_t i = 0; i < count; ++i)
        if (name == items[i].name) return &items[i];
    return nullptr;
}

}  // namespace

// Turns the stored values into the text of one grid cell; a, b and c are positions whose meaning
// depends on the conversion, and those it does not need are ignored.
std::string SO_03_H::CardCellText(const CardValues& v, int conv, int a, int b, int c) {
    switch (static_cast<Conv>(conv)) {
    case Conv::T: return v.text(a);
    case Conv::N: return plain(v.number(a));
    case Conv::N1: return text::FixedDecimals(v.number(a), 1);
    case Conv::N2: return text::FixedDecimals(v.number(a), 2);
    // The unit text at b only steers the conversion to metres; the cell receives the bare number.
    case Conv::NU: return plain(SOU_SOUZO::DistanceInMetres(v.number(a), v.text(b)));
    // The comma appears only when the second text exists: "平坦" and "良好" give "平坦,良好", while "平坦"
    // with an empty second text stays "平坦".
    case Conv::J: return v.text(b).empty() ? v.text(a) : v.text(a) + "," + v.text(b);
    // Name, distance and unit run together, so "バス停", 300 and "m" give "バス停300m". A distance of 0
    // drops the unit too and leaves the name alone.
    case Conv::TD: return v.number(b) == 0 ? v.text(a) : v.text(a) + plain(v.number(b)) + v.text(c);
    }
    return {};
}

// Fills one case from its card: first the location cells in the case's summary row, then the
// factor cells in the grid column. The summary row must already hold the case's name and number,
// since they are the key of the card.
void SO_03_H::LoadCard(int column, const std::string& file, const std::string& form, const CardItem* items,
                       std::size_t count, const CardLocation& where, bool transaction) {
    const int n = calc::JIREI_ROW(column);
    if (n < 1 || n > calc::kCaseSlots) return;
    const std::string name = vaSpread1.GetText(calc::kSumKey, n);
    const double number = QvGlobal::LeadingNumber(vaSpread1.GetText(calc::kSumNumber1, n));
    // Only a row with neither name nor number counts as empty; one of the two is enough to try the
    // lookup.
    if (name.empty() && number == 0) return;
    const CardValues v = ReadCard(file, form, name, number);
    // Without a card, both the summary row and the factor column keep what they had.
    if (!v.found) return;
    // A negative position means the card has no such value, and the cell is left alone.
    auto put = [&](int col, int position) {
        if (position >= 0) vaSpread1.SetText(col, n, plain(v.number(position)));
    };
    put(calc::kSumRoadPrice, where.roadPrice);
    put(calc::kSumLatitude, where.latitude);
    put(calc::kSumLongitude, where.longitude);
    put(calc::kSumPrefecture, where.prefecture);
    put(calc::kSumCity, where.city);
    if (where.address >= 0) vaSpread1.SetText(calc::kSumAddress, n, v.text(where.address));
    // The cards hold no prefecture: the installation's own stands in.
    if (where.defaultPrefecture)
        vaSpread1.SetText(calc::kSumPrefecture, n, plain(QvGlobal::LeadingNumber(KELMAR::ReadKelmarIni("KenCode", ""))));
    // Each page owns its own columns: cases are edited only from the sales page, points only from the
    // standardisation page, and either only in manual mode.
    const bool fromSalesPage = caller_ == Series().salesPage;
    // In manual mode, opened from the sales page, a case column is open and a point column locked;
    // from any other page it is the reverse. Outside manual mode both are locked.
    const bool lock = !manualMode() || (transaction ? !fromSalesPage : fromSalesPage);
    const auto& table = KELMAR::FactorItemTable();
    auto& g = grid();
    // The same index addresses the grid row and the factor table, so the loop stops at the shorter
    // of the two.
    for (int r = 3; r <= g.MaxRows() && r < static_cast<int>(table.slots.size()); ++r) {
        const auto& slot = table.slots[r];
        // The table names each factor separately for cases and for points. Rows whose name has no
        // match are not written, and a nonzero row in the item redirects the text to that grid
        // row.
        if (const CardItem* i = findItem(items, count, transaction ? slot.transactionItem : slot.publishedItem))
            SET_YOUIN_CELL(column, i->row ? i->row : r, CardCellText(v, static_cast<int>(i->conv), i->a, i->b, i->c), lock);
    }
}

// Slots 1 to 5 are transaction cases and later ones are points, whose card depends on the land
// kind. Out-of-range slots are not caught here; the loaders below turn them away.
void SO_03_H::LoadCaseColumn(int block) {
    const int n = calc::JIREI_ROW(block);
    if (n <= 5) LOAD_YOUIN_T01(block);
    else if (takuKubun_ == 3) LOAD_YOUIN_K02(block);
    else LOAD_YOUIN_K01(block);
}

// Checks only the upper slot limit; a slot below 1 is rejected in LoadCard.
void SO_03_H::LOAD_YOUIN_T01(int column) {
    if (takuKubun_ < 1 || takuKubun_ > 3 || calc::JIREI_ROW(column) > 5) return;
    CardLocation where;
    where.roadPrice = 73;
    where.latitude = 62;
    where.longitude = 63;
    where.prefecture = 64;
    where.city = 65;
    LoadCard(column, "SO_T01.MDB", "SO_T01_1", kTransactionItems, std::size(kTransactionItems), where, true);
}

// Shared loader for both point cards: card 1 serves land kinds 1 and 2, the other card kind 3. A
// card that does not suit the land kind leaves the column untouched.
void SO_03_H::LOAD_YOUIN_K(int column, int card) {
    if (card == 1 ? !(takuKubun_ == 1 || takuKubun_ == 2) : takuKubun_ != 3) return;
    const int n = calc::JIREI_ROW(column);
    if (n != 6 && n != 7) return;
    // The address is a text position and the others are number positions, so latitude 41 on card 1
    // does not clash with the text 41 that holds 地勢.
    CardLocation where;
    where.address = card == 1 ? 60 : 61;
    where.latitude = card == 1 ? 41 : 36;
    where.longitude = card == 1 ? 42 : 37;
    where.city = card == 1 ? 43 : 38;
    where.defaultPrefecture = true;
    // Passing false makes LoadCard match the published item names and apply the locking rule for
    // points.
    if (card == 1)
        LoadCard(column, "SO_K01.MDB", "SO_K01_1", kResidentialPointItems, std::size(kResidentialPointItems), where, false);
    else
        LoadCard(column, "SO_K02.MDB", "SO_K02_1", kIndustrialPointItems, std::size(kIndustrialPointItems), where, false);
}

void SO_03_H::LOAD_YOUIN_K01(int column) { LOAD_YOUIN_K(column, 1); }
void SO_03_H::LOAD_YOUIN_K02(int column) { LOAD_YOUIN_K(column, 2); }
