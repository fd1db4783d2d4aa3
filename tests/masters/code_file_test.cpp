// The code file Code.Ini and the look-ups of MduCode: the file written from the built-in lists,
// read back as the user left it, damaged sections replaced by the built-in lists with one message;
// era dates; prefecture names from the prefecture master.
#include <filesystem>
#include <sys/stat.h>

#include "fixture.h"
#include "masters/codes/builtin_lists.h"
#include "masters/codes/mdu_code.h"
#include "masters/prefecture_masters.h"
#include "platform/dao/database.h"
#include "platform/profile/ini_file.h"
#include "platform/text/cp932.h"

using masters_test::MastersTest;
using namespace std::string_literals;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// The code lists are shared by the whole program and would carry over from test to test, so they
// are emptied before and after each one.
class CodeFile : public MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        MduCode::ClearAll();
    }
    void TearDown() override {
        // Clears the lists before the base fixture takes its own set-up down.
        MduCode::ClearAll();
        MastersTest::TearDown();
    }
    std::string path() const { return dir.file("Code.Ini"); }
    // Replaces a section of the file by raw CP932 lines (nullptr: the section goes).
    void replaceSection(const std::string& section, const char* cp932Lines) {
        // Works on raw bytes, so that a test can write lines which are not valid Shift-JIS.
        std::string bytes = readFile(path());
        const std::string head = "[" + text::toCp932(section) + "]\r\n";
        std::size_t a = bytes.find(head);
        ASSERT_NE(a, std::string::npos);
        std::size_t b = bytes.find("\r\n[", a + head.size());
        // The section runs to the line end before the next heading. The two added bytes are that
        // CR LF, which belongs to the section; the last section runs to the end of the file.
        b = b == std::string::npos ? bytes.size() : b + 2;
        // An empty string keeps the heading and makes an empty section, while nullptr takes the
        // heading away too. The loader treats the two differently.
        bytes.replace(a, b - a, cp932Lines ? head + cp932Lines : std::string());
        writeFile(path(), bytes);
    }
};

}  // namespace

TEST_F(CodeFile, FirstLoadWritesEveryBuiltInListInOrderAndLeavesTheFileAfterwards) {
    MduCode::LoadCodeIni(0);
    const std::string bytes = readFile(path());
    // Shift-JIS, CR LF, the lines as the lists give them.
    const std::string start = text::toCp932("[資格]\r\n1,不動産鑑定士\r\n2,不動産鑑定士補\r\n");
    EXPECT_EQ(bytes.substr(0, start.size()), start);
    // Lines of this list have three fields, a factor group between code and text.
    EXPECT_NE(bytes.find(text::toCp932("\r\n1111,街路,道路の系統・連続性\r\n")), std::string::npos);
    // 85 sections in writing order; none for lists 40 and 41.
    const auto sections = profile::sectionNames(path());
    ASSERT_EQ(sections.size(), 85u);
    // Compares the order as well as the names, since the sections must stand in the file as the
    // built-in lists are numbered for writing.
    for (int i = 0; i < 85; ++i) EXPECT_EQ(sections[i], masters::codes::codeFileListAt(i).section) << i;
    EXPECT_EQ(sections[25], "宅地－個別要因");
    EXPECT_EQ(sections.back(), "CODE_JIREICODE106");

    // A second run reads the file as it stands.
    struct stat before {};
    ::stat(path().c_str(), &before);
    // Empties the lists in memory, so that the texts checked below can only come from the second
    // load.
    MduCode::ClearAll();
    MduCode::LoadCodeIni(0);
    // The same bytes as before: loading an existing file does not rewrite it.
    EXPECT_EQ(readFile(path()), bytes);
    EXPECT_EQ(MduCode::CodeText(4, "3"), "長方形");
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(CodeFile, CodeToText) {
    MduCode::LoadCodeIni(0);
    // Codes are compared as text, not as numbers: list 3 knows "00" but not "0", and a blank
    // before or after the 3 finds nothing. An unknown code or list gives an empty text and no
    // message.
    struct Case {
        int list;
        const char* code;
        const char* text;
    } cases[] = {
        {3, "00", "住宅地"},      {3, "0", ""},            {3, "20", "林地"},
        {16, "9", "都市計画区域外"}, {16, "4", "都市計画区域外"}, {52, "1", "更地"},
        {54, "2", "売急ぎ"},      {51, "00", "その他"},    {51, "0", ""},
        {82, "3", "他"},          {83, "4", "普通"},       {84, "7", "無道路地"},
        {88, "2", "平成"},        {89, "0", "不詳"},       {91, "9", "非公開"},
        {4, " 3", ""},            {4, "3 ", ""},           {999, "1", ""},
        {40, "1", ""},            {1000, "1111", ""},      {106, "85", ""},  // 1000 and 106 not loaded by 0
    };
    for (const auto& c : cases) EXPECT_EQ(MduCode::CodeText(c.list, c.code), c.text) << c.list << " " << c.code;

    // Lists 1000 and 106 are loaded by their own number, which is why they were still empty in the
    // table above.
    MduCode::LoadCodeIni(1000);
    EXPECT_EQ(MduCode::CodeText(1000, "1111"), "道路の系統・連続性");  // the factor group is not kept
    EXPECT_EQ(MduCode::CodeLists(1000).size(), 40u);
    MduCode::LoadCodeIni(106);
    EXPECT_EQ(MduCode::CodeText(106, "85"), "工業地（流通業務）");
    EXPECT_EQ(MduCode::CodeText(106, "0"), "その他");
    EXPECT_EQ(MduCode::CodeLists(106).size(), 20u);
}

TEST_F(CodeFile, TextToCode) {
    MduCode::LoadCodeIni(0);
    // CodeOfText returns 0 both for the code "00" and for a text it does not find. FindCodeOfText
    // tells the two apart: 住宅地 gives "00", 楕円 gives no value.
    struct Case {
        int list;
        const char* text;
        int code;
        const char* codeText;  // nullptr: no row holds the text
        bool has;
    } cases[] = {
        {3, "住宅地", 0, "00", true},
        {3, "林地", 20, "20", true},
        {16, "都市計画区域外", 4, "4", true},  // the first of the two rows
        {4, "記載無し", 0, "0", true},
        {4, "楕円", 0, nullptr, false},
        {4, " 台形 ", 0, nullptr, true},       // HasText compares without blanks, CodeOfText exactly
        {99, "有", 0, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.list) + " " + c.text);
        EXPECT_EQ(MduCode::CodeOfText(c.list, c.text), c.code);
        const auto found = MduCode::FindCodeOfText(c.list, c.text);
        if (c.codeText) {
            // Stops before the next line would read a value that is not there.
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(*found, c.codeText);
        } else {
            EXPECT_FALSE(found.has_value());
        }
        EXPECT_EQ(MduCode::HasText(c.list, c.text), c.has);
    }
}

TEST_F(CodeFile, EditsInTheFileAreWhatTheListsHold) {
    MduCode::LoadCodeIni(0);
    // Drops messages from the first load, so the check for an empty list further down covers the
    // edited file.
    ui.clearMessages();
    replaceSection("形状", text::toCp932("1,まる\r\n 2 , 四角, 角丸 \r\n").c_str());
    replaceSection("方位", "");  // emptied on purpose: the list is empty
    // Loading again is enough to take over the edits; the lists need not be cleared first.
    MduCode::LoadCodeIni(0);
    EXPECT_EQ(MduCode::CodeText(4, "1"), "まる");
    // Blanks at the ends of the whole line go, those beside the comma stay. The code of this line
    // is therefore "2 " with its blank, and "2" alone would not find it.
    EXPECT_EQ(MduCode::CodeText(4, "2 "), " 四角, 角丸");  // blanks inside stay; the rest after the first comma is text
    EXPECT_EQ(MduCode::CodeText(4, "3"), "");
    EXPECT_TRUE(MduCode::CodeLists(7).empty());
    EXPECT_TRUE(ui.messages().empty());

    // A list added by hand to one of the two sections without built-in contents.
    std::string bytes = readFile(path());
    // The new section is added at the end of the file, and its place there does not matter for the
    // look-up.
    bytes += text::toCp932("[区域区分事例]\r\n1,市街化\r\n");
    writeFile(path(), bytes);
    MduCode::LoadCodeIni(40);
    EXPECT_EQ(MduCode::CodeText(40, "1"), "市街化");
}

TEST_F(CodeFile, DamagedSectionsFallBackToTheBuiltInListsWithOneMessage) {
    MduCode::LoadCodeIni(0);
    replaceSection("資格", nullptr);                                                  // missing
    replaceSection("役職", "1,\x82\xA0\r\n2,\xFF\xFE\r\n");                           // not Shift-JIS
    replaceSection("形状", text::toCp932("1,正方形\r\n1,まる\r\n").c_str());          // duplicate code
    replaceSection("平坦", text::toCp932("1,平坦\r\n0\r\n").c_str());                // a line without its text
    std::string huge;
    // The lines add up to 66,890 bytes: 13 for each besides the digits of its number.
    for (int i = 0; i < 4000; ++i) huge += std::to_string(i) + ",0123456789\r\n";
    replaceSection("構造", huge.c_str());                                              // beyond the section buffer
    // Without this the right texts could be left over from the first load and would prove nothing
    // about the fallback.
    MduCode::ClearAll();
    // One answer is prepared for five damaged sections, so a message for each section would not be
    // covered.
    ui.answerMsgBox("コードファイルの一部が正しく読めないため、組み込みの内容を使います。", forms::vbOK);
    MduCode::LoadCodeIni(0);
    const std::string msg = ui.lastMessage();
    for (const char* expected : {"[資格] 区分がありません。", "[役職] Shift-JIS として読めない文字があります（2行目）。",
                             "[形状] コード「1」が重複しています（2行目）。", "[平坦] 「,」で区切られた項目が足りません（2行目）。",
                             "[構造] 区分が長すぎます"})
        EXPECT_NE(msg.find(expected), std::string::npos) << expected;
    EXPECT_EQ(MduCode::CodeText(1, "2"), "不動産鑑定士補");
    EXPECT_EQ(MduCode::CodeText(2, "1"), "代表幹事");
    EXPECT_EQ(MduCode::CodeText(4, "1"), "正方形");
    // One bad line replaces the whole list: 形状 has its nine built-in rows again, not the sound
    // line plus the rest.
    EXPECT_EQ(MduCode::CodeLists(4).size(), 9u);
    EXPECT_EQ(MduCode::CodeText(5, "0"), "その他");
    EXPECT_EQ(MduCode::CodeLists(6).size(), 7u);
    EXPECT_EQ(MduCode::CodeText(7, "1"), "東");  // sound lists are read as usual
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(CodeFile, AProgramFolderThatCannotBeWrittenGivesTheBuiltInLists) {
    // The folder does not exist, so the code file can be neither read nor written. The lists are
    // filled all the same, and the user sees no message.
    core::folders().ProgramFolder = dir.file("missing/folder");
    MduCode::LoadCodeIni(0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing/folder/Code.Ini")));
    EXPECT_EQ(MduCode::CodeText(3, "00"), "住宅地");
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(CodeFile, ReleasingAndUnknownNumbers) {
    MduCode::LoadCodeIni(0);
    MduCode::LoadCodeIni(100);
    MduCode::ClearCodeLists(0);
    EXPECT_EQ(MduCode::CodeText(4, "1"), "");
    EXPECT_EQ(MduCode::CodeText(82, "1"), "");
    EXPECT_EQ(MduCode::CodeText(100, "1"), "住宅");  // 0 releases 1 to 98 only
    // Leaves list 100 empty, whatever its name suggests; LoadCodeIni is the call that fills a list
    // from the file.
    MduCode::LoadCodeLists(100);
    EXPECT_EQ(MduCode::CodeText(100, "1"), "");
    MduCode::LoadCodeIni(4);
    MduCode::LoadCodeIni(26);  // no such list: nothing changes
    EXPECT_EQ(MduCode::CodeText(4, "1"), "正方形");
    // The upper bound equals the number of rows, nine for this list, and not the last index of the
    // vector.
    EXPECT_EQ(MduCode::ListUpperBound(MduCode::CodeLists(4)), 9);
    // List 41 has no built-in contents but still counts as known, unlike 26, which has no section
    // at all.
    EXPECT_TRUE(MduCode::IsKnownList(41));
    EXPECT_FALSE(MduCode::IsKnownList(26));
    EXPECT_EQ(MduCode::SectionName(82), "CODE_JIREICODE82");
}

TEST_F(CodeFile, ParsingASection) {
    // The first line decides the fields; the last field keeps any further comma.
    std::vector<MduCode::CodeListRow> rows;
    // Lines are separated by NUL characters. The s suffix keeps what follows the first one, and
    // the literal is split after each \0 because a digit right behind it would be read as part of
    // the escape.
    MduCode::ParseCodeSection("1,a\0" "2,c,d\0" "3"s, rows);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Text, "a");
    EXPECT_EQ(rows[1].Text, "c,d");
    // A line without a comma is all code and has an empty text.
    EXPECT_EQ(rows[2].Code, "3");
    EXPECT_EQ(rows[2].Text, "");
    MduCode::ParseCodeSection("1111,g,t\0" "1112,g,u,v\0" "1113,g"s, rows);
    ASSERT_EQ(rows.size(), 3u);
    // The first line has three fields, so the middle one is dropped in all of them. The third line
    // has just two, and its text is empty rather than g.
    EXPECT_EQ(rows[0].Code, "1111");
    EXPECT_EQ(rows[0].Text, "t");
    EXPECT_EQ(rows[1].Text, "u,v");
    EXPECT_EQ(rows[2].Text, "");
    // The rows are replaced, not added to, so empty input also removes those of the call before.
    MduCode::ParseCodeSection("", rows);
    EXPECT_TRUE(rows.empty());
}

TEST_F(CodeFile, SplittingAndJoiningEraDates) {
    MduCode::LoadCodeIni(1);
    ASSERT_EQ(MduCode::EraUpperBound(MduCode::EraTable()), 4);
    // The threshold is the last day before the era and not its first: 20190430 still belongs to
    // 平成, 20190501 is the first day of 令和.
    EXPECT_EQ(MduCode::EraTable()[0].Threshold, 19120729);
    EXPECT_EQ(MduCode::EraTable()[3].Threshold, 20190430);
    struct Case {
        const char* seireki;
        const char* era;
        const char* wareki;
        int eraStart;  // 0: left as it was
    } cases[] = {
        {"19890107", "昭和", "640107", 19261224}, {"19890108", "平成", "010108", 19890107},
        {"20190430", "平成", "310430", 19890107}, {"20190501", "令和", "010501", 20190430},
        {"19261224", "大正", "151224", 19120729}, {"19120729", "", "000729", 0},
        {"198901", "", "0001", 0},                {"", "", "00", 0},
        {"２０１９０５０１", "", "00０５０１", 0},
    };
    for (const auto& c : cases) {
        MduCode::WarekiParts p;
        p.SeirekiDate = c.seireki;
        // Filled beforehand, so that an era which is not found must be cleared actively.
        p.Era = "x";
        MduCode::SplitEraDate(p);
        EXPECT_EQ(p.Era, c.era) << c.seireki;
        // The year is the difference to the era's first year plus 1: 1989 - 1926 + 1 = 64 gives
        // 640107. Without an era the year is 00, followed by whatever stands from the fifth
        // character on, so 198901 gives 0001.
        EXPECT_EQ(p.WarekiDate, c.wareki) << c.seireki;
        EXPECT_EQ(p.EraStart, c.eraStart) << c.seireki;
        if (*c.era) {
            // Joining needs an era from the table, so the way back is tested just for dates where
            // one was found.
            MduCode::JoinEraDate(p);
            EXPECT_EQ(p.SeirekiDate, c.seireki);
        }
    }
    MduCode::WarekiParts p;
    p.Era = "明治";
    p.WarekiDate = "010101";
    // An era outside the table gives an empty date, and so does a known era with fewer than six
    // digits, as in the next case.
    MduCode::JoinEraDate(p);
    EXPECT_EQ(p.SeirekiDate, "");
    p.Era = "令和";
    p.WarekiDate = "0101";
    MduCode::JoinEraDate(p);
    EXPECT_EQ(p.SeirekiDate, "");
}

TEST_F(CodeFile, PrefectureNamesFromThePrefectureMaster) {
    // The look-up does not load the table by itself; before LoadPrefectureNames it finds nothing.
    EXPECT_EQ(MduCode::PrefectureName("13"), "");  // nothing loaded yet
    MduCode::LoadPrefectureNames();
    ASSERT_EQ(MduCode::PrefectureTable().size(), 47u);
    // Unlike the code lists, prefecture codes are compared as numbers: "013" and " 13" both find
    // 13. Codes without a prefecture, such as 0, 48 or 40101, give an empty name.
    struct Case {
        const char* code;
        const char* name;
    } cases[] = {{"13", "東京都"}, {"013", "東京都"}, {" 13", "東京都"}, {"01", "北海道"},
                 {"47", "沖縄県"}, {"48", ""},      {"", ""},         {"0", ""}, {"40101", ""}};
    for (const auto& c : cases) EXPECT_EQ(MduCode::PrefectureName(c.code), c.name) << c.code;

    // A row with a blank name takes no place in the table.
    {
        auto db = dao::Database::open(masters::prefectureMasterPath(2));
        db.execute("UPDATE マスタ SET 内容 = '  ' WHERE コード = 1");
    }
    // The names are held in memory, so the change in the database shows only after loading again.
    MduCode::LoadPrefectureNames();
    ASSERT_EQ(MduCode::PrefectureTable().size(), 46u);
    // With prefecture 1 gone the table starts with 青森県. Positions are therefore not codes, and the
    // code is stored without a leading zero.
    EXPECT_EQ(MduCode::PrefectureTable()[0].Code, "2");
    EXPECT_EQ(MduCode::PrefectureName("1"), "");
    EXPECT_EQ(MduCode::PrefectureName("2"), "青森県");
}
