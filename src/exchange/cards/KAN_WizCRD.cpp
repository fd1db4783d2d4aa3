/*
 * Carries the first two steps of the wizard: it turns a chosen source and file number into a
 * source folder and database name, lists that database's cases in a grid with marks, and checks
 * the choices before Start. Prepare sets the state for the caller's kind and selects a source;
 * sourceClicked, fileChosen and browse then go through ResolvePaths, which writes the folder and
 * file-name members that LoadWholeList, search and ValidateStep read. For sources 2 to 5 the
 * folder read is a work copy, and WorkCopyPending tells whether its Jet files are still
 * unconverted. GetSourceKind depends on SourceOption and KindCaption, so both must be set before
 * paths or lists are built.
 */
#include "exchange/cards/KAN_WizCRD.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "caselist/case_list.h"
#include "caselist/ui/KAN_JireiSearch.h"
#include "cases/case_kinds.h"
#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/jet_folders.h"
#include "core/db/later_version.h"
#include "core/db/work_files.h"
#include "core/grid/kelmar_controls.h"
#include "exchange/case_exchange_dialogs.h"
#include "platform/dao/database.h"
#include "platform/dao/jet_file.h"
#include "platform/dao/recordset.h"
#include "platform/forms/message_box.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "upgrade/data_upgrades.h"
#include "platform/text/whole_number.h"
#include "platform/shell/files.h"

namespace exchange::cards {

namespace fs = std::filesystem;

namespace {

// What each target kind offers: the enabled sources (bit n = source n) and the optional controls.
struct KindOffer {
    // Compared as exact text with the caller's kind label, so it has to match the strings tested
    // in built and GetSourceKind to the letter.
    const char* caption;
    unsigned sources;
    bool drawings;   // "位置図も含む"
    bool cut;        // "標準化補正の方位補正はカットする"
    bool sortOrder;  // the sort order box
};

// Packs source numbers into a bit mask: {1, 4, 5} gives 2 + 16 + 32 = 50. SetupForKind tests bits
// 0 to 5, one for each option button.
constexpr unsigned src(std::initializer_list<int> list) {
    unsigned m = 0;
    for (int i : list) m |= 1u << i;
    return m;
}

// The sources a kind offers once its converters exist; `built` the ones that exist so far (the
// others stay disabled).
const KindOffer kOffers[] = {
    {"取引事例(一般の標準地)", src({1, 2, 3, 4, 5}), true, true, false},
    {"取引事例(大規模工場用地)", src({0, 1, 2, 3, 4, 5}), true, true, false},
    {"取引事例(ゴルフ場用地)", src({0, 1}), true, false, false},
    {"(新書式)純収益算定・直接法", src({1}), false, false, false},
    {"賃貸", src({1, 2, 3, 4, 5}), true, false, false},
    {"造成", src({1, 4, 5}), true, false, false},
    {"(一般)公示地・基準地カード(住宅地・商業地)", src({1}), false, false, true},
    {"(一般)公示地・基準地カード(工業地)", src({0, 1}), false, false, true},
    {"(大規模工業用地)公示地・基準地カード", src({0, 1}), false, false, true},
    {"(ゴルフ場用地)公示地・基準地カード", src({0, 1}), false, false, true},
};

// Whether the copy of that source into that kind is built.
bool built(const std::string& kind, int source) {
    // Source 1 reads the card's own kind and needs no conversion, so it counts as built for every
    // label, even an unknown one. Prepare relies on this when it falls back to 1.
    if (source == 1) return true;
    // Source 0 is left out for this kind because source 0 reads exactly these general-land cases;
    // source 1 already covers that copy.
    if (kind == "取引事例(一般の標準地)") return source >= 2 && source <= 5;
    if (kind == "取引事例(大規模工場用地)") return source >= 0 && source <= 5;
    if (kind == "取引事例(ゴルフ場用地)") return source == 0;
    if (kind == "賃貸") return source >= 2 && source <= 5;
    if (kind == "造成") return source == 4 || source == 5;
    if (kind == "(一般)公示地・基準地カード(工業地)" || kind == "(大規模工業用地)公示地・基準地カード" ||
        kind == "(ゴルフ場用地)公示地・基準地カード")
        return source == 0;
    return false;
}

// Gives null for a label that is not in the table. SetupForKind then leaves just source 1 enabled
// and the optional controls hidden.
const KindOffer* offerOf(const std::string& caption) {
    for (const KindOffer& k : kOffers)
        if (caption == k.caption) return &k;
    return nullptr;
}

// The golf course kind is a transaction kind too, but it takes nothing from the older layout.
// Leaving it out here makes GetSourceKind answer with an empty text for it on sources 2 to 5.
bool isTransactionTarget(const std::string& k) { return k == "取引事例(一般の標準地)" || k == "取引事例(大規模工場用地)"; }

// Builds the names of the numbered data folders: 12 gives "0012". Four digits is the minimum
// width, so 12345 keeps all five.
std::string fourDigits(long n) {
    char b[16];
    std::snprintf(b, sizeof b, "%04ld", n);
    return b;
}

// Strips half-width blanks and tabs from the end only; leading ones and full-width spaces stay.
std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// Half-width letters and digits for the folder comparison of a list load.
std::string folded(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        // 0xEF leads the three-byte UTF-8 sequences of U+F000 to U+FFFF, where the full-width
        // forms lie. The length test stops a sequence cut off at the end of the text from being
        // read past it; its bytes are copied as they are.
        if (c == 0xEF && i + 2 < s.size()) {
            const unsigned cp = ((c & 0x0F) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3F) << 6) |
                                (static_cast<unsigned char>(s[i + 2]) & 0x3F);
            // U+FF01 to U+FF5E follow the same order as ASCII 0x21 to 0x7E, so one offset maps
            // them all: Ａ (U+FF21) becomes 0x41, "A". Two bytes are skipped here and the loop's
            // own step skips the third. Upper and lower case stay distinct.
            if (cp >= 0xFF01 && cp <= 0xFF5E) {
                out.push_back(static_cast<char>(cp - 0xFF01 + 0x21));
                i += 2;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return out;
}

// The same folder, also when one text is an alias of the other (a trailing separator, a link).
bool sameFolder(const std::string& a, const std::string& b) {
    // An unset folder equals nothing, not even another unset one, so callers have to test for
    // empty folders themselves.
    if (a.empty() || b.empty()) return false;
    if (folded(a) == folded(b)) return true;
    std::error_code ec;
    // This overload reports a missing or unreadable path through ec instead of throwing, and any
    // such error counts as a different folder.
    const bool same = fs::equivalent(fs::path(a), fs::path(b), ec);
    return !ec && same;
}

// Column 1 holds the mark as text. markAll and gridClick write "1" or "0"; an empty cell and
// "False" also read as unmarked, and any other text as marked.
bool marked(const forms::Grid& g, int row) {
    const std::string t = g.GetText(1, row);
    return !(t.empty() || t == "0" || t == "False");
}

}  // namespace

std::string KAN_WizCRD::workFolder() { return KELMAR::RunWorkFolder("TMP"); }

KAN_WizCRD::KAN_WizCRD()
    : StepWizard("KAN_WizCRD", "事例データ授受ウィザード", {"処理を選択します。", "事例を選択します。", "準備完了！"}) {
    setSize(11175, 8500);
    static const char* const kSources[] = {"一般の標準地を読込", "別のファイルから読込", "旧地価公示(Dravik_v1)のファイルから読込",
                                          "旧地価調査(Dravik_v1)のファイルから読込", "地価公示(BrontalKO)から読込",
                                          "地価調査(BrontalCO)から読込"};
    Frame1.setCaption("読み込み元：");
    Frame1.setParent(&PanWiz[0]);
    // The index given to each button is the source number used everywhere else: in SourceOption,
    // in the bits of KindOffer and in the cases of GetSourceKind.
    for (int i = 0; i < 6; ++i) {
        SSOption1.add(i).setCaption(kSources[i]);
        SSOption1[i].setParent(&Frame1);
    }
    Combo1.setStyle(2);
    Combo1.setSize(5600, 0);
    Combo1.setParent(&Frame1);
    lblFileNote.setCaption("（★は現在のファイル選択です）");
    lblFileNote.setParent(&Frame1);
    picPath.setParent(&Frame1);
    ImTxtPath.setSize(5200, 0);
    cmdRef.setCaption("参照(&R)...");
    Check1.add(0).setCaption("標準化補正の方位補正はカットする");
    Check1.add(1).setCaption("位置図も含む");
    Check1.add(2).setCaption("所在の丁目の漢数字は数字へ変換する");
    lblChome.setCaption("例：一丁目　→　１丁目");
    // These controls sit inside picPath so that sourceClicked can show or hide them together
    // through the panel. The drawings check box goes on the page itself, because it also applies
    // to sources that need no install folder.
    for (forms::Control* c : std::initializer_list<forms::Control*>{&lblPath, &ImTxtPath, &cmdRef, &lblPathHint, &Check1[2],
                                                                     &lblChome, &Check1[0]})
        c->setParent(&picPath);
    Check1[1].setParent(&PanWiz[0]);
    lblNotice.setCaption("事例番号（国土管理番号）がある事例は、ＲＥＡ－ＮＥＴより取得し、【メインメニュー】－【ＪＡＲＥＡ授受】－【事例取込】にて取り込んでください。");
    lblNotice.setForeColor(0x0000C0);
    lblNotice.setWordWrap(true);
    lblNotice.setSize(9600, 480);
    lblNotice.setParent(&picNotice);
    picNotice.setParent(&PanWiz[0]);
    picNotice.setVisible(false);

    static const char* const kButtons[] = {"全印 On", "全印 Oｆｆ", "全表示　", "抽出 "};
    for (int i = 0; i < 4; ++i) {
        CSCmdBtn1.add(i).setCaption(kButtons[i]);
        CSCmdBtn1[i].setParent(&PanWiz[1]);
    }
    lblOwnOnly.setCaption("※独自事例のみ表示");
    lblOwnOnly.setVisible(false);
    lblOrder.setCaption("表示順 ：");
    Combo2.setStyle(2);
    Combo2.setSize(2400, 0);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&lblOwnOnly, &lblOrder, &Combo2, &lblDbPath, &vaSpread1})
        c->setParent(&PanWiz[1]);
    buildLayout();

    // The handlers are attached last, so none of the setup above can set them off.
    SSOption1.onClick([this](int i) { sourceClicked(i); });
    Combo1.onClick = [this] { fileChosen(); };
    cmdRef.onClick = [this] { browse(); };
    CSCmdBtn1.onClick([this](int i) {
        switch (i) {
        case 0: markAll(true); break;
        case 1: markAll(false); break;
        case 2: LoadWholeList(); break;
        case 3: search(); break;
        default: break;
        }
    });
    // SetupForKind refills this box under a Loading guard; without the test each of those changes
    // could sort a list that belongs to the previous kind.
    Combo2.onClick = [this] {
        if (!isLoading()) SortList();
    };
    vaSpread1.onCellClick = [this](int col, int row) { gridClick(col, row); };
    // The row being left becomes the start of the next Shift range in gridClick. A move within one
    // row changes neither AnchorRow nor FocusRow.
    vaSpread1.onLeaveCell = [this](int, int row, int, int newRow, bool&) {
        if (row == newRow) return;
        AnchorRow = row;
        FocusRow = newRow;
    };
    onUnload = [this] { closing(); };
}

KAN_WizCRD::~KAN_WizCRD() = default;

void KAN_WizCRD::buildLayout() {
    // The order of these calls is the order of the rows in each container, so a new control's
    // place on the page depends on where its row call stands.
    row({&lblStep[0]}, &PanWiz[0]);
    row({&Frame1}, &PanWiz[0]);
    for (int i = 0; i < 6; ++i) row({forms::caption("", 300), &SSOption1[i], forms::stretch()}, &Frame1);
    row({forms::caption("", 300), &Combo1, &lblFileNote, forms::stretch()}, &Frame1);
    row({&picPath}, &Frame1);
    row({&lblPath, forms::stretch()}, &picPath);
    row({&ImTxtPath, &cmdRef, &lblPathHint, forms::stretch()}, &picPath);
    row({&Check1[2], &lblChome, forms::stretch()}, &picPath);
    row({&Check1[0], forms::stretch()}, &picPath);
    row({&Check1[1], forms::stretch()}, &PanWiz[0]);
    row({&lblNotice}, &picNotice);
    row({&picNotice}, &PanWiz[0]);
    row({&lblStep[1]}, &PanWiz[1]);
    row({&CSCmdBtn1[0], &CSCmdBtn1[1], &CSCmdBtn1[2], &CSCmdBtn1[3], &lblOwnOnly, forms::stretch(), &lblOrder, &Combo2},
        &PanWiz[1]);
    row({&lblDbPath}, &PanWiz[1]);
    row({&vaSpread1}, &PanWiz[1]);
    // Has to come right after the grid's row: back() picks whichever row was added to the page
    // last, and that is the one allowed to grow.
    layout(&PanWiz[1]).rows.back().expand = true;
    row({&lblStep[2]}, &PanWiz[2]);
    finishLayout();
}

// Options are kept per valuation file: with file 12 open the path ends in 0012/Kelmar.ini. The
// number is read at each call, so reading and writing both follow the file open at that moment.
std::string KAN_WizCRD::fileIni() const {
    return QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + fourDigits(core::openFile().CurrentFileNumber) +
           "/Kelmar.ini";
}

// --- entry ---

void KAN_WizCRD::Disp(const std::string& callerName, const std::string& kindCaption, int largeScale, int source) {
    Prepare(callerName, kindCaption, largeScale, source);
    Show(true);
}

void KAN_WizCRD::Prepare(const std::string& callerName, const std::string& kindCaption, int largeScale, int source) {
    if (!isLoaded()) Load();
    // -1 means no source is chosen yet. GetSourceKind answers it with an empty text and
    // ValidateStep refuses to start on it.
    SourceOption = -1;
    // Forgetting the last copied folder makes CopySiblingFolderToWork copy the year again the next
    // time it is asked, even for the same year.
    LastCopiedSiblingFolder.clear();
    WorkCopyPending = false;
    restoreOptions();
    CallerFormName = callerName;
    KindCaption = kindCaption;
    LargeScaleFlag = largeScale;
    // Only 1, 4 and 5 can be preselected, and 4 or 5 only where that copy is built. A call for
    // 取引事例(ゴルフ場用地) with source 4 passes the first test, fails built and opens on source 1.
    if (source != 4 && source != 5) source = 1;
    if (!built(kindCaption, source)) source = 1;
    SetupForKind();
    {
        // sourceClicked returns at once while the form is loading, so the button is set silently
        // here. The explicit call after this block does the work once, when the guard is gone.
        Form::Loading quiet(*this);
        SSOption1[source].setValue(true);
    }
    sourceClicked(source);
    // sourceClicked fills the folder box for sources 2 to 5; this call gives it a text for source
    // 1 as well.
    LoadSourceFolder();
    ShowStep(0);
}

void KAN_WizCRD::SetupForKind() {
    lblTitle[0].setCaption(KindCaption + "事例データ授受ウィザード");
    // Everything optional is hidden first, so a label without an entry ends with none of it shown
    // instead of keeping the controls of an earlier kind.
    Check1[0].setVisible(false);
    Check1[1].setVisible(false);
    Combo2.setVisible(false);
    lblOrder.setVisible(false);
    const KindOffer* k = offerOf(KindCaption);
    // A source needs both its bit in the table and a built copy; source 1 is exempt from both. For
    // 造成 the mask is 50: 50 >> 4 is 3, whose low bit is 1, so source 4 is enabled, while 50 >> 2
    // is 12, whose low bit is 0, so source 2 is not.
    for (int i = 0; i < 6; ++i) SSOption1[i].setEnabled(i == 1 || (k && (k->sources >> i) & 1u && built(KindCaption, i)));
    if (k) {
        Check1[1].setVisible(k->drawings);
        Check1[0].setVisible(k->cut);
        Combo2.setVisible(k->sortOrder);
        lblOrder.setVisible(k->sortOrder);
    }
    Form::Loading quiet(*this);
    Combo2.Clear();
    for (const char* o : {"管理番号順", "管理番号降順", "価格の昇順", "価格の降順"}) Combo2.AddItem(o);
    Combo2.setText("管理番号順");
    // The sort order is remembered per kind, under the section and key that closing writes. The
    // default is set before this, so a kind with nothing stored keeps 管理番号順.
    const std::string remembered = KELMAR::ReadKelmarIni("事例表示順-KAN_WizCRD", KindCaption);
    if (!remembered.empty()) Combo2.setText(remembered);
}

// Names the kind of the records being read, while KindCaption is the kind being written: source 4
// with 賃貸 gives 賃貸事例(公示). An empty text means this source has nothing for the kind, and
// sourceClicked and search then skip what depends on it.
std::string KAN_WizCRD::GetSourceKind() const {
    const std::string& k = KindCaption;
    const bool transaction = k == "取引事例(一般の標準地)" || k == "取引事例(大規模工場用地)" || k == "取引事例(ゴルフ場用地)";
    // Matched on the shared part of the label, so all four land-price card kinds count, whatever
    // land type stands around it.
    const bool published = k.find("公示地・基準地カード") != std::string::npos;
    switch (SourceOption) {
    case 0:
        if (transaction) return "取引事例(一般の標準地)";
        if (published) return "(一般)公示地・基準地カード(住宅地・商業地)";
        return {};
    case 1: return k;
    case 2:
    case 4:
        if (isTransactionTarget(k)) return "取引事例(公示)";
        if (k == "賃貸") return "賃貸事例(公示)";
        // The option is tested again because sources 2 and 4 share this case, yet development
        // cases are offered from source 4 only; source 5 has the same test below.
        if (SourceOption == 4 && k == "造成") return "造成事例(公示)";
        return {};
    case 3:
    case 5:
        if (isTransactionTarget(k)) return "取引事例(調査)";
        if (k == "賃貸") return "賃貸事例(調査)";
        if (SourceOption == 5 && k == "造成") return "造成事例(調査)";
        return {};
    default: return {};
    }
}

// These are the six labels GetSourceKind returns for sources 2 to 5. A label added there has to be
// added here too.
bool KAN_WizCRD::isOlderLayout(const std::string& kind) const {
    for (const char* k : {"取引事例(公示)", "取引事例(調査)", "賃貸事例(公示)", "賃貸事例(調査)", "造成事例(公示)", "造成事例(調査)"})
        if (kind == k) return true;
    return false;
}

// --- step 1 ---

void KAN_WizCRD::sourceClicked(int index) {
    if (isLoading()) return;
    SourceOption = index;
    vaSpread1.setMaxRows(0);
    const std::string kind = GetSourceKind();
    if (!kind.empty()) {
        // The older development layout lists under the development columns.
        Sou_jirei::SetJireiListHeader(vaSpread1, kind.rfind("造成事例", 0) == 0 ? std::string("造成") : kind);
        vaSpread1.setCol(1);
        vaSpread1.setRow(-1);
        vaSpread1.setCellType(forms::CellTypeCheckBox);
        vaSpread1.setTypeCheckCenter(true);
    }
    if (index == 2 || index == 3) {
        LoadSourceFolder();
        lblPath.setCaption("旧地価公示／旧調査インストールフォルダ：");
        lblPathHint.setCaption("（\\Dravik_v1を指定してください。）");
        picPath.setVisible(true);
        CSCmdBtn1[3].setVisible(false);
    } else if (index == 4 || index == 5) {
        LoadSourceFolder();
        lblPath.setCaption("鑑定評価インストールフォルダ：");
        lblPathHint.setCaption("（\\Tovalen\\Brontalを指定してください。）");
        picPath.setVisible(true);
        CSCmdBtn1[3].setVisible(true);
        // Combo1 still lists the files of the previous source at this point. Going back to the
        // prompt entry makes ResolvePaths below see no choice, instead of taking one of those file
        // numbers for a year.
        if (Combo1.ListCount() > 0) {
            Form::Loading quiet(*this);
            Combo1.setListIndex(0);
        }
    } else {
        picPath.setVisible(false);
        CSCmdBtn1[3].setVisible(true);
    }
    // The notice concerns transaction cases from sources 4 and 5 only; a rental or development
    // copy from the same sources does not show it.
    const bool notice = (index == 4 || index == 5) && (kind == "取引事例(公示)" || kind == "取引事例(調査)");
    picNotice.setVisible(notice);
    lblOwnOnly.setVisible(notice);
    ResolvePaths();
    // FillFileList selects its entry under a Loading guard, so fileChosen does not run for it. The
    // paths follow at the next ResolvePaths, which LoadWholeList calls first, as checkLeave does
    // for sources 0 and 1.
    FillFileList();
}

void KAN_WizCRD::LoadSourceFolder() {
    // Sources 4 and 5 share one remembered folder, and every other source uses the second one. One
    // install folder serves a pair of sources because ResolvePaths finds both KOUJI and COUSA
    // below it.
    const bool sibling = SourceOption == 4 || SourceOption == 5;
    std::string folder = KELMAR::ReadKelmarIni("Path", sibling ? "BrontalFolder" : "KanteiFolder");
    if (folder.empty()) {
        const std::string program = core::folders().ProgramFolder;
        folder = QvGlobal::AddPathSeparator(program) + (sibling ? "Tovalen/Brontal" : "dravik_v1");
    }
    ImTxtPath.setText(QvGlobal::AddPathSeparator(folder));
}

// Rebuilds every path member from the controls. They are cleared first, so an early return cannot
// leave the folder of an earlier choice behind, and an empty SourceFolder is the sign other
// methods test for "nothing usable chosen". It can show a message and, for sources 2 to 5, copy a
// whole year folder, so a call is not just a lookup.
void KAN_WizCRD::ResolvePaths() {
    SourceFolder.clear();
    TargetFolder.clear();
    SourceFileName.clear();
    TargetFileName.clear();
    SourceMapFileName.clear();
    TargetMapFileName.clear();
    lblDbPath.setCaption("");
    const std::string root = QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder);
    TargetFolder = root + fourDigits(core::openFile().CurrentFileNumber);
    TargetFileName = Sou_jirei::GetJireiFileName(KindCaption);
    TargetMapFileName = "SO_MAP.MDB";
    const int pick = Combo1.ListIndex();
    // Entry 0 is the prompt line, so a number is taken only from an index above 0; n stays 0
    // otherwise and the source members remain empty.
    const long n = pick > 0 ? Combo1.ItemData(pick) : 0;
    if (n != 0) {
        SourceFileName = Sou_jirei::GetJireiFileName(GetSourceKind());
        const std::string install = trimmed(ImTxtPath.text());
        if (SourceOption == 0 || SourceOption == 1) {
            SourceFolder = root + fourDigits(n);
            SourceMapFileName = "SO_MAP.MDB";
        } else if (SourceOption >= 2 && SourceOption <= 5) {
            const bool published = SourceOption == 2 || SourceOption == 4;
            if (install.empty() || !QvGlobal::FolderExists(install)) {
                forms::MsgBox(published ? "地価公示のインストールフォルダが指定されていないか存在しません。"
                                        : "地価調査のインストールフォルダが指定されていないか存在しません。",
                              forms::vbExclamation);
                // Keeps TargetFolder in the same form, with its separator, on this early exit as
                // on the normal one.
                TargetFolder = QvGlobal::AddPathSeparator(TargetFolder);
                return;
            }
            // Entry 5 of source 4 leads to KOUJI/0005 below the install folder, and of source 5 to
            // COUSA/0005.
            SourceFolder = QvGlobal::AddPathSeparator(install) + (published ? "KOUJI/" : "COUSA/") + fourDigits(n);
            SourceMapFileName = published ? "KO_MAP.MDB" : "CO_MAP.MDB";
            // The year folder is read in a work copy: nothing is ever written into the other program's folder.
            if (!CopySiblingFolderToWork(SourceFolder)) {
                SourceFolder.clear();
                TargetFolder = QvGlobal::AddPathSeparator(TargetFolder);
                return;
            }
            // From here on the list, the search and the label refer to the copy. The file names
            // set above still fit, because the files keep their names when copied.
            SourceFolder = workFolder();
        }
    }
    if (!SourceFolder.empty()) SourceFolder = QvGlobal::AddPathSeparator(SourceFolder);
    TargetFolder = QvGlobal::AddPathSeparator(TargetFolder);
    if (!SourceFolder.empty()) lblDbPath.setCaption(SourceFolder + SourceFileName);
}

bool KAN_WizCRD::CopySiblingFolderToWork(const std::string& folder) {
    // The separator and the upper-casing let spellings that differ only in these match as one
    // folder. The cast to unsigned char is needed since toupper is undefined for negative values,
    // which UTF-8 bytes can be.
    std::string key = QvGlobal::AddPathSeparator(folder);
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // ResolvePaths runs several times for one choice, so the folder copied last is not copied
    // again. Besides the time saved, this keeps files that ConvertWorkCopy has already rewritten
    // from being replaced by unconverted ones.
    if (!LastCopiedSiblingFolder.empty() && key == LastCopiedSiblingFolder) return true;
    if (folder.empty() || !QvGlobal::FolderExists(folder)) return false;
    const std::string work = workFolder();
    std::error_code ec;
    fs::remove_all(work, ec);  // lets go: the wizard's own work folder
    if (!shell::createFolders(work)) {
        forms::MsgBox("作業フォルダ(\\tmp)が作成できないので作業を続行できません。", forms::vbCritical);
        return false;
    }
    // lets go: the wizard's own work folder, emptied above
    if (shell::fileCopy(QvGlobal::AddPathSeparator(folder) + "*", work, shell::kNoConfirmation) != 0 &&
        shell::folderHasEntries(folder)) {
        // Reached only when the copy reports an error and the year folder has entries. An error on
        // an empty folder is let through, since a wildcard then has nothing to match.
        forms::MsgBox(std::string(kWorkCopyFailed) + "\n" + shell::lastFileOpError(), forms::vbCritical);
        return false;
    }
    // Converted only when the copy run or a search needs it: the list reads the copied Jet files.
    WorkCopyPending = true;
    LastCopiedSiblingFolder = key;
    return true;
}

bool KAN_WizCRD::ConvertWorkCopy() {
    if (!WorkCopyPending) return true;
    // lets go: the wizard's own work copy, converted in place
    WorkCopyPending = !KELMAR::ConvertJetFolder(workFolder(), true).failed.empty();
    return !WorkCopyPending;
}

void KAN_WizCRD::FillFileList() {
    {
        // Without the guard, selecting the prompt entry could run the click handler in the middle
        // of the refill.
        Form::Loading quiet(*this);
        Combo1.Clear();
        // The item data 0 is what ResolvePaths reads as no choice. Real entries cannot collide
        // with it, because the walk below drops numbers of 0 or less.
        Combo1.AddItem("（ファイルを選択してください）", 0L, -1);
        Combo1.setListIndex(0);
    }
    std::string path;
    if (SourceOption == 0 || SourceOption == 1) {
        path = QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + "SO_FILE.MDB";
    } else if (SourceOption >= 2 && SourceOption <= 5) {
        const std::string install = trimmed(ImTxtPath.text());
        // Without an install folder the box keeps just the prompt entry, and no message is shown
        // here.
        if (install.empty() || !QvGlobal::FolderExists(install)) return;
        const bool published = SourceOption == 2 || SourceOption == 4;
        path = QvGlobal::AddPathSeparator(install) + (published ? "KOUJI/KO_FILE.MDB" : "COUSA/CO_FILE.MDB");
    } else {
        return;
    }
    if (!QvGlobal::FileExists(path)) {
        forms::MsgBox("ファイルが見つかりません。\n[" + path + "]", forms::vbExclamation);
        return;
    }
    struct Entry {
        long n;
        std::string text;
    };
    // Rows are gathered here and put into the box only after the reading has succeeded, so an
    // error halfway leaves the prompt entry alone instead of part of a list.
    std::vector<Entry> entries;
    auto walk = [&](dao::Recordset& rs) {
        while (!rs.Eof()) {
            const long n = text::wholeNumber<long>(rs["行番号"].toDouble()).value_or(0);
            const std::string title = rs["タイトル"].isNull() ? std::string() : trimmed(rs["タイトル"].toText());
            const std::string era = rs["和暦"].isNull() ? std::string() : trimmed(rs["和暦"].toText());
            const long year = text::wholeNumber<long>(rs["年"].toDouble()).value_or(0);
            // Moves on before the tests below: a continue with the old row still current would
            // loop forever. All fields therefore have to be read above this line.
            rs.MoveNext();
            if (n <= 0) continue;
            if (title.empty() && year == 0) continue;
            // Row 7 with title 駅前, era 令和 and year 5 reads "0007 駅前［令和5年］". A year of 0 drops the
            // bracket, and also the star for the open file.
            std::string text = fourDigits(n) + " " + title;
            if (year != 0) text += "［" + era + std::to_string(year) + "年］";
            if ((SourceOption == 0 || SourceOption == 1) && n == core::openFile().CurrentFileNumber && year != 0) text += " ★";
            entries.push_back({n, text});
        }
    };
    try {
        // The list can be a Jet file or an already converted store database. The first is read in
        // the order of its index IDX1, the second sorted by 行番号; walk needs the same column names
        // from both.
        if (dao::isJetFile(path)) {
            auto f = dao::JetFile::open(path);
            auto rs = f.openTable("ファイル選択", "IDX1");
            walk(rs);
        } else {
            auto db = dao::Database::open(path);
            auto rs = db.openRecordset("SELECT * FROM ファイル選択 ORDER BY 行番号");
            walk(rs);
        }
    } catch (const std::exception& e) {
        forms::MsgBox("ファイルが読み込めません。\n[" + path + "]\n" + forms::errorWords(e), forms::vbExclamation);
        return;
    }
    Form::Loading quiet(*this);
    for (const Entry& e : entries) Combo1.AddItem(e.text, e.n, -1);
    if (SourceOption == 0 || SourceOption == 1) {
        // Starts on the open valuation file. Source 0 may keep that choice, as it converts into
        // another kind; with source 1 ValidateStep refuses it and the user has to pick another
        // file.
        const int own = Combo1.findItemData(core::openFile().CurrentFileNumber);
        if (own > 0) Combo1.setListIndex(own);
    }
}

void KAN_WizCRD::fileChosen() {
    if (isLoading() || Combo1.ListIndex() <= 0) return;
    // An empty grid is what makes enterStep load the list again, so the cases of the previous file
    // cannot stay under the new choice.
    vaSpread1.setMaxRows(0);
    ResolvePaths();
}

void KAN_WizCRD::browse() {
    const std::string now = trimmed(ImTxtPath.text());
    // The dialog starts at the folder in the box if that exists, and otherwise without a given
    // start. Cancelling yields an empty text and leaves everything as it was.
    const std::string chosen =
        !now.empty() && QvGlobal::FolderExists(now) ? QvGlobal::BrowseFolderFrom(this, "", now, 0) : QvGlobal::ChooseFolder(this);
    if (chosen.empty()) return;
    ImTxtPath.setText(QvGlobal::AddPathSeparator(chosen));
    ResolvePaths();
    FillFileList();
}

// --- steps ---

bool KAN_WizCRD::checkLeave(int n) {
    // Applies only to leaving the first step with source 0 or 1, the two that read another
    // valuation file's folder directly.
    if (n != 0 || (SourceOption != 0 && SourceOption != 1)) return true;
    ResolvePaths();
    // An empty SourceFolder passes here; ValidateStep is the one that reports it, with its own
    // message.
    return SourceFolder.empty() || !KELMAR::RefuseLaterVersionFolder(SourceFolder);
}

void KAN_WizCRD::enterStep(int n) {
    setCaption("事例データ授受ウィザード　 Step " + std::to_string(n + 1) + "/3");
    // Loads only into an empty grid, so going back and forth between the steps keeps the user's
    // marks.
    if (n == 1 && vaSpread1.MaxRows() == 0) LoadWholeList();
}

// Each failed test shows its own message and returns false. In the first step, missing folders are
// ruled out before the two are compared, because sameFolder answers false for an empty one and
// would let it pass.
bool KAN_WizCRD::ValidateStep(int k) {
    switch (k) {
    case 0:
        if (SourceOption == -1) {
            forms::MsgBox("処理が選択されていません。", forms::vbExclamation);
            return false;
        }
        if (SourceFolder.empty() || !QvGlobal::FolderExists(SourceFolder)) {
            forms::MsgBox("読込元が指定されていないか、正しくありません。", forms::vbExclamation);
            return false;
        }
        if (TargetFolder.empty() || !QvGlobal::FolderExists(TargetFolder)) {
            forms::MsgBox("コピー先が指定されていないか、正しくありません。", forms::vbExclamation);
            return false;
        }
        // Source 0 may read the open valuation file itself (it converts into another kind).
        if (SourceOption != 0 && sameFolder(SourceFolder, TargetFolder)) {
            forms::MsgBox("コピー先とコピー元が同じです。", forms::vbExclamation);
            return false;
        }
        // Another valuation file that a later version wrote is not read.
        if ((SourceOption == 0 || SourceOption == 1) && KELMAR::RefuseLaterVersionFolder(SourceFolder)) return false;
        return true;
    case 1:
        if (!anyMarked()) {
            forms::MsgBox("事例が選択されていません。", forms::vbExclamation);
            return false;
        }
        return true;
    case 2: return CheckCardsOfCopiedCases();
    default: return true;
    }
}

bool KAN_WizCRD::anyMarked() const {
    // Grid rows count from 1. A marked row counts here even while it is hidden.
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
        if (marked(vaSpread1, r)) return true;
    return false;
}

// --- step 2 ---

void KAN_WizCRD::LoadWholeList() {
    // Lists in one of two ways. While WorkCopyPending is set, the copied Jet files are read
    // directly, which spares the user the conversion; if that throws or reports failure, the copy
    // is converted and listed by the ordinary route. Both ways end with sorting and with all
    // visible rows marked.
    ResolvePaths();
    SourceDbPath = SourceFolder + SourceFileName;
    if (SourceFolder.empty()) return;
    if (sameFolder(SourceFolder, TargetFolder)) {
        forms::MsgBox("現在フォルダと読込元フォルダが同じです！", forms::vbExclamation);
        return;
    }
    // A valuation file's folder is brought up to date before it is listed, and a refusal ends the
    // load. The entry read here is a real one: SourceFolder is only non-empty when ResolvePaths
    // found a numbered entry selected.
    if ((SourceOption == 0 || SourceOption == 1) && !KELMAR::UpgradeDataFolder(static_cast<int>(Combo1.ItemData(Combo1.ListIndex()))))
        return;
    if (WorkCopyPending) {
        bool listed = false;
        try {
            listed = Sou_jirei::FillJireiListFromJet(vaSpread1, GetSourceKind(), SourceDbPath);
        } catch (const std::exception&) {
            listed = false;  // listed again below from the converted copy, which reports what it cannot read
        }
        if (listed) {
            SortList();
            markAll(true);
            return;
        }
    }
    ConvertWorkCopy();
    // Works on SourceFolder, which for sources 2 to 5 is the work copy, so the year folder itself
    // is not touched.
    KELMAR::UpgradeSedimentDisasterText(SourceFolder, 0);
    Sou_jirei::FillJireiList(vaSpread1, GetSourceKind(), SourceDbPath, "", LargeScaleFlag);
    SortList();
    markAll(true);
}

void KAN_WizCRD::SortList() {
    const std::string kind = GetSourceKind();
    if (Combo2.visible() && vaSpread1.MaxRows() > 0) {
        // The number columns are counted back from the last one, so every list layout must keep
        // them at that distance from the end. With 20 columns, 管理番号順 sorts on column 18; the price
        // orders sort on column 8 and settle equal prices by column 17, ascending in both.
        const int last = vaSpread1.MaxCols();
        std::string order = trimmed(Combo2.text());
        std::vector<int> cols;
        std::vector<bool> down;
        if (order.empty() || order == "管理番号順") cols = {last - 2}, down = {false};
        else if (order == "管理番号降順") cols = {last - 2}, down = {true};
        else if (order == "価格の昇順") cols = {8, last - 3}, down = {false, false};
        else if (order == "価格の降順") cols = {8, last - 3}, down = {true, false};
        // A text matching none of the four orders leaves cols empty, and the rows stay as they
        // were loaded.
        if (!cols.empty()) vaSpread1.sortRows(1, vaSpread1.MaxRows(), cols, down);
    }
    // Runs with or without a sort, and after it, so that the flags follow the final row order.
    Sou_jirei::FlagFilledKeyRows(vaSpread1, kind);
}

// Marking skips hidden rows, but clearing reaches them too. After a clear, anyMarked therefore
// finds nothing, not even a row out of sight.
void KAN_WizCRD::markAll(bool on) {
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
        if (!on) vaSpread1.SetText(1, r, "0");
        else if (!vaSpread1.rowHidden(r)) vaSpread1.SetText(1, r, "1");
    }
}

void KAN_WizCRD::gridClick(int col, int row) {
    if (col != 1 || row < 1) return;
    // A Shift click marks the visible rows from AnchorRow down to the clicked one: with the anchor
    // at 3, a click on 7 marks 3 to 7. Marked rows are left alone and none is unmarked. An anchor
    // of 0 means no row has been set yet, and the click then only sets it.
    if (forms::ShiftPressed() && AnchorRow >= 1) {
        FocusRow = row;
        for (int r = AnchorRow; r <= FocusRow; ++r)
            if (!vaSpread1.rowHidden(r) && !marked(vaSpread1, r)) vaSpread1.SetText(1, r, "1");
        return;
    }
    AnchorRow = row;
}

void KAN_WizCRD::search() {
    const std::string kind = GetSourceKind();
    if (kind.empty()) return;
    // The list can be read from unconverted Jet files, but the search cannot, so a pending work
    // copy is rewritten first and a failure stops here.
    if (!ConvertWorkCopy()) {
        forms::MsgBox(kWorkCopyFailed, forms::vbCritical);
        return;
    }
    const std::string path = SourceFolder + SourceFileName;
    core::openFile().CurrentMdbPath = path;
    caselist::ui::KAN_JireiSearch dialog;
    dialog.Load();
    if (dialog.Disp(this, kind, path, true)) {
        // Mode 1 lists what matches the conditions in the dialog's current grid; any other mode
        // lists all cases again. Unlike LoadWholeList, this route does not call markAll
        // afterwards.
        if (dialog.SeachMode() == 1) Sou_jirei::SearchJirei(vaSpread1, kind, dialog.vaSpread2[dialog.SpdIndex]);
        else Sou_jirei::FillJireiList(vaSpread1, kind, path, "", LargeScaleFlag);
        SortList();
    }
    if (dialog.isLoaded()) dialog.Unload();
}

// --- options and closing ---

void KAN_WizCRD::restoreOptions() {
    for (int i = 0; i < 3; ++i) {
        const std::string v = QvGlobal::ReadIni("KAN_WizCRD", "Check1(" + std::to_string(i) + ")", fileIni());
        // An option with nothing stored keeps its present state; otherwise any leading number
        // other than 0 checks the box.
        if (!v.empty()) Check1[i].setValue(QvGlobal::LeadingInt(v) != 0 ? 1 : 0);
    }
}

void KAN_WizCRD::storeOptions() {
    // Uses the same section and key names as restoreOptions; the two have to change together.
    for (int i = 0; i < 3; ++i)
        QvGlobal::WriteIni("KAN_WizCRD", "Check1(" + std::to_string(i) + ")", fileIni(), Check1[i].value() == 1 ? "1" : "0");
}

// Hooked to onUnload. It saves the folder, the sort order and the check boxes from the controls
// for the next opening, and clears the work files as its last act.
void KAN_WizCRD::closing() {
    core::session().BatchRunning = 0;
    const std::string folder = trimmed(ImTxtPath.text());
    if (!folder.empty()) {
        if (SourceOption == 4) KELMAR::WriteKelmarIni("Path", "BrontalFolder", folder);
        else if (SourceOption == 2 || SourceOption == 3) KELMAR::WriteKelmarIni("Path", "KanteiFolder", folder);
    }
    // Without a kind there is no key to store the order under.
    if (!KindCaption.empty()) KELMAR::WriteKelmarIni("事例表示順-KAN_WizCRD", KindCaption, Combo2.text());
    storeOptions();
    KELMAR::CleanWorkFiles("", true);
}

forms::Form* KAN_WizCRD::GetFormObj(const std::string& name) {
    if (name.empty()) return nullptr;
    auto lower = [](std::string s) {
        // Works on copies, so the form's own name is unchanged; the cast keeps tolower defined for
        // bytes above 0x7F.
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    for (forms::Form* f : forms::loadedForms())
        if (lower(f->name()) == lower(name)) return f;
    return nullptr;
}

dao::Variant LookupSourceValue(dao::Database& db, const std::string& table, const std::string& key1, double key2,
                               const std::string& key3, double key4, long key5, long key6, const std::string& field) {
    // Table and column names cannot be bound as parameters, so they are joined into the text and
    // must be valid identifiers. The key values are bound, and params has to follow the order of
    // the question marks.
    std::string sql = "SELECT " + field + " FROM " + table;
    std::vector<dao::Variant> params{dao::Variant(key1), dao::Variant(key2)};
    // The keys narrow in three stages: two keys when key4 is -1 and key3 is empty, otherwise four,
    // and six once key5 or key6 is not 0. With key5 = 3 and key6 = 0 both are compared, so 列番号
    // must then be 0.
    if (key4 == -1 && key3.empty()) {
        sql += " WHERE 管理名 = ? AND 管理番号 = ?";
    } else {
        sql += " WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = ?";
        params.emplace_back(key3);
        params.emplace_back(key4);
        if (key5 != 0 || key6 != 0) {
            sql += " AND 行番号 = ? AND 列番号 = ?";
            params.emplace_back(static_cast<double>(key5));
            params.emplace_back(static_cast<double>(key6));
        }
    }
    try {
        auto rs = db.openRecordset(sql, params);
        // Only the first matching row is used. No match and a failed query, such as one on a
        // missing table, both come back as an empty text, so a caller cannot tell them apart.
        if (rs.Eof()) return dao::Variant(std::string());
        return rs[0].value();
    } catch (const std::exception&) {
        return dao::Variant(std::string());
    }
}

// --- registration ---

void RegisterCaseExchangeWizard() {
    // Makes the wizard reachable in two ways: by form name through the registry, and through the
    // callback the cards use. The leading :: on the second is needed, since inside this namespace
    // the plain name means the wizard class itself.
    forms::registerForm("KAN_WizCRD", [] { return std::unique_ptr<forms::Form>(new KAN_WizCRD()); });
    ::KAN_WizCRD::RegisterDialog([](const std::string& card, const std::string& kind, int largeScale, int source) {
        // Each call gets a fresh wizard that lives only as long as the call. The unload after Disp
        // makes sure a window still loaded goes through closing before the object is destroyed.
        KAN_WizCRD wizard;
        wizard.Disp(card, kind, largeScale, source);
        if (wizard.isLoaded()) wizard.Unload();
    });
}

}  // namespace exchange::cards
