/*
 * Moves control values to and from five tables by walking the form's controls and letting slotOf
 * pick the table. Writing and reading share that choice and the same control numbers, so a value
 * comes back to the control it was saved from. Reading gathers the case's rows into maps first and
 * then fills the controls, swallowing failures as it goes, while writing passes errors on. The
 * text snapshot of the form is a separate walk that ignores the slots and so also covers controls
 * that are not stored.
 */
#include "cases/card_transfer.h"

#include <cstdio>
#include <map>
#include <tuple>

#include "core/common/print_v7_number.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/profile/ini_file.h"
#include "platform/text/utf8.h"
#include "store/owner_rows.h"

namespace {

constexpr int kTextTableLength = 100;  // characters of 文字テーブル.値 and SS文字テーブル.値

// Where a control is stored.
enum class Slot { None, Number, Text, Memo, UnlimitedText, Check, Option, Grid };

// Both directions depend on these rules: change one and rows saved under the old rule are no
// longer found. Option buttons and grids are told apart by index alone, so two of a kind with one
// index would share their rows.
Slot slotOf(const forms::Control& c) {
    switch (c.kind()) {
    case forms::ControlKind::NumberBox:
        return c.name() == "ImNumber1" ? Slot::Number : Slot::None;
    case forms::ControlKind::TextBox: {
        if (c.name() != "ImText1") return Slot::None;
        // A limit of 0 or less means unlimited. A limit of 100 still goes to the text table, 101
        // to the memo table.
        const int max = static_cast<const forms::TextBox&>(c).maxLength();
        if (max <= 0) return Slot::UnlimitedText;
        return max <= kTextTableLength ? Slot::Text : Slot::Memo;
    }
    case forms::ControlKind::CheckBox:
        return static_cast<const forms::CheckBox&>(c).threeD() ? Slot::Check : Slot::None;
    case forms::ControlKind::OptionButton:
        return Slot::Option;
    case forms::ControlKind::Grid:
        return c.name() == "Spd" || c.name() == "vaSpread2" ? Slot::None : Slot::Grid;
    default:
        return Slot::None;
    }
}

double indexOf(const forms::Control& c) { return c.index() < 0 ? 0 : c.index(); }

bool numberCell(int type) {
    return type == forms::CellTypeFloat || type == forms::CellTypeCheckBox || type == forms::CellTypeNumber;
}

// The number a cell's text stands for: its leading number with blanks ignored, 0 when none.
double cellNumber(const std::string& text) {
    std::string s;
    for (char ch : text)
        if (ch != ' ') s += ch;
    return profile::leadingNumber(s);
}

// Counts code points, not bytes: the kana あ is three bytes in UTF-8 but one character against the
// limit of 100.
std::size_t characters(const std::string& s) { return text::utf8::decode(s).size(); }

}  // namespace

void PutFormControls(dao::Database& db, forms::Form& form, const std::string& caseName, double caseNumber) {
    const std::vector<std::string> owner{"管理名", "管理番号", "フォーム名"};
    // Rows are filed under the form's own name, so two forms of one case can use the same control
    // numbers.
    const std::vector<dao::Variant> ownerKey{caseName, caseNumber, form.name()};
    const std::vector<std::string> item{"コントロール番号"}, cell{"コントロール番号", "行番号", "列番号"};
    store::OwnerRows numbers(db, "実数テーブル", owner, ownerKey, item, "値");
    store::OwnerRows texts(db, "文字テーブル", owner, ownerKey, item, "値");
    store::OwnerRows memos(db, "メモテーブル", owner, ownerKey, item, "値");
    store::OwnerRows gridNumbers(db, "SS実数テーブル", owner, ownerKey, cell, "値");
    store::OwnerRows gridTexts(db, "SS文字テーブル", owner, ownerKey, cell, "値");

    auto key = [](double control) { return std::vector<dao::Variant>{control}; };
    // An unlimited box's text lives in one table only: the row in the other one goes.
    auto dropRow = [&](store::OwnerRows& rows, double control) { rows.drop(key(control)); };

    for (forms::Control* c : form.controls()) {
        const double index = indexOf(*c);
        switch (slotOf(*c)) {
        case Slot::Number: {
            const auto v = static_cast<forms::NumberBox*>(c)->nullableValue();
            numbers.put(key(index), v ? dao::Variant(*v) : dao::Variant(dao::Null));
            break;
        }
        case Slot::Text:
            texts.put(key(index), static_cast<forms::TextBox*>(c)->text());
            break;
        case Slot::Memo:
            memos.put(key(index), static_cast<forms::TextBox*>(c)->text());
            break;
        case Slot::UnlimitedText: {
            const std::string& t = static_cast<forms::TextBox*>(c)->text();
            // At 100 characters the text stays in the text table, at 101 it moves to the memo
            // table. The row in the other table must go, because reading applies the memo last and
            // a stale one would overwrite the newer text.
            if (characters(t) <= kTextTableLength) {
                texts.put(key(index), t);
                dropRow(memos, index);
            } else {
                memos.put(key(index), t);
                dropRow(texts, index);
            }
            break;
        }
        case Slot::Check:
            // The offsets 200 and 300 keep ticks and options apart from number boxes in one table,
            // so indexes of ImNumber1 must stay below 200 and those of check boxes below 100:
            // ImNumber1(205) and check box 5 would share number 205. A tick in any state but 1 is
            // stored as 0.
            numbers.put(key(200 + index), static_cast<forms::CheckBox*>(c)->value() == 1 ? 1.0 : 0.0);
            break;
        case Slot::Option:
            numbers.put(key(300 + index), static_cast<forms::OptionButton*>(c)->value() ? 1.0 : 0.0);
            break;
        case Slot::Grid: {
            auto& g = *static_cast<forms::Grid*>(c);
            for (int row = 1; row <= g.MaxRows(); ++row) {
                for (int col = 1; col <= g.MaxCols(); ++col) {
                    // The type is asked per cell because cells of one grid can differ. A blank
                    // number cell is written as 0; a cell of a type other than number or edit
                    // writes nothing.
                    const int type = g.cellType(col, row);
                    if (numberCell(type))
                        gridNumbers.put({index, double(row), double(col)}, cellNumber(g.GetText(col, row)));
                    else if (type == forms::CellTypeEdit)
                        gridTexts.put({index, double(row), double(col)}, g.GetText(col, row));
                }
            }
            break;
        }
        case Slot::None:
            break;
        }
    }
}

std::string ShownValues(const forms::Form& form) {
    std::string out;
    for (const forms::Control* c : form.controls()) {
        // The key boxes name the case the card is saved under, not a value of it.
        if ((c->name() == "ImT1" || c->name() == "ImN1") && c->index() == 0) continue;
        const std::string at = "\n" + c->name() + "(" + std::to_string(c->index()) + ")=";
        switch (c->kind()) {
        case forms::ControlKind::TextBox:
            out += at + static_cast<const forms::TextBox*>(c)->text();
            break;
        case forms::ControlKind::NumberBox: {
            const auto v = static_cast<const forms::NumberBox*>(c)->nullableValue();
            // The dash marks an empty box, which must differ from one holding 0. Seventeen
            // significant digits tell any two different doubles apart, so even the smallest change
            // of a figure shows.
            char figure[40] = "-";
            if (v) std::snprintf(figure, sizeof figure, "%.17g", *v);
            out += at + figure;
            break;
        }
        case forms::ControlKind::CheckBox:
            out += at + std::to_string(static_cast<const forms::CheckBox*>(c)->value());
            break;
        case forms::ControlKind::OptionButton:
            out += at + (static_cast<const forms::OptionButton*>(c)->value() ? "1" : "0");
            break;
        case forms::ControlKind::ComboBox:
            out += at + static_cast<const forms::ComboBox*>(c)->text();
            break;
        case forms::ControlKind::Grid: {
            if (c->name() == "Spd") break;
            const auto& g = *static_cast<const forms::Grid*>(c);
            out += at;
            // The tab after each cell keeps the borders visible: "a" then blank differs from blank
            // then "a".
            for (int row = 1; row <= g.MaxRows(); ++row)
                for (int col = 1; col <= g.MaxCols(); ++col) out += g.GetText(col, row) + "\t";
            break;
        }
        default:
            break;
        }
    }
    return out;
}

namespace Sou_jirei {

namespace {

using ValueRows = std::map<double, dao::Variant>;                               // コントロール番号 -> 値
using CellRows = std::map<std::tuple<double, double, double>, dao::Variant>;    // (番号, 行, 列) -> 値

// The rows of one case and form in the five value tables.
struct CaseRows {
    ValueRows numbers, texts, memos;
    // Keys sort by grid number, then row, then column, so the cells of one grid lie next to each
    // other and can be read as one range.
    CellRows gridNumbers, gridTexts;
};

// The order is fixed: the position is the table number that selectOf puts in the first column and
// addRow switches on, and positions from 3 up are the grid tables.
const char* const kValueTables[] = {"実数テーブル", "文字テーブル", "メモテーブル", "SS実数テーブル", "SS文字テーブル"};

void addRow(CaseRows& out, int table, double control, double row, double col, dao::Variant value) {
    switch (table) {
    case 0: out.numbers[control] = std::move(value); break;
    case 1: out.texts[control] = std::move(value); break;
    case 2: out.memos[control] = std::move(value); break;
    case 3: out.gridNumbers[{control, row, col}] = std::move(value); break;
    default: out.gridTexts[{control, row, col}] = std::move(value); break;
    }
}

// The selects must agree in their five columns to be joined by UNION ALL, so the tables without
// cells put 0 for row and column: table 0 yields "SELECT 0, コントロール番号, 0, 0, 値 FROM 実数テーブル" plus
// the condition.
std::string selectOf(int table, const char* key) {
    const bool grid = table >= 3;
    return "SELECT " + std::to_string(table) + ", コントロール番号, " + (grid ? "行番号, 列番号" : "0, 0") +
           ", 値 FROM " + kValueTables[table] + key;
}

// One query for the five tables; when one of them cannot be read (an old file lacking it), each table
// is read on its own and the missing one gives no rows.
CaseRows readCaseRows(dao::Database& db, const std::vector<dao::Variant>& params) {
    CaseRows out;
    try {
        std::string sql;
        for (int t = 0; t < 5; ++t)
            sql += (t ? " UNION ALL " : "") + selectOf(t, " WHERE 管理名 = ?1 AND 管理番号 = ?2 AND フォーム名 = ?3");
        auto rs = db.openRecordset(sql, params);
        for (; !rs.Eof(); rs.MoveNext())
            addRow(out, rs[0].toInt(), rs[1].toDouble(), rs[2].toDouble(), rs[3].toDouble(), rs[4].value());
        return out;
    } catch (...) {
    }
    // The joined query may have failed after some rows were added, so the fallback starts from an
    // empty result.
    out = CaseRows{};
    for (int t = 0; t < 5; ++t) {
        // The try sits inside the loop so that one unreadable table does not cost the others their
        // rows; rows read before an error stay.
        try {
            auto rs = db.openRecordset(selectOf(t, " WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ?"), params);
            for (; !rs.Eof(); rs.MoveNext())
                addRow(out, t, rs[1].toDouble(), rs[2].toDouble(), rs[3].toDouble(), rs[4].value());
        } catch (...) {
        }
    }
    return out;
}

// Tells a missing row (nullptr) from a stored Null: the first leaves the control alone, the second
// sets it. The pointer is valid while the map keeps that row.
const dao::Variant* rowOf(const ValueRows& rows, double control) {
    auto it = rows.find(control);
    return it == rows.end() ? nullptr : &it->second;
}

double numberOf(const dao::Variant& v) {
    if (v.isNull() || v.isEmpty()) return 0;
    try {
        return v.toDouble();
    } catch (...) {
        return 0;
    }
}

std::string textOf(const dao::Variant& v) { return v.isNull() ? std::string() : v.toText(); }

}  // namespace

void GetFormControls(dao::Database& db, forms::Form& form, const std::string& caseName, double caseNumber,
                     std::string& formName) {
    // The caller's string is changed here, so a variable reused for another form must be emptied
    // first, or that form is filled from this one's rows.
    if (formName.empty()) formName = form.name();
    const CaseRows rows = readCaseRows(db, {caseName, caseNumber, formName});
    const ValueRows& numbers = rows.numbers;
    const ValueRows& texts = rows.texts;
    const ValueRows& memos = rows.memos;
    const CellRows& gridNumbers = rows.gridNumbers;
    const CellRows& gridTexts = rows.gridTexts;

    for (forms::Control* c : form.controls()) {
        try {
            const double index = indexOf(*c);
            switch (slotOf(*c)) {
            case Slot::Number:
                if (auto* v = rowOf(numbers, index)) static_cast<forms::NumberBox*>(c)->setValue(numberOf(*v));
                break;
            case Slot::Text:
                if (auto* v = rowOf(texts, index)) static_cast<forms::TextBox*>(c)->setText(textOf(*v));
                break;
            case Slot::Memo:
                if (auto* v = rowOf(memos, index)) static_cast<forms::TextBox*>(c)->setText(textOf(*v));
                break;
            case Slot::UnlimitedText:
                // PutFormControls leaves one of the two rows; should both exist, the memo is set
                // last and stays.
                if (auto* v = rowOf(texts, index)) static_cast<forms::TextBox*>(c)->setText(textOf(*v));
                if (auto* v = rowOf(memos, index)) static_cast<forms::TextBox*>(c)->setText(textOf(*v));
                break;
            case Slot::Check:
                if (auto* v = rowOf(numbers, 200 + index))
                    static_cast<forms::CheckBox*>(c)->setValue(numberOf(*v) != 0 ? 1 : 0);
                break;
            case Slot::Option:
                if (auto* v = rowOf(numbers, 300 + index))
                    static_cast<forms::OptionButton*>(c)->setValue(numberOf(*v) != 0);
                break;
            case Slot::Grid: {
                auto& g = *static_cast<forms::Grid*>(c);
                // Stored cells can lie outside the grid as it is now sized. The test also has to
                // come before the casts to int below.
                auto inSheet = [&](double row, double col) {
                    return row >= 1 && col >= 1 && row <= g.MaxRows() && col <= g.MaxCols();
                };
                auto apply = [&](const CellRows& rows, bool asNumber) {
                    // The search starts below any real row and column: for grid 2 at the first key
                    // beginning with 2, and the loop stops at the first key with a higher grid
                    // number.
                    auto it = rows.lower_bound({index, -1e300, -1e300});
                    for (; it != rows.end() && std::get<0>(it->first) == index; ++it) {
                        const auto [ctl, row, col] = it->first;
                        if (!inSheet(row, col)) continue;
                        try {
                            const std::string text =
                                asNumber ? PRINT_V7::FormatNumber(numberOf(it->second), std::string_view("0.000"))
                                         : textOf(it->second);
                            g.SetText(static_cast<int>(col), static_cast<int>(row), text);
                        } catch (...) {
                        }
                    }
                };
                apply(gridNumbers, true);
                apply(gridTexts, false);  // a cell with rows in both ends with its text
                break;
            }
            case Slot::None:
                break;
            }
        } catch (...) {
        }
    }
}

}  // namespace Sou_jirei
