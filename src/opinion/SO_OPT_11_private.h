// The worksheet's run-time helpers that its files share: the rows of a recalculation walk, and
// the price files, their field positions and the stored site factors held during a price walk.
// Defined once here so that every file that builds, holds or lets go of a worksheet sees them whole.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/db/kelmar_db.h"
#include "opinion/SO_OPT_11.h"
#include "opinion/worksheet_row_calc.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"

// ReCALC's rows as plain numbers: the cells the row arithmetic reads or writes, the texts it
// tests (land number, kind, base, ticks) resolved once, and the colours it sets. Kept between walks
// and trusted while the grid's change counters show nothing changed since the last write-back.
struct SO_OPT_11::WalkState {
    static constexpr int kColumns[] = {6, 7, 9, 10, 11, 12, 13, 16, 17, 22, 23, 24, 25, 26, 28, 30, 31, 32, 33, 34, 35, 36, 37};
    static constexpr int kSlots = static_cast<int>(sizeof kColumns / sizeof kColumns[0]);
    static constexpr int kColoured[] = {7, 9, 10, 11, 25, 36};  // fore colours; 25 and 36 also back
    // Kept small (16 bytes): a large sheet's rows then stay in the processor's cache between walks.
    struct Cell {
        double v = 0;
        // How the cell keeps a number: numeric with `places` decimals, else as text.
        std::int8_t type = 0, places = 0;
        bool empty = true, numeric = false;
        // Written as text (the walk's `texts`) rather than as the number's shortest form.
        bool slow = false;
        // v is what the cell keeps of v itself: writing it again changes nothing.
        bool kept = false;
        // Changed in this walk: what it held before is in `changes`.
        bool touched = false;
    };
    struct RowData {
        Cell cell[kSlots];
        std::uint32_t colour[8] = {};  // fore of kColoured, then back of 25 and 36 (&HBBGGRR)
        std::uint32_t shown[8] = {};
        bool coloured[8] = {};
        bool numbered = false, appraisal = false, lock1 = false, lock2 = false;
        int kind = 0;
        int base = -1;
        int children = -1;  // into childLists
    };
    std::array<int, kCols + 1> slot{};
    std::vector<RowData> rows;  // row r at r - 1
    std::vector<std::vector<int>> childLists;
    // The cells a walk changed, with what the grid holds of them: only those are compared and written.
    struct Change {
        int row;
        int slot;
        double v;
        bool empty;
    };
    std::vector<Change> changes;
    // Texts written where a number does not go through the fast rounding, by cell (row * kSlots +
    // slot), with the number and rule they were made from.
    struct SlowText {
        bool made = false;
        double in = 0, out = 0;
        std::int8_t type = 0, places = 0;
        bool empty = false;
        std::string text;
    };
    std::unordered_map<std::size_t, SlowText> texts;
    int last = 0;
    std::uint64_t valuesAt = 0, stylesAt = 0;
    bool valid = false, stylesRead = false;

    WalkState() {
        slot.fill(-1);
        for (int i = 0; i < kSlots; ++i) slot[static_cast<std::size_t>(kColumns[i])] = i;
    }
    static int colourIndex(int col, bool back) {
        if (back) return col == 25 ? 6 : col == 36 ? 7 : -1;
        for (int i = 0; i < 6; ++i)
            if (kColoured[i] == col) return i;
        return -1;
    }
};

namespace opinion {

struct Factor {
    const char* condition;
    const char* item;
    const char* field;
    bool number;
};
// The site factors a published point brings into the comparison sheet's store.
inline constexpr Factor kFactors[] = {{"街路", "道路幅員", "前面道路の幅員", true},
                                      {"街路", "道路の種別", "前面道路区分", false},
                                      {"街路", "舗装の有無", "前面道路の舗装状況", false},
                                      {"交通接近", "最寄り駅の性格", "最寄駅名", false},
                                      {"交通接近", "最寄り駅への接近性", "最寄駅迄の道路距離", true},
                                      {"環境", "上水道", "水道", false},
                                      {"環境", "下水道", "下水", false},
                                      {"環境", "都市ガス", "ガス", false},
                                      {"行政", "用途地域", "法規制用途区分", false},
                                      {"行政", "建蔽率（法定）", "建ぺい率", true},
                                      {"行政", "容積率（法定）", "容積率", true},
                                      {"行政", "防火規制", "防火・準防火", false},
                                      {"行政", "区域", "区域区分", false}};
inline constexpr int kFactorCount = static_cast<int>(sizeof kFactors / sizeof kFactors[0]);

}  // namespace opinion

// A yearly file's price table opened on its key, with the positions of the fields read from it
// (-1 for a field the file does not have: older files lack the site factors).
struct SO_OPT_11::PriceTable {
    dao::Recordset rs;
    int price = -1, latitude = -1, longitude = -1;
    int factor[opinion::kFactorCount];

    void open(dao::Database& db) {
        rs = db.openTable("価格テーブル", "IDX1");
        price = rs.fieldIndex("価格");
        latitude = rs.fieldIndex("緯度");
        longitude = rs.fieldIndex("経度");
        for (int i = 0; i < opinion::kFactorCount; ++i) factor[i] = rs.fieldIndex(opinion::kFactors[i].field);
    }
};

struct SO_OPT_11::PriceSession {
    dao::Database kouji, chousa, factors;
    PriceTable koujiTable, chousaTable;
    bool factorsTried = false;
    // What the factor store held when the walk began, read in one pass: the lands of 主テーブル,
    // and the factor contents of サブテーブル by land. A refresh mostly brings what is stored
    // already; those records are left as they are.
    bool storeRead = false;
    std::unordered_set<std::string> lands;
    struct Stored {
        std::string content[opinion::kFactorCount];
        bool present[opinion::kFactorCount] = {};
    };
    std::unordered_map<std::string, Stored> contents;
    // The place of a group and item among the factors; -1 for the sheet's other rows.
    static int factorIndex(const std::string& condition, const std::string& item) {
        for (int i = 0; i < opinion::kFactorCount; ++i)
            if (condition == opinion::kFactors[i].condition && item == opinion::kFactors[i].item) return i;
        return -1;
    }
    void readStore() {
        storeRead = true;
        auto head = factors.openRecordset("SELECT 標準地番号 FROM 主テーブル");
        for (; !head.Eof(); head.MoveNext()) lands.insert(KELMAR::NullToText(head[0].value()).toText());
        auto sub = factors.openRecordset("SELECT 標準地番号, 条件, 項目名, 内容 FROM サブテーブル");
        for (; !sub.Eof(); sub.MoveNext()) {
            const int i =
                factorIndex(KELMAR::NullToText(sub[1].value()).toText(), KELMAR::NullToText(sub[2].value()).toText());
            if (i < 0) continue;
            Stored& stored = contents[KELMAR::NullToText(sub[0].value()).toText()];
            stored.content[i] = KELMAR::NullToText(sub[3].value()).toText();
            stored.present[i] = true;
        }
    }
};
