/*
 * Carries a development case between the input card and its record in the Z01 database. Tables of
 * bindings pair fields with boxes, and fillFromCase and caseFromCard walk the same tables in
 * opposite directions, so a field added to one side has to be handled on the other. LoadZ01 first
 * saves the case being left, then takes the new key from the card, clears and fills the card and
 * recalculates; SaveZ01 reads the card back under the key held in the shared case state. Under a
 * batch run both use the path and key already set there. ClearZ01Card gives the empty state that
 * loading starts from.
 */
#include "cases/development_cases.h"

#include <vector>

#include "cases/card_clear.h"
#include "cases/case_kinds.h"
#include "cases/flat_card_store.h"
#include "cases/flat_cards.h"
#include "cases/flat_layouts.h"
#include "cases/flat_store.h"
#include "cases/time_adjustment.h"
#include "cases/transaction_cases.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/common/kelmar_address.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "store/creator.h"

namespace cases {

// Declared ahead because caseFromCard, inside the unnamed namespace, uses it before its
// definition.
const std::vector<TextBinding>& developmentOtherTextBoxes();

namespace {

constexpr const char* kFile = "Qv_SO_Z01.MDB";

const std::vector<NumberGroup>& developmentNumberGroups() {
    // The first group starts at 1: ImN_Z01_1(0) holds the case number, which belongs to the key
    // and is handled apart.
    static const std::vector<NumberGroup> g = {{1, "ImN_Z01_1", 1, 45}, {2, "ImN_Z01_2", 0, 8}, {3, "ImN_Z01_3", 0, 16},
                                               {4, "ImN_Z01_4", 0, 15}, {5, "ImN_Z01_5", 0, 16}};
    return g;
}

const std::vector<CodeGroup> kCodes = {{1, 1, 30}, {2, 0, 25}, {3, 0, 24}};

// The cost grids: item-name field base, rows with a name, rows with amounts.
struct CostGrid {
    const char* itemField;
    int namedRows;
    int rows;
};
// Rows past the named ones hold worked sums without an item name: two in the first and third grid,
// four in the second, whose last two join the first grid's sums to its own. The counts must agree
// with kItemRows and kLastRow of DevelopmentCost and with the arrays in ClearZ01Card.
constexpr CostGrid kGrids[] = {{"直接項目", 12, 14}, {"間接項目", 9, 13}, {"付帯項目", 7, 9}};

// Field names carry full-width digits, converted one by one: base "直接項目" with 12 gives "直接項目１２".
std::string itemField(const char* base, int n) {
    static const char* const digits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    std::string s = base;
    for (char ch : std::to_string(n)) s += digits[ch - '0'];
    return s;
}

// Null when the card lacks the control or it is no grid, so callers test the result.
forms::Grid* costGrid(forms::Form& card, int g) { return dynamic_cast<forms::Grid*>(card.find("vaSpread_Z01_4", g)); }

// Grid 1, row 12, column 3 gives 2000 + 120 + 3 = 2123. The cells share group 4 with the boxes of
// ImN_Z01_4; the lowest cell number is 1012, well above that array's last index 15, so the two
// cannot collide. Stored cases are found by these numbers, so the formula must stay as it is.
double cellNumber(int g, int row, int col) { return 1000.0 * (g + 1) + 10 * row + col; }

// Side texts: ImT_Z01_4(0..5) <-> 造成標準内容１-３, 付帯標準内容１-３.
std::string sideField(int i) { return itemField(i < 3 ? "造成標準内容" : "付帯標準内容", i % 3 + 1); }

void fillFromCase(DevelopmentCard& dc, const FlatCase& c, int addressFlag) {
    forms::Form& card = dc.cardForm();
    setFlatText(card, "ImT_Z01_1", 0, c.key.name);
    setFlatNumber(card, "ImN_Z01_1", 0, c.key.number);
    // Sets a pair of option buttons from one stored number. Both are switched off first; a null
    // picks the first button, and a number that matches neither value leaves both off. For
    // "事例区分公開" a stored 9 switches on button 3, a 0 button 2.
    auto pair = [&](const char* field, int first, double firstValue, double secondValue) {
        setFlatOption(card, "SSOption_Z01_1", first, false);
        setFlatOption(card, "SSOption_Z01_1", first + 1, false);
        const dao::Variant v = c.field(field);
        const double x = v.isNull() ? firstValue : KELMAR::NullToZero(v).toDouble();
        if (x == firstValue) setFlatOption(card, "SSOption_Z01_1", first, true);
        else if (x == secondValue) setFlatOption(card, "SSOption_Z01_1", first + 1, true);
    };
    pair("一般大規模区分", 4, 0, 1);
    pair("事例区分公開", 2, 0, 9);
    putTexts(card, developmentTextBindings(), c, true);
    if (c.fields.count("所在地番")) {
        std::string location = c.text("所在地番", true);
        // Drops leading spaces; a text of nothing but spaces becomes empty, since the search then
        // finds no position to stop at.
        location.erase(0, location.find_first_not_of(' ') == std::string::npos ? location.size()
                                                                                : location.find_first_not_of(' '));
        setFlatText(card, "ImT_Z01_1", 6, location);
        // Box 31 is also bound to "印刷用所在", so this must come after putTexts to replace the stored
        // text with the location stripped of its lot number.
        if (addressFlag == -1) setFlatText(card, "ImT_Z01_1", 31, KELMAR::StripLotNumber(location));
    }
    if (c.fields.count("街路接面道路"))
        if (auto* check = dynamic_cast<forms::CheckBox*>(card.find("SSCheck_Z01_2")))
            check->setValue(KELMAR::NullToZero(c.field("街路接面道路")).toDouble() == 1 ? 1 : 0);
    for (int g = 0; g < 3; ++g)
        if (forms::Grid* grid = costGrid(card, g))
            for (int r = 1; r <= kGrids[g].namedRows; ++r) {
                const std::string field = itemField(kGrids[g].itemField, r);
                // A field the record does not have leaves the cell as it was, which after a load
                // is the cleared state.
                if (c.fields.count(field)) grid->SetText(1, r, c.text(field, true));
            }
    if (c.side)
        for (int i = 0; i < 6; ++i) {
            auto it = c.side->find(sideField(i));
            if (it != c.side->end()) {
                std::string t = KELMAR::NullToText(it->second).toText();
                // Cuts trailing spaces, and the whole text when it holds nothing else.
                t.erase(t.find_last_not_of(' ') == std::string::npos ? 0 : t.find_last_not_of(' ') + 1);
                setFlatText(card, "ImT_Z01_4", i, t);
            }
        }
    putNumbers(card, developmentNumberGroups(), c);
    for (int g = 0; g < 3; ++g)
        if (forms::Grid* grid = costGrid(card, g))
            for (int r = 1; r <= kGrids[g].rows; ++r)
                for (int col = 2; col <= 3; ++col)
                    if (auto v = c.value(4, cellNumber(g, r, col))) grid->SetText(col, r, cellTextOf(*v));
    putCodes(caseState().TextCodesZ01, kCodes, c);
}

// Builds the record to be stored from the card, the reverse of fillFromCase. It is no pure read: a
// time adjustment in ImN_Z01_5(3) changes the card first. The names of the fields set go into
// written.
FlatCase caseFromCard(DevelopmentCard& dc, std::vector<std::string>& written) {
    forms::Form& card = dc.cardForm();
    // A time adjustment on the corrections panel stands for the acquisition price's own.
    if (double t = flatNumber(card, "ImN_Z01_5", 3); t != 0) {
        setFlatNumber(card, "ImN_Z01_1", 31, t);
        // The standardised land price n1[33] is worked out from n1[31], so without this call the
        // record would pair the new adjustment with the old price.
        dc.CalcZouseiCost();
    }
    checkTextsFitFields(card, developmentTextBindings(), developmentLayout());
    checkTextsFitFields(card, developmentOtherTextBoxes(), developmentLayout());
    FlatCase c;
    takeTexts(card, developmentTextBindings(), c, written);
    // Value and field name are recorded together, so a field set this way cannot be missing from
    // written.
    auto put = [&](const std::string& field, const dao::Variant& v) {
        c.fields[field] = v;
        written.push_back(field);
    };
    put("所在地番", flatText(card, "ImT_Z01_1", 6));
    // The numbers mirror the pairs in fillFromCase: button 5 is stored as 1 and button 3 as 9;
    // with the button off the field gets 0.
    put("一般大規模区分", flatOption(card, "SSOption_Z01_1", 5) ? 1 : 0);
    put("事例区分公開", flatOption(card, "SSOption_Z01_1", 3) ? 9 : 0);
    auto* check = dynamic_cast<forms::CheckBox*>(card.find("SSCheck_Z01_2"));
    put("街路接面道路", check && check->value() == 1 ? 1 : 0);
    for (int g = 0; g < 3; ++g) {
        forms::Grid* grid = costGrid(card, g);
        // A card without the grid stores empty names and, further down, zero amounts.
        for (int r = 1; r <= kGrids[g].namedRows; ++r)
            put(itemField(kGrids[g].itemField, r), grid ? grid->GetText(1, r) : std::string());
    }
    // The side texts are optional in a record and have to be created before the loop dereferences
    // them. A saved card thus carries the six texts even when they are empty.
    c.side.emplace();
    for (int i = 0; i < 6; ++i) (*c.side)[sideField(i)] = flatText(card, "ImT_Z01_4", i);
    takeNumbers(card, developmentNumberGroups(), c);
    for (int g = 0; g < 3; ++g) {
        forms::Grid* grid = costGrid(card, g);
        // Runs over the sum rows too, so the worked totals are stored beside the amounts they come
        // from.
        for (int r = 1; r <= kGrids[g].rows; ++r)
            for (int col = 2; col <= 3; ++col)
                c.values[{4, cellNumber(g, r, col)}] = grid ? leadingNumber(grid->GetText(col, r)) : 0.0;
    }
    takeCodes(caseState().TextCodesZ01, kCodes, c);
    return c;
}

}  // namespace

// The boxes stored beside the bindings by rules of their own.
const std::vector<TextBinding>& developmentOtherTextBoxes() {
    // Kept apart from the main bindings because the location is trimmed on loading and the side
    // texts live in the record's side part. They are listed here so that the length checks and box
    // limits still cover them.
    static const std::vector<TextBinding> b = [] {
        std::vector<TextBinding> v = {{"所在地番", "ImT_Z01_1", 6}};
        // The bindings are given c_str() pointers into these strings. The list is static and
        // complete before the first pointer is taken, so no later growth can move the strings.
        static const std::vector<std::string> sides = [] {
            std::vector<std::string> s;
            for (int i = 0; i < 6; ++i) s.push_back(sideField(i));
            return s;
        }();
        for (int i = 0; i < 6; ++i) v.push_back({sides[static_cast<std::size_t>(i)].c_str(), "ImT_Z01_4", i});
        return v;
    }();
    return b;
}

// Limits typing to what the database fields hold, for both binding lists and the item names in the
// grids. caseFromCard checks the same two lists again before it builds a record.
void fitDevelopmentCard(forms::Form& card) {
    fitTextBoxesToFields(card, developmentTextBindings(), developmentLayout());
    fitTextBoxesToFields(card, developmentOtherTextBoxes(), developmentLayout());
    for (int g = 0; g < 3; ++g)
        if (forms::Grid* grid = costGrid(card, g))
            for (int r = 1; r <= kGrids[g].namedRows; ++r)
                if (const int size = flatFieldSize(developmentLayout(), itemField(kGrids[g].itemField, r))) {
                    grid->setCellProp(1, r, forms::CellProp::MaxEditLen, long(size));
                    grid->setCellProp(1, r, forms::CellProp::MaxEditLenChars, 1L);
                }
}

// The main table of text fields and boxes, built once and shared by loading, saving and fitting.
// Of ImT_Z01_1 it leaves out box 0, the case name in the key, and box 6, the location, which has
// its own handling.
const std::vector<TextBinding>& developmentTextBindings() {
    static const std::vector<TextBinding> b = [] {
        std::vector<TextBinding> v = {
            {"KEY和暦", "ImT_Z01_1", 1},          {"事例番号", "ImT_Z01_1", 2},        {"評価員", "ImT_Z01_1", 3},
            {"分科会", "ImT_Z01_1", 4},           {"調査和暦", "ImT_Z01_1", 5},        {"郵便検索", "ImT_Z01_1", 29},
            {"郵便番号", "ImT_Z01_1", 30},        {"印刷用所在", "ImT_Z01_1", 31},     {"団体名", "ImT_Z01_1", 7},
            {"土地の種別", "ImT_Z01_1", 8},       {"主要道路種類", "ImT_Z01_1", 9},    {"主要道路名", "ImT_Z01_1", 10},
            {"利用の現況", "ImT_Z01_1", 11},      {"付近標準地", "ImT_Z01_1", 12},     {"付近基準地", "ImT_Z01_1", 13},
            {"素地契約当事者", "ImT_Z01_1", 14},  {"素地その他収集源", "ImT_Z01_1", 15}, {"造成契約当事者", "ImT_Z01_1", 16},
            {"造成その他収集源", "ImT_Z01_1", 17}, {"事情の有無", "ImT_Z01_1", 21},     {"事情の内容", "ImT_Z01_1", 22},
            {"限定価格", "ImT_Z01_1", 23},        {"その他事情", "ImT_Z01_1", 24},     {"取引和暦１", "ImT_Z01_1", 18},
            {"取引和暦２", "ImT_Z01_1", 19},      {"現況地目", "ImT_Z01_1", 20},       {"造成和暦１", "ImT_Z01_1", 25},
            {"造成和暦２", "ImT_Z01_1", 26},      {"販売和暦１", "ImT_Z01_1", 27},     {"販売和暦２", "ImT_Z01_1", 28}};
        const char* panel2[] = {"地域の特性", "街路方位", "歩道の状態", "舗装の状態", "街路種類", "道路名", "系統連続性",
                                "最寄り駅線", "最寄り駅", "最寄り駅方位", "最寄りバス停", "最寄りバス停方位",
                                "最寄り公共施設", "最寄り商業施設", "最寄りその他", "日照通風等", "地質地盤地勢等",
                                "眺望景観等", "隣接不動産", "水道", "ガス", "下水道", "周辺地域の状況",
                                "市街化進行の程度", "嫌悪施設", "環境その他"};
        // The position in the list is the box index: "街路方位" at position 1 belongs to ImT_Z01_2(1).
        // A name inserted in the middle would shift the later fields to wrong boxes, and the loop
        // bound must equal the list's length.
        for (int i = 0; i < 26; ++i) v.push_back({panel2[i], "ImT_Z01_2", i});
        const char* panel3[] = {"高低差", "傾斜度", "傾斜向", "形状", "接面状況", "接面方位１", "接面舗装１",
                                "接面方位２", "接面舗装２", "接面方位３", "接面舗装３", "画地その他", "区域区分",
                                "主たる用途地域", "地域地区１", "その他の時１", "地域地区２", "その他の時２",
                                "地域地区３", "その他の時３", "地域地区４", "その他の時４", "防火地域", "その他特記事項",
                                "備考"};
        // Same rule as for the second panel, here with 25 names for boxes 0 to 24.
        for (int i = 0; i < 25; ++i) v.push_back({panel3[i], "ImT_Z01_3", i});
        return v;
    }();
    return b;
}

}  // namespace cases

namespace Sou_jirei {

using cases::caseState;
using cases::CaseKey;
using cases::SaveResult;

void CreateZouseiSchema(dao::Database& handle, const std::string& path) {
    // Closed first, so this handle does not hold a database open while the file is built at the
    // path.
    handle.close();
    store::createDatabase(path, cases::developmentLayout().database("Qv_SO_Z01"));
}

void CreateZouseiDatabase(const std::string& prefix, int, const std::string& path, dao::Database& handle) {
    // Closes the caller's handle on every way out, including an exception during creation and a
    // prefix that matches nothing.
    struct CloseOnReturn {
        dao::Database& db;
        ~CloseOnReturn() { db.close(); }
    } closing{handle};
    // The four prefixes get the same schema. An unknown prefix creates no file and reports
    // nothing.
    for (const char* p : {"SO_Z01", "CRD_Z01", "KO_Z01", "CO_Z01"})
        if (prefix == p) CreateZouseiSchema(handle, path);
}

void CreateZouseiDatabase(const std::string& prefix, int unused, const std::string& path) {
    dao::Database handle;
    CreateZouseiDatabase(prefix, unused, path, handle);
}

// Brings the card to the state of a new case. The key boxes, index 0 of ImT_Z01_1 and ImN_Z01_1,
// stay untouched, so a key just typed survives the clearing.
void ClearZ01Card(int kind) {
    using namespace cases;
    DevelopmentCard& dc = developmentCard();
    forms::Form& card = dc.cardForm();
    forms::Form::ShowingRecord emptied(card);  // the card emptied for a new case: what was typed gives way
    if (auto* top = card.find("LabelTop")) top->setCaption("");
    caseState().TextCodesZ01.clear();
    auto zero = [&](const char* array, int first, int last) { zeroFlatNumbers(card, array, first, last); };
    auto empty = [&](const char* array, int first, int last) { emptyFlatTexts(card, array, first, last); };
    zero("ImN_Z01_1", 1, 45);
    empty("ImT_Z01_1", 1, 31);
    // Kind 0 picks button 4, stored as 0; other kinds pick button 5, stored as 1.
    setFlatOption(card, "SSOption_Z01_1", kind == 0 ? 4 : 5, true);
    setFlatOption(card, "SSOption_Z01_1", 2, true);
    zero("ImN_Z01_2", 0, 8);
    empty("ImT_Z01_2", 0, 25);
    if (auto* check = dynamic_cast<forms::CheckBox*>(card.find("SSCheck_Z01_2"))) check->setValue(0);
    zero("ImN_Z01_3", 0, 16);
    empty("ImT_Z01_3", 0, 24);
    const int itemRows[] = {12, 9, 7};
    const int lastRows[] = {14, 13, 9};
    for (int g = 0; g < 3; ++g)
        if (auto* grid = dynamic_cast<forms::Grid*>(card.find("vaSpread_Z01_4", g))) {
            for (int r = 1; r <= lastRows[g]; ++r)
                for (int col = r <= itemRows[g] ? 1 : 2; col <= 3; ++col) grid->SetText(col, r, "");
            grid->setCol(1);
            grid->setRow(1);
            grid->Action(forms::ActionGotoCell);
        }
    zero("ImN_Z01_4", 0, 15);
    empty("ImT_Z01_4", 0, 5);
    zero("ImN_Z01_5", 0, 16);
    // These three are percentages used as factors in CalcZouseiCost, and 100 leaves an amount
    // unchanged. It has to follow the zeroing of the whole array above.
    for (int i : {3, 8, 13}) setFlatNumber(card, "ImN_Z01_5", i, 100);
    if (auto* label = card.find("Label_KYouseki_Z01_3")) label->setCaption("");
    dc.lockWorkedCells();
    dc.CheckTotiShubetu();
    ClearCardMapImages(card);
}

bool CopyZ01Case(dao::Database& db, const std::string& sourceName, double sourceNumber) {
    // The copy goes to the current case, so CurrentCaseZ01 must already hold the new key. The
    // three fields are the ones LoadZ01 lists in copyLeftEmpty; keep both lists the same.
    return cases::copyFlatCase(db, cases::developmentLayout(), {sourceName, sourceNumber}, caseState().CurrentCaseZ01,
                               {"一般大規模区分", "街路接面道路", "事例区分公開"});
}

void LoadZ01(std::optional<int> direction, int kind, int& addressFlag) {
    using namespace cases;
    auto& st = caseState();
    auto& open = core::openFile();
    DevelopmentCard& dc = developmentCard();
    forms::Form& card = dc.cardForm();
    const bool batch = core::session().BatchRunning == 1;
    CaseKey previous;
    if (!batch) {
        // Must run before the key is replaced below: SaveZ01 stores the card under CurrentCaseZ01,
        // which here still names the case being left.
        if (st.NoSaveBeforeLoadZ01 == 0) SaveZ01();
        previous = st.CurrentCaseZ01;
        st.CurrentCaseZ01 = {flatText(card, "ImT_Z01_1", 0), flatNumber(card, "ImN_Z01_1", 0)};
        // The current key is already the empty one at this point, so a later SaveZ01 ends with
        // NoKey.
        if (!direction && st.CurrentCaseZ01.isNoKey()) return;
        open.CurrentMdbPath = GetYearDataPath() + "/" + kFile;
        if (!QvGlobal::FileExists(open.CurrentMdbPath)) return;
    }
    // Held in an optional so that it can be ended before the function returns.
    std::optional<FlatLoadingGuard> loading;
    loading.emplace(st.CardLoadingZ01, card);
    FlatCardLoad spec;
    spec.layout = &developmentLayout();
    spec.card = &card;
    spec.keyNameBox = "ImT_Z01_1";
    spec.keyNumberBox = "ImN_Z01_1";
    spec.current = &st.CurrentCaseZ01;
    spec.kind = kind;
    spec.copyLeftEmpty = {"一般大規模区分", "街路接面道路", "事例区分公開"};
    spec.clear = [kind] { ClearZ01Card(kind); };
    const FlatLoaded loaded = loadFlatCard(spec, open.CurrentMdbPath, direction, previous, batch);
    if (loaded.result == FlatLoaded::Found) {
        fillFromCase(dc, *loaded.rows, addressFlag);
        noteFlatCardShown(developmentLayout(), open.CurrentMdbPath, st.CurrentCaseZ01, *loaded.rows,
                          [&](std::vector<std::string>& written) { return caseFromCard(dc, written); });
    }
    // The box is open for typing while the corrections panel has no time adjustment of its own;
    // otherwise caseFromCard would overwrite what was typed.
    if (auto* box = card.find("ImN_Z01_1", 31)) box->setEnabled(flatNumber(card, "ImN_Z01_5", 3) == 0);
    // The flag has separate effects: 0 saves the old case first, 1 skips the drawings, and another
    // value skips just the save.
    if (!batch && st.NoSaveBeforeLoadZ01 != 1) LoadCardMapImages(card, st.CurrentCaseZ01.name, st.CurrentCaseZ01.number);
    // Ends the loading state before the calculation and locking below, which are to run on a card
    // that is no longer being filled.
    loading.reset();
    CalcJitenSyuusei(card, 0, 0);
    SetCardTitle(card);
    dc.lockWorkedCells();
    dc.CheckTotiShubetu();
}

SaveResult SaveZ01(std::optional<int> confirm) {
    using namespace cases;
    auto& open = core::openFile();
    // The key comes from the case state and not from the card's boxes, which may already show the
    // next case when LoadZ01 calls this.
    const CaseKey key = caseState().CurrentCaseZ01;
    if (key.isNoKey()) return SaveResult::NoKey;
    DevelopmentCard& dc = developmentCard();
    if (core::session().BatchRunning != 1) {
        // Refreshes the worked boxes, so the record holds results that match the inputs. A batch
        // run skips this and keeps the path it has set.
        dc.CalcZouseiCost();
        open.CurrentMdbPath = GetYearDataPath() + "/" + kFile;
    }
    return saveFlatCard(
        developmentLayout(), open.CurrentMdbPath, key, confirm,
        [](const std::string& path) { CreateZouseiDatabase("SO_Z01", 0, path); },
        [&](std::vector<std::string>& written) { return caseFromCard(dc, written); });
}

}  // namespace Sou_jirei
