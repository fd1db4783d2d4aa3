#include "masters/ui/KAN_MST_003.h"
#include "platform/forms/form_registry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "masters/db_access.h"
#include "masters/pick_rows.h"
#include "masters/pickers.h"
#include "masters/prefectures.h"
#include "masters/take_over.h"
#include "platform/dao/database.h"
#include "platform/dao/names.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/shell/dialogs.h"
#include "platform/text/decimal_text.h"
#include "store/master_databases.h"

namespace masters::ui {

namespace {
forms::FormRegistration<KAN_MST_003> registrationOfKAN_MST_003("KAN_MST_003");
}  // namespace


namespace {

const char* const kTitle = "県・市区町村登録";
std::string brontalTitle() { return std::string("【") + kBrontalFolderShown + "】を指定してください。"; }
const char* const kTextFields[4] = {"内容", "印刷内容", "標準地番号", "基準地番号"};
const int kTextLimits[4] = {10, 30, 20, 20};
constexpr int kPageLines = 30;

std::string twoDigits(double v) {
    return text::PaddedWhole(v, 2);
}

// "###": 0 shows as nothing.
std::string codeText(double v) {
    const double r = std::round(v);
    if (r == 0) return {};
    return text::FixedDecimals(r, 0);
}

std::string wholeText(double v) {
    return text::FixedDecimals(v, 0);
}

}  // namespace

KAN_MST_003::KAN_MST_003() : forms::Form("KAN_MST_003", kTitle) {
    setSize(15000, 9600);
    auto& tb = SSActiveToolBars1;
    tb.addTool("ID_戻る", "戻る");
    tb.addTool("ID_行挿入", "行挿入");
    tb.addTool("ID_行削除", "行削除");
    tb.addTool("ID_基準地番号複写", "基準地番号複写");
    tb.addMenu("ID_ファイル", "ﾌｧｲﾙ(&F)", {"ID_戻る"});
    tb.addMenu("ID_編集", "編集(&E)", {"ID_基準地番号複写", "ID_行挿入", "ID_行削除"});
    tb.addBand("menu", {"ID_ファイル", "ID_編集"}, true);
    tb.addBand("tools", {"ID_戻る", "", "ID_行挿入", "ID_行削除", "", "ID_基準地番号複写"});
    tb.onCommand = [this](const std::string& id) { onCommand(id); };

    SSPanel1.add(0);
    ImNumber1.add(0).setFormat("#0");
    ImNumber1[0].setRange(0, 47);
    ImNumber1.add(1).setFormat("####0");
    ImNumber1[1].setRange(0, 99999);
    ImText1.add(0).setMaxLength(60);
    Frame2.setCaption(std::string("Brontalより取込み　【") + kBrontalFolderShown + "を指定してください】");
    CsCmdRefer.setCaption("参照(&R)");
    CSCmdBtn1.add(0).setCaption("取込開始");
    for (forms::Control* c : std::initializer_list<forms::Control*>{&ImTxtPath, &CsCmdRefer, &CSCmdBtn1[0]})
        c->setParent(&Frame2);
    Label1.add(0).setCaption("規定県コード");
    Label1.add(1).setCaption("規定評価員コード");
    Label1.add(2).setCaption("※評価員コードの追加は、県別マスタにて行ってください。");
    Label1.add(3).setCaption("※該当する行をクリックしてください。");
    List1.setFont("ＭＳ ゴシック", 9);
    List1.setGeometry(5000, 500, 2300, 6000);  // pops up over the window beside the code box
    List1.setVisible(false);

    // The prefectures: part of the window's design, row n = code n.
    vaSpread2.setMaxCols(2);
    vaSpread2.setMaxRows(kPrefectureCount);
    vaSpread2.SetText(1, 0, "コード");
    vaSpread2.SetText(2, 0, "県名");
    vaSpread2.setColWidth(1, 5);
    vaSpread2.setColWidth(2, 10);
    const auto names = prefectureTable();
    for (int code = 1; code <= kPrefectureCount; ++code) {
        vaSpread2.SetText(1, code, std::to_string(code));
        vaSpread2.SetText(2, code, std::string(names[code - 1]));
    }
    vaSpread2.setLocked(true);
    vaSpread2.setOperationMode(3);
    setupMunicipalityGrid();
    buildLayout();

    onLoad = [this] {
        for (auto& n : ImNumber1) n.setSpinEnabled(false);
        try {
            ensureFolder(core::folders().MasterFolder);
        } catch (const std::exception&) {
        }
        // The settings go into their boxes before any file is read: a file that cannot be read
        // leaves them as they are kept, and leaving the window then writes none of them.
        loaded_.brontal = brontalFolder();
        loaded_.ken = leadingNumber(KELMAR::ReadKelmarIni("KenCode", ""));
        loaded_.kenName = KELMAR::ReadKelmarIni("KenName", "");
        loaded_.code = leadingNumber(KELMAR::ReadKelmarIni("HyoukainCode", ""));
        loaded_.name = KELMAR::ReadKelmarIni("HyoukainName", "");
        ImTxtPath.setText(loaded_.brontal);
        core::openFile().DefaultPrefectureCode = wholeText(loaded_.ken);
        {
            Form::Loading loading(*this);
            ImNumber1[0].setValue(loaded_.ken);
            ImNumber1[1].setValue(loaded_.code);
            ImText1[0].setText(loaded_.name);
        }
        lookedUpCode_ = loaded_.code;
        takenPrefecture_ = loaded_.ken;
        if (loaded_.ken >= 1 && loaded_.ken <= kPrefectureCount) {
            vaSpread2.setActiveCell(1, static_cast<int>(loaded_.ken));
            vaSpread2.Action(forms::ActionGotoCell);
        }
        try {
            LOAD_MST_003();
        } catch (const std::exception& e) {
            // Nothing of the prefecture is on show: the grid takes no typing that could not be kept.
            vaSpread1.setLocked(true);
            tellUnreadMunicipalities(static_cast<int>(loaded_.ken), e);
        }
    };
    // The grid is saved before the window goes, so that a save refused keeps it, and what was typed.
    onQueryUnload = [this](bool&, int) {
        takeTypedAppraiser(false);
        SAVE_MST_003();
    };
    // Each setting is written only where its box holds something else than was read: a window
    // opened and left, or one whose files could not be read, changes no setting.
    onUnload = [this] {
        if (ImTxtPath.text() != loaded_.brontal) saveBrontalFolder(ImTxtPath.text());
        const double ken = ImNumber1[0].value();
        const std::string kenName = ken >= 1 && ken <= kPrefectureCount ? vaSpread2.GetText(2, static_cast<int>(ken)) : std::string();
        if (ken != loaded_.ken || kenName != loaded_.kenName) {
            KELMAR::WriteKelmarIni("KenCode", "", wholeText(ken));
            KELMAR::WriteKelmarIni("KenName", "", kenName);
        }
        core::openFile().DefaultPrefectureCode = wholeText(ken);
        if (ImNumber1[1].value() != loaded_.code || ImText1[0].text() != loaded_.name) {
            KELMAR::WriteKelmarIni("HyoukainCode", "", wholeText(ImNumber1[1].value()));
            KELMAR::WriteKelmarIni("HyoukainName", "", ImText1[0].text());
        }
    };

    vaSpread2.onCellClick = [this](int, int row) {
        if (row < 1 || row > kPrefectureCount) return;
        const std::string code = trimBlanks(vaSpread2.GetText(1, row));
        if (code.empty()) return;
        if (showPrefecture(row)) ImNumber1[0].setValue(takenPrefecture_ = leadingNumber(code));
    };

    ImNumber1.onGotFocus([this](int i) {
        focusValue_ = ImNumber1[i].value();
        hideList();
        if (i != 1) return;
        mst_name(1);
        code1_load();
    });
    ImNumber1.onKeyDown([this](int i, int& key, int) {
        if (key == forms::vbKeyPageUp || key == forms::vbKeyPageDown) {
            pageList(key);
            key = 0;
            return;
        }
        if (key != forms::vbKeyReturn) return;
        if (i == 0) takeTypedPrefecture();
        else if (i == 1) takeTypedAppraiser(true);
    });
    // A code typed counts however the box is left (Tab, a click elsewhere), as Enter takes it; a
    // click on the appraiser list the box opened is the pick itself.
    ImNumber1.onLostFocus([this](int i) {
        if (isUnloading()) return;
        if (i == 0) takeTypedPrefecture();
        else if (i == 1 && activeControl() != &List1) takeTypedAppraiser(true);
    });
    List1.onClick = [this] {
        if (List1.ListIndex() < 0) return;
        const std::string line = List1.List(List1.ListIndex());
        hideList();
        const double code = leadingNumber(line.substr(0, 5));
        if (code > 0) {
            code1_get(code, "IDX1");
            ImNumber1[1].setValue(foundCode_);
            ImText1[0].setText(foundName_);
        } else {
            ImNumber1[1].setValue(0.0);
            ImText1[0].setText("");
        }
        lookedUpCode_ = focusValue_ = ImNumber1[1].value();
    };
    for (forms::Control* c : std::initializer_list<forms::Control*>{&vaSpread1, &vaSpread2, &ImText1[0], &ImTxtPath,
                                                                     &CsCmdRefer, &CSCmdBtn1[0]}) {
        auto previous = c->onGotFocus;
        c->onGotFocus = [this, previous] {
            hideList();
            if (previous) previous();
        };
    }
    CSCmdBtn1.onClick([this](int i) {
        if (i == 0) takeOverFromBrontal();
    });
    CsCmdRefer.onClick = [this] { chooseBrontalFolder(); };
}

bool KAN_MST_003::showPrefecture(int row) {
    // The prefecture on show stays (its row, the default prefecture) until the next is on screen;
    // where none could be shown (the default's file could not be read) the list stays on the
    // default's row.
    const int before = shownRow_ >= 1 || loaded_.ken < 1 || loaded_.ken > kPrefectureCount ? shownRow_ : static_cast<int>(loaded_.ken);
    try {
        SAVE_MST_003();
    } catch (const std::exception&) {
        vaSpread2.setActiveCell(1, before);
        throw;
    }
    vaSpread2.setActiveCell(1, row);
    try {
        LOAD_MST_003();
    } catch (const std::exception& e) {
        vaSpread2.setActiveCell(1, before);
        tellUnreadMunicipalities(row, e);
        return false;
    }
    vaSpread1.setLocked(false);
    return true;
}

void KAN_MST_003::tellUnreadMunicipalities(int code, const std::exception& e) {
    const std::string name = code >= 1 && code <= kPrefectureCount ? vaSpread2.GetText(2, code) : std::string();
    forms::MsgBox("「" + name + "」の市区町村を読み込めませんでした。\r\n" +
                      joinPath(core::folders().CaseMasterFolder, "MST_003_" + twoDigits(code) + ".MDB") + "\r\n" +
                      forms::errorWords(e),
                  forms::vbExclamation);
}

void KAN_MST_003::takeTypedPrefecture() {
    const double v = ImNumber1[0].value();
    if (v < 1 || v > kPrefectureCount) return;
    const int row = static_cast<int>(v);
    if ((row == shownRow_ && !currentFile_.empty()) || v == takenPrefecture_) return;
    // A prefecture that cannot be shown leaves the box on the one that is, or, where none could be
    // shown, on the default prefecture as it is kept: leaving the window then writes no setting.
    if (!showPrefecture(row)) {
        Form::Loading loading(*this);
        ImNumber1[0].setValue(shownRow_ >= 1 ? static_cast<double>(shownRow_) : loaded_.ken);
    }
    takenPrefecture_ = focusValue_ = ImNumber1[0].value();
}

void KAN_MST_003::takeTypedAppraiser(bool tell) {
    const double v = ImNumber1[1].value();
    if (v == lookedUpCode_) return;
    lookedUpCode_ = focusValue_ = v;
    if (v == 0) {
        ImNumber1[1].setValue(0.0);
        ImText1[0].setText("");
        return;
    }
    mst_name(1);
    ImText1[0].setText(code1_get(v, "IDX1"));
    if (!tell || !ImText1[0].text().empty() || findFile(appraiserFile_).empty()) return;
    const double ken = ImNumber1[0].value();
    forms::MsgBox("規定評価員コード " + wholeText(v) + " の評価員は、" + prefectureName(ken) +
                      "の鑑定評価員に登録されていません。\r\n一覧から選ぶか、ファイル選択画面の「県別マスタ」ボタンで「鑑定評価員」を選んで登録してください。",
                  forms::vbExclamation);
}

void KAN_MST_003::setupMunicipalityGrid() {
    auto& g = vaSpread1;
    g.setMaxCols(5);
    g.setMaxRows(kRows);
    const char* heads[5] = {"コード", "内容", "印刷内容", "標準地番号", "基準地番号"};
    for (int c = 1; c <= 5; ++c) g.SetText(c, 0, heads[c - 1]);
    g.setColWidth(1, 6);
    g.setColWidth(2, 14);
    g.setColWidth(3, 20);
    g.setColWidth(4, 14);
    g.setColWidth(5, 14);
    g.setCol(1);
    g.setRow(-1);
    g.setCellType(forms::CellTypeFloat);
    g.setTypeFloatDecimalPlaces(0);
    g.setTypeFloatMin(-999);
    g.setTypeFloatMax(999);
    g.setTypeHAlign(1);
    for (int c = 2; c <= 5; ++c) {
        g.setCol(c);
        g.setRow(-1);
        g.setCellType(forms::CellTypeEdit);
        g.setTypeMaxEditLen(kTextLimits[c - 2]);
        g.setTypeMaxEditLenChars(true);  // the grid's limits count characters (札幌市中央区 fits in 10)
    }
}

void KAN_MST_003::buildLayout() {
    row({&SSActiveToolBars1});
    SSPanel1[0].setGeometry(0, 0, 3200, 0);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Label1[3], &vaSpread2}) c->setParent(&SSPanel1[0]);
    row({&Label1[3]}, &SSPanel1[0]);
    row({&vaSpread2}, &SSPanel1[0]);
    layout(&SSPanel1[0]).rows.back().expand = true;
    row({&ImTxtPath, &CsCmdRefer, &CSCmdBtn1[0]}, &Frame2);
    row({&Label1[0], &ImNumber1[0], &Label1[1], &ImNumber1[1], &ImText1[0]});
    row({&Label1[2]});
    row({&Frame2});
    row({&SSPanel1[0], &vaSpread1});
    layout().rows.back().expand = true;
}

void KAN_MST_003::clearMunicipalityGrid() {
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= 5; ++c) vaSpread1.SetText(c, r, "");
}

void KAN_MST_003::LOAD_MST_003() {
    const int activeRow = vaSpread2.ActiveRow();
    const double code = activeRow >= 1 ? leadingNumber(vaSpread2.GetText(1, activeRow)) : 0;
    const std::string path = joinPath(core::folders().CaseMasterFolder, "MST_003_" + twoDigits(code) + ".MDB");
    const std::string found = findFile(path);
    // Everything is read before the screen changes: a file that cannot be read leaves the grid
    // and its file the prefecture's on show.
    // A prefecture without a file shows an empty grid; the file is made only for what is typed
    // into it (the save makes it).
    std::vector<std::array<std::string, 5>> rows;
    if (!found.empty()) {
        auto db = dao::Database::open(found);
        {
            // Files from older versions or from Brontal may lack the later fields.
            const auto info = db.table("マスタ");
            const dao::FieldDef extra[3] = {dao::FieldDef::text("印刷内容", 30), dao::FieldDef::text("標準地番号", 20),
                                            dao::FieldDef::text("基準地番号", 20)};
            for (const auto& f : extra) {
                const bool has = std::any_of(info.fields.begin(), info.fields.end(),
                                             [&](const dao::FieldDef& d) { return dao::sameName(d.name, f.name); });
                if (!has) db.addField("マスタ", f);
            }
        }
        auto rs = db.openTable("マスタ", "IDX1");
        double last = 0;
        if (!rs.Eof()) {
            rs.MoveLast();
            last = rs["行番号"].toDouble();
        }
        rows.resize(static_cast<std::size_t>(std::min<double>(std::max(last, 0.0), kRows)));
        for (int i = 1; i <= static_cast<int>(rows.size()); ++i) {
            rs.Seek("=", {static_cast<double>(i)});
            if (rs.NoMatch()) continue;
            auto& row = rows[static_cast<std::size_t>(i - 1)];
            row[0] = codeText(rs["コード"].toDouble());
            for (int c = 0; c < 4; ++c) row[static_cast<std::size_t>(c + 1)] = rs[kTextFields[c]].toText();
        }
    }
    currentFile_ = found.empty() ? path : found;
    shownRow_ = activeRow;
    setCaption(std::string(kTitle) + " [" + currentFile_ + "]");
    vaSpread1.setReDraw(false);
    clearMunicipalityGrid();
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (int c = 0; c < 5; ++c)
            if (!rows[i][static_cast<std::size_t>(c)].empty()) vaSpread1.SetText(c + 1, static_cast<int>(i) + 1, rows[i][static_cast<std::size_t>(c)]);
    loadedRows_ = gridRows();
    vaSpread1.setReDraw(true);
}

std::vector<std::string> KAN_MST_003::gridRows() const {
    std::vector<std::string> rows;
    for (int r = 1; r <= kRows; ++r) {
        std::string line;
        for (int c = 1; c <= 5; ++c) line += vaSpread1.GetText(c, r) + '\t';
        rows.push_back(std::move(line));
    }
    return rows;
}

void KAN_MST_003::SAVE_MST_003() {
    if (currentFile_.empty()) return;
    // A grid as it was loaded is not written again: a prefecture only looked at keeps its file.
    const std::vector<std::string> rows = gridRows();
    if (rows == loadedRows_) return;
    // A prefecture that had no file, or whose file another user of the folder took away since it
    // was shown, gets it made for what was typed, which would be lost otherwise.
    if (!fileExists(currentFile_)) {
        ensureFolder(core::folders().CaseMasterFolder);
        createMasterFile(5, currentFile_);
    }
    auto db = dao::Database::open(currentFile_);
    db.beginTrans();
    try {
        auto rs = db.openTable("マスタ", "IDX1");
        for (int i = 1; i <= kRows; ++i) {
            rs.Seek("=", {static_cast<double>(i)});
            if (rs.NoMatch()) rs.AddNew();
            else rs.Edit();
            rs["行番号"] = static_cast<double>(i);
            rs["コード"] = leadingNumber(vaSpread1.GetText(1, i));
            for (int c = 0; c < 4; ++c) rs[kTextFields[c]] = vaSpread1.GetText(c + 2, i);
            rs.Update();
        }
        rs.Close();
        db.commitTrans();
    } catch (...) {
        db.rollback();
        throw;
    }
    loadedRows_ = rows;
}

void KAN_MST_003::mst_name(int index) {
    appraiserFile_ = index == 1 ? joinPath(core::folders().CaseMasterFolder,
                                           "MST_004_" + twoDigits(ImNumber1[0].value()) + ".MDB")
                                : std::string();
}

void KAN_MST_003::code1_load() {
    List1.Clear();
    // The appraiser list is only looked in here: its appraisers are added in the prefecture masters.
    const std::string file = findFile(appraiserFile_);
    const double prefecture = ImNumber1[0].value();
    if (file.empty() && (prefecture < 1 || prefecture > kPrefectureCount)) {
        // No prefecture chosen yet: there is no appraiser list to look in, nothing to report.
        hideList();
        return;
    }
    if (file.empty()) {
        forms::MsgBox("対象のファイルが存在しません！\r\n（" + prefectureName(prefecture) + "の鑑定評価員：" + appraiserFile_ +
                          "）\r\n評価員は、この画面を「戻る」で閉じ、ファイル選択画面の「県別マスタ」ボタンで「鑑定評価員」を選んで登録してください。",
                      forms::vbExclamation);
        hideList();
        return;
    }
    auto db = dao::Database::open(file);
    for (auto rs = db.openRecordset("SELECT コード, 評価員 FROM マスタ ORDER BY マスタ.コード"); !rs.Eof(); rs.MoveNext())
        List1.AddItem(codeField(rs["コード"].toDouble()) + "|" + rs["評価員"].toText());
    if (List1.ListCount() == 0) return;  // an empty list offers nothing to pick
    List1.setGeometry(5000, 500, 2300, 6000);
    List1.setBackColor(kTeal);
    List1.setForeColor(0xFFFFFF);
    List1.setVisible(true);
}

std::string KAN_MST_003::code1_get(double code, const std::string& indexName) {
    foundCode_ = 0;
    foundName_.clear();
    const std::string file = findFile(appraiserFile_);
    if (file.empty()) return {};
    auto db = dao::Database::open(file);
    auto rs = db.openTable("マスタ", indexName);
    rs.Seek("=", {code});
    if (rs.NoMatch()) return {};
    const std::string name = trimBlanks(rs["評価員"].toText());
    if (name.empty()) return {};
    foundCode_ = rs["コード"].toDouble();
    foundName_ = name;
    return name;
}

void KAN_MST_003::pageList(int keyCode) {
    const int count = List1.ListCount();
    if (count == 0) return;
    int i = List1.ListIndex();
    // Page Up goes towards the end of the list (a higher line), Page Down towards its top.
    if (keyCode == forms::vbKeyPageUp) i = std::min(i + kPageLines, count - 1);
    else i = std::max(i - kPageLines, 0);
    // Moving the selection is not a pick.
    auto click = List1.onClick;
    List1.onClick = nullptr;
    List1.setListIndex(i);
    List1.onClick = click;
}

void KAN_MST_003::onCommand(const std::string& id) {
    hideList();
    if (id == "ID_戻る") {
        close();
    } else if (id == "ID_基準地番号複写") {
        if (vaSpread2.ActiveRow() < 1) {
            forms::MsgBox("該当する県の行を入力してください。", forms::vbExclamation);
            return;
        }
        if (forms::MsgBox("[基準地番号]を[標準地番号]へコピーします。\r\nよろしいですか？",
                          forms::vbOKCancel | forms::vbQuestion) != forms::vbOK)
            return;
        const int last = vaSpread1.DataRowCnt();
        for (int r = 1; r <= last; ++r) vaSpread1.SetText(4, r, vaSpread1.GetText(5, r));
    } else if (id == "ID_行挿入" || id == "ID_行削除") {
        const int r = vaSpread1.ActiveRow();
        if (r < 1 || r > kRows) return;
        const bool insert = id == "ID_行挿入";
        const std::string prompt =
            std::to_string(r) + (insert ? "行目に行を挿入しても良いですか" : "行目を削除しても良いですか");
        if (forms::MsgBox(prompt, forms::vbOKCancel) != forms::vbOK) return;
        if (insert) {
            for (int i = kRows; i > r; --i)
                for (int c = 1; c <= 5; ++c) vaSpread1.SetText(c, i, vaSpread1.GetText(c, i - 1));
            for (int c = 1; c <= 5; ++c) vaSpread1.SetText(c, r, "");
        } else {
            for (int i = r; i < kRows; ++i)
                for (int c = 1; c <= 5; ++c) vaSpread1.SetText(c, i, vaSpread1.GetText(c, i + 1));
            for (int c = 1; c <= 5; ++c) vaSpread1.SetText(c, kRows, "");
        }
    }
}

void KAN_MST_003::takeOverFromBrontal() {
    const std::string folder = ImTxtPath.text();
    if (folder.empty()) {
        forms::MsgBox(std::string("Brontalのフォルダ【") + kBrontalFolderShown + "】を指定してください。");
        return;
    }
    const std::string pp = twoDigits(ImNumber1[0].value());
    const std::string source = brontalMasterFile(folder, 3, static_cast<int>(std::nearbyint(ImNumber1[0].value())));
    if (source.empty()) {
        forms::MsgBox("県ｺｰﾄﾞ" + pp + "番の市区町村データは存在しませんでした。");
        return;
    }
    if (forms::MsgBox("県ｺｰﾄﾞ" + pp + "番の市区町村データを取込んでも良いですか", forms::vbYesNo | forms::vbQuestion) !=
        forms::vbYes)
        return;
    ensureFolder(core::folders().CaseMasterFolder);
    const std::string named = joinPath(core::folders().CaseMasterFolder, "MST_003_" + pp + ".MDB");
    const std::string existing = findFile(named);
    try {
        takeOverFile(source, existing.empty() ? named : existing);
    } catch (const std::exception& e) {
        forms::MsgBox(forms::errorWords(e), forms::vbExclamation);
        return;
    }
    LOAD_MST_003();
}

void KAN_MST_003::chooseBrontalFolder() {
    const std::string current = trimBlanks(ImTxtPath.text());
    std::error_code ec;
    const bool exists = !current.empty() && std::filesystem::is_directory(current, ec);
    shell::FolderDialogRequest request;
    request.owner = this;
    request.title = brontalTitle();
    request.startFolder = exists ? current : std::string();
    request.fileSystemOnly = true;
    const std::string chosen = shell::chooseFolder(request);
    if (!chosen.empty()) ImTxtPath.setText(chosen);
}

}  // namespace masters::ui
