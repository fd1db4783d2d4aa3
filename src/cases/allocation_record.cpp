#include <string>
#include <utility>
#include <vector>

#include "cases/allocation_store.h"
#include "core/common/cls_text_file.h"
#include "core/common/record_value.h"
#include "platform/forms/backend.h"
#include "platform/profile/ini_file.h"

// The sheet's text record inside valuation-file backups. Kept apart from the database code so the
// fuzz target can build the reader alone.
namespace cases::allocation {

namespace {

[[noreturn]] void recordFail(const std::string& message) { throw forms::NumberedError(31001, message); }

bool recordTextCell(int type) { return type == kEdit || type == kCombo; }

// One Input # item at a time through the file's own reader.
class RecordItem : public core::TableFormat {
public:
    long ItemCount() const override { return 1; }
    std::string ColType(long) const override { return "String"; }
    std::string ColTitle(long) const override { return ""; }
    core::RecordValue ColumnValue(long) const override { return core::RecordValue::text(text); }
    void ClearColumns() override { text.clear(); }
    bool SetColumnFromText(long, const std::string& t) override {
        text = t;
        return true;
    }
    std::string text;
};

// The cells of a record part: "H30KO" (every stored cell of columns 2-6 but (2,33), (2,39)) or
// "H31KO1" ((1,7), (2,33), (2,39)), in row order and column order within a row.
std::vector<std::pair<int, int>> recordPart(bool later) {
    std::vector<std::pair<int, int>> cells;
    if (later) return {{1, 7}, {2, 33}, {2, 39}};
    for (int row = 1; row <= kRows; ++row)
        for (int col = 2; col <= 6; ++col) {
            const int t = CellType(col, row);
            if (t == kLabel || t == kButton) continue;
            if (col == 2 && (row == 33 || row == 39)) continue;
            cells.emplace_back(col, row);
        }
    return cells;
}

}  // namespace

// ---- the text record ----

bool SAVE_SO_DENTAKU_TXT(const Sheet& s, const SheetKey& key, core::ClsTextFile& file) {
    using core::RecordValue;
    bool ok = true;
    auto put = [&](const RecordValue& v) { ok = ok && file.FileWriteNonObj(v, false); };
    put(RecordValue::text(key.name));
    put(RecordValue::number(key.number));
    put(RecordValue::number(0));
    put(RecordValue::text(s.remark));
    // None chosen travels as -1, which every reader takes as none: 0 would come back as なし.
    put(RecordValue::number(s.option >= 0 && s.option <= 2 ? s.option : -1));
    put(RecordValue::number(s.check ? 1 : 0));
    auto cell = [&](int col, int row) {
        const int t = CellType(col, row);
        // Text cells travel as their text, so the structure and the eras survive a restore.
        if (recordTextCell(t)) put(RecordValue::text(s.at(col, row)));
        else put(RecordValue::number(s.number(row, col)));
    };
    for (const auto& [col, row] : recordPart(false)) cell(col, row);
    put(RecordValue::text(s.digits));
    put(RecordValue::text(s.unit));
    for (const auto& [col, row] : recordPart(true)) cell(col, row);
    ok = ok && file.FileWriteNonObj(RecordValue(), true);
    return ok;
}

void LOAD_SO_DENTAKU_TXT(Sheet& s, const std::string& szVer, core::ClsTextFile& file, bool bTextCell) {
    const bool later = szVer >= "H31";
    // The fields in reading order, with the cell they set (col 0: a field of the head).
    std::vector<std::pair<int, int>> order;
    for (int i = 0; i < 6; ++i) order.emplace_back(0, i);
    for (const auto& [col, row] : recordPart(false))
        if (CellType(col, row) != kEdit || bTextCell || col == 3) order.emplace_back(col, row);
    if (later) {
        order.emplace_back(0, 6);
        order.emplace_back(0, 7);
        for (const auto& c : recordPart(true)) order.push_back(c);
    }
    std::vector<std::string> fields;
    RecordItem item;
    for (std::size_t i = 0; i <= order.size(); ++i) {
        const int r = file.FileRead(item);
        if (r == -2) recordFail("配分法シートの記録が途中で終わっています。");
        if (r != 0) recordFail("配分法シートの記録を読み込めません。\r\n" + file.LastError());
        fields.push_back(item.text);
    }
    // The record ends with an empty field: anything else is a record of another layout.
    if (!fields.back().empty()) recordFail("配分法シートの記録の形式が違います。");

    Sheet out = s;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto [col, row] = order[i];
        const std::string& f = fields[i];
        if (col == 0) {
            switch (row) {
            case 3: out.remark = f; break;
            case 4: {
                const int o = profile::leadingInt(f);
                out.option = o >= 0 && o <= 2 ? o : -1;
                break;
            }
            case 5: out.check = profile::leadingInt(f) != 0 ? 1 : 0; break;
            case 6: out.digits = f; break;
            case 7: out.unit = f; break;
            default: break;
            }
            continue;
        }
        const int t = CellType(col, row);
        if (t == kCombo) out.at(col, row) = f;
        // Older writers put 0 in a text cell's place; a text written here comes back.
        else if (t == kEdit) {
            if (f != "0") out.at(col, row) = f;
        } else out.setNumber(col, row, profile::leadingNumber(f));
    }
    s = std::move(out);
}

// The record of the layout before "SO2020": three items dropped, the remark, the option, the box,
// then columns 1-6 of every row (a combo cell as its text, a label or button cell without an item,
// any other cell as a number) but row 7, which holds columns 3, 5, 6 and then column 1; the two
// selections and one dropped item close it.
void LOAD_OLD_DENTAKU_TXT(Sheet& s, core::ClsTextFile& file) {
    std::vector<std::pair<int, int>> order;  // (col, row); col 0: a field of the head
    for (int i = 0; i < 6; ++i) order.emplace_back(0, i);
    for (int row = 1; row <= kRows; ++row) {
        if (row == 7) {
            for (int col : {3, 5, 6, 1}) order.emplace_back(col, row);
            continue;
        }
        for (int col = 1; col <= 6; ++col) {
            const int t = CellType(col, row);
            if (t != kLabel && t != kButton) order.emplace_back(col, row);
        }
    }
    order.emplace_back(0, 6);
    order.emplace_back(0, 7);
    order.emplace_back(0, 8);
    std::vector<std::string> fields;
    RecordItem item;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int r = file.FileRead(item);
        if (r == -2) recordFail("配分法シートの記録が途中で終わっています。");
        if (r != 0) recordFail("配分法シートの記録を読み込めません。\r\n" + file.LastError());
        fields.push_back(item.text);
    }
    Sheet out = s;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto [col, row] = order[i];
        const std::string& f = fields[i];
        if (col == 0) {
            switch (row) {
            case 3: out.remark = f; break;
            case 4: {
                const int o = profile::leadingInt(f);
                out.option = o >= 0 && o <= 2 ? o : -1;
                break;
            }
            case 5: out.check = profile::leadingInt(f) != 0 ? 1 : 0; break;
            // A selection the list lacks leaves the box without one.
            case 6: out.digits = f; break;
            case 7: out.unit = f; break;
            default: break;
            }
            continue;
        }
        const int t = CellType(col, row);
        if (t == kCombo || (row == 7 && col == 1)) out.at(col, row) = f;
        else if (t == kEdit) {
            if (f != "0") out.at(col, row) = f;
        } else out.setNumber(col, row, profile::leadingNumber(f));
    }
    s = std::move(out);
}

}  // namespace cases::allocation
