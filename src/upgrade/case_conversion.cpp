// The old card-shaped direct-method stores (SO_S01.MDB general land, SO_S03.MDB large-factory
// land) copied into the flat store Qv_SO_S01.MDB. The old store is only read; the new store is a
// copy inside the folder's work, so a failure anywhere leaves both as they were.
#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "cases/direct_method_cases.h"
#include "platform/dao/database.h"
#include "platform/dao/names.h"
#include "platform/text/cp932.h"
#include "upgrade/data_upgrades.h"
#include "upgrade/folder_work.h"
#include "upgrade/steps.h"
#include "platform/text/whole_number.h"

namespace upgrade {

namespace {

// Where one value of 直接法２ comes from.
struct DirectSource {
    // Zero comes first and is the default, so a source built from empty braces, as addZero does,
    // means a constant 0 with no old control behind it.
    enum Kind { Zero, Number, Flag, Grid } kind = Zero;
    std::string form;  // old screen
    int a = 0, b = 0;  // control (Number), the two controls (Flag)
};

// One target row of 直接法２: page becomes 頁番号 and value becomes 値番号, which together with the case's
// two key fields form the key that put seeks.
struct DirectRow {
    int page;
    int value;
    DirectSource from;
};

// The rows cover values that come from single controls or are constant. The page-3 grid is not
// listed in them; directMethodCases walks it cell by cell on gridForm.
struct DirectMapping {
    const char* oldFile;
    int kindFlag;  // 一般大規模区分
    std::vector<DirectRow> rows;
    std::string gridForm;  // screen of the page-3 grid
};

// For runs where the value number equals the old control number. Both ends are included: 6 to 14
// gives nine rows.
void addSame(std::vector<DirectRow>& rows, int page, const std::string& form, int from, int to) {
    for (int n = from; n <= to; ++n) rows.push_back({page, n, {DirectSource::Number, form, n, 0}});
}
// The target comes first and the source last: (1, 15, p1, 16) fills page 1 value 15 from control
// 16. Swapping the two numbers still compiles but moves the wrong value.
void addFrom(std::vector<DirectRow>& rows, int page, int value, const std::string& form, int control) {
    rows.push_back({page, value, {DirectSource::Number, form, control, 0}});
}
void addZero(std::vector<DirectRow>& rows, int page, int value) { rows.push_back({page, value, {}}); }
// The row becomes 100 when either control a or b is non-zero, else 0; the amounts themselves are
// not carried by this row.
void addFlag(std::vector<DirectRow>& rows, int page, int value, const std::string& form, int a, int b) {
    rows.push_back({page, value, {DirectSource::Flag, form, a, b}});
}

// Pages 1 to 6 read the screen of the same number, apart from a few page-2 values taken from
// screens 3 and 4. Value numbers left out here are not touched in the new store, except those the
// grid loop writes, among them page 2 values 50 and 51.
DirectMapping generalMapping() {
    DirectMapping m{"SO_S01.MDB", 0, {}, "SO_S01_3"};
    auto& r = m.rows;
    const std::string p1 = "SO_S01_1", p2 = "SO_S01_2", p3 = "SO_S01_3", p4 = "SO_S01_4", p5 = "SO_S01_5", p6 = "SO_S01_6";
    addZero(r, 1, 2);
    addZero(r, 1, 3);
    addSame(r, 1, p1, 300, 302);
    addZero(r, 1, 4);
    addZero(r, 1, 5);
    addSame(r, 1, p1, 6, 14);
    // Controls 15 and 16 change places between the old screen and the new numbering, which is why
    // the runs on either side stop at 14 and restart at 17.
    addFrom(r, 1, 15, p1, 16);
    addFrom(r, 1, 16, p1, 15);
    addSame(r, 1, p1, 17, 22);
    for (int n : {0, 3, 4, 5}) addFrom(r, 2, n, p2, n);
    // Controls 4 and 5 are also copied as values of their own just above; value 11 only records
    // whether one of them is filled. The pairs 18/19 and 32/33 below follow the same pattern for
    // values 25 and 39.
    addFlag(r, 2, 11, p2, 4, 5);
    addSame(r, 2, p2, 6, 10);
    for (int n : {200, 12, 13, 14, 17, 18, 19}) addFrom(r, 2, n, p2, n);
    addFlag(r, 2, 25, p2, 18, 19);
    addSame(r, 2, p2, 20, 24);
    for (int n : {201, 26, 27, 28, 31, 32, 33}) addFrom(r, 2, n, p2, n);
    addFlag(r, 2, 39, p2, 32, 33);
    addSame(r, 2, p2, 34, 38);
    for (int n : {202, 40, 41, 44, 45, 42}) addFrom(r, 2, n, p2, n);
    // These three repeat values that also go to their own pages: screen 3 controls 3 and 5 are
    // page 3 values 3 and 5 as well, and screen 4 control 0 is page 4 value 0.
    addFrom(r, 2, 48, p3, 3);
    addFrom(r, 2, 49, p3, 5);
    addFrom(r, 2, 53, p4, 0);
    addFrom(r, 2, 43, p2, 43);
    // Control 43 feeds two targets, value 43 on the line before and value 52 here.
    addFrom(r, 2, 52, p2, 43);
    addFrom(r, 2, 46, p2, 46);
    addFrom(r, 2, 47, p2, 47);
    addSame(r, 3, p3, 0, 9);
    addFrom(r, 3, 11, p3, 16);
    addFrom(r, 3, 12, p3, 15);
    addSame(r, 4, p4, 0, 18);
    addSame(r, 5, p5, 0, 13);
    addSame(r, 5, p5, 18, 24);
    addFrom(r, 5, 25, p5, 27);
    addFrom(r, 5, 28, p5, 28);
    addFrom(r, 5, 29, p5, 26);
    addFrom(r, 5, 30, p5, 25);
    addSame(r, 6, p6, 0, 10);
    // Each pair is {new value number, old control number}: {11, 18} fills value 11 from control
    // 18. The numbering does not run in parallel here, so each pair has to be checked by itself.
    const int six[][2] = {{11, 18}, {12, 17}, {13, 16}, {14, 15}, {15, 14}, {16, 13}, {17, 11}, {18, 12}, {19, 21}, {20, 19}, {21, 20}};
    for (const auto& x : six) addFrom(r, 6, x[0], p6, x[1]);
    return m;
}

// Here the screen number and the page differ: page 5 reads SO_S03_4 and page 6 reads SO_S03_5. No
// rows are listed for pages 2 and 4, though the grid loop can still write page 2 values 50 and 51.
DirectMapping largeMapping() {
    DirectMapping m{"SO_S03.MDB", 1, {}, "SO_S03_3"};
    auto& r = m.rows;
    const std::string p1 = "SO_S03_1", p3 = "SO_S03_3", p4 = "SO_S03_4", p5 = "SO_S03_5";
    addSame(r, 1, p1, 300, 302);
    addZero(r, 1, 4);
    addZero(r, 1, 5);
    addSame(r, 1, p1, 6, 14);
    addFrom(r, 1, 15, p1, 16);
    addFrom(r, 1, 16, p1, 15);
    addFrom(r, 1, 17, p1, 17);
    addFrom(r, 1, 20, p1, 18);
    addFrom(r, 1, 21, p1, 19);
    addFrom(r, 1, 22, p1, 22);
    addSame(r, 3, p3, 0, 9);
    addFrom(r, 3, 11, p3, 12);
    addFrom(r, 3, 12, p3, 13);
    addSame(r, 5, p4, 0, 13);
    addSame(r, 5, p4, 21, 24);
    addFrom(r, 5, 25, p4, 27);
    addFrom(r, 5, 28, p4, 43);
    addFrom(r, 5, 29, p4, 42);
    addFrom(r, 5, 30, p4, 41);
    // Screen 3 control 12 is used three times: for page 3 value 11, and for page 6 values 0 and
    // 11.
    addFrom(r, 6, 0, p3, 12);
    addFrom(r, 6, 1, p4, 22);
    // Pairs of {new value number, old control number}, as in generalMapping; the gaps at 11 and 12
    // are filled from other screens after the loop.
    const int six[][2] = {{2, 0}, {3, 1}, {4, 2}, {8, 3}, {9, 4}, {10, 5}, {13, 8}, {14, 7}, {15, 6}, {19, 11}, {20, 9}, {21, 10}};
    for (const auto& x : six) addFrom(r, 6, x[0], p5, x[1]);
    addFrom(r, 6, 11, p3, 12);
    addFrom(r, 6, 12, p4, 43);
    return m;
}

// One old case's values, read with one query per table.
struct OldCase {
    // Keyed by フォーム名 and コントロール番号. Numbers and texts have maps of their own because they come from
    // different tables, so one control may have an entry in both.
    std::map<std::pair<std::string, int>, dao::Variant> numbers, texts;
    // The grid key adds the row and the column, in that order, after the form and control.
    std::map<std::tuple<std::string, int, int, int>, dao::Variant> gridNumbers, gridTexts;

    // A control with no stored row reads as 0.0, but a stored null comes back as null and is
    // copied as such; code that needs to compare the value goes through asNumber.
    dao::Variant number(const std::string& form, int control) const {
        auto it = numbers.find({form, control});
        return it == numbers.end() ? dao::Variant(0.0) : it->second;
    }
    // Missing and null both become an empty string, so callers need no null check before filling a
    // text field.
    std::string text(const std::string& form, int control) const {
        auto it = texts.find({form, control});
        return it == texts.end() || it->second.isNull() ? std::string() : trimmed(it->second.toText());
    }
    dao::Variant gridNumber(const std::string& form, int control, int row, int col) const {
        auto it = gridNumbers.find({form, control, row, col});
        return it == gridNumbers.end() ? dao::Variant(0.0) : it->second;
    }
    std::string gridText(const std::string& form, int control, int row, int col) const {
        auto it = gridTexts.find({form, control, row, col});
        return it == gridTexts.end() || it->second.isNull() ? std::string() : trimmed(it->second.toText());
    }
    // Strips the ASCII space at both ends and nothing else, so full-width spaces stay. "  AB " has
    // its first letter at 2 and its last at 3, giving two characters from 2; a string of spaces
    // gives an empty one.
    static std::string trimmed(std::string s) {
        const auto b = s.find_first_not_of(' ');
        if (b == std::string::npos) return {};
        return s.substr(b, s.find_last_not_of(' ') - b + 1);
    }
};

// Counts characters, not bytes, for comparison with a field size: "㎡A" is four bytes in UTF-8 but
// two characters. The minimum step of 1 keeps the loop moving if a length of 0 is returned.
std::size_t caseTextChars(const std::string& s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += std::max<std::size_t>(1, text::utf8CharLength(s, i))) ++n;
    return n;
}

// Steps in the same way as caseTextChars, so the cut falls where that count places a character
// boundary and not inside a multi-byte character. A text shorter than the limit comes back whole.
std::string caseTextLeft(const std::string& s, std::size_t chars) {
    std::size_t i = 0;
    for (std::size_t n = 0; i < s.size() && n < chars; ++n) i += std::max<std::size_t>(1, text::utf8CharLength(s, i));
    return s.substr(0, i);
}

// Reads null as 0 so that the non-zero tests treat an empty old cell like an unfilled one.
double asNumber(const dao::Variant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// Fills c for one case. A table the old store lacks is skipped, leaving its map empty, and the
// getters of OldCase then supply 0 or empty text. Where two rows share a key, the one read later
// wins.
void readCase(dao::Database& old, const dao::Variant& name, const dao::Variant& number, OldCase& c) {
    const std::vector<dao::Variant> key = {name, number};
    const std::string where = " WHERE 管理名 = ? AND 管理番号 = ?";
    if (old.hasTable("実数テーブル"))
        for (auto q = old.openRecordset("SELECT フォーム名, コントロール番号, 値 FROM 実数テーブル" + where, key); !q.Eof(); q.MoveNext())
            c.numbers[{q[0].toText(), text::wholeNumber<int>(q[1].toDouble()).value_or(0)}] = q[2].value();
    if (old.hasTable("文字テーブル"))
        for (auto q = old.openRecordset("SELECT フォーム名, コントロール番号, 値 FROM 文字テーブル" + where, key); !q.Eof(); q.MoveNext())
            c.texts[{q[0].toText(), text::wholeNumber<int>(q[1].toDouble()).value_or(0)}] = q[2].value();
    if (old.hasTable("SS実数テーブル"))
        for (auto q = old.openRecordset("SELECT フォーム名, コントロール番号, 行番号, 列番号, 値 FROM SS実数テーブル" + where, key); !q.Eof();
             q.MoveNext())
            c.gridNumbers[{q[0].toText(), text::wholeNumber<int>(q[1].toDouble()).value_or(0), text::wholeNumber<int>(q[2].toDouble()).value_or(0),
                           text::wholeNumber<int>(q[3].toDouble()).value_or(0)}] = q[4].value();
    if (old.hasTable("SS文字テーブル"))
        for (auto q = old.openRecordset("SELECT フォーム名, コントロール番号, 行番号, 列番号, 値 FROM SS文字テーブル" + where, key); !q.Eof();
             q.MoveNext())
            c.gridTexts[{q[0].toText(), text::wholeNumber<int>(q[1].toDouble()).value_or(0), text::wholeNumber<int>(q[2].toDouble()).value_or(0),
                         text::wholeNumber<int>(q[3].toDouble()).value_or(0)}] = q[4].value();
}

// Text sizes of 直接法１ in the new store, by field name.
int textSize(const dao::TableInfo& info, const std::string& field) {
    // Three outcomes that setText relies on: a positive size is the limit of a Text field, 0 is a
    // field of another type with no limit to check, and -1 below means the table has no such
    // field.
    for (const auto& f : info.fields)
        if (dao::sameName(f.name, field)) return f.type == dao::DataType::Text ? dao::fieldSizeOf(f) : 0;
    return -1;
}

}  // namespace

// Runs in two phases: the whole old store is read into memory, then written to the new one in a
// single transaction. largeFactory picks the mapping and the screens and controls the named fields
// are read from.
void directMethodCases(FolderWork& w, bool largeFactory, const std::string& threshold) {
    const DirectMapping m = largeFactory ? largeMapping() : generalMapping();
    const std::string oldFile = w.nameOf(m.oldFile);
    // Nothing happens for a store that is absent, marked damaged, or whose stamp is not below the
    // threshold. This check and the stamping at the end belong together.
    if (!w.exists(oldFile) || w.isDamaged(oldFile) || !below(w.stamp(oldFile), threshold)) return;
    dao::Database old;
    if (!w.openForRead(oldFile, old)) return;
    // The old store's cases first: an unreadable old store leaves the new one alone.
    struct Head {
        dao::Variant name, number, landKind, caseName;
    };
    // heads and cases run in parallel: cases[i] holds the values of heads[i], so both must keep
    // the same length and order.
    std::vector<Head> heads;
    std::vector<OldCase> cases;
    if (!w.guarded(oldFile, [&] {
            for (auto q = old.openRecordset("SELECT 管理名, 管理番号, 土地区分, 事例名 FROM 主テーブル ORDER BY 管理名, 管理番号");
                 !q.Eof(); q.MoveNext())
                heads.push_back({q[0].value(), q[1].value(), q[2].value(), q[3].value()});
            cases.resize(heads.size());
            for (std::size_t i = 0; i < heads.size(); ++i) readCase(old, heads[i].name, heads[i].number, cases[i]);
            old.close();
        }))
        return;

    const std::string newFile = w.nameOf("Qv_SO_S01.MDB");
    if (w.isDamaged(newFile)) return;
    // Reached only after the old store was read in full, so a read failure does not leave a newly
    // created, empty store behind.
    if (!w.exists(newFile)) Sou_jirei::CreateChokusetsuhouDatabase("SO_S01", 0, w.writePath(newFile));
    dao::Database db;
    if (!w.openForWrite(newFile, db)) return;
    const bool done = w.guarded(newFile, [&] {
        const auto info = db.table("直接法１");
        // One transaction spans every case. An exception in any of them skips commitTrans, so the
        // cases before it are not committed either.
        db.beginTrans();
        // Seek compares against the index named here, so the values passed to it must follow the
        // index's field order: the two key fields for the case row, then page and value number for
        // 直接法２.
        auto main = db.openTable("直接法１", "IDX1");
        auto values = db.openTable("直接法２", "IDX1");
        for (std::size_t i = 0; i < heads.size(); ++i) {
            const Head& h = heads[i];
            const OldCase& c = cases[i];
            const std::string caseLabel = (h.name.isNull() ? std::string() : h.name.toText()) + " " +
                                          (h.number.isNull() ? std::string() : h.number.toText());
            // a. the case row with its named fields
            main.Seek("=", {h.name, h.number});
            // An existing case with the same key is edited in place, so converting again
            // overwrites it instead of adding a second row. Until Update at the end of the loop
            // body, the named fields are only held in the record's edit buffer.
            if (main.NoMatch()) {
                main.AddNew();
            } else {
                main.Edit();
            }
            auto setText = [&](const std::string& field, std::string text) {
                // A field the table does not have is passed over silently; one that is not Text is
                // assigned without a length check.
                const int size = textSize(info, field);
                if (size < 0) return;
                // With a size of 20, a text of 23 characters is stored as its first 20 and noted
                // under the case's name, number and field; one of exactly 20 goes in unchanged.
                if (size > 0 && static_cast<int>(caseTextChars(text)) > size) {
                    // Too long for today's field: the first characters it holds go in, the user is told.
                    text = caseTextLeft(text, static_cast<std::size_t>(size));
                    w.noteCut(m.oldFile, caseLabel + " [" + field + "]");
                }
                main[field] = text;
            };
            main["管理１"] = h.name;
            main["管理２"] = h.number;
            main["一般大規模区分"] = static_cast<double>(m.kindFlag);
            main["宅地区分"] = h.landKind;
            setText("宅地番号", h.caseName.isNull() ? std::string() : OldCase::trimmed(h.caseName.toText()));
            const std::string f1 = largeFactory ? "SO_S03_1" : "SO_S01_1";
            // The ten fields below lie on consecutive controls, 5 to 14 on the general screen and
            // 0 to 9 on the large-factory one, so the order of fields1 must match the order of the
            // controls.
            const int t0 = largeFactory ? 0 : 5;
            const char* fields1[] = {"用途１", "用途２", "構造１", "構造２", "区域区分", "用途地域", "地域地区", "その他地域地区", "防火区分", "道路種類"};
            for (int k = 0; k < 10; ++k) setText(fields1[k], c.text(f1, t0 + k));
            if (!largeFactory) setText("最有効使用の判定", c.text(f1, 15));
            main["有効率の理由"] = text::sjisLeft(c.text(f1, largeFactory ? 11 : 16), 40);
            if (!largeFactory) {
                // The three 管理番号 texts sit on the unevenly spaced controls 0, 2 and 5, whereas the
                // 事例番号 texts are on 6 to 8 and the slash numbers on 200 to 202. Those last three
                // also go to page 2 as values 200 to 202.
                const int numbers[] = {0, 2, 5};
                for (int k = 0; k < 3; ++k) {
                    setText("㎡管理番号" + std::string(k == 0 ? "１" : k == 1 ? "２" : "３"), c.text("SO_S01_2", numbers[k]));
                    setText("事例番号" + std::string(k == 0 ? "１" : k == 1 ? "２" : "３"), c.text("SO_S01_2", 6 + k));
                    main["地域スラッシュ" + std::string(k == 0 ? "１" : k == 1 ? "２" : "３")] = c.number("SO_S01_2", 200 + k);
                }
            }
            const std::string f3 = m.gridForm;
            const char* digits[] = {"１", "２", "３", "４", "５", "６", "７"};
            // Here k is the control number, not a grid row: each of the seven grids gives the text
            // of its row 1, column 2.
            for (int k = 1; k <= 7; ++k) setText(std::string("算出区分") + digits[k - 1], c.gridText(f3, k, 1, 2));
            setText("その他収入", c.text(f3, 0));
            const std::string f5 = largeFactory ? "SO_S03_4" : "SO_S01_5";
            setText("公租公課", c.text(f5, 0));
            setText("貸倒れ準備金", c.text(f5, 1));
            setText("その他費用", c.text(f5, 2));

            // b. the value rows
            auto put = [&](int page, int value, const dao::Variant& v) {
                // Seeks the full four-part key and then edits or adds, so a row already stored is
                // replaced, and a second put to the same page and value overwrites the first.
                values.Seek("=", {h.name, h.number, static_cast<double>(page), static_cast<double>(value)});
                if (values.NoMatch()) {
                    values.AddNew();
                } else {
                    values.Edit();
                }
                values["管理１"] = h.name;
                values["管理２"] = h.number;
                values["頁番号"] = static_cast<double>(page);
                values["値番号"] = static_cast<double>(value);
                values["値"] = v;
                values.Update();
            };
            for (const auto& row : m.rows) {
                switch (row.from.kind) {
                case DirectSource::Zero: put(row.page, row.value, 0.0); break;
                case DirectSource::Number: put(row.page, row.value, c.number(row.from.form, row.from.a)); break;
                case DirectSource::Flag: {
                    // Null counts as 0 here. With the first control at 0 and the second at 60 the
                    // row gets 100; with both empty it gets 0.
                    const bool any = asNumber(c.number(row.from.form, row.from.a)) != 0 ||
                                     asNumber(c.number(row.from.form, row.from.b)) != 0;
                    put(row.page, row.value, any ? 100.0 : 0.0);
                    break;
                }
                case DirectSource::Grid: break;
                }
            }
            bool firstFound = false;
            for (int r = 1; r <= 8; ++r) {
                // Each grid row has its own block of a hundred value numbers. For row 3, column 1
                // goes to 301, columns 3 and 4 to 303 and 304, columns 5 and 6 to 306 and 307, and
                // columns 7 to 13 to 309 to 315. All eight rows are written; cells missing in the
                // old store become 0.
                const int base = 100 * r;
                put(3, base + 1, c.gridNumber(f3, 1, r, 1));
                put(3, base + 3, c.gridNumber(f3, 1, r, 3));
                put(3, base + 4, c.gridNumber(f3, 1, r, 4));
                put(3, base + 6, c.gridNumber(f3, 1, r, 5));
                put(3, base + 7, c.gridNumber(f3, 1, r, 6));
                for (int k = 7; k <= 13; ++k) put(3, base + 2 + k, c.gridNumber(f3, 1, r, k));
                // The first row with a non-zero column 1 also supplies page 2 values 50 and 51
                // from its columns 10 and 11. If row 1 has 0 there and row 2 has 120, row 2 is
                // used and later rows are ignored. With no such row, neither value is written.
                if (!firstFound && asNumber(c.gridNumber(f3, 1, r, 1)) != 0) {
                    firstFound = true;
                    put(2, 50, c.gridNumber(f3, 1, r, 10));
                    put(2, 51, c.gridNumber(f3, 1, r, 11));
                }
            }
            // c. the case row last
            main.Update();
        }
        db.commitTrans();
        db.close();
    });
    // The old store is stamped only after the copy went through. After a failure its stamp stays
    // as it was, so the check at the top lets the next run try again.
    if (done) w.stampVersion(m.oldFile);
}

}  // namespace upgrade

namespace KELMAR {

// The second parameter is unnamed and has no effect; the threshold alone decides whether the store
// is converted.
void ConvertDirectMethodCases(const std::string& folder, int, const std::string& threshold) {
    upgrade::RunAlone(folder, [&](upgrade::FolderWork& w) { upgrade::directMethodCases(w, false, threshold); });
}

void ConvertLargeDirectMethodCases(const std::string& folder, int, const std::string& threshold) {
    upgrade::RunAlone(folder, [&](upgrade::FolderWork& w) { upgrade::directMethodCases(w, true, threshold); });
}

}  // namespace KELMAR
