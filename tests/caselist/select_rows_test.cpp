// The selection grid's rows of many cases written at once (採用呼出) against the one-case writer:
// every cell of every kind the dialog lists must be the same, on files with odd data — keys asked in
// another width or case, missing cases, empty fields, values of other forms, texts in number
// fields, era dates that do not convert, and more cases than one query takes.
#include <cmath>

#include "caselist/selection.h"
#include "caselist_fixture.h"
#include "cases/rental_cases.h"
#include "cases/transaction_databases.h"
#include "platform/forms/grid.h"

using namespace caselist_test;
namespace sel = caselist::select;

namespace {

using Keys = std::vector<std::pair<std::string, double>>;

// A value of field f of case i: Null now and then, else a number or a text by the field's type.
dao::Variant selRowsValue(const dao::FieldDef& f, int i, int salt) {
    const int h = (i * 131 + salt * 17) % 97;
    if (h % 11 == 0) return dao::Variant(dao::Null);
    switch (f.type) {
    case dao::DataType::Text:
    case dao::DataType::Memo: return std::string(h % 5 == 0 ? "" : "値") + std::to_string(h) + (h % 7 == 0 ? " " : "");
    default: return h % 3 == 0 ? h * 1000.0 : h + 0.25 * (h % 4);
    }
}

// A key-value case file of `cases` cases: every main field filled (some Null), value rows of the
// forms given for controls 0-110 (some missing), a row now and then in a form spelt in lower case
// and a text left in a number field.
void selRowsFill(dao::Database& db, int cases, const std::vector<std::string>& forms) {
    const auto info = db.table("主テーブル");
    db.beginTrans();
    for (int i = 0; i < cases; ++i) {
        const std::string name = i % 3 == 0 ? "Ａ" : i % 3 == 1 ? "b" : "管理";
        const double no = i;
        std::string cols, qs;
        std::vector<dao::Variant> params;
        for (std::size_t k = 0; k < info.fields.size(); ++k) {
            const dao::FieldDef& f = info.fields[k];
            dao::Variant v;
            if (f.name == "管理名") v = name;
            else if (f.name == "管理番号") v = no;
            else if (f.name == "土地区分") v = static_cast<double>(i % 5);
            else if (f.name == "取引年号") v = std::string(i % 4 == 0 ? "令和" : i % 4 == 1 ? "平成" : i % 4 == 2 ? "" : "昭和");
            else if (f.name == "取引年") v = static_cast<double>(i % 64);
            else if (f.name == "取引月") v = static_cast<double>(i % 14);
            else v = selRowsValue(f, i, static_cast<int>(k));
            cols += (cols.empty() ? "" : ", ") + f.name;
            qs += qs.empty() ? "?" : ", ?";
            params.push_back(v);
        }
        db.execute("INSERT INTO 主テーブル (" + cols + ") VALUES (" + qs + ")", params);
        for (const std::string& form : forms)
            for (int c = 0; c <= 110; ++c) {
                const int h = (i * 7 + c * 13) % 23;
                if (h == 0) continue;
                const std::string f = h == 5 ? std::string(form).replace(0, 2, "so") : form;
                if (h % 2) db.execute("INSERT INTO 文字テーブル VALUES (?, ?, ?, ?, ?)",
                                      {name, no, f, c, " 文字" + std::to_string(h) + " "});
                if (h % 3) db.execute("INSERT INTO 実数テーブル VALUES (?, ?, ?, ?, ?)",
                                      {name, no, f, c, h == 7 ? dao::Variant(std::string("12a")) : dao::Variant(h * 1.5)});
                if (h % 4 == 1) db.execute("INSERT INTO メモテーブル VALUES (?, ?, ?, ?, ?)", {name, no, f, c, "メモ" + std::to_string(h)});
            }
    }
    db.commitTrans();
}

// The keys asked for: every case, some in another width or case, a missing one, one twice.
Keys selRowsKeys(int cases) {
    Keys keys;
    for (int i = 0; i < cases; ++i) {
        std::string name = i % 3 == 0 ? "Ａ" : i % 3 == 1 ? "b" : "管理";
        if (i % 9 == 0) name = "A";   // the width the collation folds
        if (i % 10 == 1) name = "B";  // the case it folds
        keys.emplace_back(name, i);
    }
    keys.insert(keys.begin() + 5, {"無い", 3});
    keys.emplace_back("b", 4);
    return keys;
}

}  // namespace

class SelectRows : public CaseListTest {
protected:
    // Both writers over the same keys into grids of the kind's layout (a row of a missing case keeps
    // what it held); every cell compared.
    void compare(int kind, dao::Database& db, const Keys& keys, bool mostlyFilled = true) {
        forms::Grid& one = form.list;
        forms::Grid& many = form.cond;
        for (forms::Grid* g : {&one, &many}) {
            g->setMaxRows(0);
            sel::SetupSpd(kind, *g, true);
            g->setMaxRows(static_cast<int>(keys.size()) + 1);
            g->SetText(2, 1, "前の行");
            for (int r = 2; r <= g->MaxRows(); ++r) g->SetText(4, r, "残る");
        }
        int row = 1;
        for (const auto& [name, number] : keys) sel::WriteRow(kind, db, ++row, name, number, one);
        sel::WriteRows(kind, db, 2, keys, many);
        ASSERT_EQ(one.MaxCols(), sel::ColumnCount(kind));
        ASSERT_EQ(many.MaxCols(), one.MaxCols());
        int differ = 0, filled = 0;
        for (int r = 1; r <= one.MaxRows(); ++r)
            for (int c = 1; c <= one.MaxCols(); ++c) {
                filled += !one.GetText(c, r).empty();
                if (one.GetText(c, r) == many.GetText(c, r) || ++differ > 5) continue;
                ADD_FAILURE() << "kind " << kind << " row " << r << " column " << c << ": one case at a time \""
                              << one.GetText(c, r) << "\", many \"" << many.GetText(c, r) << "\"";
            }
        EXPECT_EQ(differ, 0);
        // The fixture fills most of the grid: the comparison is not one of empty rows.
        if (mostlyFilled) EXPECT_GT(filled, one.MaxRows() * one.MaxCols() / 3);
    }
};

TEST_F(SelectRows, ManyCasesAtOnceWriteWhatOneAtATimeWrites) {
    const int cases = 230;  // more than one query's share (200)
    struct Kind {
        int kind;
        const char* file;
        void (*create)(const std::string&);
        std::vector<std::string> forms;
    };
    const std::vector<Kind> kinds = {
        {1, "SO_T01.MDB", &Sou_jirei::CreateT01Database, {"SO_T01_1", "SO_T01_2"}},
        {2, "SO_T02.MDB", &Sou_jirei::CreateT02Database, {"SO_T02_1"}},
        {3, "SO_T03.MDB", &Sou_jirei::CreateT03Database, {"SO_T03_1"}},
        {5, "SO_S01.MDB", nullptr, {"SO_S01_1", "SO_S01_2", "SO_S01_4", "SO_S01_5", "SO_S01_6", "SO_S01_3"}},
        {6, "SO_S02.MDB", nullptr, {"SO_S02_1", "SO_S02_2", "SO_S02_6"}},
        {7, "SO_S04.MDB", nullptr, {"SO_S04_1", "SO_S04_2", "SO_S04_6"}},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.file);
        const std::string path = inFile(k.file);
        if (k.create) k.create(path);
        else keyValueDb(path, {Txt("事例名"), Dbl("事例番号"), Dbl("土地区分")});
        auto db = dao::Database::open(path);
        selRowsFill(db, cases, k.forms);
        compare(k.kind, db, selRowsKeys(cases));
        compare(k.kind, db, {}, false);
    }
}

TEST_F(SelectRows, RentalRowsAtOnceAsOneAtATime) {
    const std::string path = inFile("SO_S05.MDB");
    Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, path);
    auto db = dao::Database::open(path);
    for (int i = 0; i < 12; ++i) {
        db.execute("INSERT INTO 賃貸事例１ (管理１, 管理２, 事例番号, 所在地番, 事例区分公開) VALUES (?, ?, ?, ?, ?)",
                   {std::string("R"), i, "r" + std::to_string(i), "北町" + std::to_string(i), i % 3 == 0 ? 1.0 : 9.0});
        for (int v = 0; v < 12; ++v) value(db, "賃貸事例２", "R", i, 1 + v % 3, v, i * 10 + v);
    }
    Keys keys;
    for (int i = 0; i < 14; ++i) keys.emplace_back("R", i);  // 12 and 13 missing
    compare(4, db, keys, false);
}
