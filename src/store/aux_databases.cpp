/*
 * Creates auxiliary databases by handing a layout to store::createDatabase, and files
 * allocation-sheet values into one of four tables. PutCardValue asks CardValueTable for the
 * destination, builds the key from the CardValueKey and writes one row into a database the caller
 * has already opened.
 */
#include "store/aux_databases.h"

#include "core/base/paths.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/profile/ini_file.h"
#include "store/creator.h"
#include "store/layouts.h"

namespace KELMAR {

void CreateCardDatabase(const std::string& path) { store::createDatabase(path, store::cardDatabase()); }

void CreateRentTableDatabase(const std::string& path) { store::createDatabase(path, store::rentTableDatabase()); }

void AddRentBaseRateField(const std::string& path) {
    if (!QvGlobal::FileExists(path)) return;
    dao::Database db = dao::Database::open(path);
    // Looking for the field first makes a repeated call harmless: once "kihon_r" is there, nothing
    // is added.
    for (const auto& f : db.table("実質賃料計算表").fields)
        if (f.name == "kihon_r") return;
    db.addField("実質賃料計算表", dao::FieldDef::of("kihon_r", dao::DataType::Double));
}

}  // namespace KELMAR

namespace SOU_SOUZO {

void CreateTimeAdjustmentDatabase(const std::string& path) {
    store::createDatabase(path, store::timeAdjustmentDatabase());
}

void CreateIncomeSummaryDatabase(const std::string& path) {
    store::createDatabase(path, store::incomeSummaryDatabase());
}

// False means just an unknown name. A creation that fails, for instance because the path exists,
// leaves as an exception from createDatabase.
bool CreateFactorBreakdownDatabase(const std::string& name, const std::string& path) {
    store::DatabaseLayout layout;
    if (!store::factorBreakdownDatabase(name, layout)) return false;
    store::createDatabase(path, layout);
    return true;
}

void CreateDrawingDatabase(const std::string& path) { store::createDatabase(path, store::drawingDatabase()); }

CardTable CardValueTable(const std::string& name, int cellType) {
    if (name == "Imtext1" || name == "Combo1" || name == "Combo2") return CardTable::Text;
    if (name == "ImNumber1" || name == "Check1" || name == "Option1" || name == "ImN_T01_S") return CardTable::Number;
    // For grids the cell type decides: "SS1" with 8 gives GridText and with 13 GridNumber, while
    // the default 0 falls through to None and nothing is stored.
    if (name == "Vspread1" || name == "SS1" || name == "vaSpread1") {
        if (cellType == 1 || cellType == 8) return CardTable::GridText;
        if (cellType == 2 || cellType == 10 || cellType == 13) return CardTable::GridNumber;
    }
    return CardTable::None;
}

bool PutCardValue(dao::Database& db, const CardValueKey& key, const std::string& value, int cellType) {
    const CardTable where = CardValueTable(key.controlName, cellType);
    const char* table = nullptr;
    switch (where) {
    case CardTable::None: return false;
    case CardTable::Text: table = "文字テーブル"; break;
    case CardTable::Number: table = "数値テーブル"; break;
    case CardTable::GridText: table = "SS文字テーブル"; break;
    case CardTable::GridNumber: table = "SS数値テーブル"; break;
    }
    const bool grid = where == CardTable::GridText || where == CardTable::GridNumber;
    const bool number = where == CardTable::Number || where == CardTable::GridNumber;
    // The order must match names[] below, which pairs with k by position. A plain control has six
    // key parts and a grid cell eight, so the loop over k.size() touches 行番号 and 列番号 for grid
    // tables only.
    std::vector<dao::Variant> k{key.item, key.caseName, key.caseNumber, key.caseKind, key.controlName, key.index};
    if (grid) {
        k.push_back(key.row);
        k.push_back(key.col);
    }
    dao::Recordset rs = db.openTable(table, "IDX1");
    rs.Seek("=", k);
    if (rs.NoMatch()) rs.AddNew();
    else rs.Edit();
    const char* names[] = {"項目", "番号1", "番号2", "番号3", "コントロール名", "インデックス番号", "行番号", "列番号"};
    for (std::size_t i = 0; i < k.size(); ++i) rs[names[i]] = k[i];
    if (number) rs["データ"] = profile::leadingNumber(value);
    else rs["データ"] = value;
    rs.Update();
    return true;
}

}  // namespace SOU_SOUZO
