// Case kinds: every label to its file and tables, the folder of the open valuation file, and the
// previous/next step of a card through its database.
#include <gtest/gtest.h>

#include "case_fixture.h"
#include "cases/case_kinds.h"
#include "cases/case_layouts.h"
#include "cases/transaction_databases.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "test_cards.h"

namespace {

using Sou_jirei::GetJireiFileName;
using Sou_jirei::SetJireiTables;

struct KindRow {
    const char* label;
    const char* file;
    const char* t1;
    const char* t2;
    const char* t3;
    const char* t4;  // nullptr: name 4 is not set by this kind
    int torihiki;
};

const KindRow kKinds[] = {
    {"取引事例(一般の標準地)", "SO_T01.MDB", "主テーブル", "文字テーブル", "実数テーブル", "メモテーブル", 11},
    {"取引事例(大規模工場用地)", "SO_T02.MDB", "主テーブル", "文字テーブル", "実数テーブル", "メモテーブル", 12},
    {"取引事例(ゴルフ場用地)", "SO_T03.MDB", "主テーブル", "文字テーブル", "実数テーブル", "メモテーブル", 13},
    {"(一般)純収益算定・直接法", "SO_S01.MDB", "主テーブル", "文字テーブル", "実数テーブル", "", 0},
    {"(一般)収益事例マスタ(間接法)", "SO_S02.MDB", "主テーブル", "文字テーブル", "実数テーブル", "", 0},
    {"(大規模工業用地)純収益算定・直接法", "SO_S03.MDB", "主テーブル", "文字テーブル", "実数テーブル", "", 0},
    {"(大規模工場用地)収益事例マスタ(間接法)", "SO_S04.MDB", "主テーブル", "文字テーブル", "実数テーブル", "", 0},
    {"(一般)公示地・基準地カード(住宅地・商業地)", "SO_K01.MDB", "主テーブル", "文字テーブル", "実数テーブル", "", 0},
    {"(一般)公示地・基準地カード(工業地)", "SO_K02.MDB", "主テーブル", "文字テーブル", "実数テーブル", "", 0},
    {"(大規模工業用地)公示地・基準地カード", "SO_K03.MDB", "主テーブル", "文字テーブル", "実数テーブル", "", 0},
    {"(ゴルフ場用地)公示地・基準地カード", "SO_K04.MDB", "主テーブル", "文字テーブル", "実数テーブル", "", 0},
    {"賃貸", "SO_S05.MDB", "賃貸事例１", "賃貸事例２", "賃貸事例３", "", 0},
    {"賃貸事例(公示)", "KO_S05.MDB", "賃貸事例１", "賃貸事例２", "賃貸事例３", "", 0},
    {"賃貸事例(調査)", "CO_S05.MDB", "賃貸事例１", "賃貸事例２", "賃貸事例３", "", 0},
    {"(新書式)純収益算定・直接法", "Qv_SO_S01.MDB", "直接法１", "直接法２", "直接法３", nullptr, 0},
    {"直接法(公示)", "KO_S01.MDB", "直接法１", "直接法２", "直接法３", nullptr, 0},
    {"直接法(調査)", "CO_S01.MDB", "直接法１", "直接法２", "直接法３", nullptr, 0},
    {"造成", "Qv_SO_Z01.MDB", "造成１", "造成２", "造成３", "造成補正", 0},
    {"造成事例(公示)", "KO_Z01.MDB", "造成１", "造成２", "造成３", "造成補正", 0},
    {"造成事例(調査)", "CO_Z01.MDB", "造成１", "造成２", "造成３", "造成補正", 0},
    {"取引事例(公示)", "KO_T01.MDB", "取引宅地１", "取引宅地２", "取引宅地３", "取引宅地補正", 0},
    {"取引事例(調査)", "CO_T01.MDB", "取引宅地１", "取引宅地２", "取引宅地３", "取引宅地補正", 0},
};

class CaseKindsTest : public CaseStoreTest {};

TEST_F(CaseKindsTest, EveryKindResolvesToItsFileAndTables) {
    EXPECT_EQ(cases::jireiKinds().size(), std::size(kKinds));
    for (const KindRow& k : kKinds) {
        SCOPED_TRACE(k.label);
        EXPECT_EQ(GetJireiFileName(k.label), k.file);
        EXPECT_EQ(Sou_jirei::GetTorihikiKindNo(k.label), k.torihiki);
        EXPECT_EQ(Sou_jirei::IsTorihikiKind(k.label), k.torihiki);
        // A marker in name 4 shows whether the kind sets it.
        cases::caseState().JireiTableNames[4] = "前回";
        SetJireiTables(k.label);
        const auto& n = cases::caseState().JireiTableNames;
        EXPECT_EQ(n[1], k.t1);
        EXPECT_EQ(n[2], k.t2);
        EXPECT_EQ(n[3], k.t3);
        EXPECT_EQ(n[4], k.t4 ? k.t4 : "前回");
        EXPECT_EQ(Sou_jirei::GetJireiTableName(k.label, 1), k.t1);
        EXPECT_EQ(Sou_jirei::GetJireiTableName(k.label, 3), k.t3);
        EXPECT_EQ(Sou_jirei::GetJireiTableName(k.label, 5), "");
        EXPECT_EQ(Sou_jirei::GetJireiTableName(k.label, 0), "");
    }
}

TEST_F(CaseKindsTest, UnknownLabelsChangeNothingButTheSearchColumns) {
    SetJireiTables("造成");
    auto& st = cases::caseState();
    st.SearchColumnFirst = 9;
    st.SearchColumnLast = 9;
    // Full-width parentheses, a near miss in 工業/工場, and the empty text are no kinds.
    for (const char* label : {"取引事例（一般の標準地）", "(大規模工場用地)純収益算定・直接法", "", "SO_T01"}) {
        SCOPED_TRACE(label);
        EXPECT_EQ(GetJireiFileName(label), "");
        EXPECT_EQ(Sou_jirei::GetTorihikiKindNo(label), 0);
        SetJireiTables(label);
        EXPECT_EQ(st.JireiTableNames[1], "造成１");
        EXPECT_EQ(st.JireiTableNames[4], "造成補正");
        EXPECT_EQ(st.SearchColumnFirst, 1);
        EXPECT_EQ(st.SearchColumnLast, 5);
    }
}

TEST_F(CaseKindsTest, FolderOfTheOpenFile) {
    struct Case {
        std::string root;
        int number;
        std::string folder;
    };
    for (const Case& c : {Case{"/data/root", 12, "/data/root/0012"}, Case{"/data/root/", 12, "/data/root/0012"},
                          Case{"/data/root", 12345, "/data/root/12345"}, Case{"/data/root", 7, "/data/root/0007"}}) {
        core::folders().ValuationRootFolder = c.root;
        core::openFile().CurrentFileNumber = c.number;
        EXPECT_EQ(Sou_jirei::GetYearDataPath(), c.folder);
    }
    EXPECT_EQ(Sou_jirei::GetSoFilePath(""), "");
    EXPECT_EQ(Sou_jirei::GetSoFilePath("T01.MDB"), "/data/root/0007/SO_T01.MDB");
    EXPECT_EQ(cases::CardDatabaseFile("SO_K03_1"), "SO_K03.MDB");
    EXPECT_EQ(cases::CardDatabaseFile("Qv_SO_S05"), "");
}

// Stepping through three cases of SO_T01.MDB on a card.
class StepCardTest : public CaseStoreTest {
protected:
    void SetUp() override {
        CaseStoreTest::SetUp();
        Sou_jirei::CreateT01Database(inFile("SO_T01.MDB"));
        auto db = dao::Database::open(inFile("SO_T01.MDB"));
        for (auto [n, no] : {std::pair{"A", 1.0}, {"A", 2.0}, {"B", 1.0}})
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号) VALUES (?, ?)", {n, no});
    }
    // Steps from (name, number) and answers the key the card shows afterwards.
    std::pair<std::string, double> step(const std::string& name, double number, const char* direction) {
        std::string n = name;
        double no = number;
        card.ImT1[0].setText(name);
        card.ImN1[0].setValue(number);
        Sou_jirei::StepCardCase(card, n, no, direction);
        EXPECT_EQ(card.ImT1[0].text(), n);
        EXPECT_EQ(card.ImN1[0].value(), no);
        return {n, no};
    }
    forms::HeadlessUi ui;
    GeneralCardForm& card = ui.load<GeneralCardForm>();
};

TEST_F(StepCardTest, StepsInKeyOrder) {
    using P = std::pair<std::string, double>;
    EXPECT_EQ(step("A", 1, "Load_Next"), (P{"A", 2}));
    EXPECT_EQ(step("A", 2, "Load_Next"), (P{"B", 1}));
    EXPECT_EQ(step("B", 1, "LOAD_BACK"), (P{"A", 2}));
    // An empty key starts at the first case either way.
    EXPECT_EQ(step("", 0, "Load_Next"), (P{"A", 1}));
    EXPECT_EQ(step("", 0, "LOAD_BACK"), (P{"A", 1}));
    // An unsaved key: next goes to the last case, previous to the first.
    EXPECT_EQ(step("Z", 9, "Load_Next"), (P{"B", 1}));
    EXPECT_EQ(step("Z", 9, "LOAD_BACK"), (P{"A", 1}));
    // Keys compare as the index does: width and letter case do not count.
    EXPECT_EQ(step("ａ", 1, "Load_Next"), (P{"A", 2}));
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(StepCardTest, EndsOfTheFileKeepTheKeyAndSaySo) {
    ui.answerMsgBox("最初のデータです。", forms::vbOK);
    EXPECT_EQ(step("A", 1, "LOAD_BACK"), (std::pair<std::string, double>{"A", 1}));
    ui.answerMsgBox("最後のデータです。", forms::vbOK);
    EXPECT_EQ(step("B", 1, "Load_Next"), (std::pair<std::string, double>{"B", 1}));
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(StepCardTest, MissingOrEmptyFileChangesNothing) {
    {
        auto db = dao::Database::open(inFile("SO_T01.MDB"));
        dao::LettingGo go;  // the test lays the file as it wants it
        db.execute("DELETE FROM 主テーブル");
    }
    std::string n = "X";
    double no = 3;
    card.ImT1[0].setText("X");
    Sou_jirei::StepCardCase(card, n, no, "Load_Next");
    EXPECT_EQ(n, "X");
    EXPECT_TRUE(ui.messages().empty());

    GeneralCardForm& golf = ui.load<GeneralCardForm>("SO_T03_1");
    ui.answerMsgBox("ファイルが存在しません。", forms::vbOK);
    Sou_jirei::StepCardCase(golf, n, no, "Load_Next");
    EXPECT_EQ(n, "X");
    EXPECT_EQ(core::openFile().CurrentMdbPath, inFile("SO_T03.MDB"));
    EXPECT_TRUE(ui.pending().empty());
}

}  // namespace
