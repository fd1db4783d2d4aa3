// Every stored field of a case through the public format and back, kind by kind: a general case,
// a leasehold one, a 借地権等 whose 類型 is no leasehold word, a large-factory and a golf-course
// case entered on their real cards (the card working out what it works out), and a rental case
// saved by its card, each with free texts in some coded boxes. Exported from file A, imported into
// file B (a first import, then an update over B's own values), every stored field of both
// folders is compared (testing_support::dumpStore). What may come back otherwise is one table:
// the values the format has no column for (empty after a first import, kept by an update), each
// with the words the manual lists it by; and the boxes the export's question names before the
// delivery, each of which comes back as the question said. Everything else comes back as it left.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>

#include "cases/rental_cases.h"
#include "cases/store_cards.h"
#include "cases/transaction_cases.h"
#include "cases/ui/Qv_SO_S05.h"
#include "cases/ui/SO_T01_1.h"
#include "cases/ui/SO_T01_2.h"
#include "cases/ui/SO_T02_1.h"
#include "cases/ui/SO_T03_1.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "exchange/pubformat/ui/coming_back.h"
#include "exchange/pubformat/ui/reader_support.h"
#include "exchange/pubformat/ui/rental_writer.h"
#include "import_fixture.h"
#include "masters/codes/code_databases.h"
#include "support/folder_state.h"
#include "support/shared_folder.h"
#include "support/store_dump.h"

using namespace import_test;

namespace {

using Numbers = std::map<int, double>;
using Texts = std::map<int, std::string>;

// What a case holds on its card before it leaves: the boxes named here take these values, every
// other box a distinct value of its own (so that a value that lands in the wrong box shows).
struct CardFill {
    std::string name;
    double number = 0;
    int division = 1;  // the 土地区分 option: 1 更地等, 2 借地権等, 3 更地+借地権等
    Numbers numbers;
    Texts texts;
    Numbers supplementNumbers;
    Texts supplementTexts;
    // Factor rows: group, code, item, wording, rate.
    std::vector<std::tuple<std::string, int, std::string, std::string, double>> factors;
};

void fillForm(forms::ControlArray<forms::NumberBox>& numbers, forms::ControlArray<forms::TextBox>& texts, const Numbers& n,
              const Texts& t, int seed) {
    for (forms::NumberBox& b : numbers) {
        const auto it = n.find(b.index());
        b.setValue(it != n.end() ? it->second : seed + b.index() + 0.25);
    }
    for (forms::TextBox& b : texts) {
        const auto it = t.find(b.index());
        b.setText(it != t.end() ? it->second : "記" + std::to_string(seed + b.index()));
    }
}

// ---- the stored fields of a case, from the dump of its folder ----

// A stored value of one case: a field of its main row, or a row of a value table by its key
// after the case key (form and control; grid row and column; rental page and value number).
struct Key {
    std::string table, form;  // form: the form, the rental page, or the main row's field
    int control = 0, row = 0, col = 0;
    auto tie() const { return std::tie(table, form, control, row, col); }
    bool operator<(const Key& o) const { return tie() < o.tie(); }
};

std::string describe(const Key& k) {
    std::ostringstream s;
    s << k.table << " " << k.form;
    if (k.control || k.table.find("テーブル") != std::string::npos || k.table.rfind("賃貸事例", 0) == 0) s << " " << k.control;
    if (k.row || k.col) s << " (" << k.row << ", " << k.col << ")";
    return s.str();
}

using Values = std::map<Key, std::string>;  // the value as the dump shows it: "\"text\"", a number, <Null>

std::string unquoted(const std::string& v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v == "<Null>" ? std::string() : v;
}
bool isEmptyValue(const std::string& v) { return v.empty() || v == "<Null>" || v == "\"\""; }
std::optional<double> numberIn(const std::string& v) {
    if (v.empty() || v.front() == '"' || v == "<Null>") return std::nullopt;
    char* end = nullptr;
    const double d = std::strtod(v.c_str(), &end);
    return end && *end == '\0' ? std::optional<double>(d) : std::nullopt;
}
bool sameValue(const std::string& a, const std::string& b) {
    if (isEmptyValue(a) || isEmptyValue(b)) return isEmptyValue(a) == isEmptyValue(b);
    const auto x = numberIn(a), y = numberIn(b);
    if (x && y) return std::fabs(*x - *y) < 1e-6;
    return unquoted(a) == unquoted(b);
}

// The values of one case in the lines of one database file of a dump.
Values caseValues(const std::vector<std::string>& lines, const std::string& file, const std::string& name, double number) {
    Values out;
    for (const std::string& line : testing_support::linesOf(lines, file)) {
        std::vector<std::string> parts;
        std::string part;
        std::istringstream in(line);
        while (std::getline(in, part, '\t')) parts.push_back(part);
        if (parts.size() < 3) continue;
        std::map<std::string, std::string> f;
        for (std::size_t i = 2; i < parts.size(); ++i) {
            const auto eq = parts[i].find('=');
            f[parts[i].substr(0, eq)] = parts[i].substr(eq + 1);
        }
        const bool rental = f.count("管理１") != 0;
        const std::string caseName = unquoted(f[rental ? "管理１" : "管理名"]);
        const auto caseNumber = numberIn(f[rental ? "管理２" : "管理番号"]);
        if (caseName != name || !caseNumber || *caseNumber != number) continue;
        const std::string& table = parts[1];
        auto n = [&](const char* field) { return static_cast<int>(numberIn(f[field]).value_or(0)); };
        if (!f.count("値")) {
            for (const auto& [field, v] : f)
                if (field != "管理名" && field != "管理番号" && field != "管理１" && field != "管理２") out[{table, field}] = v;
        } else if (rental) {
            out[{table, std::to_string(n("頁番号")), n("値番号")}] = f["値"];
        } else {
            out[{table, unquoted(f["フォーム名"]), n("コントロール番号"), f.count("行番号") ? n("行番号") : 0,
                 f.count("列番号") ? n("列番号") : 0}] = f["値"];
        }
    }
    return out;
}

// ---- what may come back otherwise ----

// A value the format has no column for: empty after a first import (or `firstImport`), kept as
// the receiving file holds it by an update; listed in the manual by `readme`.
struct NoColumn {
    const char* table;
    const char* form;      // the form, the rental page, or the main row's field
    const char* controls;  // "11 14-16 20"; grid cells: the columns; main rows and rental fields: ""
    int division;          // 0 every case; 2 only a leasehold line; -2 every other line
    const char* readme;    // the words the manual lists it by
    const char* firstImport = nullptr;  // "=collection": the collection number; "=place": the city and 所在;
                                        // "=level": the price level or ratio of what B holds (levelOf)
    bool updateKeeps = true;            // false: an update gives `firstImport` again
};

std::vector<int> controlsOf(const char* list) {
    std::vector<int> out;
    std::istringstream in(list);
    std::string item;
    while (in >> item) {
        const auto dash = item.find('-');
        const int from = std::stoi(item.substr(0, dash));
        const int to = dash == std::string::npos ? from : std::stoi(item.substr(dash + 1));
        for (int c = from; c <= to; ++c) out.push_back(c);
    }
    return out;
}

bool applies(const NoColumn& e, const Key& k, int division) {
    if (e.division == 2 && division != 2) return false;
    if (e.division == -2 && division == 2) return false;
    if (k.table != e.table || k.form != e.form) return false;
    if (!*e.controls) return true;
    const int which = k.table.rfind("SS", 0) == 0 ? k.col : k.control;
    const auto cs = controlsOf(e.controls);
    return std::find(cs.begin(), cs.end(), which) != cs.end();
}

// The transaction cards. Leasehold and not is the line's kind (its 宅地類型), as B holds it.
const std::vector<NoColumn> kGeneral = {
    {"実数テーブル", "SO_T01_1", "11", 0, "借地権割合"},
    {"実数テーブル", "SO_T01_1", "14-16", 0, "歩道・車道"},
    {"実数テーブル", "SO_T01_1", "20", 0, "環境の規模"},
    {"実数テーブル", "SO_T01_1", "37 38 41", 0, "借地権の価格・個別条件・借地条件"},
    {"主テーブル", "借地取引価格", "", 0, "借地権の価格・個別条件・借地条件"},
    {"主テーブル", "借地個別条件", "", 0, "借地権の価格・個別条件・借地条件"},
    {"主テーブル", "借地借地条件", "", 0, "借地権の価格・個別条件・借地条件"},
    {"実数テーブル", "SO_T01_1", "78-95", 0, "価格水準"},
    {"文字テーブル", "SO_T01_1", "102 103", 0, "価格水準"},
    {"文字テーブル", "SO_T01_1", "4-6", 0, "種別の混在・見込地・その他"},
    {"主テーブル", "種別混在", "", 0, "種別の混在・見込地・その他"},
    {"主テーブル", "種別見込地", "", 0, "種別の混在・見込地・その他"},
    {"主テーブル", "種別その他", "", 0, "種別の混在・見込地・その他"},
    {"文字テーブル", "SO_T01_1", "10", 0, "契約の種類"},
    {"文字テーブル", "SO_T01_1", "14", 0, "理由"},
    {"文字テーブル", "SO_T01_1", "19-21 43-45 50-52", 0, "街路・環境・行政のその他の行"},
    {"文字テーブル", "SO_T01_1", "25 26", 0, "バスの会社と路線"},
    {"文字テーブル", "SO_T01_1", "40", 0, "区画整理"},
    {"文字テーブル", "SO_T01_1", "41 42", 0, "地勢・地盤"},
    {"文字テーブル", "SO_T01_1", "94 96 97", 0, "地番、その他の地番等、住居表示、仮換地番号"},
    {"メモテーブル", "SO_T01_1", "95", 0, "地番、その他の地番等、住居表示、仮換地番号"},
    {"文字テーブル", "SO_T01_1", "2", 0, "印刷用所在地", "=place"},
    {"主テーブル", "所在", "", 0, "印刷用所在地", "=place"},
    {"文字テーブル", "SO_T01_1", "7", 0, "土地の利用の現況", "3階建の敷地"},
    {"主テーブル", "土地区分", "", -2, "更地+借地権等", "3"},
    {"実数テーブル", "SO_T01_1", "300", -2, "更地+借地権等", "0"},
    {"実数テーブル", "SO_T01_1", "302", -2, "更地+借地権等", "1"},
    {"主テーブル", "事例名", "", 0, "収集用事例番号", "=collection", false},
    {"主テーブル", "事例番号", "", 0, "収集用事例番号", "=collection", false},
    {"実数テーブル", "SO_T01_2", "8-21 23 24 70-91", 0, "借地権等の契約・評価・条件の行"},
    {"文字テーブル", "SO_T01_2", "3-9 12 13 15 16 37-57", 0, "借地権等の契約・評価・条件の行"},
    {"メモテーブル", "SO_T01_2", "11", 0, "借地権等の契約・評価・条件の行"},
    {"実数テーブル", "SO_T01_1", "36 39 43", -2, "借地権の時点修正・月率・推定価格"},
    {"主テーブル", "借地時点修正", "", -2, "借地権の時点修正・月率・推定価格"},
    {"主テーブル", "借地推定価格", "", -2, "借地権の時点修正・月率・推定価格"},
    {"実数テーブル", "SO_T01_1", "31-34 42 55-60", 2, "土地の時点修正・建付減価・標準化補正・推定価格"},
    {"SS実数テーブル", "SO_T01_1", "2 5", 2, "土地の時点修正・建付減価・標準化補正・推定価格"},
    {"SS文字テーブル", "SO_T01_1", "1 3 4", 2, "土地の時点修正・建付減価・標準化補正・推定価格"},
    {"主テーブル", "土地時点修正", "", 2, "土地の時点修正・建付減価・標準化補正・推定価格"},
    {"主テーブル", "土地建付減価", "", 2, "土地の時点修正・建付減価・標準化補正・推定価格"},
    {"主テーブル", "土地建付ハイホン", "", 2, "土地の時点修正・建付減価・標準化補正・推定価格"},
    {"主テーブル", "土地標準化補正", "", 2, "土地の時点修正・建付減価・標準化補正・推定価格"},
    {"主テーブル", "土地推定価格", "", 2, "土地の時点修正・建付減価・標準化補正・推定価格"},
};

const std::vector<NoColumn> kLargeFactory = {
    {"実数テーブル", "SO_T02_1", "1 19 20 37 41-43 46", 0, "岸壁・高速道路I.C.・空港"},
    {"文字テーブル", "SO_T02_1", "26 27 30 31 38 41", 0, "岸壁・高速道路I.C.・空港"},
    {"実数テーブル", "SO_T02_1", "14 16", 0, "歩道・車道"},
    {"実数テーブル", "SO_T02_1", "83-89 92-98", 0, "価格水準"},
    {"実数テーブル", "SO_T02_1", "90 91 99 100", 0, "価格水準", "=level", false},
    {"文字テーブル", "SO_T02_1", "111 112", 0, "価格水準"},
    {"文字テーブル", "SO_T02_1", "4 6", 0, "種別の混在・見込地・その他"},
    {"主テーブル", "種別混在", "", 0, "種別の混在・見込地・その他"},
    {"主テーブル", "種別その他", "", 0, "種別の混在・見込地・その他"},
    {"文字テーブル", "SO_T02_1", "10", 0, "契約の種類"},
    {"文字テーブル", "SO_T02_1", "14", 0, "理由"},
    {"文字テーブル", "SO_T02_1", "0 1 19-21 35 43-45 50 51 55 58-60 63", 0, "街路・環境・行政のその他の行"},
    {"文字テーブル", "SO_T02_1", "69 70 73-75", 0, "最寄り駅（その二）"},
    {"実数テーブル", "SO_T02_1", "11", 0, "借地権割合"},
    {"文字テーブル", "SO_T02_1", "102 104 105", 0, "地番、その他の地番等、住居表示、仮換地番号"},
    {"メモテーブル", "SO_T02_1", "103", 0, "地番、その他の地番等、住居表示、仮換地番号"},
    {"主テーブル", "借地取引価格", "", 0, "借地権の価格・個別条件・借地条件"},
    {"主テーブル", "借地個別条件", "", 0, "借地権の価格・個別条件・借地条件"},
    {"主テーブル", "借地借地条件", "", 0, "借地権の価格・個別条件・借地条件"},
    {"文字テーブル", "SO_T02_1", "2", 0, "印刷用所在地", "=place", false},
    {"主テーブル", "所在", "", 0, "印刷用所在地", "=place"},
    {"主テーブル", "土地区分", "", -2, "更地+借地権等", "3"},
    {"実数テーブル", "SO_T02_1", "300", -2, "更地+借地権等", "0"},
    {"実数テーブル", "SO_T02_1", "302", -2, "更地+借地権等", "1"},
    {"主テーブル", "事例名", "", 0, "収集用事例番号", "=collection", false},
    {"主テーブル", "事例番号", "", 0, "収集用事例番号", "=collection", false},
    {"実数テーブル", "SO_T02_2", "8-21 23 24 70-91", 0, "借地権等の契約・評価・条件の行"},
    {"文字テーブル", "SO_T02_2", "3-9 12 13 15 16 37-57", 0, "借地権等の契約・評価・条件の行"},
    {"メモテーブル", "SO_T02_2", "11", 0, "借地権等の契約・評価・条件の行"},
    {"実数テーブル", "SO_T02_1", "36 38 39 44", -2, "借地権の時点修正・月率・推定価格"},
    {"主テーブル", "借地時点修正", "", -2, "借地権の時点修正・月率・推定価格"},
    {"主テーブル", "借地推定価格", "", -2, "借地権の時点修正・月率・推定価格"},
    {"実数テーブル", "SO_T02_1", "24 31-34 58-63", 2, "土地の時点修正・建付減価・標準化補正・推定価格"},
    {"SS実数テーブル", "SO_T02_1", "2 5", 2, "土地の時点修正・建付減価・標準化補正・推定価格"},
    {"SS文字テーブル", "SO_T02_1", "1 3 4", 2, "土地の時点修正・建付減価・標準化補正・推定価格"},
    {"主テーブル", "土地時点修正", "", 2, "土地の時点修正・建付減価・標準化補正・推定価格"},
    {"主テーブル", "土地建付減価", "", 2, "土地の時点修正・建付減価・標準化補正・推定価格"},
    {"主テーブル", "土地建付ハイホン", "", 2, "土地の時点修正・建付減価・標準化補正・推定価格"},
    {"主テーブル", "土地標準化補正", "", 2, "土地の時点修正・建付減価・標準化補正・推定価格"},
    {"主テーブル", "土地推定価格", "", 2, "土地の時点修正・建付減価・標準化補正・推定価格"},
};

const std::vector<NoColumn> kGolf = {
    {"実数テーブル", "SO_T03_1", "24", 0, "高度制限"},
    {"実数テーブル", "SO_T03_1", "20", 0, "環境の規模"},
    {"実数テーブル", "SO_T03_1", "18", 0, "岸壁・高速道路I.C.・空港"},
    {"文字テーブル", "SO_T03_1", "49", 0, "高度制限"},
    {"実数テーブル", "SO_T03_1", "71-77", 0, "価格水準"},
    {"実数テーブル", "SO_T03_1", "78 79", 0, "価格水準", "=level", false},
    {"文字テーブル", "SO_T03_1", "106", 0, "価格水準"},
    {"文字テーブル", "SO_T03_1", "4-6", 0, "種別の混在・見込地・その他"},
    {"主テーブル", "種別混在", "", 0, "種別の混在・見込地・その他"},
    {"主テーブル", "種別見込地", "", 0, "種別の混在・見込地・その他"},
    {"主テーブル", "種別その他", "", 0, "種別の混在・見込地・その他"},
    {"文字テーブル", "SO_T03_1", "1 9 10", 0, "契約の種類"},
    {"文字テーブル", "SO_T03_1", "14", 0, "理由"},
    {"文字テーブル", "SO_T03_1", "19-21 38-45 50-52 59-62", 0, "街路・環境・行政のその他の行"},
    {"文字テーブル", "SO_T03_1", "25 26", 0, "バスの会社と路線"},
    {"文字テーブル", "SO_T03_1", "28-31", 0, "岸壁・高速道路I.C.・空港"},
    {"文字テーブル", "SO_T03_1", "97 99 100", 0, "地番、その他の地番等、住居表示、仮換地番号"},
    {"メモテーブル", "SO_T03_1", "98", 0, "地番、その他の地番等、住居表示、仮換地番号"},
    {"文字テーブル", "SO_T03_1", "2", 0, "印刷用所在地", "=place", false},
    {"主テーブル", "所在", "", 0, "印刷用所在地", "=place"},
    {"主テーブル", "土地区分", "", 0, "原価法における素地", "1"},
    {"実数テーブル", "SO_T03_1", "300", 0, "原価法における素地", "1", false},
    {"実数テーブル", "SO_T03_1", "301-303", 0, "原価法における素地", "0", false},
    {"主テーブル", "事例名", "", 0, "収集用事例番号", "=collection", false},
    {"主テーブル", "事例番号", "", 0, "収集用事例番号", "=collection", false},
};

// The rental case: its fields, 賃貸事例２ (page 1 to 3) and 賃貸事例３ by (page, value).
const std::vector<NoColumn> kRental = {
    {"賃貸事例１", "KEY和暦", "", 0, "KEY和暦"},          {"賃貸事例１", "分科会", "", 0, "分科会"},
    {"賃貸事例１", "郵便検索", "", 0, "郵便検索"},        {"賃貸事例１", "水道", "", 0, "水道、ガス、下水道"},
    {"賃貸事例１", "ガス", "", 0, "水道、ガス、下水道"},  {"賃貸事例１", "下水道", "", 0, "水道、ガス、下水道"},
    {"賃貸事例１", "建築区分", "", 0, "建築区分"},        {"賃貸事例１", "駅前区分", "", 0, "駅前区分"},
    {"賃貸事例１", "接面状況", "", 0, "接面状況"},        {"賃貸事例１", "付近標準地", "", 0, "付近標準地、付近基準地"},
    {"賃貸事例１", "付近基準地", "", 0, "付近標準地、付近基準地"},
    {"賃貸事例１", "備考", "", 0, "備考"},                {"賃貸事例１", "事例区分", "", 0, "事例区分"},
    {"賃貸事例１", "所在地番カナ", "", 0, "所在地番カナ"},
    {"賃貸事例１", "緯度", "", 0, "追加項目の緯度・経度"}, {"賃貸事例１", "経度", "", 0, "追加項目の緯度・経度"},
    {"賃貸事例２", "1", "0 1", 0, "頁の値"},
    {"賃貸事例２", "2", "5-8 12 14-22", 0, "頁の値"},
    {"賃貸事例２", "2", "23 24", 0, "図面縮尺"},
    {"賃貸事例３", "1", "0-2 4 6 8-11 16 19 21 23-27 29", 0, "水道、ガス、下水道"},
    {"賃貸事例３", "2", "0 3 5-9 11 13 14 17-19", 0, "水道、ガス、下水道"},
};

// Values that follow a box the question names: the main row's copy of a card box (they come back
// as the question says) and the codes kept beside a word (not checked when the word changes).
struct Follower {
    Key key;
    std::string name;  // the box the question names
    bool same;         // true: comes back as the question says; false: what the import gives
};

std::vector<Follower> followers(int kind) {
    static const char* const kForms[] = {"SO_T01_1", "SO_T02_1", "SO_T03_1"};
    std::vector<Follower> out;
    if (kind == 4) {
        static const std::pair<std::pair<int, int>, const char*> kCodes[] = {
            {{1, 5}, "調査和暦"},   {{1, 12}, "土地の種別"},   {{1, 13}, "階層１"},     {{1, 14}, "階層２"},
            {{1, 15}, "方位"},      {{1, 17}, "賃貸和暦"},     {{1, 18}, "契約用途"},   {{1, 20}, "契約賃貸"},
            {{1, 22}, "契約内装"},  {{1, 28}, "事情の有無"},   {{1, 30}, "共益費との関係"}, {{1, 31}, "駐車場料金との関係"},
            {{1, 32}, "賃料水準"},  {{1, 33}, "契約形態"},     {{1, 34}, "ＯＡフロアー"}, {{1, 35}, "オートロック"},
            {{1, 36}, "ＥＶ"},      {{2, 1}, "品等"},          {{2, 2}, "構造"},        {{2, 4}, "建築和暦"},
            {{2, 10}, "最寄り駅方位"}, {{2, 12}, "最寄りバス停方位"}, {{2, 15}, "区域区分"}, {{2, 16}, "用途地域"}};
        for (const auto& [pv, name] : kCodes) out.push_back({{"賃貸事例３", std::to_string(pv.first), pv.second}, name, false});
        return out;
    }
    const std::string form = kForms[kind - 1];
    out.push_back({{"文字テーブル", form, 3}, "種別", true});
    out.push_back({{"主テーブル", "取引年号"}, "取引時点（年号）", true});
    out.push_back({{"主テーブル", "土地建付減価"}, "建付減価", true});
    out.push_back({{"主テーブル", "土地建付ハイホン"}, "建付減価", false});
    out.push_back({{"主テーブル", "土地推定価格"}, "推定価格", true});
    for (int option = 300; option <= 302; ++option) out.push_back({{"実数テーブル", form, option}, "土地区分", false});
    for (int row = 1; row <= 12; ++row)
        out.push_back({{"SS実数テーブル", form, 0, row, 2}, "標準化補正（項目）" + std::to_string(row) + "行目", false});
    return out;
}

// What the question said of a case's box: "「stored」→「back」" gives back; （空欄） and
// （取り込まれません） give the empty text (a box B did not hold stays empty).
std::optional<std::string> said(const std::vector<std::string>& question, const std::string& caseLabel, const std::string& box) {
    const std::string start = caseLabel + "：" + box;
    for (const std::string& q : question) {
        if (q.rfind(start, 0) != 0) continue;
        const std::string rest = q.substr(start.size());
        if (rest.rfind("「", 0) != 0 && rest.rfind("（空欄）", 0) != 0) continue;
        const auto arrow = rest.rfind("→");
        const std::string back = rest.substr(arrow + std::string("→").size());
        if (back == "（空欄）" || back == "（取り込まれません）") return std::string();
        return back.substr(std::string("「").size(), back.size() - 2 * std::string("「").size());
    }
    return std::nullopt;
}
std::string saidNote(const std::vector<std::string>& question, const std::string& caseLabel, const std::string& box) {
    for (const std::string& q : question)
        if (q.rfind(caseLabel + "：" + box + "「", 0) == 0 || q.rfind(caseLabel + "：" + box + "（", 0) == 0)
            return q.substr(caseLabel.size() + std::string("：").size());
    return {};
}

}  // namespace

class RoundTripTest : public ImportTest {
public:
    // One kind's trip: every stored field of A's and B's folders after the first import, the
    // question asked before the delivery.
    struct Trip {
        std::vector<std::string> a, b, bBefore;
        std::vector<std::string> question;
    };

protected:
    void SetUp() override {
        ImportTest::SetUp();
        core::folders().RootFolder = core::folders().ProgramFolder;
        masters::codes::writeBaseCodeDatabases(core::folders().UnifiedCodeFolder);
        eraMaster();
        core::openFile().PriceTimeYear = 2021;
        for (int f : {7, 8}) {
            openFile(f);
            QvGlobal::WriteIni("Calc", "Tochi", fileFolder(f) + "/JireiOpt.ini", "0");
            QvGlobal::WriteIni("Calc", "Tatemono", fileFolder(f) + "/JireiOpt.ini", "0");
        }
        openFile(7);
    }
    void TearDown() override {
        cases::releaseTransactionCards();
        cases::releaseStoreCards();
        core::resetFileSettings();
        ImportTest::TearDown();
    }

    std::string kept(int kind) const {
        return dir.file("kept/" + std::to_string(kind) + (kind == 4 ? "_PCF.TXT" : "_SOUZOKU_2025.ptf"));
    }
    static const char* fileOf(int kind) {
        return kind == 1 ? "SO_T01.MDB" : kind == 2 ? "SO_T02.MDB" : kind == 3 ? "SO_T03.MDB" : "SO_S05.MDB";
    }

    // The cases entered on the kind's real card in file A (7) and saved.
    template <class Card>
    void enter(int kind, const std::vector<CardFill>& fills) {
        openFile(7);
        auto& card = ui.load<Card>();
        forms::Form* supplementForm = card.supplementForm();
        auto* supplement = dynamic_cast<SO_T01_2*>(supplementForm);
        for (const CardFill& f : fills) {
            {
                forms::Form::Loading hold(card);
                std::optional<forms::Form::Loading> holdSupplement;
                if (supplementForm) holdSupplement.emplace(*supplementForm);
                card.ImT1[0].setText(f.name);
                card.ImN1[0].setValue(f.number);
                card.ImT1[1].setText("事" + f.name);
                card.ImN1[1].setValue(f.number + 100);
                fillForm(card.ImNumber1, card.ImText1, f.numbers, f.texts, 0);
                if (supplement) fillForm(supplement->ImNumber1, supplement->ImText1, f.supplementNumbers, f.supplementTexts, 1000);
                card.Option1[f.division - 1].setValue(true);
                forms::Grid& g = card.vaSpread1[0];
                int r = 0;
                for (const auto& [group, code, item, words, rate] : f.factors) {
                    ++r;
                    g.SetText(1, r, group);
                    g.SetText(2, r, std::to_string(code));
                    g.SetText(3, r, item);
                    g.SetText(4, r, words);
                    g.SetText(5, r, std::to_string(rate));
                }
            }
            card.recalculate();
            EXPECT_EQ(cases::SaveTransactionCase(kind, f.name, f.number), cases::SaveResult::Saved);
        }
        card.Unload();
        cases::releaseTransactionCards();
    }

    // The marked cases of A delivered by the kind's writer, the question answered Yes; the
    // delivered file, as the receiving office gets it.
    std::string deliver(int kind, const std::vector<std::pair<std::string, double>>& keys, std::vector<std::string>& question) {
        openFile(7);
        auto& form = ui.load<ImportListForm>();
        form.list.setMaxCols(3);
        form.list.setMaxRows(static_cast<int>(keys.size()));
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            form.list.SetText(1, row, "1");
            form.list.SetText(2, row, keys[i].first);
            form.list.SetText(3, row, pf::reading::caseNumberText(keys[i].second));
        }
        pf::ExportRun run;
        run.list = &form.list;
        run.markedCount = static_cast<int>(keys.size());
        core::folders().UniCodeLoadFolder = core::folders().UnifiedCodeFolder;
        const masters::clsUniCode2011 installed;
        run.uni = &installed;
        run.pub = &pub;
        run.confirmChanges = [&](const std::vector<std::string>& c) {
            question = c;
            return true;
        };
        auto writer = kind == 1 ? pf::WriteGeneralCases : kind == 2 ? pf::WriteLargeFactoryCases : kind == 3 ? pf::WriteGolfCases
                                                                                                           : pf::WriteRentalCases;
        EXPECT_EQ(writer(fileFolder(7), fileOf(kind), run).failure, "");
        form.Unload();
        fs::create_directories(dir.file("in"));
        if (kind == 4) {
            const std::string text = dir.file("in/X_PCF.TXT");
            fs::copy_file(fileFolder(7) + "/PCF.TXT", text, fs::copy_options::overwrite_existing);
            return text;
        }
        const std::string archive = dir.file("in/DL_SOUZOKU_2025_" + std::to_string(kind) + ".ptf");
        fs::copy_file(fileFolder(7) + "/SOUZOKU_ZOKUSEI_2025.ptf", archive, fs::copy_options::overwrite_existing);
        return archive;
    }

    // The delivered file read into B (8): a first import (①, or the rental kind) or an update (②).
    void importIntoB(int kind, const std::string& source, bool update) {
        openFile(8);
        const int target = kind == 2 ? 1 : kind == 3 ? 2 : 0;
        std::string from = source;
        if (update && kind != 4) {
            from = dir.file("in2/X_SOUZOKU_ZOKUSEI_2025.ptf");
            fs::create_directories(dir.file("in2"));
            fs::copy_file(source, from, fs::copy_options::overwrite_existing);
        }
        // An update keeps the archive it reads as it was (a first import deletes it, when the user
        // says so).
        std::optional<testing_support::OutsideFiles> handed;
        if (update) handed.emplace(fs::path(from).parent_path(), std::vector<std::string>{});
        auto& w = wizard(kind == 4 ? 4 : update ? 12 : 0, from, false, kind == 4 ? 0 : target);
        while (w.currentStep() < 4 && kind != 4) w.CmdNext.click();
        if (kind == 4) w.CmdNext.click();
        if (kind != 4 && !update) ui.answerMsgBox("は削除します。よろしいですか？", forms::vbOK);
        // The large-factory, golf-course and rental savers ask before they overwrite, also in an
        // update; the general one does not in an update.
        if (update && kind != 1) ui.onModal("msg1", [](forms::Form& f) { static_cast<msg1&>(f).Command1[2].click(); });  // すべて上書き
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
        w.Unload();
        if (handed) EXPECT_EQ(handed->changes(), "");
    }

    Trip trip(int kind, const std::vector<std::pair<std::string, double>>& keys) {
        Trip t;
        // The file exported from is only read: its files keep their names, bytes and times (beside
        // the export's work text, recorded for the next clean-up).
        const testing_support::OutsideFiles fileA(fileFolder(7), {".merovin-workfiles", "SOUZOKU_ZOKUSEI_2025.ptf", "PCF.TXT"});
        const std::string source = deliver(kind, keys, t.question);
        EXPECT_EQ(fileA.changes(), "");
        // A whole first import hands its source to the trash: the update reads a copy.
        fs::create_directories(dir.file("kept"));
        fs::copy_file(source, kept(kind), fs::copy_options::overwrite_existing);
        t.a = testing_support::dumpStore(fileFolder(7));
        t.bBefore = testing_support::dumpStore(fileFolder(8));
        {
            // B in an office's shared data folder: what the import makes there is the group's.
            testing_support::SharedDataFolders shared({fileFolder(8)}, dir.path() / "program");
            importIntoB(kind, source, false);
            EXPECT_EQ(shared.problems(), "");
        }
        t.b = testing_support::dumpStore(fileFolder(8));
        return t;
    }
};

namespace {

// The comparison of one kind's cases: every stored field of A against B after the first import
// and after an update over B's own values.
class TripCheck {
public:
    TripCheck(int kind, const std::vector<NoColumn>& table, std::vector<std::pair<std::string, double>> keys)
        : kind_(kind), table_(table), keys_(std::move(keys)) {
        for (const pf::AskedBox& b : pf::AskedBoxes(kind)) {
            if (b.table == "SS文字テーブル") {
                for (int row = 1; row <= 12; ++row) asked_[{b.table, b.form, 0, row, b.control}] = b.name + std::to_string(row) + "行目";
            } else if (b.table == "主テーブル" || b.table == "賃貸事例１") {
                asked_[{b.table, b.form}] = b.name;
            } else {
                asked_[{b.table, b.form, b.control}] = b.name;
            }
        }
        for (const Follower& f : followers(kind)) followers_[f.key] = {f.name, f.same};
    }

    std::string label(std::size_t i) const { return keys_[i].first + "－" + pf::reading::caseNumberText(keys_[i].second); }
    // The 土地区分 of the case in B, by which the leasehold rows are told apart.
    static int divisionIn(const Values& b) {
        const auto it = b.find({"主テーブル", "土地区分"});
        return it == b.end() ? 0 : static_cast<int>(numberIn(it->second).value_or(0));
    }
    const NoColumn* noColumn(const Key& k, int division) const {
        const NoColumn* found = nullptr;
        for (const NoColumn& e : table_)
            if (applies(e, k, division)) {
                EXPECT_EQ(found, nullptr) << describe(k) << " is listed twice";
                found = &e;
            }
        return found;
    }

    // What B must hold for `k` after the first import (`update`: after the update, `sentinel` the
    // value B held where the format has no column).
    std::optional<std::string> expected(std::size_t i, const Key& k, const std::string& a, const Values& aAll, const Values& bAll,
                                        const std::vector<std::string>& question, bool update,
                                        const std::string& sentinel) const {
        const NoColumn* e = noColumn(k, divisionIn(bAll));
        if (e) {
            if (update && e->updateKeeps) return sentinel;
            if (!e->firstImport) return std::string();
            const std::string first = e->firstImport;
            if (first == "=collection") {
                const bool name = k.form == "事例名";
                static const std::map<int, std::pair<int, int>> collection = {{1, {92, 69}}, {2, {99, 67}}, {3, {94, 56}}};
                static const char* const kForms[] = {"", "SO_T01_1", "SO_T02_1", "SO_T03_1"};
                const auto [text, number] = collection.at(kind_);
                const auto it = name ? aAll.find({"文字テーブル", kForms[kind_], text}) : aAll.find({"実数テーブル", kForms[kind_], number});
                return it == aAll.end() ? std::string() : it->second;
            }
            if (first == "=place") return "\"" + place(aAll) + "\"";
            if (first == "=level") return levelOf(k, bAll);
            return first;
        }
        const auto asked = asked_.find(k);
        if (asked != asked_.end()) {
            const auto s = said(question, label(i), asked->second);
            return s ? "\"" + *s + "\"" : a;
        }
        const auto follower = followers_.find(k);
        if (follower != followers_.end() && said(question, label(i), follower->second.first)) {
            if (!follower->second.second) return std::nullopt;  // not checked
            return "\"" + *said(question, label(i), follower->second.first) + "\"";
        }
        return a;
    }

    // A price level of the large-factory and golf-course cards as every import works it out from
    // the values the case holds: level = route price x rate x (monthly rate / 100, or 1 when 0),
    // half up to a whole yen; ratio = the estimate / the level, half up to two decimals, 0 without
    // a level.
    std::string levelOf(const Key& k, const Values& b) const {
        auto v = [&](int control) {
            const auto it = b.find({"実数テーブル", k.form, control});
            return it == b.end() ? 0.0 : numberIn(it->second).value_or(0);
        };
        auto level = [&](int price, int rate, int monthly) {
            const double f = v(monthly) == 0 ? 1.0 : v(monthly) / 100;
            return std::floor(v(price) * v(rate) * f + 0.5);
        };
        auto ratio = [&](int levelBox, int estimate) {
            return v(levelBox) == 0 ? 0.0 : std::floor(v(estimate) / v(levelBox) * 100 + 0.5) / 100;
        };
        // control: (route price, rate, monthly rate) of a level, or (level, estimate) of a ratio
        static const std::map<int, std::vector<int>> kGolfLevels = {{78, {74, 75, 77}}, {79, {78, 34}}};
        static const std::map<int, std::vector<int>> kFactoryLevels = {
            {90, {86, 87, 89}}, {91, {90, 34}}, {99, {95, 96, 98}}, {100, {99, 36}}};
        const auto& levels = kind_ == 3 ? kGolfLevels : kFactoryLevels;
        const std::vector<int>& in = levels.at(k.control);
        const double value = in.size() == 3 ? level(in[0], in[1], in[2]) : ratio(in[0], in[1]);
        char text[64];
        std::snprintf(text, sizeof text, "%.15g", value);
        return text;
    }

    // The city's print name and the case's 所在 (without the lot numbers), as a first import makes
    // 所在 and 印刷用所在地.
    std::string place(const Values& a) const {
        static const int kAddress[] = {0, 59, 37, 63};
        static const char* const kForms[] = {"", "SO_T01_1", "SO_T02_1", "SO_T03_1"};
        const auto it = a.find({"文字テーブル", kForms[kind_], kAddress[kind_]});
        return "港区" + (it == a.end() ? std::string() : unquoted(it->second));
    }

    void compare(const Values& a, const Values& b, std::size_t i, const std::vector<std::string>& question, bool update,
                 const std::map<Key, std::string>& sentinels) const {
        std::set<Key> keys;
        for (const auto& [k, v] : a) keys.insert(k);
        for (const auto& [k, v] : b) keys.insert(k);
        for (const Key& k : keys) {
            const auto ai = a.find(k), bi = b.find(k);
            const std::string av = ai == a.end() ? std::string() : ai->second, bv = bi == b.end() ? std::string() : bi->second;
            const auto s = sentinels.find(k);
            const auto want = expected(i, k, av, a, b, question, update, s == sentinels.end() ? std::string() : s->second);
            if (!want) continue;
            EXPECT_TRUE(sameValue(*want, bv)) << label(i) << " " << describe(k) << (update ? " (update)" : "") << ": A " << av
                                              << ", B " << bv << ", expected " << *want;
        }
    }

    // B's own values where the format has no column, as the appraiser of B would have them.
    std::map<Key, std::string> putSentinels(const std::string& db, std::size_t i, const Values& a, const Values& b) const {
        std::map<Key, std::string> put;
        dao::Database d;
        EXPECT_TRUE(KELMAR::OpenDatabase(d, db));
        std::set<Key> keys;
        for (const auto& [k, v] : a) keys.insert(k);
        for (const auto& [k, v] : b) keys.insert(k);
        const bool rental = kind_ == 4;
        const std::vector<dao::Variant> key{keys_[i].first, keys_[i].second};
        for (const Key& k : keys) {
            const NoColumn* e = noColumn(k, divisionIn(b));
            if (!e || !e->updateKeeps) continue;
            const bool number = k.table.find("実数") != std::string::npos || k.table == "賃貸事例２" || k.table == "賃貸事例３" ||
                                (a.count(k) && numberIn(a.at(k))) || (b.count(k) && numberIn(b.at(k)));
            dao::Variant v = number ? dao::Variant(4242.0) : dao::Variant("Ｂの値");
            if (k.table == "主テーブル" && k.form == "土地区分") v = 1.0;
            if (k.control == 300 && k.table != "賃貸事例３") v = 1.0;
            if (k.control == 302 && k.table != "賃貸事例３") v = 0.0;
            if (k.table == "主テーブル" || k.table == "賃貸事例１") {
                d.execute("UPDATE " + k.table + " SET " + k.form + " = ? WHERE " + (rental ? "管理１" : "管理名") + " = ? AND " +
                              (rental ? "管理２" : "管理番号") + " = ?",
                          {v, key[0], key[1]});
            } else if (rental) {
                d.execute("INSERT OR REPLACE INTO " + k.table + " (管理１, 管理２, 頁番号, 値番号, 値) VALUES (?, ?, ?, ?, ?)",
                          {key[0], key[1], std::stod(k.form), k.control, v});
            } else if (k.table.rfind("SS", 0) == 0) {
                d.execute("INSERT OR REPLACE INTO " + k.table +
                              " (管理名, 管理番号, フォーム名, コントロール番号, 行番号, 列番号, 値) VALUES (?, ?, ?, ?, ?, ?, ?)",
                          {key[0], key[1], k.form, k.control, k.row, k.col, v});
            } else {
                d.execute("INSERT OR REPLACE INTO " + k.table + " (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, ?, ?, ?, ?)",
                          {key[0], key[1], k.form, k.control, v});
            }
            put[k] = v.isText() ? "\"" + v.text() + "\"" : v.toText();
        }
        KELMAR::CloseDatabase(d);
        return put;
    }

private:
    int kind_;
    const std::vector<NoColumn>& table_;
    std::vector<std::pair<std::string, double>> keys_;
    std::map<Key, std::string> asked_;
    std::map<Key, std::pair<std::string, bool>> followers_;
};

}  // namespace

namespace {

const std::string kOtherPlot1(15 * 3, '\0');

std::string repeat(const char* ch, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += ch;
    return s;
}

// A general case of 土地区分 1 on a built-on plot, its boxes as an appraiser fills them.
CardFill generalCase() {
    CardFill f;
    f.name = "港区";
    f.number = 1;
    f.division = 1;
    f.numbers = {{24, 31},       {0, 640000},    {1, 500000},   {2, 5},        {3, 4},        {4, 15},       {6, 94842000}, {7, 632280},
                 {8, 20000000},  {9, 150000},   {10, 150.25},  {11, 60},      {12, 10},      {13, 6.5},     {17, 850},
                 {18, 3200},     {19, 1200},    {21, 60},      {22, 200},     {23, 180},     {26, 12.5},    {27, 12},
                 {28, 180.5},    {31, 101.8},   {32, 95},      {35, 450},     {38, 98},      {39, 100},     {42, 0.25},
                 {43, 0.15},     {44, 300},     {45, 70},      {46, 1},       {47, 31},      {48, 2},       {49, 20},
                 {50, 3},        {51, 15},      {52, 4},       {53, 5},       {54, 6},       {61, 700},     {62, 35.6812345},
                 {63, 139.7654321}, {64, 13},   {65, 103},     {66, 6},       {67, 2},       {68, 20},      {69, 30},
                 {70, 102},      {71, 12.5},    {72, 30},      {73, 480000},  {74, 1},       {75, 500000},  {76, 2},
                 {77, 510000},   {96, 15},      {97, 3}};
    f.texts = {{2, "港区南青山五丁目"}, {3, "商業地 (高度)"}, {7, "戸建住宅"}, {8, "令和"}, {9, ""}, {11, "売急ぎ"},
               {12, "低い"}, {13, "隣地との合意"}, {14, "近隣の標準的な取引"}, {15, "有"}, {16, "区道"}, {17, "青山通り"},
               {18, "良"}, {22, "銀座線"}, {23, "表参道"}, {24, "ｍ"}, {25, "都営バス"}, {26, "渋８８"}, {27, "南青山五丁目"},
               {28, "東京駅"}, {29, "ｍ"}, {30, "青山"}, {31, "ｍ"}, {32, "青山霊園"}, {33, "交通その他二"}, {34, "交通その他三"},
               {35, "有"}, {36, "有"}, {37, "有"}, {38, "有"}, {39, "変電所"}, {46, "市街化"}, {47, "商業"}, {48, "防火"},
               {49, "有"}, {53, "整形地"}, {54, "二方路地"}, {55, "ｍ"}, {56, repeat("あ", 15)}, {57, repeat("い", 15)},
               {58, repeat("う", 15)}, {59, "南青山五丁目"}, {60, "山田太郎"}, {61, "建付地"}, {62, "駐車場"}, {63, "南"},
               {64, "駅前広場"}, {65, "有"}, {66, "近接"}, {67, "北"}, {68, "高度地区"}, {69, "地区その他一"}, {70, "最高"},
               {71, "特別用途地区"}, {72, "地区その他二"}, {73, "最低"}, {74, "風致地区"}, {75, "地区その他三"}, {76, "無"},
               {77, "東"}, {78, "舗装"}, {79, "市道"}, {80, "西"}, {81, "未舗装"}, {82, "私道"}, {83, "北東"}, {84, "舗装"},
               {85, "区道"}, {86, "南西"}, {87, "区役所"}, {88, "港区"}, {89, "鈴木一郎"}, {90, "令和"}, {91, "LOG001"},
               {92, "C-港区"}, {93, "TOVALEN"}, {94, "1-2-3"}, {95, "その他の地番一"}, {96, "南青山五丁目１番"}, {97, "仮換地一"},
               {98, "1070062"}, {99, "平成"}, {100, "令和"}, {101, "令和"}, {104, "平成"}};
    f.supplementNumbers = {{3, 3}, {4, 120.5}};
    f.supplementTexts = {{21, "店舗"}, {14, ""}};
    f.factors = {{"街路", 1111, "道路の系統・連続性", "", 2.0}, {"画地", 1143, "形状", "", -3.0}, {"環境", 1139, "その他", "騒音", -1.0}};
    return f;
}

// The same land as leasehold (土地区分 2): the leasehold chain is what the format carries.
CardFill generalLeaseholdCase() {
    CardFill f = generalCase();
    f.number = 2;
    f.division = 2;
    f.texts[61] = "借地権";
    f.texts[9] = "借地権単独";
    f.numbers[32] = 0;
    f.numbers[39] = 101.2;
    f.numbers[69] = 31;
    f.texts[91] = "LOG002";
    f.supplementTexts[14] = "借地権";
    f.supplementNumbers[11] = 40000;
    return f;
}

// A 借地権等 case whose 類型 is none of the four leasehold words (a copy of the general case set
// to 借地権等): the line can only carry it as 更地+借地権等, with its land chain.
CardFill generalLeaseholdOfAnotherType() {
    CardFill f = generalCase();
    f.number = 3;
    f.division = 2;
    f.texts[61] = "貸家建付地";
    f.numbers[39] = 101.4;
    f.numbers[43] = 0.20;
    f.numbers[69] = 32;  // each case its own collection number, by which an update finds it
    f.texts[91] = "LOG003";
    return f;
}

}  // namespace


namespace {

// A large-factory case of 土地区分 1, its boxes as an appraiser fills them.
CardFill largeFactoryCase() {
    CardFill f;
    f.name = "芝浦";
    f.number = 1;
    f.division = 1;
    f.numbers = {{0, 1500},      {2, 5},       {3, 4},        {4, 15},       {6, 900000000}, {7, 180000},  {8, 300000000},
                 {9, 100000},    {10, 5000.5}, {12, 5},       {13, 12.5},    {15, 800},      {17, 1200},   {18, 5000},
                 {21, 60},       {22, 200},    {23, 180},     {24, -0.1},    {26, 60},       {27, 80},     {28, 3000},
                 {31, 99.5},     {32, 95},     {35, 450},     {39, 100},     {44, 0.1},      {45, 185000}, {47, 300},
                 {48, 70},       {49, 1},      {50, 31},      {51, 2},       {52, 20},       {53, 3},      {54, 15},
                 {55, 4},        {56, 5},      {57, 6},       {64, 6},       {65, 2},        {66, 20},     {67, 40},
                 {68, 102},      {69, 35.6412345}, {70, 139.7512345}, {71, 13}, {72, 103},    {73, 3.5},    {74, 5000000},
                 {75, 30},       {76, 300000}, {77, 1},       {78, 310000},  {79, 2},        {80, 320000}, {81, 40},
                 {82, 6}};
    f.texts = {{2, "港区芝浦四丁目"}, {3, "工業地 (大工場)"}, {5, "物流センター"}, {7, "大規模な工場の集まる地域"}, {8, "令和"},
               {9, ""}, {11, "買進み"}, {12, "高い"}, {13, "隣地との合意"}, {14, "近隣の標準的な取引"}, {15, "有"}, {16, "都道"},
               {17, "海岸通り"}, {18, "普通"}, {22, "ゆりかもめ"}, {23, "芝浦ふ頭"}, {24, "ｍ"}, {25, "ｍ"}, {28, "東京駅"},
               {29, "ｍ"}, {32, "第一京浜"}, {33, "交通その他二"}, {34, "交通その他三"}, {36, "良"}, {37, "芝浦四丁目"},
               {39, "倉庫群"}, {40, "ｍ"}, {42, "ｍ"}, {46, "市街化"}, {47, "準工業"}, {48, "準防火"}, {49, "有"},
               {52, "変電所"}, {53, "整形地"}, {54, "二方路地"}, {56, repeat("え", 15)}, {57, repeat("お", 15)},
               {61, "山田太郎"}, {64, "建付地"}, {65, "倉庫"}, {66, "南"}, {67, "駅前広場"}, {68, "有"}, {71, "近接"},
               {72, "北"}, {76, "芝浦四丁目"}, {77, "西"}, {78, "高度地区"}, {79, "地区その他一"}, {80, "最高"},
               {81, "特別用途地区"}, {82, "地区その他二"}, {83, "最低"}, {84, "臨港地区"}, {85, "地区その他三"}, {86, "無"},
               {87, "東"}, {88, "舗装"}, {89, "都道"}, {90, "西"}, {91, "未舗装"}, {92, "私道"}, {93, "北東"}, {94, "舗装"},
               {95, "区道"}, {96, "鈴木一郎"}, {97, "令和"}, {98, "LOG101"}, {99, "C-芝浦"}, {100, "TOVALEN"}, {101, "港区"},
               {102, "4-1-1"}, {103, "その他の地番二"}, {104, "芝浦四丁目１番"}, {105, "仮換地二"}, {106, "1080023"},
               {107, "平成"}, {108, "令和"}, {109, "令和"}, {110, "昭和"}};
    f.supplementNumbers = {{3, 5}, {4, 2500.5}};
    f.supplementTexts = {{21, "工場"}, {14, ""}};
    f.factors = {{"街路", 1111, "道路の系統・連続性", "", 2.0}, {"画地", 1143, "形状", "", -3.0}};
    return f;
}

CardFill largeFactoryLeaseholdCase() {
    CardFill f = largeFactoryCase();
    f.number = 2;
    f.division = 2;
    f.texts[64] = "借地権";
    f.texts[9] = "借地権単独";
    f.numbers[32] = 0;
    f.numbers[38] = 97.5;
    f.numbers[39] = 101.2;
    f.numbers[67] = 41;
    f.texts[98] = "LOG102";
    f.supplementTexts[14] = "借地権";
    f.supplementNumbers[11] = 400000;
    return f;
}

// A golf-course case as an appraiser fills it.
CardFill golfCase() {
    CardFill f;
    f.name = "八王子";
    f.number = 1;
    f.division = 1;
    f.numbers = {{0, 1500},     {1, 1300},   {2, 5},       {3, 4},       {4, 15},      {6, 900000000}, {7, 1125},
                 {8, 50000000}, {9, 60000},  {10, 800000}, {11, 5000000}, {12, 5},     {13, 6},        {17, 3200},
                 {18, 8000},    {21, 40},    {22, 80},     {23, 80},     {26, 500},    {27, 1600},     {28, 600},
                 {31, 99.5},    {32, 95},    {35, 3000},   {36, -0.1},   {37, 40},     {38, 1},        {39, 31},
                 {40, 2},       {41, 20},    {42, 3},      {43, 15},     {44, 4},      {45, 5},        {46, 6},
                 {53, 6},       {54, 2},     {55, 20},     {56, 7},      {57, 102},    {58, 35.6612345}, {59, 139.3312345},
                 {60, 13},      {61, 103},   {62, 120.5},  {63, 30},     {64, 22000},  {65, 1},        {66, 23000},
                 {67, 2},       {68, 24000}, {69, 52},     {70, 5}};
    f.texts = {{0, "ｍ"}, {2, "港区上川町"}, {3, "商業地 (近隣)"}, {7, "丘陵地の別荘地"}, {8, "令和"}, {11, "売急ぎ"},
               {12, "低い"}, {13, "隣地との合意"}, {14, "近隣の標準的な取引"}, {15, "無"}, {16, "私道"}, {17, "霊園通り"},
               {18, "劣"}, {22, "ＪＲ中央線"}, {23, "八王子"}, {24, "ｍ"}, {27, "上川霊園"}, {28, "八王子IC"}, {29, "ｍ"},
               {32, "上川の里"}, {33, "交通その他二"}, {34, "交通その他三"}, {35, "有"}, {36, "無"}, {37, "無"},
               {46, "調整"}, {47, "指定無"}, {48, "無"}, {53, "整形地"}, {54, "二方路地"}, {55, "ｍ"},
               {56, repeat("か", 15)}, {57, repeat("き", 15)}, {58, repeat("く", 15)}, {63, "上川町"}, {64, "山田太郎"},
               {65, "建付地"}, {66, "コース"}, {67, "東"}, {68, "その他"}, {69, "無"}, {70, "近接"}, {71, "北"}, {72, "南東"},
               {73, "風致地区"}, {74, "地区その他一"}, {75, "最高"}, {76, "特別用途地区"}, {77, "地区その他二"}, {78, "最低"},
               {79, "高度地区"}, {80, "地区その他三"}, {81, "無"}, {82, "南"}, {83, "未舗装"}, {84, "私道"}, {85, "東"},
               {86, "舗装"}, {87, "市道"}, {88, "西"}, {89, "舗装"}, {90, "農道"}, {91, "鈴木一郎"}, {92, "令和"},
               {93, "LOG9"}, {94, "C-八王子"}, {95, "TOVALEN"}, {96, "港区"}, {97, "1234"}, {98, "その他の地番三"},
               {99, "上川町１番"}, {100, "仮換地三"}, {101, "1920001"}, {102, "平成"}, {103, "令和"}, {104, "令和"},
               {105, "昭和"}};
    f.factors = {{"街路", 1111, "道路の系統・連続性", "", 2.0}, {"画地", 1143, "形状", "", -3.0}};
    return f;
}

}  // namespace


namespace {

// The kind's cases through a first import and an update: B holds, field by field, what the table
// and the question say; no other database of B changes.
void checkTrip(RoundTripTest& t, int kind, const std::vector<NoColumn>& table, const std::vector<std::pair<std::string, double>>& keys,
               const RoundTripTest::Trip& trip, const std::function<void(bool update)>& importIntoB, const std::string& folderB) {
    const std::string file = kind == 1 ? "SO_T01.MDB" : kind == 2 ? "SO_T02.MDB" : kind == 3 ? "SO_T03.MDB" : "SO_S05.MDB";
    const TripCheck check(kind, table, keys);
    // Only the kind's master of B changed.
    const auto changes = testing_support::storeChanges(trip.bBefore, trip.b);
    for (const auto* lines : {&changes.removed, &changes.added})
        for (const std::string& l : *lines) EXPECT_EQ(l.rfind(file + "\t", 0), 0u) << l;
    std::vector<Values> a, b;
    for (const auto& [name, number] : keys) {
        a.push_back(caseValues(trip.a, file, name, number));
        b.push_back(caseValues(trip.b, file, name, number));
        EXPECT_FALSE(a.back().empty()) << name << number;
    }
    for (std::size_t i = 0; i < keys.size(); ++i) check.compare(a[i], b[i], i, trip.question, false, {});
    std::vector<std::map<Key, std::string>> sentinels;
    for (std::size_t i = 0; i < keys.size(); ++i) sentinels.push_back(check.putSentinels(folderB + "/" + file, i, a[i], b[i]));
    importIntoB(true);
    const auto after = testing_support::dumpStore(folderB);
    for (std::size_t i = 0; i < keys.size(); ++i)
        check.compare(a[i], caseValues(after, file, keys[i].first, keys[i].second), i, trip.question, true, sentinels[i]);
    (void)t;
}

}  // namespace

TEST_F(RoundTripTest, EveryStoredFieldOfAGeneralCaseComesBackAsTheTableAndTheQuestionSay) {
    CardFill free = generalCase();
    // Free texts in coded boxes, and words a wording table turns into others.
    free.number = 4;
    free.texts[53] = "長方形";
    free.texts[18] = "良好";
    free.texts[15] = "アスファルト";
    free.texts[16] = "私有道路";
    free.texts[12] = "下落";
    free.texts[11] = "";
    free.texts[49] = "有";
    free.numbers[24] = 10;
    free.texts[68] = "風致地区";
    free.texts[9] = "土地建物の売買";
    free.texts[2] = "港区南青山五丁目１８番５";
    free.texts[60] = "1";
    free.texts[63] = "北北西";
    free.texts[35] = "井戸";
    free.texts[104] = "明治";
    free.numbers[69] = 33;
    free.texts[91] = "LOG004";
    const std::vector<CardFill> fills = {generalCase(), generalLeaseholdCase(), generalLeaseholdOfAnotherType(), free};
    enter<SO_T01_1>(1, fills);
    std::vector<std::pair<std::string, double>> keys;
    for (const CardFill& f : fills) keys.emplace_back(f.name, f.number);
    const Trip t = trip(1, keys);
    // The odd leasehold case is named, with what its coded boxes become.
    EXPECT_EQ(saidNote(t.question, "港区－3", "土地区分"), "土地区分「借地権等」→「更地+借地権等」");
    EXPECT_EQ(saidNote(t.question, "港区－4", "形状"), "形状「長方形」→「整形地」");
    EXPECT_EQ(saidNote(t.question, "港区－4", "道路の系統"), "道路の系統「良好」→（取り込まれません）");
    EXPECT_EQ(saidNote(t.question, "港区－4", "道路の種別"), "道路の種別「私有道路」→「道路」");
    EXPECT_EQ(saidNote(t.question, "港区－4", "上水道"), "上水道「井戸」→（空欄）");
    EXPECT_EQ(saidNote(t.question, "港区－4", "接面道路なし"), "接面道路なし「0」→「1」");
    EXPECT_TRUE(saidNote(t.question, "港区－1", "形状").empty()) << "整形地 comes back as it left";
    checkTrip(*this, 1, kGeneral, keys, t, [&](bool update) { importIntoB(1, kept(1), update); },
              fileFolder(8));
}

// An update keeps the receiving case's 印刷用所在地; one left empty is made as a first import makes
// it (the municipality's print name and 所在).
TEST_F(RoundTripTest, AnUpdateKeepsAPrintedLocationAndMakesAnEmptyOne) {
    const std::vector<CardFill> fills = {generalCase()};
    enter<SO_T01_1>(1, fills);
    const std::vector<std::pair<std::string, double>> keys = {{fills[0].name, fills[0].number}};
    const Trip t = trip(1, keys);
    const std::string file = fileFolder(8) + "/SO_T01.MDB";
    auto printed = [&] {
        dao::Database d;
        EXPECT_TRUE(KELMAR::OpenDatabase(d, file));
        auto main = d.openRecordset("SELECT 所在 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {keys[0].first, keys[0].second});
        auto text = d.openRecordset("SELECT 値 FROM 文字テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = 'SO_T01_1' AND "
                                    "コントロール番号 = 2",
                                    {keys[0].first, keys[0].second});
        return std::pair{main.Eof() ? std::string("(none)") : KELMAR::NullToText(main[0].value()).toText(),
                         text.Eof() ? std::string() : KELMAR::NullToText(text[0].value()).toText()};
    };
    const auto made = printed();
    ASSERT_FALSE(made.first.empty()) << "a first import makes it";
    EXPECT_EQ(made.second, made.first);
    {
        dao::Database d;
        ASSERT_TRUE(KELMAR::OpenDatabase(d, file));
        d.execute("UPDATE 主テーブル SET 所在 = '' WHERE 管理名 = ?", {keys[0].first});
        d.execute("UPDATE 文字テーブル SET 値 = '' WHERE 管理名 = ? AND フォーム名 = 'SO_T01_1' AND コントロール番号 = 2", {keys[0].first});
    }
    importIntoB(1, kept(1), true);
    EXPECT_EQ(printed(), made);
    {
        dao::Database d;
        ASSERT_TRUE(KELMAR::OpenDatabase(d, file));
        d.execute("UPDATE 主テーブル SET 所在 = '港区の事例地' WHERE 管理名 = ?", {keys[0].first});
        d.execute("UPDATE 文字テーブル SET 値 = '港区の事例地' WHERE 管理名 = ? AND フォーム名 = 'SO_T01_1' AND コントロール番号 = 2",
                  {keys[0].first});
    }
    importIntoB(1, kept(1), true);
    EXPECT_EQ(printed(), (std::pair<std::string, std::string>{"港区の事例地", "港区の事例地"}));
    (void)t;
}

TEST_F(RoundTripTest, EveryStoredFieldOfALargeFactoryCaseComesBackAsTheTableAndTheQuestionSay) {
    CardFill free = largeFactoryCase();
    free.number = 3;
    free.texts[54] = "袋地";
    free.texts[36] = "堅固";
    free.numbers[67] = 42;
    free.texts[98] = "LOG103";
    const std::vector<CardFill> fills = {largeFactoryCase(), largeFactoryLeaseholdCase(), free};
    enter<SO_T02_1>(2, fills);
    std::vector<std::pair<std::string, double>> keys;
    for (const CardFill& f : fills) keys.emplace_back(f.name, f.number);
    const Trip t = trip(2, keys);
    EXPECT_FALSE(saidNote(t.question, "芝浦－3", "接面道路").empty()) << ::testing::PrintToString(t.question);
    checkTrip(*this, 2, kLargeFactory, keys, t, [&](bool update) { importIntoB(2, kept(2), update); },
              fileFolder(8));
}

TEST_F(RoundTripTest, EveryStoredFieldOfAGolfCaseComesBackAsTheTableAndTheQuestionSay) {
    CardFill free = golfCase();
    free.number = 2;
    free.texts[46] = "線引外";
    free.numbers[56] = 53;
    free.texts[93] = "LOG10";
    const std::vector<CardFill> fills = {golfCase(), free};
    enter<SO_T03_1>(3, fills);
    std::vector<std::pair<std::string, double>> keys;
    for (const CardFill& f : fills) keys.emplace_back(f.name, f.number);
    const Trip t = trip(3, keys);
    EXPECT_EQ(saidNote(t.question, "八王子－2", "区域"), "区域「線引外」→（取り込まれません）");
    checkTrip(*this, 3, kGolf, keys, t, [&](bool update) { importIntoB(3, kept(3), update); },
              fileFolder(8));
}

// The rental case: a case with every field and every value of its pages, saved by the card (so
// that it holds what the card works out), some coded boxes holding free texts.
TEST_F(RoundTripTest, EveryStoredFieldOfARentalCaseComesBackAsTheTableAndTheQuestionSay) {
    const std::string a = fileFolder(7) + "/SO_S05.MDB";
    Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, a);
    const std::map<std::string, std::string> fields = {
        {"事例番号", "R-1"}, {"評価員", "山田太郎"}, {"調査和暦", "令和"}, {"郵便番号", "1500001"}, {"所在地番", "渋谷区神宮前一丁目"},
        {"住居表示", "神宮前1-2-3"}, {"ビルアパート名", "青山ビル"}, {"付近目標物", "表参道交差点"}, {"土地の種別", "住宅地(戸建)"},
        {"階層１", "地上"}, {"階層２", "地上"}, {"方位", "南"}, {"間取り", "1LDK"}, {"賃貸和暦", "平成"}, {"契約用途", "居宅"},
        {"契約用途他", "寮"}, {"契約賃貸", "各階の部分"}, {"契約賃貸他", "賃貸他"}, {"契約内装", "標準的仕様"}, {"契約内装他", "内装他"},
        {"設備他", "宅配ボックス"}, {"事情の有無", "有"}, {"事情の内容", "親族間"}, {"建物用途", "共同住宅"}, {"品等", "上位"},
        {"構造", "ＲＣ"}, {"その他構造", "その他構造"}, {"建築和暦", "明治"}, {"最寄り駅線", "銀座線"}, {"最寄り駅", "表参道"},
        {"最寄り駅方位", "北北西"}, {"最寄りバス停", "神宮前"}, {"最寄りバス停方位", "西"}, {"自然環境", "日照良好"},
        {"周辺利用状況", "中層の共同住宅"}, {"区域区分", "市街化区域"}, {"用途地域", "商業"}, {"特記事項", "一行目\r\n二行目"},
        {"ＯＡフロアー", "有"}, {"オートロック", "あり"}, {"ＥＶ", "無"},
        // Free texts the lists do not hold: code 0 of these two lists is a 配分不可 wording.
        {"共益費との関係", "賃料に含まない"}, {"駐車場料金との関係", "別途契約"},
        {"賃料水準", "標準"}, {"契約形態", "普通借家"}, {"事例区分公開", "1"},
        {"KEY和暦", "令和"}, {"分科会", "第一分科会"}, {"郵便検索", ""}, {"水道", "有"}, {"ガス", "有"}, {"下水道", "有"},
        {"建築区分", "新築"}, {"駅前区分", "駅前"}, {"接面状況", "角地"}, {"付近標準地", "渋谷-1"}, {"付近基準地", "渋谷-2"},
        {"備考", "備考の文"}, {"事例区分", "2"}, {"所在地番カナ", "シブヤク"}, {"緯度", "35.6712345"}, {"経度", "139.7012345"},
        {"公開サイン", "0"}};
    {
        dao::Database db;
        ASSERT_TRUE(KELMAR::OpenDatabase(db, a));
        std::string columns = "管理１, 管理２", marks = "?, ?";
        std::vector<dao::Variant> values = {std::string("渋谷"), 1.0};
        for (const auto& [f, v] : fields) {
            columns += ", " + f;
            marks += ", ?";
            values.emplace_back(v);
        }
        db.execute("INSERT INTO 賃貸事例１ (" + columns + ") VALUES (" + marks + ")", values);
        std::map<std::pair<int, int>, double> two;
        for (int page = 1; page <= 3; ++page)
            for (int v = 0; v <= (page == 1 ? 32 : page == 2 ? 24 : 5); ++v) two[{page, v}] = page * 100 + v + 0.5;
        for (const auto& [key, v] : std::map<std::pair<int, int>, double>{
                 {{1, 2}, 13}, {{1, 3}, 103}, {{1, 5}, 1}, {{1, 6}, 6}, {{1, 7}, 10}, {{1, 10}, 55.5}, {{1, 11}, 30}, {{1, 12}, 4},
                 {{1, 13}, 15}, {{1, 15}, 5}, {{1, 16}, 10}, {{1, 17}, 150000}, {{1, 19}, 160000}, {{1, 21}, 1200000},
                 {{1, 23}, 600000}, {{1, 25}, -10}, {{1, 29}, 10000}, {{1, 30}, 5000}, {{1, 31}, 35.6436}, {{1, 32}, 139.6702},
                 {{2, 3}, 60}, {{2, 4}, 3}, {{2, 23}, 2500}, {{2, 24}, 500}, {{3, 4}, 101.5}, {{3, 5}, 100}})
            two[key] = v;
        for (const auto& [key, v] : two)
            db.execute("INSERT INTO 賃貸事例２ (管理１, 管理２, 頁番号, 値番号, 値) VALUES ('渋谷', 1, ?, ?, ?)", {key.first, key.second, v});
        std::map<std::pair<int, int>, double> three;
        for (int page = 1; page <= 2; ++page)
            for (int v = 0; v <= (page == 1 ? 36 : 19); ++v) three[{page, v}] = page * 10 + v;
        for (const auto& [key, v] : std::map<std::pair<int, int>, double>{
                 {{1, 3}, 101}, {{1, 5}, 4}, {{1, 7}, 1500001}, {{1, 12}, 63}, {{1, 13}, 1}, {{1, 14}, 1}, {{1, 15}, 2}, {{1, 17}, 4},
                 {{1, 18}, 1}, {{1, 20}, 1}, {{1, 22}, 1}, {{1, 28}, 1}, {{1, 30}, 0}, {{1, 31}, 0}, {{1, 32}, 1}, {{1, 33}, 1},
                 {{1, 34}, 1}, {{1, 35}, 0}, {{1, 36}, 0}, {{2, 1}, 1}, {{2, 2}, 2}, {{2, 4}, 3}, {{2, 10}, 4}, {{2, 12}, 3},
                 {{2, 15}, 1}, {{2, 16}, 5}})
            three[key] = v;
        for (const auto& [key, v] : three)
            db.execute("INSERT INTO 賃貸事例３ (管理１, 管理２, 頁番号, 値番号, 値) VALUES ('渋谷', 1, ?, ?, ?)", {key.first, key.second, v});
        KELMAR::CloseDatabase(db);
    }
    // Saved by the card: the case holds what the card works out (the rent candidates among them).
    {
        auto& card = ui.load<cases::ui::Qv_SO_S05>();
        card.ImT_S05_1[0].setText("渋谷");
        card.ImN_S05_1[0].setValue(1);
        card.ImN_S05_1[0].pressEnter();
        card.SSActiveToolBars1.run("ID_保存");
        card.Unload();
        cases::releaseStoreCards();
    }
    const std::vector<std::pair<std::string, double>> keys = {{"渋谷", 1}};
    const Trip t = trip(4, keys);
    // What each free text becomes, per list, is said before the delivery.
    EXPECT_EQ(saidNote(t.question, "渋谷－1", "共益費との関係"), "共益費との関係「賃料に含まない」→「共益費込で配分不可」")
        << ::testing::PrintToString(t.question);
    EXPECT_EQ(saidNote(t.question, "渋谷－1", "駐車場料金との関係"), "駐車場料金との関係「別途契約」→「駐車場料金で配分不可」");
    EXPECT_EQ(saidNote(t.question, "渋谷－1", "オートロック"), "オートロック「あり」→「無」");
    EXPECT_EQ(saidNote(t.question, "渋谷－1", "建築和暦"), "建築和暦「明治」→「不詳」");
    EXPECT_EQ(saidNote(t.question, "渋谷－1", "最寄り駅方位"), "最寄り駅方位「北北西」→（空欄）");
    // The position and the rent candidates come back without the card being saved in B.
    const Values b = caseValues(t.b, "SO_S05.MDB", "渋谷", 1);
    EXPECT_TRUE(sameValue(b.at({"賃貸事例２", "1", 31}), "35.6436"));
    EXPECT_TRUE(sameValue(b.at({"賃貸事例２", "1", 32}), "139.6702"));
    const Values aValues = caseValues(t.a, "SO_S05.MDB", "渋谷", 1);
    for (int v : {26, 27}) EXPECT_TRUE(sameValue(aValues.at({"賃貸事例２", "1", v}), b.at({"賃貸事例２", "1", v}))) << v;
    checkTrip(*this, 4, kRental, keys, t, [&](bool update) { importIntoB(4, kept(4), update); }, fileFolder(8));
}

// The manual (docs/exchange-formats.md) lists what the format has no column for by the words of the table above, and the
// lists whose code 0 is no その他 by what their free texts become.
TEST(RoundTripManual, TheManualListsWhatTheFormatHasNoColumnFor) {
    std::ifstream in(MEROVIN_SOURCE_DIR "/docs/exchange-formats.md");
    const std::string manual((std::istreambuf_iterator<char>(in)), {});
    const auto from = manual.find("- Public-format import (事例取込)");
    ASSERT_NE(from, std::string::npos);
    // The lines wrap anywhere: what is looked for is the words with one space between them.
    std::string section;
    for (char c : manual.substr(from, manual.find("\n- Public-format history records", from) - from)) {
        const bool blank = c == ' ' || c == '\n';
        if (!blank) section += c;
        else if (!section.empty() && section.back() != ' ') section += ' ';
    }
    for (const auto* table : {&kGeneral, &kLargeFactory, &kGolf, &kRental})
        for (const NoColumn& e : *table) EXPECT_NE(section.find(e.readme), std::string::npos) << e.readme;
    for (const char* words : {"共益費込で配分不可", "駐車場料金で配分不可", "整形地", "やや不整形", "相当不整形", "図面縮尺",
                              "before the delivery", "更地 case's 建付減価"})
        EXPECT_NE(section.find(words), std::string::npos) << words;
}

namespace {

std::string valueOf(const Values& v, const Key& k) {
    const auto it = v.find(k);
    return it == v.end() ? std::string() : unquoted(it->second);
}

}  // namespace

// A 借地権等 case whose 類型 is no leasehold word: the line can only say 更地+借地権等, so it carries
// the land chain (never the leasehold chain into the land chain of the receiving case), and the
// export says before the delivery that the case comes back as 更地+借地権等.
TEST_F(RoundTripTest, ALeaseholdCaseOfAnotherTypeIsNamedBeforeTheDeliveryAndKeepsEachChainInItsPlace) {
    CardFill f = generalCase();
    f.number = 3;
    f.division = 2;
    f.texts[61] = "建付地";
    f.numbers[31] = 101.4;  // the land chain
    f.numbers[42] = 0.20;
    f.numbers[39] = 101.8;  // the leasehold chain
    f.numbers[43] = 0.25;
    enter<SO_T01_1>(1, {f});
    const Trip t = trip(1, {{"港区", 3}});
    EXPECT_EQ(saidNote(t.question, "港区－3", "土地区分"), "土地区分「借地権等」→「更地+借地権等」") << ::testing::PrintToString(t.question);
    const Values a = caseValues(t.a, "SO_T01.MDB", "港区", 3), b = caseValues(t.b, "SO_T01.MDB", "港区", 3);
    for (int control : {31, 42}) {
        const Key k{"実数テーブル", "SO_T01_1", control};
        EXPECT_TRUE(sameValue(a.at(k), b.at(k))) << control << ": A " << a.at(k) << ", B " << b.at(k);
    }
    EXPECT_EQ(valueOf(b, {"主テーブル", "土地区分"}), "3");
}

// A 更地 case carries no 建付減価 in the format: the import takes 0 (and works the price out again
// without it), which the question says before the delivery.
TEST_F(RoundTripTest, AVacantLotsBuiltOnReductionIsNamedBeforeTheDelivery) {
    CardFill f = generalCase();
    f.number = 7;
    f.texts[61] = "更地";
    f.numbers[32] = 5.0;
    f.numbers[69] = 37;
    f.texts[91] = "LOG007";
    enter<SO_T01_1>(1, {f});
    const std::vector<std::pair<std::string, double>> keys = {{"港区", 7}};
    const Trip t = trip(1, keys);
    EXPECT_EQ(saidNote(t.question, "港区－7", "建付減価"), "建付減価「5」→「0」") << ::testing::PrintToString(t.question);
    EXPECT_FALSE(saidNote(t.question, "港区－7", "推定価格").empty()) << ::testing::PrintToString(t.question);
    const Values b = caseValues(t.b, "SO_T01.MDB", "港区", 7);
    EXPECT_EQ(valueOf(b, {"主テーブル", "土地建付ハイホン"}), "1");
    checkTrip(*this, 1, kGeneral, keys, t, [&](bool update) { importIntoB(1, kept(1), update); }, fileFolder(8));
}

// The wording tables decide some words: 長方形 comes back 整形地, and it is said before the
// delivery; a word the import writes is one of the card's list (相当不整形, not 相当不整形地).
TEST_F(RoundTripTest, AShapeTheWordingTableChangesIsNamedAndComesBackAsAWordOfTheList) {
    CardFill oblong = generalCase(), irregular = generalCase();
    oblong.number = 4;
    oblong.texts[53] = "長方形";
    irregular.number = 5;
    irregular.texts[53] = "不整形";
    enter<SO_T01_1>(1, {oblong, irregular});
    const Trip t = trip(1, {{"港区", 4}, {"港区", 5}});
    const Key shape{"文字テーブル", "SO_T01_1", 53};
    EXPECT_EQ(valueOf(caseValues(t.b, "SO_T01.MDB", "港区", 4), shape), "整形地");
    EXPECT_EQ(saidNote(t.question, "港区－4", "形状"), "形状「長方形」→「整形地」") << ::testing::PrintToString(t.question);
    EXPECT_EQ(valueOf(caseValues(t.b, "SO_T01.MDB", "港区", 5), shape), "相当不整形");
    EXPECT_EQ(saidNote(t.question, "港区－5", "形状"), "形状「不整形」→「相当不整形」");
}

// What the format carries comes back (the collector's name, the land's use made of the building
// the line describes); what the import works out otherwise from the line is said before the
// delivery (the circumstance's direction, the height limit rebuilt from the districts, the
// transaction's content made of the type).
TEST_F(RoundTripTest, TheCollectorAndTheBuildingComeBackAndWhatTheImportWorksOutOtherwiseIsNamed) {
    CardFill f = generalCase();
    f.number = 6;
    f.texts[60] = "1";          // an appraiser the master does not hold
    f.texts[12] = "下落";       // a word outside the list 高い / 低い
    f.texts[11] = "";
    f.texts[49] = "有";         // 高度制限 without a 高度地区 among the districts
    f.numbers[24] = 10;
    f.texts[68] = "風致地区";
    f.texts[9] = "土地建物の売買";
    f.texts[7] = "住宅の敷地";
    f.supplementNumbers[3] = 0;  // no storeys: the use names the building
    f.supplementTexts[21] = "住宅";
    f.numbers[28] = 98.5;
    f.numbers[8] = 12000000;
    enter<SO_T01_1>(1, {f});
    const Trip t = trip(1, {{"港区", 6}});
    const Values b = caseValues(t.b, "SO_T01.MDB", "港区", 6);
    EXPECT_EQ(valueOf(b, {"文字テーブル", "SO_T01_1", 60}), "1");
    EXPECT_EQ(valueOf(b, {"文字テーブル", "SO_T01_1", 7}), "住宅の敷地");
    EXPECT_EQ(saidNote(t.question, "港区－6", "事情補正の程度"), "事情補正の程度「下落」→「高い」") << ::testing::PrintToString(t.question);
    EXPECT_EQ(saidNote(t.question, "港区－6", "高度制限"), "高度制限「有」→「無」");
    EXPECT_EQ(saidNote(t.question, "港区－6", "最高限度"), "最高限度「10」→「0」");
    EXPECT_EQ(saidNote(t.question, "港区－6", "取引の内容"), "取引の内容「土地建物の売買」→（空欄）");
    EXPECT_EQ(valueOf(b, {"文字テーブル", "SO_T01_1", 12}), "高い");
    EXPECT_EQ(valueOf(b, {"文字テーブル", "SO_T01_1", 49}), "無");
}

// A rental case as a new user types it on the card: the words of its coded boxes (the appraiser,
// the survey and rental eras, the postal code, the direction) typed, not picked. The case holds the
// codes a pick would give them, so the format brings every stored value back as it left - the
// import adds no code the saved case lacks - and the import list names the collector by name and
// number.
TEST_F(RoundTripTest, ARentalCaseTypedOnItsCardComesBackWithTheCodesOfItsWordsAndItsCollector) {
    Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, fileFolder(7) + "/SO_S05.MDB");
    {
        auto& card = ui.load<cases::ui::Qv_SO_S05>();
        card.Disp(nullptr, nullptr, 0);
        card.ImT_S05_1[0].setText("渋谷");
        card.ImN_S05_1[0].setValue(1);
        ui.answerMsgBox("渋谷－1のデータは存在しません！　このデータを編集しますか？", forms::vbYes);
        card.ImN_S05_1[0].pressEnter();
        card.ImN_S05_1[2].setValue(13);
        card.ImN_S05_1[3].setValue(103);
        const std::map<int, std::string> typed = {{3, "山田太郎"}, {5, "令和"}, {7, "1500001"}, {8, "渋谷区神宮前一丁目"},
                                                  {15, "南"}, {17, "平成"}};
        for (const auto& [i, t] : typed) card.ImT_S05_1[i].setText(t);
        for (const auto& [i, v] : std::map<int, double>{{5, 2}, {6, 6}, {7, 10}, {11, 30}, {12, 4}, {13, 1}, {17, 150000}})
            card.ImN_S05_1[i].setValue(v);
        card.SSActiveToolBars1.run("ID_保存");
        card.Unload();
        cases::releaseStoreCards();
    }
    const std::vector<std::pair<std::string, double>> keys = {{"渋谷", 1}};
    const Trip t = trip(4, keys);
    const Values a = caseValues(t.a, "SO_S05.MDB", "渋谷", 1), b = caseValues(t.b, "SO_S05.MDB", "渋谷", 1);
    for (int v : {3, 5, 7, 15, 17}) {
        const Key k{"賃貸事例３", "1", v};
        ASSERT_TRUE(a.count(k) && b.count(k)) << v;
        EXPECT_TRUE(sameValue(a.at(k), b.at(k))) << v << ": A " << a.at(k) << ", B " << b.at(k);
        EXPECT_FALSE(isEmptyValue(a.at(k)) || sameValue(a.at(k), "0")) << v << " holds the code of its word";
    }
    // Every row the import gave the case, the saved case holds with the same value.
    for (const auto& [k, v] : b)
        if (k.table != "賃貸事例１") EXPECT_TRUE(a.count(k) && sameValue(a.at(k), v)) << describe(k) << ": B " << v;
    // The import list of the delivered file: the collector by name and number.
    openFile(8);
    auto& w = wizard(4, kept(4), false, 0);
    ASSERT_EQ(w.vaSpread1.MaxRows(), 1);
    EXPECT_EQ(w.vaSpread1.GetText(9, 1), "山田太郎");
    EXPECT_EQ(w.vaSpread1.GetText(11, 1), "101");
    w.Unload();
}
