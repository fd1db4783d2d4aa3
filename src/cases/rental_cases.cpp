#include "cases/rental_cases.h"

#include <map>
#include <vector>

#include "cases/card_clear.h"
#include "cases/case_kinds.h"
#include "cases/flat_card_store.h"
#include "cases/flat_cards.h"
#include "cases/flat_layouts.h"
#include "cases/flat_store.h"
#include "cases/transaction_cases.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/text/utf8.h"
#include "cases/case_db.h"
#include "store/creator.h"

namespace cases {

namespace {

const std::vector<NumberGroup>& numberGroups() {
    static const std::vector<NumberGroup> g = {{1, "ImN_S05_1", 1, 32}, {2, "ImN_S05_2", 0, 24}, {3, "ImN_S05_3", 0, 5}};
    return g;
}

// Fields 3-50 with a box: loaded without trailing blanks.
const std::vector<TextBinding>& trimmedTexts() {
    static const std::vector<TextBinding> b = {
        {"KEY和暦", "ImT_S05_1", 1},        {"事例番号", "ImT_S05_1", 2},       {"評価員", "ImT_S05_1", 3},
        {"分科会", "ImT_S05_1", 4},         {"調査和暦", "ImT_S05_1", 5},       {"郵便検索", "ImT_S05_1", 6},
        {"郵便番号", "ImT_S05_1", 7},       {"所在地番", "ImT_S05_1", 8},       {"住居表示", "ImT_S05_1", 9},
        {"ビルアパート名", "ImT_S05_1", 10}, {"土地の種別", "ImT_S05_1", 12},    {"階層１", "ImT_S05_1", 13},
        {"階層２", "ImT_S05_1", 14},        {"方位", "ImT_S05_1", 15},          {"間取り", "ImT_S05_1", 16},
        {"賃貸和暦", "ImT_S05_1", 17},      {"契約用途", "ImT_S05_1", 18},      {"契約用途他", "ImT_S05_1", 19},
        {"契約賃貸", "ImT_S05_1", 20},      {"契約賃貸他", "ImT_S05_1", 21},    {"契約内装", "ImT_S05_1", 22},
        {"契約内装他", "ImT_S05_1", 23},    {"設備他", "ImT_S05_1", 27},        {"事情の有無", "ImT_S05_1", 28},
        {"事情の内容", "ImT_S05_1", 29},    {"建物用途", "ImT_S05_2", 0},       {"品等", "ImT_S05_2", 1},
        {"構造", "ImT_S05_2", 2},           {"その他構造", "ImT_S05_2", 3},     {"建築和暦", "ImT_S05_2", 4},
        {"建築区分", "ImT_S05_2", 5},       {"最寄り駅線", "ImT_S05_2", 8},     {"最寄り駅", "ImT_S05_2", 9},
        {"最寄り駅方位", "ImT_S05_2", 10},  {"最寄りバス停", "ImT_S05_2", 11},  {"最寄りバス停方位", "ImT_S05_2", 12},
        {"自然環境", "ImT_S05_2", 13},      {"周辺利用状況", "ImT_S05_2", 14},  {"区域区分", "ImT_S05_2", 15},
        {"用途地域", "ImT_S05_2", 16},      {"特記事項", "ImT_S05_2", 19}};
    return b;
}

// Loaded as stored (a Null as the empty text).
const std::vector<TextBinding>& plainTexts() {
    static const std::vector<TextBinding> b = {
        {"備考", "ImT_S05_2", 20},          {"共益費との関係", "ImT_S05_1", 30}, {"駐車場料金との関係", "ImT_S05_1", 31},
        {"賃料水準", "ImT_S05_1", 32},      {"契約形態", "ImT_S05_1", 33},      {"ＯＡフロアー", "ImT_S05_1", 34},
        {"オートロック", "ImT_S05_1", 35},  {"ＥＶ", "ImT_S05_1", 36}};
    return b;
}

const std::vector<CodeGroup> kLoadCodes = {{1, 1, 36}, {2, 0, 19}};
const std::vector<CodeGroup> kSaveCodes = {{1, 1, 36}, {2, 1, 19}};

void fillFromCase(RentalCard& rc, const FlatCase& c) {
    forms::Form& card = rc.cardForm();
    forms::Form& extra = rc.extraItemsForm();
    Sou_jirei::ClearS05Card();
    setFlatText(card, "ImT_S05_1", 0, c.key.name);
    setFlatNumber(card, "ImN_S05_1", 0, c.key.number);
    putTexts(card, trimmedTexts(), c, true);
    putTexts(card, plainTexts(), c, false);
    if (c.fields.count("事例区分")) {
        // 2 is 基準; any other value, an empty one included, is 公示, which is what a save stores.
        const bool reference = KELMAR::NullToZero(c.field("事例区分")).toDouble() == 2;
        setFlatOption(extra, "SSOption1", reference ? 0 : 1, false);
        setFlatOption(extra, "SSOption1", reference ? 1 : 0, true);
    }
    if (c.fields.count("所在地番カナ")) setFlatText(extra, "ImText1", 0, c.text("所在地番カナ", false));
    if (c.fields.count("緯度")) setFlatNumber(extra, "ImNumber1", 21, KELMAR::NullToZero(c.field("緯度")).toDouble());
    if (c.fields.count("経度")) setFlatNumber(extra, "ImNumber1", 0, KELMAR::NullToZero(c.field("経度")).toDouble());
    if (c.fields.count("公開サイン"))
        setFlatCheck(extra, "SSCheck1", 0, KELMAR::NullToZero(c.field("公開サイン")).toDouble() == 1);
    for (int i = 2; i <= 4; ++i) setFlatOption(card, "SSOption_S05_1", i, false);
    const dao::Variant pub = c.field("事例区分公開");
    const double p = pub.isNull() ? 0 : KELMAR::NullToZero(pub).toDouble();
    if (p == 0) setFlatOption(card, "SSOption_S05_1", 2, true);
    else if (p == 1) setFlatOption(card, "SSOption_S05_1", 3, true);
    else if (p == 9) setFlatOption(card, "SSOption_S05_1", 4, true);
}

FlatCase caseFromCard(RentalCard& rc, std::vector<std::string>& written) {
    forms::Form& card = rc.cardForm();
    forms::Form& extra = rc.extraItemsForm();
    checkTextsFitFields(card, rentalTextBindings(), rentalLayout());
    FlatCase c;
    takeTexts(card, trimmedTexts(), c, written);
    takeTexts(card, plainTexts(), c, written);
    auto put = [&](const char* field, const dao::Variant& v) {
        c.fields[field] = v;
        written.push_back(field);
    };
    put("事例区分", flatOption(extra, "SSOption1", 1) ? 2 : 1);
    put("所在地番カナ", flatText(extra, "ImText1", 0));
    put("緯度", flatNumber(extra, "ImNumber1", 21));
    put("経度", flatNumber(extra, "ImNumber1", 0));
    put("公開サイン", flatCheck(extra, "SSCheck1", 0) ? 1 : 0);
    put("事例区分公開", flatOption(card, "SSOption_S05_1", 4) ? 9 : flatOption(card, "SSOption_S05_1", 3) ? 1 : 0);
    takeNumbers(card, numberGroups(), c);
    takeCodes(caseState().TextCodesS05, kSaveCodes, c);
    return c;
}

}  // namespace

RentalTextsWhole::RentalTextsWhole() {
    forms::Form& card = rentalCard().cardForm();
    for (const TextBinding& b : rentalTextBindings())
        if (auto* box = dynamic_cast<forms::TextBox*>(card.find(b.array, b.index))) box->setMaxLength(0);
}

RentalTextsWhole::~RentalTextsWhole() { fitTextBoxesToFields(rentalCard().cardForm(), rentalTextBindings(), rentalLayout()); }

const std::vector<TextBinding>& rentalTextBindings() {
    static const std::vector<TextBinding> all = [] {
        std::vector<TextBinding> v = trimmedTexts();
        v.insert(v.end(), plainTexts().begin(), plainTexts().end());
        return v;
    }();
    return all;
}

}  // namespace cases

namespace Sou_jirei {

using cases::caseState;
using cases::CaseKey;
using cases::SaveResult;

void CreateS05DatabaseBySchema(const std::string& prefix, int, const std::string& path, dao::Database& handle) {
    handle.close();
    for (const char* p : {"SO_S05", "KAN_S05", "CRD_S05", "KO_S05", "CO_S05"})
        if (prefix == p) {
            store::createDatabase(path, cases::rentalLayout().database("SO_S05"));
            return;
        }
}

void CreateS05DatabaseBySchema(const std::string& prefix, int unused, const std::string& path) {
    dao::Database handle;
    CreateS05DatabaseBySchema(prefix, unused, path, handle);
}

void CreateS05Database(const std::string& path) {
    if (path.empty()) return;
    store::createDatabase(path, cases::rentalLayout(true).database("SO_S05"));
}

void ClearS05Card() {
    using namespace cases;
    RentalCard& rc = rentalCard();
    forms::Form& card = rc.cardForm();
    forms::Form& extra = rc.extraItemsForm();
    setFlatOption(card, "SSOption_S05_1", 2, true);
    if (auto* top = card.find("LabelTop")) top->setCaption("");
    caseState().TextCodesS05.clear();
    auto zero = [&](const char* array, int first, int last) { zeroFlatNumbers(card, array, first, last); };
    auto empty = [&](const char* array, int first, int last) { emptyFlatTexts(card, array, first, last); };
    zero("ImN_S05_1", 1, 32);
    empty("ImT_S05_1", 1, 36);
    zero("ImN_S05_2", 0, 24);
    empty("ImT_S05_2", 0, 20);
    zero("ImN_S05_3", 0, 5);
    setFlatNumber(card, "ImN_S05_3", 4, 100);
    setFlatNumber(card, "ImN_S05_3", 5, 100);
    setFlatText(extra, "ImText1", 0, "");
    setFlatText(extra, "ImText1", 6, "");
    setFlatNumber(extra, "ImNumber1", 21, 0);
    setFlatNumber(extra, "ImNumber1", 0, 0);
    setFlatCheck(extra, "SSCheck1", 0, false);
    rc.CheckTotiShubetu();
    ClearCardMapImages(card);
}

bool CopyS05Case(dao::Database& db, const std::string& sourceName, double sourceNumber) {
    return cases::copyFlatCase(db, cases::rentalLayout(), {sourceName, sourceNumber}, caseState().CurrentCaseS05,
                               {"備考", "事例区分公開", "共益費との関係", "駐車場料金との関係", "賃料水準", "契約形態",
                                "ＯＡフロアー", "オートロック", "ＥＶ"});
}

void LoadS05(std::optional<int> direction) {
    using namespace cases;
    auto& st = caseState();
    auto& open = core::openFile();
    RentalCard& rc = rentalCard();
    forms::Form& card = rc.cardForm();
    const bool batch = core::session().BatchRunning == 1;
    CaseKey previous;
    if (!batch) {
        if (st.NoSaveBeforeLoadS05 == 0) SaveS05();
        previous = st.CurrentCaseS05;
        st.CurrentCaseS05 = {flatText(card, "ImT_S05_1", 0), flatNumber(card, "ImN_S05_1", 0)};
        if (!direction && st.CurrentCaseS05.isNoKey()) return;
        open.CurrentMdbPath = GetSoFilePath("S05.MDB");
        if (!QvGlobal::FileExists(open.CurrentMdbPath)) return;
    }
    std::optional<FlatLoadingGuard> loading;
    loading.emplace(st.CardLoadingS05, card);
    FlatCardLoad spec;
    spec.layout = &rentalLayout();
    spec.card = &card;
    spec.keyNameBox = "ImT_S05_1";
    spec.keyNumberBox = "ImN_S05_1";
    spec.current = &st.CurrentCaseS05;
    spec.copyLeftEmpty = {"備考", "事例区分公開", "共益費との関係", "駐車場料金との関係", "賃料水準", "契約形態",
                          "ＯＡフロアー", "オートロック", "ＥＶ"};
    spec.clear = [] { ClearS05Card(); };
    const FlatLoaded loaded = loadFlatCard(spec, open.CurrentMdbPath, direction, previous, batch);
    if (loaded.result == FlatLoaded::Found) fillFromCase(rc, *loaded.rows);
    if (loaded.rows) {
        putNumbers(card, numberGroups(), *loaded.rows);
        putCodes(st.TextCodesS05, kLoadCodes, *loaded.rows);
    }
    rc.CalcS05Card();
    if (!batch && st.NoSaveBeforeLoadS05 != 1) LoadCardMapImages(card, st.CurrentCaseS05.name, st.CurrentCaseS05.number);
    loading.reset();
    // The card's caption names the case shown (the clear before the fill emptied it).
    if (loaded.result == FlatLoaded::Found) SetCardTitle(card);
    rc.CheckTotiShubetu();
}

SaveResult SaveS05(std::optional<int> confirm) {
    using namespace cases;
    auto& open = core::openFile();
    const CaseKey key = caseState().CurrentCaseS05;
    if (key.isNoKey()) return SaveResult::NoKey;
    RentalCard& rc = rentalCard();
    if (core::session().BatchRunning != 1) {
        rc.CalcS05Card();
        open.CurrentMdbPath = GetSoFilePath("S05.MDB");
    }
    return saveFlatCard(
        rentalLayout(), open.CurrentMdbPath, key, confirm,
        [](const std::string& path) { CreateS05DatabaseBySchema("SO_S05", 0, path); },
        [&](std::vector<std::string>& written) { return caseFromCard(rc, written); });
}

std::vector<std::string> DropRentalTextsTooLong(const std::string& path) {
    using namespace cases;
    std::vector<std::string> dropped;
    if (!QvGlobal::FileExists(path)) CreateS05DatabaseBySchema("SO_S05", 0, path);
    std::map<std::string, int> sizes;
    {
        OpenCaseDatabase open(path);
        for (const dao::FieldDef& f : open.db().table("賃貸事例１").fields)
            if (f.type == dao::DataType::Text) sizes[f.name] = f.size > 0 ? f.size : 255;
    }
    forms::Form& card = rentalCard().cardForm();
    for (const auto* bindings : {&trimmedTexts(), &plainTexts()})
        for (const TextBinding& b : *bindings) {
            auto* box = dynamic_cast<forms::TextBox*>(card.find(b.array, b.index));
            const auto size = sizes.find(b.field);
            if (!box || size == sizes.end()) continue;
            if (text::utf8::chars(box->text()).size() <= static_cast<std::size_t>(size->second)) continue;
            dropped.emplace_back(b.field);
            forms::Form::Loading quiet(card);
            box->setText("");
        }
    return dropped;
}

}  // namespace Sou_jirei
