/*
 * Moves comparison tables and factor formats between comma-separated text records and the editor
 * forms or, for comparison tables, a plain HjnTable value. Header fields come first and then the
 * cells row by row, and the readers expect that same order. A reader collects and checks the whole
 * record before it changes its target, so a bad one ends in TextRecordError with the target as it
 * was. The editor writers take the names from the current key in hjnState or you4State, which must
 * therefore match what the form shows; reading into an editor replaces that key.
 */
#include "tables/hjn_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/base/general.h"
#include "core/base/settings.h"
#include "core/grid/kelmar_controls.h"
#include "platform/forms/grid.h"
#include "platform/shell/safe_file.h"
#include "platform/text/cp932.h"
#include "platform/text/whole_number.h"
#include "tables/SO_HJN_1.h"
#include "tables/SO_YOU_4.h"
#include "tables/hjn_rounding.h"
#include "tables/hjn_state.h"
#include "tables/hjn_store.h"
#include "tables/you4_store.h"

namespace T_sisan {

namespace {

// The result can still be null, and the editor routines then return before they read or write a
// single field.
SO_HJN_1* textHjnEditor(SO_HJN_1* e) { return e ? e : dynamic_cast<SO_HJN_1*>(KELMAR::FindLoadedForm("SO_HJN_1")); }
SO_YOU_4* textYou4Editor(SO_YOU_4* e) { return e ? e : dynamic_cast<SO_YOU_4*>(KELMAR::FindLoadedForm("SO_YOU_4")); }

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
    return s;
}

// Accepts a text that strtod consumes to its last character, and the empty text as 0. "12a" and
// "12 " fail on what is left over; "1e999" fails because it overflows to infinity.
bool isTextNumber(const std::string& s, double& v) {
    if (s.empty()) {
        v = 0;
        return true;
    }
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    // "nan", "inf" and their kin are no numbers of a record.
    return end && *end == '\0' && std::isfinite(v);
}

[[noreturn]] void badRecord(const std::string& what) { throw TextRecordError("データの形式が正しくありません。（" + what + "）"); }

double numberField(const TextField& f, const char* what) {
    double v = 0;
    if (!isTextNumber(f.text, v)) badRecord(what);
    return v;
}

// The fields of one record that must end with its line: none of the others may.
void checkLineEnds(const std::vector<TextField>& fields, const char* what) {
    // Written as i + 1 < size() because size() - 1 would wrap round for an empty vector.
    for (std::size_t i = 0; i + 1 < fields.size(); ++i)
        if (fields[i].endsLine) badRecord(what);
    if (!fields.empty() && !fields.back().endsLine) badRecord(what);
}

const char* const kConditionNames[] = {"街路条件", "交通条件", "環境条件", "行政条件", "画地条件", "その他条件"};

// The empty name passes because WriteYou4Text writes it for grid rows that have no condition.
bool knownCondition(const std::string& s) {
    if (s.empty()) return true;
    for (const char* c : kConditionNames)
        if (s == c) return true;
    return false;
}

}  // namespace

// --- comparison tables ---------------------------------------------------------------------------------------

void WriteHjnText(TextRecordWriter& out, SO_HJN_1* editor) {
    SO_HJN_1* ed = textHjnEditor(editor);
    if (!ed) return;
    const auto& key = tables::hjnState().CurrentHjnKey;
    out.text(key.zone);
    out.text(key.setName);
    out.text(key.condition);
    out.text(key.item);
    out.number(ed->ImNumber1[0].value());
    out.number(ed->ImNumber1[1].value());
    out.number(ed->categoryIndex());
    out.number(ed->digitsIndex());
    out.number(ed->roundingIndex());
    const int rows = ed->LastDataRow(), cols = ed->LastDataCol();
    // The row count fills two fields, and readHjnRecord takes its rows from the second. A table of
    // 3 rows and 5 columns gives 12 header fields and 15 cells, 27 in all.
    out.number(rows);
    out.number(rows);
    out.number(cols);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) out.text(ed->SS1.GetText(c, r));
    out.endRecord();
}

namespace {

// One table record read whole and checked, before anything changes.
struct HjnRecord {
    std::vector<TextField> f;
    double nums[8] = {};
    int rows = 0, cols = 0;
    int options[3] = {};
    // Rows and columns count from 1, behind the 12 header fields: with 5 columns, cell(2, 3) is
    // f[12 + 5 + 2], which is f[19].
    const std::string& cell(int r, int c) const { return f[static_cast<std::size_t>(12 + (r - 1) * cols + (c - 1))].text; }
};

// Each check throws through badRecord, so a returned record has counts within the grid's limits,
// options from 1 up and numeric or empty texts in the cells past column 1. After a throw the
// reader stays behind the fields it has already taken.
HjnRecord readHjnRecord(TextRecordReader& in, int trailingFields) {
    HjnRecord rec;
    std::vector<TextField>& f = rec.f;
    for (int i = 0; i < 12; ++i) f.push_back(in.field());
    const char* what = "比準表";
    for (int i = 4; i < 12; ++i) rec.nums[i - 4] = numberField(f[static_cast<std::size_t>(i)], what);
    // The counts are bounded before they are multiplied or used to read cells. The first of the
    // two row counts, nums[5], only has to be a number.
    const auto rowCount = text::exactWholeNumber<int>(rec.nums[6], 0, kHjnRows);
    const auto colCount = text::exactWholeNumber<int>(rec.nums[7], 0, kHjnCols);
    if (!rowCount || !colCount) badRecord(what);
    rec.rows = *rowCount;
    rec.cols = *colCount;
    const long cells = static_cast<long>(rec.rows) * rec.cols;
    for (long i = 0; i < cells; ++i) f.push_back(in.field());
    // Items after the cells belong to the line they stand on; a line that ends with its cells has none.
    for (int i = 0; i < trailingFields && !f.back().endsLine; ++i) f.push_back(in.field());
    // With neither cells nor trailing items, the twelfth field may stand with or without a line
    // end after it; the eleven before it must still share one line.
    if (cells > 0 || f.size() > 12) {
        checkLineEnds(f, what);
    } else {
        for (std::size_t i = 0; i + 1 < f.size(); ++i)
            if (f[i].endsLine) badRecord(what);
    }
    // The options sit in nums[2] to nums[4], with upper limits 2, 3 and 4. A 0, which
    // WriteHjnTableText writes for an option out of range, becomes 1.
    for (int i = 1; i <= 3; ++i) {
        const auto option = text::wholeNumber<int>(rec.nums[i + 1], 0, i == 1 ? 2 : i == 2 ? 3 : 4);
        if (!option) badRecord(what);
        rec.options[i - 1] = *option == 0 ? 1 : *option;
    }
    // Column 1 holds titles and may be any text: with 5 columns, i = 0, 5 and 10 are passed over.
    // The parsed value is dropped, since the callers convert the texts themselves.
    for (long i = 0; i < cells; ++i) {
        double v = 0;
        if (i % rec.cols != 0 && !isTextNumber(f[static_cast<std::size_t>(12 + i)].text, v)) badRecord(what);
    }
    return rec;
}

std::string cellNumberText(double v) {
    if (v == 0) v = 0;  // no "-0"
    char buf[40];
    // Ten significant digits hide binary rounding: 0.1 + 0.2 comes out as "0.3".
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

}  // namespace

void ReadHjnText(TextRecordReader& in, const std::string&, SO_HJN_1* editor) {
    SO_HJN_1* ed = textHjnEditor(editor);
    if (!ed) return;
    // This must precede the first change to the form or the key, because it throws on a bad
    // record.
    const HjnRecord rec = readHjnRecord(in, 0);
    const std::vector<TextField>& f = rec.f;
    auto& key = tables::hjnState().CurrentHjnKey;
    {
        forms::Form::Loading loading(*ed);
        // The boxes are not in the record's order: the second field, the set name, goes to box 3,
        // the condition and the item to boxes 1 and 2.
        ed->ImText1[0].setText(f[0].text);
        ed->ImText1[3].setText(f[1].text);
        ed->ImText1[1].setText(f[2].text);
        ed->ImText1[2].setText(f[3].text);
        ed->ImNumber1[0].setValue(rec.nums[0]);
        ed->ImNumber1[1].setValue(rec.nums[1]);
    }
    key.zone = f[0].text;
    key.setName = f[1].text;
    key.condition = f[2].text;
    key.item = f[3].text;
    key.zoneNumber = rec.nums[0];
    key.conditionNumber = rec.nums[1];
    ed->selectOptions(rec.options[0], rec.options[1], rec.options[2]);
    for (int r = 1; r <= rec.rows; ++r)
        for (int c = 1; c <= rec.cols; ++c) {
            const std::string& t = rec.cell(r, c);
            if (c == 1) ed->SS1.SetText(1, r, t);
            else ed->setCellNumber(c, r, QvGlobal::LeadingNumber(t));
        }
    // Each row title also heads a column, two further right because the rates start at column 3:
    // the title of row 1 heads column 3. The titles are taken from the grid, so the cells must be
    // filled first.
    for (int r = 1; r <= rec.rows && r + 2 <= ed->SS1.MaxCols(); ++r) ed->SS1.SetText(r + 2, 0, ed->SS1.GetText(1, r));
}

HjnTable ReadHjnTableText(TextRecordReader& in, int trailingFields) {
    const HjnRecord rec = readHjnRecord(in, trailingFields);
    HjnTable t;
    t.key.zone = rec.f[0].text;
    t.key.setName = rec.f[1].text;
    t.key.condition = rec.f[2].text;
    t.key.item = rec.f[3].text;
    t.key.zoneNumber = rec.nums[0];
    t.key.conditionNumber = rec.nums[1];
    t.category = rec.options[0];
    t.digits = rec.options[1];
    t.rounding = rec.options[2];
    // As the editor holds it: every cell of the record a number, the titles as texts.
    t.titles.resize(static_cast<std::size_t>(rec.rows));
    t.differentials.assign(static_cast<std::size_t>(rec.rows), 0.0);
    t.matrixRows = rec.rows;
    t.matrixColumns = rec.cols;
    // Five columns leave 3 rates a row. One or two columns leave none, and the clamp keeps the
    // width from going negative.
    const int width = rec.cols > 2 ? rec.cols - 2 : 0;
    t.rates.assign(static_cast<std::size_t>(rec.rows) * static_cast<std::size_t>(width), std::nullopt);
    for (int r = 1; r <= rec.rows; ++r) {
        t.titles[static_cast<std::size_t>(r) - 1] = rec.cell(r, 1);
        if (rec.cols >= 2) t.differentials[static_cast<std::size_t>(r) - 1] = QvGlobal::LeadingNumber(rec.cell(r, 2));
        for (int j = 1; j <= width; ++j) t.setRate(r, j, QvGlobal::LeadingNumber(rec.cell(r, j + 2)));
    }
    return t;
}

void WriteHjnTableText(TextRecordWriter& out, const HjnTable& t) {
    // The cells as the editor's grid would show the table, cut to their last row and column with data.
    const int rows = std::max(t.grades(), t.matrixRows);
    const int cols = std::max(t.grades() > 0 ? 2 : 0, t.matrixColumns);
    std::vector<std::string> cell(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    auto at = [&](int r, int c) -> std::string& { return cell[static_cast<std::size_t>((r - 1) * cols + (c - 1))]; };
    for (int r = 1; r <= t.grades(); ++r) {
        at(r, 1) = t.titles[static_cast<std::size_t>(r) - 1];
        at(r, 2) = cellNumberText(t.differentials[static_cast<std::size_t>(r) - 1]);
    }
    // A rate without a value leaves its cell empty, unlike a rate of 0, which is written as "0".
    for (int r = 1; r <= t.matrixRows; ++r)
        for (int j = 1; j + 2 <= t.matrixColumns; ++j)
            if (auto v = t.rate(r, j)) at(r, j + 2) = cellNumberText(*v);
    // A differential of 0 is the text "0" and counts as data, so a grade with an empty title is
    // still written.
    int lastRow = 0, lastCol = 0;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            if (!at(r, c).empty()) {
                lastRow = r;
                lastCol = std::max(lastCol, c);
            }
    out.text(t.key.zone);
    out.text(t.key.setName);
    out.text(t.key.condition);
    out.text(t.key.item);
    out.number(t.key.zoneNumber);
    out.number(t.key.conditionNumber);
    out.number(t.category >= 1 && t.category <= 2 ? t.category : 0);
    out.number(t.digits >= 1 && t.digits <= 3 ? t.digits : 0);
    out.number(t.rounding >= 1 && t.rounding <= 4 ? t.rounding : 0);
    out.number(lastRow);
    out.number(lastRow);
    out.number(lastCol);
    for (int r = 1; r <= lastRow; ++r)
        for (int c = 1; c <= lastCol; ++c) out.text(at(r, c));
    out.endRecord();
}

// --- factor formats -------------------------------------------------------------------------------------------

void WriteYou4Text(TextRecordWriter& out, SO_YOU_4* editor) {
    SO_YOU_4* ed = textYou4Editor(editor);
    if (!ed) return;
    const auto& key = tables::you4State().CurrentYou4Key;
    // GetYotoNo also stores the index in you4State. A zone whose grid the form lacks is written
    // from grid 1.
    const int index = GetYotoNo(key.zone);
    forms::Grid& g = ed->SS1.exists(index) ? ed->SS1[index] : ed->SS1[1];
    out.text(key.zone);
    out.text(key.name);
    out.number(ed->ImNumber1[0].value());
    out.number(g.MaxRows());
    out.endRecord();
    // Heading rows are written too, so that line i belongs to grid row i when it is read back. A
    // row without a condition keeps its place with 8 empty fields.
    for (int i = 1; i <= g.MaxRows(); ++i) {
        const std::string condition = GetJoukenOfRow(g, i);
        out.text(condition);
        for (int c : {2, 3, 4, 5, 6, 7, 9}) out.text(condition.empty() ? std::string() : g.GetText(c, i));
        out.endRecord();
    }
}

void ReadYou4Text(TextRecordReader& in, const std::string& tag, SO_YOU_4* editor) {
    SO_YOU_4* ed = textYou4Editor(editor);
    if (!ed) return;
    const char* what = "地域格差比準項目";
    std::vector<TextField> head;
    for (int i = 0; i < 4; ++i) head.push_back(in.field());
    checkLineEnds(head, what);
    const double zoneNumber = numberField(head[2], what);
    const double count = numberField(head[3], what);
    const auto rowsGiven = text::exactWholeNumber<int>(count, 0, 1000);
    if (!rowsGiven) badRecord(what);
    // Texts compare character by character: "SO2023" lies below "SO2025", so its lines have 7
    // fields and carry no column 9.
    const bool expert = tag >= "SO2025";
    const int perRow = expert ? 8 : 7;
    std::vector<std::vector<TextField>> rows;
    for (int i = 0; i < *rowsGiven; ++i) {
        std::vector<TextField> r;
        for (int k = 0; k < perRow; ++k) r.push_back(in.field());
        checkLineEnds(r, what);
        if (!knownCondition(r[0].text)) badRecord(what);
        rows.push_back(std::move(r));
    }

    auto& st = tables::you4State();
    {
        forms::Form::Loading loading(*ed);
        ed->ImText1[0].setText(head[0].text);
        ed->ImText1[3].setText(head[1].text);
        ed->ImNumber1[0].setValue(zoneNumber);
    }
    st.CurrentYou4Key = {head[0].text, head[1].text, zoneNumber};
    const int index = GetYotoNo(head[0].text);
    for (auto& g : ed->SS1) g.setVisible(g.index() == index);
    // The header boxes and the key are already replaced here; only the rows are dropped.
    if (!ed->SS1.exists(index)) return;
    forms::Grid& g = ed->SS1[index];
    // Lines past the grid's last row are not shown, but they have been read, which leaves the
    // reader at the next record.
    for (int i = 1; i <= static_cast<int>(rows.size()) && i <= g.MaxRows(); ++i) {
        const auto& r = rows[static_cast<std::size_t>(i) - 1];
        // A line without a condition leaves its grid row as it is.
        if (r[0].text.empty()) continue;
        static const int cols[] = {2, 3, 4, 5, 6, 7, 9};
        for (int k = 0; k < perRow - 1; ++k) g.SetText(cols[k], i, replaceAll(r[static_cast<std::size_t>(k) + 1].text, "建ぺい率", "建蔽率"));
    }
}

}  // namespace T_sisan
