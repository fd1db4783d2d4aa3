// Older-layout rental cases (賃貸事例１ to ３) onto the rental card and its extra items.
#include "exchange/cards/KAN_WizCRD.h"

#include <map>
#include <optional>
#include <vector>

#include "cases/case_state.h"
#include "cases/flat_cards.h"
#include "cases/rental_cases.h"
#include "core/common/kelmar_address.h"
#include "core/common/kelmar_text.h"
#include "exchange/cards/card_boxes.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/controls.h"
#include "platform/text/whole_number.h"

namespace exchange::cards {

namespace {

using boxes::number;
using boxes::option;
using boxes::text;

// Field names with their full-width digits folded to half width ("管理１" and "管理1" alike).
std::string foldDigits(const std::string& s) {
    // The scan works on UTF-8 bytes and copies everything but full-width digits unchanged, so
    // other multi-byte characters pass through whole.
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // U+FF10..U+FF19: EF BC 90..99
        if (i + 2 < s.size() && static_cast<unsigned char>(s[i]) == 0xEF && static_cast<unsigned char>(s[i + 1]) == 0xBC &&
            static_cast<unsigned char>(s[i + 2]) >= 0x90 && static_cast<unsigned char>(s[i + 2]) <= 0x99) {
            // The third byte carries the digit: for "１" it is 0x91, and '0' + 0x91 - 0x90 gives
            // '1'. Adding 2 here plus the loop's own step skips all three bytes.
            out.push_back(static_cast<char>('0' + static_cast<unsigned char>(s[i + 2]) - 0x90));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

std::string rtrimBlanks(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    while (s.size() >= 3 && s.compare(s.size() - 3, 3, "\xE3\x80\x80") == 0) s.resize(s.size() - 3);
    return s;
}

// Holds the main row in memory so the recordset can be closed before the card is filled. The
// accessors keep two cases apart: a missing column gives nullopt, while a null value gives an
// empty text or 0.
struct RentalRow {
    std::map<std::string, dao::Variant> fields;  // by folded name
    std::optional<dao::Variant> get(const std::string& name) const {
        // The keys were folded when the row was loaded, so the requested name has to be folded the
        // same way or the lookup would miss.
        auto it = fields.find(foldDigits(name));
        if (it == fields.end()) return std::nullopt;
        return it->second;
    }
    // NullToTrimmedText; a missing column: nullopt (the item stays as cleared).
    std::optional<std::string> trimmed(const std::string& name) const {
        auto v = get(name);
        if (!v) return std::nullopt;
        return v->isNull() ? std::string() : rtrimBlanks(v->toText());
    }
    // Like trimmed, but trailing blanks stay, for callers that want the raw text or trim later
    // themselves.
    std::optional<std::string> plain(const std::string& name) const {
        auto v = get(name);
        if (!v) return std::nullopt;
        return v->isNull() ? std::string() : v->toText();
    }
    // NullToZero; nullopt for a missing column.
    std::optional<double> number(const std::string& name) const {
        auto v = get(name);
        if (!v) return std::nullopt;
        if (v->isNull()) return 0.0;
        try {
            return v->toDouble();
        } catch (...) {
            // Text that does not convert counts as 0, the same as null.
            return 0.0;
        }
    }
};


}  // namespace

// Returns false when the case has no main row, true once the card is filled and recalculated. The
// order matters: read the row, clear the card, raise the loading flag, fill the items, put the
// flag back, calculate.
bool ConvertOldRentalCase(KAN_WizCRD& wizard, dao::Database& db, const std::string& caseName, double caseNumber) {
    RentalRow row;
    // The same name and number are bound, in this order, to the two placeholders of each query
    // below.
    const std::vector<dao::Variant> key{dao::Variant(caseName), dao::Variant(caseNumber)};
    {
        auto rs = db.openRecordset("SELECT * FROM 賃貸事例１ WHERE 管理１ = ? AND 管理２ = ?", key);
        // This exit comes before any clearing, so an unknown case leaves the card as it was.
        if (rs.Eof()) return false;
        for (int i = 0; i < rs.fieldCount(); ++i) row.fields[foldDigits(rs.field(i).name)] = rs[i].value();
    }
    cases::RentalCard& rental = cases::rentalCard();
    forms::Form& card = rental.cardForm();
    forms::Form& extra = rental.extraItemsForm();
    Sou_jirei::ClearS05Card();
    text(card, "ImT_S05_1", 0, std::string());
    number(card, "ImN_S05_1", 0, 0);
    // Items on the extra form are reset here because a column missing from the row skips its
    // assignment below, and the previous case's value would otherwise remain.
    text(extra, "ImText1", 0, std::string());
    number(extra, "ImNumber1", 21, 0);
    number(extra, "ImNumber1", 0, 0);
    if (auto* c = dynamic_cast<forms::CheckBox*>(extra.find("SSCheck1", 0))) c->setValue(0);
    auto& codes = cases::caseState().TextCodesS05;
    // Only numbers that have a code row are written later, so codes of the previous case must go
    // first.
    codes.clear();
    auto& state = cases::caseState();
    const bool wasLoading = state.CardLoadingS05;
    state.CardLoadingS05 = true;
    // Puts the loading flag back if anything below throws. On the normal path the flag is already
    // restored before the calculation, and this repeats the same value.
    struct Restore {
        bool& flag;
        bool was;
        ~Restore() { flag = was; }
    } restore{state.CardLoadingS05, wasLoading};

    text(card, "ImT_S05_1", 0, row.trimmed("管理1"));
    if (auto v = row.number("管理2")) number(card, "ImN_S05_1", 0, *v);
    // Column name to item index. Index 8 is left out because the place name may need its lot
    // number cut, which the lines after the loop handle.
    static const std::pair<const char*, int> first[] = {
        {"KEY和暦", 1},   {"事例番号", 2},   {"評価員", 3},       {"分科会", 4},     {"調査和暦", 5},   {"郵便検索", 6},
        {"郵便番号", 7},  {"住居表示", 9},   {"ビルアパート名", 10}, {"土地の種別", 12}, {"階層1", 13},    {"階層2", 14},
        {"方位", 15},     {"間取り", 16},    {"賃貸和暦", 17},    {"契約用途", 18},  {"契約用途他", 19}, {"契約賃貸", 20},
        {"契約賃貸他", 21}, {"契約内装", 22}, {"契約内装他", 23},  {"設備他", 27},    {"事情の有無", 28}, {"事情の内容", 29}};
    for (const auto& [f, i] : first) text(card, "ImT_S05_1", i, row.trimmed(f));
    if (auto place = row.trimmed("所在地番"))
        text(card, "ImT_S05_1", 8, wizard.lotNumberCut() ? KELMAR::StripLotNumber(*place) : *place);
    static const std::pair<const char*, int> second[] = {
        {"建物用途", 0},   {"品等", 1},       {"構造", 2},         {"その他構造", 3}, {"建築和暦", 4},     {"建築区分", 5},
        {"最寄り駅線", 8}, {"最寄り駅", 9},   {"最寄り駅方位", 10}, {"最寄りバス停", 11}, {"最寄りバス停方位", 12},
        {"自然環境", 13},  {"周辺利用状況", 14}, {"区域区分", 15},  {"用途地域", 16},  {"備考", 20}};
    for (const auto& [f, i] : second) text(card, "ImT_S05_2", i, row.trimmed(f));
    // Trimming comes after the flattening, so blanks that end up last in the flattened text are
    // removed too.
    if (auto notes = row.plain("特記事項")) text(card, "ImT_S05_2", 19, rtrimBlanks(KELMAR::FlattenToBytes(*notes, 472)));
    // Only the value 2 selects option 1; null and other values select option 0. A missing column
    // leaves both options untouched.
    if (auto v = row.get("事例区分")) {
        const bool standard = !v->isNull() && row.number("事例区分").value_or(0) == 2;
        option(extra, "SSOption1", 0, !standard);
        option(extra, "SSOption1", 1, standard);
    }
    text(extra, "ImText1", 0, row.plain("所在地番カナ"));
    if (auto v = row.number("緯度")) number(extra, "ImNumber1", 21, *v);
    if (auto v = row.number("経度")) number(extra, "ImNumber1", 0, *v);
    // Only exactly 1 ticks the box; null and other numbers clear it.
    if (auto v = row.number("公開サイン"))
        if (auto* c = dynamic_cast<forms::CheckBox*>(extra.find("SSCheck1", 0))) c->setValue(*v == 1 ? 1 : 0);
    // 0, 1 and 9 select options 2, 3 and 4. Null counts as 0 and so selects option 2, while
    // another number such as 5 leaves all three off.
    if (row.get("事例区分公開")) {
        const double p = row.number("事例区分公開").value_or(0);
        for (int i = 2; i <= 4; ++i) option(card, "SSOption_S05_1", i, false);
        if (p == 0) option(card, "SSOption_S05_1", 2, true);
        else if (p == 1) option(card, "SSOption_S05_1", 3, true);
        else if (p == 9) option(card, "SSOption_S05_1", 4, true);
    }
    static const std::pair<const char*, int> tail[] = {{"共益費との関係", 30}, {"駐車場料金との関係", 31}, {"賃料水準", 32},
                                                       {"契約形態", 33},     {"OAフロアー", 34},         {"オートロック", 35},
                                                       {"EV", 36}};
    for (const auto& [f, i] : tail) text(card, "ImT_S05_1", i, row.plain(f));

    // The number groups and the codes, read once per case.
    struct Group {
        // Ties one page number of the value table to a control array, with both ends of the index
        // range included.
        int page, first, last;
        const char* array;
    };
    // Page 1 starts at 1 because index 0 of that array already holds the case number set above.
    static const Group groups[] = {{1, 1, 32, "ImN_S05_1"}, {2, 0, 24, "ImN_S05_2"}, {3, 0, 5, "ImN_S05_3"}};
    // Reads one side table into a map keyed by page and value number. A null value becomes 0, a
    // repeated key keeps the last row, and rows read before an error are kept.
    auto rows = [&](const char* table) {
        std::map<std::pair<int, int>, double> out;
        try {
            auto rs = db.openRecordset(std::string("SELECT 頁番号, 値番号, 値 FROM ") + table + " WHERE 管理１ = ? AND 管理２ = ?", key);
            for (; !rs.Eof(); rs.MoveNext())
                out[{text::wholeNumber<int>(rs[0].toDouble()).value_or(0), text::wholeNumber<int>(rs[1].toDouble()).value_or(0)}] = rs[2].isNull() ? 0 : rs[2].toDouble();
        } catch (const std::exception&) {
            // A database without the table leaves its items at 0.
        }
        return out;
    };
    const auto values = rows("賃貸事例２");
    // A row with page 2 and number 5 goes to ImN_S05_2 index 5. Numbers outside the group's range
    // are ignored, and items without a row keep what clearing left.
    for (const Group& g : groups)
        for (int n = g.first; n <= g.last; ++n)
            if (auto it = values.find({g.page, n}); it != values.end()) number(card, g.array, n, it->second);
    const auto codeRows = rows("賃貸事例３");
    // Codes are stored by item index first and page second: page 1 covers 1 to 36, page 2 covers 0
    // to 19.
    for (int n = 1; n <= 36; ++n)
        if (auto it = codeRows.find({1, n}); it != codeRows.end()) codes(n, 1) = it->second;
    for (int n = 0; n <= 19; ++n)
        if (auto it = codeRows.find({2, n}); it != codeRows.end()) codes(n, 2) = it->second;
    // The flag must be back at its earlier value before CalcS05Card runs, so the calculation does
    // not see a card that is still loading.
    state.CardLoadingS05 = wasLoading;
    rental.CalcS05Card();
    return true;
}

}  // namespace exchange::cards
