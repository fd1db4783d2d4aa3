// What the general transaction sheets print for a case: the ticks by land division and adopting page,
// the leasehold block struck out or marked, the second unit price, the road and type lines, the
// supplement's columns and number texts, the header, the drawings, and the missing case.
#include "print_cases/sheet_fixture.h"

#include <QImage>

#include "cases/development/case_map_images.h"
#include "core/common/print_v7_number.h"
#include "output/frm_msg_list.h"
#include "print/checks/page_checks.h"
#include "store/aux_databases.h"
#include "print/SOU_JireiPrn.h"
#include "print/cases/SOU_JireiPrn_form.h"
#include "support_print/layout_guard.h"

namespace {

using namespace sheet_test;

// Prints cases through the print routines themselves and reads the resulting page images. The
// helpers below name the fixed places of ticks, strike and marks, so that the tests can speak of
// them as yes or no.
class SheetFill : public SheetTest {
protected:
    // Prints AS-1-1 (and AS-1-2 with `supplement`) of one case to the preview; its pages.
    std::vector<report::PageImage> print(const std::string& name, int code = 0, bool supplement = false,
                                         const std::string& land = "", const std::string& symbol = "") {
        // Each call is a job of its own, so pages of an earlier call must go first. What is
        // returned is a copy that later calls do not change.
        pages.clear();
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        SO_JRI_PRN::PrintAS11(nullptr, name, 1, land, symbol, 1, code, 0, 0, true, 0);
        // The supplement joins the job before it is ended, which makes it the page after the main
        // sheet. It takes no adopting page code.
        if (supplement) SO_JRI_PRN::PrintAS12(nullptr, name, 1, land, symbol, 1, 0, true, 0);
        if (MduPrint_V7::ReportControlLoaded()) MduPrint_V7::EndPrintJob(1, 1, 0);
        return pages;
    }
    // A tick consists of two strokes that meet at 15600, 2300, a short one down and a longer one
    // up; both must be there. The second box has the same tick 2300 further right.
    static bool box1(const report::PageImage& p) { return hasLine(p, 15500, 2100, 15600, 2300) && hasLine(p, 15600, 2300, 15800, 2000); }
    static bool box2(const report::PageImage& p) { return hasLine(p, 17800, 2100, 17900, 2300) && hasLine(p, 17900, 2300, 18100, 2000); }
    // The strike is a single diagonal across the leasehold block, from its lower left to its upper
    // right.
    static bool struck(const report::PageImage& p) { return hasLine(p, 4000, 12200, 12000, 11500); }
    static bool marked(const report::PageImage& p, int x, int y, int w) {
        // With x 6000, y 11800 and w 1400 the rectangle runs from 5200 to 6800 and from 11600 to
        // 12050. A width of 0 stands for the small square around a single character.
        return w ? hasRect(p, x - w / 2 - 100, y - 200, x + w / 2 + 100, y + 250) : hasRect(p, x - 200, y - 200, x + 200, y + 200);
    }
};

TEST_F(SheetFill, TicksAndTheLeaseholdBlockFollowTheDivisionAndTheAdoptingPage) {
    struct Row {
        int division, code;
        bool box1, box2, struck, leasehold;
    };
    // Divisions 1 and 2 decide alone, whatever the page code. Division 3 follows the code: 1 acts
    // like division 1, 2 like division 2, and 0 ticks both boxes and keeps the leasehold block.
    // Divisions 0 and 4 print neither ticks, strike nor leasehold values.
    const Row rows[] = {{1, 0, true, false, true, false},  {1, 2, true, false, true, false},
                        {2, 1, false, true, false, true},  {3, 1, true, false, true, false},
                        {3, 2, false, true, false, true},  {3, 0, true, true, false, true},
                        {0, 0, false, false, false, false}, {4, 1, false, false, false, false}};
    int n = 0;
    for (const auto& r : rows) {
        const std::string name = "K" + std::to_string(n++);
        // Every case stores the same leasehold values, so a missing mark comes from the division
        // and not from missing data.
        addCase(name, 1, r.division, {{"SO_T01_1", 9, "借地権単独"}, {"SO_T01_1", 10, "移転"}, {"SO_T01_1", 11, 60.0}});
        const auto p = print(name, r.code);
        ASSERT_EQ(p.size(), 1u);
        SCOPED_TRACE("土地区分 " + std::to_string(r.division) + ", page " + std::to_string(r.code));
        EXPECT_EQ(box1(p[0]), r.box1);
        EXPECT_EQ(box2(p[0]), r.box2);
        EXPECT_EQ(struck(p[0]), r.struck);
        // Two marks and the number 60.00 have to appear and vanish together: a struck block must
        // not hold values as well.
        EXPECT_EQ(marked(p[0], 6000, 11800, 1400), r.leasehold);
        EXPECT_EQ(marked(p[0], 5800, 12500, 600), r.leasehold);
        EXPECT_EQ(text(p[0], "60.00") != nullptr, r.leasehold);
    }
}

TEST_F(SheetFill, SecondUnitPriceShowsOnlyWhenItDiffers) {
    struct Row {
        double second, unit;
        bool shown;
    };
    // The comparison works on rounded prices: 50000.4 becomes 50000 and equals the unit price, 0.4
    // becomes 0 and counts as not entered. A second price of 0 stays hidden even though the unit
    // price differs.
    const Row rows[] = {{0, 50000, false}, {50000, 50000, false}, {50000.4, 50000, false},
                        {0.4, 0, false},   {1, 100, true},        {60000, 50000, true}};
    int n = 0;
    for (const auto& r : rows) {
        const std::string name = "P" + std::to_string(n++);
        addCase(name, 1, 1, {{"SO_T01_1", 0, r.second}}, {{"土地単価", r.unit}});
        const auto p = print(name);
        ASSERT_EQ(p.size(), 1u);
        SCOPED_TRACE(r.second);
        EXPECT_EQ(text(p[0], "更地価格等補正") != nullptr, r.shown);
        const auto* v = text(p[0], PRINT_V7::FormatPattern(r.second, "#,###"));
        // The height is checked too, because the same digits may stand elsewhere on the sheet, for
        // instance as the unit price itself.
        EXPECT_EQ(v != nullptr && v->y == 9600, r.shown);
    }
}

TEST_F(SheetFill, RoadKindMarksItsWordAndRewritesTheLine) {
    struct Row {
        const char* road;
        // Centre of the marked word, or 0 when no word may be marked. 都道 uses the place of 県, 村道
        // that of 市, and a kind the line does not offer, such as 農道, goes to 他.
        int x;
        const char* line;  // the road line printed
    };
    // No road kind entered marks no word (a mark on 他 would say the road is of another kind).
    const Row rows[] = {{"", 0, "国　・　県　・　市　・　私　・　他"},
                        {"　", 0, "国　・　県　・　市　・　私　・　他"},
                        {"国道", 6650, "国　・　県　・　市　・　私　・　他"},
                        {"都道", 7750, "国　・　都　・　市　・　私　・　他"},
                        {"市道", 8850, "国　・　県　・　市　・　私　・　他"},
                        {"村道", 8850, "国　・　県　・　村　・　私　・　他"},
                        {"私道", 9950, "国　・　県　・　市　・　私　・　他"},
                        {"農道", 11100, "国　・　県　・　市　・　私　・　他"}};
    int n = 0;
    for (const auto& r : rows) {
        const std::string name = "R" + std::to_string(n++);
        addCase(name, 1, 1, {{"SO_T01_1", 16, r.road}});
        const auto p = print(name);
        ASSERT_EQ(p.size(), 1u);
        SCOPED_TRACE(r.road);
        if (r.x > 0) EXPECT_TRUE(marked(p[0], r.x, 16700, 0));
        // Goes through all five places, so a second mark beside the right one is noticed. With x 0
        // none is skipped and the whole line has to be unmarked.
        for (int x : {6650, 7750, 8850, 9950, 11100})
            if (x != r.x) EXPECT_FALSE(marked(p[0], x, 16700, 0)) << x;
        // The line is compared as a whole: only 都 and 村 change a word in it, the other kinds leave
        // the usual wording.
        EXPECT_NE(text(p[0], r.line), nullptr);
    }
}

TEST_F(SheetFill, LandTypeMarksRewritesAndFreeTexts) {
    // Four ways to treat a land type: T1 marks a word of a rewritten line, T2 has its own prospect
    // text, T3 prints the stored type for lack of one, and T4 prints the type next to a long text
    // on mixed use.
    addCase("T1", 1, 1, {{"SO_T01_1", 3, "商業地（オフィス街）"}});
    addCase("T2", 1, 1, {{"SO_T01_1", 3, "宅地見込地"}}, {{"種別見込地", std::string("農地")}});
    addCase("T3", 1, 1, {{"SO_T01_1", 3, "宅地見込地"}});
    addCase("T4", 1, 1, {{"SO_T01_1", 3, "林地"}}, {{"種別混在", std::string("あいうえおかきくけこ")}});
    auto p = print("T1");
    // The mark spans 9855 to 11455, around オフィス街 in the rewritten line checked next. Mark and line
    // belong together, for without the rewriting the mark would enclose other words.
    EXPECT_TRUE(marked(p[0], 10655, 5000, 1400));
    EXPECT_NE(text(p[0], "商業地（高度、準高度、普通、近隣、路線、オフィス街　）"), nullptr);
    p = print("T2");
    ASSERT_NE(text(p[0], "農地"), nullptr);
    EXPECT_EQ(text(p[0], "宅地見込地"), nullptr);  // the filled prospect text stands alone
    p = print("T3");
    ASSERT_NE(text(p[0], "宅地見込地"), nullptr);
    EXPECT_EQ(text(p[0], "宅地見込地")->x, 4800);  // after the row's word 見込地, whole on its line
    p = print("T4");
    ASSERT_NE(text(p[0], "林地"), nullptr);
    EXPECT_EQ(text(p[0], "林地")->x, 8900);
    // 20 bytes: past 18, narrowed to 260.
    ASSERT_NE(text(p[0], "あいうえおかきくけこ"), nullptr);
    EXPECT_EQ(text(p[0], "あいうえおかきくけこ")->font.width, 260);
}

// The unified code lists write some land types with half-width brackets (工業地(中工業), 住宅地(優良)):
// such a stored word marks the sheet's word as its full-width form does, and prints no free text.
TEST_F(SheetFill, ALandTypeOfHalfWidthBracketsMarksItsWord) {
    struct Row {
        const char* stored;
        // The two spellings of 中工業 share their mark, while 優良 adds a case from another row of the
        // sheet.
        long x, y, w;
    } rows[] = {{"工業地(中工業)", 7000, 5500, 800}, {"工業地（中工業）", 7000, 5500, 800}, {"住宅地(優良)", 5800, 4500, 600}};
    int n = 0;
    for (const Row& r : rows) {
        const std::string name = "W" + std::to_string(n++);
        addCase(name, 1, 1, {{"SO_T01_1", 3, r.stored}});
        const auto p = print(name);
        ASSERT_FALSE(p.empty());
        EXPECT_TRUE(marked(p[0], r.x, r.y, r.w)) << r.stored;
        // Without this check a sheet that marks the word and prints the stored text as well would
        // pass.
        EXPECT_EQ(text(p[0], r.stored), nullptr) << r.stored << " is a mark, not a free text";
    }
}

TEST_F(SheetFill, NumberTextsOfTheCard) {
    // Each value exercises another format: thousands separators, a negative with one decimal, a
    // whole number whose decimal is dropped, and a zero that stays blank.
    addCase("N", 1, 1, {{"SO_T01_1", 28, 0.0}, {"SO_T01_1", 5, 12345678.0}, {"SO_T01_1", 12, -10.0}, {"SO_T01_1", 17, 1.0}},
            {{"取引年号", std::string("令和")}, {"取引年", 1.0}, {"取引月", 4.0}, {"取引日", 0.0}});
    const auto p = print("N");
    // Year 1 of an era is printed as 元 and not as a number, while the month 4 remains a digit.
    EXPECT_NE(text(p[0], "元"), nullptr);
    EXPECT_NE(text(p[0], "4"), nullptr);
    EXPECT_NE(text(p[0], "12,345,678"), nullptr);
    EXPECT_NE(text(p[0], "-10.0"), nullptr);
    EXPECT_NE(text(p[0], "1"), nullptr);  // "0.#" drops the point
    EXPECT_EQ(text(p[0], "0.00"), nullptr);  // a zero 延床面積 prints nothing
}

TEST_F(SheetFill, SupplementColumnsAndNumbers) {
    // The deal kind 底地 sends the figures to the second column, which lies 11400 to the right of
    // the first.
    addCase("S1", 1, 2, {{"SO_T01_1", 9, "底地"}, {"SO_T01_2", 11, 1000.0}, {"SO_T01_2", 5, 1.0}, {"SO_T01_2", 70, 2.5},
                         {"SO_T01_2", 71, -1.0}, {"SO_T01_2", 72, 0.0}, {"SO_T01_2", 91, 1.5}, {"SO_T01_2", 37, "期間"},
                         {"SO_T01_2", 57, "最後"}, {"SO_T01_2", 3, "堅固"}});
    // その他 is neither of the column kinds: the values 11 and 12 are dropped, whereas the value 6
    // falls back to the first column.
    addCase("S2", 1, 2, {{"SO_T01_1", 9, "その他"}, {"SO_T01_2", 11, 1000.0}, {"SO_T01_2", 12, 2000.0}, {"SO_T01_2", 6, 3.0}});
    auto p = print("S1", 0, true);
    ASSERT_EQ(p.size(), 2u);
    // Refers into p, which the second print replaces further down; s must not be read after that.
    const auto& s = p[1];
    ASSERT_NE(text(s, "1,000"), nullptr);
    EXPECT_EQ(text(s, "1,000")->y, 9800);
    // For right-aligned text the left edge varies with the number of digits, so the right edge is
    // checked as x plus width: 8900 + 11400 = 20300.
    EXPECT_EQ(text(s, "1,000")->x + text(s, "1,000")->w, 8900 + 11400);  // right-aligned there
    EXPECT_NE(text(s, "元"), nullptr);
    // These rates carry their sign even when positive, so the plus is part of the expected text.
    EXPECT_NE(text(s, "+2.5"), nullptr);
    EXPECT_NE(text(s, "-1.0"), nullptr);
    EXPECT_NE(text(s, "+1.5"), nullptr);
    // Unlike the floor area on the main sheet, a zero is printed here; the two sheets use
    // different formats.
    EXPECT_NE(text(s, "0.00"), nullptr);  // 地積 0 under "#,##0.00"
    ASSERT_NE(text(s, "最後"), nullptr);
    EXPECT_EQ(text(s, "最後")->y, 17000);
    EXPECT_EQ(text(s, "期間")->y, 4500);
    // 堅固 is marked in the second column too: the centre 7500 moves to 18900, and the box runs from
    // 18500 to 19300.
    EXPECT_TRUE(marked(s, 7500 + 11400, 5200, 600));
    p = print("S2", 0, true);
    const auto& o = p[1];
    EXPECT_EQ(text(o, "1,000"), nullptr);  // another deal kind leaves 実数 11 and 12 out
    EXPECT_EQ(text(o, "2,000"), nullptr);
    ASSERT_NE(text(o, "3"), nullptr);
    EXPECT_EQ(text(o, "3")->x + text(o, "3")->w, 11200);  // the first column
}

TEST_F(SheetFill, HeaderNumberAndSymbol) {
    addCase("H", 1, 1);
    // Code 1 stands for an adopting page, and the land number and symbol go into the header. The
    // later call without them must leave both places empty.
    auto p = print("H", 1, false, "住宅地-1", "ａ");
    ASSERT_NE(text(p[0], "住宅地-1"), nullptr);
    EXPECT_EQ(text(p[0], "住宅地-1")->align, report::Align::Center);
    ASSERT_NE(text(p[0], "ａ"), nullptr);
    EXPECT_EQ(text(p[0], "ａ")->x, 4200);
    EXPECT_EQ(text(p[0], "ａ")->y, 2100);
    const std::string longNumber = "１２３４５６７８９０１２３４５６";  // 32 bytes
    p = print("H", 1, false, longNumber);
    // A short number is centred; at 32 bytes it starts from the left.
    EXPECT_EQ(text(p[0], longNumber)->align, report::Align::Left);
    p = print("H");  // from the card print dialog: neither
    EXPECT_EQ(text(p[0], "標準地番号1"), nullptr);
}

// A valuation folder of 200 characters keeps its drawings: the register holds their names inside
// the folder, never the folder itself.
TEST_F(SheetFill, AFolderOfTwoHundredCharactersKeepsItsDrawings) {
    fs::path root = dir.path() / "a-long-folder-name-0";
    // The path grows by short parts, because a file system limits the length of a single name long
    // before that of a whole path.
    for (int i = 1; root.string().size() < 200; ++i) root /= "a-long-folder-name-" + std::to_string(i);
    ASSERT_GE(root.string().size(), 200u);
    addCase("L1", 1, 1);
    SOU_SOUZO::CreateDrawingDatabase(inFile("SO_MAP.MDB"));
    // Only the bare file name is registered. The folder comes from the settings at print time,
    // which is what lets the whole file move to another root.
    dao::Database::open(inFile("SO_MAP.MDB"))
        .execute("INSERT INTO 図形１ (事例区分, 管理番号, 管理番号１, 管理番号２, 位置図, 地形図) VALUES (?, 'L1', 1, 0, 'L1-1_T01位.jpg', '')",
                 {std::string("取引事例(一般の標準地)")});
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(QString::fromStdString(inFile("L1-1_T01位.jpg")), "JPG"));
    fs::create_directories(root);
    // Copied after the database and the picture have been written, so both are in the copy. The
    // name 0007 is kept, as the print looks for the file's folder under the new root.
    fs::copy(fileFolder(), root / "0007", fs::copy_options::recursive);
    core::folders().ValuationRootFolder = root.string();
    const auto p = print("L1");
    ASSERT_EQ(p.size(), 1u);
    std::vector<std::string> pictures;
    // The page holds commands of several types; get_if yields null for all but the pictures.
    for (const auto& c : p[0].commands)
        if (const auto* x = std::get_if<report::PictureCmd>(&c)) pictures.push_back(x->file);
    ASSERT_EQ(pictures.size(), 1u);
    // Compares the full path, since the original folder still holds a picture of the same name and
    // would otherwise satisfy the test.
    EXPECT_EQ(pictures[0], (root / "0007" / "L1-1_T01位.jpg").string());
}

TEST_F(SheetFill, MissingCaseIsListedAndEmptyKeyPrintsNothing) {
    addCase("A", 1, 1);
    SO_KEISAN::StartCheckRun();
    // Both sheets are asked for, yet one message is expected: the main sheet reports the missing
    // case. The key X is shown trimmed and joined to its number.
    auto p = print(" X ", 0, true, "住宅地-1");
    EXPECT_TRUE(p.empty());
    auto& list = SO_KEISAN::CheckMessages();
    ASSERT_EQ(list.SSErr_Mess.MaxRows(), 1);  // the supplement is silent
    EXPECT_EQ(list.SSErr_Mess.GetText(1, 1),
              "[住宅地-1] で採用している、X－1の事例が、取引事例マスタの中に存在しません。確認をしてください！");
    // Called directly and not through the helper, which would end the job and so hide whether a
    // report control had been loaded. That also calls for a guard of its own, as the helper's ends
    // with the helper.
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    SO_JRI_PRN::PrintAS11(nullptr, "", 0, "住宅地-1", "", 1, 0, 0, 0, true, 0);
    // No new check run was started in between, so an unchanged count means that the empty key
    // added no row.
    EXPECT_EQ(list.SSErr_Mess.MaxRows(), 1);
    EXPECT_FALSE(MduPrint_V7::ReportControlLoaded());
}

TEST_F(SheetFill, DrawingsGoIntoTheirPicturesAndStayInTheFilesFolder) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(QString::fromStdString(inFile("map.bmp")), "BMP"));
    // The picture really exists one level above the file's folder. If it is left out of the print,
    // that is due to its name and not to a missing file.
    ASSERT_TRUE(image.save(QString::fromStdString(dir.file("outside.png")), "PNG"));
    SOU_SOUZO::CreateDrawingDatabase(inFile("SO_MAP.MDB"));
    // An absolute name that names an image: one short enough for the register's field whatever
    // the temporary folder is.
    const std::string absolute = "/tmp/merovin-outside-" + std::to_string(::getpid()) + ".png";
    ASSERT_TRUE(image.save(QString::fromStdString(absolute), "PNG"));
    // Deletes the picture when the test returns, also when a later ASSERT ends it early, since it
    // lies outside the temporary folder.
    struct Remove {
        std::string path;
        ~Remove() { std::filesystem::remove(path); }
    } removeAbsolute{absolute};
    {
        // The inner block closes the database before the sheets read it.
        auto db = dao::Database::open(inFile("SO_MAP.MDB"));
        // M1 pairs a good location map with a topographic map outside the folder, so one refused
        // name must not cost the other drawing. In M2 both names lead outside, one through the
        // parent folder and one as an absolute path.
        for (const auto& [name, loc, topo] : {std::tuple{"M1", "map.bmp", "../outside.png"},
                                               std::tuple{"M2", "../outside.png", absolute.c_str()}})
            db.execute("INSERT INTO 図形１ (事例区分, 管理番号, 管理番号１, 管理番号２, 位置図, 地形図) VALUES (?, ?, 1, 0, ?, ?)",
                       {std::string("取引事例(一般の標準地)"), std::string(name), std::string(loc), std::string(topo)});
    }
    addCase("M1", 1, 1);
    addCase("M2", 1, 1);
    auto pictures = [](const report::PageImage& p) {
        std::vector<std::string> out;
        for (const auto& c : p.commands)
            if (const auto* x = std::get_if<report::PictureCmd>(&c)) out.push_back(fs::path(x->file).filename().string());
        return out;
    };
    auto p = print("M1");
    EXPECT_EQ(pictures(p[0]), std::vector<std::string>{"map.bmp"});
    p = print("M2");
    EXPECT_TRUE(pictures(p[0]).empty());
    // Refused are the parent folder at the start or inside a path, absolute names in either style
    // of slash, drive letters and the empty name.
    for (const char* bad : {"../x.png", "a/../../x.png", "/etc/x.png", "\\x.png", "C:\\x.png", ""})
        EXPECT_FALSE(SO_JRI_PRN::DrawingNameInFolder(bad)) << bad;
    // Subfolders are allowed, and a..b.png shows that two dots matter only as a path part of their
    // own, not within a name.
    for (const char* good : {"x.png", "図面/x-05.bmp", "a..b.png"}) EXPECT_TRUE(SO_JRI_PRN::DrawingNameInFolder(good)) << good;
}

}  // namespace

namespace {

using namespace sheet_test;

// The counterpart of SheetFill for the large factory sheets, which have their own database, print
// routines and coordinates. The two sheets of a case are printed together here.
class LargeFactorySheets : public SheetTest {
protected:
    // The case number is fixed at 1, so the name alone has to tell the cases apart.
    void addFactoryCase(const std::string& name, int division, const std::vector<Value>& values = {},
                        double unitPrice = 0) {
        const std::string path = inFile("SO_T02.MDB");
        if (!fs::exists(path)) Sou_jirei::CreateT02Database(path);
        auto db = dao::Database::open(path);
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 土地単価) VALUES (?, 1, ?, ?)",
                   {name, double(division), unitPrice});
        // The type of the value picks the table; a text and a number may therefore share an item
        // number.
        for (const auto& v : values)
            db.execute(std::string("INSERT INTO ") + (v.v.isText() ? "文字テーブル" : "実数テーブル") + " VALUES (?, 1, ?, ?, ?)",
                       {name, std::string(v.screen), v.n, v.v});
    }
    std::vector<report::PageImage> print(const std::string& name, int code, const std::string& land = "") {
        pages.clear();
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        // Main sheet first, supplement second, both in one job: the tests rely on p[0] and p[1] in
        // that order.
        SO_JRI_PRN::PrintAF11(nullptr, name, 1, land, "ｂ", 1, code, 0, 0, true, 0);
        SO_JRI_PRN::PrintAF12(nullptr, name, 1, land, "ｂ", 1, 0, true, 0);
        if (MduPrint_V7::ReportControlLoaded()) MduPrint_V7::EndPrintJob(1, 1, 0);
        return pages;
    }
};

TEST_F(LargeFactorySheets, TicksStrikesRoadAndSecondPrice) {
    struct Row {
        int division, code;
        bool vacant, lease, struck;
    };
    // Division 3 with each page code, and a case without a division, which gets no tick, strike or
    // mark.
    const Row rows[] = {{3, 1, true, false, true}, {3, 2, false, true, false}, {3, 0, true, true, false}, {0, 0, false, false, false}};
    int n = 0;
    for (const auto& r : rows) {
        const std::string name = "F" + std::to_string(n++);
        addFactoryCase(name, r.division, {{"SO_T02_1", 9, "借地権単独"}, {"SO_T02_1", 45, 100.5}}, 100);
        const auto p = print(name, r.code);
        ASSERT_FALSE(p.empty());
        SCOPED_TRACE(name);
        // The first stroke of each tick is enough to tell the boxes apart.
        EXPECT_EQ(hasLine(p[0], 16000, 2100, 16100, 2300), r.vacant);
        EXPECT_EQ(hasLine(p[0], 18400, 2100, 18500, 2300), r.lease);
        EXPECT_EQ(hasLine(p[0], 3900, 11400, 12000, 10700), r.struck);
        // The box around 借地権単独 spans 4850 to 6750. It has to be there for division 3 unless the
        // block is struck; the case without a division has neither, so not struck is no sufficient
        // condition.
        EXPECT_EQ(hasRect(p[0], 5800 - 850 - 100, 10800, 5800 + 850 + 100, 11250), r.division == 3 && !r.struck);
        EXPECT_FALSE(hasRect(p[0], 10800, 15400, 11200, 15800));  // no road kind: no mark on 他
        EXPECT_EQ(text(p[0], "更地価格等補正"), nullptr);          // 100.5 rounds to the even 100
        ASSERT_NE(text(p[0], "ｂ"), nullptr);
        EXPECT_EQ(text(p[0], "ｂ")->y, 2200);
    }
    // The supplement: every column value of an empty deal kind in the first column, header not narrowed.
    const std::string longNumber = "１２３４５６７８９０１２３４５６";
    // No deal kind is stored, which leaves the first column as the place for the number and the
    // text.
    addFactoryCase("G", 2, {{"SO_T02_2", 6, 12.0}, {"SO_T02_2", 21, "倉庫"}});
    const auto p = print("G", 0, longNumber);
    ASSERT_EQ(p.size(), 2u);
    // The number is checked by its right edge and the text below by its left one, as they are
    // aligned differently.
    EXPECT_EQ(text(p[1], "12")->x + text(p[1], "12")->w, 11200);
    EXPECT_EQ(text(p[1], "倉庫")->x, 6800);
    // The same 32-byte land number is treated differently by the two sheets: centred on the
    // supplement, from the left on the main sheet.
    EXPECT_EQ(text(p[1], longNumber)->align, report::Align::Center);
    EXPECT_EQ(text(p[0], longNumber)->align, report::Align::Left);
}

TEST_F(LargeFactorySheets, CardCommandPrintsBothSheets) {
    EXPECT_TRUE(SOU_JireiPrn::Available("SO_T02_1"));
    addFactoryCase("A", 2);
    auto d = std::make_unique<print::SOU_JireiPrn>();
    d->Load();
    // The dialog is given a calling form that bears only the screen's name; no real card is open.
    forms::Form caller("SO_T02_1");
    d->Disp(caller, "取引事例(大規模工場用地)", inFile("SO_T02.MDB"), false, "A", 1, "借地権等", false);
    // Disp chooses the panel, so it has to run before this check and before the print.
    EXPECT_EQ(d->CardPanelNumber, 2);
    d->PrintMode = 1;
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    // Prints the single card handed to Disp, whereas the ticked list goes through PRN_MAIN. The
    // test ends no job itself: both pages must have been delivered when the call returns.
    d->PRN_MAIN2();
    ASSERT_EQ(pages.size(), 2u);
}

}  // namespace

namespace {

using namespace sheet_test;

class DrawingKinds : public SheetTest {};

// Development and rental drawings by their names: symbol drawings with their layers, the north arrow
// by the location map's number even when its file is missing, a rental case without a topographic
// map in the plain location object.
TEST_F(DrawingKinds, SymbolDrawingsLayersAndTheNorthArrow) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Only these two files exist. The register below also names gone-05.bmp, which stands for a
    // drawing that has been lost.
    ASSERT_TRUE(image.save(QString::fromStdString(inFile("p-06.bmp")), "BMP"));
    ASSERT_TRUE(image.save(QString::fromStdString(inFile("t.jpg")), "JPEG"));
    SOU_SOUZO::CreateDrawingDatabase(inFile("SO_MAP.MDB"));
    {
        auto db = dao::Database::open(inFile("SO_MAP.MDB"));
        for (const auto& [kind, name, loc, topo] :
             {std::tuple{"造成", "D1", "p-06.bmp", "t.jpg"}, std::tuple{"造成", "D2", "gone-05.bmp", ""},
              std::tuple{"賃貸", "R1", "p-06.bmp", ""}})
            db.execute("INSERT INTO 図形１ (事例区分, 管理番号, 管理番号１, 管理番号２, 位置図, 地形図) VALUES (?, ?, 1, 0, ?, ?)",
                       {std::string(kind), std::string(name), std::string(loc), std::string(topo)});
    }
    struct Row {
        const char* kind;
        const char* name;
        // The objects that should hold a picture. Any of the four not named here must have an
        // empty file name.
        std::vector<std::pair<std::string, std::string>> pictures;  // object -> file
        bool north, symbols, symbols2;
    };
    // For D1 the symbol drawing goes to the plain location object and the photograph type to the
    // JAREA one. The arrow follows the number: shown for p-06, not for gone-05. The rental case
    // has the same location map as D1 but no symbol layer.
    const Row rows[] = {{"造成", "D1", {{"位置図", "p-06.bmp"}, {"地形図JAREA", "t.jpg"}}, true, true, false},
                        {"造成", "D2", {}, false, false, false},  // the symbol layers as the template has them
                        {"賃貸", "R1", {{"位置図", "p-06.bmp"}}, true, false, false}};
    for (const auto& r : rows) {
        MduPrint_V7::Page page = form_kit::openPdfPage("QvCrd_Z1_3_A4T_H27KO.crf");
        // Works on a page opened straight from the template, without a print job, so that objects
        // and layers can be read back from it.
        SO_JRI_PRN::SetMapImages(page, true, r.kind, r.name, 1, 0);
        SCOPED_TRACE(r.name);
        // All four objects are looked at each time, so a drawing placed in the wrong one, or in
        // two, is found.
        for (const char* object : {"位置図", "位置図JAREA", "地形図", "地形図JAREA"}) {
            std::string want;
            for (const auto& [o, f] : r.pictures)
                if (o == object) want = f;
            EXPECT_EQ(fs::path(MduPrint_V7::CrObjects(page, object).fileName()).filename().string(), want) << object;
        }
        EXPECT_EQ(page->layerVisible("方位"), r.north);
        EXPECT_EQ(page->layerVisible("図面記号"), r.symbols);
        EXPECT_EQ(page->layerVisible("図面記号2"), r.symbols2);
    }
}

}  // namespace
