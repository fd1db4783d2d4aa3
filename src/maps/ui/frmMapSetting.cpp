/*
 * Shows the map settings as a modal dialog and moves them between its controls and the valuation
 * file's ini file. Small tables pair the check boxes and option groups with their section, key and
 * default, so loading and saving share one description of the file. The constructor builds
 * controls, handlers and layout; loading the form fills the controls, and edits stay in them until
 * saving writes them out and closes the dialog. Button and colour handlers run through one guard
 * that drops events arriving during another handler and reports exceptions. A cancel flag tells
 * the caller how the dialog ended.
 */
#include "maps/ui/frmMapSetting.h"

#include "core/base/general.h"
#include "core/base/settings.h"
#include "core/base/window_pos.h"
#include "maps/map_settings.h"
#include "maps/map_windows.h"
#include "platform/dao/val.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/text/whole_number.h"

namespace maps::ui {

namespace {

// These names are both the list entries and the text written as FontName, and settingPickFont
// compares them exactly, so a changed spelling or letter width would no longer match files already
// saved. The first entry is the one RestoreStandardSettings picks.
const char* const settingKFonts[] = {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝"};

// A check box of the file: (check index, section, key, default ticked). TAISYOU_VISIBLE_HANI is shown
// from the file but never written, so a value placed there by other means survives every save.
struct settingFlag {
    int check;
    const char* section;
    const char* key;
    bool ticked;
};
// An option group: (section, key, first and last option, default).
struct settingChoice {
    const char* section;
    const char* key;
    // Both bounds are inclusive Option1 indexes, and the file stores that index itself, so the
    // ranges 1-5, 6-9, 10-12 and 13-15 must not overlap or be renumbered.
    int first, last, def;
};

// The file's keys in the order the dialog reads them.
struct settingItem {
    // Exactly one of the two pointers is set; LoadSettings tests flag first and relies on choice
    // when flag is null.
    const settingFlag* flag;
    const settingChoice* choice;
};
const settingFlag kTaisyouNo{0, "TaisyouchiSetting", "TAISYOU_VISIBLE_NO", true};
const settingFlag kToriNo{1, "ToriJireiSetting", "TORI_VISIBLE_NO", true};
const settingFlag kToriRuikei{5, "ToriJireiSetting", "TORI_VISIBLE_RUIKEI", true};
const settingFlag kToriKibo{6, "ToriJireiSetting", "TORI_VISIBLE_KIBO", true};
const settingFlag kToriJiten{7, "ToriJireiSetting", "TORI_VISIBLE_JITEN", true};
const settingFlag kKoukiNo{2, "KoukichiSetting", "KOUKI_VISIBLE_NO", true};
const settingFlag kHani{3, "TaisyouchiSetting", "TAISYOU_VISIBLE_HANI", false};
const settingFlag kRosen{4, "TaisyouchiSetting", "TAISYOU_VISIBLE_ROSEN", false};
const settingFlag kChintaiNo{9, "ChintaiSetting", "CHINTAI_VISIBLE_NO", true};
// Without the key the subject's label shows the price per ㎡, as the map draws it when the file is
// missing: the first OK then keeps the label the user has been seeing (option 1 is not on the dialog).
const settingChoice kTaisyouKakaku{"TaisyouchiSetting", "TAISYOU_VISIBLE_KAKAKU", 1, 5, 2};
const settingChoice kToriKakaku{"ToriJireiSetting", "TORI_VISIBLE_KAKAKU", 6, 9, 6};
const settingChoice kKoukiKakaku{"KoukichiSetting", "KOUKI_VISIBLE_KAKAKU", 10, 12, 10};
const settingChoice kChintaiKakaku{"ChintaiSetting", "CHINTAI_VISIBLE_KAKAKU", 13, 15, 13};
// SaveSettings does not walk this table: it names its entries one by one, in another order and
// without kHani. A new entry therefore has to be added both here and there.
const settingItem settingKReadOrder[] = {{&kTaisyouNo, nullptr}, {nullptr, &kTaisyouKakaku}, {&kToriNo, nullptr},
                           {nullptr, &kToriKakaku}, {&kToriRuikei, nullptr},   {&kToriKibo, nullptr},
                           {&kToriJiten, nullptr},  {&kKoukiNo, nullptr},      {nullptr, &kKoukiKakaku},
                           {&kHani, nullptr},       {&kRosen, nullptr},        {&kChintaiNo, nullptr},
                           {nullptr, &kChintaiKakaku}};

// Up to 15 significant digits without trailing zeros, so 12.0 is stored as 12 and 0.5 as 0.5.
std::string settingNumberText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

void settingFillFonts(forms::ComboBox& list) {
    list.Clear();
    for (const char* f : settingKFonts) list.AddItem(f);
    list.setListIndex(-1);
}

void settingPickFont(forms::ComboBox& list, const std::string& name) {
    // Clearing the selection first means that a name missing from the list leaves nothing selected
    // instead of the previous font.
    list.setListIndex(-1);
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.List(i) == name) {
            list.setListIndex(i);
            return;
        }
}

}  // namespace

// The leading :: reaches the global frmMapSetting; without it the name would mean this class and
// the function would call itself without end.
std::string frmMapSetting::SettingsPath() { return ::frmMapSetting::SettingsPath(); }

// Runs a handler's body with running_ set. A second event on the same dialog is dropped, not
// queued, which also covers the time a message box or the colour dialog is open inside a handler.
// The flag is cleared after the catch block, so a reported std::exception leaves the dialog
// usable.
template <class F>
void frmMapSetting::guarded(F&& f) {
    if (running_) return;  // an event arriving while another handler of the dialog runs
    running_ = true;
    try {
        f();
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(5, e.what());
    }
    running_ = false;
}

frmMapSetting::frmMapSetting() : Form("frmMapSetting", "Map設定") {
    setDialog(true);
    setSize(9600, 9000);
    ssToolBars.addTool("ID_登録して戻る", "登録して戻る");
    ssToolBars.addTool("ID_ﾊﾞｰｼﾞｮﾝ情報", "ﾊﾞｰｼﾞｮﾝ情報");
    ssToolBars.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)", {"ID_登録して戻る"});
    ssToolBars.addMenu("ID_編集", "編集(&E)", {});
    ssToolBars.addMenu("ID_ﾍﾙﾌﾟ", "ﾍﾙﾌﾟ(&H)", {"ID_ﾊﾞｰｼﾞｮﾝ情報"});
    ssToolBars.addBand("menu", {"ID_ﾌｧｲﾙ", "ID_編集", "ID_ﾍﾙﾌﾟ"}, true);
    ssToolBars.onCommand = [this](const std::string& id) {
        if (id == "ID_登録して戻る") guarded([&] { SaveSettings(); });
    };

    CsCmdJump.add(0).setCaption("フォント設定");
    SSPanel3.add(0).setCaption("マップ設定");
    SSCla.add(0).setCaption("[ 標準設定に戻す ]");
    PanSettei.add(0);
    CsCmdJump.onClick([this](int i) { guarded([&] { CsCmdJump_Click(i); }); });
    SSCla.onClick([this](int) { guarded([&] { RestoreStandardSettings(); }); });

    FraLabel.setCaption("ラベル");
    FraTaisyou.setCaption("対象地のラベル");
    FraTori.setCaption("事例のラベル");
    FraKouki.setCaption("公示地・基準地のラベル");
    FraChintai.setCaption("賃貸事例のラベル");
    FraLine.setCaption("対象地までの距離");
    FraSen.setCaption("線");
    FraCount.setCaption("事例一覧での表示数");
    FraOther.setCaption("その他");
    for (forms::ComboBox* c : {&cmbLabelName, &cmbTName}) {
        c->setStyle(2);
        settingFillFonts(*c);
    }
    for (forms::NumberBox* n : {&imnLabelSize, &imnTSize}) {
        n->setFormat("#0");
        n->setRange(8, 20);
        n->setValue(12.0);
    }
    sscLabelL.setCaption("太字");
    sscTL.setCaption("太字");
    for (forms::Picture* p : {&picLabelColor, &picTColor, &picTLColor}) {
        p->setSize(600, 300);
        p->onClick = [this, p] { guarded([&] { chooseColour(*p); }); };
    }
    imNum.add(0).setFormat("#0.00");
    imNum[0].setRange(0, 60);
    imNum.add(1).setFormat("###0");
    imNum[1].setRange(0, 9999);

    // Position 0 is a filler, so the array index equals the Option1 index and the number in the
    // file.
    static const char* const kOptions[] = {"",         "メモ標準価格", "1㎡当たり価格", "鑑定評価額", "路線価又は倍率",
                                           "表示しない", "更地補正後価格", "推定価格", "地域格差後の査定価格", "表示しない",
                                           "発表価格", "地域格差後の査定価格", "表示しない", "実質賃料", "支払賃料",
                                           "表示しない"};
    for (int i = 1; i <= 15; ++i) {
        Option1.add(i).setCaption(kOptions[i]);
        // Each group gets its own frame: option 9 still falls to FraTori, option 10 to FraKouki.
        // The bounds repeat those of the settingChoice entries and must change with them.
        Option1[i].setParent(i <= 5 ? &FraTaisyou : i <= 9 ? &FraTori : i <= 12 ? &FraKouki : &FraChintai);
    }
    // Options 1 and 4 stay in their group although hidden: a stored 4 ticks Option1[4] on loading,
    // no visible option appears chosen, and saving writes 4 back unless the user picks another.
    Option1[1].setVisible(false);
    Option1[4].setVisible(false);
    static const char* const kChecks[] = {"ポイント番号を表示する", "管理番号を表示する", "番号を表示する",
                                          "近隣地域の範囲線を表示しない", "相続税路線価を表示しない", "類型を表示する",
                                          "規模を表示する", "取引時点を表示する", "買主を表示する", "管理番号を表示する"};
    for (int i = 0; i <= 9; ++i) SSCheck1.add(i).setCaption(kChecks[i]);
    SSCheck1[3].setVisible(false);
    SSCheck1[8].setVisible(false);
    CsCmdOK.setCaption("OK(&O)");
    CsCmdCancel.setCaption("ｷｬﾝｾﾙ(&Q)");
    CsCmdOK.setDefault(true);
    CsCmdOK.onClick = [this] { guarded([&] { SaveSettings(); }); };
    CsCmdCancel.onClick = [this] {
        guarded([&] {
            blnCancel = true;
            Unload();
        });
    };

    // Layout: the settings panel scrolls between the head (jump button, title, reset) and the foot.
    row({&ssToolBars});
    row({&CsCmdJump[0], forms::stretch()}, &PanHead);
    row({&PanHead});
    row({&SSPanel3[0], forms::stretch(), &SSCla[0]}, &PanSettei[0]);
    row({"フォント", &cmbLabelName, "サイズ", &imnLabelSize, "色", &picLabelColor, &sscLabelL}, &FraLabel);
    row({&SSCheck1[0]}, &FraTaisyou);
    row({&Option1[1], &Option1[2], &Option1[3], &Option1[4], &Option1[5]}, &FraTaisyou);
    row({&SSCheck1[1], &SSCheck1[5], &SSCheck1[6], &SSCheck1[7], &SSCheck1[8]}, &FraTori);
    row({&Option1[6], &Option1[7], &Option1[8], &Option1[9]}, &FraTori);
    row({&SSCheck1[2]}, &FraKouki);
    row({&Option1[10], &Option1[11], &Option1[12]}, &FraKouki);
    row({&SSCheck1[9]}, &FraChintai);
    row({&Option1[13], &Option1[14], &Option1[15]}, &FraChintai);
    row({"色", &picTLColor, &sscTL}, &FraSen);
    row({"フォント", &cmbTName, "サイズ", &imnTSize, "文字色", &picTColor}, &FraLine);
    row({&FraSen}, &FraLine);
    row({"最大", &imNum[1], "事例のみ地図に表示する（初期値30事例）"}, &FraCount);
    row({&SSCheck1[4], &SSCheck1[3]}, &FraOther);
    row({&FraLabel}, &PanSettei[0]);
    row({&FraTaisyou}, &PanSettei[0]);
    row({&FraTori}, &PanSettei[0]);
    row({&FraKouki}, &PanSettei[0]);
    row({&FraChintai}, &PanSettei[0]);
    row({&FraLine}, &PanSettei[0]);
    row({&FraCount}, &PanSettei[0]);
    row({&FraOther}, &PanSettei[0]);
    row(std::vector<forms::LayoutItem>{forms::grow(PanSettei[0])}, &Scr, true);
    row(std::vector<forms::LayoutItem>{forms::grow(Scr)}, nullptr, true);
    row({forms::stretch(), &CsCmdOK, &CsCmdCancel}, &PanFoot);
    row({&PanFoot});
    // The minutes box keeps its value through the dialog but is not shown.
    imNum[0].setVisible(false);

    onLoad = [this] {
        MduWnd::RestoreWindowPos(*this);
        guarded([&] { LoadSettings(); });
    };
}

void frmMapSetting::Disp(forms::Form*) {
    blnCancel = false;
    if (!isLoaded()) Load();
    Show(true);
}

// Returns false after showing the error itself; controls set before the failure keep their new
// values.
bool frmMapSetting::LoadSettings() {
    try {
        const std::string file = SettingsPath();
        auto read = [&](const char* section, const char* key) { return QvGlobal::ReadIni(section, key, file); };
        settingFillFonts(cmbLabelName);
        settingFillFonts(cmbTName);
        // The defaults go in first, and a stored size outside 8 to 20 leaves them standing: a
        // stored 24 shows as 12 and is saved as 12.
        imnLabelSize.setValue(12.0);
        imnTSize.setValue(12.0);
        sscLabelL.setValue(0);
        sscTL.setValue(0);
        const auto label = ::frmMapSetting::GetLabelProperty();
        settingPickFont(cmbLabelName, label.fontName);
        if (label.fontSize >= 8 && label.fontSize <= 20) imnLabelSize.setValue(label.fontSize);
        picLabelColor.setBackColor(label.color);
        sscLabelL.setValue(label.bold != 0 ? 1 : 0);
        const auto line = ::frmMapSetting::GetLineProperty();
        settingPickFont(cmbTName, line.fontName);
        if (line.fontSize >= 8 && line.fontSize <= 20) imnTSize.setValue(line.fontSize);
        picTColor.setBackColor(line.color);
        picTLColor.setBackColor(line.lineColor);
        sscTL.setValue(line.bold != 0 ? 1 : 0);

        imNum[0].setValue(dao::vbVal(read("ToriJireiSetting", "TORI_KYOURI")));
        // Missing and zero values end alike: 0.5 here and 30 for the count below. A count saved as
        // 0, which the box allows, thus comes back as 30.
        if (imNum[0].value() == 0) imNum[0].setValue(0.5);
        imNum[1].setValue(dao::vbVal(read("ToriJireiSetting", "TORI_COUNT")));
        if (imNum[1].value() == 0) imNum[1].setValue(30.0);

        for (int i = 1; i <= 15; ++i) Option1[i].setValue(false);
        for (const settingItem& item : settingKReadOrder) {
            if (item.flag) {
                const std::string v = read(item.flag->section, item.flag->key);
                // An empty or missing key takes the table's default; otherwise any non-zero number
                // counts as ticked, so -1, as SaveSettings writes it, and 1 both give a tick.
                SSCheck1[item.flag->check].setValue(v.empty() ? (item.flag->ticked ? 1 : 0) : dao::vbVal(v) != 0 ? 1 : 0);
            } else {
                const settingChoice& c = *item.choice;
                const std::string v = read(c.section, c.key);
                // Text that gives no whole number becomes -1, which lies outside every group. For
                // TORI_VISIBLE_KAKAKU an empty value gives 6, a stored 8 ticks option 8, and a
                // stored 3 ticks nothing because the group runs from 6 to 9.
                const int n = v.empty() ? c.def : text::wholeNumber<int>(dao::vbVal(v)).value_or(-1);
                if (n >= c.first && n <= c.last) Option1[n].setValue(true);
            }
        }
        return true;
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(5, e.what());
        return false;
    }
}

// Writes key by key with no rollback: after an exception the keys already written keep their new
// values, the dialog stays open and false is returned. Unload comes last for that reason.
bool frmMapSetting::SaveSettings() {
    try {
        const std::string file = SettingsPath();
        auto write = [&](const char* section, const char* key, const std::string& value) {
            QvGlobal::WriteIni(section, key, file, value);
        };
        auto flag = [](const forms::CheckBox& c) { return std::string(c.value() != 0 ? "-1" : "0"); };
        auto style = [&](const char* section, forms::ComboBox& font, forms::NumberBox& size, forms::CheckBox& bold,
                         forms::Picture& colour) {
            write(section, "FontName", font.text());
            write(section, "FontSize", settingNumberText(size.value()));
            write(section, "FontBold", flag(bold));
            // The dialog has no controls for these three styles, so a save sets them to 0 whatever
            // the file held.
            write(section, "FontItalic", "0");
            write(section, "FontStrikethrough", "0");
            write(section, "FontUnderline", "0");
            write(section, "FontColor", std::to_string(colour.backColor()));
        };
        // An option outside the group's range picks nothing and leaves its stored value alone.
        auto choice = [&](const settingChoice& c) {
            for (int i = c.first; i <= c.last; ++i)
                if (Option1[i].value()) {
                    write(c.section, c.key, std::to_string(i));
                    return;
                }
        };
        auto check = [&](const settingFlag& f) { write(f.section, f.key, flag(SSCheck1[f.check])); };
        style("LabelSetting", cmbLabelName, imnLabelSize, sscLabelL, picLabelColor);
        style("LineSetting", cmbTName, imnTSize, sscTL, picTColor);
        write("LineSetting", "LineColor", std::to_string(picTLColor.backColor()));
        // The hidden box is written too, so a missing or zero value in the file becomes 0.5 at the
        // first save.
        write("ToriJireiSetting", "TORI_KYOURI", settingNumberText(imNum[0].value()));
        write("ToriJireiSetting", "TORI_COUNT", settingNumberText(imNum[1].value()));
        check(kTaisyouNo);
        choice(kTaisyouKakaku);
        check(kToriNo);
        choice(kToriKakaku);
        check(kRosen);
        check(kToriRuikei);
        check(kToriKibo);
        check(kToriJiten);
        check(kKoukiNo);
        choice(kKoukiKakaku);
        check(kChintaiNo);
        choice(kChintaiKakaku);
        Unload();
        return true;
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(5, e.what());
        return false;
    }
}

// The price options, the number check boxes and the case count keep their current state: a count
// of 50 is still 50 afterwards. The new values reach the file only through SaveSettings, so Cancel
// discards them.
void frmMapSetting::RestoreStandardSettings() {
    if (forms::MsgBox("標準に戻します。よろしいですか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) return;
    settingPickFont(cmbLabelName, settingKFonts[0]);
    imnLabelSize.setValue(12.0);
    picLabelColor.setBackColor(0x8000FF);
    sscLabelL.setValue(1);
    settingPickFont(cmbTName, settingKFonts[0]);
    imnTSize.setValue(12.0);
    picTColor.setBackColor(0xFF0000);
    picTLColor.setBackColor(0x8000);
    sscTL.setValue(1);
    SSCheck1[3].setValue(0);
    SSCheck1[4].setValue(0);
    for (int i : {5, 6, 7}) SSCheck1[i].setValue(1);
}

void frmMapSetting::CsCmdJump_Click(int index) {
    // Walks the array up to the first missing index, so the buttons must be numbered from 0
    // without gaps. The pressed one is highlighted and the others go back to the default colours.
    for (int i = 0; CsCmdJump.exists(i); ++i) {
        CsCmdJump[i].setBackColor(i == index ? 5010214 : forms::kDefaultColor);
        CsCmdJump[i].setForeColor(i == index ? 0xFFFFFF : 0);
    }
    if (PanSettei.exists(index)) Scr.ScrollToControl(PanSettei[index]);
}

void frmMapSetting::chooseColour(forms::Picture& swatch) {
    if (const auto c = forms::ui().colorDialog(swatch.backColor())) swatch.setBackColor(*c);
}

// Each opening builds a fresh dialog, so its values come from the file again. Disp shows it
// modally, so blnCancel is final by the time it is returned.
void RegisterMapSettingDialog() {
    ::frmMapSetting::RegisterDialog([](forms::Form& owner) {
        frmMapSetting dialog;
        dialog.Disp(&owner);
        return dialog.blnCancel;
    });
}

}  // namespace maps::ui
