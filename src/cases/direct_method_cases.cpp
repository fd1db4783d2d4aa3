#include "cases/direct_method_cases.h"

#include <cmath>
#include <memory>
#include <vector>

#include "cases/card_clear.h"
#include "cases/case_db.h"
#include "cases/case_kinds.h"
#include "cases/direct_method_calc.h"
#include "cases/flat_card_store.h"
#include "cases/flat_cards.h"
#include "cases/flat_layouts.h"
#include "cases/flat_store.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/common/calclib.h"
#include "core/common/kelmar_land.h"
#include "core/common/print_v7_number.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"
#include "store/creator.h"
#include "store/file_settings_store.h"
#include "platform/text/whole_number.h"

namespace cases {

namespace {

constexpr const char* kDirectMethodCasesFile = "Qv_SO_S01.MDB";
constexpr const char* kGrid = "vaSpread_S01_3";
constexpr int kGridRows = 8;
constexpr int kGridCols = 15;

// The number boxes stored in 直接法２ by group.
const std::vector<NumberGroup>& numberGroupsOfDirectMethodCases() {
    static const std::vector<NumberGroup> g = {{1, "ImN_S01_1", 1, 22}, {2, "ImN_S01_2", 0, 47},
                                               {3, "ImN_S01_3", 0, 31}, {4, "ImN_S01_4", 0, 22},
                                               {5, "ImN_S01_5", 0, 30}, {6, "ImN_S01_6", 0, 27}};
    return g;
}

// The text boxes stored in 直接法１.
const std::vector<TextBinding>& textBindingsOfDirectMethodCases() {
    static const std::vector<TextBinding> b = {
        {"KEY和暦", "ImT_S01_1", 1},          {"宅地番号", "ImT_S01_1", 2},      {"評価員", "ImT_S01_1", 3},
        {"分科会", "ImT_S01_1", 4},           {"用途１", "ImT_S01_1", 5},        {"用途２", "ImT_S01_1", 6},
        {"構造１", "ImT_S01_1", 7},           {"構造２", "ImT_S01_1", 8},        {"区域区分", "ImT_S01_1", 9},
        {"用途地域", "ImT_S01_1", 10},        {"地域地区", "ImT_S01_1", 11},     {"地域地区２", "ImT_S01_1", 17},
        {"その他地域地区", "ImT_S01_1", 12},  {"防火区分", "ImT_S01_1", 13},     {"道路種類", "ImT_S01_1", 14},
        {"最有効使用の判定", "ImT_S01_1", 15}, {"有効率の理由", "ImT_S01_1", 16},
        {"㎡管理番号１", "ImT_S01_2", 0},     {"事例番号１", "ImT_S01_2", 1},    {"㎡管理番号２", "ImT_S01_2", 2},
        {"事例番号２", "ImT_S01_2", 3},       {"㎡管理番号３", "ImT_S01_2", 4},  {"事例番号３", "ImT_S01_2", 5},
        {"その他収入", "ImT_S01_3", 0},       {"共益費の算出根拠", "ImT_S01_3", 1}, {"貸倒損失の算出根拠", "ImT_S01_3", 2},
        {"公租公課", "ImT_S01_5", 0},         {"貸倒れ準備金", "ImT_S01_5", 1},  {"その他費用", "ImT_S01_5", 2},
        {"備考", "ImT_S01_6", 0}};
    return b;
}

struct CheckBinding {
    const char* field;
    const char* array;
    int index;
};
constexpr CheckBinding kChecks[] = {{"地域スラッシュ１", "SSCheck_S01_2", 0}, {"地域スラッシュ２", "SSCheck_S01_2", 1},
                                    {"地域スラッシュ３", "SSCheck_S01_2", 2}, {"基準建ぺい率手入力", "SSCheck_S01_1", 0},
                                    {"基準容積率手入力", "SSCheck_S01_1", 1}};

std::string digitField(const char* base, int n) {
    static const char* const digits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    return std::string(base) + digits[n];
}

forms::Grid* grid(forms::Form& card) { return dynamic_cast<forms::Grid*>(card.find(kGrid)); }

std::string trimBoth(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

int intOf(const FlatCase& c, const char* field) {
    return text::wholeNumber<int>(KELMAR::NullToZero(c.field(field)).toDouble()).value_or(0);
}

double valueNumber(int row, int col) { return row * 100 + col; }

// The slots of the linked rental cases: key boxes and the first of their 14 number boxes.
struct RentalSlot {
    int nameBox;    // ImT_S01_2: the key's name; +1 the case-number text
    int firstBox;   // ImN_S01_2: the key's number, then the copied values
};
constexpr RentalSlot kSlots[] = {{0, 0}, {2, 14}, {4, 28}};

// (頁番号, 値番号) of the rental case copied into the slot's boxes first + 1 .. first + 8.
constexpr std::pair<double, double> kRentalValues[] = {{1, 2}, {1, 3}, {1, 4}, {3, 0}, {3, 1}, {3, 2}, {3, 4}, {3, 5}};

void fillFromCase(forms::Form& card, const FlatCase& c, int kind) {
    auto& st = caseState();
    Sou_jirei::ClearS01Card(kind);
    setFlatText(card, "ImT_S01_1", 0, c.key.name);
    setFlatNumber(card, "ImN_S01_1", 0, c.key.number);
    putTexts(card, textBindingsOfDirectMethodCases(), c, true);
    setFlatOption(card, "SSOption_S01_1", 3, false);
    setFlatOption(card, "SSOption_S01_1", 4, false);
    const int large = intOf(c, "一般大規模区分");
    if (large == 0 || large == 1) setFlatOption(card, "SSOption_S01_1", 3 + large, true);
    for (int i = 0; i <= 2; ++i) setFlatOption(card, "SSOption_S01_1", i, false);
    const int land = intOf(c, "宅地区分");
    if (land >= 1 && land <= 3) setFlatOption(card, "SSOption_S01_1", land - 1, true);
    for (const auto& b : kChecks) setFlatCheck(card, b.array, b.index, intOf(c, b.field) == 1);

    putNumbers(card, numberGroupsOfDirectMethodCases(), c);
    // Older cases kept the bad-debt loss among the costs.
    if (!c.value(3, 18))
        if (auto old = c.value(5, 14)) setFlatNumber(card, "ImN_S01_3", 18, *old);

    if (forms::Grid* g = grid(card)) {
        for (int r = 1; r <= 7; ++r) {
            g->SetText(2, r, c.text(digitField("算出区分", r).c_str(), true));
            g->SetText(5, r, c.text(digitField("収益用途", r).c_str(), false));
        }
        for (int r = 1; r <= kGridRows; ++r)
            for (int col = 1; col <= kGridCols; ++col) {
                if (col == 2 || col == 5) continue;
                const auto v = c.value(3, valueNumber(r, col));
                if (!v) continue;
                if (col == 1 || col == 8) g->SetText(col, r, *v == 1 ? "1" : "0");
                else g->SetText(col, r, cellTextOf(*v));
            }
    }
    putCodes(st.TextCodesS01, {{1, 1, 17}}, c);
}

FlatCase caseFromCard(forms::Form& card, const CaseKey& key, std::vector<std::string>& written) {
    checkTextsFitFields(card, textBindingsOfDirectMethodCases(), directMethodLayout());
    FlatCase c;
    c.key = key;
    takeTexts(card, textBindingsOfDirectMethodCases(), c, written);
    for (const char* f : {"地域地区", "地域地区２"}) c.fields[f] = trimBoth(c.text(f, false));
    auto put = [&](const std::string& field, const dao::Variant& v) {
        c.fields[field] = v;
        written.push_back(field);
    };
    put("一般大規模区分", flatOption(card, "SSOption_S01_1", 4) ? 1 : 0);
    put("宅地区分", flatOption(card, "SSOption_S01_1", 2)   ? 3
                    : flatOption(card, "SSOption_S01_1", 1) ? 2
                    : flatOption(card, "SSOption_S01_1", 0) ? 1
                                                            : 0);
    for (const auto& b : kChecks) put(b.field, flatCheck(card, b.array, b.index) ? 1 : 0);
    forms::Grid* g = grid(card);
    for (int r = 1; r <= 7; ++r) {
        put(digitField("算出区分", r), g ? g->GetText(2, r) : std::string());
        put(digitField("収益用途", r), g ? g->GetText(5, r) : std::string());
    }

    takeNumbers(card, numberGroupsOfDirectMethodCases(), c);
    for (int r = 1; r <= kGridRows; ++r)
        for (int col = 1; col <= kGridCols; ++col) {
            const std::string text = g ? g->GetText(col, r) : std::string();
            dao::Variant v;
            if (col == 2 || col == 5) v = dao::Null;
            else if (col == 1 || col == 8) v = text == "1" ? 1 : 0;
            else v = leadingNumber(text);
            c.values[{3, valueNumber(r, col)}] = v;
        }
    takeCodes(caseState().TextCodesS01, {{1, 1, 17}}, c);
    return c;
}

// Rents and terms of the standard floor, not stored: taken from the values just loaded.
void fillDerivedRentBoxes(forms::Form& card) {
    for (int i = 48; i <= 53; ++i) setFlatNumber(card, "ImN_S01_2", i, 0);
    if (double r = flatNumber(card, "ImN_S01_3", 3); r != 0) setFlatNumber(card, "ImN_S01_2", 48, r);
    if (double r = flatNumber(card, "ImN_S01_3", 6); r != 0) setFlatNumber(card, "ImN_S01_2", 48, r);
    setFlatNumber(card, "ImN_S01_2", 49, flatNumber(card, "ImN_S01_3", 5));
    if (int row = Sou_jirei::FindKijunkaiRowOnCard(); row != 0)
        if (forms::Grid* g = grid(card)) {
            setFlatNumber(card, "ImN_S01_2", 52, leadingNumber(g->GetText(10, row)));
            setFlatNumber(card, "ImN_S01_2", 50, leadingNumber(g->GetText(12, row)));
            setFlatNumber(card, "ImN_S01_2", 51, leadingNumber(g->GetText(13, row)));
        }
    setFlatNumber(card, "ImN_S01_2", 53, flatNumber(card, "ImN_S01_4", 0));
}

// The slot's key boxes shown gone (or no longer gone).
void showRentalGone(forms::Form& card, const RentalSlot& s, bool gone) {
    for (forms::Control* box : {card.find("ImT_S01_2", s.nameBox), card.find("ImN_S01_2", s.firstBox)})
        if (box) KELMAR::ShowCaseGone(*box, gone, "賃貸事例マスタ");
}

// The current values of the linked rental cases. A case deleted since its adoption keeps its key and
// its values, its key boxes shown gone; the print's check names it.
void refreshRentalSlots(forms::Form& card, int& notice) {
    auto& open = core::openFile();
    open.CurrentMdbPath = Sou_jirei::GetYearDataPath() + "/SO_S05.MDB";
    const std::string path = open.CurrentMdbPath;
    if (!QvGlobal::FileExists(path)) return;
    try {
        OpenCaseDatabase db(path);
        for (const RentalSlot& s : kSlots) {
            // The rental card's own key stays: its next save must not land under a slot's key.
            const CaseKey key{flatText(card, "ImT_S01_2", s.nameBox), flatNumber(card, "ImN_S01_2", s.firstBox)};
            std::optional<FlatCase> rental;
            if (!key.isNoKey()) rental = readFlatCase(db.db(), rentalLayout(), key);
            showRentalGone(card, s, !rental && !key.isNoKey());
            if (rental) {
                setFlatText(card, "ImT_S01_2", s.nameBox + 1, rental->text("事例番号", false));
                for (int i = 0; i < 8; ++i)
                    if (auto v = rental->value(kRentalValues[i].first, kRentalValues[i].second))
                        setFlatNumber(card, "ImN_S01_2", s.firstBox + 1 + i, *v);
                continue;
            }
            if (key.isNoKey()) continue;
            if (notice == -1) {
                forms::MsgBox(key.name + "－" + PRINT_V7::FormatPattern(key.number, "######") +
                                  "の賃貸事例のカードが存在しません！採用した後に削除されています。",
                              forms::vbExclamation);
            } else if (notice == 0) {
                forms::MsgBox("採用した賃貸事例のカードが存在しない事例があります（採用した後に削除されています）。",
                              forms::vbExclamation);
                notice = 1;
            }
        }
    } catch (const forms::CancelledError&) {
        // The open routine has shown why; the direct-method case itself is loaded.
    } catch (const std::exception& e) {
        forms::MsgBox("賃貸事例「SO_S05.MDB」を読み込めません。" + forms::errorWords(e), forms::vbExclamation);
    }
}

}  // namespace

const std::vector<TextBinding>& directMethodTextBindings() { return textBindingsOfDirectMethodCases(); }

double PerSquareMetre(double amount, double area) {
    if (area == 0) return 0;
    const double v = amount / area;
    return std::isfinite(v) ? CALCLIB::RoundByMode(v, CALCLIB::ModeHalfUp, 0) : 0.0;
}

int kijunkaiRow(double f, double b, const std::array<FloorRow, 5>& rows) {
    if ((f == 0) == (b == 0)) return 0;
    const bool above = f != 0;
    const double wanted = above ? f : b;
    int found = 0;
    for (int r = 1; r <= 5; ++r) {
        const FloorRow& row = rows[r - 1];
        std::string cls = row.systemClass;
        cls.erase(cls.find_last_not_of(' ') == std::string::npos ? 0 : cls.find_last_not_of(' ') + 1);
        if (above ? (cls == "地下" || cls == "塔屋" || cls == "駐車") : cls != "地下") continue;
        bool match = false;
        if (row.lower != 0 && row.upper != 0) {
            const double lo = std::nearbyint(row.lower), hi = std::nearbyint(row.upper);  // halves to even
            match = lo <= hi && wanted >= lo && wanted <= hi && wanted == std::floor(wanted);
        } else if (row.lower != 0 || row.upper != 0) {
            match = wanted == std::nearbyint(row.lower != 0 ? row.lower : row.upper);
        }
        if (match) found = r;
    }
    return found;
}

}  // namespace cases

namespace Sou_jirei {

using cases::caseState;
using cases::CaseKey;
using cases::directMethodLayout;
using cases::SaveResult;

void BuildChokusetsuhouSchema(dao::Database& db, const std::string& path) {
    db.close();
    store::createDatabase(path, directMethodLayout().database("Qv_SO_S01"));
}

void CreateChokusetsuhouDatabase(const std::string& prefix, int, const std::string& path, dao::Database& db) {
    struct CloseOnReturn {
        dao::Database& db;
        ~CloseOnReturn() { db.close(); }
    } closing{db};
    if (prefix == "SO_S01" || prefix == "CRD_S01" || prefix == "KO_S01" || prefix == "CO_S01")
        BuildChokusetsuhouSchema(db, path);
}

void CreateChokusetsuhouDatabase(const std::string& prefix, int flag, const std::string& path) {
    dao::Database db;
    CreateChokusetsuhouDatabase(prefix, flag, path, db);
}

void ClearS01Card(int kind) {
    cases::DirectMethodCard& dc = cases::directMethodCard();
    forms::Form& card = dc.cardForm();
    using namespace cases;
    if (auto* top = card.find("LabelTop")) top->setCaption("");
    setFlatText(card, "ImText2", 0, "");
    caseState().TextCodesS01.clear();
    auto zero = [&](const char* array, int first, int last) { zeroFlatNumbers(card, array, first, last); };
    auto empty = [&](const char* array, int first, int last) { emptyFlatTexts(card, array, first, last); };
    zero("ImN_S01_1", 1, 22);
    zero("ImNumber1", 0, 1);  // 緯度 and 経度: not stored, so nothing else empties them
    empty("ImT_S01_1", 1, 17);
    setFlatCheck(card, "SSCheck_S01_1", 0, false);
    setFlatCheck(card, "SSCheck_S01_1", 1, false);
    zero("ImN_S01_2", 0, 54);
    if (auto* p = card.find("PanelJituChin_S01_2")) p->setVisible(false);
    for (int i : {7, 21, 35}) setFlatNumber(card, "ImN_S01_2", i, 100);
    empty("ImT_S01_2", 0, 5);
    for (int i = 0; i <= 2; ++i) setFlatCheck(card, "SSCheck_S01_2", i, false);
    if (forms::Grid* g = dynamic_cast<forms::Grid*>(card.find("vaSpread_S01_3")))
        for (int r = 1; r <= 8; ++r)
            for (int c = 1; c <= 15; ++c) g->SetText(c, r, "");
    zero("ImN_S01_3", 0, 31);
    zero("ImN_S01_4", 0, 22);
    zero("ImN_S01_5", 0, 30);
    zero("ImN_S01_6", 0, 27);
    empty("ImT_S01_3", 0, 2);
    empty("ImT_S01_5", 0, 2);
    empty("ImT_S01_6", 0, 0);
    setFlatOption(card, "SSOption_S01_1", kind != 0 ? 4 : 3, true);
    setFlatOption(card, "SSOption_S01_1", 2, true);
    for (const char* label : {"Label5", "Label_KYouseki_S01_1", "Kijunkai_S01_3"})
        if (auto* l = card.find(label)) l->setCaption("");
    // A load links the filled card itself once it is filled; linking the blank card first is wasted.
    if (!caseState().CardLoadingS01) dc.SetChokusetsuhouLayout();
    if (auto* p = card.find("SSPanel1_S01_3", 0)) p->setVisible(false);
    for (int i : {1, 2, 4})
        if (auto* p = card.find("MsgPanel_S01_1", i)) p->setVisible(false);
}

bool CopyS01Case(dao::Database& db, const std::string& sourceName, double sourceNumber) {
    return cases::copyFlatCase(db, directMethodLayout(), {sourceName, sourceNumber}, caseState().CurrentCaseS01,
                               {"地域地区２"});
}

void ReadDirectMethodRules(cases::DirectMethodValues& v) {
    const std::vector<double> set = KELMAR::GetSet01Values({31, 32, 33, 34, 35, 58, 59});
    auto on = [&](std::size_t i) { return set[i] == 1; };
    v.leaseYieldManual = on(0);
    v.investmentRule = on(2) ? 33 : on(1) ? 32 : on(5) ? 58 : 0;
    v.buildingTaxRule = on(4) ? 35 : on(3) ? 34 : on(6) ? 59 : 0;
}

void LoadS01(std::optional<int> mode, int kind, int& rentalNotice) {
    using namespace cases;
    auto& st = caseState();
    auto& open = core::openFile();
    DirectMethodCard& dc = directMethodCard();
    forms::Form& card = dc.cardForm();
    const bool batch = core::session().BatchRunning == 1;
    CaseKey previous;
    if (!batch) {
        if (st.NoSaveBeforeLoadS01 != 1) SaveS01();
        previous = st.CurrentCaseS01;
        // The file's settings its figures follow first: a case worked out without them is not shown.
        // Refused, the card stays on the case it showed, under its key, its key boxes put back.
        try {
            DirectMethodValues rules;
            ReadDirectMethodRules(rules);
        } catch (...) {
            forms::Form::BlockEvents quiet(card);
            setFlatText(card, "ImT_S01_1", 0, previous.name);
            setFlatNumber(card, "ImN_S01_1", 0, previous.number);
            throw;
        }
        st.CurrentCaseS01 = {flatText(card, "ImT_S01_1", 0), flatNumber(card, "ImN_S01_1", 0)};
        if (!mode && st.CurrentCaseS01.isNoKey()) return;
        open.CurrentMdbPath = GetYearDataPath() + "/" + kDirectMethodCasesFile;
        if (!QvGlobal::FileExists(open.CurrentMdbPath)) return;
    }
    std::optional<FlatLoadingGuard> loading;
    loading.emplace(st.CardLoadingS01, card);
    FlatCardLoad spec;
    spec.layout = &directMethodLayout();
    spec.card = &card;
    spec.keyNameBox = "ImT_S01_1";
    spec.keyNumberBox = "ImN_S01_1";
    spec.current = &st.CurrentCaseS01;
    spec.kind = kind;
    spec.copyLeftEmpty = {"地域地区２"};
    spec.clear = [kind] { ClearS01Card(kind); };
    const FlatLoaded loaded = loadFlatCard(spec, open.CurrentMdbPath, mode, previous, batch);
    if (loaded.result == FlatLoaded::Found) {
        fillFromCase(card, *loaded.rows, kind);
        noteFlatCardShown(directMethodLayout(), open.CurrentMdbPath, st.CurrentCaseS01, *loaded.rows,
                          [&](std::vector<std::string>& written) { return caseFromCard(card, st.CurrentCaseS01, written); });
    }
    if (loaded.result != FlatLoaded::Empty) {
        fillDerivedRentBoxes(card);
        refreshRentalSlots(card, rentalNotice);
    }
    dc.SetChokusetsuhouLayout();
    loading.reset();
    if (loaded.result == FlatLoaded::Found) SetCardTitle(card);  // the fill's clear emptied the caption
    dc.CalcChokusetsuhou();
    const std::string candidate =
        KELMAR::FloorAreaRatioCandidateText(flatText(card, "ImT_S01_1", 10), flatNumber(card, "ImN_S01_1", 20),
                                            flatNumber(card, "ImN_S01_1", 15), core::Currency());
    if (!candidate.empty())
        if (auto* label = card.find("Label_KYouseki_S01_1")) label->setCaption("※基準容積率の" + candidate);
}

SaveResult SaveS01(std::optional<int> ask) {
    using namespace cases;
    auto& open = core::openFile();
    const CaseKey key = caseState().CurrentCaseS01;
    if (key.isNoKey()) return SaveResult::NoKey;
    DirectMethodCard& dc = directMethodCard();
    if (core::session().BatchRunning != 1) {
        dc.CalcChokusetsuhou();
        open.CurrentMdbPath = GetYearDataPath() + "/" + kDirectMethodCasesFile;
    }
    return saveFlatCard(
        directMethodLayout(), open.CurrentMdbPath, key, ask,
        [](const std::string& path) { CreateChokusetsuhouDatabase("SO_S01", 0, path); },
        [&](std::vector<std::string>& written) { return caseFromCard(dc.cardForm(), key, written); });
}

int FindKijunkaiRow(const std::string& caseName, double caseNumber) {
    using namespace cases;
    auto& st = caseState();
    const std::string path = GetYearDataPath() + "/" + kDirectMethodCasesFile;
    if (!QvGlobal::FileExists(path)) return 0;
    OpenCaseDatabase db(path);
    const auto c = readFlatCase(db.db(), directMethodLayout(), {caseName, caseNumber});
    if (!c) return 0;
    std::array<FloorRow, 5> rows;
    for (int r = 1; r <= 5; ++r)
        rows[r - 1] = {c->text(digitField("算出区分", r).c_str(), true), c->value(3, r * 100 + 3).value_or(0),
                       c->value(3, r * 100 + 4).value_or(0)};
    st.KijunkaiRowS01 = kijunkaiRow(c->value(2, 44).value_or(0), c->value(2, 45).value_or(0), rows);
    return st.KijunkaiRowS01;
}

int FindKijunkaiRowOnCard() {
    using namespace cases;
    forms::Form& card = directMethodCard().cardForm();
    std::array<FloorRow, 5> rows;
    if (forms::Grid* g = grid(card))
        for (int r = 1; r <= 5; ++r)
            rows[r - 1] = {g->GetText(2, r), leadingNumber(g->GetText(3, r)), leadingNumber(g->GetText(4, r))};
    caseState().KijunkaiRowS01 =
        kijunkaiRow(flatNumber(card, "ImN_S01_2", 44), flatNumber(card, "ImN_S01_2", 45), rows);
    return caseState().KijunkaiRowS01;
}

}  // namespace Sou_jirei
