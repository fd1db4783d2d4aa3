/*
 * Walks the user through three steps, prefecture and kinds, then source folder, then start, and
 * turns each ticked kind's archive into master data. The single run (cnv_main) and the nationwide
 * run (cnv_main2) both end in runKind, which finds the archive, has unpack extract it, checks the
 * text file and hands it to the writer. The controls hold the run's state: runKind reads the code,
 * the name and the folder back from the boxes, so a caller must fill them first. prefectureLookup
 * serves typing, picking and the nationwide loop, and leaves its result in foundRow_ and
 * foundName_ as well.
 */
#include "exchange/ui/KAN_WizMST1.h"

#include <cmath>
#include <filesystem>

#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "exchange/ministry_masters.h"
#include "masters/db_access.h"
#include "masters/pick_rows.h"
#include "masters/pickers.h"
#include "masters/prefecture_masters.h"
#include "masters/prefectures.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"

namespace fs = std::filesystem;

namespace exchange::ui {

namespace {

forms::FormRegistration<KAN_WizMST1> registrationOfKAN_WizMST1("KAN_WizMST1");

const char* const kSection = "KAN_WizMST1";
const char* const kHint = "※複合化済みの、【DATA/DataXX】のﾌｫﾙﾀﾞを指定してください。";
const char* const kNoFolder = "『参照』ﾎﾞﾀﾝを押下してﾃﾞｰﾀが入っている場所を指定してください。";

// Pads with a zero to match the folder names: 1 gives "01" and so "DATA01", 13 gives "13".
std::string twoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// A folder entry of `parent` named `name` whatever its letter case; empty when there is none.
std::string findFolder(const std::string& parent, const std::string& name) {
    // The exact name is tried first, so the parent is scanned only when that is no folder. A scan
    // for "DATA01" then also accepts "Data01" or "data01". The error_code forms keep an unreadable
    // parent from throwing: the loop ends and the result is empty.
    std::error_code ec;
    const fs::path exact = fs::path(parent) / name;
    if (fs::is_directory(exact, ec)) return exact.string();
    std::string want = name;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // the bytes of Japanese names have where char is signed.
    for (auto& c : want) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        std::string n = it->path().filename().string();
        for (auto& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (n == want && it->is_directory(ec)) return it->path().string();
    }
    return {};
}

const char* const kExplanation =
    "国土交通省から配布される点検支援システムのＣＤが必要です。\r\n"
    "そのＣＤの中に、DATA というフォルダが存在します。\r\n"
    "DATAフォルダの中には、全国のフォルダが作成されています。\r\n"
    "DATA/DataXX　（ＸＸは県コードです。）\r\n"
    "\r\n"
    "該当する県のフォルダ（DATA/DataXX）を一度ＦＤに複写してください。\r\n"
    "DATA/DataXXに入っているデータは、【暗号化】されているので、\r\n"
    "直接取り込みは行えません。（拡張子は、ｃｐ３になっています。）\r\n"
    "\r\n"
    "【複合化】を行ってください。（複合化の方法は、国土交通省のマニュアルを参照）\r\n"
    "複合化完了後、拡張子は、ｌｚｈになります。\r\n"
    "なお、複合化したＦＤは保管することをお勧め致します。\r\n";

}  // namespace

KAN_WizMST1::KAN_WizMST1()
    : StepWizard("KAN_WizMST1", "国土交通省データ読込ウィザード",
                 {"対象データの種類を選択します。", "読込元の場所を指定します。", "準備完了！"}) {
    setSize(9145, 8500);
    lblTitle[0].setCaption("ＣＤ取込ウィザード");
    lblTitle[1].setCaption("※この機能は、Ｈ２２地価公示までのＣＤが対象になります。Ｈ２３地価公示以降のＣＤからは、"
                           "パスワード化の為取り込めません。");
    Label1.add(0).setCaption("県コード");
    Label1.add(1).setCaption("※取り込みデータの準備");
    Label1.add(2).setCaption(kExplanation);
    Label1[2].setSize(0, 3000);  // the twelve lines of the explanation
    ImNumber1.add(0).setFormat("#0");
    // 0 stands for no prefecture chosen: prefectureLookup finds no name for it and checkStep does
    // not let it pass the first step.
    ImNumber1[0].setRange(0, 99);
    ImNumber1[0].setSize(700, 0);
    ImText1.add(0).setMaxLength(8);
    ImText1[0].setSize(2400, 0);
    Frame1.setCaption("種類");
    // Check1[i] and kMinistryKinds[i] share their index. Both runs turn a ticked box into an
    // archive and a kind number through it, so the order of the two must stay the same.
    for (int i = 0; i < 5; ++i) {
        Check1.add(i).setCaption(kMinistryKinds[i].caption);
        Check1[i].setParent(&Frame1);
    }
    List1.setFont("ＭＳ ゴシック", 9);
    List1.setVisible(false);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Label1[0], &ImNumber1[0], &ImText1[0], &Frame1,
                                                                     &Label1[1], &Label1[2], &List1})
        c->setParent(&PanWiz[0]);
    Frame2.setCaption("ﾃﾞｰﾀ取得元");
    CsCmdRefer.setCaption("参照(&R)");
    for (forms::Control* c : std::initializer_list<forms::Control*>{&ImTxtPath, &CsCmdRefer}) c->setParent(&Frame2);
    lblHint.setCaption(kHint);
    lblFile.setCaption("読込ファイル名：");
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Frame2, &lblHint, &lblFile}) c->setParent(&PanWiz[1]);
    CmdAll.setCaption("全国一括取込");
    CmdAll.setParent(&PanWiz[2]);
    buildLayout();

    // The source folder is kept between sessions: read when the form loads, written back from the
    // box when it unloads.
    onLoad = [this] { ImTxtPath.setText(KELMAR::ReadKelmarIni(kSection, "Path")); };
    onUnload = [this] { KELMAR::WriteKelmarIni(kSection, "Path", ImTxtPath.text()); };
    ImNumber1.onGotFocus([this](int) { codeGotFocus(); });
    // Enter looks the name up again only when the code differs from tag_, the value noted when the
    // box got the focus. tag_ is then moved on, so a second Enter on the same code does nothing.
    ImNumber1.onKeyDown([this](int, int& key, int) {
        if (key != forms::vbKeyReturn) return;
        if (ImNumber1[0].value() != tag_) {
            setPrefecture(ImNumber1[0].value());
            tag_ = ImNumber1[0].value();
        }
    });
    List1.onDblClick = [this] { listPicked(); };
    for (forms::Control* c : std::initializer_list<forms::Control*>{&ImText1[0], &ImTxtPath}) {
        // An earlier focus handler is kept and called after the list is hidden; plain assignment
        // would drop it.
        auto previous = c->onGotFocus;
        c->onGotFocus = [this, previous] {
            hideList();
            if (previous) previous();
        };
    }
    Check1.onGotFocus([this](int) { hideList(); });
    CsCmdRefer.onClick = [this] { chooseFolder(); };
    CmdAll.onClick = [this] { cnv_main2(); };
}

void KAN_WizMST1::buildLayout() {
    row({&lblStep[0]}, &PanWiz[0]);
    row({&Label1[0], &ImNumber1[0], &ImText1[0], forms::stretch(), &List1}, &PanWiz[0]);
    row({&Check1[0], &Check1[1], &Check1[2]}, &Frame1);
    row({&Check1[3], &Check1[4]}, &Frame1);
    row({&Frame1}, &PanWiz[0]);
    row({&Label1[1]}, &PanWiz[0]);
    row({&Label1[2]}, &PanWiz[0]);
    row({&lblStep[1]}, &PanWiz[1]);
    row({&ImTxtPath, &CsCmdRefer}, &Frame2);
    row({&Frame2}, &PanWiz[1]);
    row({&lblHint}, &PanWiz[1]);
    row({&lblFile}, &PanWiz[1]);
    row({&lblStep[2]}, &PanWiz[2]);
    finishLayout();
    row({&CmdAll, forms::stretch()}, &PanWiz[2]);
}

std::string KAN_WizMST1::workFolder() { return masters::joinPath(core::folders().CaseMasterFolder, "MinistryImport"); }

// Master numbers 3 to 5 ask for one kind: 4 ticks Check1[1] and opens the wizard at its second
// step, as the kind is already settled. Other numbers tick the first three kinds and open at the
// first step. The ticks are cleared beforehand because a loaded form keeps those of its last use.
void KAN_WizMST1::Disp(double prefectureCode, int masterNumber) {
    if (!isLoaded()) Load();
    for (int i = 0; i < 5; ++i) Check1[i].setValue(0);
    const bool one = masterNumber >= 3 && masterNumber <= 5;
    if (one) {
        Check1[masterNumber - 3].setValue(1);
    } else {
        for (int i = 0; i < 3; ++i) Check1[i].setValue(1);
    }
    // No code passed: the registered default prefecture; without one the user chooses.
    double code = prefectureCode;
    if (code == 0) code = masters::leadingNumber(core::openFile().DefaultPrefectureCode);
    if (code == 0) code = masters::leadingNumber(KELMAR::ReadKelmarIni("KenCode", ""));
    setPrefecture(code);
    ShowStep(one ? 1 : 0);
    Show(true);
}

void KAN_WizMST1::mst_name(int index) {
    currentPath_ = index == 0 ? masters::prefectureMasterPath(2) : std::string();
}

// The box holds a double, so the code is rounded to the nearest integer rather than cut off.
int KAN_WizMST1::prefectureCode() const { return static_cast<int>(std::nearbyint(ImNumber1[0].value())); }

// Returns the name and also leaves row number and name in foundRow_ and foundName_, which
// listPicked reads afterwards. Both are cleared first, so a code of 0, a missing master or an
// unknown code leaves 0 and an empty text instead of the previous hit. A row whose name is blank
// counts as not found.
std::string KAN_WizMST1::prefectureLookup(double code) {
    foundRow_ = 0;
    foundName_.clear();
    const std::string file = masters::findFile(masters::prefectureMasterPath(2));
    if (file.empty() || code == 0) return {};
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, file)) return {};
    auto rs = db.openTable("マスタ", "IDX1");
    rs.Seek("=", {code});
    if (!rs.NoMatch()) {
        const std::string name = masters::trimBlanks(rs["内容"].toText());
        if (!name.empty()) {
            foundRow_ = rs["行番号"].toDouble();
            foundName_ = name;
        }
    }
    KELMAR::CloseDatabase(db);
    return foundName_;
}

// An unknown code stays in its box while the name box is emptied, so the name shown belongs to the
// code beside it.
void KAN_WizMST1::setPrefecture(double code) {
    Form::Loading loading(*this);
    ImNumber1[0].setValue(code);
    ImText1[0].setText(prefectureLookup(code));
}

// Notes the code for the comparison made on Enter, then offers the pick list. Without the
// prefecture master there is nothing to list, and the code can still be typed.
void KAN_WizMST1::codeGotFocus() {
    tag_ = ImNumber1[0].value();
    hideList();
    const std::string file = masters::findFile(masters::prefectureMasterPath(2));
    if (file.empty()) return;
    KELMAR::FillPickerList(List1, file, 2, 8);
    const int nameWidth = ImText1[0].geometry().width;
    // The right edge stays at 8500 whatever the width. With a name box 2400 wide the list is 3200
    // wide and starts at 5300; a name box wider than 3200 caps the list at 3200.
    const int width = nameWidth > 3200 ? 3200 : nameWidth + 800;
    List1.setGeometry(8500 - width, 900, width, 5500);
    List1.setBackColor(masters::kTeal);
    List1.setForeColor(0xFFFFFF);
    List1.setVisible(true);
}

// List lines count from 0 and codes from 1, so the first line looks up code 1; this relies on the
// list standing in code order without gaps. The lookup is called for foundRow_ and foundName_, not
// for its return value. Setting tag_ keeps a following Enter from looking the same code up again.
void KAN_WizMST1::listPicked() {
    const int line = List1.ListIndex();
    hideList();
    if (line < 0) return;
    prefectureLookup(line + 1);
    Form::Loading loading(*this);
    ImNumber1[0].setValue(foundRow_);
    ImText1[0].setText(foundName_);
    tag_ = foundRow_;
}

void KAN_WizMST1::enterStep(int) { hideList(); }

// Steps count from 0, and the last one has no check here. The folder step refuses an empty path
// and a path that names a file; whether the archives are there is found out in runKind.
bool KAN_WizMST1::checkStep(int n) {
    if (n == 0) {
        if (prefectureCode() == 0) {
            forms::MsgBox("県コードが選択されていません。", forms::vbExclamation);
            return false;
        }
        bool any = false;
        for (int i = 0; i < 5; ++i) any = any || Check1[i].checked();
        if (!any) {
            forms::MsgBox("種類が選択されていません。", forms::vbExclamation);
            return false;
        }
    } else if (n == 1) {
        const std::string folder = masters::trimBlanks(ImTxtPath.text());
        std::error_code ec;
        if (folder.empty() || fs::is_regular_file(folder, ec)) {
            forms::MsgBox("読み込み元のファイルが指定されていません。", forms::vbExclamation);
            return false;
        }
    }
    return true;
}

void KAN_WizMST1::runJob() { cnv_main(); }

// Within the frame's run, what went wrong is said in its last message; the bulk run of every
// prefecture (its own button) says each at once.
void KAN_WizMST1::fail(const std::string& why) {
    if (running()) noteFailure(why);
    else forms::MsgBox(why, forms::vbExclamation);
}

void KAN_WizMST1::cnv_main() {
    if (masters::trimBlanks(ImTxtPath.text()).empty()) {
        fail(kNoFolder);
        return;
    }
    if (forms::MsgBox("読込を開始します。よろしいですか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) {
        // Declining is passed on as a stop, so that the run does not simply return as if it had
        // done its work.
        requestStop();
        return;
    }
    SetStatusText("読込を開始します。");
    // The question above covers all ticked kinds, hence bulk = true, which keeps runKind from
    // asking again. Its result is not looked at: a kind that fails has reported why, and the next
    // one still runs.
    for (int i = 0; i < 5; ++i)
        if (Check1[i].checked()) runKind(kMinistryKinds[i].number, true);
    SetStatusText("終了しました！");
}

void KAN_WizMST1::cnv_main2() {
    lblHint.setCaption("※【DATA】のﾌｫﾙﾀﾞを指定してください。");
    // Copied before the loop because the loop overwrites ImTxtPath with each prefecture's folder;
    // building the next path from the box would nest one folder in another.
    const std::string base = masters::trimBlanks(ImTxtPath.text());
    if (base.empty()) {
        forms::MsgBox(kNoFolder, forms::vbInformation);
        return;
    }
    SetStatusText("読込を開始します。Dataﾌｫﾙﾀﾞを指定。(例：/media/cdrom/Data)");
    if (!masters::fileExists(masters::prefectureMasterPath(2))) return;
    for (int code = 1; code <= masters::kPrefectureCount; ++code) {
        const std::string named = masters::joinPath(base, "DATA" + twoDigits(code));
        const std::string folder = findFolder(base, "DATA" + twoDigits(code));
        // runKind takes its folder from this box. When no folder matches, the box shows the
        // expected name and the prefecture is passed over below.
        ImTxtPath.setText(folder.empty() ? named : folder);
        {
            Form::Loading loading(*this);
            ImNumber1[0].setValue(code);
            const std::string name = prefectureLookup(code);
            if (!name.empty()) ImText1[0].setText(name);
        }
        // A prefecture whose folder holds none of the ticked kinds' archives is passed over.
        bool any = false;
        for (int i = 0; i < 5 && !folder.empty(); ++i)
            if (Check1[i].checked())
                any = any || !masters::findFile(masters::joinPath(folder, kMinistryKinds[i].archive)).empty();
        if (!any) continue;
        // One archive is enough to get here, and then each ticked kind is run. A kind whose
        // archive is absent from such a folder is therefore reported by runKind.
        for (int i = 0; i < 5; ++i)
            if (Check1[i].checked()) runKind(kMinistryKinds[i].number, true);
    }
    SetStatusText("終了しました！");
    lblHint.setCaption(kHint);
}

std::string KAN_WizMST1::unpack(int kind, const std::string& archive) {
    // The pointer is dereferenced unchecked, so kind must be a number ministryKind knows. The
    // callers pass 3 to 7 or a number taken from kMinistryKinds.
    const MinistryKind& k = *ministryKind(kind);
    const std::string work = workFolder();
    try {
        // The work folder holds only what this archive brings: nothing of an outside archive
        // lands among the masters.
        std::error_code ec;
        // A text file left from the previous prefecture or kind could otherwise be found below and
        // taken for this archive's.
        fs::remove_all(work, ec);  // lets go: the import's own work folder
        masters::ensureFolder(work);
        archives::extract(archive, work);  // lets go: unpacked into the import's own work folder, emptied above
    } catch (const std::exception&) {
        fail("ﾌｧｲﾙの解凍に失敗しました。");
        return {};
    }
    const std::string text = masters::findFile(masters::joinPath(work, k.textFile));
    if (text.empty()) {
        // Kind 3 names the full path in its message, the others give the bare sentence. Either way
        // the empty text is returned and tells runKind to give up.
        const std::string prefix = kind == 3 ? masters::joinPath(work, k.textFile) : std::string();
        fail(prefix + "ﾌｧｲﾙがありません。処理を中断します。");
    }
    return text;
}

// Imports one kind for the prefecture now in the boxes. The writer is called last, so a missing
// archive, a failed unpacking, an empty file or a wrong prefecture ends the import before this
// kind's masters are touched. False means that nothing was imported or that writing failed; the
// reason has gone to fail, except when the user declined the question.
bool KAN_WizMST1::runKind(int kind, bool bulk) {
    const MinistryKind& k = *ministryKind(kind);
    const int pref = prefectureCode();
    const std::string folder = masters::trimBlanks(ImTxtPath.text());
    lblHint.setCaption("※【DATA/DATA" + twoDigits(pref) + "】のﾌｫﾙﾀﾞを指定してください。");
    lblFile.setCaption(std::string("読込ファイル名：[") + k.archive + "]");
    const std::string archive = masters::findFile(masters::joinPath(folder, k.archive));
    if (archive.empty()) {
        fail(QvGlobal::AddPathSeparator(folder) + k.missing);
        return false;
    }
    const std::string text = unpack(kind, archive);
    if (text.empty()) return false;
    if (!bulk && forms::MsgBox("読込を開始します。よろしいですか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK)
        return false;
    try {
        std::error_code ec;
        // Tested before the file is read for its prefecture. If the size cannot be determined,
        // file_size returns the largest value rather than 0, so the file goes on to the reader
        // instead of being called empty.
        if (fs::file_size(text, ec) == 0) {
            fail("データがありません。");
            return false;
        }
        // Keeps one prefecture's data from being stored under another's code: with 13 in the box,
        // a file that belongs to 14 is refused.
        if (ministryFilePrefecture(kind, text) != pref) {
            fail("このFD・CDは、" + ImText1[0].text() + "ではありません！");
            return false;
        }
        // The file is read completely before the writer is entered, because arguments are
        // evaluated before the call. A read that throws thus leaves the masters as they were.
        writeMinistryImport(kind, pref, readMinistryFile(kind, text, ImText1[0].text()));
    } catch (const std::exception& e) {
        fail(e.what());
        return false;
    }
    if (running()) noteWritten(std::string(k.archive) + "（" + ImText1[0].text() + "）");
    return true;
}

// Browsing starts at the present folder when it exists. An empty answer leaves the box unchanged.
void KAN_WizMST1::chooseFolder() {
    const std::string current = masters::trimBlanks(ImTxtPath.text());
    std::error_code ec;
    const std::string chosen = !current.empty() && fs::is_directory(current, ec)
                                   ? QvGlobal::BrowseFolderFrom(this, {}, current, 0)
                                   : QvGlobal::ChooseFolder(this);
    if (!chosen.empty()) ImTxtPath.setText(chosen);
}

}  // namespace exchange::ui
