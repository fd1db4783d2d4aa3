/*
 * Turns grid rows and the stored location factors of a land into text records, and reads such
 * records back. Writing and reading both walk the columns from 2 upward and use the same cell-type
 * rule to decide which columns own an item, so items are matched by position alone and the two
 * walks must stay in step. A reader is used in order: ReadCopyHead takes the first line, then each
 * call of ReadRowRecord or ReadLineItems takes one line. FactorSource loads its database on the
 * first land asked for and answers later lands from memory, so changes made to the database after
 * that are not seen.
 */
#include "exchange/opinion/worksheet_text_copy.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "opinion/older_worksheets.h"
#include "opinion/worksheet_columns.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/grid.h"
#include "store/creator.h"
#include "tables/hjn_text.h"
#include "platform/text/whole_number.h"

namespace opinion_exchange {

// Decides both whether a column owns an item in the record and how it is written. Moving a cell
// type to another group shifts the items of copies already written.
CellItem ItemOf(const forms::Grid& g, int col, int row) {
    switch (g.cellType(col, row)) {
    case forms::CellTypeFloat:
    case forms::CellTypeInteger:
    case forms::CellTypeCheckBox:
    case forms::CellTypeNumber: return CellItem::Number;
    case forms::CellTypeEdit:
    case forms::CellTypeComboBox: return CellItem::Text;
    default: return CellItem::None;
    }
}

namespace {
// Accepts an optional leading minus, digits and at most one point: "-12.5" passes, while "1e5",
// "+3", "1.2.3" and a lone "-" do not. Callers rule out the empty text first.
bool plainDecimal(const std::string& t) {
    std::size_t i = t[0] == '-' ? 1 : 0, digits = 0, dots = 0;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9') ++digits;
        else if (t[i] == '.' && ++dots == 1) continue;
        else return false;
    }
    return digits > 0;
}
}  // namespace

std::vector<CellItem> ColumnItems(const forms::Grid& g, int row) {
    // Slot 0 stays None so that the vector is indexed by the grid's own column numbers, which
    // start at 1.
    std::vector<CellItem> items(static_cast<std::size_t>(g.MaxCols()) + 1, CellItem::None);
    for (int col = 1; col <= g.MaxCols(); ++col) items[static_cast<std::size_t>(col)] = ItemOf(g, col, row);
    return items;
}

void WriteRowRecord(T_sisan::TextRecordWriter& out, const forms::Grid& g, int row) {
    WriteRowRecord(out, g, row, ColumnItems(g, row));
}

void WriteRowRecord(T_sisan::TextRecordWriter& out, const forms::Grid& g, int row, const std::vector<CellItem>& columns) {
    static const std::string none;
    for (int col = 2; col <= g.MaxCols(); ++col) {
        const CellItem item = static_cast<std::size_t>(col) < columns.size() ? columns[static_cast<std::size_t>(col)] : CellItem::None;
        // A column of kind None writes no item at all, not an empty one; ReadRowRecord skips the
        // same columns without taking an item.
        if (item == CellItem::None) continue;
        const std::string* v = g.storedValue(col, row);
        if (item == CellItem::Text) {
            out.text(v ? *v : none);
        } else if (v && !v->empty() && plainDecimal(*v)) {
            // A cell holds its number in plain decimals already (a check box "0" or "1").
            out.numberText(*v);
        } else {
            // An empty cell or a number in another form still writes an item, through CellNumber,
            // because leaving it out would move every later item one column to the left.
            out.number(opinion::CellNumber(v ? *v : none));
        }
    }
    out.emptyItem();
    out.endRecord();
}

namespace {

// The order is part of the record: these are items 4 to 14 of a factor record, and the restore
// binds them by position to its INSERT statement.
constexpr const char* kMainNumbers[] = {"本年意見価格", "比準する価格", "街路条件", "交通条件",   "環境条件", "行政条件",
                                        "その他条件",   "場所的修正",   "場所的修正比準", "意見価格", "目標格差"};

std::string textOf(const dao::Variant& v) { return KELMAR::NullToText(v).toText(); }
double numberOf(const dao::Variant& v) { return KELMAR::NullToZero(v).toDouble(); }

}  // namespace

struct FactorSource::Impl {
    struct MainRow {
        double rowNumber = 0;
        std::string table, zone;
        double values[11] = {};
    };
    struct SubRow {
        std::string land;
        double rowNumber = 0;
        std::string condition, item, content;
        double differential = 0, comparison = 0;
    };

    bool read = false;
    std::unordered_map<std::string, MainRow> main;
    std::unordered_map<std::string, std::vector<SubRow>> sub;

    // The whole store in two passes: a copy of many rows reads each table once.
    void load() {
        // Set before anything can fail, so a missing or unopened database is looked for once and
        // every land then gets the default items.
        read = true;
        const std::string path = store::valuationFilePath("SO_OPT_11_H.MDB");
        if (!QvGlobal::FileExists(path)) return;
        dao::Database db;
        KELMAR::OpenDatabase(db, path);
        if (!db.isOpen()) return;
        std::string fields = "標準地番号, 行番号, 比準表名, 用途区域";
        for (const char* f : kMainNumbers) fields += std::string(", ") + f;
        auto head = db.openRecordset("SELECT " + fields + " FROM 主テーブル");
        for (; !head.Eof(); head.MoveNext()) {
            const std::string land = textOf(head[0].value());
            if (main.count(land)) continue;  // the index holds one row a land
            MainRow m;
            m.rowNumber = numberOf(head[1].value());
            m.table = textOf(head[2].value());
            m.zone = textOf(head[3].value());
            // The four leading fields of the SELECT take indexes 0 to 3, so the first of the
            // eleven numbers is field 4.
            for (int i = 0; i < 11; ++i) m.values[i] = numberOf(head[4 + i].value());
            main.emplace(land, std::move(m));
        }
        auto rows = db.openRecordset(
            "SELECT 標準地番号, 行番号, 条件, 項目名, 内容, 格差, 比準格差 FROM サブテーブル ORDER BY 標準地番号, 行番号");
        for (; !rows.Eof(); rows.MoveNext()) {
            SubRow s{textOf(rows[0].value()), numberOf(rows[1].value()), textOf(rows[2].value()),
                     textOf(rows[3].value()), textOf(rows[4].value()), numberOf(rows[5].value()),
                     numberOf(rows[6].value())};
            sub[s.land].push_back(std::move(s));
        }
        // Orders the factor rows of each land by number; rows with equal numbers keep the order in
        // which the query returned them.
        for (auto& [land, list] : sub)
            std::stable_sort(list.begin(), list.end(), [](const SubRow& a, const SubRow& b) { return a.rowNumber < b.rowNumber; });
        db.close();
    }
};

FactorSource::FactorSource() : impl_(new Impl) {}
FactorSource::~FactorSource() { delete impl_; }

void FactorSource::WriteFactorRecord(T_sisan::TextRecordWriter& out, const std::string& land) {
    if (land.empty()) return;
    if (!impl_->read) impl_->load();
    out.text(land);
    const auto m = impl_->main.find(land);
    if (m == impl_->main.end()) {
        out.numberText("0");
        out.text("");
        out.text("");
        // Eleven zero values and a factor row count of 0, so this record has the same first 16
        // items as a full one.
        for (int i = 0; i < 12; ++i) out.numberText("0");
    } else {
        out.number(m->second.rowNumber);
        out.text(m->second.table);
        out.text(m->second.zone);
        for (double v : m->second.values) out.number(v);
        const auto s = impl_->sub.find(land);
        const std::vector<Impl::SubRow> none;
        const auto& rows = s == impl_->sub.end() ? none : s->second;
        // The count stands at item 15 and is followed by seven items a factor row, so the first
        // row starts at item 16 and the second at item 23.
        out.number(static_cast<double>(rows.size()));
        for (const Impl::SubRow& r : rows) {
            out.text(r.land);
            out.number(r.rowNumber);
            out.text(r.condition);
            out.text(r.item);
            out.text(r.content);
            out.number(r.differential);
            out.number(r.comparison);
        }
    }
    out.text("");
    out.endRecord();
}

namespace {

void skipLine(T_sisan::TextRecordReader& in, bool atLineEnd) {
    while (!atLineEnd && !in.atEnd()) atLineEnd = in.field().endsLine;
}

}  // namespace

CopyHead ReadCopyHead(T_sisan::TextRecordReader& in) {
    CopyHead h;
    if (in.atEnd()) return h;
    const T_sisan::TextField first = in.field();
    h.tag = first.text;
    bool lineEnded = first.endsLine;
    // This is a comparison of texts: "12" sorts before "H21" because digits come before letters,
    // so 12 is taken as the count.
    if (h.tag < kOlderCopyTag) {
        h.count = text::wholeNumber<long>(QvGlobal::LeadingNumber(first.text)).value_or(0);
        h.tag = "H20";
    } else if (!lineEnded && !in.atEnd()) {
        const T_sisan::TextField count = in.field();
        lineEnded = count.endsLine;
        h.count = text::wholeNumber<long>(QvGlobal::LeadingNumber(count.text)).value_or(0);
    }
    // "SO2025" counts as current too, since S sorts after H; "H27" does not.
    h.current = h.tag >= "H28";
    skipLine(in, lineEnded);
    return h;
}

std::vector<CellItem> RecordItems(const forms::Grid& list, bool withNumberType) {
    auto items = ColumnItems(list);
    if (!withNumberType)
        for (int col = 1; col <= list.MaxCols(); ++col)
            if (list.cellType(col, 1) == forms::CellTypeNumber) items[static_cast<std::size_t>(col)] = CellItem::None;
    return items;
}

bool ReadRowRecord(T_sisan::TextRecordReader& in, forms::Grid& list, int row, int lastCol, bool withNumberType) {
    return ReadRowRecord(in, list, row, lastCol, RecordItems(list, withNumberType));
}

bool ReadRowRecord(T_sisan::TextRecordReader& in, forms::Grid& list, int row, int lastCol, const std::vector<CellItem>& columns) {
    if (in.atEnd()) return false;
    bool lineEnded = false;
    // A short record stops the loop at its line end, and the columns it did not reach keep what
    // the list held before.
    for (int col = 2; col <= lastCol && !lineEnded; ++col) {
        const CellItem kind = static_cast<std::size_t>(col) < columns.size() ? columns[static_cast<std::size_t>(col)] : CellItem::None;
        if (kind == CellItem::None) continue;
        const T_sisan::TextField f = in.field();
        lineEnded = f.endsLine;
        if (kind == CellItem::Text) {
            list.SetText(col, row, f.text);
        } else if (!f.text.empty() && plainDecimal(f.text)) {
            // The cell takes a plain decimal as it is; a zero lists empty.
            if (f.text.find_first_not_of("-0.") != std::string::npos) list.SetText(col, row, f.text);
        } else {
            const double v = QvGlobal::LeadingNumber(f.text);
            list.SetText(col, row, v == 0 ? std::string() : opinion::NumberText(v));
        }
    }
    // The empty item that ends the record, and whatever a longer record carries.
    skipLine(in, lineEnded);
    return true;
}

// The empty item that closes a record is returned as well: a factor record with one factor row
// gives 16 + 7 + 1 = 24 items.
std::vector<std::string> ReadLineItems(T_sisan::TextRecordReader& in) {
    std::vector<std::string> items;
    while (!in.atEnd()) {
        const T_sisan::TextField f = in.field();
        items.push_back(f.text);
        if (f.endsLine) break;
    }
    return items;
}

}  // namespace opinion_exchange
