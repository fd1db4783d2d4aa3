#include <gtest/gtest.h>

#include <vector>

#include "core/common/cls_date.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

using core::ClsDate;

namespace {

struct WarekiCase {
    const char* seireki;
    const char* era;
    const char* mark;
    const char* wareki;
};

class GetWarekiTest : public ::testing::TestWithParam<WarekiCase> {};

TEST_P(GetWarekiTest, ConvertsWesternToEra) {
    const WarekiCase& c = GetParam();
    ClsDate d;
    d.setSeirekiDate(c.seireki);
    d.GetWareki();
    EXPECT_EQ(d.Era(), c.era) << c.seireki;
    EXPECT_EQ(d.EraMark(), c.mark) << c.seireki;
    EXPECT_EQ(d.WarekiDate(), c.wareki) << c.seireki;
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, GetWarekiTest,
    ::testing::Values(WarekiCase{"19890107", "昭和", "S", "640107"}, WarekiCase{"19890108", "平成", "H", "010108"},
                      WarekiCase{"20190430", "平成", "H", "310430"}, WarekiCase{"20190501", "令和", "R", "010501"},
                      WarekiCase{"18680907", "", "", ""}, WarekiCase{"18680908", "明治", "M", "010908"},
                      WarekiCase{"198901", "昭和", "S", "640101"}, WarekiCase{"19120730", "大正", "T", "010730"},
                      WarekiCase{"", "", "", ""}, WarekiCase{"2019/5/1", "", "", ""}, WarekiCase{"2019050", "", "", ""},
                      WarekiCase{"abcdefgh", "", "", ""}));

TEST(ClsDate, EraYearsBeyondTwoDigitsAreRefused) {
    ClsDate d;
    d.setSeirekiDate("21170101");
    d.GetWareki();
    EXPECT_EQ(d.WarekiDate(), "990101");
    d.setSeirekiDate("21190101");
    d.GetWareki();
    EXPECT_EQ(d.Era(), "");
    EXPECT_EQ(d.WarekiDate(), "");
    d.setEra("令和");
    d.setWarekiDate("1010101");
    d.GetSeireki();
    EXPECT_EQ(d.SeirekiDate(), "");
}

TEST(ClsDate, GetSeireki) {
    ClsDate d;
    d.setEra("平成");
    d.setWarekiDate("3104");
    d.GetSeireki();
    EXPECT_EQ(d.SeirekiDate(), "20190401");
    d.setWarekiDate("320101");   // kept: stored data relies on years past the era's end
    d.GetSeireki();
    EXPECT_EQ(d.SeirekiDate(), "20200101");
    d.setEra("H");
    d.GetSeireki();
    EXPECT_EQ(d.SeirekiDate(), "");
    d.setEra("令和");
    d.setWarekiDate("");
    d.GetSeireki();
    EXPECT_EQ(d.SeirekiDate(), "");
    d.setWarekiDate("01x501");
    d.GetSeireki();
    EXPECT_EQ(d.SeirekiDate(), "");
}

TEST(ClsDate, GetWarekiExShapes) {
    ClsDate d;
    EXPECT_EQ(d.GetWarekiEx("19890108"), "平成元年01月08日");
    EXPECT_EQ(d.GetWarekiEx("19890108", false, false, true), "平成元年1月8日");
    EXPECT_EQ(d.GetWarekiEx("19890108", false, true), "H元.01.08");
    EXPECT_EQ(d.GetWarekiEx("19890108", false, true, true), "H元.1.8");
    EXPECT_EQ(d.GetWarekiEx("19890107", false, true), "S64.01.07");
    EXPECT_EQ(d.GetWarekiEx("20190501", false, false, true), "令和元年5月1日");
    EXPECT_EQ(d.GetWarekiEx("20190501", false, false, true, true), "令和元年 5月 1日");
    EXPECT_EQ(d.GetWarekiEx("20201112", true), "令和０２年１１月１２日");
    EXPECT_EQ(d.GetWarekiEx("20200102", true, false, true, true), "令和　２年　１月　２日");
    EXPECT_EQ(d.GetWarekiEx("18000101"), "");
    EXPECT_EQ(d.GetWarekiEx(""), "");
}

TEST(ClsDate, ChangeEasyWareki) {
    ClsDate d;
    EXPECT_EQ(d.ChangeEasyWareki("平成", "310430", true, "YYMM"), "H31.4");
    EXPECT_EQ(d.ChangeEasyWareki("平成", "310430", false, "YYMMDD"), "H31.04.30");
    EXPECT_EQ(d.ChangeEasyWareki("平成", "010430", false, "YYYYMMDD"), "H元.04.30");
    EXPECT_EQ(d.ChangeEasyWareki("西暦", "310430", true, "YYMM"), "31.4");
    EXPECT_EQ(d.ChangeEasyWareki("平成", "3104", true, "YYMM"), "H");
    EXPECT_EQ(d.ChangeEasyWareki("平成", "310430", true, "MMDD"), "H");
}

TEST(ClsDate, EraTable) {
    ClsDate d;
    EXPECT_EQ(d.TBLCnt(), 5);
    EXPECT_EQ(d.EraTBL(1), "明治");
    EXPECT_EQ(d.EraTBLDec(1), "令和");
    EXPECT_EQ(d.EraTBL(0), "");
    EXPECT_EQ(d.EraTBL(6), "");
    EXPECT_EQ(d.EraMarkTBL(4), "H");
    EXPECT_EQ(d.StartDateTBL(5), 20190501);
    EXPECT_EQ(d.StartDateTBL(9), 0);
    EXPECT_EQ(d.EraTBLSpdCboString(), "明治\t大正\t昭和\t平成\t令和");
    EXPECT_EQ(d.EraTBLSpdCboStringDec(), "令和\t平成\t昭和\t大正\t明治");
    EXPECT_EQ(d.EraStartDate("昭和"), 19261225);
    EXPECT_EQ(d.EraStartDate("西暦"), 0);
    EXPECT_EQ(d.GetEraMark("大正"), "T");
    EXPECT_EQ(d.GetEraMark2Era("R"), "令和");
    EXPECT_EQ(d.GetEraMark2Era("X"), "");
    EXPECT_EQ(d.GetEraMark2Era(""), "");
}

TEST(ClsDate, ChangingAStartDateResortsTheTable) {
    ClsDate d;
    d.setEraStartDate("平成", 19890109);
    EXPECT_EQ(d.EraStartDate("平成"), 19890109);
    EXPECT_EQ(d.EraStartDate("昭和"), 19261225);
    d.setSeirekiDate("19890108");
    d.GetWareki();
    EXPECT_EQ(d.Era(), "昭和");
    EXPECT_EQ(d.WarekiDate(), "640108");

    d.setEraStartDate("新元", 18000101);   // unknown: appended, sorted first, no mark
    EXPECT_EQ(d.TBLCnt(), 6);
    EXPECT_EQ(d.EraTBL(1), "新元");
    EXPECT_EQ(d.EraMarkTBL(1), "");
    EXPECT_FALSE(d.IsWareki("2019/04/30"));   // an empty mark matches nothing
}

TEST(ClsDate, ClearEmptiesEveryConversion) {
    ClsDate d;
    d.Clear();
    EXPECT_EQ(d.TBLCnt(), 0);
    d.setSeirekiDate("20190501");
    d.GetWareki();
    EXPECT_EQ(d.Era(), "");
    EXPECT_EQ(d.GetWarekiEx("20190501"), "");
    d.setEraStartDate("令和", 20190501);
    d.GetWareki();
    EXPECT_EQ(d.Era(), "令和");
}

TEST(ClsDate, DateParts) {
    ClsDate d;
    EXPECT_TRUE(d.setWarekiMM(7));
    EXPECT_EQ(d.WarekiDate(), "000700");
    d.setWarekiDate("310430");
    EXPECT_TRUE(d.setWarekiMM(7));
    EXPECT_EQ(d.WarekiDate(), "310730");
    EXPECT_EQ(d.WarekiYY(), 31);
    EXPECT_EQ(d.WarekiDD(), 30);
    EXPECT_FALSE(d.setWarekiYY(100));
    EXPECT_EQ(d.WarekiDate(), "310730");
    EXPECT_TRUE(d.setWarekiYY(2));
    EXPECT_EQ(d.WarekiDate(), "020730");
    EXPECT_TRUE(d.setWarekiDD(9));
    EXPECT_EQ(d.WarekiDate(), "020709");

    d.setSeirekiDate("");
    EXPECT_EQ(d.SeirekiYYYY(), 0);
    EXPECT_TRUE(d.setSeirekiYYYY(2019));
    EXPECT_EQ(d.SeirekiDate(), "20190000");
    EXPECT_TRUE(d.setSeirekiDD(5));
    EXPECT_EQ(d.SeirekiDate(), "20190005");
    EXPECT_TRUE(d.setSeirekiMM(12));
    EXPECT_EQ(d.SeirekiDate(), "20191205");
    EXPECT_EQ(d.SeirekiMM(), 12);
    d.setSeirekiDate("2019");
    EXPECT_EQ(d.SeirekiYYYY(), 2019);
    EXPECT_EQ(d.SeirekiMM(), 0);
    EXPECT_TRUE(d.setSeirekiDD(3));
    EXPECT_EQ(d.SeirekiDate(), "00000003");
    EXPECT_FALSE(d.setSeirekiYYYY(10000));
    EXPECT_FALSE(d.setSeirekiMM(-1));
}

TEST(ClsDate, IsWareki) {
    ClsDate d;
    EXPECT_TRUE(d.IsWareki("H31.4.30"));
    EXPECT_TRUE(d.IsWareki("令和2年"));
    EXPECT_FALSE(d.IsWareki("2019/04/30"));
    EXPECT_TRUE(d.IsSeireki("2019/04/30"));
    EXPECT_FALSE(d.IsWareki("h31"));   // letter case counts
}

TEST(ClsDate, EraYearExists) {
    ClsDate d;
    EXPECT_TRUE(d.EraYearExists("平成", 1));
    EXPECT_TRUE(d.EraYearExists("平成", 31));
    EXPECT_FALSE(d.EraYearExists("平成", 32));
    EXPECT_TRUE(d.EraYearExists("昭和", 64));
    EXPECT_FALSE(d.EraYearExists("昭和", 65));
    EXPECT_TRUE(d.EraYearExists("令和", 99));
    EXPECT_FALSE(d.EraYearExists("令和", 0));
    EXPECT_FALSE(d.EraYearExists("西暦", 1));
}

struct FakeCombo {
    std::vector<std::string> items;
    void AddItem(std::string s) { items.push_back(std::move(s)); }
};

struct FailingCombo {
    std::vector<std::string> items;
    void AddItem(std::string s) {
        if (items.size() == 2) throw std::runtime_error("full");
        items.push_back(std::move(s));
    }
};

TEST(ClsDate, FillsEraLists) {
    ClsDate d;
    FakeCombo combo;
    d.Cbo_Mst_Set(combo);
    EXPECT_EQ(combo.items, (std::vector<std::string>{"明治", "大正", "昭和", "平成", "令和"}));
    FailingCombo failing;
    d.Cbo_Mst_Set(failing);
    EXPECT_EQ(failing.items, (std::vector<std::string>{"明治", "大正"}));
}

struct SheetForm : forms::Form {
    SheetForm() : forms::Form("frmTest") {}
    forms::Grid vaSpread1{*this, "vaSpread1"};
};

struct Sheet {
    forms::Grid* Spd = nullptr;
};

TEST(ClsDate, FillsAGridCellCombo) {
    SheetForm form;
    form.vaSpread1.setMaxCols(3);
    form.vaSpread1.setMaxRows(3);
    form.vaSpread1.setCol(2);
    form.vaSpread1.setRow(3);
    form.vaSpread1.setCellType(forms::CellTypeComboBox);
    Sheet sheet{&form.vaSpread1};
    ClsDate d;
    d.Cbo_Mst_SpdSet(sheet, 2, 3);
    EXPECT_EQ(form.vaSpread1.comboItems(2, 3), (std::vector<std::string>{"明治", "大正", "昭和", "平成", "令和"}));
    Sheet none;
    d.Cbo_Mst_SpdSet(none, 2, 3);   // no grid: nothing happens
}

TEST(CalendarDate, Validity) {
    EXPECT_TRUE(core::IsCalendarDate(2020, 2, 29));
    EXPECT_FALSE(core::IsCalendarDate(2019, 2, 29));
    EXPECT_FALSE(core::IsCalendarDate(1900, 2, 29));
    EXPECT_TRUE(core::IsCalendarDate(2000, 2, 29));
    EXPECT_FALSE(core::IsCalendarDate(2019, 4, 31));
    EXPECT_FALSE(core::IsCalendarDate(2019, 0, 1));
    EXPECT_FALSE(core::IsCalendarDate(2019, 1, 0));
}

}  // namespace
