// The check-sheet tab of the print screen (its 24 items over print::CheckSheetTab: the answers of
// every listed land, and a remark per check item kept in the registry as SO_02 メモ(1, n)) and the
// check list S-5 printed from them.
#include <iterator>
#include <map>

#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "output/frm_msg_list.h"
#include "platform/forms/message_box.h"
#include "print/checks/page_checks.h"
#include "print/checks/page_status.h"
#include "print/general/SO_PRN_01.h"
#include "print/general/check_sheet.h"
#include "store/registry.h"

namespace print {

namespace {
CheckSheetAnswers pageStatusOf(const std::string& standardLandNumber) {
    SO_KEISAN::SetPageStatusIppan(standardLandNumber);
    return SO_KEISAN::PageStatusIppan;
}
CheckSheetAnswerSource& answerSource() {
    static CheckSheetAnswerSource source = pageStatusOf;
    return source;
}
}  // namespace

void SetCheckSheetAnswerSource(CheckSheetAnswerSource source) {
    answerSource() = source ? std::move(source) : CheckSheetAnswerSource(pageStatusOf);
}
CheckSheetAnswers CheckSheetAnswersOf(const std::string& standardLandNumber) { return answerSource()(standardLandNumber); }

}  // namespace print

namespace {

using CheckItem = print::CheckSheetItem;

constexpr const char* kS11Basic = "様式Ｓ－１－１\n「１　鑑定評価額\nの基本的事項」欄";
constexpr const char* kS11Values = "様式Ｓ－１－１\n「２　鑑定評価額等」欄";
constexpr const char* kS12 = "様式Ｓ－１－２\n「３　標準価格及び鑑定評価額の決定の理由の要旨」\n欄";
constexpr const char* kS42 = "様式Ｓ－４－２\n「８　借地権価格\n(割合)の算定内訳〔鑑定評価〕」欄";
constexpr const char* kS43 = "様式Ｓ－４－３\n「８　借地権価格\n(割合)の算定内訳〔鑑定評価〕」欄";
constexpr const char* kS45 = "様式Ｓ－４－５\n「９ 標準地の借地権価格(割合)評価〔調査報告〕」欄";

// The 24 questions, word for word.
const CheckItem kCheckItems[24] = {
    {kS11Basic, "「不動産鑑定業者の所在地」、「不動産鑑定業者の名称」及び「電話番号」欄の入力があるか。", "ある", "ない"},
    {kS11Basic, "「１(7)実地調査日」が、「発行年月日」より\n前の日付になっているか。", "なっている", "なっていない"},
    {kS11Basic, "「１(6)鑑定評価日」が、「発行年月日」より\n前の日付になっているか｡", "なっている", "なっていない"},
    {kS11Basic, "「１(8)実地調査を行った不動産鑑定士」及び「１\n(10)実地調査を行った範囲」欄の入力があるか。", "ある", "ない"},
    {kS11Values, "「２(4)標準価格」は、様式Ｓ－１－２の\n「３(3)標準価格」と一致しているか。", "一致", "不一致"},
    {kS11Values, "「２(5)鑑定評価額」は、様式Ｓ－１－２の\n「３(6)1㎡当たりの価格」と一致しているか。", "一致", "不一致"},
    {kS12, "「３(1)①　比準価格」の表示があるか。", "ある", "ない"},
    {kS12, "「３(1)②　積算価格」の表示があるか\n又は様式Ｓ－２－２「４(2)-1　原価法が適用\nできない場合その理由」の入力があるか。", "ある", "ない"},
    {kS12, "「３(1)③　収益価格」の表示があるか\n又は様式Ｓ－２－２「４(3)-2　収益還元法が\n適用できない場合その理由」の入力があるか。", "ある", "ない"},
    {kS12, "「３(3)標準価格」の入力があるか｡", "ある", "ない"},
    {kS12, "「３(4)⑥公示価格等規（比）準額」の入力があるか。", "ある", "ない"},
    {kS12, "「３(6)鑑定評価額」及び「３(6)１㎡当たりの\n価格」の入力があるか。", "ある", "ない"},
    {kS12, "「３(7)地価変動率」の入力があるか。", "ある", "ない"},
    {"様式Ｓ－４－１\n「７　借地権割合に係る鑑定評価額等」欄", "「７(5)①ハ　借地権割合」は、様式Ｓ－４－３\n「８(6)借地権割合」と一致しているか。", "一致", "不一致"},
    {kS42, "「８(1)⑯　比準価格」の入力があるか\n又は様式Ｓ－４－３「８(4) (1)～(3)の手法\nにより評価できなかった場合その理由」欄\nの入力があるか｡", "ある", "ない"},
    {kS42, "「８(2)-9　借地権の収益価格」の入力があ\nるか\n又は様式Ｓ－４－３「８(4) (1)～(3)の手法\nにより評価できなかった場合その理由」欄\nの入力があるか｡", "ある", "ない"},
    {kS43, "「８(3)-⑦　賃料差額により求める収益価格」\nの入力があるか\n又は「８(4) (1)～(3)の手法により評価できなか\nった場合その理由」欄の入力があるか。", "ある", "ない"},
    {kS43, "「８(6)標準価格」及び「８(6)借地権割合」の\n入力があるか｡", "ある", "ない"},
    {kS43, "８(7)鑑定評価額」及び「８(7)借地権割合」\nの入力があるか｡", "ある", "ない"},
    {"様式Ｓ－４－４\n「８　借地権価格\n(割合)の算定内訳〔鑑定評価〕」欄", "イ､ロ､ヘ､ヌ､ルの括弧内についてすべて\n入力されているか｡", "入力有", "無又は\n不完全"},
    {"様式Ｓ－４－１\n「７ 借地権割合等に係る鑑定評価額等」欄", "「７(5)②ロ　借地権割合」は、様式Ｓ－４－５\n「９(2)　借地権割合」と一致しているか。", "一致", "不一致"},
    {"様式Ｓ－４－５\n「９　標準地の借地権価格（割合）評価〔調査報告〕」欄", "査定根拠の入力があるか｡", "ある", "ない"},
    {kS45, "「９(1)借地権価格」の入力があるか｡", "ある", "ない"},
    {kS45, "「９(2)借地権割合」の入力があるか。", "ある", "ない"},
};

}  // namespace

int SO_PRN_01::CheckItemRow(int n) { return n <= 13 ? n : n <= 20 ? n + 1 : n + 2; }

void SO_PRN_01::buildCheckSheet() {
    auto& lands = vaSpread3;
    lands.setVisible(true);
    lands.setMaxCols(7);
    lands.setDisplayRowHeaders(false);
    const char* heads[] = {"", "", "", "整理番号", "標　準　地　番　号", "", "評価", "不正数"};
    for (int c = 1; c <= 7; ++c) lands.SetText(c, 0, heads[c]);
    lands.setColWidth(1, 0);
    lands.setColWidth(2, 0);
    lands.setColHiddenAt(1, true);
    lands.setColHiddenAt(2, true);
    lands.setColHiddenAt(5, true);
    lands.setColWidth(3, 6);
    lands.setColWidth(4, 14);
    lands.setColWidth(6, 4);
    lands.setColWidth(7, 5);
    lands.onLeaveCell = [this](int, int row, int, int newRow, bool&) {
        if (newRow != row && newRow >= 1) SwitchCheckSheetLand(newRow, false);
    };

    vaSpread4.setParent(&SSPanel1[2]);
    checkSheet_.buildItems(26,
                           {{14, "借地権割合を「鑑定評価書」として提出する場合（様式Ｓ－４－１、Ｓ－４－４）　　　※調査報告書の場合は不要"},
                            {22, "借地権割合を「調査報告」として提出する場合（様式Ｓ－４－１、Ｓ－４－５）　　　※鑑定評価書の場合は不要"}},
                           0, std::vector<print::CheckSheetItem>(std::begin(kCheckItems), std::end(kCheckItems)));
    row(std::vector<forms::LayoutItem>{forms::LayoutItem{&vaSpread3}, forms::grow(vaSpread4)}, &SSPanel1[2], true);
    SSCommand1.onClick([this](int i) { SSCommand1_Click(i); });
}

void SO_PRN_01::SSCommand1_Click(int index) {
    SwitchCheckSheetLand(1, true);
    selectTab(index);
    if (index != 2) return;
    // What the first visit's check finds is shown at once rather than left in the list for the next
    // print run.
    checkSheet_.visit(vaSpread1, [this](const std::vector<std::string>& lands, const auto& afterLand) {
        return SO_KEISAN::CheckLandsIppan(this, lands, afterLand);
    });
}

// S-5: the answers as Yes/No marks (items 14-24 struck through where they do not apply) and the
// remarks, on two pages.
int SO_PRN_01::PRN_S_5(const std::string& number, int duplex, bool) {
    if (ExcelFlag) return 0;
    QvGlobal::GetPaperScale("SO_PRN_01");
    const std::string path = SOU_SOUZO::RegistryPath();
    if (!QvGlobal::FileExists(path)) return 0;
    std::map<int, std::string> remarks;
    bool found = false;
    {
        dao::Database db;
        KELMAR::OpenDatabase(db, path);
        if (!db.isOpen()) return 0;
        for (auto rs = db.openRecordset("SELECT 標準地番号 FROM 主テーブル WHERE 標準地番号 = ?", {number}); !rs.Eof(); rs.MoveNext())
            found = true;
        for (auto rs = db.openRecordset("SELECT 値番号, 値 FROM メモテーブル WHERE 標準地番号 = ? AND 頁番号 = 1", {number});
             found && !rs.Eof(); rs.MoveNext())
            remarks[rs[0].toInt()] = KELMAR::NullToText(rs[1].value()).toText();
        KELMAR::CloseDatabase(db);
    }
    if (!found) return 0;
    const auto answers = print::CheckSheetAnswersOf(number);
    int pages = 0;
    for (int sheet = 1; sheet <= 2; ++sheet) {
        if (!openPage(sheet == 1 ? "Qv_S-5-1" : "Qv_S-5-2", "", duplex)) return pages;
        if (sheet == 1) put("ヘッダ標準地番号", number);
        const int first = sheet == 1 ? 1 : 14, last = sheet == 1 ? 13 : 24;
        for (int n = first; n <= last; ++n) {
            const std::string k = std::to_string(n);
            const int status = answers[static_cast<std::size_t>(n)];
            if (status == 1) visible("Yes" + k, true);
            else if (status == 2) visible("No" + k, true);
            else if (status == 3 && sheet == 2) {
                visible("Line" + k + "-1", true);
                visible("Line" + k + "-2", true);
            }
            const auto it = remarks.find(n);
            put("Biko" + k, it == remarks.end() ? std::string() : it->second);
        }
        pages += endPage(number);
    }
    return pages;
}
