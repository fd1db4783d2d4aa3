// The unified code lists (clsUniCode2011) and the public-format lists (clsPubCode2013): look-ups
// both ways on the built-in lists, and the lists read from code databases with the fall-backs.
#include <filesystem>

#include "fixture.h"
#include "masters/codes/builtin_lists.h"
#include "masters/codes/code_databases.h"
#include "masters/codes/uni_code.h"
#include "platform/dao/database.h"

using masters::clsPubCode2013;
using masters::clsUniCode2011;
using masters_test::MastersTest;
namespace codes = masters::codes;

namespace {

// Tests that want lists from disk write them under CODE and set UniCodeLoadFolder before they
// construct clsUniCode2011; a reader constructed with no folder set works on the built-in lists
// and reports an empty CodeFolder().
class UniCodes : public MastersTest {
protected:
    std::string codeFolder() const { return dir.file("CODE"); }
    std::string codePath(const std::string& name) const { return dir.file("CODE/" + name); }
    void writeList(const std::string& name, const std::vector<codes::CodeTableRow>& rows) {
        codes::writeCodeRows(codePath(name), rows);
    }
};

// Stands outside the codes in the tables below. 0 cannot play this part because it is a real code:
// 記載無 in list 8 has code 0.
constexpr int kNone = -9999;  // no row holds the text

}  // namespace

// The sub text picks between rows of the same name. その他 in list 1000 gives 1115 without a sub text
// and 1152 with 画地, which is expanded to 画地条件 first. The full word 画地条件 expands to an empty text,
// so it narrows nothing and gives 1115 again. In list 3, whose rows have no sub name, a sub text
// such as 画地 finds nothing.
TEST_F(UniCodes, TextToCodeOnTheBuiltInLists) {
    clsUniCode2011 u;
    EXPECT_EQ(u.CodeFolder(), "");
    struct Case {
        int list;
        const char* name;
        const char* sub;
        int code;  // kNone: no row
    } cases[] = {
        {1000, "規模", "画地", 1141},          {1000, "規模", "画地条件", 1141},
        {1000, "その他", "", 1115},            {1000, "その他", "画地", 1152},
        {1000, "その他", "その他", 1173},      {1000, "その他", "画地条件", 1115},
        {1000, "その他", "交通接近", 1126},    {1300, "その他", "宅地造成", 2233},
        {1000, "規模", "街路", kNone},         {1000, "最寄駅への接近性", "", 1121},
        {1100, "最寄駅への接近性", "", kNone}, {1500, "区域区分", "", 3241},
        {1400, "区域区分", "", kNone},         {23, "地森計", "", 2},
        {8, "記載無", "", 0},                  {8, "記載なし", "", kNone},
        {41, "準都市計画区域", "", 8},         {40, "準都市計画区域", "", 4},
        {16, "準都市計画区域", "", kNone},     {16, "都市計画区域外", "", 4},
        {40, "都市計画区域外", "", 5},         {41, "都市計画区域外", "", 9},
        {16, "未線引都市計画区域", "", 2},     {16, "（都）", "", 2},
        {42, "軽量鉄骨造", "", 6},             {6, "軽量鉄骨造", "", kNone},
        {91, "Ｑ", "", 1},                     {91, "(秘)", "", 9},
        {107, "古都保存区域", "", 7},          {107, "歴史的風土保存区域", "", 7},
        {107, "開発指導要網", "", 19},         {107, "開発指導要綱", "", 19},
        {107, "土砂災害特別警戒区域", "", 21}, {110, "都市ガス", "", kNone},
        {61, "都市ガス", "", 1},               {84, "無道路地", "", 7},
        {80, "無道路地", "", kNone},           {97, "駐車場料金込で配分不可", "", kNone},
        {97, "駐車場料金で配分不可", "", 0},   {52, "貸家建付地", "", kNone},
        {52, "貸屋建付地", "", 5},             {51, "住宅地(その他）", "", 16},
        {51, "住宅地(その他)", "", kNone},     {51, "住宅地（その他）", "", kNone},
        {64, "無", "", 0},                     {3, "  住宅地  ", "", 0},
        {3, "   ", "", kNone},                 {26, "道路", "", kNone},
        {3, "住宅地", "画地", kNone},          {3, "　住宅地", "", kNone},  // a full-width blank stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.list) + " " + c.name + " / " + c.sub);
        // GetName2Code writes to both texts, so it gets copies; FindName2Code below takes the
        // table's own texts.
        std::string name = c.name, sub = c.sub;
        // A miss and a row with code 0 both return 0 here. Only the optional from FindName2Code
        // tells them apart, which is why each case asks both.
        EXPECT_EQ(u.GetName2Code(c.list, name, sub), c.code == kNone ? 0 : c.code);
        const auto found = u.FindName2Code(c.list, c.name, c.sub);
        EXPECT_EQ(found.has_value(), c.code != kNone);
        // EXPECT_EQ does not end the test, so the guard keeps an empty optional from being
        // dereferenced when the line above has failed.
        if (found) EXPECT_EQ(*found, c.code);
    }
}

// The order inside GetName2Code shows in what it leaves behind: the name is trimmed first, an
// empty name returns 0, and only then is the sub text replaced by its expanded form.
TEST_F(UniCodes, NameToCodeChangesTheCallersTexts) {
    clsUniCode2011 u;
    std::string name = " 規模 ", sub = "画地";
    EXPECT_EQ(u.GetName2Code(1000, name, sub), 1141);
    EXPECT_EQ(name, "規模");
    EXPECT_EQ(sub, "画地条件");
    name = "  ";
    sub = "画地";
    EXPECT_EQ(u.GetName2Code(1000, name, sub), 0);
    EXPECT_EQ(name, "");
    EXPECT_EQ(sub, "画地");  // an empty text returns before the word is expanded
    struct Expansion {
        const char* word;
        const char* expanded;
    } words[] = {{"街路", "街路条件"}, {"交通接近", "交通・接近条件"}, {"環境", "環境条件"}, {"画地", "画地条件"},
                 {"行政", "行政的条件"}, {"自然", "自然的条件"}, {"宅地化", "宅地化条件"}, {"その他", "その他"},
                 {"宅地造成", "宅地造成条件"}, {"", ""}, {"画地条件", ""}, {"交通・接近", ""}};
    // Only the short words expand. A word that is already complete, or one written a little
    // differently such as 交通・接近, becomes empty, while その他 stands for itself.
    for (const auto& w : words) EXPECT_EQ(masters::ExpandSubBunName(w.word), w.expanded) << w.word;
}

TEST_F(UniCodes, PositionsCodesAndCounts) {
    clsUniCode2011 u;
    struct Position {
        int list, no, code;
        const char* name;
        const char* sub;
    } positions[] = {
        {11, 4, 5, "背面道", ""},       {3, 1, 0, "住宅地", ""},      {1000, 40, 1173, "その他", "その他"},
        {1000, 21, 1141, "規模", "画地条件"}, {61, 4, 0, "無", ""},  {51, 19, 41, "宅地見込地", ""},
        {51, 23, 0, "その他", ""},      {106, 16, 41, "宅地見込地", ""}, {106, 20, 0, "その他", ""},
        {91, 1, 0, "協会公開", ""},     {1300, 22, 2251, "その他", "その他"}, {11, 6, 0, "", ""},
        {11, 0, 0, "", ""},             {11, -1, 0, "", ""},           {26, 1, 0, "", ""},
    };
    // Positions count from 1, unlike the indexes into Rows(). Zero, a negative position, one past
    // the end (6 in list 11) and a list without rows (26) all give code 0 and empty texts, so a
    // returned 0 does not prove that a row is there: 住宅地 in list 3 also has code 0.
    for (const auto& p : positions) {
        SCOPED_TRACE(std::to_string(p.list) + " @" + std::to_string(p.no));
        EXPECT_EQ(u.GetNo2Code(p.list, p.no), p.code);
        EXPECT_EQ(u.GetNo2Name(p.list, p.no), p.name);
        EXPECT_EQ(u.GetNo2SubBunName(p.list, p.no), p.sub);
    }
    struct Count {
        int list, rows;
    } counts[] = {{41, 5}, {16, 4}, {26, 0}, {1300, 22}, {1000, 40}, {107, 23}, {110, 3}, {24, 30}, {42, 7},
                  {51, 23}, {70, 17}, {106, 20}, {99, 0}, {1600, 0}};
    // An unknown list number is no error; it counts 0 rows, like a list that is empty.
    for (const auto& c : counts) EXPECT_EQ(u.GetUniCodeCnt(c.list), c.rows) << c.list;

    struct CodeName {
        int list, code;
        const char* name;
    } names[] = {{3, 0, "住宅地"}, {24, 0, ""}, {64, 0, "無"}, {70, 0, ""}, {106, 73, ""}, {106, 85, "工業地(流通業務)"},
                 {1000, 1150, "四方路"}, {26, 1, ""}};
    for (const auto& n : names) EXPECT_EQ(u.GetCode2Name(n.list, n.code), n.name) << n.list << " " << n.code;

    struct CodeSub {
        int list;
        const char* code;
        const char* sub;
    } subs[] = {{1000, "1150", "画地条件"}, {1100, "1240", "環境条件"}, {1000, " 1150", "画地条件"},
                {1000, "abc", ""},          {1000, "", ""},             {3, "0", ""}, {1000, "9999", ""}};
    // The code arrives as text: a leading blank is tolerated, and a text that is no number, is
    // empty or matches no row gives an empty sub name.
    for (const auto& s : subs) EXPECT_EQ(u.GetCode2SubBunName(s.list, s.code), s.sub) << s.list << " " << s.code;
}

TEST_F(UniCodes, ReportAndGazetteTexts) {
    clsUniCode2011 u;
    EXPECT_EQ(u.GetHyoka2Code(22, "非表示"), 0);
    EXPECT_EQ(u.FindHyoka2Code(22, "非表示"), 0);
    EXPECT_EQ(u.GetHyoka2Code(16, "未線引都市計画区域"), 2);
    EXPECT_EQ(u.GetHyoka2Code(10, ""), 10);  // the first row without a report text: no trimming, no early exit
    EXPECT_EQ(u.GetKanpo2Code(23, "地森計"), 2);
    EXPECT_EQ(u.GetKanpo2Code(17, "１低専"), 11);
    // 規模 is a name in list 1000 but not a report text there, so the look-up by report text misses:
    // 0 here, no value from FindHyoka2Code.
    EXPECT_EQ(u.GetHyoka2Code(1000, "規模"), 0);
    EXPECT_FALSE(u.FindHyoka2Code(1000, "規模").has_value());
    EXPECT_FALSE(u.FindKanpo2Code(1100, "道路の幅員").has_value());
}

TEST_F(UniCodes, ListsFromTheCodeDatabasesWithTheirFallBacks) {
    // Set before the reader is constructed below; the databases written next must also be in place
    // by then.
    core::folders().UniCodeLoadFolder = codeFolder();
    writeList("CODE_016.MDB", {{1, "市街化区域", "", ""}, {2, "非線引都市計画区域", "非線引都市計画区域", ""},
                               {3, "未線引都市計画区域", "x", ""}});
    writeList("CODE_052.MDB", {{1, "更地", "", ""}, {2, "底地", "", ""}, {3, "", "", ""}, {4, "借地権", "", ""}});
    writeList("CODE_001.MDB", {{1, "", "", ""}, {2, "不動産鑑定士補", "", ""}});
    // Fractional codes on purpose: 2.6 is read as 3 and -3.5 as -4, where cutting off the fraction
    // would give 2 and -3.
    writeList("CODE_003.MDB", {{2.6, "住宅地", "", ""}, {-3.5, "商業地", "", ""}});
    testing_support::writeFile(codePath("CODE_004.MDB"), "not a database");
    {
        // The block ends the life of db before the reader opens the same file.
        auto db = dao::Database::create(codePath("CODE_005.MDB"));
        db.execute("CREATE TABLE other (a TEXT)");
    }
    // List 1200 from its three databases; list 1300 lacks 020203 and is built in whole.
    writeList("CODE_026_020101.MDB", {{2111, "道路", "", ""}});
    writeList("CODE_026_020102.MDB", {{2121, "用途", "", ""}, {2122, "地区", "", ""}});
    writeList("CODE_026_020103.MDB", {{2131, "地盤", "", ""}});
    writeList("CODE_026_020201.MDB", {{2211, "駅", "", ""}});
    writeList("CODE_026_020202.MDB", {{2221, "地質", "", ""}});

    clsUniCode2011 u;
    EXPECT_TRUE(ui.messages().empty());  // unreadable databases fall back quietly
    EXPECT_EQ(u.CodeFolder(), codeFolder());
    ASSERT_EQ(u.GetUniCodeCnt(16), 3);
    // Neither report text is the one stored in its row: the second row was written with 非線引都市計画区域
    // and the third with x. For these two rows of list 16 the reader supplies the text itself.
    EXPECT_EQ(u.Rows(16)[1].HyokaText, "未線引都市計画区域");
    EXPECT_EQ(u.Rows(16)[2].HyokaText, "非線引都市計画区域");
    EXPECT_EQ(u.Rows(16)[0].ListName, "区域区分");
    EXPECT_EQ(u.GetUniCodeCnt(52), 2);     // the list ends before the first empty 内容
    EXPECT_EQ(u.GetUniCodeCnt(1), 0);      // an empty first row: an empty list, not the built-in one
    EXPECT_EQ(u.GetNo2Code(3, 1), 3);      // codes rounded to whole numbers, halves to even
    EXPECT_EQ(u.GetNo2Code(3, 2), -4);
    EXPECT_EQ(u.GetUniCodeCnt(4), 10);     // not a database: built in
    EXPECT_EQ(u.GetUniCodeCnt(5), 2);      // no table コード表: built in
    EXPECT_EQ(u.GetUniCodeCnt(7), 9);      // no database: built in

    // One row from 020101, two from 020102 and one from 020103, joined in that order. The sub name
    // and ListKind follow from the database a row came from, as the files hold neither.
    ASSERT_EQ(u.GetUniCodeCnt(1200), 4);
    EXPECT_EQ(u.GetNo2SubBunName(1200, 2), "行政的条件");
    EXPECT_EQ(u.Rows(1200)[3].SubBunName, "その他");
    EXPECT_EQ(u.Rows(1200)[3].ListKind, 4);
    EXPECT_EQ(u.Rows(1200)[3].ListName, "宅地見込－個別要因");
    std::string name = "地区", sub = "行政";
    // 行政 expands to 行政的条件, the sub name given to the rows of 020102, so 地区 is found there.
    EXPECT_EQ(u.GetName2Code(1200, name, sub), 2122);
    // The two databases that do exist hold one row each, 駅 and 地質. Neither is mixed in: a list
    // made of several databases is read completely or not at all.
    ASSERT_EQ(u.GetUniCodeCnt(1300), 22);
    EXPECT_EQ(u.GetNo2Name(1300, 1), "最寄り駅への接近性");
    EXPECT_EQ(u.GetNo2Code(1300, 22), 2251);
}

TEST_F(UniCodes, TheBaseCopiesReadBackAsTheBuiltInLists) {
    // More databases than the 90 lists counted below, since some lists are spread over several
    // files, as list 1200 is.
    EXPECT_EQ(codes::writeBaseCodeDatabases(codeFolder()), 115);
    EXPECT_EQ(codes::readCodeRows(codePath("CODE_026_010105.MDB")),
              codes::readCodeRows(codePath("CODE_026_010107.MDB")));  // the older database holds the same rows
    // Constructed before the folder is set and so holds the built-in lists; moved below the next
    // line, it would compare the files with themselves.
    clsUniCode2011 builtIn;
    core::folders().UniCodeLoadFolder = codeFolder();
    clsUniCode2011 read;
    int lists = 0;
    for (int n = 1; n <= 1500; ++n) {
        if (!codes::uniListHead(n)) continue;
        ++lists;
        const auto& a = builtIn.Rows(n);
        const auto& b = read.Rows(n);
        // Must stop the test on a difference, because the loop below indexes both lists by the
        // size of the first.
        ASSERT_EQ(a.size(), b.size()) << n;
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].Code, b[i].Code) << n << " " << i;
            EXPECT_EQ(a[i].Name, b[i].Name) << n << " " << i;
            EXPECT_EQ(a[i].HyokaText, b[i].HyokaText) << n << " " << i;
            EXPECT_EQ(a[i].KanpoText, b[i].KanpoText) << n << " " << i;
            EXPECT_EQ(a[i].SubBunName, b[i].SubBunName) << n << " " << i;
            EXPECT_EQ(a[i].ListKind, b[i].ListKind) << n << " " << i;
        }
    }
    // Guards the loop itself: if uniListHead knew no list, every comparison above would be skipped
    // and the test would still pass.
    EXPECT_EQ(lists, 90);
    // Written again over the first copies, the files stay whole.
    EXPECT_EQ(codes::writeBaseCodeDatabases(codeFolder()), 115);
    EXPECT_EQ(codes::readCodeRows(codePath("CODE_107.MDB")).size(), 23u);
}

// List 136 can hold one text twice with different codes, and the last argument decides which is
// found: 商業地（普通） gives 25 forward and 75 in reverse. 林地 gives 51 either way.
TEST_F(UniCodes, PublicFormatLists) {
    clsPubCode2013 p;
    struct Case {
        int list;
        const char* name;
        const char* sub;
        bool reverse;
        int code;
    } cases[] = {
        {136, "商業地（普通）", "", false, 25}, {136, "商業地（普通）", "", true, 75}, {136, "林地", "", false, 51},
        {136, "林地", "", true, 51},           {136, "その他", "", true, 0},          {136, "住宅地(混在)", "", true, kNone},
        {136, "林地", "画地", false, kNone},   {9, "有", "", false, 1},               {9, "無", "", false, 0},
        {51, "林地", "", false, kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.reverse ? " reverse" : ""));
        std::string name = c.name, sub = c.sub;
        EXPECT_EQ(p.GetName2Code(c.list, name, sub, c.reverse), c.code == kNone ? 0 : c.code);
        const auto found = p.FindName2Code(c.list, c.name, c.sub, c.reverse);
        EXPECT_EQ(found.has_value(), c.code != kNone);
    }
    EXPECT_EQ(p.GetCode2Name(136, 73), "");
    EXPECT_EQ(p.GetCode2Name(136, 82), "");
    EXPECT_EQ(p.GetCode2Name(136, 0), "その他");
    EXPECT_EQ(p.GetCode2Name(136, 85), "工業地（流通業務）");
    EXPECT_EQ(p.GetPubCodeCnt(9), 2);
    EXPECT_EQ(p.GetPubCodeCnt(136), 38);
    // 51 is a CodeKbn of rows inside list 136 (see Rows(136)[0] below), not a list of its own in
    // this class.
    EXPECT_EQ(p.GetPubCodeCnt(51), 0);
    // As in the unified lists, an empty text is looked up like any other and meets a row without a
    // report text.
    EXPECT_EQ(p.GetHyoka2Code(136, ""), 11);
    EXPECT_EQ(p.GetKanpo2Code(9, ""), 1);
    EXPECT_EQ(p.GetHyoka2Code(136, "林地"), 0);
    EXPECT_EQ(p.Rows(136)[0].CodeKbn, 51);
    EXPECT_EQ(p.Rows(136)[23].CodeKbn, 106);
    EXPECT_EQ(p.Rows(136)[23].ListName, "土地の種別");
    EXPECT_EQ(p.Rows(9)[0].ListName, "危険嫌悪施設有無");
}

TEST_F(UniCodes, PublicFormatList9FromTheMasterFolder) {
    core::folders().PubCodeLoadFolder = dir.file("MST");
    {
        clsPubCode2013 missing;  // no MST_009_00.MDB: built in
        EXPECT_EQ(missing.GetPubCodeCnt(9), 2);
    }
    // Made by hand because no list has been written to this folder yet.
    std::filesystem::create_directories(dir.file("MST"));
    {
        auto db = dao::Database::create(dir.file("MST/MST_009_00.MDB"));
        dao::TableDef t;
        t.name = "マスタ";
        t.fields = {dao::FieldDef::of("行番号", dao::DataType::Double), dao::FieldDef::of("コード", dao::DataType::Double),
                    dao::FieldDef::text("内容", 50)};
        t.indexes = {dao::IndexDef{"IDX1", {"行番号"}, true, true}};
        db.createTable(t);
        // Row 2 goes in before row 1, so reading in insertion order would put 無し first. 不明 stands
        // after the empty text and is left out.
        db.execute("INSERT INTO マスタ VALUES (2, 0, '無し'), (1, 1, 'あり'), (3, 5, ''), (4, 9, '不明')");
    }
    clsPubCode2013 p;
    ASSERT_EQ(p.GetPubCodeCnt(9), 2);  // in 行番号 order, up to the empty 内容
    // The built-in list 9 has two rows as well, so the count alone cannot show which source was
    // used; あり, where the built-in list says 有, does.
    EXPECT_EQ(p.GetNo2Name(9, 1), "あり");
    EXPECT_EQ(p.GetNo2Code(9, 2), 0);
    EXPECT_EQ(p.Rows(9)[0].HyokaText, "");
    EXPECT_EQ(p.GetPubCodeCnt(136), 38);  // always built in
}
