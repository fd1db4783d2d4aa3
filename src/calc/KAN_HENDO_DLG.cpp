#include "calc/KAN_HENDO_DLG.h"

#include <cstdio>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/date_boxes.h"
#include "core/grid/kelmar_controls.h"
#include "masters/lookups.h"
#include "masters/pickers.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "platform/text/whole_number.h"
#include "store/creator.h"

namespace {

std::string hendoDlgDigits(double v, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*d", width, text::wholeNumber<int>(v, -999999999, 999999999).value_or(0));
    return buf;
}

}  // namespace

KAN_HENDO_DLG::KAN_HENDO_DLG() : Form("KAN_HENDO_DLG", "新規作成") {
    setDialog(true);
    setSize(7605, 5265);
    struct Field {
        int index;
        const char* format;
        double max;
    } fields[] = {{0, "#0", 99}, {1, "##0", 999}, {2, "###0", 9999}, {3, "#0", 99}, {4, "#0", 99},
                  {5, "###0", 9999}, {6, "#0", 99}, {7, "#0", 99}, {8, "#0", 99}};
    for (const Field& f : fields) {
        auto& n = ImNumber1.add(f.index);
        n.setFormat(f.format);
        n.setRange(0, f.max);
        n.setImeMode(forms::ImeMode::Off);
    }
    for (int i : {2, 3, 4}) ImNumber1[i].setVisible(false);  // the start is derived, never shown
    ImText1.add(0).setMaxLength(20);
    ImText1[0].setLocked(true);
    // The name becomes part of a file name: kept short enough for any file system.
    ImText1.add(1).setMaxLength(40, forms::LengthUnit::Chars);
    static const char* const intervals[] = {"1年", "半年", "四半期", "1ヶ月"};
    for (int i = 0; i < 4; ++i) {
        Option1.add(i).setCaption(intervals[i]);
        Option1[i].setParent(&sspKikan);
    }
    for (int i : {5, 6, 7, 8}) ImNumber1[i].setParent(&sspKikan);
    Label1.add(0).setCaption("ex)住宅地、公示地番号等");
    Command1.add(0).setCaption("作成");
    Command1.add(1).setCaption("キャンセル");
    Command1[0].setDefault(true);
    Command1[1].setCancel(true);
    List1.setVisible(false);

    row({"価格時点", &ImNumber1[5], "年", &ImNumber1[6], "月", &ImNumber1[7], "日まで", forms::stretch()}, &sspKikan);
    core::CheckDateBoxes({nullptr, &ImNumber1[5], &ImNumber1[6], &ImNumber1[7]});
    row({"過去", &ImNumber1[8], "年分", forms::stretch()}, &sspKikan);
    row({"間隔", &Option1[0], &Option1[1], &Option1[2], &Option1[3], forms::stretch()}, &sspKikan);
    row({"県ｺｰﾄﾞ", &ImNumber1[0], forms::stretch()});
    row({"市区町村", &ImNumber1[1], &ImText1[0], forms::stretch()});
    row({"地域名", &ImText1[1], forms::stretch()});
    row({"", &Label1[0], forms::stretch()});
    row({&sspKikan});
    std::vector<forms::LayoutItem> buttons = {forms::stretch(), {}, {}, {}};
    buttons[1].control = &Command1[0];
    buttons[2].control = &Command1[1];
    buttons[3].control = &List1;
    row(buttons);

    Command1.onClick([this](int i) {
        if (i == 0) return accept();
        result_ = false;
        Hide();
    });
    onQueryUnload = [this](bool& cancel, int mode) {
        if (mode != 0) return;
        cancel = true;  // the close box only hides, the caller still reads and unloads
        result_ = false;
        Hide();
    };
    ImNumber1.onGotFocus([this](int i) {
        List1.setVisible(false);
        if (i == 0) showPicker(1);
        else if (i == 1) showPicker(2);
    });
    ImText1.onGotFocus([this](int) {
        List1.setVisible(false);
        pickKind_ = 0;
    });
    Option1.onGotFocus([this](int) {
        List1.setVisible(false);
        pickKind_ = 0;
    });
    List1.onDblClick = [this] { takePick(); };
}

KAN_HENDO_DLG::~KAN_HENDO_DLG() = default;

bool KAN_HENDO_DLG::Disp(int mode, const std::string& regionCode, const std::string& regionName) {
    {
        forms::BusyPointer busy;
        if (!isLoaded()) Load();
        result_ = false;
        replaces_ = false;
        mode_ = mode;
        code_ = regionCode;
        name_ = regionName;
        ImNumber1[4].setValue(1.0);
        ImNumber1[7].setValue(1.0);
        ImNumber1[8].setValue(3.0);
        Option1[1].setValue(true);
        setJISCODE(regionCode);
        setChiikiName(regionName);
        static const char* const captions[][2] = {{"新規作成", "作成"}, {"地域複写", "複写"}, {"地域名の変更", "変更"}};
        const int m = mode >= 0 && mode <= 2 ? mode : 0;
        setCaption(captions[m][0]);
        Command1[0].setCaption(captions[m][1]);
        sspKikan.setVisible(m == 0);
        if (m == 0) {
            const auto& t = core::timeAdjustment();
            ImNumber1[2].setValue(t.TransactionYear);
            ImNumber1[3].setValue(t.TransactionMonth);
            ImNumber1[5].setValue(t.ValuationYear);
            ImNumber1[6].setValue(t.ValuationMonth);
        }
    }
    QvGlobal::CenterForm(*this);
    focusFirstField();
    Show(true);
    return result_;
}

void KAN_HENDO_DLG::focusFirstField() {
    try {
        if (ImNumber1[0].value() == 0) QvGlobal::FocusControl(*this, ImNumber1[0]);
        else if (ImNumber1[1].value() == 0) QvGlobal::FocusControl(*this, ImNumber1[1]);
        else if (!ImText1[1].text().empty() && sspKikan.visible()) QvGlobal::FocusControl(*this, ImNumber1[5]);
        else QvGlobal::FocusControl(*this, ImText1[1]);
    } catch (...) {
    }
}

std::string KAN_HENDO_DLG::JISCODE() const {
    if (ImNumber1[0].value() == 0 || ImNumber1[1].value() == 0) return {};
    return hendoDlgDigits(ImNumber1[0].value(), 2) + hendoDlgDigits(ImNumber1[1].value(), 3);
}

void KAN_HENDO_DLG::setJISCODE(const std::string& code) {
    if (code.size() != 5) return;
    const double pref = QvGlobal::LeadingNumber(code.substr(0, 2));
    const double city = QvGlobal::LeadingNumber(code.substr(2, 3));
    ImNumber1[0].setValue(pref);
    ImNumber1[1].setValue(city);
    ImText1[0].setText(KELMAR::GetMunicipalityField(pref, city, "内容"));
}

std::string KAN_HENDO_DLG::ChiikiName() const { return ImText1[1].text(); }
void KAN_HENDO_DLG::setChiikiName(const std::string& name) { ImText1[1].setText(name); }

std::string KAN_HENDO_DLG::dateText(double y, double m, double d) {
    const auto year = text::wholeNumber<int>(y, 1, 9999), month = text::wholeNumber<int>(m, 1, 99),
               day = text::wholeNumber<int>(d, 1, 99);
    if (!year || !month || !day) return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", *year, *month, *day);
    return buf;
}

std::string KAN_HENDO_DLG::StartDate() {
    ImNumber1[2].setValue(ImNumber1[5].value() - ImNumber1[8].value());
    ImNumber1[3].setValue(ImNumber1[6].value());
    ImNumber1[4].setValue(ImNumber1[7].value());
    return dateText(ImNumber1[2].value(), ImNumber1[3].value(), ImNumber1[4].value());
}

std::string KAN_HENDO_DLG::EndDate() const {
    return dateText(ImNumber1[5].value(), ImNumber1[6].value(), ImNumber1[7].value());
}

int KAN_HENDO_DLG::DateInterval() const {
    if (Option1[1].value()) return 1;
    if (Option1[0].value()) return 0;
    if (Option1[3].value()) return 3;
    return 2;
}

std::string KAN_HENDO_DLG::DateIntervalText() const {
    if (Option1[1].value()) return "半年間隔";
    if (Option1[0].value()) return "一年間隔";
    if (Option1[3].value()) return "一ヶ月間隔";
    return "四半期間隔";
}

bool KAN_HENDO_DLG::IsUsableRegionName(const std::string& name) {
    if (name.empty()) return false;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) return false;
    }
    return mdlFileOperaiotn::IsValidFileName(name);
}

std::string KAN_HENDO_DLG::RateFilePath(const std::string& folder, const std::string& jisCode, const std::string& name) {
    if (jisCode.size() != 5 || jisCode.find_first_not_of("0123456789") != std::string::npos) return {};
    if (!IsUsableRegionName(name)) return {};
    return folder + "KAN_HENDO_" + jisCode + name + ".ini";
}

void KAN_HENDO_DLG::accept() {
    auto refuse = [](const char* text) { forms::MsgBox(text, forms::vbExclamation); };
    if (ImNumber1[0].value() == 0) return refuse("県コードを入力してください！");
    if (ImNumber1[1].value() == 0) return refuse("市区町村コードを入力してください！");
    if (ImText1[1].text().empty()) return refuse("地域名を入力してください！");
    std::string name = mode_ == 0 ? KELMAR::TrimBlanks(ImText1[1].text()) : ImText1[1].text();
    if (!IsUsableRegionName(name))
        return refuse("地域名に使用できない文字（\\ / : , ; * ? \" < > | や制御文字）が含まれています！");
    if (mode_ == 0) {
        if (ImNumber1[8].value() == 0) return refuse("年数を入力してください！");
        // The table runs from the years before the price time to it; the start is worked out
        // from what is shown here, so a missing part is named where it is typed.
        if (ImNumber1[5].value() == 0 || ImNumber1[6].value() == 0)
            return refuse("価格時点の年と月を入力してください！（この画面の「価格時点」欄）");
        StartDate();
        if (ImNumber1[2].value() <= 0)
            return refuse("価格時点の年が年数より小さいため開始日が求められません！（この画面の「価格時点」欄と「年数」欄）");
        bool any = false;
        for (auto& o : Option1) any = any || o.value();
        if (!any) return refuse("間隔を選択してください！");
        if (!(StartDate() < EndDate())) return refuse("日付が逆転してるか、同じです！");
    }
    const std::string path =
        RateFilePath(QvGlobal::AddPathSeparator(store::valuationFileFolder()), JISCODE(), name);
    replaces_ = false;
    if (QvGlobal::FileExists(path)) {
        const bool same = JISCODE() == code_ && ImText1[1].text() == name_;
        if (mode_ == 0) {
            if (forms::MsgBox(name + "は既に存在します。追加しますか？",
                              forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbYes)
                return;
            // The old file stays until the master saves the new table over it, so leaving the
            // master without saving keeps the region's rates.
            replaces_ = true;
        } else if (mode_ == 1) {
            if (same) return refuse("複写元と同じです！");
            if (forms::MsgBox(name + "は既に存在します。上書きしますか？",
                              forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbYes)
                return;
        } else {
            if (same) return refuse("複写元と同じです！");
            forms::MsgBox(name + "は既に存在します。", forms::vbExclamation);
            return;
        }
    }
    result_ = true;
    Hide();
}

void KAN_HENDO_DLG::showPicker(int kind) {
    pickKind_ = kind;
    if (core::folders().CaseMasterFolder.empty()) return;  // no master folder: the codes are typed
    try {
        List1.setSize(kind == 1 ? 1200 : 1500, 3000);
        List1.Clear();
        List1.setBackColor(0x808000);
        List1.setVisible(true);
        const std::string folder = QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder);
        if (kind == 1) {
            KELMAR::FillPickerList(List1, folder + "MST_002.MDB", 2, 8);
            const double def = QvGlobal::LeadingNumber(core::openFile().DefaultPrefectureCode);
            if (ImNumber1[0].value() == 0 && def > 0 && def <= List1.ListCount()) {
                List1.setListIndex(static_cast<int>(def) - 1);
                takePick();
            }
        } else {
            KELMAR::FillPickerList(List1, folder + "MST_003_" + hendoDlgDigits(ImNumber1[0].value(), 2) + ".MDB", 2, 20);
        }
    } catch (...) {
        // A missing master leaves the fields to be typed.
    }
}

void KAN_HENDO_DLG::takePick() {
    try {
        const int i = List1.ListIndex();
        if (i < 0 || pickKind_ == 0) return;
        const std::string item = List1.List(i);
        const std::string tail = item.size() >= 5 ? item.substr(item.size() - 5) : item;
        const double code = QvGlobal::LeadingNumber(KELMAR::TrimBlanks(tail));
        if (pickKind_ == 1) {
            ImNumber1[0].setValue(code);
            List1.setVisible(false);
            QvGlobal::FocusControl(*this, ImNumber1[1]);
        } else {
            ImNumber1[1].setValue(code);
            ImText1[0].setText(KELMAR::TrimBlanks(QvGlobal::MidSjisBytes(item, 1, 10)));
            List1.setVisible(false);
        }
    } catch (...) {
    }
}
