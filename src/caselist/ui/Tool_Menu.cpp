// The tool bar of the case list window: the tools, which of them a kind offers, and Tool_Menu.
#include <cstdlib>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "caselist/KAN_JireiIchiran.h"
#include "caselist/adopted_cases.h"
#include "caselist/adopted_slots.h"
#include "caselist/flat_kinds.h"
#include "caselist/list_support.h"
#include "caselist/special_extractions.h"
#include "caselist/ui/KAN_JireiIchiran.h"
#include "caselist/ui/list_batch_tools.h"
#include "cases/card_clear.h"
#include "cases/case_delete.h"
#include "cases/case_state.h"
#include "cases/transaction_cases.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "exchange/SO_TXT_COPY.h"
#include "maps/map_windows.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/forms/number_format.h"
#include "print/SOU_JireiPrn.h"
#include "print/SOU_JireiPrn2.h"

namespace caselist::ui {

namespace {

// The map is a function-local static, built on first use, so a registration made while other
// static objects are being initialised finds it ready.
std::map<std::string, ListCardPrint>& listCardPrints() {
    static std::map<std::string, ListCardPrint> prints;
    return prints;
}

// Answers null both for a kind without an entry and for an entry holding an empty function, so a
// caller may call through any pointer it gets. The pointer refers into the map, whose elements do
// not move when others are added.
const ListCardPrint* listCardPrint(const std::string& kind) {
    auto it = listCardPrints().find(kind);
    return it == listCardPrints().end() || !it->second ? nullptr : &it->second;
}

}  // namespace

// A second registration for a kind replaces the first.
void RegisterListCardPrint(const std::string& kind, ListCardPrint print) { listCardPrints()[kind] = std::move(print); }

namespace {

// Kinds of the availability table: the three transaction kinds, the new-format direct method,
// 賃貸, 造成 and the four card kinds.
enum ToolKind { T01, T02, T03, NS, S05, Z01, K, None };

// transactionKind answers 1 to 3 for the transaction kinds and 0 for others, so 1 becomes T01,
// which is 0. The enum order is therefore fixed twice: by this subtraction and by the letter
// positions in kKindTools.
ToolKind toolKind(const std::string& kind) {
    if (const int t = ::KAN_JireiIchiran::transactionKind(kind)) return static_cast<ToolKind>(t - 1);
    if (kind == "(新書式)純収益算定・直接法") return NS;
    if (kind == "賃貸") return S05;
    if (kind == "造成") return Z01;
    if (::KAN_JireiIchiran::IsCardKind(kind)) return K;
    return None;
}

// A letter's position is the ToolKind value: in "....xx." the letters at 4 and 5 are "x", so the
// tool is offered for S05 and Z01. A new kind needs a letter in each row. Tools without a row here
// keep the visibility that buildToolBars gave them.
struct KindTools {
    const char* id;
    const char* kinds;  // one letter per ToolKind: "x" offered
};
// T01 T02 T03 NS S05 Z01 K
const KindTools kKindTools[] = {
    {"ID_公示地・基準地価格更新", "......x"},
    {"ID_値一括変換", "xxxxx.."},
    {"ID_時点修正率一括変換", "xxx.xx."},
    {"ID_価格時点一括変換", "...xxxx"},
    {"ID_分科会一括変換", "...xxx."},
    {"ID_調査年月日一括変換", "....xx."},
    {"ID_所在分割", "x...x.."},
    {"ID_方位補正ｶｯﾄ", "xxx...."},
    {"ID_図面縮尺一括変換", "....xx."},
    {"ID_地図表示", "xxx.x.x"},
    {"ID_緯度経度取得", "xxx.x.x"},  // the map bar as a whole
    {"ID_MerovinZip作成", "xxx.xx."},
    {"ID_収益チェック", "...x..."},
    {"ID_住宅ON", "...x..."},
    {"ID_商業ON", "...x..."},
    {"ID_工業ON", "...x..."},
    {"ID_一覧印刷", "xxx...."},
    {"ID_所在重複抽出", "xxx.xxx"},
    {"ID_事例分析", "x......"},
    {"ID_重複呼出", "xxx...."},
    {"ID_同一地積呼出", "xxx...."},
    {"ID_土地の種別一括置換", "....xx."},
    {"ID_所在数字変換", "xxx.xx."},
    {"ID_所在漢字変換", "xxx.xx."},
};

// The commands that need a ticked row first.
const std::set<std::string>& tickedCommands() {
    // Tool_Menu stops these before any dispatch when no row is ticked. Commands that set the ticks
    // themselves or extract a new list must stay out, since they are used on a list without ticks.
    static const std::set<std::string> ids = {
        "ID_カード印刷", "ID_一覧印刷", "ID_データ削除", "ID_FD複写", "ID_値一括変換", "ID_時点修正率一括変換",
        "ID_図面縮尺一括変換", "ID_価格時点一括変換", "ID_調査年月日一括変換", "ID_分科会一括変換", "ID_所在分割",
        "ID_地図表示", "ID_公示地・基準地価格更新", "ID_所在数字変換", "ID_所在漢字変換", "ID_MerovinZip作成",
        "ID_収益チェック", "ID_緯度経度取得", "ID_事例分析"};
    return ids;
}

// The batch tools: offered by kind, each enabled once it is built.
const char* const kBatchTools[] = {"ID_公示地・基準地価格更新", "ID_値一括変換", "ID_時点修正率一括変換",
                                   "ID_価格時点一括変換", "ID_分科会一括変換", "ID_調査年月日一括変換",
                                   "ID_所在分割", "ID_方位補正ｶｯﾄ", "ID_図面縮尺一括変換", "ID_所在数字変換",
                                   "ID_所在漢字変換", "ID_収益チェック", "ID_住宅ON", "ID_商業ON", "ID_工業ON",
                                   "ID_緯度経度取得", "ID_事例分析"};

// The copy codes of ﾌｧｲﾙ複写 (all ten kinds) and MerovinZip複写 (the flagged five).
struct CopyCode {
    const char* kind;
    const char* code;
    bool zip;
};
const CopyCode kCopyCodes[] = {
    {"取引事例(一般の標準地)", "SO_T01_0", true},
    {"取引事例(大規模工場用地)", "SO_T02_0", true},
    {"取引事例(ゴルフ場用地)", "SO_T03_0", true},
    {"(新書式)純収益算定・直接法", "Qv_SO_S01", false},
    {"賃貸", "Qv_SO_S05", true},
    {"造成", "Qv_SO_Z01", true},
    {"(一般)公示地・基準地カード(住宅地・商業地)", "SO_K01_0", false},
    {"(一般)公示地・基準地カード(工業地)", "SO_K02_0", false},
    {"(大規模工業用地)公示地・基準地カード", "SO_K03_0", false},
    {"(ゴルフ場用地)公示地・基準地カード", "SO_K04_0", false},
    {"(一般)純収益算定・直接法", "SO_S01_0", false},
    {"(一般)収益事例マスタ(間接法)", "SO_S02_0", false},
    {"(大規模工業用地)純収益算定・直接法", "SO_S03_0", false},
    {"(大規模工場用地)収益事例マスタ(間接法)", "SO_S04_0", false},
};
// Null for an unknown kind; Tool_Menu tests for it before it reads the code or the zip flag.
const CopyCode* copyCode(const std::string& kind) {
    for (const CopyCode& c : kCopyCodes)
        if (kind == c.kind) return &c;
    return nullptr;
}

// The map mode of a calling card (0: no map).
int mapMode(const forms::Form* card) {
    // The mode depends on the name of the card that opened the list, not on the list's kind. A
    // null card or one without an entry gives 0, and Tool_Menu then opens no map.
    if (!card) return 0;
    static const std::pair<const char*, int> modes[] = {{"SO_T01_1", 1}, {"SO_K01_1", 2}, {"SO_K02_1", 3},
                                                       {"SO_T02_1", 4}, {"SO_T03_1", 5}, {"SO_K03_1", 6},
                                                       {"SO_K04_1", 7}, {"Qv_SO_S05", 8}};
    for (const auto& [name, mode] : modes)
        if (card->name() == name) return mode;
    return 0;
}

// The tick cell may read back as "1", "True" or "-1", and all three count as ticked.
bool isTicked(const forms::Grid& g, int row) {
    const std::string t = g.GetText(1, row);
    return t == "1" || t == "True" || t == "-1";
}

// A cell as a spreadsheet pastes it back into one cell: a text holding a tab, a line break or a
// leading double quote is quoted, inner quotes doubled.
void appendCell(std::string& out, const std::string& cell) {
    // Quotes inside a text need no care unless the cell is quoted: a"b goes out unchanged, while
    // "a, which begins with a quote, becomes """a".
    bool plain = cell.empty() || cell.front() != '"';
    for (std::size_t i = 0; plain && i < cell.size(); ++i) plain = cell[i] != '\t' && cell[i] != '\r' && cell[i] != '\n';
    if (plain) {
        out += cell;
        return;
    }
    out += '"';
    for (char ch : cell) {
        if (ch == '"') out += '"';
        out += ch;
    }
    out += '"';
}

// Whole numbers as the list writes them ("-1234"): formatted without a round trip through a double.
bool plainInteger(std::string_view v) {
    if (v.empty()) return false;
    std::size_t i = v[0] == '-' ? 1 : 0;
    // Refuses leading zeros such as "007" and texts over 15 characters; those take the way through
    // a double instead. Up to 15 digits a double holds a whole number exactly, so both ways agree
    // on the value.
    if (i == v.size() || v.size() > 15 || (v[i] == '0' && v.size() > i + 1)) return false;
    for (; i < v.size(); ++i)
        if (v[i] < '0' || v[i] > '9') return false;
    return v != "-0";
}

// A plain integer appended with thousands separators.
void appendGrouped(std::string& out, std::string_view v) {
    // The text must not be empty, as its first character is read at once; plainInteger has made
    // sure of that. For "-1234567" there are seven digits, so commas go before digits 1 and 4
    // counted from zero, giving "-1,234,567".
    const std::size_t sign = v[0] == '-' ? 1 : 0, n = v.size() - sign;
    out.append(v.substr(0, sign));
    for (std::size_t i = 0; i < n; ++i) {
        if (i && (n - i) % 3 == 0) out += ',';
        out += v[sign + i];
    }
}

// The cases of the kind that registered lands adopt, by every reader of the slot table, with the
// lands that adopt each, so that a deletion can name them.
std::map<std::pair<std::string, double>, std::set<std::string>> adoptedCases(const std::string& kind) {
    // The key is case name and number, the same pair Jirei_Data_Del builds from the grid. A kind
    // without slots, or a registry that does not open, gives an empty map, and a page file that
    // does not open is skipped; the deletion then asks no question about those.
    std::map<std::pair<std::string, double>, std::set<std::string>> keys;
    const caselist::AdoptedKind* k = caselist::adoptedKind(kind);
    if (!k) return keys;
    const std::string folder = caselist::adoptionFolder();
    caselist::LandRegistry registry;
    if (!registry.open(folder)) return keys;
    auto open = [](dao::Database& db, const std::string& path) {
        return QvGlobal::FileExists(path) && KELMAR::OpenDatabase(db, path);
    };
    for (const caselist::AdoptionPage& p : k->pages) {
        dao::Database page;
        if (!open(page, folder + p.file)) continue;
        for (const caselist::Adoption& a : caselist::readAdoptions(page, p)) {
            // Pages can still hold lands that are not registered; their adoptions do not count.
            if (!registry.registered(a.land)) continue;
            // Without chains the page names the case itself. With chains it names an income case,
            // and the cases that count are those the income database lists for it; they are
            // entered under the land of the page.
            if (k->chains.empty()) {
                keys[{a.name, a.number}].insert(a.land);
                continue;
            }
            for (const caselist::RentalChain& c : k->chains) {
                dao::Database income;
                if (!open(income, folder + c.file)) continue;
                for (const caselist::Adoption& r : caselist::readChain(income, c, a.name, a.number)) keys[{r.name, r.number}].insert(a.land);
                KELMAR::CloseDatabase(income);
            }
        }
        KELMAR::CloseDatabase(page);
    }
    return keys;
}


}  // namespace

// Defines each tool once by id and then places the ids in the menu and the bands; one tool may
// stand in several places, as ID_事例分析 does. Enabling depends on which screens are registered and
// is settled here, except for card printing, which showToolsForKind sets again for each kind.
// Visibility per kind is also set there.
void KAN_JireiIchiran::buildToolBars() {
    auto& tb = SSActiveToolBars1;
    const std::pair<const char*, const char*> tools[] = {
        {"ID_閉じる", "閉じる"}, {"ID_全印On", "全印On"}, {"ID_全印Off", "全印Off"}, {"ID_採用事例ON", "採用事例ON"},
        {"ID_選択の反転", "選択の反転"}, {"ID_カード印刷", "カード印刷"}, {"ID_一覧印刷", "一覧印刷"},
        {"ID_一覧コピー", "一覧ｺﾋﾟｰ"}, {"ID_FD複写", "ﾌｧｲﾙ複写"}, {"ID_MerovinZip作成", "MerovinZip複写"},
        {"ID_事例分析", "事例分析"}, {"ID_データ削除", "データ削除"},
        {"ID_公示地・基準地価格更新", "公示地・基準地価格更新"}, {"ID_時点修正率一括変換", "時点修正率"},
        {"ID_値一括変換", "値一括変換..."}, {"ID_価格時点一括変換", "価格時点"}, {"ID_分科会一括変換", "分科会・評価員"},
        {"ID_調査年月日一括変換", "調査年月日"}, {"ID_所在重複抽出", "所在重複抽出"}, {"ID_採用呼出", "採用呼出"},
        {"ID_所在分割", "番地カット"}, {"ID_所在数字変換", "丁目数字に変換"}, {"ID_所在漢字変換", "丁目漢字に変換"},
        {"ID_方位補正ｶｯﾄ", "方位補正ｶｯﾄ"}, {"ID_図面縮尺一括変換", "図面縮尺"}, {"ID_土地の種別一括置換", "土地の種別抽出"},
        {"ID_収益チェック", "収益チェック"}, {"ID_住宅ON", "住宅ON"}, {"ID_商業ON", "商業ON"}, {"ID_工業ON", "工業ON"},
        {"ID_緯度経度取得", "緯度経度取得"}, {"ID_地図表示", "位置表示"}, {"ID_重複呼出", "重複呼出"},
        {"ID_同一地積呼出", "同一地積呼出"}};
    for (const auto& [id, caption] : tools) tb.addTool(id, caption);
    // Defined in the set but shown by no bar or menu: never offered.
    for (const auto& [id, caption] : {std::pair{"ID_戻る", "戻る"}, std::pair{"ID_ｼｽﾃﾑ設定", "ｼｽﾃﾑ設定"},
                                      std::pair{"ID_賃貸事例ﾏｽﾀへ転送", "賃貸事例ﾏｽﾀへ転送"}, std::pair{"ID_旧土地種別ON", "旧土地種別ON"},
                                      std::pair{"ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)"}, std::pair{"ID_編集", "編集(&E)"}}) {
        tb.addTool(id, caption);
        tb.setToolVisible(id, false);
    }
    tb.addMenu("ID_ツール", "ツール(&T)",
               {"ID_事例分析", "", "ID_所在数字変換", "ID_所在漢字変換", "ID_所在分割", "ID_方位補正ｶｯﾄ", "",
                "ID_重複呼出", "ID_所在重複抽出", "ID_同一地積呼出"});
    tb.addBand("ToolBar1", {"ID_閉じる", "ID_ツール", "", "ID_全印On", "ID_全印Off", "ID_採用事例ON", "ID_選択の反転", "",
                            "ID_カード印刷", "ID_一覧印刷", "ID_一覧コピー", "ID_FD複写", "ID_MerovinZip作成", "ID_事例分析",
                            "", "ID_データ削除", "ID_公示地・基準地価格更新"});
    tb.addBand("ToolBar2", {"ID_時点修正率一括変換", "ID_値一括変換", "ID_価格時点一括変換", "ID_分科会一括変換",
                            "ID_調査年月日一括変換", "", "ID_所在重複抽出", "ID_採用呼出", "", "ID_所在分割", "ID_所在数字変換",
                            "ID_所在漢字変換", "ID_方位補正ｶｯﾄ", "ID_図面縮尺一括変換", "ID_土地の種別一括置換", "",
                            "ID_収益チェック", "ID_住宅ON", "ID_商業ON", "ID_工業ON"});
    tb.addBand("地図ツールバー", {"ID_緯度経度取得", "ID_地図表示"});
    // Every command comes through this one handler, so an exception from any tool ends here as a
    // message instead of leaving the event.
    tb.onCommand = [this](const std::string& id) {
        try {
            Tool_Menu(id);
        } catch (const std::exception& e) {
            forms::showEventError(e);
        }
    };
    // Commands of screens this program does not register (a test) stay disabled.
    tb.setToolEnabled("ID_カード印刷", SOU_JireiPrn::Available());
    tb.setToolEnabled("ID_一覧印刷", SOU_JireiPrn2::Available());
    tb.setToolEnabled("ID_FD複写", SO_TXT_COPY::Available());
    tb.setToolEnabled("ID_MerovinZip作成", SO_TXT_COPY::Available());
    tb.setToolEnabled("ID_地図表示", KELMAR::MapWindowAvailable(name()));
    // A batch tool is enabled when the batch tools as a whole are available and this one is too.
    for (const char* id : kBatchTools)
        tb.setToolEnabled(id, ::KAN_JireiIchiran::BatchToolsAvailable() && ::KAN_JireiIchiran::BatchToolAvailable(id));
}

void KAN_JireiIchiran::showToolsForKind() {
    const auto& s = ::KAN_JireiIchiran::state();
    const ToolKind k = toolKind(s.szListKubun);
    auto& tb = SSActiveToolBars1;
    for (const KindTools& t : kKindTools) {
        // None has no letter in the table, so it is tested first and hides each tool listed there.
        bool on = k != None && t.kinds[k] == 'x';
        const std::string id = t.id;
        // For the direct method the three land-use tools also need DaikiboKbn to be 0.
        if (on && k == NS && (id == "ID_住宅ON" || id == "ID_商業ON" || id == "ID_工業ON")) on = s.DaikiboKbn == 0;
        tb.setToolVisible(t.id, on);
    }
    // No tool of this menu is offered for NS, as the fourth letter of each is ".", so the menu
    // would open empty.
    tb.setToolVisible("ID_ツール", k != NS);
    // The kinds whose cards print: through their own dialog, or the case print dialog.
    tb.setToolEnabled("ID_カード印刷", listCardPrint(s.szListKubun) ||
                                          SOU_JireiPrn::Available(SOU_JireiPrn::CardScreen(s.szListKubun)));
}

bool KAN_JireiIchiran::anyTicked() {
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
        if (isTicked(vaSpread1, r)) return true;
    return false;
}

void KAN_JireiIchiran::Tool_Menu(const std::string& id) {
    auto& s = ::KAN_JireiIchiran::state();
    if (id == "ID_閉じる") {
        // Returns at once so that nothing below, refreshCount included, touches the window after
        // it is unloaded.
        Unload();
        return;
    }
    if (tickedCommands().count(id) && !anyTicked()) {
        forms::MsgBox("『印』にﾁｪｯｸされていません。\n対象の事例をﾁｪｯｸして当処理を行ってください。\n", forms::vbExclamation);
        return;
    }
    if (id == "ID_全印On") {
        // The second argument is the action: 1 sets the ticks, 2 clears them, 3 inverts them.
        KELMAR::SetCheckColumn(vaSpread1, 1, 1);
    } else if (id == "ID_全印Off") {
        KELMAR::SetCheckColumn(vaSpread1, 2, 1);
    } else if (id == "ID_選択の反転") {
        KELMAR::SetCheckColumn(vaSpread1, 3, 1);
    } else if (id == "ID_採用事例ON") {
        Sou_jirei::MarkAdoptedJirei(s.szListKubun, vaSpread1, "", s.DaikiboKbn);
    } else if (id == "ID_カード印刷") {
        // A print registered for the kind goes before the general case print dialog.
        if (const ListCardPrint* print = listCardPrint(s.szListKubun)) (*print)(*this);
        else SOU_JireiPrn::Disp(*this, s.szListKubun, s.szListDbPath, 1, "", 0, "", true);
    } else if (id == "ID_一覧印刷") {
        if (::KAN_JireiIchiran::transactionKind(s.szListKubun))
            SOU_JireiPrn2::Disp(*this, s.szListKubun, s.szListDbPath, true, "", 0, "", true);
    } else if (id == "ID_データ削除") {
        forms::Beep();
        if (forms::MsgBox("印欄にチェックの入っているデータ削除しても良いですか？", forms::vbYesNo | forms::vbQuestion) !=
            forms::vbYes)
            return;
        // False means the user chose to keep adopted cases; nothing was deleted then, so the cards
        // and the list stay as they are.
        if (!Jirei_Data_Del()) return;
        // Cards are emptied before the list is built again, so that no open card goes on showing a
        // deleted case.
        ResetCardFormsAfterDelete();
        RerunLastExtraction();
    } else if (id == "ID_FD複写" || id == "ID_MerovinZip作成") {
        const bool zip = id == "ID_MerovinZip作成";
        const CopyCode* c = copyCode(s.szListKubun);
        if (zip && (!c || !c->zip)) return;
        // The code has to be in the shared state before the copy screen opens. A kind without a
        // code leaves the earlier value in place.
        if (c) core::openFile().CurrentSheetName = c->code;
        SO_TXT_COPY::Disp(name(), s.DaikiboKbn, zip ? 1 : 0);
    } else if (id == "ID_一覧コピー") {
        CopyListToClipboard();
    } else if (id == "ID_地図表示") {
        // The ticked rows are reloaded even when the card has no map mode and no window was
        // opened.
        if (const int mode = mapMode(caller_)) KELMAR::ShowMapWindow(*this, mode, caller_, true);
        ::KAN_JireiIchiran::ReloadCheckedRows(*this);
    } else if (id == "ID_所在重複抽出") {
        ExtractDuplicateLocations();
    } else if (id == "ID_採用呼出") {
        ExtractAdoptedCases();
    } else if (id == "ID_重複呼出" || id == "ID_同一地積呼出") {
        const bool dup = id == "ID_重複呼出";
        const std::string question = dup ? "「所在地番・取引価格・規模・取引年月日」がすべて同じものが複数存在する事例を重複事例として表示します。\nよろしいですか？"
                                         : "地積が同じものが存在する事例を表示します。\nよろしいですか？";
        if (forms::MsgBox(question, forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) return;
        // The name search box is emptied for this search; its text is kept so that it can be put
        // back when nothing is found.
        const std::string typedName = ImText1[0].text();
        ImText1[0].setText("");
        vaSpread1.setReDraw(false);
        ::KAN_JireiIchiran::KanriBangou_Kensaku("", vaSpread1, dup ? 1 : 3);
        if (vaSpread1.MaxRows() < 1) {
            // Nothing found: said so, and the list, its order and its search stay as they were.
            vaSpread1.setReDraw(true);
            forms::MsgBox(dup ? "重複事例はありません。" : "地積が同じ事例はありません。", forms::vbInformation);
            ImText1[0].setText(typedName);
            RerunLastExtraction();
            return;
        }
        // The sort name is set only if the box still offers it. Combo1_Click then puts the new
        // rows in the chosen order while drawing is still off, so the unsorted list does not show.
        if (Combo1.findText(s.sortName) >= 0) Combo1.setText(s.sortName);
        Combo1_Click();
        vaSpread1.setReDraw(true);
        // Written after a hit only; the way out for an empty result returns earlier and leaves the
        // previous search mode untouched.
        s.nSearchMode = dup ? 5 : 6;
    } else if (id == "ID_土地の種別一括置換") {
        // The cases whose land type carries a code that can no longer be used, in the chosen order.
        vaSpread1.setReDraw(false);
        ::KAN_JireiIchiran::Jirei_Kensaku_Shubetu(vaSpread1);
        Combo1_Click();
        vaSpread1.setReDraw(true);
        // An empty result keeps the former search mode and starts no replacement. With rows
        // present, the replacement follows directly on the extraction.
        if (vaSpread1.MaxRows() >= 1) s.nSearchMode = 3;
        if (vaSpread1.MaxRows() >= 1 && ::KAN_JireiIchiran::BatchToolAvailable(id))
            ::KAN_JireiIchiran::BatchReplaceLandType(*this);
    } else if (id == "ID_公示地・基準地価格更新") {
        ::KAN_JireiIchiran::UpdatePublishedPrices(*this);
    } else if (id == "ID_値一括変換") {
        ::KAN_JireiIchiran::BatchConvertValues(*this);
    } else if (id == "ID_時点修正率一括変換") {
        ::KAN_JireiIchiran::BatchConvertTimeAdjustRate(*this);
    } else if (id == "ID_価格時点一括変換") {
        // One command serves four kinds of record, each with its own conversion; for the
        // transaction kinds nothing happens here.
        const ToolKind k = toolKind(s.szListKubun);
        if (k == NS) ::KAN_JireiIchiran::BatchConvertPriceDateDirect(*this);
        else if (k == Z01) ::KAN_JireiIchiran::BatchConvertPriceDateDevelopment(*this);
        else if (k == S05) ::KAN_JireiIchiran::BatchConvertPriceDateRental(*this);
        else if (k == K) ::KAN_JireiIchiran::BatchConvertPriceDateCards(*this);
    } else if (id == "ID_調査年月日一括変換") {
        ::KAN_JireiIchiran::BatchConvertSurveyDate(*this);
    } else if (id == "ID_分科会一括変換") {
        ::KAN_JireiIchiran::BatchConvertSubcommittee(*this);
    } else if (id == "ID_所在分割") {
        ::KAN_JireiIchiran::SplitLocation(*this);
    } else if (id == "ID_図面縮尺一括変換") {
        // The calling card decides, not the list's kind; without a caller, or with another card,
        // nothing is done.
        const std::string card = caller_ ? caller_->name() : std::string();
        if (card == "Qv_SO_S05") ::KAN_JireiIchiran::BatchSetDrawingScaleRental(*this);
        else if (card == "Qv_SO_Z01") ::KAN_JireiIchiran::BatchSetDrawingScaleDevelopment(*this);
    } else if (id == "ID_方位補正ｶｯﾄ") {
        ::KAN_JireiIchiran::CutDirectionCorrection(*this);
    } else if (id == "ID_所在数字変換") {
        ::KAN_JireiIchiran::ConvertChomeToArabic(*this);
    } else if (id == "ID_所在漢字変換") {
        ::KAN_JireiIchiran::ConvertChomeToKanji(*this);
    } else if (id == "ID_住宅ON" || id == "ID_商業ON" || id == "ID_工業ON") {
        ::KAN_JireiIchiran::CheckRowsByLandUse(*this, id == "ID_住宅ON" ? 1 : id == "ID_商業ON" ? 2 : 3);
    } else if (id == "ID_収益チェック") {
        // The opener is a registered function that may be unset, so it is tested before the call.
        // It gets the land-use word of the first ticked row.
        if (toolKind(s.szListKubun) == NS)
            if (auto& open = ::KAN_JireiIchiran::IncomeCheckOpener())
                open(*this, ::KAN_JireiIchiran::LandUseWord(::KAN_JireiIchiran::FirstCheckedLandUse(*this)));
    } else if (id == "ID_緯度経度取得") {
        ::KAN_JireiIchiran::FetchLatLonForChecked(*this);
    } else if (id == "ID_事例分析") {
        ::KAN_JireiIchiran::OpenCaseAnalysis(*this);
    }
    // Reached by the branches that did not return early; ticks or rows may have changed in any of
    // them.
    refreshCount();
}

// The mode is set before the search and stays 7 even when nothing is found, unlike the searches in
// Tool_Menu that set it after a hit.
void KAN_JireiIchiran::ExtractAdoptedCases() {
    ::KAN_JireiIchiran::state().nSearchMode = 7;
    ::KAN_JireiIchiran::Jirei_Kensaku_SaiyoJirei(vaSpread1);
}

void KAN_JireiIchiran::ExtractDuplicateLocations() {
    ::KAN_JireiIchiran::state().nSearchMode = 4;
    ::KAN_JireiIchiran::Jirei_Kensaku_JufukuShozai(vaSpread1);
    vaSpread1.setReDraw(true);
}

void KAN_JireiIchiran::CopyListToClipboard() {
    const int rows = vaSpread1.MaxRows(), cols = vaSpread1.MaxCols();
    if (rows < 1) {
        forms::MsgBox("データがありません。", forms::vbExclamation);
        return;
    }
    // The operation mode is remembered, set to 0 while the cells are read and put back before the
    // closing message.
    const int mode = vaSpread1.OperationMode();
    vaSpread1.setOperationMode(0);
    // The titles first, then every row, from column 2 (the tick column is left out).
    std::string text;
    // Reserves about eight bytes a cell, so that a long list does not make the text grow again and
    // again. It is an estimate, not a limit.
    text.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols) * 8);
    // The list's columns keep one cell type and format each: numbers are formatted by their
    // column's places and separators, check boxes and buttons by the grid, texts taken as they stand.
    struct Col {
        int kind = 0;  // 0 text, 1 number, 2 percent, 3 the grid's own text
        int places = 0;
        bool sep = false;
    };
    // One element more than there are columns, so that a grid column number is the index; 0 and 1
    // stay unused.
    std::vector<Col> col(static_cast<std::size_t>(cols) + 1);
    for (int c = 2; c <= cols; ++c) {
        Col& k = col[static_cast<std::size_t>(c)];
        // Row 1 speaks for its whole column, which is one reason why an empty list has to return
        // above.
        switch (vaSpread1.cellType(c, 1)) {
        case forms::CellTypeInteger: k.kind = 1; break;
        case forms::CellTypeFloat:
        case forms::CellTypeNumber: k.kind = 1, k.places = static_cast<int>(vaSpread1.cellLong(c, 1, forms::CellProp::FloatDecimalPlaces)); break;
        case forms::CellTypePercent: k.kind = 2, k.places = static_cast<int>(vaSpread1.cellLong(c, 1, forms::CellProp::FloatDecimalPlaces)); break;
        case forms::CellTypeButton:
        case forms::CellTypeCheckBox: k.kind = 3; break;
        default: break;
        }
        if (k.kind == 1 || k.kind == 2) k.sep = vaSpread1.cellLong(c, 1, forms::CellProp::FloatSeparator) != 0;
    }
    // Each cell appended as the list shows it in one pass: a number the list stored in its column's
    // form ("-1234", "12.50") only gains its separators; anything else goes the long way.
    auto appendShown = [&](int c, int r) {
        const Col& k = col[static_cast<std::size_t>(c)];
        // The grid's own display text is used here, because the stored value of a check box or
        // button is not what the user sees.
        if (k.kind == 3) return appendCell(text, vaSpread1.displayText(c, r));
        const std::string v = vaSpread1.GetText(c, r);
        if (v.empty()) return;
        if (k.kind == 0) return appendCell(text, v);
        if (k.kind == 1) {
            const std::size_t dot = v.find('.');
            const std::string_view whole = std::string_view(v).substr(0, dot);
            const std::string_view frac = dot == std::string::npos ? std::string_view() : std::string_view(v).substr(dot + 1);
            // The short way fits only when no rounding is needed. With two places and separators
            // "-1234" becomes "-1,234.00" and "12.5" becomes "12.50", while "12.345" has too many
            // digits and goes to formatNumber. The result holds digits, sign, comma and point, so
            // it needs no quoting.
            if (plainInteger(whole) && frac.size() <= static_cast<std::size_t>(k.places) &&
                frac.find_first_not_of("0123456789") == std::string_view::npos) {
                if (k.sep) appendGrouped(text, whole);
                else text.append(whole);
                if (k.places > 0) {
                    text += '.';
                    text.append(frac);
                    text.append(static_cast<std::size_t>(k.places) - frac.size(), '0');
                }
                return;
            }
        }
        char* end = nullptr;
        const double d = std::strtod(v.c_str(), &end);
        // strtod leaves end at the start when the text begins with no number; such a text is
        // copied as it stands.
        if (end == v.c_str()) return appendCell(text, v);
        // Percent columns always come this way: the stored number is formatted as it is and "%" is
        // appended.
        appendCell(text, forms::formatNumber(d, k.places, k.sep) + (k.kind == 2 ? "%" : ""));
    };
    // Row 0 holds the headings. The tab goes before each cell except the first, so no line begins
    // or ends with a spare column.
    for (int c = 2; c <= cols; ++c) {
        if (c > 2) text += '\t';
        appendCell(text, vaSpread1.GetText(c, 0));
    }
    text += "\r\n";
    for (int r = 1; r <= rows; ++r) {
        for (int c = 2; c <= cols; ++c) {
            if (c > 2) text += '\t';
            appendShown(c, r);
        }
        text += "\r\n";
    }
    forms::ui().setClipboardText(text);
    vaSpread1.setOperationMode(mode);
    forms::MsgBox("予めエクセルを起動しておきます。\nOKボタンで、内容が記憶されますので\nエクセルの貼り付けたいセルにて\n"
                  "右ボタンで貼付けを行ってください。\n",
                  forms::vbInformation);
}

// Answers false only when the user declines the warning about adopted cases, and nothing has been
// changed by then. The ticked rows are gathered first with their keys, so the later steps do not
// depend on ticks that are being cleared. Names come from column 2 and numbers from column 3.
bool KAN_JireiIchiran::Jirei_Data_Del() {
    const auto& s = ::KAN_JireiIchiran::state();
    std::vector<std::pair<int, std::pair<std::string, double>>> ticked;
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
        if (isTicked(vaSpread1, r)) ticked.push_back({r, {vaSpread1.GetText(2, r), caselist::leadingNumber(vaSpread1.GetText(3, r))}});
    // Cases that report pages adopt: deleting them leaves the pages naming a case that is gone, so
    // the user is told which and may keep them.
    const auto adopted = adoptedCases(s.szListKubun);
    std::string named;
    int count = 0;
    for (const auto& t : ticked) {
        // The numbers must be equal as doubles for the lookup to hit, as they are part of the map
        // key.
        const auto it = adopted.find(t.second);
        if (it == adopted.end()) continue;
        // Cases past the tenth are counted but not described, to keep the message readable: 13
        // adopted cases give ten lines and then "ほか3件".
        if (++count > 10) continue;
        // The lands whose reports adopt it, so the user knows which reports to look at.
        std::string lands;
        int shown = 0;
        // Five lands at most are named for a case, in the set's sorted order; seven lands give
        // five names and "ほか2地点".
        for (const std::string& land : it->second)
            if (++shown <= 5) lands += (lands.empty() ? "" : "、") + land;
        if (shown > 5) lands += " ほか" + std::to_string(shown - 5) + "地点";
        named += "　" + t.second.first + "－" + caselist::numberText(t.second.second) + "（標準地 " + lands + "）\n";
    }
    if (count > 10) named += "　ほか" + std::to_string(count - 10) + "件\n";
    if (count > 0 &&
        forms::MsgBox("次の事例は標準地の評価書に採用されています。\n" + named +
                          "削除すると評価書には存在しない事例が残ります。\n削除してもよろしいですか？",
                      forms::vbYesNo | forms::vbExclamation) != forms::vbYes)
        return false;
    // The shared current path is pointed at the list's database before the first deletion.
    core::openFile().CurrentMdbPath = s.szListDbPath;
    std::set<std::pair<std::string, double>> gone;
    for (const auto& [row, key] : ticked) {
        // A row with neither a name nor a number identifies no case: nothing is deleted for it and
        // its key is not noted, but its tick is still cleared.
        if (!key.first.empty() || key.second != 0) {
            Sou_jirei::DeleteJirei(s.szListDbPath, key.first, key.second, s.szListKubun);
            gone.insert(key);
        }
        vaSpread1.SetText(1, row, "0");
    }
    // Rows of deleted cases leave the list even where the last extraction is not run again.
    for (int r = vaSpread1.MaxRows(); r >= 1; --r)
        if (gone.count({vaSpread1.GetText(2, r), caselist::leadingNumber(vaSpread1.GetText(3, r))})) {
            // The loop runs from the bottom up, so removing a row shifts only rows already
            // examined. The row count is lowered by hand after each removal, to drop the blank row
            // left at the end. An unticked row with the key of a deleted case goes as well.
            vaSpread1.setRow(r);
            vaSpread1.Action(forms::ActionDeleteRow);
            vaSpread1.setMaxRows(vaSpread1.MaxRows() - 1);
        }
    vaSpread1.Refresh();
    return true;
}

// Empties the card of the list's kind and forgets its current case, whether or not the case it
// showed was among those deleted. A kind that is not in the table changes nothing.
void KAN_JireiIchiran::ResetCardFormsAfterDelete() {
    const std::string kind = ::KAN_JireiIchiran::state().szListKubun;
    auto& st = cases::caseState();
    struct Card {
        const char* kind;
        const char* form;
        cases::CaseKey* key;
        int transaction;
    } cards[] = {
        {"取引事例(一般の標準地)", "SO_T01_1", &st.CurrentCaseT01, 1},
        {"取引事例(大規模工場用地)", "SO_T02_1", &st.CurrentCaseT02, 2},
        {"取引事例(ゴルフ場用地)", "SO_T03_1", &st.CurrentCaseT03, 3},
        {"(新書式)純収益算定・直接法", "Qv_SO_S01", &st.CurrentCaseS01, 0},
        {"賃貸", "Qv_SO_S05", &st.CurrentCaseS05, 0},
        {"造成", "Qv_SO_Z01", &st.CurrentCaseZ01, 0},
        {"(一般)公示地・基準地カード(住宅地・商業地)", "SO_K01_1", &st.CurrentCaseK01, 0},
        {"(一般)公示地・基準地カード(工業地)", "SO_K02_1", &st.CurrentCaseK02, 0},
        {"(大規模工業用地)公示地・基準地カード", "SO_K03_1", &st.CurrentCaseK03, 0},
        {"(ゴルフ場用地)公示地・基準地カード", "SO_K04_1", &st.CurrentCaseK04, 0},
    };
    for (const Card& c : cards) {
        if (kind != c.kind) continue;
        // Only forms already loaded are cleared; none is loaded for this. The current key is reset
        // in either case, so it cannot go on naming a deleted case.
        for (forms::Form* f : forms::loadedForms()) {
            if (f->name() != c.form) continue;
            // A non-zero transaction number selects the clearing routine for transaction cards and
            // tells it which of the three it is; the other cards share one routine.
            if (c.transaction) cases::ClearTransactionCard(c.transaction, *f, nullptr, 1);
            else Sou_jirei::ClearCardForm(*f, 1);
        }
        *c.key = {};
    }
}

}  // namespace caselist::ui

namespace KAN_JireiIchiran {

// These two functions let other code start an extraction without holding the window; when no case
// list is open they do nothing.
void ExtractAdoptedCases() {
    if (auto* w = caselist::ui::openCaseList()) w->ExtractAdoptedCases();
}

void ExtractDuplicateLocations() {
    if (auto* w = caselist::ui::openCaseList()) w->ExtractDuplicateLocations();
}

}  // namespace KAN_JireiIchiran
