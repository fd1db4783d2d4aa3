/*
 * Runs a five-step wizard that lists the cases held in public evaluation format files and stores
 * the ticked ones in the databases of the open valuation file. The choices of kind and target
 * decide the file pattern, the steps shown and the import function. A source passes from
 * SOURCE_LIST through LOAD_DATA into the grid, and runJob then hands grid, extracted text and
 * options to the import for one file after another. The old kind, mode or traffic word must be
 * saved before it changes, because each forms part of the key its settings are stored under. Later
 * sources are loaded by the run itself, while the first must already be in the list when the run
 * starts.
 */
#include "exchange/pubformat/ui/KAN_WizPub2025.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/file_ops.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/shell_open.h"
#include "exchange/pubformat/ui/reader_support.h"
#include "core/base/window_pos.h"
#include "core/db/work_files.h"
#include "core/grid/kelmar_controls.h"
#include "exchange/pubformat/clsPubFmt2025.h"
#include "caselist/ui/KAN_SHUBETU.h"
#include "core/common/kelmar_codes.h"
#include "exchange/pubformat/ui/FrmKenShiSelect.h"
#include "exchange/pubformat/ui/rental_reader.h"
#include "exchange/pubformat/ui/transaction_reader.h"
#include "masters/codes/mdu_code.h"
#include "exchange/pubformat/ui/appraiser_picks.h"
#include "masters/codes/uni_code.h"
#include "masters/db_access.h"
#include "masters/pickers.h"
#include "platform/dao/val.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "platform/text/decimal_text.h"

namespace fs = std::filesystem;

namespace exchange::pubformat::ui {

// Static, so it is set once from outside and outlives the window. While it is empty, afterJob
// leaves the replacement button disabled.
std::function<void()> KAN_WizPub2025::KeyChanger;

namespace {

forms::FormRegistration<KAN_WizPub2025> registrationOfKAN_WizPub2025("KAN_WizPub2025");

// Serves as section name in two INI files, as prefix of the traffic sections and as file name of
// the traffic INI. A changed value would cut users off from all settings stored so far.
const char* const kImportSection = "KAN_WizPub2025";
const char* const kImportTitle = "事例公的評価フォマット読込ウィザード";

// One selectable kind of source. The index is both the number of the radio button and part of the
// INI keys for the remembered path and mode, so a stored setting belongs to an index and not to a
// position in the table.
struct ImportKind {
    int index;
    const char* caption;
    const char* notes[4];
    int code;
    const char* pattern;
    const char* fileType;
    bool built;
};

// The order here is the order on screen. The indexes 0, 12 and 4 have gaps, so code has to look a
// kind up by index and must not use the index as a position in this table.
const ImportKind kImportKinds[] = {
    {0, "①取引事例（宅地）", {"<SOUZOKU_2025.ptf>", "ダウンロード３次データ", "閲覧キーを含む全項目を取り込みます。", ""}, 1,
     kFirstImportPattern, "PTFﾌｧｲﾙ(", true},
    {12, "②取引事例",
     {"<SOUZOKU_ZOKUSEI_2025*.ptf>", "属性データ・閲覧４次データ", "同一事例番号が存在した場合、", "閲覧キー、地番等以外の全項目を更新します。"}, 1,
     kUpdateImportPattern, "PTFﾌｧｲﾙ(", true},
    {4, "賃貸事例", {"<PCF.txt>", "交換データ", "全ての項目を取り込みます", ""}, 5, kRentalImportPattern, "TXTﾌｧｲﾙ(", true},
};

// Gives null for an index without an entry, such as the -1 that KIND_INDEX holds until a kind has
// been clicked.
const ImportKind* importKindAt(int index) {
    for (const ImportKind& k : kImportKinds)
        if (k.index == index) return &k;
    return nullptr;
}

// The card items of STEP 4 per target, with the columns they come from by default: the columns
// the export writes them into, so that cases exchanged between two valuation files come back whole.
struct TrafficItem {
    // Besides being shown in the grid, the label is the INI key under which KOUTSU_SAVE stores the
    // assignment and the name passed to the import, so rewording one loses the users' saved choice
    // for it.
    const char* label;
    const char* source;  // without "[交通接近情報]"; "" for none
};
// Target 1 gives the large-site items, 2 the golf items and every other value the general ones.
// The lists are static, so the returned reference stays valid after the call.
const std::vector<TrafficItem>& trafficItems(int target) {
    static const std::vector<TrafficItem> general = {
        {"最寄駅路線名", "[最寄駅路線名]"}, {"最寄駅駅名", "[最寄駅駅名]"},     {"最寄駅近接区分", "[最寄駅近接区分]"},
        {"最寄駅方位", "[最寄駅からの方位]"}, {"最寄駅距離", "[最寄駅道路距離]"}, {"バス停社名", ""},
        {"バス停路線", ""},                 {"バス停停留所", "[最寄バス停名]"}, {"バス停方位", "[バス停からの方位]"},
        {"バス停道路距離", "[バス停道路距離]"}, {"都心名", "[最寄圏域中心名]"}, {"都心への距離", "[最寄圏域中心距離]"},
        {"最寄り公共施設名", "[最寄公共施設]"}, {"最寄り公共施設距離", "[最寄公共施設距離]"},
        {"商業中心名", "[最寄商業中心名]"}, {"商業中心距離", "[最寄商業中心距離]"}, {"交通その他1名", "[その他施設名]"},
        {"交通その他1距離", "[その他施設距離]"}, {"交通その他2", "[接近条件その他2]"}, {"交通その他3", "[接近条件その他3]"}};
    static const std::vector<TrafficItem> large = {
        {"最寄駅路線名", "[最寄駅路線名]"}, {"最寄駅駅名", "[最寄駅駅名]"},     {"最寄駅近接区分", "[最寄駅近接区分]"},
        {"最寄駅方位", "[最寄駅からの方位]"}, {"最寄駅距離", "[最寄駅道路距離]"}, {"バス停社名", ""},
        {"バス停路線", ""},                 {"バス停停留所", "[最寄バス停名]"}, {"バス停方位", "[バス停からの方位]"},
        {"バス停道路距離", "[バス停道路距離]"}, {"都心名", "[最寄圏域中心名]"}, {"都心への距離", "[最寄圏域中心距離]"},
        {"関連産業名", "[最寄商業施設名]"}, {"関連産業距離", "[最寄商業施設距離]"}, {"公共岸壁名", ""}, {"公共岸壁距離", ""},
        {"高速道路IC名", ""}, {"高速道路IC距離", ""}, {"幹線道路名", "[最寄幹線道路名]"}, {"幹線道路距離", "[最寄幹線道路距離]"},
        {"空港名", ""}, {"空港距離", ""}, {"交通その他1名", "[その他施設名]"}, {"交通その他1距離", "[その他施設距離]"},
        {"交通その他2", "[接近条件その他2]"}, {"交通その他3", "[接近条件その他3]"}};
    static const std::vector<TrafficItem> golf = {
        {"最寄駅路線名", "[最寄駅路線名]"}, {"最寄駅駅名", "[最寄駅駅名]"},     {"最寄駅近接区分", "[最寄駅近接区分]"},
        {"最寄駅方位", "[最寄駅からの方位]"}, {"最寄駅距離", "[最寄駅道路距離]"}, {"バス停社名", ""},
        {"バス停路線", ""},                 {"バス停停留所", "[最寄バス停名]"}, {"バス停方位", "[バス停からの方位]"},
        {"バス停道路距離", "[バス停道路距離]"}, {"高速道路IC名", ""}, {"高速道路IC距離", ""},
        {"交通その他1名", "[その他施設名]"}, {"交通その他1距離", "[その他施設距離]"}, {"交通その他2", "[接近条件その他2]"},
        {"交通その他3", "[接近条件その他3]"}};
    return target == 1 ? large : target == 2 ? golf : general;
}

}  // namespace
}  // namespace exchange::pubformat::ui

namespace exchange::pubformat {

// Adds the section prefix the table leaves out. An item without a source gets an empty string and
// not the bare prefix, so "none" can still be recognised.
std::vector<std::pair<std::string, std::string>> DefaultTrafficAssignment(int target) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const ui::TrafficItem& t : ui::trafficItems(target))
        out.emplace_back(t.label, *t.source ? std::string("[交通接近情報]") + t.source : std::string());
    return out;
}

}  // namespace exchange::pubformat

namespace exchange::pubformat::ui {
namespace {

// The check options live in the program folder and so apply to whichever valuation file is open.
// The traffic assignments live in the valuation folder and are separate for each file.
std::string importOptionsIni() { return masters::joinPath(core::folders().ProgramFolder, "QvSystem.ini"); }
std::string trafficIni() { return masters::joinPath(KAN_WizPub2025::valuationFolder(), std::string(kImportSection) + ".ini"); }

std::string upperAscii(std::string s) {
    // The detour through unsigned char is needed because toupper is undefined for negative values,
    // which the bytes of Japanese file names can be where char is signed.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// "*" as any run of characters.
bool wildMatch(const std::string& text, const std::string& pattern) {
    std::size_t t = 0, p = 0, star = std::string::npos, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string::npos) {
            // On a mismatch the last star swallows one more character and the pattern restarts
            // right behind it. Earlier stars need no retry, since the last one can absorb whatever
            // they would have.
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Text used up is a match only if the pattern is used up too, after trailing stars are
    // skipped.
    return p == pattern.size();
}

std::string wholeNumberText(double v) {
    return text::FixedDecimals(v, 0);
}

// Entry 0 heads column 1. The two blank headings belong to the number parts of the collection
// number and the control number, whose text parts stand in the column to the left.
const char* const kImportListHeaders[] = {"印", "公示年", "事例番号", " ", "管理番号", " ", "郵便番号", "所在及び地番", "作　成　者",
                                "区域区分", "評価員ｺｰﾄﾞ", "初期行番号", "県コード", "市区町村コード", "土地の種別コード", "土地の種別", "行"};

}  // namespace

// Panels count from 0 while the captions count from 1, so PanWiz[0] is STEP 1 and PanWiz[4] is
// STEP 5.
KAN_WizPub2025::KAN_WizPub2025()
    : StepWizard("KAN_WizPub2025", kImportTitle,
                 {"事例の種類を選択します。", "読込元ファイルを指定します。", "読込みたい事例を選択します。",
                  "交通接近条件の読込先を選択します。", "準備完了！"}) {
    setSize(11685, 9400);
    setCaption("公的評価フォーマットで作成された事例をマスタに読込");
    lblTitle[0].setCaption("公的評価フォーマットを事例マスタに読込");
    lblTitle[1].setCaption("　(2025年度形式)");
    lblStep[4].setCaption("STEP 5 準備完了！");
    SSActiveToolBars1.addTool("ID_戻る", "戻る");
    SSActiveToolBars1.addBand("標準", {"ID_戻る"});
    SSActiveToolBars1.onCommand = [this](const std::string& id) {
        if (id == "ID_戻る" && !running()) close();
    };

    // STEP 1
    Frame1.add(0).setCaption("スキーム形式で作成されたものを取り込む。");
    Frame1[0].setParent(&PanWiz[0]);
    // Numbers the note labels straight through all kinds and skips blank notes: the kinds take 0
    // to 2, 3 to 6 and 7 to 9. buildLayout counts the same way, so the two loops must change
    // together.
    int note = 0;
    for (const ImportKind& k : kImportKinds) {
        SSOption1.add(k.index).setCaption(k.caption);
        SSOption1[k.index].setParent(&Frame1[0]);
        SSOption1[k.index].setEnabled(k.built);
        for (const char* n : k.notes) {
            if (!*n) continue;
            lblKind.add(note).setCaption(n);
            lblKind[note].setParent(&Frame1[0]);
            ++note;
        }
    }
    lblNote.add(0).setCaption("■二度の取り込みを行う");
    lblNote.add(1).setCaption("①にて、３次データを取り込んで、");
    lblNote.add(2).setCaption("②にて、４次データに更新します。");
    for (int i = 0; i < 3; ++i) lblNote[i].setParent(&Frame1[0]);
    Frame1.add(1).setCaption("取込先");
    Frame1[1].setParent(&PanWiz[0]);
    const char* targets[] = {"一般", "大規模工場用地", "ゴルフ場"};
    for (int i = 0; i < 3; ++i) {
        SSOption2.add(i).setCaption(targets[i]);
        SSOption2[i].setParent(&Frame1[1]);
    }
    SSOption1.onClick([this](int i) { kindClicked(i); });
    SSOption2.onClick([this](int) { KOUTSU_INIT(); });

    // STEP 2
    SSOption4.add(0).setCaption("ファイル名を指定（個別）");
    SSOption4.add(1).setCaption("フォルダを指定（一括）");
    ImTxtDrive.setSize(6400, 0);
    cmdRef.setCaption("参照");
    cmdExp.add(0).setCaption("表示");
    cmdExp[0].setToolTip("フォルダ／ドライブの内容を表示します");
    Label1.add(9);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&SSOption4[0], &SSOption4[1], &ImTxtDrive, &cmdRef, &cmdExp[0], &Label1[9]})
        c->setParent(&PanWiz[1]);
    SSOption4.onClick([this](int i) { modeClicked(i); });
    cmdRef.onClick = [this] { browse(); };
    cmdExp.onClick([this](int) { showFolderOf(ImTxtDrive); });

    // STEP 3
    lblOrder.setCaption("表示順 ：");
    Combo1.setStyle(2);
    Combo1.setSize(2800, 0);
    for (const char* o : {"読込順", "公示年順", "事例番号順", "評価員番号順", "郵便番号順", "所在及び地番順", "区域区分順",
                          "管理番号の番号のみ順", "事例番号の番号のみ順"})
        Combo1.AddItem(o);
    lblBox.add(0).setCaption("県コード");
    lblBox.add(1).setCaption("評価員：");
    ImNumber1.add(0).setFormat("#0");
    ImNumber1[0].setRange(-99, 99);
    ImNumber1[0].setSize(700, 0);
    ImText1.add(0).setMaxLength(20);
    ImText1[0].setSize(2400, 0);
    List1.setFont("ＭＳ ゴシック", 9);
    List1.setBackColor(0x808000);  // teal (BGR)
    List1.setVisible(false);
    // The first four buttons pass their index plus one to markRows, so their order here is tied to
    // the codes there.
    const char* tools[] = {"全On", "全Off", "評価員On", "他人On", "再呼出", "市区町村選択"};
    for (int i = 0; i < 6; ++i) {
        CSCmdBtn1.add(i).setCaption(tools[i]);
        CSCmdBtn1[i].setParent(&PanWiz[2]);
    }
    lblOthers.setCaption("※公的評価フォーマット事例読込を行う場合は、他人ONをクリックしてください。");
    for (forms::Control* c : std::initializer_list<forms::Control*>{&lblOrder, &Combo1, &lblBox[0], &ImNumber1[0], &lblBox[1],
                                                                     &ImText1[0], &List1, &lblOthers, &vaSpread1})
        c->setParent(&PanWiz[2]);
    setupListGrid();
    CSCmdBtn1.onClick([this](int i) {
        switch (i) {
        case 0: markRows(1); break;
        case 1: markRows(2); break;
        case 2: markRows(3); break;
        case 3: markRows(4); break;
        case 4:
            SOURCE_LIST();
            // Without the count check, an unreadable source would still make LOAD_DATA blank the
            // cells of the list on screen.
            if (SOURCE_COUNT() >= 1) LOAD_DATA(SOURCE_FILE(1));
            break;
        case 5: openCityPicker(); break;
        default: break;
        }
    });
    Combo1.onClick = [this] { JIREI_SORT(); };
    vaSpread1.onCellClick = [this](int col, int row) { gridClick(col, row); };
    vaSpread1.onLeaveCell = [this](int, int row, int, int newRow, bool&) {
        // Remembers the row just left as the start of a Shift-click range. Moves within a row and
        // moves from or to the heading row leave the anchor as it was.
        if (row >= 1 && newRow >= 1 && row != newRow) anchorRow_ = row;
    };
    ImNumber1.onGotFocus([this](int i) {
        if (i == 0) prefectureFocus();
    });
    // Clearing the value to 0 first makes the list open with no prefecture chosen.
    ImNumber1.onDblClick([this](int i) {
        if (i != 0) return;
        ImNumber1[0].setValue(0.0);
        prefectureFocus();
    });
    ImText1.onGotFocus([this](int) { nameFocus(); });
    ImText1.onLostFocus([this](int) { List1.setVisible(false); });
    List1.onClick = [this] { listPicked(); };

    // STEP 4
    lblTraffic.setCaption("※どこへ取り込むか指定します。");
    cmdDefault.setCaption("初期値");
    for (forms::Control* c : std::initializer_list<forms::Control*>{&lblTraffic, &cmdDefault, &vaSpread2}) c->setParent(&PanWiz[3]);
    setupTrafficGrid();
    vaSpread2.onComboSelChange = [this](int, int row) { SAMPLE_DISP(row); };
    vaSpread2.onCellChange = [this](int col, int row) {
        // Column 2 alone names a source. The test also keeps the values SAMPLE_DISP writes into
        // column 3 from calling it again.
        if (col == 2) SAMPLE_DISP(row);
    };
    cmdDefault.onClick = [this] {
        if (forms::MsgBox("初期値へ戻します。よろしいですか？", forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbOK)
            return;
        // Resets the grid only. The INI keeps the earlier assignment until the next KOUTSU_SAVE.
        KOUTSU_DEFAULT();
        SAMPLE_DISP(0);
    };

    // STEP 5
    Check1.add(0).setCaption("標準化補正の方位補正はカットする");
    Check1.add(1).setCaption("所在の丁目の漢数字は数字へ変換する");
    Frame1.add(3).setCaption("相続税路線価の価格水準");
    Check1.add(11).setCaption("相続税路線価①を価格水準へ複写");
    Check1.add(15).setCaption("価格水準補正率");
    ImNumber1.add(15).setFormat("#0.00");
    ImNumber1[15].setRange(-99.99, 99.99);
    ImNumber1[15].setValue(1.25);
    ImNumber1[15].setSize(900, 0);
    lblRateFormat.setCaption("例：一丁目　→　１丁目");
    cmdKeyChange.setCaption("管理番号置換");
    cmdKeyChange.setVisible(false);
    lblReadyNote.add(0).setCaption("マスタに取り込んだデータは、事例番号＝管理番号になります。");
    lblReadyNote.add(1).setCaption("統一ﾌｫｰﾏｯﾄ項目にない規模区分は、実測優先になります。");
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Check1[0], &Check1[1], &lblRateFormat, &Frame1[3], &cmdKeyChange,
                                                                     &lblReadyNote[0], &lblReadyNote[1]})
        c->setParent(&PanWiz[4]);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Check1[11], &Check1[15], &ImNumber1[15]}) c->setParent(&Frame1[3]);
    cmdKeyChange.onClick = [this] {
        // The wizard closes before the replacement starts. KeyChanger can still be called
        // afterwards because it is static and not part of the closed window.
        close();
        if (KeyChanger) KeyChanger();
    };

    buildLayout();
    // Next and Back run the wizard's own methods, because the steps shown depend on the kind and
    // on file or folder mode.
    CmdNext.onClick = [this] { next(); };
    CmdBack.onClick = [this] { back(); };
    onActivate = [this] {
        // Activation can recur each time the window gets the focus. The guard keeps a later one
        // from emptying a loaded list.
        if (activated_) return;
        activated_ = true;
        vaSpread1.setMaxRows(0);
        const double pref = dao::vbVal(KELMAR::ReadKelmarIni("KenCode", ""));
        // An unset or zero setting leaves the field as it is.
        if (pref != 0) ImNumber1[0].setValue(pref);
    };
    onUnload = [this] { unloadWizard(); };
}

KAN_WizPub2025::~KAN_WizPub2025() = default;

// Rows appear in the order they are added, and each parent stacks its own, so a control moves on
// screen by moving its call here.
void KAN_WizPub2025::buildLayout() {
    row({&lblStep[0]}, &PanWiz[0]);
    row({&Frame1[0]}, &PanWiz[0]);
    int note = 0;
    for (const ImportKind& k : kImportKinds) {
        // Counts the filled notes of the kind. The first one shares the row of the radio button
        // and the others follow indented below it, for example labels 3 and then 4 to 6 for the
        // second kind.
        int n = 0;
        for (const char* t : k.notes)
            if (*t) ++n;
        row({forms::caption("", 200), &SSOption1[k.index], &lblKind[note], forms::stretch()}, &Frame1[0]);
        for (int i = 1; i < n; ++i) row({forms::caption("", 2600), &lblKind[note + i], forms::stretch()}, &Frame1[0]);
        note += n;
    }
    for (int i = 0; i < 3; ++i) row({forms::caption("", 200), &lblNote[i], forms::stretch()}, &Frame1[0]);
    row({&Frame1[1]}, &PanWiz[0]);
    row({&SSOption2[0], &SSOption2[1], &SSOption2[2], forms::stretch()}, &Frame1[1]);
    row({&lblStep[1]}, &PanWiz[1]);
    row({&SSOption4[0], &SSOption4[1], forms::stretch()}, &PanWiz[1]);
    row({&ImTxtDrive, &cmdRef, &cmdExp[0], forms::stretch()}, &PanWiz[1]);
    row({&Label1[9]}, &PanWiz[1]);
    row({&lblStep[2]}, &PanWiz[2]);
    row({&lblOrder, &Combo1, forms::stretch(), &lblBox[0], &ImNumber1[0], &lblBox[1], &ImText1[0]}, &PanWiz[2]);
    row({&CSCmdBtn1[0], &CSCmdBtn1[1], &CSCmdBtn1[2], &CSCmdBtn1[3], &CSCmdBtn1[4], &CSCmdBtn1[5], forms::stretch(), &List1}, &PanWiz[2]);
    row({&lblOthers}, &PanWiz[2]);
    row({&vaSpread1}, &PanWiz[2]);
    // Lets the grid take the spare height. It acts on the row added last, so it must directly
    // follow the call that adds the grid.
    layout(&PanWiz[2]).rows.back().expand = true;
    row({&lblStep[3]}, &PanWiz[3]);
    row({&lblTraffic, forms::stretch(), &cmdDefault}, &PanWiz[3]);
    row({&vaSpread2}, &PanWiz[3]);
    layout(&PanWiz[3]).rows.back().expand = true;
    row({&lblStep[4]}, &PanWiz[4]);
    row({&Check1[0]}, &PanWiz[4]);
    row({&Check1[1], &lblRateFormat, forms::stretch()}, &PanWiz[4]);
    row({&Frame1[3]}, &PanWiz[4]);
    row({&Check1[11]}, &Frame1[3]);
    row({&Check1[15], &ImNumber1[15], forms::stretch()}, &Frame1[3]);
    row({&cmdKeyChange, forms::stretch()}, &PanWiz[4]);
    row({&lblReadyNote[0]}, &PanWiz[4]);
    row({&lblReadyNote[1]}, &PanWiz[4]);
    row({&SSActiveToolBars1});
    finishLayout();
}

// Builds the case list. Its column numbers are fixed positions used by the loading, sorting,
// marking and land kind methods, so a new column in between would mean changing all of them.
void KAN_WizPub2025::setupListGrid() {
    vaSpread1.setMaxCols(kLineColumn);
    vaSpread1.setMaxRows(0);
    for (int c = 1; c <= kLineColumn; ++c) vaSpread1.SetText(c, 0, kImportListHeaders[c - 1]);
    vaSpread1.setCol(1);
    // Row -1 addresses the whole column, so rows added later get the check box as well.
    vaSpread1.setRow(-1);
    vaSpread1.setCellType(forms::CellTypeCheckBox);
    vaSpread1.setTypeCheckCenter(true);
    const double widths[] = {3, 6, 12, 5, 12, 5, 8, 30, 14, 10, 8, 6, 5, 6, 6, 14, 5};
    for (int c = 1; c <= kLineColumn; ++c) vaSpread1.setColWidth(c, widths[c - 1]);
    // The hidden columns still work: 12 holds the reading order, 13 and 14 the prefecture and city
    // codes, 15 the land kind code and the last one the line in the text.
    for (int c : {2, 12, 13, 14, 15, kLineColumn}) vaSpread1.setColHiddenAt(c, true);
}

// Column 1 is the card item, column 2 the format column it is filled from and column 3 the value
// of that column in the sample record.
void KAN_WizPub2025::setupTrafficGrid() {
    vaSpread2.setMaxCols(3);
    vaSpread2.setMaxRows(0);
    vaSpread2.SetText(1, 0, "事例カード項目");
    vaSpread2.SetText(2, 0, "公的フォーマット項目");
    vaSpread2.SetText(3, 0, "データ");
    vaSpread2.setColWidth(1, 18);
    vaSpread2.setColWidth(2, 40);
    vaSpread2.setColWidth(3, 30);
}

std::string KAN_WizPub2025::valuationFolder() {
    char no[16];
    // File number 12 gives the folder "0012". A number above 9999 is not cut but gives a longer
    // name, which the buffer still holds.
    std::snprintf(no, sizeof no, "%04d", core::openFile().CurrentFileNumber);
    return masters::joinPath(core::folders().ValuationRootFolder, no);
}

// unloadWizard deletes this folder with everything in it, so nothing that must outlast the window
// may be put here.
std::string KAN_WizPub2025::workFolder() { return KELMAR::RunWorkFolder("TMP"); }

void KAN_WizPub2025::Disp(const std::string&) {
    Prepare();
    Show(true);
}

// Brings the wizard to its starting state from the stored settings. Kind and mode are set before
// the INI keys that contain them are read, and pub_ must exist before a transaction source can be
// listed.
void KAN_WizPub2025::Prepare() {
    if (!isLoaded()) Load();
    MduCode::LoadCodeIni(0);
    core::folders().PubCodeLoadFolder = QvGlobal::AddPathSeparator(core::folders().MasterFolder);
    // JIREI_Disp dereferences this without a test, and unloadWizard releases it, so every opening
    // needs a new one.
    pub_ = std::make_unique<masters::clsPubCode2013>();
    KELMAR::DisableNumberSpins(*this);
    MduWnd::RestoreWindowPos(*this);
    textFile_.clear();
    // With both indexes at -1, the SOURCE_SAVE inside the first click handlers returns at once.
    // Left at old values, it would overwrite the stored mode before it is read below.
    KIND_INDEX = -1;
    modeIndex_ = -1;
    ImNumber1[0].setValue(dao::vbVal(KELMAR::ReadKelmarIni("KenCode", "")));
    ImText1[0].setText(KELMAR::ReadKelmarIni("HyoukainName", ""));
    SSOption1[0].setValue(true);
    // Setting a button that is already on may raise no click. KIND_INDEX shows whether the handler
    // ran, and if it did not, it is called directly. The mode below is treated the same way.
    if (KIND_INDEX != 0) kindClicked(0);
    SSOption2[0].setValue(true);
    SSOption4[0].setValue(true);
    if (modeIndex_ != 0) modeClicked(0);
    {
        Form::Loading loading(*this);
        Combo1.setText("読込順");
    }
    // The stored mode is kept per kind, so it can be looked up only now that KIND_INDEX is set.
    if (dao::vbVal(KELMAR::ReadKelmarIni(kImportSection, "SSOption4-" + std::to_string(KIND_INDEX))) != 0) SSOption4[1].setValue(true);
    const std::string ini = importOptionsIni();
    for (int i : {1, 0, 11, 15}) {
        const std::string v = QvGlobal::ReadIni(kImportSection, "Check1(" + std::to_string(i) + ")", ini);
        // A missing entry keeps the state the box already has, while a stored "0" switches it off.
        // Reading the blank as a number would turn both into off.
        if (!reading::readerTrimmed(v).empty()) Check1[i].setValue(dao::vbVal(v) != 0 ? 1 : 0);
    }
    const std::string rate = QvGlobal::ReadIni(kImportSection, "ImNumber1(15)", ini);
    // Without a stored rate the 1.25 from the constructor stays.
    if (!reading::readerTrimmed(rate).empty()) ImNumber1[15].setValue(dao::vbVal(rate));
    ShowStep(0);
}

// --- steps ---

void KAN_WizPub2025::enterStep(int n) {
    setCaption(std::string(kImportTitle) + "　 Step " + std::to_string(n + 1) + "/5");
    // Loads only into an empty list, so going back and forth keeps the ticks. This is why
    // kindClicked and browse empty the grid: it forces a new reading here.
    if (n == 2 && vaSpread1.MaxRows() == 0) {
        SOURCE_LIST();
        LOAD_DATA(SOURCE_FILE(1));
        markRows(1);
    }
}

// Here n is the step being left, counted from 0. A check that fails shows its own message and
// returns false, which keeps next on the step.
bool KAN_WizPub2025::STEP_CHECK(int n) {
    switch (n) {
    case 1: return SOURCE_CHECK();
    case 2:
        for (const ImportKind& k : kImportKinds)
            if (SSOption1[k.index].value() && SSOption1[k.index].enabled()) return true;
        forms::MsgBox("事例の種類が選択されていません。", forms::vbExclamation);
        return false;
    case 3:
        // Folder mode ticks every case of every file itself, so there is no choice to check.
        if (folderMode()) return true;
        for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
            if (dao::vbVal(vaSpread1.GetText(1, r)) != 0) return true;
        forms::MsgBox("事例が選択されていません。", forms::vbExclamation);
        return false;
    default: return true;
    }
}

// Moves forward by one of four routes. A single transaction file goes 1, 2, 3, 4 and a folder of
// them 1, 3, 4. A single rental file goes 1, 2, 4 and a rental folder 1, 4. The list is left out
// for folders, the traffic assignment for rentals.
void KAN_WizPub2025::next() {
    const int n = currentStep();
    if (n >= 4 || !STEP_CHECK(n)) return;
    const bool rental = kind_ == 5;
    if (n == 1 && folderMode()) {
        // Folder mode bypasses enterStep's loading, so the first file is listed and ticked here.
        // runJob relies on that and loads only from the second file on.
        SOURCE_LIST();
        LOAD_DATA(SOURCE_FILE(1));
        markRows(1);
        ShowStep(rental ? 4 : 3);
    } else if (n == 2) {
        ShowStep(rental ? 4 : 3);
    } else {
        ShowStep(n + 1);
    }
}

// Retraces the routes of next, so a change to the skipping there has to be made here as well.
void KAN_WizPub2025::back() {
    const int n = currentStep();
    if (n == 0) return;
    const bool rental = kind_ == 5;
    if (n == 3 && folderMode()) ShowStep(1);
    else if (n == 4 && rental) ShowStep(folderMode() ? 1 : 2);
    else ShowStep(n - 1);
}

// Turns the radio buttons into the code that selects listing and import, with 0 for no choice.
// Both transaction kinds give 1; MAIN_CNV tells full import and update apart later by button 0.
void KAN_WizPub2025::LOAD_CHEK() {
    kind_ = 0;
    if (SSOption1[0].value() || SSOption1[12].value()) kind_ = 1;
    if (SSOption1[4].value()) kind_ = 5;
}

// Switches the kind. The path on screen is saved under the old index before KIND_INDEX changes,
// since it would otherwise land under the new kind's key. The list and its text file are dropped
// because they came from the other kind of source.
void KAN_WizPub2025::kindClicked(int index) {
    SOURCE_SAVE();
    KIND_INDEX = index;
    SOURCE_LOAD();
    vaSpread1.setMaxRows(0);
    cityCodes_.clear();
    textFile_.clear();
    LOAD_CHEK();
    const bool transaction = index == 0 || index == 12;
    Check1[0].setVisible(transaction);
    Frame1[1].setVisible(transaction);
    // For rentals the traffic grid and its word are left untouched, so a later KOUTSU_SAVE still
    // files them under the target they belong to.
    if (transaction) KOUTSU_INIT();
    SOURCE_LOAD();
    Frame1[3].setVisible(transaction);
}

// Saves under the mode being left before modeIndex_ moves on, for the same reason as in
// kindClicked.
void KAN_WizPub2025::modeClicked(int index) {
    SOURCE_SAVE();
    modeIndex_ = index;
    SOURCE_LOAD();
}

// --- the source ---

std::string KAN_WizPub2025::SOURCE_PATTERN() const {
    const ImportKind* k = importKindAt(KIND_INDEX);
    return k ? k->pattern : "";
}

// Folder mode brings back the stored folder in the text box. File mode restores only the folder
// where the dialog will open, so the file itself has to be chosen again.
void KAN_WizPub2025::SOURCE_LOAD() {
    if (KIND_INDEX < 0) return;
    const std::string idx = std::to_string(KIND_INDEX);
    if (folderMode()) {
        cmdExp[0].setEnabled(true);
        ImTxtDrive.setText(KELMAR::ReadKelmarIni(kImportSection, "ImTxtDriveAll-" + idx));
    } else {
        rememberedFolder_ = KELMAR::ReadKelmarIni(kImportSection, "ImTxtDrive-" + idx);
        cmdExp[0].setEnabled(false);
    }
    Label1[9].setCaption(SOURCE_PATTERN() + (folderMode() ? "の場所を指定してください" : "を指定してください"));
}

// Stores mode and path under the current kind. An empty path updates the mode alone and leaves the
// last good path in the INI.
void KAN_WizPub2025::SOURCE_SAVE() {
    if (modeIndex_ < 0 || KIND_INDEX < 0) return;
    const std::string idx = std::to_string(KIND_INDEX);
    // Taken from modeIndex_ and not from the radio buttons, because these already show the new
    // mode when modeClicked calls.
    const bool folder = modeIndex_ == 1;
    KELMAR::WriteKelmarIni(kImportSection, "SSOption4-" + idx, folder ? "1" : "0");
    const std::string path = reading::readerTrimmed(ImTxtDrive.text());
    if (path.empty()) return;
    if (folder) {
        KELMAR::WriteKelmarIni(kImportSection, "ImTxtDriveAll-" + idx, path);
    } else {
        const auto sep = path.find_last_of("\\/");
        // Keeps the folder part only: "D:\in\PCF.txt" is stored as "D:\in", and a bare file name
        // as an empty string.
        KELMAR::WriteKelmarIni(kImportSection, "ImTxtDrive-" + idx, sep == std::string::npos ? std::string() : path.substr(0, sep));
    }
}

// Folder mode checks that the folder exists but not that it holds a matching file. File mode also
// requires the name to fit the pattern of the chosen kind, ignoring ASCII case.
bool KAN_WizPub2025::SOURCE_CHECK() {
    const std::string path = reading::readerTrimmed(ImTxtDrive.text());
    if (path.empty()) {
        forms::MsgBox("読込元ファイルが指定されていません。", forms::vbExclamation);
        return false;
    }
    // With an error code the file checks answer false for a path that cannot be read, where the
    // other form would throw.
    std::error_code ec;
    if (folderMode()) {
        if (!fs::is_directory(path, ec)) {
            forms::MsgBox("読込元フォルダが存在しません。", forms::vbExclamation);
            return false;
        }
        return true;
    }
    if (!fs::is_regular_file(path, ec)) {
        forms::MsgBox("読込元ファイルが存在しません。", forms::vbExclamation);
        return false;
    }
    const std::string name = fs::path(path).filename().string();
    if (!wildMatch(upperAscii(name), upperAscii(SOURCE_PATTERN()))) {
        forms::MsgBox("読込元ファイル名が[" + SOURCE_PATTERN() + "]ではありません。", forms::vbExclamation);
        return false;
    }
    return true;
}

// Rebuilds sources_ from the path on screen. An empty or missing path leaves it empty, and file
// mode gives one entry at most.
void KAN_WizPub2025::SOURCE_LIST() {
    sources_.clear();
    const std::string path = reading::readerTrimmed(ImTxtDrive.text());
    if (path.empty()) return;
    std::error_code ec;
    if (folderMode()) {
        if (!fs::is_directory(path, ec)) return;
        // The whole tree, the folder itself first.
        std::vector<std::string> folders;
        for (auto it = fs::recursive_directory_iterator(path, ec); it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec)) folders.push_back(it->path().string());
        // The directory iterator promises no order. Sorting the folders, and below the names in
        // each, makes a batch run take its files in the same order every time.
        std::sort(folders.begin(), folders.end());
        folders.insert(folders.begin(), path);
        const std::string pattern = upperAscii(SOURCE_PATTERN());
        for (const std::string& f : folders) {
            std::vector<std::string> names;
            for (const auto& e : fs::directory_iterator(f, ec))
                if (e.is_regular_file(ec) && wildMatch(upperAscii(e.path().filename().string()), pattern)) names.push_back(e.path().string());
            std::sort(names.begin(), names.end());
            sources_.insert(sources_.end(), names.begin(), names.end());
        }
    } else if (fs::is_regular_file(path, ec)) {
        sources_.push_back(path);
    }
}

// Counts from 1: with two sources, 2 gives the second, while 0 and 3 give an empty string, which
// JIREI_Disp takes as nothing to list.
std::string KAN_WizPub2025::SOURCE_FILE(int n) const {
    return n >= 1 && n <= SOURCE_COUNT() ? sources_[static_cast<std::size_t>(n - 1)] : std::string();
}

// Fills the path from a dialog. Cancelling changes nothing, and a path already typed decides the
// starting folder ahead of the remembered one.
void KAN_WizPub2025::browse() {
    const std::string path = reading::readerTrimmed(ImTxtDrive.text());
    if (folderMode()) {
        const std::string chosen = QvGlobal::BrowseFolderFrom(this, "", path, 0);
        if (!chosen.empty()) ImTxtDrive.setText(chosen);
        return;
    }
    const ImportKind* k = importKindAt(KIND_INDEX);
    if (!k) return;
    std::string start = rememberedFolder_;
    const auto sep = path.find_last_of("\\/");
    if (sep != std::string::npos) start = path.substr(0, sep);
    const std::string filter = std::string(k->fileType) + k->pattern + ")|" + k->pattern;
    const std::string chosen = mdlFileOperaiotn::ShowOpenDialog(this, filter, start, "読込元ファイルを指定して下さい。");
    if (chosen.empty()) return;
    ImTxtDrive.setText(chosen);
    // The list on screen belongs to the previous file; emptying it makes enterStep read the new
    // one. The folder branch needs no such step because next reloads in that mode.
    vaSpread1.setMaxRows(0);
    cityCodes_.clear();
}

// --- the list ---

void KAN_WizPub2025::LOAD_DATA(const std::string& szSrcFile) {
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
        for (int c = 1; c <= vaSpread1.MaxCols(); ++c) vaSpread1.SetText(c, r, "");
    LOAD_CHEK();
    if (kind_ == 0) {
        forms::MsgBox("呼び出したい事例を、表示選択の中から選択して下さい！", forms::vbExclamation);
        return;
    }
    vaSpread1.setColHiddenAt(5, false);
    vaSpread1.setColHiddenAt(6, false);
    JIREI_Disp(kind_ == 1 ? "T01" : "S05", szSrcFile);
    SET_ROW_NO();
    if (vaSpread1.MaxRows() >= 1) vaSpread1.setActiveCell(1, 1);
    // The anchor refers to a row of the previous list and may lie beyond the end of this one.
    anchorRow_ = 0;
}

// Fills the grid from one source. The old rows and textFile_ are cleared together before the
// reading, and textFile_ is set only on success, so a failed listing leaves both empty. Rows start
// unticked, and callers that want them ticked use markRows afterwards.
void KAN_WizPub2025::JIREI_Disp(const std::string& szKubun, const std::string& szSrcFile) {
    std::error_code ec;
    if (szSrcFile.empty() || !fs::is_regular_file(szSrcFile, ec)) return;
    vaSpread1.setMaxRows(0);
    cityCodes_.clear();
    textFile_.clear();
    unregistered_.clear();
    SetStatusText("");
    const bool rental = szKubun == "S05";
    ListingHooks hooks;
    hooks.row = [this](long n) {
        SetStatusText(ListingStatusText(n));
        if (n % 25 == 0) forms::DoEvents();  // the count moves on screen without a repaint per line
    };
    hooks.retry = [](int number, bool unpacking, const std::string& cause) {
        return QvGlobal::AskRetryFileStep(number, {unpacking ? "オープンエラー" : "複写エラー", true, unpacking}, cause);
    };
    Listing listing;
    {
        // The inner block ends the busy pointer before a message box can open.
        forms::BusyPointer busy;
        listing = rental ? ListRentalText(szSrcFile, workFolder(), hooks)
                         : ListTransactionArchive(szSrcFile, workFolder(), *pub_, hooks);
    }
    if (!listing.ok) {
        forms::MsgBox(listing.failure, listing.failureIsStop ? forms::vbCritical : forms::vbExclamation);
        return;
    }
    textFile_ = listing.textPath;
    // Painting stays off while the rows are filled and is switched on after the loop, so a return
    // added in between would leave the grid frozen.
    vaSpread1.setReDraw(false);
    vaSpread1.setMaxRows(static_cast<int>(listing.rows.size()));
    int r = 0;
    for (const ListedCase& c : listing.rows) {
        ++r;
        vaSpread1.SetText(1, r, "0");
        vaSpread1.SetText(3, r, c.collection1);
        // A rental case with neither part of the collection number shows a blank; it would
        // otherwise show a number 0 that the source does not contain.
        vaSpread1.SetText(4, r, rental && c.collection1.empty() && c.collection2 == 0 ? std::string() : wholeNumberText(c.collection2));
        vaSpread1.SetText(5, r, c.case1);
        vaSpread1.SetText(6, r, wholeNumberText(c.case2));
        vaSpread1.SetText(7, r, c.postal);
        vaSpread1.SetText(8, r, c.place);
        vaSpread1.SetText(9, r, c.creator);
        vaSpread1.SetText(10, r, c.area);
        vaSpread1.SetText(11, r, wholeNumberText(c.appraiser));
        vaSpread1.SetText(13, r, wholeNumberText(c.prefecture));
        vaSpread1.SetText(14, r, wholeNumberText(c.city));
        vaSpread1.SetText(15, r, c.landCode);
        vaSpread1.SetText(16, r, c.landName);
        vaSpread1.SetText(kLineColumn, r, std::to_string(c.line));
        if (c.unregistered) vaSpread1.setRowForeColor(r, 0x0000C0);
        // The padding keeps different pairs apart: without it, prefecture 1 with city 211 and
        // prefecture 12 with city 11 would both read 1211. The codes stay in reading order when
        // the grid is sorted.
        cityCodes_.push_back(text::PaddedWhole(c.prefecture, 2) + text::PaddedWhole(c.city, 3));
    }
    vaSpread1.setReDraw(true);
    // The sample serves the traffic step, which rentals skip.
    if (!rental) SAMPLE_SET(listing.sample);
    std::string count = std::to_string(vaSpread1.MaxRows());
    // Inserts the commas from the right: 1234567 becomes 1234,567 at position 4 and 1,234,567 at
    // position 1. The index is signed because it starts at 0 or below for up to three digits.
    for (int i = static_cast<int>(count.size()) - 3; i > 0; i -= 3) count.insert(static_cast<std::size_t>(i), ",");
    SetStatusText(count + "　件　のデータを呼び出しました。");
    unregistered_ = UnregisteredMessage(listing);
    // In folder mode the text is kept but not shown, as a message box would hold up the batch at
    // each file.
    if (!unregistered_.empty() && !folderMode()) forms::MsgBox(unregistered_, forms::vbInformation);
}

// Must run before any sorting, since column 12 is what both "読込順" and MAIN_CNV use to get back to
// the order of the source.
void KAN_WizPub2025::SET_ROW_NO() {
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) vaSpread1.SetText(12, r, std::to_string(r));
}

void KAN_WizPub2025::SAMPLE_SET(std::shared_ptr<exchange::clsPubFmt2025> record) {
    sample_ = std::move(record);
    SAMPLE_DISP(0);
}

// Picks the key columns for the chosen order, the most important first. Places sort by prefecture
// and city code before the address text, so a city's cases stay together. An unknown text falls
// back to the reading order.
void KAN_WizPub2025::JIREI_SORT() {
    if (vaSpread1.MaxRows() < 1) return;
    std::string order = reading::readerTrimmed(Combo1.text());
    std::vector<int> cols;
    if (order == "公示年順") cols = {2, 3, 4};
    else if (order == "事例番号順" || order == "宅地番号順") cols = {3, 4};
    else if (order == "評価員番号順") cols = {11, 3, 4};
    else if (order == "郵便番号順") cols = {7, 3, 4};
    else if (order == "所在及び地番順") cols = {13, 14, 8, 3, 4};
    else if (order == "区域区分順") cols = {10, 13, 14, 8, 3, 4};
    else if (order == "管理番号の番号のみ順") cols = {6, 5};
    else if (order == "事例番号の番号のみ順") cols = {4, 3};
    else cols = {12};
    vaSpread1.sortRows(1, vaSpread1.MaxRows(), cols, std::vector<bool>(cols.size(), false));
}

// Code 1 ticks all rows, 2 none, 3 those whose creator equals the name in the box and 4 the
// others. Names are compared exactly after trimming, so with an empty box code 3 ticks the rows
// that have no creator.
void KAN_WizPub2025::markRows(int how) {
    const std::string name = reading::readerTrimmed(ImText1[0].text());
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
        const std::string creator = reading::readerTrimmed(vaSpread1.GetText(9, r));
        bool on = how == 1;
        if (how == 3) on = creator == name;
        if (how == 4) on = creator != name;
        vaSpread1.SetText(1, r, on ? "1" : "0");
    }
}

// Collects the distinct city codes in the order the rows show them, whether ticked or not. Rows
// with a zero prefecture or city are passed over.
std::vector<std::string> KAN_WizPub2025::GET_KEN_SHI() const {
    std::vector<std::string> out;
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
        const double pref = dao::vbVal(vaSpread1.GetText(13, r)), city = dao::vbVal(vaSpread1.GetText(14, r));
        if (pref == 0 || city == 0) continue;
        const std::string code = text::PaddedWhole(pref, 2) + text::PaddedWhole(city, 3);
        if (std::find(out.begin(), out.end(), code) == out.end()) out.push_back(code);
    }
    return out;
}

void KAN_WizPub2025::openCityPicker() {
    if (vaSpread1.MaxRows() < 1) return;
    FrmKenShiSelect picker;
    picker.Load();
    picker.Disp(this, GET_KEN_SHI());
    picker.Unload();
}

void KAN_WizPub2025::gridClick(int col, int row) {
    KELMAR::ShiftClickTicks(vaSpread1, anchorRow_, col, row);
}

// List1 is shared by the prefecture and the appraiser field. listServes_ records which of them
// filled it last, so that listPicked puts the choice into the right one.
void KAN_WizPub2025::prefectureFocus() { listServes_ = ListPrefectures(*this, List1, ImNumber1[0]); }

void KAN_WizPub2025::nameFocus() { listServes_ = ListAppraisers(List1, ImNumber1[0]); }

void KAN_WizPub2025::listPicked() { TakeAppraiserPick(*this, List1, listServes_, ImNumber1[0], ImText1[0]); }

// --- STEP 4 ---

void KAN_WizPub2025::KOUTSU_KEY() {
    if (SSOption1[4].value()) trafficWord_ = "賃貸";
    else if (SSOption2[1].value()) trafficWord_ = "大規模";
    else if (SSOption2[2].value()) trafficWord_ = "ゴルフ場";
    else trafficWord_ = "一般";
}

// Rebuilds the assignment grid for the current target. The edits on screen are saved before
// KOUTSU_KEY changes the word, because afterwards they would go to the new target's section.
// Defaults come before the stored values, which replace them where a saved set exists.
void KAN_WizPub2025::KOUTSU_INIT() {
    KOUTSU_SAVE();
    KOUTSU_KEY();
    vaSpread2.setMaxRows(0);
    // With no transaction kind chosen the grid stays empty, and KOUTSU_SAVE writes nothing for an
    // empty grid.
    if (!SSOption1[0].value() && !SSOption1[12].value()) return;
    const int target = SSOption2[1].value() ? 1 : SSOption2[2].value() ? 2 : 0;
    const auto& items = trafficItems(target);
    vaSpread2.setMaxRows(static_cast<int>(items.size()));
    for (int r = 1; r <= vaSpread2.MaxRows(); ++r) vaSpread2.SetText(1, r, items[static_cast<std::size_t>(r - 1)].label);
    KOUTSU_ITEM_LIST();
    KOUTSU_DEFAULT();
    KOUTSU_LOAD();
}

// Offers the format's columns from the first to the last traffic entry, taken from the layout
// class so that the names match what SAMPLE_DISP looks up.
void KAN_WizPub2025::KOUTSU_ITEM_LIST() {
    clsPubFmt2025 layout;
    layout.InitClass(0, 3);
    const int first = layout.GetIndexFromLongName("[交通接近情報][最寄駅路線名]");
    const int last = layout.GetIndexFromLongName("[交通接近情報][接近条件その他距離3]");
    std::string list;  // an empty entry first
    // Each name is preceded by its tab, so names A and B give a blank entry, A and B; the blank
    // lets the user assign nothing. If the first column is not found at a positive index, the list
    // stays empty.
    for (int c = first; first > 0 && c <= last; ++c) list += "\t" + layout.LongName(c);
    vaSpread2.setCol(2);
    vaSpread2.setRow(-1);
    vaSpread2.setCellType(forms::CellTypeComboBox);
    vaSpread2.setTypeComboBoxList(list);
}

// Changes column 2 only, so callers who want fresh sample values call SAMPLE_DISP afterwards.
void KAN_WizPub2025::KOUTSU_DEFAULT() {
    const int target = SSOption2[1].value() ? 1 : SSOption2[2].value() ? 2 : 0;
    const auto& items = trafficItems(target);
    for (int r = 1; r <= vaSpread2.MaxRows() && r <= static_cast<int>(items.size()); ++r) {
        const char* source = items[static_cast<std::size_t>(r - 1)].source;
        vaSpread2.SetText(2, r, *source ? std::string("[交通接近情報]") + source : std::string());
    }
}

void KAN_WizPub2025::KOUTSU_LOAD() {
    const std::string file = trafficIni();
    const std::string section = std::string(kImportSection) + trafficWord_;
    // SaveFlg tells a saved set from none at all. Once it is there, empty entries are taken over
    // too, so an item the user blanked does not fall back to its default.
    if (!QvGlobal::FileExists(file) || QvGlobal::ReadIni(section, "SaveFlg", file).empty()) return;
    for (int r = 1; r <= vaSpread2.MaxRows(); ++r) vaSpread2.SetText(2, r, QvGlobal::ReadIni(section, vaSpread2.GetText(1, r), file));
}

void KAN_WizPub2025::KOUTSU_SAVE() {
    if (trafficWord_.empty() || vaSpread2.MaxRows() == 0) return;
    std::error_code ec;
    // If the valuation folder is missing, the assignment is dropped without a message.
    if (!fs::is_directory(valuationFolder(), ec)) return;
    const std::string file = trafficIni();
    const std::string section = std::string(kImportSection) + trafficWord_;
    QvGlobal::WriteIni(section, "SaveFlg", file, "OK");
    for (int r = 1; r <= vaSpread2.MaxRows(); ++r) QvGlobal::WriteIni(section, vaSpread2.GetText(1, r), file, vaSpread2.GetText(2, r));
}

// Shows what the sample record holds in the assigned columns. Row 0 refreshes the whole grid and
// any other value just that row, so 5 runs the loop once. Without a sample or an assignment the
// cell is blanked, which also removes an older value.
void KAN_WizPub2025::SAMPLE_DISP(int row) {
    for (int r = row == 0 ? 1 : row; r <= (row == 0 ? vaSpread2.MaxRows() : row); ++r) {
        const std::string source = vaSpread2.GetText(2, r);
        std::string v;
        if (!source.empty() && sample_) {
            const dao::Variant x = sample_->COLDATA(source);
            v = x.isText() ? x.text() : x.isNull() || x.isEmpty() ? std::string() : generalNumber(x.toDouble());
        }
        vaSpread2.SetText(3, r, v);
    }
}

// --- the run ---

void KAN_WizPub2025::MAIN_BAN() {
    ticked_ = 0;
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
        if (dao::vbVal(vaSpread1.GetText(1, r)) != 0) ++ticked_;
}

// Runs all sources in turn. MAIN_CNV's return value is not used here; stopAll_ is what ends the
// loop after an error, a stop or a cancelled question.
void KAN_WizPub2025::runJob() {
    stopAll_ = false;
    failed_ = false;
    storedTotal_ = 0;
    keptSources_.clear();
    // This list is not a member of the wizard, so entries from an earlier run would show up in the
    // new closing message.
    reading::passedOver().clear();
    const std::string pattern = SOURCE_PATTERN();
    if (folderMode()) {
        const std::string ask = "【一括取込】\r\n指定した場所の" + pattern + "が全て取り込まれます。\r\nよろしいですか？";
        if (forms::MsgBox(ask, forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbOK) {
            requestStop();
            return;
        }
    }
    // Reset once before the loop and not per file, so that an answer kept there carries over to
    // the later sources.
    core::session().OverwriteChoice = 0;
    core::session().ConfirmChoice = 0;
    const int count = SOURCE_COUNT();
    for (int n = 1; n <= count && !stopAll_; ++n) {
        currentSource_ = SOURCE_FILE(n);
        // The first source keeps the list as it stands, with the user's ticks in file mode. Each
        // later one replaces the list and is ticked in full.
        if (n > 1) {
            LOAD_DATA(currentSource_);
            markRows(1);
        }
        // The full import is the one kind that removes its source, so the question comes for it
        // alone. It is asked once for the run, and in folder mode it names the pattern in place of
        // a file.
        if (n == 1 && SSOption1[0].value()) {
            const std::string name = folderMode() ? pattern : currentSource_;
            if (forms::MsgBox("完了したら読込元ファイル<" + name + ">は削除します。よろしいですか？", forms::vbOKCancel | forms::vbQuestion) !=
                forms::vbOK) {
                requestStop();
                return;
            }
        }
        MAIN_CNV();
    }
    if (storedTotal_ > 0) noteWritten(std::to_string(storedTotal_) + "件の事例（" + valuationFolder() + "）");
}

// What stays of the sources and the cases passed over, after the closing message's first line.
std::string KAN_WizPub2025::sourcesKeptText() const {
    std::string text;
    // The question before the run said the source would go: where it stays, the message says why.
    for (const auto& [kept, stored] : keptSources_)
        text += stored ? "\r\n\r\n読込元ファイル<" + kept + ">をごみ箱に移動できなかったため、削除していません。"
                       : "\r\n\r\n取り込まなかった事例があるため、読込元ファイル<" + kept + ">は削除していません。";
    if (const std::string note = reading::PassedOverNote(); !note.empty()) text += "\r\n\r\n" + note;
    return text;
}

std::string KAN_WizPub2025::nothingDoneMessage() const { return "取り込んだ事例はありません。" + sourcesKeptText(); }

std::string KAN_WizPub2025::doneMessage() const {
    std::string done = "完了しました。" + sourcesKeptText();
    if (updateKind())
        done += "\r\n\r\n※ 公的フォーマット取り込み後、事例カードのデータ一覧にて、\r\n[時点修正変換]を行ってください。\r\n\r\n"
                "※ 事例の管理番号を、属性情報の管理番号に置き換える場合は、\r\n[管理番号置換]ボタンを押してください。\r\n";
    return done;
}

void KAN_WizPub2025::afterJob() {
    // The button appears only after an update run that neither stopped nor failed.
    if (!updateKind() || stopRequested() || runFailed()) return;
    cmdKeyChange.setVisible(true);
    cmdKeyChange.setEnabled(static_cast<bool>(KeyChanger));
}

bool KAN_WizPub2025::BREAK_CHECK() {
    // CheckStop may put a question to the user, so the commit has to come first; otherwise the
    // work would stay uncommitted while the question is open.
    if (stopRequested()) reading::commitBeforeQuestion();
    return CheckStop();
}

// Imports the ticked rows of the source now in the list. Ticks and kind are tested again here
// because not every route through the steps checks them: the rental route passes by the step that
// counts ticks.
bool KAN_WizPub2025::MAIN_CNV() {
    MAIN_BAN();
    if (ticked_ == 0) {
        noteFailure("取り込みたい事例にチェックして下さい！");
        stopAll_ = true;
        return false;
    }
    LOAD_CHEK();
    if (kind_ == 0) {
        noteFailure("読み込みたい事例を、STEP 2 事例種類を選択して下さい！");
        stopAll_ = true;
        return false;
    }
    // The import receives the grid together with the text it was read from, so the rows go back to
    // the order of that text. JIREI_SORT restores the chosen order afterwards.
    vaSpread1.sortRows(1, vaSpread1.MaxRows(), {12}, {false});
    bool ok = false;
    if (kind_ == 1) {
        SetStatusText("ただいま、取引事例（宅地）読込中・・");
        ImportRun run;
        run.list = &vaSpread1;
        run.textPath = textFile_;
        run.sourcePath = currentSource_;
        // Mode 0 is the full import and 1 the update; the same value decides below whether the
        // source goes to the recycle bin.
        run.mode = SSOption1[0].value() ? 0 : 1;
        run.options.directionCut = Check1[0].checked();
        run.options.chomeDigits = Check1[1].checked();
        run.options.routePriceToLevel = Check1[11].checked();
        run.options.levelRate = Check1[15].checked();
        run.options.rate = ImNumber1[15].value();
        for (int r = 1; r <= vaSpread2.MaxRows(); ++r) run.options.traffic.emplace_back(vaSpread2.GetText(1, r), vaSpread2.GetText(2, r));
        run.tickedCount = ticked_;
        run.status = [this](const std::string& t) { SetStatusText(t); };
        run.progress = [this](int value, int max) {
            // A maximum of 0 becomes 1, so the meter does not get an empty range.
            CSMeter1.setRange(0, max > 0 ? max : 1);
            CSMeter1.setValue(value);
        };
        run.stop = [this] {
            // Events are handled first so that a click on Stop during the import has registered by
            // the time it is tested.
            forms::DoEvents();
            return BREAK_CHECK();
        };
        // The target chosen in STEP 1 decides both the import function and the database it writes
        // to; with neither special target on, the general one is used.
        const ImportResult result = SSOption2[1].value()   ? JIREI_T02(valuationFolder(), "SO_T02.MDB", run)
                                    : SSOption2[2].value() ? JIREI_T03(valuationFolder(), "SO_T03.MDB", run)
                                                           : JIREI_T01(valuationFolder(), "SO_T01.MDB", run);
        ok = runEnded(result, run.mode == 0);
    }
    if (kind_ == 5) {
        if (!SHUBETU_CHECK()) {
            requestStop();
            stopAll_ = true;
            // Cancelling leaves before the sort at the end of the method, so the shown order is
            // restored here.
            JIREI_SORT();
            return false;
        }
        SetStatusText("ただいま、賃貸事例読込中・・");
        ImportRun run;
        run.list = &vaSpread1;
        run.textPath = textFile_;
        run.sourcePath = currentSource_;
        run.tickedCount = ticked_;
        run.status = [this](const std::string& t) { SetStatusText(t); };
        run.progress = [this](int value, int max) {
            CSMeter1.setRange(0, max > 0 ? max : 1);
            CSMeter1.setValue(value);
        };
        run.stop = [this] {
            forms::DoEvents();
            return BREAK_CHECK();
        };
        const ImportResult result = JIREI_S05(valuationFolder(), "SO_S05.MDB", run);
        // Rental sources stay where they are, hence the false.
        ok = runEnded(result, false);
    }
    JIREI_SORT();
    SetStatusText("終了しました。");
    return ok;
}

// Turns the result of one source into the state of the run. Error and failure return false and set
// failed_; a stop returns true but still sets stopAll_.
bool KAN_WizPub2025::runEnded(const ImportResult& result, bool sourceToTrash) {
    // Added before the error branch, whose message gives the total including this source.
    storedTotal_ += result.stored;
    if (result.error) {
        // A case that could not be stored ends the whole run, later files included: the message
        // names it and the cause and says how many cases the run stored.
        std::string text = core::StoppedRunText(*result.error, storedTotal_, "事例");
        if (sourceToTrash) text += "\r\n読込元ファイルは削除していません。";
        if (const std::string note = reading::PassedOverNote(); !note.empty()) text += "\r\n\r\n" + note;
        noteFailure(text);
        stopAll_ = true;
        failed_ = true;
        return false;
    }
    if (!result.failure.empty()) {
        noteFailure(result.failure);
        stopAll_ = true;
        failed_ = true;
        return false;
    }
    // A confirmed stop or a cancelled question ends the whole run, later files included.
    if (result.stopped) {
        stopAll_ = true;
        requestStop();
    } else if (sourceToTrash && !result.sourceTrashed) {
        // Remembered for the closing message, since the user was told at the start that the file
        // would go.
        keptSources_.emplace_back(currentSource_, result.everyTickedStored);
    }
    return true;
}

// Builds the list the land kind dialog is given: ticked rows A and x, B and y, and A and x again
// yield "A:x,B:y". Rows whose code CheckLandKindCode answers with 0, or that lack a code or a
// name, are left out.
std::string KAN_WizPub2025::GET_SHUBETU_LIST() const {
    std::string pairs;
    std::vector<std::string> seen;
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
        if (dao::vbVal(vaSpread1.GetText(1, r)) == 0) continue;
        const std::string code = reading::readerTrimmed(vaSpread1.GetText(15, r));
        const std::string name = reading::readerTrimmed(vaSpread1.GetText(16, r));
        if (KELMAR::CheckLandKindCode(code, "賃貸") == 0) continue;
        if (code.empty() || name.empty()) continue;
        const std::string pair = code + ":" + name;
        if (std::find(seen.begin(), seen.end(), pair) != seen.end()) continue;
        seen.push_back(pair);
        if (!pairs.empty()) pairs += ",";
        pairs += pair;
    }
    return pairs;
}

bool KAN_WizPub2025::SHUBETU_CHECK() {
    const std::string pairs = GET_SHUBETU_LIST();
    // With no pair to settle there is no dialog, and the import may go on.
    if (pairs.empty()) return true;
    KAN_SHUBETU dialog;
    const bool confirmed = dialog.Disp("", "賃貸", pairs);
    dialog.Unload();
    return confirmed;
}

// Saves the settings and releases what Prepare and the listing set up. The controls are read here,
// so this has to run while they still hold their values.
void KAN_WizPub2025::unloadWizard() {
    pub_.reset();
    // A failure to store the path must not keep the remaining settings from being saved or the
    // work files from being removed.
    try {
        SOURCE_SAVE();
    } catch (const std::exception&) {
    }
    MduWnd::SaveWindowPos(*this);
    const std::string ini = importOptionsIni();
    for (int i : {1, 0, 11, 15}) QvGlobal::WriteIni(kImportSection, "Check1(" + std::to_string(i) + ")", ini, std::to_string(Check1[i].value()));
    QvGlobal::WriteIni(kImportSection, "ImNumber1(15)", ini, generalNumber(ImNumber1[15].value()));
    // Runs before the clean-up of the valuation folder and stores the assignment last edited,
    // which no change of target has saved yet.
    KOUTSU_SAVE();
    sample_.reset();
    KELMAR::CleanWorkFiles(valuationFolder(), true);
    std::error_code ec;
    // The error code keeps a file still in use from throwing out of the unload; whatever cannot be
    // deleted stays behind.
    fs::remove_all(workFolder(), ec);  // lets go: the wizard's own work folder
}

}  // namespace exchange::pubformat::ui
