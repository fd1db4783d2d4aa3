// Report pages of large-factory and golf-course lands, written as the sheets save them, with cases in
// the case masters, for the page tests. Values are realistic; texts reach the lengths the pages take.
#pragma once

#include <QString>

#include <map>
#include <vector>
#include <string>

#include "cases/transaction_databases.h"
#include "output/form_kit.h"
#include "print_factory_golf/fixture.h"
#include "sheets/case_store_fixture.h"
#include "store/creator.h"

namespace fg_testing {

// Repeats whole strings, so UTF-8 text is never split inside a character: `repeat("所", 20)` is 20
// characters, though more bytes. An `n` of zero or less gives an empty string.
inline std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The most a reason's screen lets the user type ("※１行に全角５５文字、15行まで"): `lines` lines of
// `chars` full-width characters, each made of the sentence and the line's number, then blank lines
// as a user leaves them (they print nothing).
inline std::vector<std::string> screenLines(const std::u32string& sentence, int lines, int chars) {
    // The blank lines a user leaves are not in the result; `joinedLines` adds them when asked.
    // Callers can thus search the PDF for each returned line without meeting an empty one.
    std::vector<std::string> out;
    // The loop works on UTF-32 so that `line.size()` counts characters; in UTF-8 the limit of 55
    // would count bytes. `sentence` must not be empty, since its size is the divisor of the index
    // below.
    for (int l = 0; l < lines; ++l) {
        // The number takes two full-width digits, so `l` = 0 gives （０１） and `l` = 14 gives （１５）.
        // It makes each line of a reason different, so a lost line can't be mistaken for its
        // neighbour. Two digits serve up to 99 lines; from the hundredth the first would run past
        // ９.
        std::u32string line = U"（" + std::u32string(1, U'０' + char32_t((l + 1) / 10)) + char32_t(U'０' + (l + 1) % 10) + U"）";
        while (int(line.size()) < chars) line += sentence[line.size() % sentence.size()];
        // The four characters of the number count towards `chars`, and filling goes on from the
        // fifth character of the sentence, starting over at its end. With `chars` 55 the line is 4
        // + 51 characters long. A `chars` below 4 would still give the whole number.
        out.push_back(QString::fromStdU32String(line).toStdString());
    }
    return out;
}
// The line ends go between the lines, so the last one has none unless blank lines are asked for.
// Two lines with `blankLinesAfter` 3 give one CRLF between them and three at the end. The
// separator depends on `out` being non-empty, so empty lines at the start would add nothing.
inline std::string joinedLines(const std::vector<std::string>& lines, int blankLinesAfter = 0) {
    std::string out;
    for (const auto& l : lines) out += (out.empty() ? "" : "\r\n") + l;
    for (int i = 0; i < blankLinesAfter; ++i) out += "\r\n";
    return out;
}

// The builders here write pages straight into the store with `save` and `putRow`, and cases into
// databases in `folder()`, without opening a sheet. A page's texts, numbers and memos are separate
// maps, so one key such as {1, 1} can hold a different value in each. What joins a page to its
// case is the pair of name and number, which has to be the same on both sides.
class ReportData : public FactoryGolfFixture {
protected:
    // The summary page's four reasons at the most their screens take (the reconciliation page's
    // reasons and market of 15 and 11 lines, the decision page's reasons and individuality of 15 and
    // 5, 55 characters each), the market followed by blank lines; the lines to be printed.
    std::vector<std::string> reasonsAtTheirScreensLongest(const std::string& land, const char* reconciliation,
                                                          const char* decision) {
        // The line counts here are the screens' limits, 15, 11, 15 and 5, so 46 lines come back.
        // Each of the four sentences is different, so a line with the same number in two reasons
        // is still told apart.
        const auto standard = screenLines(U"標準価格は、比準価格を標準とし、積算価格を比較考量して決定した。", 15, 55);
        const auto market = screenLines(U"同一需給圏は県内の工業団地の一円で、需要者は製造業の法人が中心である。", 11, 55);
        const auto appraised = screenLines(U"鑑定評価額は、標準価格に個性率を乗じ、地積を乗じて求めた価格をもって決定した。", 15, 55);
        const auto factors = screenLines(U"個性率は、街路・交通・環境・画地・行政の各条件を比較して査定した。", 5, 55);
        store::PageValues r, d;
        r.memos[{1, 1}] = joinedLines(standard);
        // Only the stored market text gets the three blank lines; `market` itself stays as it was,
        // so they are not among the lines the caller expects on paper.
        r.memos[{1, 2}] = joinedLines(market, 3);
        d.memos[{1, 6}] = joinedLines(appraised);
        d.memos[{1, 7}] = joinedLines(factors);
        // The page names come from the caller because the factory and golf series keep these
        // reasons on different pages: SO_20 and SO_22 for the one, SO_36 and SO_38 for the other.
        save(reconciliation, land, r);
        save(decision, land, d);
        std::vector<std::string> all;
        // The order is reconciliation reasons, market, decision reasons, individuality. Pointers
        // are used so that the four vectors are not copied just to be walked through.
        for (const auto* lines : {&standard, &market, &appraised, &factors}) all.insert(all.end(), lines->begin(), lines->end());
        return all;
    }

    // Every line given stands whole in the PDF's text (blanks and line ends aside), and nothing in
    // it is cut with "…".
    static void expectEveryLineWhole(const std::string& pdf, const std::vector<std::string>& lines) {
        // The final "-" makes `pdftotext` write to its standard output, which `run` hands back as
        // the text. The encoding is fixed to UTF-8 so that its bytes compare with those of the
        // expected lines.
        const std::string text = form_kit::run({"pdftotext", "-enc", "UTF-8", pdf, "-"});
        // With spaces, line feeds and form feeds dropped, a line that the layout wraps or carries
        // over to the next page is still found in one piece. Going byte by byte is sound, as no
        // byte of a multi-byte UTF-8 character equals one of these three. A full-width space is
        // kept.
        std::string flat;
        for (char c : text)
            if (c != ' ' && c != '\n' && c != '\f') flat += c;
        // The expected lines are not stripped in the same way, so they must hold no ASCII space or
        // line end themselves, or they could never be found.
        for (const auto& l : lines) EXPECT_NE(flat.find(l), std::string::npos) << l;
        // This looks at the whole PDF, not just at the given lines, so a cut text in any other box
        // fails the check too.
        EXPECT_EQ(text.find("…"), std::string::npos);
    }

    // Gives a land its registry entry and its SO_02 page. The land builders call it first and save
    // their other pages after it. `seq` should differ between lands of one store: `factoryLandA`
    // uses 1 and `factoryLandI` 2.
    void registry(const std::string& number, double seq, int kind, int leasehold, bool conflict) {
        addLand(seq, number, kind, leasehold);
        // The UPDATE only changes a row that already exists, so it has to follow `addLand`. The
        // block also ends the life of `db` before the `putRow` calls below begin.
        if (conflict) {
            dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
            db.execute("UPDATE 主テーブル SET 利害関係 = 1 WHERE 標準地番号 = ?", {number});
        }
        // These pairs are a value's number on the page and the value. The order in the list has no
        // meaning, as each pair becomes a row of its own.
        const std::pair<int, std::string> texts[] = {
            {1, "一番町１２３番４"}, {10, "千代田区"}, {2, "一番町１２－３"}, {3, "株式会社　甲工業"}, {4, "令和"}, {6, "令和"},
            {7, "令和"}, {5, "第１２３号"}, {9, "東鑑"}, {14, "鑑定　二郎"}, {11, "工場長　乙野三郎"},
            {12, repeat("敷地全体及び周辺", 6)}, {13, "なし"}, {8, "利害関係の内容"}};
        // Texts, numbers and remarks go to three tables, so number 1 can be a text, a figure and a
        // remark at once. Among the figures, number 8 is left unset.
        for (const auto& [v, t] : texts) putRow("SO_02", "文字テーブル", number, 1, v, t);
        const std::pair<int, double> numbers[] = {{1, 1234.5}, {2, 6}, {3, 12}, {4, 20}, {5, 6},
                                                  {6, 12},     {7, 25}, {9, 6},  {10, 12}, {11, 1}};
        for (const auto& [v, x] : numbers) putRow("SO_02", "実数テーブル", number, 1, v, x);
        // The check sheet's remarks: one for each of its 24 items, the first of two lines.
        for (int n = 1; n <= 24; ++n)
            putRow("SO_02", "メモテーブル", number, 1, n,
                   n == 1 ? repeat("実地調査日を確認した。", 4) : "項目" + std::to_string(n) + "を確認済み");
    }

    // A large-factory transaction case of SO_T02 with its card.
    void factoryCase(const std::string& name, double number, int landClass) {
        // The first case creates the database and later ones add to it, so any number of cases can
        // share one file. The rows are plain INSERTs: a second call with the same name and number
        // would add the case again rather than replace it.
        const std::string path = folder() + "/SO_T02.MDB";
        if (!fs::exists(path)) Sou_jirei::CreateT02Database(path);
        dao::Database db = dao::Database::open(path);
        // A page finds the case by `name` and `number`; the printed name and case number are made
        // to differ from them. T2 with number 2 becomes 大規模T2 with 502. L2 gets 502 as well, so
        // the case number alone does not tell the two apart.
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 土地区分) VALUES (?,?,?,?,?)",
                   {name, number, "大規模" + name, double(500 + number), double(landClass)});
        // Keys are control numbers of the card. Zeros and negative values are written as rows like
        // the others, so the pages also meet a value that is present and 0, which is not the same
        // as a missing row.
        const std::map<int, double> card{{2, 5}, {3, 4}, {4, 10}, {13, 12.5}, {17, 1200}, {21, 60}, {22, 200},
                                         {48, 0}, {23, 0}, {49, 2}, {50, 31}, {24, -0.255}, {5, 1234567890},
                                         {45, 1}, {7, 987654321}, {58, 2.5}, {59, 0}, {60, -4}, {61, 1}, {62, 0},
                                         {63, -1.5}, {10, 123.456}, {47, 350}};
        for (const auto& [c, v] : card)
            db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,'SO_T02_1',?,?)",
                       {name, number, double(c), v});
        // The prices belong to the second form, SO_T02_2. A reader opened on SO_T02_1, as in the
        // test of cards read together, is therefore dealing with the other values of the case.
        const std::map<int, double> prices{{11, 52000}, {12, 100}, {14, 120}};
        for (const auto& [c, v] : prices)
            db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,'SO_T02_2',?,?)",
                       {name, number, double(c), v});
        // Some control numbers occur both here and among the card's figures: 13 is 12.5 as a
        // number and やや売急ぎ as a text. The table tells them apart, so neither insert touches the
        // other.
        const std::map<int, std::string> texts{
            {8, "令和"},      {64, "更地"},      {65, "建付地（工場）"}, {53, "ほぼ長方形"}, {66, "北西"}, {67, "市道"},
            {15, "舗装"},     {87, "南東"},      {90, "東"},             {54, "角地"},       {23, "東京"}, {72, "北"},
            {24, "ｍ"},       {71, "バス"},      {46, "市街化区域"},     {47, "工業地域"},   {48, "準防火地域"},
            {78, "高度地区"}, {80, "最高"},      {11, "売急ぎ"},         {13, "やや売急ぎ"}};
        for (const auto& [c, v] : texts)
            db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,'SO_T02_1',?,?)",
                       {name, number, double(c), v});
    }

    // Land "大工場-A" (Ａ, direct method) with every page of the series filled.
    void factoryLandA() {
        // Everything a page refers to is created here as well: the cases T1 to T5 and L1 to L3,
        // the income case D01 and the development case Z01. Renaming one means changing both its
        // page and its master.
        const std::string land = "大工場-A";
        registry(land, 1, 4, 1, true);
        store::PageValues sales;
        // Each case takes a block of 3 texts and 12 numbers. Case 1 fills texts 1 to 3 and numbers
        // 1 to 12, case 5 texts 13 to 15 and numbers 49 to 60. The totals after the loop go on at
        // 61.
        for (int i = 1; i <= 5; ++i) {
            const std::string name = "T" + std::to_string(i);
            // The name and number given to the case here are repeated on the page, as the first
            // text and the first number of the block. They must agree for the page to find the
            // case's card.
            factoryCase(name, i, 1);
            sales.texts[{1, double(3 * i - 2)}] = name;
            sales.texts[{1, double(3 * i - 1)}] = repeat("所", 20);
            sales.texts[{1, double(3 * i)}] = "令和";
            sales.numbers[{1, double(12 * i - 11)}] = i;
            sales.numbers[{1, double(12 * i - 10)}] = 123.456;
            sales.numbers[{1, double(12 * i - 9)}] = 5;
            sales.numbers[{1, double(12 * i - 8)}] = 4;
            sales.numbers[{1, double(12 * i - 7)}] = 99999999;
            // Fills the block's numbers 6 to 11 with 106 down to 101: for case 1, number 6 is 106
            // and number 11 is 101. Different values show which one landed in which box.
            for (int k = 6; k >= 1; --k) sales.numbers[{1, double(12 * i - k)}] = 100 + k;
            // Replaces the 102 the loop above has just written at the same key, so it has to stay
            // after that loop. For case 1 this is number 10.
            sales.numbers[{1, double(12 * i - 2)}] = 99999999;
            // The last number of the block differs from case to case, 99999998 for the first and
            // 99999994 for the fifth, yet all keep eight digits.
            sales.numbers[{1, double(12 * i)}] = 99999999 - i;
            // The last part of the key moves by 3 for each case, giving 5, 8, 11, 14 and 17, so
            // the same five rows are filled once per case.
            for (int row : {16, 32, 48, 63, 74}) sales.gridNumbers[{2, 4, double(row), double(3 * i + 2)}] = -12.5;
        }
        sales.numbers[{1, 61}] = 99999997;
        sales.numbers[{1, 62}] = 99999999;
        sales.memos[{1, 16}] = repeat("＄Ａ", 150);
        save("SO_17", land, sales);

        store::PageValues income;
        // The value picks the income method: 1 is the direct one, 2 the indirect one used by the
        // second golf land, and 3 none, as for `factoryLandI`.
        income.head["算定方法"] = 1;
        const std::pair<int, double> in[] = {{4, 123456789}, {5, 23456789}, {6, 100000000}, {7, 40000000}, {8, 60000000},
                                             {18, 4.5},      {19, 99999999}, {20, 0.05},    {21, 1234567}, {24, 987654321}};
        for (const auto& [v, x] : in) income.numbers[{1, double(v)}] = x;
        // D01 with number 1 names the case that `putDirectMaster` stores below. The residual page
        // SO_27 names the same one, so a change to that master reaches both pages.
        income.texts[{1, 1}] = std::string("D01");
        income.numbers[{1, 1}] = 1;
        income.memos[{1, 3}] = repeat("収益還元法による。", 20);
        save("SO_18", land, income);
        case_store_testing::putDirectMaster(folder(), "D01", 1, 2, land,
                                            {{{1, 7}, 12345.67}, {{1, 10}, 5}, {{1, 11}, 1}, {{1, 22}, 85}, {{3, 106}, 120},
                                             {{3, 107}, 85}, {{3, 111}, 2000}, {{3, 1}, 123456}, {{2, 12}, 3000},
                                             {{2, 13}, 3100}, {{2, 26}, 2900}, {{2, 40}, 2800}, {{3, 201}, 1}, {{3, 2}, 1000},
                                             {{3, 3}, 2.5}, {{3, 4}, 25}, {{3, 5}, 10}, {{3, 6}, 1.5}, {{3, 7}, 500},
                                             {{3, 8}, 0.1234}, {{3, 9}, 62}, {{3, 13}, 300}, {{3, 14}, 12}, {{3, 15}, 3600},
                                             {{3, 19}, 100}, {{3, 20}, 2}, {{3, 21}, 200}, {{3, 25}, 50}, {{3, 26}, 1},
                                             {{3, 27}, 2.5}, {{3, 28}, 1}, {{3, 30}, 80}, {{3, 31}, 1.5}, {{3, 23}, 1.0},
                                             {{3, 24}, 0.5}, {{2, 9}, 0}, {{4, 0}, 5}, {{4, 7}, 0.0523}, {{4, 16}, 0.0523},
                                             {{5, 8}, 50}, {{5, 9}, 14}, {{6, 2}, 5000}, {{6, 4}, 3000}, {{6, 8}, 4.5},
                                             {{6, 9}, 700000}, {{6, 13}, 4000}, {{6, 15}, 2000}, {{6, 19}, 4.0}, {{6, 20}, 650000},
                                             {{5, 26}, 1200}, {{5, 29}, 3500}, {{5, 30}, 18.5}},
                                            1);

        store::PageValues cost;
        // Z01 with number 1 is the link to the development case and to its 造成補正 row, both written
        // further down with the same pair.
        cost.texts[{1, 1}] = std::string("Z01");
        cost.numbers[{1, 1}] = 1;
        cost.texts[{1, 3}] = std::string("造成－１");
        cost.numbers[{1, 20}] = 12;
        cost.texts[{1, 4}] = std::string("千代田区一番町");
        // The remainder of 4 makes the values alternate in pairs: 2 and 3 are amounts, 4 and 5 are
        // 100.5, 6 and 7 amounts again, up to 12 and 13 with 100.5.
        for (int v = 2; v <= 13; ++v) cost.numbers[{1, double(v)}] = v % 4 == 0 || v % 4 == 1 ? 100.5 : 1234567;
        const std::pair<int, double> co[] = {{16, 98.5}, {17, 2345678}, {18, 95.0}, {19, 2222222}, {21, 1.5},
                                             {22, -2.0}, {23, 0},       {24, 3.0},  {25, 0},       {27, 65}, {28, 1500000}};
        for (const auto& [v, x] : co) cost.numbers[{1, double(v)}] = x;
        cost.memos[{1, 2}] = repeat("原価法の適用について。", 12);
        save("SO_19", land, cost);
        // The case repeats figures of the page: its 65 and 1500000 are also numbers 27 and 28 of
        // SO_19. Keep them equal when changing either side.
        case_store_testing::putDevelopmentCase(folder(), "Z01", 1, {{"事情の有無", "無"}},
                                               {{{5, 2}, 0.25}, {{5, 7}, -0.1}, {{5, 12}, 0}, {{5, 15}, 65}, {{5, 16}, 1500000}, {{4, 0}, 2.5}, {{4, 1}, -1},
                                                {{4, 2}, 0}, {{4, 4}, 1.5}, {{4, 5}, 0}});
        {
            // The descriptions are columns of their own table, so they are inserted by SQL here.
            // The block closes over `db` so that its life ends before the next pages are saved.
            dao::Database db = dao::Database::open(folder() + "/Qv_SO_Z01.MDB");
            db.execute("INSERT INTO 造成補正 (管理１, 管理２, 造成標準内容１, 造成標準内容２, 造成標準内容３, 付帯標準内容１, 付帯標準内容２) "
                       "VALUES ('Z01', 1, '地盤', '規模', '形状', '道路', '上下水道')");
        }

        store::PageValues reconciliation;
        // This is the standard price the cover prints. The test of reads made anew saves 12345 in
        // its place and expects "12,345", so the value here must stay a different one.
        reconciliation.numbers[{1, 1}] = 99999999;
        reconciliation.memos[{1, 1}] = repeat("比準価格＄Ｊ円、収益価格＄Ｓ円、積算価格＄Ｇ円から標準価格を＄Ｈ円と決定した。", 4);
        reconciliation.memos[{1, 2}] = repeat("市場の特性について述べる。", 10);
        save("SO_20", land, reconciliation);

        store::PageValues published;
        published.texts[{1, 2}] = std::string("千代田");
        published.numbers[{1, 2}] = 13;
        published.numbers[{1, 3}] = 12;
        published.texts[{1, 37}] = std::string("令和");
        published.numbers[{1, 51}] = 1;
        published.numbers[{1, 52}] = 1;
        published.numbers[{1, 4}] = 1010000;
        published.numbers[{1, 5}] = 101.0;
        published.numbers[{1, 6}] = 0;
        published.numbers[{1, 7}] = 98.5;
        published.numbers[{1, 8}] = 1005000;
        // Each of the five rates has its name five places or more away from its figure: names 3 to
        // 7 go with numbers 9 to 13. The rates cover zero, plus and minus.
        for (int i = 1; i <= 5; ++i) {
            const double rates[] = {0, 2.5, -0.8, 1.2, 0.4};
            published.texts[{1, double(i + 2)}] = "時点" + std::to_string(i);
            published.numbers[{1, double(i + 8)}] = rates[i - 1];
        }
        // Two more groups follow the same pattern: names 8 to 12 with numbers 14 to 18, and names
        // 13 to 17 with numbers 19 to 23. The fifth figure of the first group is 0, the others are
        // -1.5.
        for (int i = 1; i <= 5; ++i) {
            published.texts[{1, double(i + 7)}] = "標準化" + std::to_string(i);
            published.numbers[{1, double(i + 13)}] = i == 5 ? 0 : -1.5;
            published.texts[{1, double(i + 12)}] = "地域" + std::to_string(i);
            published.numbers[{1, double(i + 18)}] = 2.0;
        }
        published.numbers[{1, 25}] = 0;
        published.numbers[{1, 50}] = -1.2;
        save("SO_21", land, published);

        store::PageValues decision;
        // Numbers 10 to 16 mix positive, negative and zero factors, so a breakdown built from them
        // meets each of the three.
        const std::pair<int, double> de[] = {{6, 98}, {7, 1234567890}, {8, 999999}, {10, 1.5}, {11, 0},
                                             {12, -2}, {13, 3},        {14, 0},     {15, 0},   {16, 2.5}};
        for (const auto& [v, x] : de) decision.numbers[{1, double(v)}] = x;
        decision.memos[{1, 6}] = repeat("地積＄Ｍ㎡、標準価格＄Ｈ円から鑑定評価額＄Ｎ円を決定した。", 4);
        // The memo ends in the mark ＄個性率内訳, and the test of held reads expects the printed 個性率文章
        // not to be empty.
        decision.memos[{1, 7}] = std::string("個性率の内訳は次のとおり。＄個性率内訳");
        save("SO_22", land, decision);

        store::PageValues contract;
        // `factoryLandI` sets a different choice of these same keys, so that between them the two
        // lands bring out the different words of the contract page.
        for (int v : {1, 2, 3, 4, 9, 10}) contract.numbers[{2, double(v)}] = 1;
        contract.numbers[{3, 0}] = 1;
        contract.texts[{1, 1}] = std::string("3");
        contract.numbers[{1, 1}] = 0;
        save("SO_24", land, contract);

        store::PageValues lease;
        // The blocks here are 11 numbers wide, not 12 as on SO_17: lease 1 fills numbers 1 to 11
        // and lease 3 numbers 23 to 33. The texts keep their step of 3.
        for (int i = 1; i <= 3; ++i) {
            const std::string name = "L" + std::to_string(i);
            // The names start with L because these cases go into the same SO_T02 file as T1 to T5
            // and carry the numbers 1 to 3 too. Only the name keeps the two sets apart. The second
            // case gets land class 3, the others 2.
            factoryCase(name, i, i == 2 ? 3 : 2);
            lease.texts[{1, double(3 * i - 2)}] = name;
            lease.texts[{1, double(3 * i - 1)}] = repeat("借", 20);
            lease.texts[{1, double(3 * i)}] = "令和";
            lease.numbers[{1, double(11 * i - 10)}] = i;
            lease.numbers[{1, double(11 * i - 9)}] = 5;
            lease.numbers[{1, double(11 * i - 8)}] = 3;
            lease.numbers[{1, double(11 * i - 7)}] = 12345678;
            // The first two cases get 101 down to 96 at these six numbers; the third gets 0 in all
            // of them, so a column of zeros is printed beside filled ones.
            for (int k = 6; k >= 1; --k) lease.numbers[{1, double(11 * i - k)}] = i == 3 ? 0 : 95 + k;
            lease.numbers[{1, double(11 * i)}] = 888888;
        }
        lease.numbers[{1, 35}] = 876543;
        lease.memos[{1, 10}] = repeat("借地権の比準価格。", 10);
        save("SO_26", land, lease);

        store::PageValues residual;
        residual.head["算定方法"] = 1;
        // The chain of conditions picks out two numbers: 17 is 0.045 and 21 is 4.5, while the rest
        // from 11 to 22 are amounts of seven digits.
        for (int v = 11; v <= 22; ++v) residual.numbers[{1, double(v)}] = v == 17 ? 0.045 : v == 21 ? 4.5 : 1234567;
        residual.texts[{1, 1}] = std::string("D01");
        residual.numbers[{1, 1}] = 1;
        save("SO_27", land, residual);

        store::PageValues rent;
        // Numbers 2 and 10 are small rates among amounts, 4.5 and 5.0; the other nine get 123456.
        for (int v = 1; v <= 11; ++v) rent.numbers[{1, double(v)}] = v == 2 ? 4.5 : v == 10 ? 5.0 : 123456;
        save("SO_28", land, rent);
        store::PageValues others;
        others.memos[{1, 1}] = std::string("その他の手法：比準価格＄Ｊ円。");
        others.memos[{1, 2}] = repeat("評価できなかった理由。", 8);
        save("SO_29", land, others);
        store::PageValues leaseStandard;
        leaseStandard.numbers[{1, 1}] = 600000;
        // The ratio is 62.5 here and 60 on SO_31, and both memos carry the mark ＄Ｗ. The difference
        // shows which page a printed ratio was taken from.
        leaseStandard.numbers[{1, 2}] = 62.5;
        leaseStandard.memos[{1, 1}] = std::string("比準価格＄Ｊ円、土地残余法＄Ｔ円、標準価格＄Ｙ円、割合＄Ｗ％。");
        save("SO_30", land, leaseStandard);
        store::PageValues leaseDecision;
        leaseDecision.numbers[{1, 1}] = 610000;
        leaseDecision.numbers[{1, 2}] = 60;
        leaseDecision.memos[{1, 1}] = std::string("地積＄Ｍ㎡、総額＄Ｚ円、割合＄Ｗ％。＄個性率内訳");
        save("SO_31", land, leaseDecision);
    }

    // Land "大工場-I" (Ｉ, no income method): the survey-report leasehold page and the 基準地 block.
    void factoryLandI() {
        // Only six pages are saved for this land: SO_18, SO_19, SO_21, SO_24, SO_25 and SO_27. No
        // SO_17 is written, so it has no sales cases, and the others are left as `registry` leaves
        // them.
        const std::string land = "大工場-I";
        registry(land, 2, 4, 2, false);
        store::PageValues income;
        income.head["算定方法"] = 3;
        income.memos[{1, 3}] = std::string("算定不可能。");
        save("SO_18", land, income);
        store::PageValues published;
        // The 基準地 block has keys of its own on SO_21, texts from 20 and numbers from 27. None of
        // them is a key that `factoryLandA` fills, so each land shows one block with the other
        // empty.
        published.texts[{1, 20}] = std::string("基準地区");
        published.numbers[{1, 27}] = 2;
        published.numbers[{1, 28}] = 3;
        published.texts[{1, 38}] = std::string("令和");
        published.numbers[{1, 53}] = 3;
        published.numbers[{1, 54}] = 7;
        published.numbers[{1, 29}] = 500000;
        published.numbers[{1, 33}] = 505000;
        published.texts[{1, 21}] = std::string("時点");
        published.texts[{1, 26}] = std::string("標準化");
        published.texts[{1, 31}] = std::string("地域");
        published.numbers[{1, 44}] = 1;
        save("SO_21", land, published);
        store::PageValues survey;
        survey.numbers[{1, 1}] = 400000;
        survey.numbers[{1, 2}] = 40;
        survey.memos[{1, 1}] = std::string("標準価格＄Ｈ円、借地権価格＄Ｆ円、割合＄Ｉ％。");
        save("SO_25", land, survey);
        // The contract of the other words: 地上権, 非堅固, その他, 口頭, not registered.
        store::PageValues contract;
        for (int v : {0, 3, 6, 9}) contract.numbers[{2, double(v)}] = 1;
        contract.numbers[{3, 1}] = 1;
        contract.texts[{1, 1}] = std::string("2");
        contract.numbers[{1, 1}] = 1234567;
        save("SO_24", land, contract);
        store::PageValues residual;
        // 3 again stands for no method, here and on the cost page below, so no case is named on
        // either page.
        residual.head["算定方法"] = 3;
        save("SO_27", land, residual);
        store::PageValues cost;
        cost.head["算定方法"] = 3;
        cost.numbers[{1, 19}] = -1;
        save("SO_19", land, cost);
    }

    // A golf-course transaction case of SO_T03 with its card.
    void golfCase(const std::string& name, double number) {
        // Works as `factoryCase` does, in a file of its own: created by the first case, added to
        // by the next. The land class is fixed at 1 in the SQL, and there is no second form with
        // prices.
        const std::string path = folder() + "/SO_T03.MDB";
        if (!fs::exists(path)) Sou_jirei::CreateT03Database(path);
        dao::Database db = dao::Database::open(path);
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 土地区分) VALUES (?,?,?,?,1)",
                   {name, number, "ゴルフ" + name, double(700 + number)});
        // Control number 0 is a real key here, holding 1500, so 0 can't be taken to mean "no
        // control".
        const std::map<int, double> card{{2, 1}, {3, 5}, {4, 20}, {21, 30}, {22, 100}, {37, 0}, {23, 0}, {38, 2}, {39, 15},
                                         {40, 1}, {41, 10}, {13, 8}, {17, 2500}, {36, 0.456}, {47, 2.5}, {48, 0}, {49, -1},
                                         {50, 0}, {51, 0}, {52, 1}, {0, 1500}};
        for (const auto& [c, v] : card)
            db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,'SO_T03_1',?,?)",
                       {name, number, double(c), v});
        const std::map<int, std::string> texts{{8, "令和"},    {65, "山林"},       {66, "ゴルフ場"}, {46, "市街化調整区域"},
                                               {47, "無指定"}, {48, "無"},         {73, "自然公園"}, {75, "普通"},
                                               {76, "保安林"}, {53, "不整形"},     {67, "北"},       {68, "町道"},
                                               {15, "未舗装"}, {82, "南"},         {54, "中間画地"}, {23, "南駅"},
                                               {71, "東"},     {24, "ｍ"},         {70, "バス"},     {11, "事情なし"}};
        for (const auto& [c, v] : texts)
            db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,'SO_T03_1',?,?)",
                       {name, number, double(c), v});
    }

    // A golf-course (6) or prospective residential (5) land with every page of the series filled: the
    // first with three cases, the cost page's first method and the direct income method; the other
    // with no case, no cost method and the indirect income method.
    void golfLand(const std::string& land, double seq, int kind, bool first) {
        // `first` decides more than the cases: it also sets the leasehold kind, 1 or 2, and
        // whether the land has a conflict of interest. The figures common to both lands are
        // written without asking for it.
        registry(land, seq, kind, first ? 1 : 2, first);
        store::PageValues cost;
        cost.numbers[{3, first ? 0.0 : 3.0}] = 1;
        // Each case has a block of 10 numbers, 1 to 10 for G1 and 21 to 30 for G3, plus one more
        // at 79 to 81.
        for (int k = 1; k <= 3; ++k) {
            const std::string name = "G" + std::to_string(k);
            // Both lands name G1 to G3 on the cost page, but only the first creates them. Use
            // `first` for one land per store, since a second would insert the same three cases
            // again.
            if (first) golfCase(name, k);
            cost.texts[{1, double(3 * k - 2)}] = name;
            cost.texts[{1, double(3 * k - 1)}] = repeat("所", 18);
            cost.texts[{1, double(3 * k)}] = "令和";
            cost.numbers[{1, double(10 * k - 9)}] = k;
            cost.numbers[{1, double(10 * k - 8)}] = 1234.567;
            cost.numbers[{1, double(10 * k - 7)}] = 3;
            cost.numbers[{1, double(10 * k - 6)}] = 9;
            cost.numbers[{1, double(10 * k - 5)}] = 45000;
            // Of the four figures before the block's last, the first is 0 and the rest 98.5; for
            // G1 these are number 6, then 7 to 9.
            for (int j = 4; j >= 1; --j) cost.numbers[{1, double(10 * k - j)}] = j == 4 ? 0 : 98.5;
            cost.numbers[{1, double(10 * k)}] = 43000 + k;
            cost.numbers[{1, double(78 + k)}] = 44000;
        }
        // The value contains its own number, so 32 holds 12377 and 94 holds 12439, and a figure in
        // the wrong box gives away where it came from. Number 38 is 0 for the second land only.
        for (int v : {32, 33, 34, 35, 36, 38, 39, 40, 41, 43, 44, 45, 46, 47, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63,
                      64, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94})
            cost.numbers[{1, double(v)}] = v == 38 && !first ? 0 : 12345.0 + v;
        cost.numbers[{1, 48}] = 1;
        cost.numbers[{1, 49}] = 4;
        cost.numbers[{1, 65}] = 30;
        cost.numbers[{1, 66}] = 12;
        // Overrides the 12438 that the loop above gave to number 93, so it must come after it.
        cost.numbers[{1, 93}] = 12345;
        cost.texts[{1, 10}] = std::string("その他工事");
        cost.texts[{1, 11}] = std::string("令和");
        cost.texts[{1, 12}] = std::string("平成");
        cost.memos[{1, 13}] = repeat("積算価格の理由。", 10);
        save("SO_32", land, cost);

        store::PageValues sales;
        // Blocks are 11 numbers wide here, against 10 on the cost page, though both pages name the
        // same cases. G1 fills 1 to 11 and G3 23 to 33; numbers 36 to 38 hold one more figure per
        // case.
        if (first) {
            for (int k = 1; k <= 3; ++k) {
                sales.texts[{1, double(3 * k - 2)}] = "G" + std::to_string(k);
                sales.texts[{1, double(3 * k - 1)}] = repeat("所", 18);
                sales.texts[{1, double(3 * k)}] = "令和";
                sales.numbers[{1, double(11 * k - 10)}] = k;
                sales.numbers[{1, double(11 * k - 9)}] = 1234.567;
                sales.numbers[{1, double(11 * k - 8)}] = 1;
                sales.numbers[{1, double(11 * k - 7)}] = 6;
                sales.numbers[{1, double(11 * k - 6)}] = 50000;
                for (int j = 5; j >= 1; --j) sales.numbers[{1, double(11 * k - j)}] = 100 + j;
                sales.numbers[{1, double(11 * k)}] = 51000 + k;
                sales.numbers[{1, double(35 + k)}] = 50500;
                for (int row : {13, 27, 43, 57, 68}) sales.gridNumbers[{2, 6, double(row), double(3 * k + 2)}] = 0;
            }
            // 51002 lies in the middle of the cases' results 51001, 51002 and 51003, and 35 holds
            // it rounded to 51000.
            sales.numbers[{1, 34}] = 51002;
            sales.numbers[{1, 35}] = 51000;
            sales.memos[{1, 10}] = repeat("事例ａ＄Ａ円、ｂ＄Ｂ円、ｃ＄Ｃ円。", 6);
        } else {
            // Without cases, memo 11 gives the reason why there are none; the first land leaves it
            // unset and fills memo 10 instead.
            sales.memos[{1, 11}] = std::string("適切な事例がない。");
        }
        save("SO_34", land, sales);

        store::PageValues income;
        income.head["算定方法"] = first ? 1 : 2;
        // The amounts grow with the number, from 1234567 at 1 to 12345670 at 10, except for the
        // 5.5 at 8.
        for (int v = 1; v <= 10; ++v) income.numbers[{1, double(v)}] = v == 8 ? 5.5 : 1234567.0 * v;
        income.memos[{1, 1}] = std::string("収益価格を求めることができない。");
        save("SO_35", land, income);

        store::PageValues reconciliation;
        reconciliation.numbers[{1, 1}] = 52000;
        reconciliation.memos[{1, 1}] = std::string("積算価格＄Ｇ円、比準価格＄Ｊ円から標準価格＄Ｈ円を決定した。");
        reconciliation.memos[{1, 2}] = std::string("ゴルフ場の市場。");
        save("SO_36", land, reconciliation);

        store::PageValues published;
        // As with the two factory lands, each golf land fills one of the page's two blocks and
        // leaves the other empty. The five names per group come without figures of their own,
        // unlike those of `factoryLandA`.
        if (first) {
            published.texts[{1, 2}] = std::string("那須");
            published.numbers[{1, 2}] = 13;
            published.numbers[{1, 3}] = 2;
            published.numbers[{1, 4}] = 30000;
            published.texts[{1, 37}] = std::string("令和");
            published.numbers[{1, 51}] = 6;
            published.numbers[{1, 52}] = 1;
            for (int i = 1; i <= 5; ++i) {
                published.texts[{1, double(i + 2)}] = "時点" + std::to_string(i);
                published.texts[{1, double(i + 7)}] = "標準化" + std::to_string(i);
                published.texts[{1, double(i + 12)}] = "地域" + std::to_string(i);
            }
        } else {
            published.texts[{1, 20}] = std::string("基準地区");
            published.numbers[{1, 27}] = 5;
            published.numbers[{1, 28}] = 1;
            published.numbers[{1, 29}] = 25000;
            published.texts[{1, 38}] = std::string("令和");
            published.numbers[{1, 53}] = 5;
            published.numbers[{1, 54}] = 7;
            published.texts[{1, 31}] = std::string("地域");
        }
        published.numbers[{1, 25}] = 1.26;
        published.numbers[{1, 50}] = 0;
        save("SO_37", land, published);

        store::PageValues decision;
        // Each number holds itself, 6 at 6 and 16 at 16, which shows at once which value was
        // printed; only 7 holds a large figure of nine digits.
        for (int v : {6, 7, 8, 10, 11, 12, 13, 14, 15, 16}) decision.numbers[{1, double(v)}] = v == 7 ? 765432100 : 1.0 * v;
        decision.memos[{1, 6}] = std::string("地積＄Ｍ㎡。");
        decision.memos[{1, 7}] = std::string("個性率。＄個性率内訳");
        save("SO_38", land, decision);

        store::PageValues survey;
        // Texts 54 and 21 depend on `first`, so the two lands between them print both a listed
        // road kind and その他, and both kinds of zoning.
        const std::pair<int, std::string> texts[] = {
            {33, "南"}, {54, first ? "市道" : "その他"}, {5, "舗装"}, {34, "中位"}, {6, "市道"}, {7, "ゴルフ通り"}, {35, "一面"},
            {36, "東"}, {37, "西"}, {38, "未舗装"}, {39, "背面"}, {40, "農道"}, {41, "里道"}, {14, "有"}, {15, "無"}, {16, "無"},
            {9, "県道１号"}, {10, "南駅"}, {42, "南"}, {44, "近接"}, {11, "ゴルフ場前"}, {43, "北"}, {45, "接面"},
            {46, "国道"}, {47, "国道４号"}, {48, "近接"}, {49, "良"}, {21, first ? "未線引" : "市街化調整"}, {22, "無指定"},
            {50, "地域森林計画"}, {51, "国立公園"}, {23, "無指定"}, {52, "特になし"}, {24, "風致地区"}, {25, "景観地区"}};
        for (const auto& [v, t] : texts) survey.texts[{1, double(v)}] = t;
        survey.memos[{1, 4}] = repeat("ゴルフ場が広がる丘陵地。", 4);
        const std::pair<int, double> numbers[] = {{9, 30},  {10, 40}, {2, 6},   {11, 4},   {12, 150}, {13, 1500}, {3, 1800},
                                                  {14, 1.2}, {4, 300}, {15, 2},  {16, 2.5}, {17, 800}, {18, 900},  {6, 60},
                                                  {19, 70},  {7, 200}, {8, 240}};
        for (const auto& [v, x] : numbers) survey.numbers[{1, double(v)}] = x;
        // These go under 2 as the first part of the key, apart from the typed figures under 1.
        // Numbers 11, 7 and 17 change with `first`, and 0 is stored as a value like any other.
        const std::pair<int, double> units[] = {{11, first ? 0.0 : 1.0}, {1, 1}, {7, first ? 1.0 : 0.0}, {3, 2}, {9, 3}, {13, 1},
                                                {15, 0},                 {17, first ? 9.0 : 0.0}};
        for (const auto& [v, x] : units) survey.numbers[{2, double(v)}] = x;
        save("SO_H5", land, survey);
    }

    // Survey sheets of a large-factory land, one per road kind and parcel kind.
    void factorySurvey(const std::string& land, const std::string& roadKind, const std::string& remark,
                       const std::string& pollution, const std::string& standard, const std::string& subject,
                       double busUnit = 9) {
        // Writes only the SO_H4 page and no registry entry, unlike the land builders. The
        // arguments end up in texts 6, 23, 38, 42 and 49; the rest is the same for each call, so
        // two sheets differ only in what the caller passed.
        store::PageValues s;
        const std::pair<int, std::string> texts[] = {
            {5, "舗装"},   {6, roadKind}, {7, "主要地方道"}, {8, "良"}, {9, "特になし"}, {10, "国道１号"}, {11, "東京"}, {45, "北"},
            {12, "一番町"}, {46, "南"},    {13, "普通"},      {47, "良好"}, {14, "近接"}, {19, "なし"}, {20, "電力"}, {21, "有"},
            {22, "有"},     {23, pollution}, {24, "焼却場"}, {28, "良"}, {29, "なし"}, {30, "市街化"}, {31, "工業地域"},
            {33, "準防火地域"}, {34, "高度地区"}, {35, "景観地区"}, {37, "長方形"}, {38, standard}, {39, "なし"},
            {41, "ほぼ整形"}, {42, subject}, {43, "なし"}, {49, remark}};
        for (const auto& [v, t] : texts) s.texts[{1, double(v)}] = t;
        s.memos[{1, 4}] = repeat("大規模な工場が建ち並ぶ地域。", 5);
        s.memos[{1, 40}] = std::string("工場地");
        s.memos[{1, 44}] = std::string("工場地");
        const std::pair<int, double> numbers[] = {{2, 16},   {16, 1.2}, {3, 1500}, {17, 300}, {4, 350},  {8, 60},
                                                  {18, 70},  {9, 200},  {10, 240}, {11, 50000.5}, {12, 200}, {13, 250},
                                                  {14, 210.25}, {15, 240.5}};
        for (const auto& [v, x] : numbers) s.numbers[{1, double(v)}] = x;
        s.numbers[{2, 11}] = 1;
        s.numbers[{2, 1}] = 0;
        s.numbers[{2, 13}] = 2;
        // The only number the caller can vary; it is 9 when the argument is left out.
        s.numbers[{2, 3}] = busUnit;
        save("SO_H4", land, s);
    }
};

}  // namespace fg_testing
