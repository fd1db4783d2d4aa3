/*
 * Shows the system settings of the open valuation file as groups of option buttons plus three text
 * settings, and moves them between the screen, a settings database and a text file. The table in
 * groups() drives it: a choice's number is the index of its button, the key of its stored row and
 * its place in the export. Disp loads the form, where formLoad makes sure the database exists, and
 * the first activation reads it through DATA_GET. Changes then live on the screen until DATA_PUT
 * writes them, at the latest in formUnload, which afterwards reloads the program's settings. The
 * work on databases also moves CurrentMdbPath, which is shared with the rest of the program.
 */
#include "app/SO_SET_01.h"
#include "app/backup/SO_SET_01_EXP.h"

#include "app/SO_SET_01_KAKAKU.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/base/context.h"
#include "core/base/file_ops.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/general.h"
#include "core/base/window_pos.h"
#include "core/common/cls_text_file.h"
#include "core/db/kelmar_db.h"
#include "core/db/work_files.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/shell/safe_file.h"
#include "platform/text/cp932.h"
#include "store/file_settings_store.h"
#include "store/settings_defaults.h"
#include "platform/shell/read_file.h"
#include "platform/shell/replacement.h"

namespace {

// 12632256 is &HC0C0C0, equal parts of blue, green and red, so a chosen button is backed in grey.
constexpr forms::Color kChosenColour = 12632256;
constexpr forms::Color kExcelGreen = 0xCCF0CC;  // a light green (&HBBGGRR)
// Choice numbers run from 0 to 88 without a gap, and the database loops index Option1 by each of
// them. A number below this count that has no choice in groups() would leave those loops without a
// button.
constexpr int kOptionCount = 89;

// The value is the choice's permanent number, not its position in the group. It is the 値番号 of the
// stored row, so renumbering a choice would give existing files another meaning.
struct Choice {
    int value;
    const char* caption;
};
// One frame on the screen. Its choices exclude each other, so at most one of their stored rows
// holds 1.
struct Group {
    const char* caption;
    std::vector<Choice> choices;
};

// The order here is display order only and may change freely, since nothing is stored by position:
// 27 stands beside 18 to 20, and 69 beside 21 to 23. A new choice takes a number not yet used, and
// then kOptionCount and both text-file methods have to follow. The table is built at the first
// call and kept, so the returned reference stays valid.
const std::vector<Group>& groups() {
    static const std::vector<Group> g = {
        {"時点修正内訳", {{0, "和"}, {1, "積(整数)"}, {2, "積(小数点)"}}},
        {"個別的要因の標準化補正内訳", {{3, "和"}, {4, "積(整数)"}, {5, "積(小数点)"}}},
        {"地域格差内訳", {{6, "和"}, {7, "積(整数)"}, {8, "積(小数点)"}}},
        {"個性率の内訳", {{9, "和"}, {10, "積(整数)"}, {11, "積(小数点)"}}},
        {"比準の査定価格", {{12, "上３桁表示"}, {13, "1円未満は四捨五入"}}},
        {"基準地番号", {{14, "（県）"}, {15, "（都）"}, {16, "（府）"}, {17, "（道）"}}},
        {"（Ａ）鑑定評価の場合　借地権割合",
         {{18, "小数点第1位（四捨五入）"}, {19, "整数（切り捨て）"}, {20, "手入力"}, {27, "整数（四捨五入）"}}},
        {"鑑定評価額の総額", {{21, "上３桁表示(四捨五入)"}, {22, "千円未満切り捨て"}, {23, "手入力"}, {69, "価格帯設定"}}},
        {"鑑定評価額の単価",
         {{24, "上３桁表示(四捨五入)"}, {25, "千円未満切り捨て"}, {26, "手入力"}, {66, "価格帯設定"},
          {87, "千円単位四捨五入"}}},
        {"収益価格(直接法)", {{28, "単価を還元利回りで割る"}, {29, "総額から単価を求める"}}},
        {"収益価格(借地権)の還元利回り", {{30, "更地と同じ値にする"}, {31, "手入力する"}}},
        {"収益価格(直接法)建物等の初期投資額", {{32, "上3桁自動計算"}, {33, "手入力する"}, {58, "整数（四捨五入）"}}},
        {"収益価格(直接法)公租公課", {{34, "百円未満切り捨て"}, {35, "手入力する"}, {59, "整数（四捨五入）"}}},
        {"評価書の条件格差及び変動率の±記号", {{36, "＋記号印刷する"}, {37, "＋記号印刷しない"}}},
        {"評価書の取引時点及び地価変動率の和暦", {{38, "印刷する"}, {39, "印刷しない"}}},
        {"評価額計算式のフォント", {{40, "明朝体"}, {41, "ゴシック体"}}},
        {"地域要因一覧補正入力", {{42, "事例カードの内容を随時表示する"}, {43, "標準化補正後のデータ表示（手入力）"}}},
        {"事例カード時点修正率", {{44, "手入力"}, {45, "自動計算"}}},
        {"データ項目のフォント", {{46, "明朝体"}, {47, "ゴシック体"}}},
        {"直接法(AS-2-2)未収入期間考慮修正率の印刷", {{48, "率で印刷する"}, {49, "％で印刷する"}}},
        {"一般の標準地（対象地）の画地条件等の間口奥行", {{50, "小数点1位"}, {51, "小数点2位"}}},
        {"標準宅地調書（商業地）商業中心への接近性", {{52, "駅名入力"}, {53, "フリー入力"}}},
        {"事例カード等の一覧表示", {{54, "表示する"}, {55, "表示しない"}}},
        {"標準地番号印字位置", {{56, "左寄せ"}, {57, "センタリング"}}},
        {"事例カード時点修正率計算方法",
         {{60, "月数は日まで考慮（地価公示仕様）"},
          {61, "月数は月まで(日を考慮しない)　　　　（注意）公示から取り込んだ事例は、時点修正を再計算する必要有り"}}},
        {"積算価格⑰再調達原価", {{62, "⑮有効宅地化率で除した価格×地域格差"}, {63, "③素地の取得価格からｴｸｾﾙ計算"}}},
        {"直接法計算方法", {{64, "地価公示仕様"}, {65, "税務署エクセル仕様"}}},
        {"比準の取引価格の印刷", {{67, "地価公示仕様"}, {68, "上段：総額を印刷"}, {86, "上段：総額を印刷（借地権のみ）"}}},
        {"直接法-公租公課(建物)印刷", {{70, "地価公示仕様（率）"}, {71, "％表示"}}},
        {"直接法-未収入期間を考慮した修正率", {{72, "地価公示仕様（率）"}, {73, "％表示"}}},
        {"直接法-元利逓増償還率", {{74, "地価公示仕様（率）"}, {75, "％表示"}}},
        {"表紙-不動産鑑定業者の名称", {{76, "２行書き"}, {77, "1行書き"}}},
        {"借地権としての評価条件", {{78, "【調査報告】の時"}, {79, "常に出す"}}},
        {"借地権-鑑定評価額-個性率の内訳欄", {{80, "斜線にする(国税庁)"}, {81, "入力可能とする（東京国税庁）"}}},
        {"(I)借地権価格の単価",
         {{82, "上３桁表示(四捨五入)"}, {83, "千円未満切り捨て"}, {84, "借地権価格の単価を手入力"}, {85, "価格帯設定"},
          {88, "千円単位四捨五入"}}},
    };
    return g;
}

// The groups set mainly for the tax office's workbooks: those whose choice the workbook presets
// (Excel and its Tokyo variant) make differently from the land-price publication preset.
bool excelGroup(const Group& group) {
    // The three styles are compared with the same second argument, so a difference can come only
    // from the style. One differing choice in either workbook style is enough to mark the whole
    // group.
    SOU_SOUZO::SettingsStyle land, excel, tokyo;
    excel.landPricePublication = tokyo.landPricePublication = false;
    tokyo.tokyoBureau = true;
    const auto a = SOU_SOUZO::defaultOptionValues(land, 0);
    const auto b = SOU_SOUZO::defaultOptionValues(excel, 0);
    const auto c = SOU_SOUZO::defaultOptionValues(tokyo, 0);
    for (const Choice& ch : group.choices)
        if (a[ch.value] != b[ch.value] || a[ch.value] != c[ch.value]) return true;
    return false;
}

// The folder is the file number padded to four digits under the valuation root: file 7 gives
// "0007", while 12345 keeps its five digits.
std::string settingsFileFolder() {
    char num[16];
    std::snprintf(num, sizeof num, "%04d", core::openFile().CurrentFileNumber);
    return QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + num;
}

// An empty path stands for the open file's own settings, which is why the callers pass "" for it.
// Another path, such as that of the master defaults, is used as given.
std::string settingsPathOr(const std::string& path) { return path.empty() ? settingsFileFolder() + "/SO_SET01.MDB" : path; }

std::string masterSettingsPath() {
    return QvGlobal::AddPathSeparator(core::folders().MasterFolder) + "SO_SET01.MDB";
}

// Writes one value under page 1 and number n, editing the row if the key exists and adding it
// otherwise, so repeated saves do not pile up rows. Seek works on the table's current index, so
// the recordset must have been opened with IDX1. It serves both the number table and the text
// table, whose key and value columns have the same names.
void putValue(dao::Recordset& rs, int n, const dao::Variant& value) {
    rs.Seek("=", {1, n});
    if (rs.NoMatch()) {
        rs.AddNew();
        rs["頁番号"] = 1;
        rs["値番号"] = n;
    } else {
        rs.Edit();
    }
    rs["値"] = value;
    rs.Update();
}

// A text item of a comma-separated record: quoted, a quote inside doubled.
std::string quoted(const std::string& text) {
    // For example, a"b becomes "a""b", and an empty text becomes "", which still holds its place
    // in the record.
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

// The controls are built here and not at load, so they exist before formLoad fills the lists and
// DATA_GET sets the buttons.
SO_SET_01::SO_SET_01() : Form("SO_SET_01", "システム設定表") {
    setMdiChild(true);
    setSize(15000, 10500);
    setWindowState(2);  // opens maximised
    auto& tb = SSActiveToolBars1;
    // The ids are matched as whole texts in ToolCommand. Changing one here without changing it
    // there leaves the tool without an action.
    tb.addTool("ID_戻る", "戻る");
    tb.addTool("ID_一括Excel仕様", "H25一括Excel仕様(計算式有り)");
    tb.addTool("ID_一括Excel仕様(東京国税局)", "H25一括Excel仕様(東京国税局・計算式無し)");
    tb.addTool("ID_一括地価公示仕様", "一括地価公示仕様");
    tb.addTool("ID_SET_DEFAULT", "初期値に設定");
    tb.addTool("ID_LOAD_DEFAULT", "初期値を読込");
    tb.addTool("ID_価格帯設定", "価格帯設定");
    tb.addTool("ID_ファイル複写", "ファイル複写");
    tb.addTool("ID_ファイル復元", "ファイル復元");
    tb.addBand("ToolBar1", {"ID_戻る", "", "ID_一括Excel仕様", "ID_一括Excel仕様(東京国税局)", "ID_一括地価公示仕様", "",
                            "ID_SET_DEFAULT", "ID_LOAD_DEFAULT", "", "ID_価格帯設定", "", "ID_ファイル複写",
                            "ID_ファイル復元"});
    tb.onCommand = [this](const std::string& id) { ToolCommand(id); };

    buildGroups();
    onLoad = [this] { formLoad(); };
    onActivate = [this] { formActivate(); };
    onUnload = [this] { formUnload(); };
}

// Lays out one frame per group inside the scroll panel, with the buttons in a row and any extra
// controls in a second row. Frames are numbered by position, buttons by choice number.
void SO_SET_01::buildGroups() {
    forms::LayoutItem scroll;
    scroll.control = &SSScroll1;
    row(std::vector<forms::LayoutItem>{scroll}, nullptr, true);
    int g = 0;
    for (const Group& group : groups()) {
        auto& frame = Frame1.add(g);
        frame.setCaption(group.caption);
        frame.setParent(&SSScroll1);
        if (excelGroup(group)) frame.setBackColor(kExcelGreen);
        std::vector<forms::LayoutItem> items;
        for (const Choice& c : group.choices) {
            auto& o = Option1.add(c.value);
            o.setCaption(c.caption);
            // The frame as parent is what binds these buttons into one exclusive set. Placed
            // directly on the scroll panel, choices of different groups would switch each other
            // off.
            o.setParent(&frame);
            forms::LayoutItem item;
            item.control = &o;
            items.push_back(item);
        }
        items.push_back(forms::stretch());
        row(items, &frame);
        // The two groups with a combo box are recognised by their caption, so a caption reworded
        // in groups() must be reworded here too, or its combo box gets no place in a frame.
        if (std::string(group.caption) == "地域要因一覧補正入力") {
            auto& l = Label1.add(0);
            l.setCaption("採用比準表名：");
            auto& note = Label1.add(1);
            note.setCaption("※規 定 値 は 「 標準 」 で す 。");
            for (forms::Control* c : std::initializer_list<forms::Control*>{&l, &CboHijun, &note}) c->setParent(&frame);
            row({&l, &CboHijun, &note, forms::stretch()}, &frame);
        } else if (std::string(group.caption) == "(I)借地権価格の単価") {
            auto& l = Label1.add(2);
            l.setCaption("元となる価格");
            l.setParent(&frame);
            CboMotoKakaku.setParent(&frame);
            row({&l, &CboMotoKakaku, forms::stretch()}, &frame);
        }
        row({&frame}, &SSScroll1);
        ++g;
    }
    // After the loop g equals the number of groups, so this last frame takes the next free index.
    auto& free = Frame1.add(g);
    free.setCaption("賃貸事例カードの地図複製利用許諾申請番号");
    free.setParent(&SSScroll1);
    ImText1.add(0).setParent(&free);
    row({&ImText1[0], forms::stretch()}, &free);
    row({&free}, &SSScroll1);
    Label1.add(3).setCaption("価格の丸めは、メニューバーの［価格帯設定］にて行ってください。");
    Label1.add(4).setCaption("※緑色は、主に税務署のｴｸｾﾙに出力する仕様設定です。");
    Label1[4].setBackColor(kExcelGreen);
    for (int i : {3, 4}) {
        Label1[i].setParent(&SSScroll1);
        row({&Label1[i], forms::stretch()}, &SSScroll1);
    }
    // One handler serves all buttons. It repaints them all, because choosing one also clears
    // another in its group.
    Option1.onClick([this](int n) {
        PaintChoices();
        // 66, 69 and 85 are the choices captioned 価格帯設定, and picking one leads straight to the
        // price-band screen. The loading check keeps that screen from opening when a stored or
        // imported choice is merely being put back.
        if (!isLoading() && (n == 66 || n == 69 || n == 85)) OpenPriceBands();
    });
}

// Load runs formLoad, whose result in unreadable_ decides whether the screen is shown at all.
void SO_SET_01::Disp() {
    Load();
    // Said once at the opening: a screen of settings it could not read would show and store defaults.
    if (unreadable_) {
        Abandon();
        return;
    }
    Show();
}

void SO_SET_01::formLoad() {
    KELMAR::DisableNumberSpins(*this);
    // Cleared at each load, so a screen that is loaded again also reads its settings again at its
    // first activation.
    activated_ = false;
    unreadable_ = false;
    auto& o = core::openFile();
    o.CurrentMdbPath = settingsFileFolder() + "/SO_SET01.MDB";
    if (QvGlobal::FileExists(o.CurrentMdbPath)) {
        dao::Database db;
        if (!KELMAR::OpenDatabase(db, o.CurrentMdbPath)) {
            unreadable_ = true;
            return;
        }
        // An existing file is brought up to date before it is read, so that tables it lacks are
        // there for later use.
        SOU_SOUZO::AddMissingSettingsGridTables(db);
        KELMAR::CloseDatabase(db);
    } else {
        dao::Database db = SOU_SOUZO::CreateSettingsDatabase(o.CurrentMdbPath);
        // A new file gets the land-price publication preset, as a newly opened file would.
        SOU_SOUZO::WriteDefaultSettings(db, SOU_SOUZO::SettingsStyle{}, SOU_SOUZO::CurrentPrefectureCode());
        KELMAR::CloseDatabase(db);
    }
    fillLists();
}

// Fills both combo boxes at load, before DATA_GET looks up the stored texts among their entries.
// Reversed, there would be no entries to select.
void SO_SET_01::fillLists() {
    CboHijun.Clear();
    // The blank first entry lets the user choose no table, and it is all the list holds when the
    // file has no SO_HJN.MDB.
    CboHijun.AddItem("");
    const std::string hjn = settingsFileFolder() + "/SO_HJN.MDB";
    if (QvGlobal::FileExists(hjn)) {
        dao::Database db;
        if (KELMAR::OpenDatabase(db, hjn)) {
            try {
                // GROUP BY gives each table name once, however many rows carry it. If the query
                // fails, the list keeps what it has so far and the database is still closed below.
                auto rs = db.openRecordset(
                    "SELECT 比準表名 FROM 主テーブル WHERE 比準表名 IS NOT NULL AND 比準表名 <> '' "
                    "GROUP BY 比準表名 ORDER BY 比準表名");
                for (; !rs.Eof(); rs.MoveNext()) CboHijun.AddItem(KELMAR::NullToTrimmedText(rs["比準表名"]));
            } catch (const std::exception&) {
            }
            KELMAR::CloseDatabase(db);
        }
    }
    CboMotoKakaku.Clear();
    CboMotoKakaku.AddItem("標準価格");
    CboMotoKakaku.AddItem("１㎡価格");
    // The first entry stands as the default until DATA_GET finds a stored text that is not empty.
    CboMotoKakaku.setListIndex(0);
}

void SO_SET_01::formActivate() {
    // Activation comes again whenever the user returns to this window. Reading the file then would
    // overwrite choices made on the screen but not yet saved, so it is done once per load.
    if (activated_) return;
    activated_ = true;
    DATA_GET("");
}

// Puts the settings of the given database on the screen without writing anything. Called with the
// master path it replaces what is shown, and the open file takes it over only at the next
// DATA_PUT("").
void SO_SET_01::DATA_GET(const std::string& path) {
    const std::string file = settingsPathOr(path);
    core::openFile().CurrentMdbPath = file;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, file)) return;
    {
        // The form counts as loading while this object lives, which keeps the click handler from
        // opening the price bands. The block also ends the recordsets before the database is
        // closed.
        Form::Loading loading(*this);
        auto rs = db.openTable("実数テーブル", "IDX1");
        for (int n = 0; n < kOptionCount; ++n) {
            rs.Seek("=", {1, n});
            // A number with no stored row leaves its button as it is, so a file written before a
            // choice existed can still be read.
            if (rs.NoMatch()) continue;
            // Say 0, 1 and 2 are stored as 0, 1, 0 while button 0 is chosen on the screen. Then 0
            // is switched off, 1 is switched on, and 2 is already off and left alone.
            const bool on = rs["値"].toDouble() == 1;
            // Option buttons of a group exclude each other: only a chosen one is set.
            if (on)
                Option1[n].setValue(true);
            else if (Option1[n].value())
                Option1[n].setValue(false);
        }
        // The text table may be absent in the file being read. The text settings then keep their
        // present state.
        if (db.hasTable("文字テーブル")) {
            auto ts = db.openTable("文字テーブル", "IDX1");
            ts.Seek("=", {1, 0});
            if (!ts.NoMatch()) ImText1[0].setText(KELMAR::NullToTrimmedText(ts["値"]));
            ts.Seek("=", {1, 100});
            if (!ts.NoMatch()) {
                const std::string t = KELMAR::NullToTrimmedText(ts["値"]);
                // An empty text is not looked up, so the combo box keeps its current entry.
                if (!t.empty()) QvGlobal::SelectComboText(CboHijun, t);
            }
            ts.Seek("=", {1, 101});
            if (!ts.NoMatch()) {
                const std::string t = KELMAR::NullToTrimmedText(ts["値"]);
                if (!t.empty()) QvGlobal::SelectComboText(CboMotoKakaku, t);
            }
        }
    }
    KELMAR::CloseDatabase(db);
    // Colours are set once more from the final values, so they do not depend on which buttons
    // reported a click during the reading.
    PaintChoices();
}

// Stores the whole screen, unchosen buttons included as 0, so that an earlier 1 in the same group
// does not survive beside the new choice.
void SO_SET_01::DATA_PUT(const std::string& path) {
    const std::string file = settingsPathOr(path);
    core::openFile().CurrentMdbPath = file;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, file)) return;
    // Comes before the transaction, because both tables opened below must exist, including in a
    // file that DATA_GET accepted without its text table.
    SOU_SOUZO::AddMissingSettingsTables(db);
    // All choices and texts go in together or not at all. A failure half way would otherwise leave
    // a group with two choices set or none.
    db.beginTrans();
    try {
        auto rs = db.openTable("実数テーブル", "IDX1");
        for (int n = 0; n < kOptionCount; ++n) putValue(rs, n, Option1[n].value() ? 1.0 : 0.0);
        auto ts = db.openTable("文字テーブル", "IDX1");
        putValue(ts, 0, ImText1[0].text());
        putValue(ts, 100, CboHijun.text());
        putValue(ts, 101, CboMotoKakaku.text());
        db.commitTrans();
    } catch (...) {
        // Undone and closed first, then passed on, so the caller learns of the failure and the
        // database is not left open.
        db.rollback();
        KELMAR::CloseDatabase(db);
        throw;
    }
    KELMAR::CloseDatabase(db);
}

// Writes two records: the tag with a 1, then choices 0 to 86, the three texts, and choices 87 and
// 88, which makes 87 + 3 + 2 = 92 items. DATA_GET_TXT reads by position, so the order here and
// there must change together.
void SO_SET_01::DATA_PUT_TXT(const std::string& folder) {
    if (folder.empty()) return;
    if (!QvGlobal::FolderExists(folder)) {
        forms::MsgBox("[" + folder + "]が存在しません！", forms::vbExclamation);
        return;
    }
    if (!KELMAR::PrepareWorkFolder("")) return;  // lets go: the program's work folder (TMP)
    std::string text = quoted(kTextTag) + ",1\r\n";
    for (int n = 0; n <= 86; ++n) text += (Option1[n].value() ? "1," : "0,");
    text += quoted(ImText1[0].text()) + "," + quoted(CboHijun.text()) + "," + quoted(CboMotoKakaku.text()) + ",";
    // 87 and 88 follow the texts instead of 86. In that place they leave the positions of the
    // earlier items unchanged, and a reader can skip them by the tag.
    text += std::string(Option1[87].value() ? "1" : "0") + "," + (Option1[88].value() ? "1" : "0") + ",\r\n";
    // The previous text stays until the new one stands whole and read back.
    if (shell::replaceFile(QvGlobal::AddPathSeparator(folder) + "SO_SET01.TXT", text::toCp932(text)) != 0)
        throw forms::NumberedError(75, "パス/ファイル アクセス エラーです。");
}

// Reads the text file onto the screen only; the database gets the values when the screen is next
// stored. A missing or unreadable file leaves the screen unchanged.
void SO_SET_01::DATA_GET_TXT(const std::string& folder) {
    if (!KELMAR::PrepareWorkFolder("")) return;  // lets go: the program's work folder (TMP)
    const std::string source = QvGlobal::AddPathSeparator(folder) + "SO_SET01.TXT";
    if (folder.empty() || !QvGlobal::FileExists(source)) return;
    std::string bytes;
    if (!shell::readWholeFile(source, bytes)) return;
    std::string all = text::fromCp932(bytes);
    // Records end with CR LF; the items follow one another across records, as the exported file is
    // written item after item.
    std::vector<std::string> items;
    std::istringstream lines(all);
    std::string line;
    while (std::getline(lines, line)) {
        // getline cuts at LF and leaves the CR of a CR LF ending, which would otherwise stick to
        // the last item of the record.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        for (auto& item : core::ClsTextFile::SplitLine(line)) items.push_back(item);
    }
    std::size_t at = 0;
    // Hands out the items in order and gives an empty text once they run out, so a short file does
    // not read past the end.
    auto next = [&]() -> std::string { return at < items.size() ? items[at++] : std::string(); };
    const std::string tag = next();
    next();  // the count
    // Lives to the end of the method, so an imported 66, 69 or 85 does not open the price-band
    // screen.
    Form::Loading loading(*this);
    auto setChoice = [&](int n, const std::string& item) {
        const bool on = QvGlobal::LeadingNumber(item) == 1;
        if (on)
            Option1[n].setValue(true);
        else if (Option1[n].value())
            Option1[n].setValue(false);
    };
    for (int n = 0; n <= 86; ++n) setChoice(n, next());
    ImText1[0].setText(next());
    const std::string hijun = next();
    if (!hijun.empty()) QvGlobal::SelectComboText(CboHijun, hijun);
    // The tags compare as texts, which follows the year because its digits are of equal number.
    // "SO2023" stops after the table name, "SO2024" adds the base price, and "SO2025" adds choices
    // 87 and 88 as well. Items not read leave their controls as they were.
    if (tag >= "SO2024") {
        const std::string moto = next();
        if (!moto.empty()) QvGlobal::SelectComboText(CboMotoKakaku, moto);
    }
    if (tag >= "SO2025") {
        setChoice(87, next());
        setChoice(88, next());
    }
    PaintChoices();
}

void SO_SET_01::PaintChoices() {
    // Runs over all buttons, so the one just switched off also loses its grey. It reads the button
    // values and changes none.
    for (auto& o : Option1) o.setBackColor(o.value() ? kChosenColour : forms::kDefaultColor);
}

// Applies a preset through the settings loader and then rereads the open file, so choices on the
// screen give way to what the file now holds.
void SO_SET_01::applyPreset(bool landPrice, bool tokyo, bool priceBands) {
    SOU_SOUZO::SettingsStyle style;
    style.landPricePublication = landPrice;
    style.tokyoBureau = tokyo;
    style.unitPriceByPriceBand = priceBands;
    SOU_SOUZO::LoadFileSettings(true, "", style);
    DATA_GET("");
}

// Carries out the tool bar commands. Those that replace many settings at once ask first, and a No
// leaves everything as it is.
void SO_SET_01::ToolCommand(const std::string& id) {
    auto ask = [](const std::string& text) {
        return forms::MsgBox(text, forms::vbYesNo | forms::vbQuestion) == forms::vbYes;
    };
    if (id == "ID_戻る") {
        Unload();
    } else if (id == "ID_一括Excel仕様") {
        if (ask("この設定は、税務署のエクセルにて出力（印刷）\r\n"
                "もしくは、税務署のエクセルの端数を保持した値で紙に印刷し、\r\n"
                "提出する運用の場合に行います。\r\n\r\n"
                "一括でExcel仕様に設定を行っても良いですか？"))
            applyPreset(false, false, false);
    } else if (id == "ID_一括Excel仕様(東京国税局)") {
        if (ask("この設定は、東京国税局のエクセルにて出力（印刷）\r\n"
                "もしくは、東京国税局のスタイルで紙に印刷し、\r\n"
                "提出する運用の場合に行います。\r\n\r\n"
                "一括でExcel仕様(東京国税局)に設定を行っても良いですか？"))
            applyPreset(false, true, false);
    } else if (id == "ID_一括地価公示仕様") {
        if (!ask("この設定は、税務署の記載例や作成要領ではなく\r\n"
                 "基本的に地価公示の仕様に合わせて提出する\r\n"
                 "運用の場合に行います。\r\n\r\n"
                 "一括で地価公示仕様に設定を行っても良いですか？"))
            return;
        // Applied before the second question, whose text already reports it as done. A No there
        // keeps this preset; a Yes applies it again with unit prices by price band.
        applyPreset(true, false, false);
        if (ask("地価公示仕様に設定しました。\r\n\r\n"
                "各単価（㎡/円）に関しては、地価公示の上３桁表示から\r\n"
                "税務署仕様の\r\n"
                "100千円以上の場合は、千円未満の端数を四捨五入。\r\n"
                "100千円未満の場合は、百円未満の端数を四捨五入。\r\n"
                "に合わせますか？\r\n"))
            applyPreset(true, false, true);
    } else if (id == "ID_価格帯設定") {
        OpenPriceBands();
    } else if (id == "ID_SET_DEFAULT") {
        if (!ask("現在の設定を初期値として設定行います。よろしいですか？")) return;
        const std::string master = masterSettingsPath();
        // Created with the land-price preset when missing; the open file's settings in memory stay.
        if (!QvGlobal::FileExists(master)) {
            // DATA_PUT only opens a database and does not create one, so the master file has to
            // exist before the screen is stored in it.
            dao::Database db = SOU_SOUZO::CreateSettingsDatabase(master);
            SOU_SOUZO::WriteDefaultSettings(db, SOU_SOUZO::SettingsStyle{}, SOU_SOUZO::CurrentPrefectureCode());
            KELMAR::CloseDatabase(db);
        }
        DATA_PUT(master);
    } else if (id == "ID_LOAD_DEFAULT") {
        if (!ask("初期値として保存した設定を読み込みます。よろしいですか？")) return;
        const std::string master = masterSettingsPath();
        if (!QvGlobal::FileExists(master)) {
            forms::MsgBox("初期値設定が見つかりませんでした。", forms::vbExclamation);
            return;
        }
        // Only the screen changes here. The open file keeps its old settings until it is stored,
        // as the message below tells the user.
        DATA_GET(master);
        forms::MsgBox("初期値設定を読み込みました。\r\n画面を閉じたときに、このファイルの設定として保存されます。",
                      forms::vbInformation);
    } else if (id == "ID_ファイル複写" || id == "ID_ファイル復元") {
        // What the screen shows is stored first: the export writes it, the import starts from it.
        DATA_PUT("");
        if (id == "ID_ファイル複写") {
            SO_SET_01_EXP dialog;
            dialog.Disp(this);
            // The dialog is a local object, so one still loaded after Disp is unloaded before it
            // goes out of scope.
            if (dialog.isLoaded()) dialog.Unload();
        } else {
            SO_SET_01_IMP dialog;
            dialog.Disp(this);
            if (dialog.isLoaded()) dialog.Unload();
            PaintChoices();
        }
    }
}

// Reached from the tool bar as well as from a click on one of the price-band choices.
void SO_SET_01::OpenPriceBands() {
    SO_SET_01_KAKAKU bands;
    bands.Disp(this);
    if (bands.isLoaded()) bands.Unload();
}

void SO_SET_01::formUnload() {
    MduWnd::SaveWindowPos(*this, true);
    // Stored before the reload below, so that the program goes on with the choices just made and
    // not with those from before the screen opened.
    DATA_PUT("");
    SOU_SOUZO::LoadFileSettings(false, "", SOU_SOUZO::SettingsStyle{});
    // The caller is brought back last, when the new settings are already loaded, and only for this
    // menu code.
    if (core::openFile().SheetMenuCode == 24 && caller) caller->Show();
}
