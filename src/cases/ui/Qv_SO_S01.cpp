/*
 * Builds the direct-method income card and runs it from opening to closing. The figures live in
 * the screen boxes: CalcChokusetsuhou copies them into a DirectMethodValues, has the free function
 * of the same name work on that, and writes the outcome back with events blocked, so that its own
 * writes do not count as edits. Loading, saving and clearing go through Sou_jirei and share the
 * current key and a few flags in cases::caseState(), which is why the key is put there before a
 * load or a save under a typed key. Closing saves first, may offer the case to the report page,
 * and then brings the caller back.
 */
#include "cases/ui/Qv_SO_S01.h"
#include "cases/ui/KAN_JireiKeyChange.h"
#include "core/base/list_helpers.h"
#include "exchange/case_exchange_dialogs.h"
#include "maps/map_windows.h"
#include "cases/ui/Qv_SO_S01_P01.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include "cases/case_db.h"
#include "cases/case_delete.h"
#include "cases/case_kinds.h"
#include "cases/flat_layouts.h"
#include "cases/flat_store.h"
#include "cases/ui/income_cards.h"
#include "cases/ui/rental_handover.h"
#include "core/base/paths.h"
#include "cases/case_state.h"
#include "cases/direct_method_cases.h"
#include "cases/flat_card_store.h"
#include "core/base/context.h"
#include "core/base/sheet_handover.h"
#include "core/common/date_boxes.h"
#include "core/common/file_settings.h"
#include "core/common/print_v7_number.h"
#include "platform/dao/database.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "store/creator.h"
#include "store/file_settings_store.h"
#include "store/page_entries.h"
#include "store/page_values.h"
#include "store/registry.h"

namespace {

forms::FormRegistration<Qv_SO_S01> registrationOfQvSOS01("Qv_SO_S01");

constexpr int kPanes = 6;
const char* const kPaneCaptions[kPanes] = {"想定建物の状況", "㎡当たりの月額支払賃料算出根拠", "総収益算出内訳",
                                           "基本利率等、建物純収益", "総費用算出内訳", "土地帰属する純収益"};
// The bar colour tells the two series apart: purple for the ordinary card, green when large_ is 1.
// dispLoaded and ShowPane both choose by that rule and have to agree.
constexpr forms::Color kPurple = 0xC000C0;
constexpr forms::Color kGreen = 0x008000;

// A labelled number box of a pane: index, caption, format.
struct Box {
    // The index is the box's place in its control array. Its place on the screen comes from its
    // position in the list, so entries can be reordered freely, but a changed index moves the
    // caption and format to another figure.
    int index;
    const char* caption;
    const char* format;
};
constexpr const char* kYen = "###,###,###,##0";
constexpr const char* kArea = "###,##0.00";
constexpr const char* kPct = "##0.0";
constexpr const char* kPct2 = "##0.00";
constexpr const char* kRate = "0.0000";

// Box 0 is left out on purpose: it is the number half of the case key and stands beside the name
// in the first row of the pane, placed by layoutCard itself.
const std::vector<Box> kPane0 = {
    {1, "価格時点(年)", "##0"},     {2, "県ｺｰﾄﾞ", "##0"},          {3, "市区町村ｺｰﾄﾞ", "####0"},  {4, "番号1", "##0"},
    {5, "番号2", "##0"},            {6, "現況 番号", "##0"},       {7, "②建築面積(㎡)", kArea},  {8, "現況 地上階", "##0"},
    {9, "現況 地下階", "##0"},      {10, "想定 地上階", "##0"},    {11, "想定 地下階", "##0"},   {12, "現況 その他", "##0"},
    {13, "④延床面積(㎡)", kArea},   {14, "基準建蔽率(%)", kPct},   {15, "指定容積率(%)", kPct},  {16, "基準容積率(%)", kPct},
    {17, "地積(㎡)", kArea},        {18, "間口(m)", kPct2},         {19, "奥行(m)", kPct2},       {20, "前面道路幅員(m)", kPct2},
    {21, "想定 その他", "##0"},     {22, "⑦有効率(%)", kPct}};
const std::vector<Box> kPane2 = {
    {0, "⑥計 月額", kYen},          {1, "⑩年額支払賃料", kYen},    {13, "共益費単価(円/㎡)", kYen}, {14, "④計(㎡)", kArea},
    {15, "⑪a共益費", kYen},         {16, "駐車場単価(円/台)", kYen}, {17, "台数", "##0"},         {29, "看板代等", kYen},
    {10, "⑫その他の収入", kYen},    {18, "⑬貸倒れ損失", kYen},     {19, "⑩+⑪a", kYen},          {20, "空室率A(%)", kPct},
    {30, "⑫", kYen},                {31, "空室率B(%)", kPct},       {21, "⑭空室等損失", kYen},    {22, "⑮以上計", kYen},
    {2, "⑧a計", kYen},              {23, "(1-空室率A)", kPct},      {3, "運用利回り(%)", kPct2},  {4, "⑯保証金等運用益", kYen},
    {7, "⑧b計", kYen},              {24, "(1-空室率A)", kPct},      {5, "償却年数", "##0"},       {6, "運用利回り(%)", kPct2},
    {8, "年賦償還率", kRate},        {9, "⑰権利金等運用益", kYen},  {25, "その他保証金等", kYen}, {26, "(1-空室率B)", kPct},
    {27, "運用利回り(%)", kPct2},   {28, "⑱運用益", kYen},          {11, "⑲総収益", kYen},        {12, "⑲(円/㎡)", kYen}};
const std::vector<Box> kPane3 = {
    {0, "ｒ基本利率(%)", kPct2},     {4, "ｇ変動率(%)", kPct2},      {3, "ｍ未収入期間(年)", kPct}, {1, "躯体割合(%)", kPct},
    {19, "仕上割合(%)", kPct},      {2, "ｃ設備割合(%)", kPct},     {5, "ｎa躯体(年)", "##0"},    {20, "ｎb仕上(年)", "##0"},
    {6, "ｎc設備(年)", "##0"},      {7, "α修正率", kRate},          {8, "建築単価(円/㎡)", kYen}, {9, "延床面積(㎡)", kArea},
    {10, "設計監理料率(%)", kPct},  {11, "①初期投資額", kYen},      {12, "躯体 償還率", kRate},   {13, "躯体 割合", kPct},
    {21, "仕上 償還率", kRate},     {22, "仕上 割合", kPct},        {14, "設備 償還率", kRate},   {15, "設備 割合", kPct},
    {16, "②元利逓増償還率", kRate}, {17, "③建物等純収益", kYen},   {18, "③(円/㎡)", kYen}};
const std::vector<Box> kPane4 = {
    {0, "初期投資額", kYen},         {1, "修繕費率(%)", kPct2},      {2, "①修繕費", kYen},         {3, "満室総収益", kYen},
    {4, "維持管理費率(%)", kPct2},   {5, "②維持管理費", kYen},      {6, "③公租公課 土地", kYen},  {7, "初期投資額", kYen},
    {8, "課税標準割合(%)", kPct2},   {9, "税率(‰)", kPct2},          {10, "③公租公課 建物", kYen}, {26, "支払地代(円/㎡)", kYen},
    {27, "地積(㎡)", kArea},         {25, "支払地代", kYen},          {11, "初期投資額", kYen},     {12, "保険料率(%)", kPct2},
    {13, "④損害保険料", kYen},      {14, "貸倒れ準備費", kYen},     {15, "総収益", kYen},         {16, "月数", kPct2},
    {17, "空室損失(参考)", kYen},   {18, "初期投資額", kYen},       {19, "積立率(%)", kPct2},     {20, "⑤取壊費用積立金", kYen},
    {21, "⑥その他費用", kYen},      {22, "⑦総費用(更地)", kYen},    {23, "(円/㎡)", kYen},         {24, "経費率(%)", kPct},
    {28, "⑦総費用(借地権)", kYen},  {29, "(円/㎡)", kYen},          {30, "経費率(%)", kPct}};
const std::vector<Box> kPane5 = {
    {0, "①総収益", kYen},           {1, "②総費用", kYen},          {2, "③純収益", kYen},         {3, "④建物等純収益", kYen},
    {4, "⑤土地純収益", kYen},       {6, "α", kRate},                {5, "⑥未収入考慮", kYen},     {7, "⑥(円/㎡)", kYen},
    {8, "還元利回り(%)", kPct},     {9, "土地の収益価格", kYen},    {10, "(円/㎡)", kYen},        {11, "①総収益", kYen},
    {12, "②総費用", kYen},          {13, "③純収益", kYen},         {14, "④建物等純収益", kYen},  {15, "⑤借地権純収益", kYen},
    {17, "α", kRate},                {16, "⑥未収入考慮", kYen},     {18, "⑥(円/㎡)", kYen},       {22, "ｒ(%)", kPct2},
    {23, "ｇ(%)", kPct2},            {19, "還元利回り(%)", kPct},    {20, "借地権の収益価格", kYen}, {21, "(円/㎡)", kYen},
    {26, "ＰB", kYen},               {27, "資本的支出率(%)", kPct2}, {25, "Ec", kYen},              {24, "R(%)", kPct2}};

// Headings of two lines keep the fifteen columns inside the card at 1366 x 768.
const char* const kGridHeads[] = {"",         "基準階",        "ｼｽﾃﾑ\n区分※2", "下階",           "上階",
                                  "①用途",   "②床面積\n(㎡)", "③有効率\n(％)", "※1",            "④有効面積\n(㎡)",
                                  "⑤㎡当たり\n月額支払\n賃料(円)", "⑥月額支払\n賃料(円)", "⑦a保証金等\n(月数)",
                                  "⑦b権利金等\n(月数)", "⑧a保証金等\n(円)", "⑧b権利金等\n(円)"};

// Swallows whatever the step throws, so what follows the failing statement inside f is skipped and
// the caller goes on. PrefillStandardLand also wraps its two database reads in it: a file that
// cannot be read leaves its boxes unfilled and the card still opens.
void ignoreErrors(const std::function<void()>& f) {
    try {
        f();
    } catch (...) {
        // Screen arrangement only; the values stay as they are.
    }
}

// Lets captions and controls go into one vector of layout items, for rows whose length is known
// only at run time.
forms::LayoutItem it(forms::Cell c) { return c.item; }

double cell(forms::Grid& g, int col, int row) { return cases::leadingNumber(g.GetText(col, row)); }

// A page number suitable as part of a database value: the key is bound, never spliced.
std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    // Just ASCII blanks at the end are dropped; a name made of blanks alone comes back empty,
    // which PrefillStandardLand takes as no land at all.
    return s;
}

std::string directMethodFile() { return store::valuationFilePath("Qv_SO_S01.MDB"); }

// A missing file counts as no record and is not opened. The key is the pair of name and number, so
// the same name under another number is a different case.
bool recordExists(const std::string& name, double number) {
    const std::string path = directMethodFile();
    if (!QvGlobal::FileExists(path)) return false;
    cases::OpenCaseDatabase db(path);
    return cases::readFlatCase(db.db(), cases::directMethodLayout(), {name, number}).has_value();
}

}  // namespace

// The order inside matters: array elements are added before they are captioned, formatted, locked
// or placed, and the text boxes are fitted to their database fields at the very end, after the
// lengths set by hand further up.
Qv_SO_S01::Qv_SO_S01() : Form("Qv_SO_S01", "収益還元マスタ（直接法）") {
    setSize(20400, 11000);
    enterOrder = [this](const forms::Control& from) { return enterTargetOf(from); };
    // Pane n is SSPanel_S01(n) and holds its rows itself: it also stands for its inner panel
    // SSPanel_S01_{n+1} (SSPanel_S01_1 .. SSPanel_S01_6).
    for (int i = 0; i < kPanes; ++i) {
        MenuButton.add(i).setCaption(kPaneCaptions[i]);
        SSPanel_S01.add(i).setCaption(kPaneCaptions[i]);
    }
    ImT_S01_1.addRange(0, 17);
    // The stored fields' lengths in Shift-JIS bytes (the record name beyond 20 only warns).
    static const int kPane0Lengths[] = {40, 4, 20, 20, 16, 24, 24, 6, 6, 10, 6, 12, 16, 6, 10, 120, 40, 12};
    for (int i = 0; i <= 17; ++i) ImT_S01_1[i].setMaxLength(kPane0Lengths[i]);
    ImT_S01_1[15].setSize(7200, 300);
    ImN_S01_1.addRange(0, 22);
    static const char* const kOptions[] = {"更地等", "借地権等", "更地＋借地権", "一般", "大規模"};
    for (int i = 0; i <= 4; ++i) SSOption_S01_1.add(i).setCaption(kOptions[i]);
    // Options 0 to 2 (the kind of land) and 3 to 4 (the scale) sit in two frames because they are
    // two separate choices; values() reads them as landClass and large.
    for (int i = 0; i <= 4; ++i) SSOption_S01_1[i].setParent(i < 3 ? &fraKubun : &fraDaikibo);
    SSCheck_S01_1.add(0).setCaption("基準建ぺい率手入力");
    SSCheck_S01_1.add(1).setCaption("基準容積率手入力");
    ImT_S01_2.addRange(0, 5);
    ImN_S01_2.addRange(0, 54);
    for (int i = 0; i <= 2; ++i) SSCheck_S01_2.add(i).setCaption("地域要因斜線");
    vaSpread_S01_3.setMaxCols(15);
    vaSpread_S01_3.setMaxRows(8);
    for (int c = 0; c <= 15; ++c) vaSpread_S01_3.SetText(c, 0, kGridHeads[c]);
    // Row 0 carries the headings, rows 1 to 7 the floors and row 8 the totals. Columns 1 and 8 are
    // check boxes in all eight rows; the others are text that values() turns into numbers.
    for (int r = 1; r <= 8; ++r) {
        vaSpread_S01_3.SetText(0, r, r == 8 ? "計" : std::to_string(r));
        for (int c = 1; c <= 15; ++c)
            vaSpread_S01_3.setCellProp(c, r, forms::CellProp::CellType,
                                       long(c == 1 || c == 8 ? forms::CellTypeCheckBox : forms::CellTypeEdit));
    }
    // A breakdown row's system class and use take what their fields of 直接法１ hold.
    static const char* const kFullWidthDigits[] = {"", "１", "２", "３", "４", "５", "６", "７"};
    for (int r = 1; r <= 7; ++r)
        for (const auto& [c, field] : {std::pair{2, "算出区分"}, std::pair{5, "収益用途"}}) {
            // The field name ends in a full-width digit: row 3 asks for the sizes of 算出区分３ and
            // 収益用途３. The total row has no such fields, hence the loop up to 7.
            const int size = cases::flatFieldSize(cases::directMethodLayout(), std::string(field) + kFullWidthDigits[r]);
            vaSpread_S01_3.setCellProp(c, r, forms::CellProp::MaxEditLen, long(size));
            vaSpread_S01_3.setCellProp(c, r, forms::CellProp::MaxEditLenChars, 1L);
        }
    // Column widths (8 px units) that keep the grid beside the list pane at 1366 x 768.
    static const double kGridWidths[] = {0, 4, 5, 4.5, 4.5, 8, 6.5, 6, 3, 6.5, 7, 7.5, 7.5, 7.5, 7.5, 7.5};
    for (int c = 1; c <= 15; ++c) vaSpread_S01_3.setColWidth(c, kGridWidths[c]);
    ImT_S01_3.addRange(0, 2);
    for (int i = 0; i <= 2; ++i) ImT_S01_3[i].setMaxLength(i == 0 ? 60 : i == 1 ? 64 : 46);
    ImN_S01_3.addRange(0, 31);
    ImN_S01_4.addRange(0, 22);
    ImT_S01_5.addRange(0, 2);
    for (int i = 0; i <= 2; ++i) ImT_S01_5[i].setMaxLength(40);
    ImN_S01_5.addRange(0, 30);
    ImT_S01_6.addRange(0, 0);
    ImN_S01_6.addRange(0, 27);
    ImText2.addRange(0, 0);
    CSCmdBtn_S01_4.add(0).setCaption("維持管理費");
    CSCmdBtn_S01_4.add(1).setCaption("公租公課");
    Label1.add(232).setCaption("百円未満切り捨て");
    lblMsg.add(0).setCaption("※手入力ﾓｰﾄﾞ");
    lblMsg[0].setVisible(false);
    PanelJituChin_S01_2.setCaption("支払賃料からの候補値");
    static const char* const kRentPanels[] = {"", "⑨試算実質賃料の範囲外", "月額支払賃料が試算値の範囲外になりました。", "未入力"};
    for (int i = 1; i <= 3; ++i) SSPanel1_S01_2.add(i).setCaption(kRentPanels[i]);
    SSPanel1_S01_3.add(0);
    static const char* const kMsgs[] = {"", "建築面積が基準建蔽率の範囲を超えています。", "延床面積が基準容積率の範囲を超えています。",
                                        "標準宅地調書で、基準建蔽率・基準容積率を入力してください。",
                                        "②床面積合計が基準容積率の範囲を超えています。"};
    for (int i = 1; i <= 4; ++i) MsgPanel_S01_1.add(i).setCaption(kMsgs[i]);
    for (int i : {1, 2, 4}) MsgPanel_S01_1[i].setVisible(false);
    MsgPanel_S01_1.add(0).setCaption("該当する宅地番号が標準宅地調書に存在しません!");
    MsgPanel_S01_1[0].setVisible(false);
    MsgPanel_S01_1[3].setVisible(false);
    for (int i = 0; i <= 4; ++i) MsgPanel_S01_1[i].setForeColor(0x0000FF);
    Label_kouhou.add(1).setCaption("部分は、標準地番号と評価員より、「標準宅地調書」と連動します。");
    MsgPanelKanriNo.add(0).setCaption("");
    MsgPanelKanriNo[0].setVisible(false);
    MsgPanelKanriNo[0].setForeColor(0x0000FF);
    ImNumber1.add(0).setFormat("##0.000000");
    ImNumber1.add(1).setFormat("##0.000000");
    for (int i : {0, 3}) {
        ImTErrMsg.add(i).setMultiLine(true);
        ImTErrMsg[i].setLocked(true);
        ImTErrMsg[i].setForeColor(0x0000FF);
        ImTErrMsg[i].setSize(9000, 700);
        ImTErrMsg[i].setVisible(false);
    }
    SSPanel1_S01_3[0].setCaption("有効率が100％超えています。");
    SSPanel1_S01_3.add(1).setCaption("前画面にて、基準階の支払賃料確認！");
    SSPanel1_S01_3.add(3).setCaption("");
    for (int i : {0, 1, 3}) {
        SSPanel1_S01_3[i].setVisible(false);
        SSPanel1_S01_3[i].setForeColor(0x0000FF);
    }
    SSPanel1_S01_2.add(4).setCaption("");
    SSPanel1_S01_2[4].setVisible(false);
    CSCmd_MAP.setCaption("対象地と事例の位置表示");
    static const std::pair<int, const char*> kWorkbookNotes[] = {
        {12, "※ｴｸｾﾙでの⑭空室等による損失相当額は端数を保持しています。"},
        {13, "※税務署エクセル仕様で実行中"},
        {14, "※ｴｸｾﾙは、階数分の床面積合計が出来ません。"}};
    // Created hidden; DISP_INIT turns all three on when the file's setting asks for the workbook's
    // way of working.
    for (const auto& [i, note] : kWorkbookNotes) {
        SetLabel.add(i).setCaption(note);
        SetLabel[i].setForeColor(0x0000FF);
        SetLabel[i].setVisible(false);
    }
    SSPanel1_S01_2[4].setForeColor(0x0000FF);
    static const std::pair<int, const char*> kPane0Buttons[] = {{0, "抽出"}, {1, "文例"}, {2, "文例"}, {7, "管理呼出"}};
    for (const auto& [i, caption] : kPane0Buttons) CSCmdBtn_S01_1.add(i).setCaption(caption);
    static const char* const kRowCommands[] = {"行挿入", "行削除", "同上"};
    for (int i = 0; i <= 2; ++i) CSCmdBtn_S01_3.add(i).setCaption(kRowCommands[i]);

    // Goes by the index in the list, not by position, so a box that is in no list keeps the
    // default format unless it is set separately below.
    auto formatAll = [](forms::ControlArray<forms::NumberBox>& a, const std::vector<Box>& boxes) {
        for (const Box& b : boxes) a[b.index].setFormat(b.format);
    };
    formatAll(ImN_S01_1, kPane0);
    formatAll(ImN_S01_3, kPane2);
    formatAll(ImN_S01_4, kPane3);
    formatAll(ImN_S01_5, kPane4);
    formatAll(ImN_S01_6, kPane5);
    // The three rental blocks repeat every 14 boxes. Block 1 with k = 2 is box 4 + 14 + 2 = 20, so
    // the percentages are boxes 6 to 11, 20 to 25 and 34 to 39.
    for (int s = 0; s < 3; ++s)
        for (int k = 2; k <= 7; ++k) ImN_S01_2[4 + 14 * s + k].setFormat(kPct);
    ImN_S01_2[48].setFormat(kPct2);
    ImN_S01_2[50].setFormat(kPct);
    ImN_S01_2[51].setFormat(kPct);
    // A rental row's key number and case number are the rental card's (their range), the standard
    // floor a floor of a building: what the card's prints hold at their size.
    for (int s = 0; s < 3; ++s)
        for (int i : {0, 3}) ImN_S01_2[i + 14 * s].setRange(0, 999999);
    for (int i : {44, 45}) ImN_S01_2[i].setRange(0, 999);
    // The figures the card works out from others take no typing (grey; Enter, Tab and a pick's
    // hand-back pass them by): a figure typed there would be worked out again as the box is left.
    auto worked = [](forms::ControlArray<forms::NumberBox>& a, std::initializer_list<int> boxes) {
        for (int i : boxes) a[i].setLocked(true);
    };
    // Boxes whose lock depends on the data are absent from these lists: ImN_S01_1(13),
    // ImN_S01_4(11) and ImN_S01_5(10) are locked or freed at each calculation, ImN_S01_6(22) and
    // (23) when the card opens.
    worked(ImN_S01_1, {22});
    worked(ImN_S01_2, {12, 13, 26, 27, 40, 41, 46, 47});
    worked(ImN_S01_3, {0, 1, 2, 4, 7, 8, 9, 10, 11, 12, 14, 15, 19, 21, 22, 23, 24, 26, 27, 28, 30});
    worked(ImN_S01_4, {2, 7, 9, 12, 13, 14, 15, 16, 17, 18, 21, 22});
    worked(ImN_S01_5, {0, 2, 3, 5, 7, 11, 13, 15, 17, 18, 20, 22, 23, 24, 25, 27, 28, 29, 30});
    worked(ImN_S01_6, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 24, 25, 26});

    // The tool bar: commands of screens the program does not register (a test) stay disabled.
    auto& tb = SSActiveToolBars1;
    // The ids are compared as plain strings in ToolCommand, so they must match there to the
    // letter, the half-width kana of ID_ﾃﾞｰﾀ削除 included. The order here is also the order handed
    // to the band.
    static const std::pair<const char*, const char*> kTools[] = {
        {"ID_前の事例", "前の事例"}, {"ID_次の事例", "次の事例"}, {"ID_保存", "保存"},       {"ID_印刷", "印刷"},
        {"ID_クリア", "クリア"},     {"ID_ﾃﾞｰﾀ削除", "削除"},    {"ID_データ授受", "データ授受"}, {"ID_FD復元", "復元"},
        {"ID_一覧表示", "一覧表示"}, {"ID_一覧非表示", "一覧非表示"}, {"ID_収益チェック", "収益チェック"},
        {"ID_管理・事例番号置換", "番号置換"}, {"ID_終了", "終了"}};
    std::vector<std::string> ids;
    for (const auto& [id, caption] : kTools) {
        tb.addTool(id, caption);
        ids.push_back(id);
    }
    tb.addBand("main", ids);
    tb.setToolEnabled("ID_データ授受", KAN_WizCRD::Available());
    tb.setToolEnabled("ID_FD復元", SO_TXT_REST_Zip::Available("Qv_SO_S01"));
    tb.onCommand = [this](const std::string& id) { ToolCommand(id); };
    MenuButton.onClick([this](int n) { ShowPane(n); });

    // Every edit recomputes the card.
    for (auto* a : {&ImN_S01_1, &ImN_S01_2, &ImN_S01_3, &ImN_S01_4, &ImN_S01_5, &ImN_S01_6})
        a->onLostFocus([this](int) { recalcAfterEdit(); });
    SSOption_S01_1.onClick([this](int) { recalcAfterEdit(); });
    vaSpread_S01_3.onLeaveCell = [this](int, int, int, int, bool&) { recalcAfterEdit(); };
    CSCmdBtn_S01_4.onClick([this](int i) {
        if (i == 0) OpenMaintenanceWorksheet();
        else OpenPublicChargesSheet();
    });
    // The two boxes switch the basic ratios between typed and derived, which is a matter of
    // layout. While a card is being loaded the code sets them itself, so clicks are ignored until
    // then.
    SSCheck_S01_1.onClick([this](int) {
        if (isLoading() || cases::caseState().CardLoadingS01) return;
        SetChokusetsuhouLayout();
    });
    installInputMechanics();

    // The list pane: its own search and the case list window's kind of this card.
    Spt.addPane(PanLeft, 0);
    Spt.addPane(PanRight, 0);
    PanLeft.setParent(&Spt);
    PanRight.setParent(&Spt);
    PanSearchDisp.add(1).setCaption("　検索結果非表示");
    PanSearchDisp.add(2).setCaption("最新表示");
    PanSearchDisp.add(3).setCaption("一覧開放　");
    PanSearchDisp[3].setToolTip("一覧表示を開放します。");
    PanSearchDisp.onClick([this](int i) { PanSearchDisp_Click(i); });
    for (forms::Control* c : {static_cast<forms::Control*>(&vaSpread2), static_cast<forms::Control*>(&ImTxtKanriNo),
                              static_cast<forms::Control*>(&imTxtSearch)})
        c->setVisible(false);
    // Row 0 is the heading; a click there, or below the last row, loads nothing.
    Spd.onCellClick = [this](int, int r) {
        if (r >= 1 && r <= Spd.MaxRows()) LoadListRow(r);
    };
    CSCmdBtn_S01_1[0].setEnabled(KAN_JireiIchiran::Available());
    CSCmd_MAP.onClick = [this] { OpenMap(); };
    CSCmd_MAP.setEnabled(KELMAR::MapWindowAvailable(name()));
    SetupCaseList();

    // A failed save sets cancel through this reference, and the card then stays open.
    onQueryUnload = [this](bool& cancel, int) { formQueryUnload(cancel); };
    layoutCard();
    // No box takes more than its field of 直接法１ holds.
    cases::fitTextBoxesToFields(*this, cases::directMethodTextBindings(), cases::directMethodLayout());
}

// Rows are appended to the container named last, or to the form when none is named, so the order
// of the calls is the order on the screen. The splitter holds the search list on the left and, on
// the right, the menu buttons above the scroller with the six panes.
void Qv_SO_S01::layoutCard() {
    using forms::stretch;
    std::vector<forms::LayoutItem> top;
    for (int i = 0; i < kPanes; ++i) top.push_back(it(&MenuButton[i]));
    top.push_back(it(&LabelTop));
    top.push_back(stretch());
    row(top, &SSPanelTop);
    // Two rows of search buttons keep the pane at its own width.
    row({&PanSearchDisp[1], forms::stretch()}, &PanLeft);
    row({&PanSearchDisp[2], &PanSearchDisp[3], forms::stretch()}, &PanLeft);
    row(std::vector<forms::LayoutItem>{it(&Spd)}, &PanLeft, true);
    row({&SSPanelTop}, &PanRight);
    row(std::vector<forms::LayoutItem>{it(&SSScrollMain)}, &PanRight, true);
    row({&SSActiveToolBars1});
    row(std::vector<forms::LayoutItem>{it(&Spt)}, nullptr, true);
    row({&Label5, stretch(), &ImText2[0]});

    // A pane's labelled boxes, four to a row.
    auto boxes = [this](forms::ControlArray<forms::NumberBox>& a, const std::vector<Box>& list, forms::Control* pane) {
        // Cuts the list into rows of four caption and box pairs. The 22 boxes of kPane0 make five
        // full rows and a last one of two; the second condition of the inner loop stops that short
        // row at the end of the list.
        for (size_t i = 0; i < list.size(); i += 4) {
            std::vector<forms::LayoutItem> items;
            for (size_t k = i; k < list.size() && k < i + 4; ++k) {
                items.push_back(it(list[k].caption));
                a[list[k].index].setSize(1500, 300);
                items.push_back(it(&a[list[k].index]));
            }
            items.push_back(stretch());
            row(items, pane);
        }
    };
    forms::Control* p0 = &SSPanel_S01[0];
    row({&SetLabel[13], stretch()}, p0);
    row({"管理番号", &ImT_S01_1[0], "－", &ImN_S01_1[0], &CSCmdBtn_S01_1[7], &CSCmdBtn_S01_1[0], &MsgPanelKanriNo[0], stretch()},
        p0);
    row({"価格時点", &ImT_S01_1[1], "標準地番号", &ImT_S01_1[2], "評価員", &ImT_S01_1[3], "分科会", &ImT_S01_1[4], stretch()}, p0);
    // The price time's year stands with the numbers of the land below.
    core::CheckDateBoxes({&ImT_S01_1[1], &ImN_S01_1[1]});
    row({&Label_kouhou[1], stretch()}, p0);
    // The options are put into their frames first, and the frames then go into the pane's row as
    // single items.
    row({&SSOption_S01_1[0], &SSOption_S01_1[1], &SSOption_S01_1[2]}, &fraKubun);
    row({&SSOption_S01_1[3], &SSOption_S01_1[4]}, &fraDaikibo);
    row({"土地区分", &fraKubun, "一般／大規模", &fraDaikibo, stretch()}, p0);
    row({"用途(現実)", &ImT_S01_1[5], "構造", &ImT_S01_1[7], "用途(想定)", &ImT_S01_1[6], "構造", &ImT_S01_1[8], stretch()}, p0);
    row({"区域区分", &ImT_S01_1[9], "用途地域", &ImT_S01_1[10], "防火", &ImT_S01_1[13], "道路", &ImT_S01_1[14], stretch()}, p0);
    row({"地域地区", &ImT_S01_1[11], &ImT_S01_1[17], "その他", &ImT_S01_1[12], stretch()}, p0);
    row({"最有効使用", &ImT_S01_1[15], &CSCmdBtn_S01_1[1], stretch()}, p0);
    row({"有効率の理由", &ImT_S01_1[16], &CSCmdBtn_S01_1[2], stretch()}, p0);
    row({"緯度", &ImNumber1[0], "経度", &ImNumber1[1], &MsgPanel_S01_1[0], stretch()}, p0);
    boxes(ImN_S01_1, kPane0, p0);
    row({&SSCheck_S01_1[0], &SSCheck_S01_1[1], &Label_KYouseki_S01_1, stretch()}, p0);
    row({&MsgPanel_S01_1[1], &MsgPanel_S01_1[2], stretch()}, p0);
    row({&MsgPanel_S01_1[3], stretch()}, p0);
    row({&ImTErrMsg[0], stretch()}, p0);

    buildRentalPane();
    row({&SSPanel1_S01_2[4], stretch()}, &SSPanel_S01[1]);

    forms::Control* p2 = &SSPanel_S01[2];
    // Its own size: beside the list pane the pane's wide rental rows would otherwise squeeze it.
    vaSpread_S01_3.setSize(15300, 3600);
    row({&vaSpread_S01_3, stretch()}, p2);
    row({&CSCmdBtn_S01_3[0], &CSCmdBtn_S01_3[1], &CSCmdBtn_S01_3[2], &Kijunkai_S01_3, &MsgPanel_S01_1[4], stretch()}, p2);
    row({"※1 駐車場を設置する行はチェックを入れてください。③有効率以降は入力しない。", &SSPanel1_S01_3[0], &SSPanel1_S01_3[3], stretch()}, p2);
    row({&ImTErrMsg[3], &SSPanel1_S01_3[1], stretch()}, p2);
    row({&SetLabel[12], &SetLabel[14], stretch()}, p2);
    boxes(ImN_S01_3, kPane2, p2);
    row({"その他収入", &ImT_S01_3[0], stretch()}, p2);
    row({"共益費の根拠", &ImT_S01_3[1], stretch()}, p2);
    row({"貸倒損失の根拠", &ImT_S01_3[2], stretch()}, p2);

    boxes(ImN_S01_4, kPane3, &SSPanel_S01[3]);
    forms::Control* p4 = &SSPanel_S01[4];
    boxes(ImN_S01_5, kPane4, p4);
    row({"公租公課の根拠", &ImT_S01_5[0], &CSCmdBtn_S01_4[0], &CSCmdBtn_S01_4[1], &Label1[232], stretch()}, p4);
    row({"貸倒れ準備金", &ImT_S01_5[1], "その他費用", &ImT_S01_5[2], stretch()}, p4);
    forms::Control* p5 = &SSPanel_S01[5];
    boxes(ImN_S01_6, kPane5, p5);
    row({"備考", &ImT_S01_6[0], &lblMsg[0], stretch()}, p5);
    // The six panes are stacked in one scroller and none is hidden, so a menu button scrolls to
    // its pane instead of swapping it in, and boxes of the other panes stay reachable.
    for (int i = 0; i < kPanes; ++i) row({&SSPanel_S01[i]}, &SSScrollMain);
}

// --- arithmetic ----------------------------------------------------------------------------------

cases::DirectMethodValues Qv_SO_S01::values() {
    // Starts from a fresh object and reads everything again, so no figure survives from an earlier
    // calculation except what the boxes show. Settings are taken afresh as well and follow the
    // file that is open now.
    cases::DirectMethodValues v;
    auto take = [](forms::ControlArray<forms::NumberBox>& a, auto& out) {
        // The size of the receiving array sets the count; an index without a box reads as 0 rather
        // than being looked up.
        for (size_t i = 0; i < out.size(); ++i) out[i] = a.exists(int(i)) ? a[int(i)].value() : 0.0;
    };
    take(ImN_S01_1, v.n1);
    take(ImN_S01_2, v.n2);
    take(ImN_S01_3, v.n3);
    take(ImN_S01_4, v.n4);
    take(ImN_S01_5, v.n5);
    take(ImN_S01_6, v.n6);
    // Rows and columns keep the grid's own numbering from 1. Column 2, the system class, is text
    // and goes to gridClass; column 5, the use, is not needed for the arithmetic and is not read.
    for (int r = 1; r <= 8; ++r) {
        v.gridClass[r] = vaSpread_S01_3.GetText(2, r);
        for (int c = 1; c <= 15; ++c)
            if (c != 2 && c != 5) v.grid[r][c] = cell(vaSpread_S01_3, c, r);
    }
    // Gives 1 for 借地権等, 0 for 更地等 and 2 for everything else, so a card where none of the three is
    // chosen is worked out as land plus leasehold.
    v.landClass = SSOption_S01_1[1].value() ? 1 : SSOption_S01_1[0].value() ? 0 : 2;
    v.large = SSOption_S01_1[4].value();
    v.workbook = core::fileSettings().Set01Options[65] == 1;
    // Read into the same object as the figures, so the calculation gets its rules together with
    // its numbers. The rule fields are tested again by CalcChokusetsuhou when it sets the locks.
    Sou_jirei::ReadDirectMethodRules(v);
    return v;
}

void Qv_SO_S01::putValues(const cases::DirectMethodValues& v) {
    // Holds for the whole method: without it a written box or check could be taken for an edit and
    // start another calculation.
    forms::Form::BlockEvents quiet(*this);
    // Touches a box only if its value differs, so the typed figures the calculation left alone are
    // not rewritten.
    auto put = [](forms::ControlArray<forms::NumberBox>& a, const auto& in) {
        for (size_t i = 0; i < in.size(); ++i)
            if (a.exists(int(i)) && a[int(i)].value() != in[i]) a[int(i)].setValue(in[i]);
    };
    put(ImN_S01_1, v.n1);
    put(ImN_S01_2, v.n2);
    put(ImN_S01_3, v.n3);
    put(ImN_S01_4, v.n4);
    put(ImN_S01_5, v.n5);
    put(ImN_S01_6, v.n6);
    // Cells the calculation did not mark as written keep their text. Without that test an empty
    // cell, read as 0, would come back as a written figure.
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 15; ++c)
            if (v.gridWritten[r][c]) vaSpread_S01_3.SetText(c, r, cases::cellTextOf(v.grid[r][c]));
    for (int s = 0; s < 3; ++s) SSCheck_S01_2[s].setValue(v.regionalStruck[s] ? 1 : 0);
    SSPanel1_S01_2[1].setVisible(v.effectiveOutOfRange);
    SSPanel1_S01_2[2].setVisible(v.paidOutOfRange);
    SSPanel1_S01_2[3].setVisible(v.standardFloorMissing);
    PanelJituChin_S01_2.setVisible(v.candidateShown);
    MsgPanel_S01_1[1].setVisible(v.buildingAreaOver);
    // One result drives two messages: panel 2 stands with the site's ratios in the first pane,
    // panel 4 under the breakdown grid in the third, and both show the same overrun.
    MsgPanel_S01_1[2].setVisible(v.floorAreaOver);
    MsgPanel_S01_1[4].setVisible(v.floorAreaOver);
    Label1[232].setCaption(v.buildingTaxRule == 35 ? "手入力" : "百円未満切り捨て");
    Label5.setCaption(v.resultLine);
}

void Qv_SO_S01::CalcChokusetsuhou() {
    // The checks at the end and the focus changes they may cause can lead back here; the inner
    // call returns at once, so a calculation is not started on half-written boxes.
    if (calculating_) return;
    calculating_ = true;
    cases::DirectMethodValues v = values();
    cases::CalcChokusetsuhou(v);
    // Worked out only where what they come of gives them: ④延床面積 by a floor-area total of the
    // breakdown, the initial investment and the building's public charges by a rule of the file
    // that works them out (under "手入力する" or none they are typed). Grey before they take the
    // figure worked out.
    ImN_S01_1[13].setLocked(v.grid[8][6] != 0);
    ImN_S01_4[11].setLocked(v.investmentRule == 32 || v.investmentRule == 58);
    ImN_S01_5[10].setLocked(v.buildingTaxRule == 34 || v.buildingTaxRule == 59);
    // Done ahead of putValues, while the box still holds what was typed; afterwards the worked
    // figure would already stand there. Row 8, column 6 is the floor-area total, and with a total
    // of 0 the typed area stays and can be edited.
    if (v.grid[8][6] != 0) ImN_S01_1[13].replaceTyped(v.n1[13], "④延床面積", "延床面積の計から求めた");
    putValues(v);
    // These two also run during a load, unlike the three checks below.
    Chintai_Chk();
    DISP_Kijyunkai();
    if (!cases::caseState().CardLoadingS01) {  // ChokusetsuLoading: a load runs the checks once it is done
        CheckKijunkaiUnitRent();
        SyncKijunkaiMonths();
        CheckChokusetsuhouFloors();
    }
    calculating_ = false;
}

void Qv_SO_S01::recalcAfterEdit() {
    // During a load the boxes fill one after another, and a calculation in between would mix old
    // and new figures. Whoever loads the card calls CalcChokusetsuhou at the end.
    if (isLoading() || cases::caseState().CardLoadingS01 == 1) return;
    CalcChokusetsuhou();
}


// --- life cycle ----------------------------------------------------------------------------------

void Qv_SO_S01::Disp(forms::Form* caller, int fromRental, int largeFactory) {
    // Noted before Load, as it decides what a failure does: a card that was already open stays as
    // it is, one opened by this call is abandoned. The exception goes on to the caller either way.
    const bool wasLoaded = isLoaded();
    // Loaded first: the store works on the loaded card, never on a second one made meanwhile.
    Load();
    if (!isLoaded()) return;
    try {
        dispLoaded(caller, fromRental, largeFactory);
    } catch (...) {
        // A card opened here that could not read what it would show keeps nothing: it goes without
        // its leaving (which would save what it shows under the key), and the caller's event says why.
        if (!wasLoaded) Abandon();
        throw;
    }
}

void Qv_SO_S01::dispLoaded(forms::Form* caller, int fromRental, int largeFactory) {
    // Coming back from the rental card, the case to show is the one handed over there, not the one
    // left in the shared state. It has to be set before the key is copied below.
    if (fromRental == -1) cases::caseState().CurrentCaseS01 = cases::ui::rentalHandOver().masterKey;
    DISP_INIT();
    caller_ = caller;
    callerName_ = caller ? caller->name() : std::string();
    large_ = largeFactory == 1 ? 1 : 0;
    auto& st = cases::caseState();
    const cases::CaseKey key = st.CurrentCaseS01;
    {
        // The key boxes are filled quietly and ahead of the load, so that the card names the case
        // from the start.
        forms::Form::BlockEvents quiet(*this);
        ImT_S01_1[0].setText(key.name);
        ImN_S01_1[0].setValue(key.number);
    }
    st.NoSaveBeforeLoadS01 = 1;
    Sou_jirei::ClearS01Card(large_);
    int notice = -1;
    // Without a step the load takes the case of the current key; ToolCommand passes 1 or 2 to move
    // to a neighbour. With no key the cleared card is left as a new one.
    if (!key.isNoKey()) Sou_jirei::LoadS01(std::nullopt, large_, notice);
    st.NoSaveBeforeLoadS01 = 0;
    const forms::Color bar = large_ == 1 ? kGreen : kPurple;
    MenuButton[0].setBackColor(bar);
    SSPanelTop.setBackColor(bar);
    // The scale is fixed by the way the card was opened: the option of the other scale is
    // disabled, and the matching one is set even if the loaded case said otherwise.
    SSOption_S01_1[3].setEnabled(large_ == 0);
    SSOption_S01_1[4].setEnabled(large_ == 1);
    SSOption_S01_1[large_ == 1 ? 4 : 3].setValue(true);
    const bool page = callerName_ == "SO_04" || callerName_ == "SO_12" || callerName_ == "SO_18" || callerName_ == "SO_27";
    // Emptied at each opening, so that a land remembered from an earlier one cannot lead to an
    // offer to adopt. The prefill is for a card opened without a key from one of the four report
    // pages.
    newLand_.clear();
    if (page && key.isNoKey()) PrefillStandardLand(core::caseHandOver().IncomeNewCaseKey.name, 0);
    cases::DirectMethodValues rules;
    Sou_jirei::ReadDirectMethodRules(rules);
    const bool manualLease = rules.leaseYieldManual;
    lblMsg[0].setVisible(manualLease);
    // The leasehold's ｒ and ｇ can be typed only under the manual rule; otherwise they are locked
    // here, since the calculation's own list of locked boxes leaves them out.
    for (int i : {22, 23}) ImN_S01_6[i].setLocked(!manualLease);
    CalcChokusetsuhou();
    ShowOrHideList();
    ignoreErrors([&] { SSScrollMain.setVPosition(0); });
    // The caller is hidden before this card shows, and formQueryUnload shows it again. The return
    // from the rental card is finished last, on the visible card.
    if (caller_) caller_->Hide();
    Show();
    if (fromRental == -1) returnFromRental();
}

void Qv_SO_S01::DISP_INIT() {
    // Shown only: a card reopened after the setting went off keeps what it showed.
    if (core::fileSettings().Set01Options[65] != 1) return;
    for (int i : {12, 13, 14}) SetLabel[i].setVisible(true);
}

// Makes the key typed in the boxes the current one and stores the card under it. On false the user
// has already seen the reason, so callers just stop.
bool Qv_SO_S01::saveUnderTypedKey() {
    cases::caseState().CurrentCaseS01 = {ImT_S01_1[0].text(), ImN_S01_1[0].value()};
    try {
        Sou_jirei::SaveS01();
        return true;
    } catch (const std::exception& e) {
        forms::MsgBox("保存できませんでした。" + forms::errorWords(e), forms::vbExclamation);
        return false;
    }
}

void Qv_SO_S01::OpenMap() {
    if (!KELMAR::MapWindowAvailable(name())) return;
    // The case is stored before the map opens, and the map stays closed if that fails.
    if (!saveUnderTypedKey()) return;
    KELMAR::ShowMapWindow(*this, 0, nullptr, true);
}

void Qv_SO_S01::PrefillStandardLand(const std::string& landIn, double caseNumber) {
    const std::string land = trimRight(landIn);
    // Remembered even when it is empty or its record already exists; AdoptIntoIncomePage compares
    // it at closing to see whether the card still belongs to this land.
    newLand_ = land;
    if (land.empty()) return;
    auto& st = cases::caseState();
    // The record of this land may exist already: open it rather than a blank card that the silent
    // save on close would write over it.
    {
        forms::Form::BlockEvents quiet(*this);
        ImT_S01_1[0].setText(land);
        ImN_S01_1[0].setValue(caseNumber);
    }
    st.CurrentCaseS01 = {land, caseNumber};
    if (recordExists(land, caseNumber)) {
        st.NoSaveBeforeLoadS01 = 1;
        int notice = -1;
        Sou_jirei::LoadS01(std::nullopt, large_, notice);
        st.NoSaveBeforeLoadS01 = 0;
        return;
    }
    // No such record, so the key set for the lookup is taken back. It is given again further down
    // only if the land is found in SO_02.MDB; a land that is not registered leaves the card
    // without a key.
    st.CurrentCaseS01 = {};
    ImT_S01_1[0].setText("");
    ImN_S01_1[0].setValue(0.0);
    forms::Form::BlockEvents quiet(*this);
    // Copies the price date from the report's first record: its wording into the text box and its
    // number into the year box. A missing file or record leaves them empty.
    ignoreErrors([&] {
        const std::string title = store::valuationFilePath("SO_01.MDB");
        if (!QvGlobal::FileExists(title)) return;
        dao::Database db = dao::Database::open(title);
        auto head = db.openTable("主テーブル", "IDX1");
        head.Seek("=", {1});
        if (!head.NoMatch()) ImT_S01_1[1].setText(trimRight(head["価格和暦"].value().toText()));
        auto values = db.openTable("実数テーブル", "IDX1");
        values.Seek("=", {1, 0});
        if (!values.NoMatch()) ImN_S01_1[1].setValue(values["値"].value().toDouble());
    });
    ImT_S01_1[2].setText(land);
    SSOption_S01_1[large_ == 1 ? 4 : 3].setValue(true);
    // The key, the prefecture code and the municipality code are set together after the land has
    // been found, so a return or a failure before that point leaves all of them unset.
    ignoreErrors([&] {
        const std::string registry = store::valuationFilePath("SO_02.MDB");
        if (!QvGlobal::FileExists(registry)) return;
        dao::Database db = dao::Database::open(registry);
        const store::LoadedPage p = store::loadPage(db, land);
        if (!p.found) return;
        st.CurrentCaseS01 = {land, caseNumber};
        ImT_S01_1[0].setText(land);
        ImN_S01_1[0].setValue(caseNumber);
        ImN_S01_1[2].setValue(p.values.number({1, 12}));
        ImN_S01_1[3].setValue(p.values.number({1, 13}));
    });
    // The new record names its land: what the land's survey sheet feeds comes from there at once and
    // is locked, so nothing is typed that the next sync would overwrite.
    SetChokusetsuhouLayout();
}

// Offers the new case to the page the card was opened from. All the conditions are tested before
// the question, so the user is not asked about something that could not be written.
void Qv_SO_S01::AdoptIntoIncomePage() {
    if (callerName_ != "SO_04" && callerName_ != "SO_18") return;
    // The user may have changed the land number or stepped to another case since the opening; then
    // the case on the card is not the one this page was waiting for.
    if (newLand_.empty() || newLand_ != trimRight(ImT_S01_1[2].text())) return;
    const std::string name = ImT_S01_1[0].text();
    const double number = ImN_S01_1[0].value();
    if (cases::IsNoKey(name, number)) return;
    const std::string path = store::valuationFilePath(callerName_ + ".MDB");
    if (!QvGlobal::FileExists(path)) return;
    try {
        dao::Database db = dao::Database::open(path);
        const store::LoadedPage page = store::loadPage(db, newLand_);
        // A page that already names a case, by text or by number, is left alone: adoption fills an
        // empty place and does not replace a choice.
        if (!page.values.text({1, 1}).empty() || page.values.number({1, 1}) != 0) return;
        // A land another program deleted meanwhile adopts nothing.
        if (SOU_SOUZO::RefuseSaveOfGoneLand(newLand_)) return;
        if (forms::MsgBox("このデータを評価書に採用しても良いですか？", forms::vbInformation | forms::vbYesNo) != forms::vbYes)
            return;
        // Method, name and number go in together or not at all.
        store::PageValues v;
        // Only these three entries are put into the set that is saved; 1 marks the direct method
        // as the one adopted.
        v.head["算定方法"] = 1;
        v.texts[{1, 1}] = name;
        v.numbers[{1, 1}] = number;
        // The master the user adopted into the report.
        store::savePage(db, newLand_, v, store::EntryUpdate{store::EntryUpdate::By::User, {}, {}});
    } catch (const std::exception& e) {
        // A failure here is reported but does not stop the closing, since the case itself has been
        // saved by then.
        forms::MsgBox("評価書に採用できませんでした。" + forms::errorWords(e), forms::vbExclamation);
    }
}

// Saving comes first because it is the one step that can stop the closing; nothing has been let go
// when it fails. The adoption follows while the boxes and newLand_ still hold the case, and the
// key is cleared after that.
void Qv_SO_S01::formQueryUnload(bool& cancel) {
    try {
        Sou_jirei::SaveS01();
    } catch (const std::exception& e) {
        forms::MsgBox("保存できませんでした。" + forms::errorWords(e), forms::vbExclamation);
        cancel = true;
        return;
    }
    AdoptIntoIncomePage();
    saveListPane();
    auto& st = cases::caseState();
    st.CurrentCaseS01 = {};
    newLand_.clear();
    if (caller_ || PageJumpTarget == 6) {
        // caller_ is emptied before anything is shown, so this card no longer refers to the form
        // it hands control to. The rental card gets the first chance; if it does not open, the
        // caller returns. With the jump target 6 there may be no caller, hence the second test of
        // c.
        forms::Form* c = caller_;
        caller_ = nullptr;
        if (!openRentalAfterClose(c) && c) c->Show();
    }
}

// --- tools ---------------------------------------------------------------------------------------

void Qv_SO_S01::ShowPane(int n) {
    // A number outside the six panes is ignored, as it would index past the buttons.
    if (n < 0 || n >= kPanes) return;
    const forms::Color bar = large_ == 1 ? kGreen : kPurple;
    for (int i = 0; i < kPanes; ++i) {
        MenuButton[i].setBackColor(i == n ? bar : forms::Color(0xF0F0F0));
        MenuButton[i].setForeColor(i == n ? forms::Color(0xFFFFFF) : forms::Color(0));
    }
    ignoreErrors([&] { SSScrollMain.ScrollToControl(SSPanel_S01[n]); });
}

void Qv_SO_S01::ToolCommand(const std::string& id) {
    auto& st = cases::caseState();
    HidePickList();
    // With rows in the list, back and forward walk through the list. The same two ids come up
    // again further down for an empty list and then step through the stored cases, so this test
    // has to stay ahead of that one.
    if ((id == "ID_前の事例" || id == "ID_次の事例") && Spd.MaxRows() > 0) {
        StepListRow(id == "ID_前の事例" ? 1 : 2);
    } else if (id == "ID_一覧表示" || id == "ID_一覧非表示") {
        const bool open = id == "ID_一覧表示";
        SetListPaneWidth(open);
        SSActiveToolBars1.setToolVisible("ID_一覧表示", !open);
        SSActiveToolBars1.setToolVisible("ID_一覧非表示", open);
    } else if (id == "ID_前の事例" || id == "ID_次の事例") {
        int notice = -1;
        {
            // The step starts from the current key, so the boxes are set back to it first; a key
            // typed but not loaded is dropped.
            forms::Form::BlockEvents quiet(*this);
            ImT_S01_1[0].setText(st.CurrentCaseS01.name);
            ImN_S01_1[0].setValue(st.CurrentCaseS01.number);
        }
        Sou_jirei::LoadS01(id == "ID_前の事例" ? 1 : 2, large_, notice);
    } else if (id == "ID_保存") {
        if (!saveUnderTypedKey()) return;
        // The card is read back after saving, so it shows what was stored. The flag is up for that
        // load because the card has just been saved.
        st.NoSaveBeforeLoadS01 = 1;
        int notice = -1;
        Sou_jirei::LoadS01(std::nullopt, large_, notice);
        st.NoSaveBeforeLoadS01 = 0;
    } else if (id == "ID_データ授受") {
        if (!KAN_WizCRD::Available()) return;
        // The typed key becomes the current one before the save, as in saveUnderTypedKey, but an
        // exception is not caught here: it leaves the method before the exchange dialog opens.
        st.CurrentCaseS01 = {ImT_S01_1[0].text(), ImN_S01_1[0].value()};
        Sou_jirei::SaveS01();
        KAN_WizCRD::Disp(name(), "(新書式)純収益算定・直接法", large_, 1);
        // A run that wrote the case of the card's key leaves the card empty and without a key, so this
        // save writes nothing over a copied case.
        ZpfSearchReDisp(true, "");
    } else if (id == "ID_FD復元") {
        // What is on the card is kept under its key before a restore can replace it.
        st.CurrentCaseS01 = {ImT_S01_1[0].text(), ImN_S01_1[0].value()};
        Sou_jirei::SaveS01();
        core::openFile().CurrentSheetName = name();
        SO_TXT_REST_Zip::Disp(large_, 0);
        // Likewise after a restore: the list then names the cases restored.
        ZpfSearchReDisp(true, "");
    } else if (id == "ID_印刷") {
        // The case is stored and re-read first, so the pages show what is saved under its key.
        st.CurrentCaseS01 = {ImT_S01_1[0].text(), ImN_S01_1[0].value()};
        Sou_jirei::SaveS01();
        // Stays up until the print call has returned, not just for the load.
        st.NoSaveBeforeLoadS01 = 1;
        int notice = -1;
        Sou_jirei::LoadS01(std::nullopt, large_, notice);
        cases::ui::ShowDirectMethodCardPrint(*this);
        st.NoSaveBeforeLoadS01 = 0;
    } else if (id == "ID_クリア") {
        // On a refusal the card keeps its content and only the list is refreshed.
        if (forms::MsgBox("画面をクリアしても良いですか？", forms::vbQuestion | forms::vbYesNo) != forms::vbYes) {
            ZpfSearchReDisp(false, "");
            return;
        }
        // Saved under the current key, then the key is dropped before the boxes are emptied. In
        // the other order the blank card could still be stored under the old key.
        Sou_jirei::SaveS01();
        st.CurrentCaseS01 = {};
        {
            forms::Form::BlockEvents quiet(*this);
            ImT_S01_1[0].setText("");
            ImN_S01_1[0].setValue(0.0);
            Sou_jirei::ClearS01Card(large_);
        }
        // What the card works out from the emptied boxes (the neutral rates, the checks) shows as
        // on a new card.
        CalcChokusetsuhou();
        CheckChokusetsuhouFloors();
        ZpfSearchReDisp(false, "");
    } else if (id == "ID_管理・事例番号置換") {
        // The case is kept under its key and the card emptied: its key may be the one that changes.
        Sou_jirei::SaveS01();
        st.CurrentCaseS01 = {};
        {
            forms::Form::BlockEvents quiet(*this);
            ImT_S01_1[0].setText("");
            ImN_S01_1[0].setValue(0.0);
            Sou_jirei::ClearS01Card(large_);
        }
        CalcChokusetsuhou();
        {
            // The block ends the dialog's life before the list is refreshed, so the list already
            // shows the changed keys.
            KAN_JireiKeyChange dialog;  // loaded while this card is the active window: this series
            dialog.Load();
            dialog.Disp(false, "");
            KELMAR::UnloadQuietly(dialog);
        }
        ZpfSearchReDisp(false, "");
    } else if (id == "ID_ﾃﾞｰﾀ削除") {
        // A copy, because the shared key is cleared below while the deleted case still has to be
        // recognised in the list.
        const cases::CaseKey key = st.CurrentCaseS01;
        if (key.isNoKey()) return;
        if (forms::MsgBox("この事例を削除しても良いですか？", forms::vbQuestion | forms::vbYesNo) != forms::vbYes) return;
        try {
            // On a failure the card, the key and the list stay as they were.
            Sou_jirei::DeleteChokusetsuCase(directMethodFile(), key.name, key.number);
        } catch (const std::exception& e) {
            forms::MsgBox("削除できませんでした。" + forms::errorWords(e), forms::vbExclamation);
            return;
        }
        // The list loses the deleted row; the card then shows the list's active row, if any.
        ZpfSearchReDisp(false, "");
        st.CurrentCaseS01 = {};
        {
            forms::Form::BlockEvents quiet(*this);
            ImT_S01_1[0].setText("");
            ImN_S01_1[0].setValue(0.0);
            Sou_jirei::ClearS01Card(large_);
        }
        ImT_S01_1[0].setFocus();
        // A list the refresh did not renew may still name the deleted record: that row is not loaded.
        const int row = Spd.ActiveRow();
        if (row >= 1 && row <= Spd.MaxRows() &&
            !(Spd.GetText(2, row) == key.name && cases::leadingNumber(Spd.GetText(3, row)) == key.number))
            LoadListRow(row);
    } else if (id == "ID_収益チェック") {
        const std::string name = trimRight(ImT_S01_1[0].text());
        // Empty means both halves of the key: a number without a name still counts as a case.
        if (name.empty() && ImN_S01_1[0].value() == 0) {
            forms::MsgBox("データを呼び出してください！", forms::vbExclamation);
            return;
        }
        // Stored before the land is looked at, so the card is saved even when the message below
        // ends the command.
        Sou_jirei::SaveS01();
        const int kind = SOU_SOUZO::GetLandKind(trimRight(ImT_S01_1[2].text()));
        if (kind == 0) {
            forms::MsgBox("標準地番号が未入力もしくは標準宅地調書に存在しません！", forms::vbExclamation);
            return;
        }
        static const char* const kWords[] = {"", "住宅", "商業", "工業", "大規模", "", "ゴルフ場"};
        // The kind picks the word passed on, for example 2 gives 商業; 5 and numbers above 6 give an
        // empty word. If no opener is registered, nothing happens after the save.
        if (auto& open = cases::ui::incomeCheckOpener()) open(*this, kind >= 1 && kind <= 6 ? kWords[kind] : "");
    } else if (id == "ID_終了") {
        // Leaves by the same road as closing the window, so the save and the offer to adopt in
        // formQueryUnload apply here too.
        Unload();
    }
}
