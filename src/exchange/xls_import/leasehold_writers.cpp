// The leasehold pages of the general series (SO_09, SO_10, SO_12-SO_16) and their large-factory
// twins (SO_24, SO_25, SO_27-SO_31), from the sheets S-4-2 ... S-4-5 and Ｆ-4-2 ... Ｆ-4-5.
#include "exchange/xls_import/writers.h"
#include "exchange/xls_import/xls_import.h"
#include "output/mdu_output.h"

namespace xls_import {

namespace {


// P100: the leading number times 100 when the item is not blank.
void rate(PageDb& p, int at, const std::string& t) { p.num(at, trim(t).empty() ? 0.0 : R3(t) * 100); }

// The option groups of the evaluation conditions: the chosen button 1 and its group's others 0, so
// a page never holds two answers of one question.
void choose(PageDb& p, const std::string& text, std::initializer_list<std::pair<const char*, int>> group) {
    const std::string t = trim(text);
    int chosen = -1;
    // The words are compared whole. A search inside the text would not do, because 非堅固 contains 堅固
    // and 賃借権 style answers could match a shorter word.
    for (const auto& [word, at] : group)
        if (t == word) chosen = at;
    // A blank or unknown answer writes nothing, so the group keeps the buttons it had.
    if (chosen < 0) return;
    // The buttons are stored under 2, apart from the numbers that p.num writes, so button 1 and
    // number 1 do not collide. For 非堅固 button 2 gets 0 and button 3 gets 1.
    for (const auto& [word, at] : group) PutPageNumber(p.real, p.no, 2, at, at == chosen ? 1.0 : 0.0);
}

// Writes the contract conditions. The button numbers 0 to 10 are spread over the groups without
// overlap, and a new answer needs a number no other group uses.
void conditions(const char* page) {
    PageDb p(page, false);
    const std::string kind = cell("契約形態");
    choose(p, kind, {{"地上権", 0}, {"賃借権", 1}});
    choose(p, cell("使用建物"), {{"堅固", 2}, {"非堅固", 3}});
    p.text(1, cell("階数"));
    choose(p, cell("負担区分"), {{"売主負担", 4}, {"買主負担", 5}, {"その他", 6}, {"地上権で名義書換料の負担なし", 7}});
    const std::string rent = cell("年額");
    // An unknown rent is stored as amount 0 with button 10 set. The other branch clears button 10,
    // so a rent that has become known does not stay marked as unknown.
    if (trim(rent) == "不明") {
        p.num(1, 0.0);
        PutPageNumber(p.real, p.no, 2, 10, 1.0);
    } else {
        p.num(1, rent);
        PutPageNumber(p.real, p.no, 2, 10, 0.0);
    }
    choose(p, cell("契約形式"), {{"書面", 8}, {"口頭", 9}});
    p.save();
}

void grounds(const char* page) {
    PageDb p(page, false);
    p.num(1, cell("借地権価格"));
    p.num(2, cell("借地権割合"));
    p.memo(1, cell("査定根拠"));
    p.save();
}

// Writes the land-residual page and then the master record of the target. That record is the one
// the income page uses, which is why the key is again the target with 0.
void landResidual(const char* page, bool general, const std::string& id) {
    {
        PageDb p(page, false);
        // Each item has two places, the general page first and the factory page second: 純収益 goes
        // to 4 on SO_12 and to 14 on SO_27.
        static const std::pair<const char*, std::pair<int, int>> kMap[] = {
            {"総収益", {2, 12}},        {"総費用", {3, 13}},         {"純収益", {4, 14}},
            {"建物に帰属する純収益", {5, 15}}, {"借地権に帰属する純収益", {6, 16}}, {"未収入率", {7, 17}},
            {"未収入円", {8, 18}}};
        for (const auto& [item, at] : kMap) p.num(general ? at.first : at.second, cell(item));
        const std::string yield = cell("還元利回り");
        const double n = R3(yield);
        // The general page multiplies the yield by 100 in both forms. The factory page does so in
        // the formal form only: 0.05 becomes 5 there, and a 5 from the other form stays 5.
        if (general)
            p.num(23, n != 0 ? n * 100 : n);
        else
            p.num(21, formal() && n != 0 ? n * 100 : n);
        p.num(general ? 25 : 22, cell("土地残-収益価格総額"));
        p.num(general ? 24 : 11, cell("土地残-収益価格単価"));
        p.save();
    }
    WriteIncomeMaster(id, run().target, 0);
}

// The two pages agree up to number 9 and differ after it, so the yield and the price are placed by
// branch.
void rentDifference(const char* page, bool general) {
    PageDb p(page, false);
    p.num(1, cell("基礎価格"));
    rate(p, 2, cell("期待利回り"));
    static const char* const kItems[] = {"純賃料", "査定公租公課", "実質賃料計", "標準的支払賃料", "賃料差額",
                                         "借地人に帰属する純収益", "調整額"};
    // The order of kItems fixes the places: the first item goes to 3 and the last to 9.
    for (int i = 0; i < 7; ++i) p.num(3 + i, cell(kItems[i]));
    const std::string yield = cell("還元利回り");
    if (general) {
        rate(p, 12, yield);
        rate(p, 10, yield);
        // Number 11 holds the price on the factory page. The general page sets it to 0 and keeps
        // its price in 13.
        p.num(11, 0.0);
        p.num(13, cell("賃料差額-収益価格単価"));
    } else {
        rate(p, 10, yield);
        p.num(11, cell("賃料差額-収益価格単価"));
    }
    p.save();
}

void reasons(const char* page) {
    PageDb p(page, false);
    p.memo(2, cell("評価できなかった理由"));
    p.memo(1, cell("その他手法"));
    p.save();
}

void leaseholdPrice(const char* page) {
    PageDb p(page, false);
    p.num(1, cell("標準価格"));
    p.num(2, cell("標準価格-借地権割合"));
    p.memo(1, cell("標準価格査定"));
    p.save();
}

// The general page keeps value, share and text at 7, 8 and memo 6, the factory page at 1, 2 and
// memo 1.
void leaseholdValue(const char* page, bool general) {
    PageDb p(page, false);
    p.num(general ? 7 : 1, cell("鑑定評価額"));
    p.num(general ? 8 : 2, cell("鑑定評価額-借地権割合"));
    p.memo(general ? 6 : 1, cell("鑑定評価額決定文章"));
    p.save();
}

}  // namespace

// These writers ignore the sheet id because the items have the same names in both series; only the
// page and the places differ.
void WriteSO09(const std::string&) { conditions("SO_09"); }
void WriteSO24(const std::string&) { conditions("SO_24"); }
void WriteSO10(const std::string&) { grounds("SO_10"); }
void WriteSO25(const std::string&) { grounds("SO_25"); }
void WriteSO12(const std::string& id) { landResidual("SO_12", true, id); }
void WriteSO27(const std::string& id) { landResidual("SO_27", false, id); }
void WriteSO13(const std::string&) { rentDifference("SO_13", true); }
void WriteSO28(const std::string&) { rentDifference("SO_28", false); }
void WriteSO14(const std::string&) { reasons("SO_14"); }
void WriteSO29(const std::string&) { reasons("SO_29"); }
void WriteSO15(const std::string&) { leaseholdPrice("SO_15"); }
void WriteSO30(const std::string&) { leaseholdPrice("SO_30"); }
void WriteSO16(const std::string&) { leaseholdValue("SO_16", true); }
void WriteSO31(const std::string&) { leaseholdValue("SO_31", false); }

}  // namespace xls_import
