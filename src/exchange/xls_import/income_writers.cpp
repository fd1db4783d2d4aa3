// The income pages (SO_04, SO_18, SO_35) and the income-approach master (direct method) in
// Qv_SO_S01.MDB: one record per standard land, keyed (標準地番号, 0), shared by the income page and
// the leasehold land-residual page.
#include <cstdio>

#include "core/common/file_settings.h"
#include "exchange/xls_import/writers.h"
#include "exchange/xls_import/xls_import.h"
#include "output/mdu_output.h"

namespace xls_import {

namespace {


// Conversions of the master's maps.
enum IncomeConv { AsRead, Times100, Times10, Times100Formal, TwoDecimals, Setting73, Setting75 };

// Turns the text of a cell into the number the master stores. Times100Formal multiplies in the
// formal form only: 0.05 is stored as 5 there, while a 5 read from the other form stays 5.
// Setting73 and Setting75 divide by 100 when their option is 1 and the form is not formal, so 5
// becomes 0.05; in the formal form both store the number as read.
double incomeConvert(const std::string& t, IncomeConv c) {
    switch (c) {
    case Times100: return R3(t) * 100;
    case Times10: return R3(t) * 10;
    case Times100Formal: return formal() ? R3(t) * 100 : R3(t);
    case TwoDecimals: return R4n(t, "###0.00");
    case Setting73: return option(73) == 1 && !formal() ? R3(t) / 100 : R3(t);
    case Setting75: return option(75) == 1 && !formal() ? R3(t) / 100 : R3(t);
    default: return R3(t);
    }
}

// One number of the master: group and valueNo are its address in 直接法２, item is the cell it is read
// from and conv the case of incomeConvert. Rows of a table may be reordered, since each is written
// on its own, but a changed group or valueNo stores the number somewhere else.
struct Value {
    int group;
    int valueNo;
    const char* item;
    IncomeConv conv;
};

// Numbers 0 to 31 of group 3. The floor breakdown in sheet23 shares this group but its lowest
// number is 103, so the two ranges do not meet as long as a new single stays below 100.
const Value kGroup3Singles[] = {
    {3, 0, "N_内訳_年額支払賃料", AsRead}, {3, 1, "N_年額支払賃料", AsRead},
    {3, 2, "N_内訳_保証金等の運用益1", AsRead}, {3, 3, "N_内訳_保証金等の運用益2", AsRead},
    {3, 4, "N_保証金等の運用益", AsRead}, {3, 5, "N_償却年数", AsRead}, {3, 6, "N_運用利回り", Times100},
    {3, 7, "N_内訳_権利金等の運用益1", AsRead}, {3, 8, "N_内訳_権利金等の運用益2", AsRead},
    {3, 9, "N_権利金等の運用益", AsRead}, {3, 10, "N_その他収入", AsRead}, {3, 11, "N_総収益", AsRead},
    {3, 12, "N_総収益_単価", AsRead}, {3, 13, "N_内訳_ａ共益費1", AsRead}, {3, 14, "N_内訳_ａ共益費2", AsRead},
    {3, 15, "N_ａ共益費", AsRead}, {3, 16, "N_内訳_その他収入1", AsRead}, {3, 17, "N_内訳_その他収入2", AsRead},
    {3, 18, "N_貸倒れ損失", AsRead}, {3, 19, "N_内訳_損失相当額1", AsRead}, {3, 20, "N_内訳_損失相当額2", AsRead},
    {3, 21, "N_損失相当額", AsRead}, {3, 22, "N_以上計", AsRead}, {3, 23, "N_内訳_保証金等の運用益3", AsRead},
    {3, 24, "N_内訳_権利金等の運用益3", AsRead}, {3, 25, "N_内訳_その他の収入に係る保証金等の運用益1", AsRead},
    {3, 26, "N_内訳_その他の収入に係る保証金等の運用益3", AsRead},
    {3, 27, "N_内訳_その他の収入に係る保証金等の運用益2", AsRead},
    {3, 28, "N_その他の収入に係る保証金等の運用益", AsRead}, {3, 29, "N_内訳_その他収入3", AsRead},
    {3, 30, "N_内訳_損失相当額3", AsRead}, {3, 31, "N_内訳_損失相当額4", AsRead},
};

// Numbers 2 and 10 are left out because sheet24 writes them itself beside 1 and 9: their
// conversion or their presence depends on the form, which a table row cannot express.
const Value kGroup4[] = {
    {4, 0, "N_基本利率", Times100}, {4, 1, "N_躯体割合", Times100}, {4, 3, "N_未収入期間", AsRead},
    {4, 4, "N_賃料の変動率", Times100}, {4, 5, "N_躯体の経済的耐用年数", AsRead},
    {4, 6, "N_設備の経済的耐用年数", AsRead}, {4, 7, "N_未収入期間を考慮した修正率", Setting73},
    {4, 8, "N_内訳_建物等の初期投資額1", AsRead}, {4, 9, "N_内訳_建物等の初期投資額2", AsRead},
    {4, 11, "N_建物等の初期投資額", AsRead}, {4, 12, "N_内訳_元利逓増償還率1", Setting75},
    {4, 13, "N_内訳_元利逓増償還率_躯体部分", Times100Formal}, {4, 14, "N_内訳_元利逓増償還率3", Setting75},
    {4, 15, "N_内訳_元利逓増償還率_設備部分", Times100Formal}, {4, 16, "N_元利逓増償還率", Setting75},
    {4, 17, "N_建物等に帰属する純収益", AsRead}, {4, 18, "N_建物等に帰属する純収益_単価", AsRead},
    {4, 19, "N_仕上割合", Times100}, {4, 20, "N_仕上の経済的耐用年数", AsRead},
    {4, 21, "N_内訳_元利逓増償還率2", Setting75}, {4, 22, "N_内訳_元利逓増償還率_仕上部分", Times100Formal},
};

// The direct method uses group 6 up to number 10. The group 6 rows of kLeasehold begin at 11, so
// the results of both methods fit in one record.
const Value kGroup6[] = {
    {6, 0, "N_総収益", AsRead}, {6, 1, "N_総費用", AsRead}, {6, 2, "N_純収益", AsRead},
    {6, 3, "N_土地_建物に帰属する純収益", AsRead}, {6, 4, "N_土地に帰属する純収益", AsRead},
    {6, 5, "N_未収入期間を考慮した土地に帰属する純収益", AsRead},
    {6, 7, "N_未収入期間を考慮した土地に帰属する純収益_単価", AsRead}, {6, 8, "N_還元利回り", Times100Formal},
    {6, 9, "N_土地の収益価格", AsRead}, {6, 10, "N_土地の収益価格_単価", AsRead},
};

// Group 5 numbers 2, 5, 10, 13, 20 and 21 are also in the table of sheet24. Both sheets write
// under the key (target, 0), so for these six the sheet handled last decides.
const Value kLeasehold[] = {
    {5, 2, "N_修繕費", AsRead}, {5, 5, "N_維持管理費", AsRead}, {5, 10, "N_公租公課_建物", AsRead},
    {5, 13, "N_損害保険料", AsRead}, {5, 20, "N_取壊費用の積立金", AsRead}, {5, 21, "N_その他費用", AsRead},
    {5, 25, "N_年額支払地代", AsRead}, {5, 26, "N_内訳_年額支払地代1", AsRead},
    {5, 27, "N_内訳_年額支払地代2", AsRead}, {5, 28, "N_内訳_総費用", AsRead}, {5, 29, "N_総費用_単価", AsRead},
    {5, 30, "N_総費用_経費率", AsRead}, {6, 22, "N_基本利率", Times100}, {6, 23, "N_賃料の変動率", Times100},
    {6, 11, "N_総収益", AsRead}, {6, 12, "N_総費用", AsRead}, {6, 13, "N_純収益", AsRead},
    {6, 14, "N_土地_建物に帰属する純収益", AsRead}, {6, 15, "N_土地に帰属する純収益", AsRead},
    {6, 16, "N_未収入期間を考慮した土地に帰属する純収益", AsRead},
    {6, 18, "N_未収入期間を考慮した土地に帰属する純収益_単価", AsRead}, {6, 19, "N_還元利回り", Times100Formal},
    {6, 20, "N_土地の収益価格", AsRead}, {6, 21, "N_土地の収益価格_単価", AsRead},
};

// The open record and value table of one standard land for the length of one WriteIncomeMaster
// call. It holds references to that call's locals and arguments, so it must not outlive the call.
struct Master {
    dao::Recordset& head;
    ValueTable& values;
    const std::string& name;
    double number;
    // Stores a number that is already converted, for values that need a calculation or a condition
    // of their own.
    void put(int group, int valueNo, double v) { PutFlatNumber(values, name, number, group, valueNo, v); }
    // Reads the cell and converts it, so the sheet that carries the item must be the one being
    // imported.
    void put(const Value& v) { put(v.group, v.valueNo, incomeConvert(cell(v.item), v.conv)); }
};

// Zoning text: area class, zoning name of master 90 and fire zone.
void zoningText(dao::Recordset& head, std::string t) {
    // The first marker found decides and the rest are not tried, so the order of this list is the
    // precedence when a text holds two of them.
    static const std::pair<const char*, const char*> kMarkers[] = {
        {"調区", "調整"}, {"非線引", "非線引"}, {"(都)", "非線引"}, {"（都）", "非線引"}, {"都計外", "都計外"}};
    // A text without a marker counts as 市街化.
    std::string cls = "市街化";
    for (const auto& [mark, word] : kMarkers)
        if (t.find(mark) != std::string::npos) {
            cls = word;
            // Each occurrence of the marker is cut out, so the zoning search below sees the text
            // without it.
            for (auto at = t.find(mark); at != std::string::npos; at = t.find(mark)) t.erase(at, std::string(mark).size());
            break;
        }
    head["区域区分"] = cls;
    // When master 90 has no entry that occurs in the text, 用途地域 keeps what the record held.
    const std::string zoning = FindMasterEntryInText(90, t);
    if (!zoning.empty()) head["用途地域"] = zoning;
    // 準防 is tested first because 準防火 also contains 防火 and would otherwise be stored as 防火.
    head["防火区分"] = t.find("準防") != std::string::npos ? "準防火" : t.find("防火") != std::string::npos ? "防火" : "無";
}

// Fills the income half of the record: building, site, floor breakdown, rents and rental cases.
// The head record must be in AddNew or Edit when this is called, because the text fields are
// assigned to it directly and the caller's Update stores them.
void sheet23(Master& m, bool general) {
    auto& r = run();
    auto& h = m.head;
    h["用途２"] = cell("T_用途");
    const std::string structure = cell("T_構造");
    if (!structure.empty()) {
        // Storeys are recognised by a blank followed by F or B. Without either, the whole text is
        // the structure.
        const bool floors = structure.find(" F") != std::string::npos || structure.find(" B") != std::string::npos;
        if (!floors) {
            h["構造２"] = trim(structure);
        } else {
            std::string rest = structure;
            // Two blanks part the structure from the storeys. "RC  5 F 1 B" gives RC for 構造２ and
            // leaves " 5 F 1 B"; 5 then goes to number 10, and " 1 B" remains to give 1 for number
            // 11. Without the two blanks 構造２ is not written.
            const auto sep = structure.find("  ");
            if (sep != std::string::npos) {
                h["構造２"] = trim(structure.substr(0, sep));
                rest = structure.substr(structure.find(' ') + 1);
            }
            const auto f = rest.find(" F");
            if (f != std::string::npos) {
                m.put(1, 10, R3(trim(rest.substr(0, f))));
                // The storeys above ground are cut off first, so the text before the B mark holds
                // the basement figure alone.
                rest = rest.substr(f + 2);
            }
            const auto b = rest.find(" B");
            if (b != std::string::npos) m.put(1, 11, R3(trim(rest.substr(0, b))));
        }
    }
    zoningText(h, cell("T_用途地域等"));
    const double coverage = R3(cell("N_基準建蔽率"));
    const double floorArea = R3(cell("N_基準容積率"));
    // Flags a ratio as typed by hand (-1) when the sheet differs from the survey. With 60 in the
    // survey, 50 on the sheet gives -1, while 60 or 0 gives 0. The survey sheet must have been
    // read before, since run() supplies the figure compared with.
    h["基準建ぺい率手入力"] = coverage != 0 && coverage != r.SurveyBaseCoverageRatio ? -1 : 0;
    h["基準容積率手入力"] = floorArea != 0 && floorArea != r.SurveyBaseFloorAreaRatio ? -1 : 0;
    h["道路種類"] = cell("T_前面道路");
    h["最有効使用の判定"] = cell("T_想定建物の概要");
    h["有効率の理由"] = cell("T_有効率の理由");
    static const char* const kUses[] = {"収益用途１", "収益用途２", "収益用途３", "収益用途４", "収益用途５"};
    for (int i = 1; i <= 5; ++i) h[kUses[i - 1]] = cell("T_内訳用途" + std::to_string(i));
    h["共益費の算出根拠"] = cell("T_共益費の算出根拠");
    h["貸倒損失の算出根拠"] = cell("T_貸倒れ損失");

    // Group 1.
    m.put(1, 7, general ? R4n(cell("N_建築面積"), "###0.00") : R3(cell("N_建築面積")));
    m.put(1, 13, general ? R4n(cell("N_延床面積"), "###0.00") : R3(cell("N_延床面積")));
    m.put(1, 14, coverage);
    m.put(1, 15, R3(cell("N_指定容積率")));
    m.put(1, 16, floorArea);
    // The site's own figures travel with the formal form of the general sheet only.
    if (general && formal()) {
        m.put(1, 17, R3(cell("N_地積")));
        m.put(1, 18, R3(cell("N_間口")));
        m.put(1, 19, R3(cell("N_奥行")));
    }
    m.put(1, 20, R3(cell("N_前面道路_距離")));
    m.put(1, 21, R3(cell("N_特定道路までの距離")));
    m.put(1, 22, R3(cell("N_有効率")) * 100);

    // Group 3: the floor breakdown (rows 1-5 and the total row 8), then the single values.
    struct Column {
        // col is the last two digits of the value number, and total tells whether the column also
        // has a figure in the total row.
        int col;
        const char* stem;
        bool total;
        IncomeConv conv;
    };
    static const Column kColumns[] = {
        {3, "N_下階", false, AsRead},          {4, "N_上階", false, AsRead},
        {6, "N_内訳床面積", true, AsRead},      {7, "N_内訳有効率", true, Times100},
        {9, "N_内訳有効面積", true, AsRead},    {10, "N_内訳1㎡当たり月額支払賃料", false, AsRead},
        {11, "N_内訳月額支払賃料", true, AsRead}, {12, "N_保証金等月数", false, AsRead},
        {13, "N_権利金等月数", false, AsRead},  {14, "N_保証金等", true, AsRead},
        {15, "N_権利金等", true, AsRead}};
    // The value number is 100 times the row plus the column: 上階 of row 2 is stored at 204, the
    // total of 内訳床面積 at 806. The row digit is also the suffix of the cell name, so N_内訳床面積8 is the
    // total.
    for (const auto& c : kColumns)
        for (int row : {1, 2, 3, 4, 5, 8}) {
            if (row == 8 && !c.total) continue;
            // The total of 有効率, number 807, is taken from the general sheet in the formal form
            // only; the factory sheet supplies it in both forms.
            if (row == 8 && c.col == 7 && general && !formal()) continue;
            m.put(3, 100 * row + c.col, incomeConvert(cell(c.stem + std::to_string(row)), c.conv));
        }
    for (const auto& v : kGroup3Singles) m.put(v);

    // Group 2: the rental cases and the base-floor rent.
    static const char* const kCaseNames[] = {"事例番号１", "事例番号２", "事例番号３"};
    static const char* const kSlashFlags[] = {"地域スラッシュ１", "地域スラッシュ２", "地域スラッシュ３"};
    for (int i = 1; i <= 3; ++i) {
        const std::string si = std::to_string(i);
        const std::string key = cell("T_事例番号" + si);
        // A blank case number skips the whole case, and the numbers stored for it earlier stay.
        if (trim(key).empty()) continue;
        // Each case owns a block of 14 numbers. Its figures lie at b + 3 to b + 13, so they run 3
        // to 13, 17 to 27 and 31 to 41, and the base-floor figures follow from 42.
        const int b = 14 * (i - 1);
        const auto dash = key.find('-');
        if (dash == std::string::npos) {
            h[kCaseNames[i - 1]] = trim(key);
            m.put(2, b + 3, 0.0);
        } else {
            h[kCaseNames[i - 1]] = trim(key.substr(0, dash));
            const auto next = key.find('-', dash + 1);
            // Takes the part between the first and the second dash: "A-12-3" gives the name A and
            // the number 12, and the rest is dropped.
            m.put(2, b + 3, R3(trim(key.substr(dash + 1, next == std::string::npos ? std::string::npos : next - dash - 1))));
        }
        static const char* const kStems[] = {"N_事例の実際実質賃料", "N_事例の実際支払賃料", "N_事情補正", "N_時点修正",
                                             "N_標準化補正"};
        for (int k = 0; k < 5; ++k) m.put(2, b + 4 + k, R3(cell(kStems[k] + si)));
        const std::string building = cell("N_建物格差修正" + si);
        // A slash means no correction. The factory sheet then stores 0, while the general sheet
        // writes nothing to this number.
        if (trim(building) != "／")
            m.put(2, b + 9, R3(building));
        else if (!general)
            m.put(2, b + 9, 0.0);
        const std::string regional = cell("N_地域要因" + si);
        // A slashed regional factor is kept as a flag on the head record, and its number is not
        // written. The flag is set to 0 otherwise, so a slash from an earlier import does not
        // remain.
        const bool slashed = trim(regional) == "／";
        h[kSlashFlags[i - 1]] = slashed ? -1 : 0;
        if (!slashed) m.put(2, b + 10, R3(regional));
        m.put(2, b + 11, R3(cell("N_基準階格差修正" + si)));
        m.put(2, b + 12, R3(cell("N_査定実際" + si)));
        m.put(2, b + 13, R3(cell("N_査定実質" + si)));
    }
    m.put(2, 42, R3(cell("N_対象基準階の月額実質賃料")));
    m.put(2, 43, R3(cell("N_対象基準階の月額支払賃料")));
    m.put(2, 44, R3(cell("N_基準階_Ｆ")));
    m.put(2, 45, R3(cell("N_基準階_Ｂ")));
}

// Fills the cost half: expenses in group 5, building investment and repayment in group 4, results
// in group 6. Like sheet23 it relies on the head record being open for editing.
void sheet24(Master& m, bool general) {
    auto& h = m.head;
    // The land tax text is read from the general sheet alone, so a factory sheet, like a blank
    // cell, gets the standard wording.
    const std::string tax = general ? cell("T_公租公課_土地") : std::string();
    h["公租公課"] = trim(tax).empty() ? std::string("固定資産税、都市計画税の査定額") : tax;
    h["その他費用"] = cell("T_その他費用");
    static const Value kGroup5[] = {
        {5, 0, "N_内訳_修繕費1", AsRead}, {5, 1, "N_内訳_修繕費2", AsRead}, {5, 2, "N_修繕費", AsRead},
        {5, 3, "N_内訳_維持管理費1", AsRead}, {5, 4, "N_内訳_維持管理費2", AsRead}, {5, 5, "N_維持管理費", AsRead},
        {5, 6, "N_公租公課_土地", AsRead}, {5, 7, "N_内訳_公租公課_建物1", AsRead},
        {5, 8, "N_内訳_公租公課_建物2", Times100}, {5, 9, "N_内訳_公租公課_建物3", Times10},
        {5, 10, "N_公租公課_建物", AsRead}, {5, 11, "N_内訳_損害保険料1", AsRead},
        {5, 12, "N_内訳_損害保険料2", AsRead}, {5, 13, "N_損害保険料", AsRead},
        {5, 18, "N_内訳_取壊費用の積立金1", AsRead}, {5, 19, "N_内訳_取壊費用の積立金2", AsRead},
        {5, 20, "N_取壊費用の積立金", AsRead}, {5, 21, "N_その他費用", AsRead}, {5, 22, "N_内訳_総費用", AsRead},
        {5, 23, "N_総費用_単価", AsRead}, {5, 24, "N_総費用_経費率", Times100Formal}};
    for (const auto& v : kGroup5) {
        // On the general sheet a blank cell leaves numbers 8 and 9 as stored, instead of writing a
        // converted blank over them.
        if (general && (v.valueNo == 8 || v.valueNo == 9) && trim(cell(v.item)).empty()) continue;
        m.put(v);
    }
    for (const auto& v : kGroup4) {
        if (v.valueNo == 1) {
            m.put(v);
            const std::string equipment = cell("N_設備割合");
            // The equipment share is stored only when the form is formal and the cell is filled;
            // otherwise number 2 is not touched.
            if (formal() && !trim(equipment).empty()) m.put(4, 2, R3(equipment) * 100);
            continue;
        }
        if (v.valueNo == 9) {
            m.put(v);
            const double rate = R3(cell("N_内訳_設計管理料率")) * 100;
            m.put(4, 10, general && formal() ? rate * 100 : rate);
            continue;
        }
        m.put(v);
    }
    for (const auto& v : kGroup6) m.put(v);
}

}  // namespace

// Finds or adds the record of the land and lets the sheet id choose the part to fill. Each sheet
// fills its own part of the same record, so several calls with one key build it up together.
void WriteIncomeMaster(const std::string& id, const std::string& name, double number) {
    // Without a name and number there is no key to file the figures under, so nothing is opened.
    if (trim(name).empty() && number == 0) return;
    auto& db = openOrCreate("Qv_SO_S01.MDB");
    auto head = db.openTable("直接法１", "IDX1");
    // Seek works on the index named when the table was opened, so the values must be in the order
    // of IDX1: name, then number.
    head.Seek("=", {name, number});
    if (head.NoMatch()) {
        // Fields can be assigned only after AddNew or Edit. The two key fields are set for a new
        // record alone, as a found one already has them.
        head.AddNew();
        head["管理１"] = name;
        head["管理２"] = number;
    } else {
        head.Edit();
    }
    auto values = valueTable(db, "直接法２");
    const bool factory = id == "F-2-3" || id == "F-2-4" || id == "F-4-2";
    const bool known = factory || id == "S-2-3" || id == "S-2-4" || id == "S-4-2";
    // An id outside the six known sheets leaves the stored class as it was.
    if (known) head["一般大規模区分"] = factory ? 1 : 0;
    head["宅地区分"] = 3;
    head["宅地番号"] = name;
    Master m{head, values, name, number};
    if (id == "S-2-3" || id == "F-2-3") sheet23(m, id == "S-2-3");
    if (id == "S-2-4" || id == "F-2-4") sheet24(m, id == "S-2-4");
    if (id == "S-4-2" || id == "F-4-2")
        for (const auto& v : kLeasehold) m.put(v);
    // Update comes after the sheet functions because they still assign fields of the head record;
    // those assignments would be lost without it.
    head.Update();
    // The table and the record are closed before the database is handed to finish.
    values.Close();
    head.Close();
    finish(db);
}

// Points the income page at the master record and then fills that record. The page gets the target
// as text 1 and 0 as number 1, the same pair that is passed to WriteIncomeMaster as the key; the
// two must stay equal or the page refers to another record.
void WriteDirectMethodLink(const std::string& id) {
    auto& r = run();
    const bool general = id[0] == 'S';
    {
        // The block ends the life of the page's PageDb before the master database is opened.
        PageDb p(general ? "SO_04" : "SO_18", true);
        p.text(1, r.target);
        p.num(1, 0.0);
        p.save();
    }
    WriteIncomeMaster(id, r.target, 0);
}

namespace {

// Serves the three income pages from two sheets: the summary sheet gives the price alone, the
// income sheet the whole calculation. With any other id the page is opened and saved without new
// values.
void incomePage(const char* page, const char* summary, const char* income, const std::string& id, bool numbered) {
    PageDb p(page, numbered);
    const std::string which = page;
    if (id == summary) {
        const std::string price = cell("収益価格");
        const bool slashed = trim(price) == "／";
        // The price goes to number 22 on SO_04, 19 on SO_18 and 9 on SO_35. The income sheet
        // writes to the same numbers further down, so a change here must be made there too.
        if (which == "SO_04")
            p.num(22, slashed ? 0.0 : R4n(price, "###0"));
        else
            p.num(which == "SO_18" ? 19 : 9, slashed ? 0.0 : R3(price));
    } else if (id == income) {
        const std::string reason = cell("収益価格理由");
        const bool golf = which == "SO_35";
        p.memo(golf ? 1 : 3, reason);
        // A reason text means that no income price was worked out. It sets 算定方法 to 3, or 2 on the
        // golf page, and a blank reason sets 1.
        const bool noPrice = !trim(reason).empty();
        p.main["算定方法"] = noPrice ? (golf ? 2 : 3) : 1;
        const auto whole = [](const std::string& t) { return R4n(t, "####"); };
        if (which == "SO_04") {
            // SO_04 takes its figures even when a reason is given; the other two pages skip them
            // in that case.
            p.num(2, whole(cell("総収益")));
            p.num(3, whole(cell("総費用")));
            p.num(4, whole(cell("純収益")));
            p.num(5, whole(cell("建物に帰属する純収益")));
            p.num(6, whole(cell("土地に帰属する純収益")));
            const std::string vacancy = cell("未収入率");
            // A vacancy rate of 0 or blank is not written, so number 7 keeps its value.
            if (R3(vacancy) != 0) p.num(7, option(73) == 1 ? R4n(numberText(R3(vacancy) / 100), "##.00") : R3(vacancy));
            p.num(8, whole(cell("未収入円")));
            const std::string yield = cell("還元利回り");
            p.num(21, formal() ? R4n(numberText(R3(yield) * 100), "#0.000") : R3(yield));
            p.num(23, whole(cell("収益価格総額")));
            const double price = whole(cell("収益価格"));
            // Only a positive price is stored, so an empty cell here does not wipe out the price
            // that the summary sheet put into number 22.
            if (price > 0) p.num(22, price);
        } else if (which == "SO_18") {
            if (!noPrice) {
                p.num(4, cell("総収益"));
                p.num(5, cell("総費用"));
                p.num(6, cell("純収益"));
                p.num(7, cell("建物に帰属する純収益"));
                p.num(8, cell("土地に帰属する純収益"));
                const double vacancy = R3(cell("未収入率"));
                p.num(20, option(73) == 1 && vacancy != 0 ? vacancy * 100 : vacancy);
                p.num(21, cell("未収入円"));
                p.num(18, formal() ? R3(cell("還元利回り")) * 100 : R3(cell("還元利回り")));
                p.num(24, cell("収益価格総額"));
                p.num(19, cell("収益価格"));
            }
        } else if (!noPrice) {
            p.num(1, cell("売上高"));
            p.num(2, cell("売上高1"));
            p.num(3, cell("総費用"));
            p.num(4, cell("純収益"));
            p.num(5, cell("建物に帰属する純収益"));
            p.num(6, cell("土地に帰属する純収益"));
            // The golf page multiplies the yield by 100 in both forms, unlike the other two, which
            // do so in the formal form only.
            p.num(8, R3(cell("還元利回り")) * 100);
            p.num(10, cell("収益価格総額"));
            p.num(9, cell("収益価格"));
        }
    }
    p.save();
}

}  // namespace

void WriteSO04(const std::string& id) { incomePage("SO_04", "S-1-2", "S-2-2", id, true); }
void WriteSO18(const std::string& id) { incomePage("SO_18", "F-1-2", "F-2-2", id, false); }
void WriteSO35(const std::string& id) { incomePage("SO_35", "G-1-2", "G-2-2", id, true); }

}  // namespace xls_import
