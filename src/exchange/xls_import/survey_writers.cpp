// The survey sheets S-3, Ｆ-3 and Ｇ-3 into SO_H1 ... SO_H5 and the location values of the registry.
// The general and large-factory classes share one map (a column per class); the golf sheet has its own.
#include <cstdio>

#include "exchange/xls_import/writers.h"
#include "exchange/xls_import/xls_import.h"

namespace xls_import {

namespace {

// Rules: T text, N number, M memo, A address display, D distance with unit, E distance given in
// kilometres, S number kept as a base ratio, K road kind, L road name, P pollution, R land
// readjustment, F frontage of the standard lot, O frontage of the subject lot, Z zoning lines.
struct SurveyRow {
    // Empty for the rules K, P, R, F and O, which read fixed check boxes and cells of their own in
    // writeRow.
    const char* item;
    // Selects the case in writeRow; a letter without a case there writes nothing.
    char rule;
    // Texts and numbers are counted apart, so both kinds may use the same value number: in the
    // first column of kMap1, 10 is the text of 交通-幹線 and also the number of 標準的-間口.
    int at[4];    // value number per class (H1, H2, H3, H4); 0 = not read
    // E uses it for the unit row just as D does. The rules with a single target leave it zero and
    // never look at it.
    int unit[4];  // D: the unit row (頁番号 2); P, Z: the second target
};

// The column is the class index 0 to 3 passed by the WriteSOH functions. For example, 交通-駅直線距離 on
// class 2 goes to number 16 with its unit in row 11, while class 0 uses 14 and 7. A 0 marks an
// item that the class does not take over, such as 環境-自然的状態 outside class 0.
const SurveyRow kMap1[] = {
    {"近隣地域", 'M', {4, 4, 4, 4}, {}},
    {"幅員", 'N', {2, 2, 2, 2}, {}},
    {"舗装", 'T', {5, 5, 5, 5}, {}},
    {"", 'K', {6, 6, 6, 6}, {}},
    {"道路の種別-その他", 'L', {7, 7, 7, 7}, {}},
    {"系統連続性", 'T', {8, 8, 8, 8}, {}},
    {"街路-その他", 'T', {9, 9, 9, 9}, {}},
    {"交通-幹線", 'T', {10, 10, 10, 10}, {}},
    {"交通-駅名", 'T', {11, 11, 11, 11}, {}},
    {"交通-駅方位", 'T', {40, 40, 44, 45}, {}},
    {"交通-駅直線距離", 'D', {14, 14, 16, 16}, {7, 7, 11, 11}},
    {"交通-駅道路距離", 'D', {3, 3, 3, 3}, {1, 1, 1, 1}},
    {"交通-バス停", 'T', {12, 12, 12, 12}, {}},
    {"交通-バス停方位", 'T', {41, 41, 45, 46}, {}},
    {"交通-バス停直線距離", 'D', {15, 15, 17, 17}, {9, 9, 13, 13}},
    {"交通-バス停道路距離", 'D', {4, 4, 4, 4}, {3, 3, 3, 3}},
    {"交通-都心への接近性", 'T', {43, 43, 13, 13}, {}},
    {"交通-最寄商店街への接近性", 'T', {44, 0, 0, 0}, {}},
    {"交通-公共施設への接近性", 'T', {45, 0, 0, 0}, {}},
    {"交通-官公署との接近性", 'T', {0, 44, 0, 0}, {}},
    {"交通-駐車場等の整備の状態", 'T', {0, 45, 0, 0}, {}},
    {"交通-輸送施設の整備の状況", 'T', {0, 0, 46, 47}, {}},
    {"交通-関連産業との関係位置", 'T', {0, 0, 14, 14}, {}},
    {"交通-その他", 'T', {16, 16, 18, 19}, {}},
    {"環境-上水道", 'T', {17, 17, 50, 0}, {}},
    {"環境-下水道", 'T', {18, 18, 51, 0}, {}},
    {"環境-都市ガス", 'T', {19, 19, 52, 0}, {}},
    {"環境-動力資源", 'T', {0, 0, 0, 20}, {}},
    {"環境-工業用水", 'T', {0, 0, 0, 21}, {}},
    {"環境-工場排水", 'T', {0, 0, 0, 22}, {}},
    {"", 'P', {20, 20, 22, 23}, {21, 21, 23, 24}},
    {"", 'R', {25, 25, 53, 0}, {}},
    {"環境-自然的状態", 'T', {23, 0, 0, 0}, {}},
    {"環境-日照・通風", 'T', {24, 0, 0, 0}, {}},
    {"環境-顧客の通行量", 'T', {0, 22, 0, 0}, {}},
    {"環境-店舗の連たん性", 'T', {0, 23, 0, 0}, {}},
    {"環境-営業の種別", 'T', {0, 24, 0, 0}, {}},
    {"環境-地盤地質等", 'T', {0, 0, 0, 28}, {}},
    {"環境-その他", 'T', {26, 26, 28, 29}, {}},
    {"行政-区域区分", 'T', {27, 27, 29, 30}, {}},
    {"行政-用途地域", 'T', {28, 28, 30, 31}, {}},
    {"行政-防火地域", 'T', {29, 29, 32, 33}, {}},
    {"行政-建蔽率-指定", 'N', {6, 6, 8, 8}, {}},
    {"行政-建蔽率-基準", 'S', {17, 17, 21, 18}, {}},
    {"行政-容積率-指定", 'N', {7, 7, 9, 9}, {}},
    {"行政-容積率-基準", 'S', {8, 8, 10, 10}, {}},
    {"行政-地域地区", 'Z', {30, 30, 33, 34}, {31, 31, 34, 35}},
    {"標準的-規模", 'N', {9, 9, 11, 11}, {}},
    {"標準的-形状", 'T', {32, 32, 36, 37}, {}},
    {"標準的-間口", 'N', {10, 10, 12, 12}, {}},
    {"標準的-奥行", 'N', {11, 11, 13, 13}, {}},
    {"", 'F', {33, 33, 37, 38}, {}},
    {"標準的-その他", 'T', {34, 34, 38, 39}, {}},
    {"標準的使用", 'M', {35, 35, 39, 40}, {}},
    {"対象地-形状", 'T', {36, 36, 40, 41}, {}},
    {"対象地-間口", 'N', {12, 12, 14, 14}, {}},
    {"対象地-奥行", 'N', {13, 13, 15, 15}, {}},
    {"", 'O', {37, 37, 41, 42}, {}},
    {"対象地-その他", 'T', {38, 38, 42, 43}, {}},
    {"対象地-最有効使用の判定", 'M', {39, 39, 43, 44}, {}},
};

// Just the first column is filled and the others are zero by initialisation, so these rows must be
// written with class index 0. The station distances are in kilometres (E), the other distances
// with a unit in metres (D). Both 基準 ratios use N instead of S, so this sheet does not set the
// run's base ratios.
const SurveyRow kMap2[] = {
    {"標準的-間口", 'N', {9}, {}},
    {"標準的-奥行", 'N', {10}, {}},
    {"近隣地域", 'M', {4}, {}},
    {"方位", 'T', {33}, {}},
    {"幅員", 'N', {2}, {}},
    {"舗装", 'T', {5}, {}},
    {"位置", 'T', {34}, {}},
    {"道路の種類", 'T', {6}, {}},
    {"道路名", 'T', {7}, {}},
    {"接面状況", 'T', {35}, {}},
    {"側道方位", 'T', {36}, {}},
    {"近接道路-方位", 'T', {37}, {}},
    {"近接道路-幅員", 'N', {11}, {}},
    {"近接道路-舗装", 'T', {38}, {}},
    {"近接道路-位置", 'T', {39}, {}},
    {"近接道路-道路の種類", 'T', {40}, {}},
    {"近接道路-道路名", 'T', {41}, {}},
    {"近接道路-道路までの直線距離", 'N', {12}, {}},
    {"上水道", 'T', {14}, {}},
    {"下水道", 'T', {15}, {}},
    {"都市ガス", 'T', {16}, {}},
    {"交通-幹線", 'T', {9}, {}},
    {"交通-駅名", 'T', {10}, {}},
    {"交通-駅方位", 'T', {42}, {}},
    {"鉄道駅近接区分", 'T', {44}, {}},
    {"交通-駅直線距離", 'E', {13}, {11}},
    {"交通-駅道路距離", 'E', {3}, {1}},
    {"交通-バス停", 'T', {11}, {}},
    {"交通-バス停方位", 'T', {43}, {}},
    {"バス停留所近接区分", 'T', {45}, {}},
    {"交通-バス停直線距離", 'D', {14}, {7}},
    {"交通-バス停道路距離", 'D', {4}, {3}},
    {"主要道路種類", 'T', {46}, {}},
    {"主要道路名", 'T', {47}, {}},
    {"主要道路近接区分", 'T', {48}, {}},
    {"主要道路直線距離", 'D', {15}, {9}},
    {"主要道路道路距離", 'D', {16}, {13}},
    {"集落接近性", 'T', {49}, {}},
    {"集落-直線距離", 'D', {17}, {15}},
    {"集落-道路距離", 'D', {18}, {17}},
    {"行政-区域区分", 'T', {21}, {}},
    {"行政-用途地域", 'T', {22}, {}},
    {"行政-森林法", 'T', {50}, {}},
    {"行政-自然公園法", 'T', {51}, {}},
    {"行政-防火地域", 'T', {23}, {}},
    {"行政-建蔽率-指定", 'N', {6}, {}},
    {"行政-建蔽率-基準", 'N', {19}, {}},
    {"行政-容積率-指定", 'N', {7}, {}},
    {"行政-容積率-基準", 'N', {8}, {}},
    {"行政-自然環境等", 'T', {52}, {}},
    {"行政-地域地区", 'Z', {24}, {25}},
};

// The text a group of check boxes leaves: each box that is on, in order, replaces it.
template <std::size_t N>
std::string lastOn(const std::pair<const char*, std::string> (&boxes)[N]) {
    // Stays empty when no box is on. Rule K then skips the write, whereas rule R writes the empty
    // text.
    std::string out;
    for (const auto& [box, word] : boxes)
        if (check(box)) out = word;
    return out;
}


// A distance with its unit selector: 0 m, 1 km, 2 近接, 3 接面.
void distance(PageDb& p, int at, int unit, const std::string& text, bool kilometres) {
    // An exact word in place of a distance sets the unit row alone; the distance value itself is
    // not written.
    if (text == "近接") {
        PutPageNumber(p.real, p.no, 2, unit, 2.0);
        return;
    }
    if (text == "接面") {
        PutPageNumber(p.real, p.no, 2, unit, 3.0);
        return;
    }
    std::string value = text;
    // Kilometres become metres first, so both kinds of sheet share the limit below. A cell of 1.2
    // becomes 1200 and is stored as 1.2 with unit 1; 0.8 becomes 800 and is stored as 800 with
    // unit 0.
    if (kilometres) {
        value = numberText(R3(text) * 1000);
    }
    const std::string formatted = R4(value, "####.#");
    // The limit is tested on the formatted value, not on the raw one, so the unit always matches
    // the number that is stored.
    const double n = R3(formatted);
    if (n >= 1000) {
        p.num(at, numberText(n / 1000));
        PutPageNumber(p.real, p.no, 2, unit, 1.0);
    } else {
        p.num(at, formatted);
        PutPageNumber(p.real, p.no, 2, unit, 0.0);
    }
}

// A line break of a cell is CR LF, or LF alone as the spreadsheet application types it in a cell.
std::size_t lineBreak(const std::string& t, std::size_t from, std::size_t& length) {
    // Returns where the break starts and puts its size in length, so the caller resumes at the sum
    // of both. "A\r\nB" gives 1 and length 2, "A\nB" gives 1 and length 1. Without a break the
    // result is npos and length is left untouched.
    const auto lf = t.find('\n', from);
    if (lf == std::string::npos) return lf;
    // The test against from comes first: it keeps the look back inside the searched part, and
    // inside the string when the line feed is its first character.
    const bool cr = lf > from && t[lf - 1] == '\r';
    length = cr ? 2 : 1;
    return cr ? lf - 1 : lf;
}

void zoningLines(PageDb& p, int first, int second, const std::string& text) {
    std::size_t len = 0;
    const auto br = lineBreak(text, 0, len);
    // A text of one line goes whole to the first target, and the second is not written.
    if (br == std::string::npos) {
        p.text(first, text);
        return;
    }
    p.text(first, text.substr(0, br));
    const auto rest = text.substr(br + len);
    std::size_t len2 = 0;
    // Only the second line is taken: "A\nB\nC" stores A and B. With no further break the npos
    // result makes substr take the whole rest.
    p.text(second, rest.substr(0, lineBreak(rest, 0, len2)));
}

// Moves one item of the current sheet to its place on the page. cls indexes the four columns of
// the row, so it must be 0 to 3; the golf sheet's class 4 has to be mapped to 0 by the caller.
void writeRow(PageDb& p, const SurveyRow& row, int cls) {
    auto& r = run();
    const int at = row.at[cls];
    const int unit = row.unit[cls];
    // Leaves before any cell is read, so an item that the class does not have neither touches the
    // page nor the run's state.
    if (at == 0) return;
    switch (row.rule) {
    case 'T': p.text(at, cell(row.item)); break;
    case 'M': p.memo(at, cell(row.item)); break;
    case 'N': p.num(at, cell(row.item)); break;
    case 'S': {
        const std::string t = cell(row.item);
        p.num(at, t);
        // Two items share this rule and the item name decides which field of the run is set.
        // Renaming the item in kMap1 alone would send the coverage ratio into the floor area
        // field.
        if (std::string(row.item) == "行政-建蔽率-基準")
            r.SurveyBaseCoverageRatio = R3(t);
        else
            r.SurveyBaseFloorAreaRatio = R3(t);
        break;
    }
    case 'D': distance(p, at, unit, cell(row.item), false); break;
    case 'E': distance(p, at, unit, cell(row.item), true); break;
    case 'Z': zoningLines(p, at, unit, cell(row.item)); break;
    case 'K': {
        std::string kind;
        const std::pair<const char*, std::string> boxes[] = {{"街路-ﾁｪｯｸ-国道", "国道"},
                                                             {"街路-ﾁｪｯｸ-都道府県道", "都道府県道"},
                                                             {"街路-ﾁｪｯｸ-市町村道", "市町村道"},
                                                             {"街路-ﾁｪｯｸ-私道", "私道"}};
        // With several boxes on, the later one in the list wins: 国道 and 私道 together give 私道.
        kind = lastOn(boxes);
        // This box overrides the four above. Its cell may hold kind and name in one text, "林道 南線",
        // of which the part before the first space is the kind; rule L takes the name from the
        // same cell. A blank result leaves the page's kind unwritten.
        if (check("街路-ﾁｪｯｸ-その他")) {
            kind = cell("道路の種別-その他");
            if (!trim(kind).empty() && kind.find(' ') != std::string::npos) kind = kind.substr(0, kind.find(' '));
        }
        if (!trim(kind).empty()) p.text(at, kind);
        break;
    }
    case 'L': {
        const std::string t = cell(row.item);
        const auto sp = t.find(' ');
        // The name is the word between the first and the second space: "林道 南線 東" gives 南線. A text
        // without a space is taken whole as the name.
        if (!trim(t).empty() && sp != std::string::npos) {
            const auto next = t.find(' ', sp + 1);
            p.text(at, t.substr(sp + 1, next == std::string::npos ? std::string::npos : next - sp - 1));
        } else {
            p.text(at, t);
        }
        break;
    }
    case 'P':
        if (check("環境-ﾁｪｯｸ-公害-有")) {
            p.text(at, "有");
            p.text(unit, cell("環境-公害嫌悪施設"));
        } else {
            // The facility text of an earlier import stays as it was.
            p.text(at, "無");
        }
        break;
    // The boxes are tried in this order and the last one that is on decides. With none on, an
    // empty text is written.
    case 'R': {
        const std::pair<const char*, std::string> boxes[] = {{"環境-ﾁｪｯｸ-施行済", "施行済"},
                                                             {"環境-ﾁｪｯｸ-施行中", "施行中"},
                                                             {"環境-ﾁｪｯｸ-計画完了", "計画完了"},
                                                             {"環境-ﾁｪｯｸ-事業計画なし", "事業計画なし"},
                                                             {"環境-ﾁｪｯｸ-事業計画あり", "事業計画あり"}};
        p.text(at, lastOn(boxes));
        break;
    }
    // The later tests take precedence, so その他 replaces the two fixed words with the cell's text,
    // even when that cell is empty.
    case 'F': {
        std::string t;
        if (check("標準的-ﾁｪｯｸ-中間画地")) t = "中間画地";
        if (check("標準的-ﾁｪｯｸ-角地")) t = "角地";
        if (check("標準的-ﾁｪｯｸ-その他")) t = cell("標準的-接面関係");
        p.text(at, t);
        break;
    }
    case 'O': {
        std::string t;
        if (check("対象地-ﾁｪｯｸ-中間画地")) t = "中間画地";
        if (check("対象地-ﾁｪｯｸ-角地")) t = "角地";
        if (check("対象地-ﾁｪｯｸ-方路地")) {
            const std::string n = cell("対象地-方路地");
            // Only these three numerals are expanded, 二 to 二方路地 for example; any other content is
            // written as it stands.
            t = n == "二" ? "二方路地" : n == "三" ? "三方路地" : n == "四" ? "四方路地" : n;
        }
        if (check("対象地-ﾁｪｯｸ-その他")) t = cell("対象地-接面関係-その他");
        p.text(at, t);
        break;
    }
    default: break;
    }
}

// Removes the brackets only together with their inner space: "（ 1-2-3 ）" becomes 1-2-3, while
// "（1-2-3）" keeps its brackets. The search restarts from the beginning after each removal and ends
// because the text gets shorter every time.
std::string addressDisplay(std::string t) {
    for (const std::string mark : {"（ ", " ）"})
        for (auto at = t.find(mark); at != std::string::npos; at = t.find(mark)) t.erase(at, mark.size());
    return trim(t);
}

// Fills two places from one sheet: the survey page through p, and the registry SO_02.MDB, whose
// rows are keyed by the run's target. cls is 0 to 3 for the columns of kMap1 and 4 for the golf
// sheet.
void writeSurvey(const std::string& page, int cls) {
    auto& r = run();
    PageDb p(page, false);
    // The row's number is the target itself (the scan took it from this item): a sheet whose item was
    // changed since the scan must not add a second row under another number.
    cell("標準地番号");
    auto& reg = openOrCreate("SO_02.MDB");
    auto regReal = valueTable(reg, "実数テーブル");
    auto regText = valueTable(reg, "文字テーブル");
    PutPageText(regText, r.target, 1, 1, cell("所在地番"));
    PutPageText(regText, r.target, 1, 2, addressDisplay(cell("住居表示")));
    PutPageNumber(regReal, r.target, 1, 1, cell("地積"));
    PutPageText(regText, r.target, 1, 3, cell("利用者"));
    // Class 4 would index past the four columns of a row, so the golf map is walked with column 0.
    if (cls < 4) {
        for (const auto& row : kMap1) writeRow(p, row, cls);
    } else {
        for (const auto& row : kMap2) writeRow(p, row, 0);
    }
    p.save();
    // Both tables belong to reg and are closed before finish is called on it.
    regText.Close();
    regReal.Close();
    finish(reg);
}

}  // namespace

// The number must agree with the column order of kMap1; 4 selects kMap2. The sheet id is ignored,
// as each of these pages has a single source sheet.
void WriteSOH1(const std::string&) { writeSurvey("SO_H1", 0); }
void WriteSOH2(const std::string&) { writeSurvey("SO_H2", 1); }
void WriteSOH3(const std::string&) { writeSurvey("SO_H3", 2); }
void WriteSOH4(const std::string&) { writeSurvey("SO_H4", 3); }
void WriteSOH5(const std::string&) { writeSurvey("SO_H5", 4); }

}  // namespace xls_import
