// What the tax-office document tests share: the worksheet tests' valuation file (title page of
// 令和7) with a registry of 30 standard lands of the six kinds, their report pages and survey sheets,
// and the navigation that opens the documents by name.
#pragma once

#include <map>
#include <string>

#include "opinion/SO_OPT_02.h"
#include "opinion/SO_OPT_03.h"
#include "opinion_fixture.h"
#include "platform/forms/form_registry.h"
#include "store/page_databases.h"
#include "store/page_values.h"

namespace opinion_testing {

struct Land {
    std::string number;
    int kind;
    int leasehold;  // 0: Null
    std::string place, address, user, city;
};

class TaxDocumentFixture : public WorksheetFixture {
protected:
    void SetUp() override {
        WorksheetFixture::SetUp();
        opinion::RegisterOpinionWindows();
        titlePageOf(false);
    }

    // The title page's boxes that the documents print, as an appraiser fills them or each at the
    // length its box takes (30 bytes).
    void titlePageOf(bool longest) {
        auto repeated = [](const std::string& s, int n) {
            std::string out;
            for (int i = 0; i < n; ++i) out += s;
            return out;
        };
        dao::Database db = dao::Database::open(path("SO_01.MDB"));
        auto head = db.openTable("主テーブル", "IDX1");
        head.Seek("=", {dao::Variant(1.0)});
        head.Edit();
        head["担当部署1"] = longest ? repeated("署", 15) : std::string("東京国税局");
        head["担当部署2"] = longest ? repeated("部", 15) : std::string("課税第一部資産評価官");
        head["番号"] = 1.0;
        head["評価員番号"] = longest ? repeated("番", 15) : std::string("第01234号");
        head["評価員名"] = longest ? repeated("氏", 15) : std::string("鑑定　太郎");
        head["名称１"] = longest ? repeated("名", 15) : std::string("世田谷不動産鑑定所");
        head["名称２"] = longest ? repeated("称", 15) : std::string();
        head["電話番号"] = longest ? repeated("9", 30) : std::string("03-1234-5678");
        head.Update();
    }

    std::string path(const std::string& file) const { return folder() + "/" + file; }

    dao::Database page(const std::string& name) {
        const std::string p = path(name + ".MDB");
        if (fs::exists(p)) return dao::Database::open(p);
        return name == "SO_02" ? SOU_SOUZO::CreateSO02Database(p) : SOU_SOUZO::CreatePageDatabase(name, p);
    }

    // Values of one land on a report page or survey sheet: numbers and texts of 頁番号 1, and more
    // numbers under other pages (the survey sheets' unit selectors under 頁番号 2).
    void pageValues(const std::string& name, const std::string& land, const std::map<int, double>& numbers,
                    const std::map<int, std::string>& texts = {}, const std::map<std::pair<int, int>, double>& more = {}) {
        dao::Database db = page(name);
        store::PageValues v;
        for (auto& [k, x] : numbers) v.numbers[{1, double(k)}] = x;
        for (auto& [k, x] : texts) v.texts[{1, double(k)}] = x;
        for (auto& [k, x] : more) v.numbers[{double(k.first), double(k.second)}] = x;
        store::savePage(db, land, v);
    }

    double pageNumber(const std::string& name, const std::string& land, int index, int group = 1) {
        dao::Database db = dao::Database::open(path(name + ".MDB"));
        const auto v = store::loadLandValues(db, land);
        const auto it = v.numbers.find({double(group), double(index)});
        return it == v.numbers.end() || !it->second ? -1.0 : *it->second;
    }

    void registerLand(const Land& l) {
        dao::Database db = page("SO_02");
        store::PageValues v;
        v.head["宅地区分"] = double(l.kind);
        if (l.leasehold) v.head["借地権"] = double(l.leasehold);
        v.texts[{1, 1}] = l.place;
        v.texts[{1, 2}] = l.address;
        v.texts[{1, 3}] = l.user;
        v.texts[{1, 10}] = l.city;
        store::savePage(db, l.number, v, true);
    }

    void setKind(const std::string& number, int kind) {
        dao::Database db = dao::Database::open(path("SO_02.MDB"));
        db.execute("UPDATE 主テーブル SET 宅地区分 = ? WHERE 標準地番号 = ?", {dao::Variant(double(kind)), dao::Variant(number)});
    }

    // Thirty lands, five of each kind; leasehold by appraisal, by survey report or none in turn.
    void thirtyLands() {
        const char* const cities[] = {"世田谷区", "目黒区", "杉並区"};
        for (int kind = 1; kind <= 6; ++kind)
            for (int i = 1; i <= 5; ++i) {
                Land l;
                l.number = "世田谷" + std::to_string(kind) + "-" + std::to_string(i);
                l.kind = kind;
                l.leasehold = i % 3 == 0 ? 0 : i % 3;  // 1, 2, 0(Null), 1, 2
                if (i == 3 && kind != 1) l.leasehold = 1;  // 世田谷1-3 alone has no leasehold mode
                l.city = cities[i % 3];
                l.place = (i == 2 ? l.city : std::string()) + "三軒茶屋" + std::to_string(i) + "丁目" + std::to_string(10 + kind) + "番";
                l.address = i == 4 ? "" : "三軒茶屋" + std::to_string(i) + "-" + std::to_string(kind);
                l.user = i == 5 ? "" : "山田　太郎" + std::to_string(kind);
                registerLand(l);
            }
    }

    template <class T>
    T& openDocument(const std::string& name) {
        forms::Form* f = SOU_SOUZO::OpenWindow(name);
        EXPECT_NE(f, nullptr);
        f->Show();
        return *static_cast<T*>(f);
    }
    opinion::SO_OPT_02& general() { return openDocument<opinion::SO_OPT_02>("SO_OPT_02"); }
    opinion::SO_OPT_03& priceList() { return openDocument<opinion::SO_OPT_03>("SO_OPT_03"); }
    // The price list's head: the city, the date of submission (令和7年1月10日) and the appraiser.
    static void fillPriceListHead(opinion::SO_OPT_03& w) {
        w.ImText1[0].setText("世田谷");
        w.ImText1[1].setText("令和");
        w.ImNumber1[0].setValue(7);
        w.ImNumber1[1].setValue(1);
        w.ImNumber1[2].setValue(10);
        w.ImText1[2].setText("鑑定　太郎");
    }

    // Every value a row of the price list prints, realistic, ticked (column 8, the price of the year,
    // aside, and what the list works out from it and the reference row: the ratio and the indexes).
    static void fillPriceListRow(forms::Grid& g, int r) {
        g.SetText(1, r, "1");
        g.SetText(2, r, std::to_string(r));
        g.SetText(3, r, "第12345号");
        if (g.GetText(6, r).empty()) g.SetText(6, r, "鈴木　次郎");  // the registry's lands without a user
        g.SetText(7, r, r % 2 ? "普通住宅" : "中小工場");
        g.SetText(9, r, "205.0");
        g.SetText(13, r, "198.5");
        g.SetText(15, r, "60");
        g.SetText(16, r, "165.30");
        const char* const site[] = {"長方形", "住宅", "中規模一般住宅が多い住宅地域", "6ｍ市道", "水道、ガス、下水",
                                    "東西線中央駅 800ｍ", "１低専 (50,100) 準防"};
        for (int i = 0; i < 7; ++i) g.SetText(17 + i, r, site[i]);
        g.SetText(31, r, "165.30");
        g.SetText(32, r, "A-" + std::to_string(r));
        g.SetText(33, r, "駅北");
        g.SetText(35, r, "60");
    }
    // The reference row (the highest standard residential land), filled as a row is and ticked.
    static void fillPriceListReference(opinion::SO_OPT_03& w) {
        auto& g = w.reference();
        g.SetText(1, 1, "1");
        g.SetText(4, 1, "世田谷1-9");
        g.SetText(5, 1, "世田谷区三軒茶屋一丁目");
        g.SetText(6, 1, "山田　花子");
        g.SetText(7, 1, "普通住宅");
        g.SetText(8, 1, "250.0");
        g.SetText(9, 1, "240.0");
        g.SetText(13, 1, "235.0");
        g.SetText(15, 1, "60");
        g.SetText(16, 1, "200.00");
        const char* const site[] = {"正方形", "住宅", "中規模一般住宅が多い住宅地域", "6ｍ区道", "水道、ガス、下水",
                                    "東西線中央駅 500ｍ", "１低専 (50,100) 準防"};
        for (int i = 0; i < 7; ++i) g.SetText(17 + i, 1, site[i]);
        g.SetText(31, 1, "200.00");
    }

    // A line of the print check list: a box of `key` (the document, a land) not entered.
    static std::string notEntered(const std::string& key, const std::string& what, const std::string& printsAs = "空欄") {
        return "[" + key + "] " + what + "が入力されていません（" + printsAs + "で印刷されます）";
    }

    int rowOf(forms::Grid& g, int keyCol, const std::string& number) {
        for (int r = 1; r <= g.MaxRows(); ++r)
            if (g.GetText(keyCol, r) == number) return r;
        return 0;
    }
};

}  // namespace opinion_testing
