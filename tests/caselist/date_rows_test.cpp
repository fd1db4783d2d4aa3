// The date rows of the case searches, one table per rule run through every list that applies it:
// the rental date rows (調査年月日, 賃貸時点, 建築時期) in the list window, the exchange wizards and
// the selection dialog; the transaction month row (取引時点) of the general, large-factory and golf
// lists in the same three places.
#include <algorithm>
#include <functional>

#include "caselist/KAN_JireiIchiran.h"
#include "caselist/selection.h"
#include "caselist_fixture.h"
#include "cases/rental_cases.h"
#include "cases/transaction_databases.h"
#include "platform/forms/grid.h"

using namespace caselist_test;

namespace {

struct DateCell {
    int row, col;
    const char* text;
};
struct DateCase {
    const char* what;
    std::vector<DateCell> cells;
    std::vector<std::string> expected;  // sorted keys; never empty
};

}  // namespace

class DateRows : public CaseListTest {
protected:
    struct Runner {
        const char* where;
        std::function<void()> run;
    };
    void runEverywhere(const std::vector<Runner>& runners, int rows, const std::vector<DateCase>& table) {
        for (const Runner& r : runners) {
            SCOPED_TRACE(r.where);
            for (const DateCase& c : table) {
                SCOPED_TRACE(c.what);
                conditions(rows);
                for (const DateCell& x : c.cells) cond(x.row, x.col, x.text);
                ui.clearMessages();
                r.run();
                EXPECT_EQ(sortedListKeys(form.list), c.expected);
                EXPECT_TRUE(ui.messages().empty());
            }
        }
    }
};

// A case's date text is the era year plus the era offset as four digits ("0000" without the year
// row), the month and the day as two ("00" when missing; a building date always has day "00"); the
// bounds are compared with it as texts, so an undated case (0000/00/00) passes an upper bound alone.
TEST_F(DateRows, RentalDateRowsInEveryList) {
    const std::string path = inFile("SO_S05.MDB");
    Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, path);
    {
        auto db = dao::Database::open(path);
        auto add = [&](const std::string& name, const std::vector<std::tuple<int, int, double>>& v2,
                       const std::vector<std::tuple<int, int, double>>& v3) {
            db.execute("INSERT INTO 賃貸事例１ (管理１, 管理２) VALUES (?, 1)", {name});
            value(db, "賃貸事例２", name, 1, 1, 2, 13);
            for (auto [p, i, v] : v2) value(db, "賃貸事例２", name, 1, p, i, v);
            for (auto [p, i, v] : v3) value(db, "賃貸事例３", name, 1, p, i, v);
        };
        // S: surveyed 2020/12/31, rented 2020/03/15, built January 2000.
        add("S", {{1, 5, 2}, {1, 6, 12}, {1, 7, 31}, {1, 11, 2}, {1, 12, 3}, {1, 13, 15}, {2, 3, 12}, {2, 4, 1}},
            {{1, 5, 2018}, {1, 17, 2018}, {2, 4, 1988}});
        // F: built February 2000, no other date.
        add("F", {{2, 3, 12}, {2, 4, 2}}, {{2, 4, 1988}});
        // N: no date at all.
        add("N", {}, {});
        // O: no era chosen (offset 0): era year 5 as the year 0005.
        add("O", {{1, 5, 5}, {1, 6, 4}, {1, 7, 1}, {2, 3, 5}, {2, 4, 4}}, {{1, 5, 0}, {2, 4, 0}});
        // Y: an era and a month but no year row: 0000/06/10.
        add("Y", {{1, 6, 6}, {1, 7, 10}}, {{1, 5, 2018}});
        // Z: era year 0 on an era: 2018/04/01.
        add("Z", {{1, 5, 0}, {1, 6, 4}, {1, 7, 1}}, {{1, 5, 2018}});
    }
    const std::vector<DateCase> table = {
        {"survey date in 2020", {{6, 2, "2020/01/01"}, {6, 4, "2020/12/31"}}, {"S-1"}},
        {"survey date up to 2030: undated cases and years of no era pass", {{6, 4, "2030/12/31"}},
         {"F-1", "N-1", "O-1", "S-1", "Y-1", "Z-1"}},
        {"survey date up to 0001/06/10", {{6, 4, "0001/06/10"}}, {"F-1", "N-1", "Y-1"}},
        {"a bound of year 0000 reads 0 and tests nothing", {{6, 4, "0000/06/10"}},
         {"F-1", "N-1", "O-1", "S-1", "Y-1", "Z-1"}},
        {"survey date from 1990", {{6, 2, "1990/01/01"}}, {"S-1", "Z-1"}},
        {"survey date from 2018/04/01", {{6, 2, "2018/04/01"}}, {"S-1", "Z-1"}},
        {"rent date up to 2020/03/15", {{12, 4, "2020/03/15"}}, {"F-1", "N-1", "O-1", "S-1", "Y-1", "Z-1"}},
        {"building date from 2000/01/01 leaves January 2000 out", {{27, 2, "2000/01/01"}}, {"F-1"}},
        {"building date from 2000/01/00", {{27, 2, "2000/01/00"}}, {"F-1", "S-1"}},
        {"building date up to 2000/01/01 keeps January 2000 and the undated",
         {{27, 4, "2000/01/01"}},
         {"N-1", "O-1", "S-1", "Y-1", "Z-1"}},
        {"building date up to 0005/04/00: no era, its era year as the year", {{27, 4, "0005/04/00"}},
         {"N-1", "O-1", "Y-1", "Z-1"}},
        {"bounds that read 0 as numbers test nothing", {{6, 2, "から"}, {27, 4, "まで"}},
         {"F-1", "N-1", "O-1", "S-1", "Y-1", "Z-1"}},
    };
    runEverywhere(
        {{"list window",
          [&] {
              KAN_JireiIchiran::pu_ReDisp_Ini(path, "賃貸", 0);
              KAN_JireiIchiran::ZpfSetupSpd(form.list, "賃貸");
              KAN_JireiIchiran::Jirei_Kensaku(form.cond, form.list);
          }},
         {"wizard",
          [&] {
              Sou_jirei::SetJireiListHeader(form.list, "賃貸");
              caselist::listState().JireiListDbPath = path;
              Sou_jirei::SearchJirei(form.list, "賃貸", form.cond);
          }},
         {"selection dialog",
          [&] {
              caselist::select::SetupSpd(4, form.list, true);
              caselist::select::Extract(4, form.cond, form.list, path, "", "");
          }}},
        27, table);
    // A row that keeps nothing says so once, in every list.
    for (int where = 0; where < 3; ++where) {
        SCOPED_TRACE(where);
        conditions(27);
        cond(12, 2, "2020/03/16");
        ui.answerMsgBox("対象データが存在しません！", forms::vbOK);
        if (where == 0) {
            KAN_JireiIchiran::pu_ReDisp_Ini(path, "賃貸", 0);
            KAN_JireiIchiran::Jirei_Kensaku(form.cond, form.list);
        } else if (where == 1) {
            caselist::listState().JireiListDbPath = path;
            Sou_jirei::SearchJirei(form.list, "賃貸", form.cond);
        } else {
            caselist::select::Extract(4, form.cond, form.list, path, "", "");
        }
        EXPECT_EQ(form.list.MaxRows(), 0);
        EXPECT_TRUE(ui.pending().empty());
    }
}

// The transaction month is the era date's western "yyyy/mm" (an undated case gives "/", below every
// month), compared with the bounds as texts: an upper bound alone keeps the undated case, a lower
// bound drops it. A bound typed without the month's leading zero is read as that month.
TEST_F(DateRows, TransactionMonthInEveryList) {
    struct Kind {
        const char* label;
        const char* file;
        void (*create)(const std::string&);
        void (*listSearch)(forms::Grid&, forms::Grid&);
        int selection;
    };
    const Kind kinds[] = {
        {"取引事例(一般の標準地)", "SO_T01.MDB", &Sou_jirei::CreateT01Database, &KAN_JireiIchiran::Jirei_Kensaku_T01, 1},
        {"取引事例(大規模工場用地)", "SO_T02.MDB", &Sou_jirei::CreateT02Database, &KAN_JireiIchiran::Jirei_Kensaku_T02, 2},
        {"取引事例(ゴルフ場用地)", "SO_T03.MDB", &Sou_jirei::CreateT03Database, &KAN_JireiIchiran::Jirei_Kensaku_T03, 3},
    };
    const std::vector<DateCase> table = {
        {"from April 2022", {{7, 2, "2022/04"}}, {"A-1"}},
        {"up to December 2022 keeps the undated case", {{7, 4, "2022/12"}}, {"A-1", "B-1", "C-1"}},
        {"up to March 2022", {{7, 4, "2022/03"}}, {"B-1", "C-1"}},
        {"a range of 2022", {{7, 2, "2022/01"}, {7, 4, "2022/12"}}, {"A-1", "B-1"}},
        {"a lower bound typed 2022/4", {{7, 2, "2022/4"}}, {"A-1"}},
        {"bounds that read 0 as numbers test nothing", {{7, 2, "から"}}, {"A-1", "B-1", "C-1"}},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.label);
        const std::string path = inFile(k.file);
        k.create(path);
        {
            auto db = dao::Database::open(path);
            for (auto [name, era, year, month] : {std::tuple{"A", "令和", 4, 10}, std::tuple{"B", "令和", 4, 3},
                                                  std::tuple{"C", "", 0, 0}})
                db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 取引年号, 取引年, 取引月) VALUES (?, 1, 1, ?, ?, ?)",
                           {std::string(name), std::string(era), year, month});
        }
        runEverywhere({{"list window",
                        [&] {
                            KAN_JireiIchiran::pu_ReDisp_Ini(path, k.label, 0);
                            KAN_JireiIchiran::ZpfSetupSpd(form.list, k.label);
                            k.listSearch(form.cond, form.list);
                        }},
                       {"wizard",
                        [&] {
                            Sou_jirei::SetJireiListHeader(form.list, k.label);
                            caselist::listState().JireiListDbPath = path;
                            Sou_jirei::SearchJirei(form.list, k.label, form.cond);
                        }},
                       {"selection dialog",
                        [&] {
                            caselist::select::SetupSpd(k.selection, form.list, true);
                            caselist::select::Extract(k.selection, form.cond, form.list, path, "", "");
                        }}},
                      43, table);
    }
}
