/*
 * Runs the modal editor for one map point: the caller fills the properties, Disp sets labels and
 * map page for the kind, shows the window and returns once it is hidden. Confirm checks the input,
 * reads the marker's position back from the page and sets result_, which Disp returns. One list
 * box, List1, serves the prefecture, city, category and name fields in turn; listOwner_ tells
 * which field a chosen line goes to, with -1 for none. busy_ is set while the page is prepared and
 * holds off toolbar commands and closing, because events are processed during that time.
 */
#include "maps/ui/FrmPointMap_Z.h"

#include <cstdio>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/grid/kelmar_controls.h"
#include "core/base/window_pos.h"
#include "core/common/print_v7_number.h"
#include "maps/map_tiles.h"
#include "maps/point_map.h"
#include "maps/ui/FrmMapDisp.h"
#include "masters/lookups.h"
#include "masters/pickers.h"
#include "platform/dao/val.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"

namespace maps::ui {

namespace {

// setIdo and setKeido use these numbers and Confirm uses the texts below. The members ido_ and
// keido_ start from the same pair in the header, so a change has to be made in all three places.
constexpr double kEditorDefaultLat = 35.681382;
constexpr double kEditorDefaultLon = 139.766084;
const char* const kEditorDefaultLatText = "35.681382";
const char* const kEditorDefaultLonText = "139.766084";

// The name list of a kind: (master number, name width); 0 for a kind without one.
std::pair<int, int> editorNameMaster(const std::string& kind) {
    // Filling the list and registering a new name both take their master from here, so they reach
    // the same file with the same width: "駅" gives MST_022.MDB and width 20.
    if (kind == "駅") return {22, 20};
    if (kind == "バス停") return {23, 20};
    if (kind == "公共施設") return {24, 20};
    if (kind == "商業施設" || kind == "圏域の中心") return {92, 40};
    if (kind == "その他") return {26, 28};
    return {0, 0};
}

// The lists of lines, stations and facilities are case masters (table マスタ, list kind 6).
std::string editorMasterPath(int number) {
    char file[32];
    std::snprintf(file, sizeof file, "MST_%03d.MDB", number);
    return QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder) + file;
}

// Drops ASCII blanks and tabs at the end only; full-width blanks stay.
std::string editorTrimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

}  // namespace

FrmPointMap_Z::FrmPointMap_Z() : Form("FrmPointMap_Z", "地図表示") {
    setSize(12600, 10500);
    ssToolBars.addTool("ID_戻る", "戻る");
    ssToolBars.addBand("ToolBar1", {"ID_戻る"});
    ssToolBars.onCommand = [this](const std::string& id) {
        // PreparePage processes events while it works, so a toolbar click can arrive in the middle
        // of it and is dropped here.
        if (busy_) return;
        forms::BusyPointer wait(*this);
        fssToolBarsToolClick(id);
    };
    static const std::pair<int, const char*> kLabels[] = {
        {8, "内容を入力し、ポイントを移動して[確定]ボタンを押下してください。"},
        {7, "県ｺｰﾄﾞ"}, {6, "市区町村ｺｰﾄﾞ"}, {30, "分類名："}, {2, "線"}, {1, "施設名１："}, {3, "駅"},
        {4, "施設名２："}, {5, "(北口／南口、など区別する場合に記載)"}, {0, "所在："}};
    for (const auto& [i, caption] : kLabels) Label1.add(i).setCaption(caption);
    ImNumber1.add(2).setFormat("#0");
    ImNumber1.add(3).setFormat("####0");
    for (int i = 0; i <= 3; ++i) {
        auto& t = ImText1.add(i);
        t.setFormat("Ｚ");
        t.setMaxLength(255, forms::LengthUnit::Chars);
    }
    CsCmd.add(0).setCaption("確定");
    CsCmd.add(1).setCaption("キャンセル");
    CsCmd.onClick([this](int i) {
        if (i == 0) Confirm();
        else Cancel();
    });
    List1.setVisible(false);
    List1.setBackColor(masters::kTeal);
    // The two code boxes pass 102 and 103 so that they cannot be mistaken for text fields 0 to 3,
    // which pass their own index. Text fields 2 and 3 have no list; focusing them just closes an
    // open one.
    ImNumber1.onGotFocus([this](int i) { showPicker(i == 2 ? 102 : 103); });
    ImText1.onGotFocus([this](int i) { showPicker(i); });
    // A double click on a text field registers its text in the field's list.
    ImText1.onDblClick([this](int i) {
        const auto [number, width] = i == 0 ? std::pair<int, int>{21, 20} : i == 1 ? editorNameMaster(kind_) : std::pair<int, int>{0, 0};
        if (number != 0) {
            // The call that adds the entry gets only a width and a text, so the master's path has
            // to be set beforehand.
            core::openFile().CurrentMdbPath = editorMasterPath(number);
            KELMAR::AddToCurrentMaster(width, ImText1[i].text());
        }
        // Without this reset showPicker would find the list already open for this field and return
        // early; now it fills the list again from the master.
        listOwner_ = -1;
        showPicker(i);
    });
    ImNumber1.onChange([this](int) { showCityName(); });
    List1.onDblClick = [this] { pickerChosen(); };
    // Moves the focus on the first activation after Disp or PreparePage, not each time the user
    // comes back to the window. The category box can take it only for "駅"; for other kinds it is
    // disabled.
    onActivate = [this] {
        if (!firstActivate_) return;
        firstActivate_ = false;
        if (ImText1[0].enabled()) ImText1[0].setFocus();
    };
    onQueryUnload = [this](bool& cancel, int) {
        // Closing is refused while PreparePage is still working with the controls of this window.
        if (busy_) {
            cancel = true;
            return;
        }
        MduWnd::SaveWindowPos(*this, true);
    };
    WebKokudo.onDocumentComplete = [this](const std::string& file) {
        // Covers a page that finishes loading after PreparePage has moved on; pointPending_ is
        // true only while a point still waits to be shown.
        if (!file.empty() && pointPending_) placePoint();
    };
    setEnterMovesFocus(true);
    layoutWindow();
}

void FrmPointMap_Z::layoutWindow() {
    row({&ssToolBars});
    row({&Label1[8]}, &SSPanelTop);
    field(&Label1[7], {&ImNumber1[2], &Label1[6], &ImNumber1[3], &SikuName, forms::stretch()}, &SSPanelTop);
    field(&Label1[30], {&ImText1[0], &Label1[2]}, &SSPanelTop);
    field(&Label1[1], {&ImText1[1], &Label1[3]}, &SSPanelTop);
    field(&Label1[4], {&ImText1[2], &Label1[5]}, &SSPanelTop);
    field(&Label1[0], {forms::grow(ImText1[3]), &CsCmd[0], &CsCmd[1]}, &SSPanelTop);
    row({&SSPanelTop});
    row(std::vector<forms::LayoutItem>{forms::grow(WebKokudo)}, &SSPanel_Map, true);
    row(std::vector<forms::LayoutItem>{forms::grow(SSPanel_Map)}, nullptr, true);
}

// 0 means "no position yet". Each coordinate is replaced on its own, so a latitude of 0 with
// longitude 135 becomes 35.681382, 135.
void FrmPointMap_Z::setIdo(double v) { ido_ = v == 0 ? kEditorDefaultLat : v; }
void FrmPointMap_Z::setKeido(double v) { keido_ = v == 0 ? kEditorDefaultLon : v; }

bool FrmPointMap_Z::Disp(const std::string& szKomoku, bool bNoClear) {
    firstActivate_ = true;
    // Reset before each showing, so every way of closing other than Confirm returns false.
    result_ = false;
    kind_ = szKomoku;
    // With bNoClear only the labels are renewed: the page is not touched and the marker stays
    // where it was, even if Ido or Keido were written since.
    if (!bNoClear) PreparePage();
    else SetLabelsForKind();
    forms::DoEvents();
    // Blocks until something hides the window; result_ is settled by then.
    Show(true);
    return result_;
}

bool FrmPointMap_Z::PreparePage() {
    busy_ = true;
    firstActivate_ = true;
    try {
        SetLabelsForKind();
        const std::string page = FrmMapDisp::MapFolder() + "/index_capture.html";
        // Set before the page is loaded, so that the document event can already place the point
        // while waitForLoad is running. If the page file does not exist, the flag stays set and
        // the method still returns true.
        pointPending_ = true;
        if (QvGlobal::FileExists(page)) {
            // The page is loaded once and then reused; later calls just move the marker. The tile
            // source is handed over before navigate, so it is in place when the page starts.
            if (!WebKokudo.isLoaded() || WebKokudo.requestedFile() != page) {
                WebKokudo.setTileSource(MduMap::MapTileSource());
                WebKokudo.navigate(page);
                WebKokudo.waitForLoad();
            }
            // A page still loading (the window not on screen yet) takes the point when it is there.
            if (WebKokudo.isLoaded()) placePoint();
        }
        forms::DoEvents();
    } catch (const std::exception& e) {
        // busy_ has to be cleared on this path too, and before the message, otherwise the window
        // would go on refusing commands and closing.
        busy_ = false;
        QvGlobal::ShowFatalError(5, e.what());
        return false;
    }
    busy_ = false;
    return true;
}

void FrmPointMap_Z::placePoint() {
    // Cleared first, so that a later document event does not put the marker back after the user
    // has dragged it.
    pointPending_ = false;
    // Both names form one caption; trimming removes the joining blank when the second name is
    // empty.
    WebKokudo.call("showPoint", {mduPointMap::FixedText(ido_, 7), mduPointMap::FixedText(keido_, 7),
                                 static_cast<std::int64_t>(18), KELMAR::TrimBlanks(ShisetuName() + " " + ShisetuName2())});
}

void FrmPointMap_Z::SetLabelsForKind() {
    // The name list depends on the kind, so a list left from the previous kind is closed and
    // emptied.
    List1.setVisible(false);
    List1.Clear();
    listOwner_ = -1;
    setCaption(kind_);
    const bool station = kind_ == "駅";
    Label1[30].setCaption(station ? "路線名：" : "分類名：");
    Label1[1].setCaption(station ? "駅名：" : kind_ == "バス停" ? "バス停：" : "施設名：");
    Label1[4].setCaption(station ? "駅名２：" : kind_ == "バス停" ? "バス停２：" : "施設名２：");
    // The enabled state also steers Confirm, which demands a category only when this box is
    // enabled, that is, for "駅".
    ImText1[0].setEnabled(station);
    ImText1[0].setBackColor(station ? 0x80000005 : 0x8000000F);
    Label1[3].setVisible(station);
    Label1[2].setVisible(station);
}

void FrmPointMap_Z::showCityName() {
    SikuName.setCaption(KELMAR::GetMunicipalityField(KenCode(), SikuCode(), "印刷内容"));
}

// The checks run in order and the first that fails shows its message and returns, leaving the
// window open with result_ still false. A code of 0 counts as not chosen.
void FrmPointMap_Z::Confirm() {
    if (KenCode() == 0) {
        forms::MsgBox("県コードを選択してください。", forms::vbExclamation);
        return;
    }
    if (SikuCode() == 0) {
        forms::MsgBox("市区町村コードを選択してください。", forms::vbExclamation);
        return;
    }
    if (ImText1[0].enabled() && KELMAR::TrimBlanks(ImText1[0].text()).empty()) {
        // The label's caption becomes part of the message, so the wording follows the kind:
        // "路線名：を入力してください。" for a station.
        forms::MsgBox(Label1[30].caption() + "を入力してください。", forms::vbExclamation);
        return;
    }
    if (ImText1[1].enabled() && KELMAR::TrimBlanks(ImText1[1].text()).empty()) {
        forms::MsgBox(Label1[1].caption() + "を入力してください。", forms::vbExclamation);
        return;
    }
    // The marker's place as the page holds it; a page that says nothing keeps the defaults.
    std::string lat, lon;
    // pointPosition has the page supply its marker's place; the two fields are fetched only when
    // that call succeeded.
    if (WebKokudo.isLoaded() && WebKokudo.call("pointPosition").ok) {
        lat = WebKokudo.takeField("boxLat");
        lon = WebKokudo.takeField("boxLon");
    }
    if (lat.empty()) lat = kEditorDefaultLatText;
    if (lon.empty()) lon = kEditorDefaultLonText;
    ido_ = dao::vbVal(lat);
    keido_ = dao::vbVal(lon);
    result_ = true;
    // Hiding ends the modal Show in Disp, and the controls keep their contents for the caller to
    // read.
    Hide();
}

void FrmPointMap_Z::Cancel() {
    // The edited texts and codes are not put back, so the caller must go by Disp's result before
    // reading the properties.
    result_ = false;
    Hide();
}

bool FrmPointMap_Z::fssToolBarsToolClick(const std::string& strId) {
    try {
        // An unknown id does nothing and still returns true; false means that an exception was
        // caught and reported.
        if (strId == "ID_戻る") {
            MduWnd::SaveWindowPos(*this, true);
            result_ = false;
            Hide();
        }
        return true;
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(5, e.what());
        return false;
    }
}

// ------------------------------------------------------------------ pickers

void FrmPointMap_Z::placeList(forms::Control& field) {
    const auto& g = field.geometry();
    // The list opens just below the field, at least 1900 wide: a field of 1200 gets 1900, one of
    // 3000 keeps 3000.
    List1.setGeometry(g.left, g.top + g.height + 40, g.width > 1900 ? g.width : 1900, 2000);
    List1.setVisible(true);
}

void FrmPointMap_Z::showPicker(int owner) {
    // Focus returning to the same field leaves its open list alone, with its selection and without
    // reading the master again.
    if (listOwner_ == owner && List1.visible()) return;
    List1.setVisible(false);
    List1.Clear();
    listOwner_ = -1;
    const std::string caseMasters = QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder);
    if (owner == 102) {
        KELMAR::FillPickerList(List1, caseMasters + "MST_002.MDB", 2, 8);
        const double def = QvGlobal::LeadingNumber(core::openFile().DefaultPrefectureCode);
        // The default prefecture is merely highlighted, and only while no code is entered; a
        // double click is still needed to take it over.
        if (KenCode() == 0 && def != 0)
            for (int i = 0; i < List1.ListCount(); ++i) {
                const std::string& l = List1.List(i);
                // A row ends with its code in the last five bytes: "   13" reads as 13. Shorter
                // rows are read whole, since substr needs a start within the string.
                if (QvGlobal::LeadingNumber(l.size() >= 5 ? l.substr(l.size() - 5) : l) == def) List1.setListIndex(i);
            }
        listOwner_ = 102;
        placeList(ImNumber1[2]);
    } else if (owner == 103) {
        char file[32];
        // Each prefecture has its own city file: code 1 opens MST_003_01.MDB, code 13 opens
        // MST_003_13.MDB.
        std::snprintf(file, sizeof file, "MST_003_%02d.MDB", static_cast<int>(KenCode()));
        KELMAR::FillPickerList(List1, caseMasters + file, 2, 20);
        listOwner_ = 103;
        placeList(ImNumber1[3]);
    } else if (owner == 0 || owner == 1) {
        const auto [number, width] = owner == 0 ? std::pair<int, int>{21, 20} : editorNameMaster(kind_);
        if (number == 0) {
            // listOwner_ stays -1 here, so a double click in the empty list is ignored by
            // pickerChosen.
            placeList(ImText1[owner]);  // shown empty: the kind has no list
            return;
        }
        KELMAR::FillPickerList(List1, editorMasterPath(number), 6, width);
        listOwner_ = owner;
        // The list was hidden above, so it is visible here only if filling it made it so;
        // otherwise it stays closed.
        if (List1.visible()) placeList(ImText1[owner]);
    }
}

void FrmPointMap_Z::pickerChosen() {
    if (List1.ListIndex() < 0 || listOwner_ < 0) return;
    // Line and owner are copied first, because the list is emptied and listOwner_ reset before the
    // focus moves on.
    const std::string line = List1.List(List1.ListIndex());
    const int owner = listOwner_;
    if (owner == 102 || owner == 103) {
        ImNumber1[owner == 102 ? 2 : 3].setValue(QvGlobal::LeadingNumber(line.size() >= 5 ? line.substr(line.size() - 5) : line));
    } else {
        ImText1[owner].setText(editorTrimRight(line));
    }
    // Closed before focusNext, since the next field's focus handler may open the same list for
    // itself.
    List1.setVisible(false);
    List1.Clear();
    listOwner_ = -1;
    // Number and text boxes are different types, so each branch is cast to the common base for the
    // conditional to compile.
    forms::Control& from = owner == 102 ? static_cast<forms::Control&>(ImNumber1[2])
                           : owner == 103 ? static_cast<forms::Control&>(ImNumber1[3])
                                          : static_cast<forms::Control&>(ImText1[owner]);
    focusNext(from);
}

std::string FrmPointMap_Z::fStringCurrencyFormat(const std::string& strVal) {
    // Empty text and exactly "0" give an empty result; "1234567" gives "1,234,567円". Other
    // spellings of zero, such as "00", go through the pattern.
    if (strVal.empty() || strVal == "0") return {};
    return PRINT_V7::FormatPattern(dao::vbVal(strVal), "###,###,###,##0") + "円";
}

std::string FrmPointMap_Z::fStringNumberFormat(const std::string& strVal, const std::string& strformat) {
    // The same rule for empty and "0", but the caller chooses the pattern and no unit is added.
    if (strVal.empty() || strVal == "0") return {};
    return PRINT_V7::FormatPattern(dao::vbVal(strVal), strformat);
}

}  // namespace maps::ui
