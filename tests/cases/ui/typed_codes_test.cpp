// What a word typed into a coded box stores, on every card whose boxes keep a code beside their
// word (rental, direct-method, development and the three transaction cards): for every box whose
// list a pick takes a code from, the code a typed word keeps is the code a pick of that word keeps;
// a word the list does not hold keeps no code (the transaction cards' appraiser code box, which
// takes a typed code of its own, keeps what it holds); and a card loaded and left untouched keeps
// the codes it loaded.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cases/case_state.h"
#include "cases/development/Qv_SO_Z01.h"
#include "cases/store_cards.h"
#include "cases/transaction_card.h"
#include "cases/ui/Qv_SO_S01.h"
#include "cases/ui/Qv_SO_S05.h"
#include "cases/ui/SO_T01_1.h"
#include "cases/ui/SO_T02_1.h"
#include "cases/ui/SO_T03_1.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "masters/codes/code_databases.h"
#include "masters/pick_rows.h"
#include "masters/ui/frmListBox_KAN.h"
#include "platform/dao/database.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/headless.h"
#include "platform/forms/toolbar.h"
#include "support/case_folders.h"
#include "support/temp_dir.h"

namespace {

// Where a card keeps the code of a box: a cell of its code table, or (the transaction cards) the
// number box beside the word.
struct CodeCell {
    double* cell = nullptr;
    forms::NumberBox* box = nullptr;
    explicit operator bool() const { return cell || box; }
    double get() const { return cell ? *cell : box->value(); }
    void set(double v) const {
        if (cell) *cell = v;
        else box->setValue(v);
    }
};

// A card of the table: how it is loaded and shown, its text arrays (with the code page each keeps),
// where it keeps the code of a box (none: the box keeps no code) and the flag its store raises while
// it fills the card.
struct CodedCard {
    const char* name;
    std::function<forms::Form&(forms::HeadlessUi&)> open;
    std::vector<std::pair<const char*, int>> arrays;
    std::function<CodeCell(forms::Form&, int page, int index)> code;
    bool& (*storeLoading)();
    bool unmatchedKeepsCode = false;
};

CodeCell flatCode(cases::TextCodeTable& t, int page, int index) { return {&t(index, page), nullptr}; }

template <class Card>
CodedCard transactionCard(const char* name, int viewingText, int viewingCode, bool& (*storeLoading)()) {
    return {name,
            [](forms::HeadlessUi& ui) -> forms::Form& {
                auto& c = ui.load<Card>();
                c.Disp(nullptr);
                c.SSActiveToolBars1.run("ID_閲覧情報ﾛｯｸ解除");
                return c;
            },
            {{"ImText1", 1}},
            [=](forms::Form& f, int, int index) {
                return index == viewingText ? CodeCell{nullptr, &static_cast<Card&>(f).ImNumber1[viewingCode]} : CodeCell{};
            },
            storeLoading, true};
}

const std::vector<CodedCard>& codedCards() {
    static const std::vector<CodedCard> cards = {
        {"Qv_SO_S05",
         [](forms::HeadlessUi& ui) -> forms::Form& {
             auto& c = ui.load<cases::ui::Qv_SO_S05>();
             c.Disp(nullptr, nullptr, 0);
             c.ImN_S05_1[2].setValue(13.0);
             return c;
         },
         {{"ImT_S05_1", 1}, {"ImT_S05_2", 2}},
         [](forms::Form&, int page, int index) { return flatCode(cases::caseState().TextCodesS05, page, index); },
         []() -> bool& { return cases::caseState().CardLoadingS05; }},
        {"Qv_SO_S01",
         [](forms::HeadlessUi& ui) -> forms::Form& {
             auto& c = ui.load<Qv_SO_S01>();
             c.Disp(nullptr, 0, 0);
             c.ImN_S01_1[2].setValue(13.0);
             return c;
         },
         {{"ImT_S01_1", 1}},
         [](forms::Form&, int page, int index) { return flatCode(cases::caseState().TextCodesS01, page, index); },
         []() -> bool& { return cases::caseState().CardLoadingS01; }},
        {"Qv_SO_Z01",
         [](forms::HeadlessUi& ui) -> forms::Form& {
             auto& c = ui.load<Qv_SO_Z01>();
             c.Disp(nullptr, 0);
             c.ImN_Z01_1[2].setValue(13.0);
             return c;
         },
         {{"ImT_Z01_1", 1}, {"ImT_Z01_2", 2}, {"ImT_Z01_3", 3}},
         [](forms::Form&, int page, int index) { return flatCode(cases::caseState().TextCodesZ01, page, index); },
         []() -> bool& { return cases::caseState().CardLoadingZ01; }},
        transactionCard<SO_T01_1>("SO_T01_1", 89, 70, []() -> bool& { return cases::caseState().CardLoadingT01; }),
        transactionCard<SO_T02_1>("SO_T02_1", 96, 68, []() -> bool& { return cases::caseState().CardLoadingT02; }),
        transactionCard<SO_T03_1>("SO_T03_1", 91, 57, []() -> bool& { return cases::caseState().CardLoadingT03; }),
    };
    return cards;
}

class TypedCodes : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::resetFileSettings();
        cases::resetCaseState();
        testing_support::prepareCaseFolders(dir);
        core::openFile().DefaultPrefectureCode = "13";
        QvGlobal::WriteIni("Calc", "Tochi", dir.file("0007/JireiOpt.ini"), "0");
        QvGlobal::WriteIni("Calc", "Tatemono", dir.file("0007/JireiOpt.ini"), "0");
        masters::codes::writeBaseCodeDatabases(dir.file("CODE"));
        master("MST_001.MDB", "内容", {{1925, "昭和"}, {1988, "平成"}, {2018, "令和"}});
        master("MST_005_13.MDB", "内容", {{3, "第三分科会"}, {4, "第四分科会"}});
        dao::Database db = dao::Database::create(dir.file("MST_KAN/MST_004_13.MDB"));
        db.createTable({"マスタ",
                        {dao::FieldDef::of("行番号", dao::DataType::Long), dao::FieldDef::text("評価員", 20),
                         dao::FieldDef::text("TEL", 15), dao::FieldDef::text("住所", 60), dao::FieldDef::text("自宅住所", 60),
                         dao::FieldDef::of("分科会コード", dao::DataType::Double), dao::FieldDef::of("コード", dao::DataType::Double)},
                        {}});
        db.execute("INSERT INTO マスタ VALUES (1, '鑑定太郎', '', '', '', 3, 41), (2, '鑑定花子', '', '', '', 4, 42)");
    }
    void TearDown() override {
        for (forms::Form* f : forms::loadedForms()) f->Unload();
        cases::releaseTransactionCards();
        cases::releaseStoreCards();
        core::resetContext();
        core::resetFileSettings();
        cases::resetCaseState();
    }
    void master(const char* file, const char* field, const std::vector<std::pair<double, std::string>>& rows) {
        dao::Database db = dao::Database::create(dir.file(std::string("MST_KAN/") + file));
        db.createTable({"マスタ",
                        {dao::FieldDef::of("行番号", dao::DataType::Long), dao::FieldDef::of("コード", dao::DataType::Double),
                         dao::FieldDef::text(field, 50)},
                        {}});
        int n = 0;
        for (const auto& [code, text] : rows)
            db.execute(std::string("INSERT INTO マスタ (行番号, コード, ") + field + ") VALUES (?, ?, ?)", {double(++n), code, text});
    }
public:
    static masters::ui::frmListBox_KAN* shownList() {
        for (forms::Form* f : forms::loadedForms())
            if (auto* l = dynamic_cast<masters::ui::frmListBox_KAN*>(f); l && l->isVisible() && l->List1.ListCount() > 0) return l;
        return nullptr;
    }

protected:
    testing_support::TempDir dir;
    forms::HeadlessUi ui;
};

// Parties the development card refuses as a source: a pick of them writes nothing.
bool refusedParty(const std::string& row) {
    for (const char* w : {"仲介", "造成業者", "公共団体", "借主", "貸主", "立会人", "袋地"})
        if (row.find(w) != std::string::npos) return true;
    return false;
}

// Every box of the card that keeps a code and whose list a pick takes one from: `check` gets the box,
// its code and the word and code of the first entry of its list whose pick writes a word.
void forEachCodedBox(const CodedCard& card, forms::Form& f,
                     const std::function<void(forms::TextBox&, const CodeCell&, const std::string&, double)>& check,
                     int& coded) {
    for (const auto& [array, page] : card.arrays)
        for (int i = 0; i <= 120; ++i) {
            auto* box = dynamic_cast<forms::TextBox*>(f.find(array, i));
            if (!box || !box->visible() || box->locked()) continue;
            const CodeCell code = card.code(f, page, i);
            if (!code) continue;
            std::string entry, word;
            for (int r = 0; word.empty(); ++r) {
                box->setFocus();
                auto* list = TypedCodes::shownList();
                if (!list || r >= list->List1.ListCount()) break;
                entry = list->List1.List(r);
                if (masters::rowCode(entry) == 0 || refusedParty(entry)) continue;
                list->List1.choose(r);
                word = box->text();
            }
            if (word.empty()) continue;
            SCOPED_TRACE(std::string(array) + "(" + std::to_string(i) + ") " + entry);
            ASSERT_NE(code.get(), 0);
            ++coded;
            check(*box, code, word, code.get());
        }
}

TEST_F(TypedCodes, AWordTypedKeepsTheCodeAPickOfItKeeps) {
    for (const CodedCard& card : codedCards()) {
        SCOPED_TRACE(card.name);
        forms::Form& f = card.open(ui);
        int coded = 0;
        forEachCodedBox(card, f, [&](forms::TextBox& box, const CodeCell& code, const std::string& word, double picked) {
            box.setFocus();
            box.type("");
            box.type(word);
            EXPECT_EQ(code.get(), picked) << word;
            box.type("X");
            if (box.holdsRefusedText()) {
                // An era box takes the eras of its list only: the card never hears of the word
                // it refuses and keeps the code; Escape gives the word up.
                EXPECT_EQ(code.get(), picked) << word;
                box.pressKey(forms::vbKeyEscape);
                EXPECT_EQ(box.text(), word);
            } else {
                EXPECT_EQ(code.get(), card.unmatchedKeepsCode ? picked : 0.0);
            }
            box.type("");
        }, coded);
        EXPECT_GT(coded, 0);
        f.Unload();
    }
    EXPECT_TRUE(ui.pending().empty());
}

// What the store puts into a card while it fills it is not the user's typing: a stored code stays
// as stored whatever its word, and so the untouched card saves what it loaded.
TEST_F(TypedCodes, ACardFilledByItsStoreKeepsTheStoredCodes) {
    for (const CodedCard& card : codedCards()) {
        SCOPED_TRACE(card.name);
        forms::Form& f = card.open(ui);
        int coded = 0;
        forEachCodedBox(card, f, [&](forms::TextBox& box, const CodeCell& code, const std::string& word, double) {
            card.storeLoading() = true;
            box.setText("");
            code.set(777);
            box.setText(word);
            card.storeLoading() = false;
            EXPECT_EQ(code.get(), 777) << word;
        }, coded);
        EXPECT_GT(coded, 0);
        f.Unload();
    }
    EXPECT_TRUE(ui.pending().empty());
}

}  // namespace
