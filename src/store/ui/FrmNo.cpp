#include "store/ui/FrmNo.h"

#include <cmath>
#include <cstdio>

#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/kelmar_text.h"
#include "core/common/width.h"
#include "core/grid/kelmar_controls.h"
#include "platform/forms/message_box.h"
#include "platform/text/decimal_text.h"
#include "store/creator.h"

namespace store::ui {

namespace {

const char* const kSection = "FrmNo";

std::string plainNumber(double v) {
    return text::FixedDecimals(v, 0);
}

// The number in a digit format of `digits` places (0: as it is); a wider value keeps all its digits.
std::string padded(double v, int digits) {
    std::string s = plainNumber(std::fabs(v));
    if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<std::size_t>(digits) - s.size(), '0');
    return v < 0 ? "-" + s : s;
}

}  // namespace

FrmNo::FrmNo() : Form("FrmNo", "発行番号") {
    setDialog(true);
    setSize(7065, 4065);
    ImText1.add(0);
    ImText1.add(1);
    for (auto& t : ImText1) t.setMaxLength(kMaxBytes);
    ImNumber1.add(0).setFormat("#########0");
    ImNumber1.add(1).setFormat("#########0");
    Frame1.setCaption("桁揃え");
    const char* const digits[] = {"なし", "2桁　01,02・・・", "3桁　001,002・・・", "4桁　0001,0002・・・",
                                  "5桁　00001,00002・・・"};
    for (int i = 0; i < 5; ++i) {
        auto& o = Option1.add(i);
        o.setCaption(digits[i]);
        o.setParent(&Frame1);
    }
    Option1[0].setValue(true);
    Check1.add(0).setCaption("番号を全角にする");
    TextPrev.setMultiLine(true);
    TextPrev.setLocked(true);
    TextPrev.setAlignment(forms::Align::Right);
    TextPrev.setForeColor(0xFF0000);
    TextPrev.setTabStop(false);
    TextPrev.setSize(2400, 900);
    LabelLen.setCaption("文字数ｵｰﾊﾞｰ (20Byte以内)");
    LabelLen.setForeColor(0x0000FF);
    LabelLen.setVisible(false);
    CmdOK.setCaption("作成(&O)");
    CmdCancel.setCaption("キャンセル(&Q)");
    CmdCancel.setCancel(true);

    using forms::caption;
    ImText1[0].setSize(3200, 0);
    ImText1[1].setSize(2800, 0);
    for (auto& n : ImNumber1) n.setSize(1400, 0);
    row({caption("発行番号1", 1300), &ImText1[0], forms::stretch()});
    row({caption("発行番号2", 1300), caption("第", 0), &ImText1[1], forms::stretch()});
    row({caption("開始番号", 1300), &ImNumber1[0], caption("号", 0), forms::stretch()});
    row({caption("加算値：", 1300), &ImNumber1[1], caption("※全て同じ場合は０", 0), forms::stretch()});
    for (int i = 0; i < 5; ++i) row({&Option1[i]}, &Frame1);
    row({&Frame1, &Check1[0]});
    row({"サンプル：", &TextPrev, &LabelLen});
    row({forms::stretch(), &CmdOK, &CmdCancel});

    auto refresh = [this] { ZpfSetSample(0); };
    ImText1.onChange([refresh](int) { refresh(); });
    ImNumber1.onChange([refresh](int) { refresh(); });
    Option1.onClick([refresh](int) { refresh(); });
    Check1.onClick([refresh](int) { refresh(); });
    CmdOK.onClick = [this] { confirm(); };
    CmdCancel.onClick = [this] {
        result_ = 2;
        Hide();
    };
    onLoad = [this] { KELMAR::DisableNumberSpins(*this); };
    onQueryUnload = [this](bool&, int mode) {
        if (mode == 0) result_ = 2;
    };
    onUnload = [this] { writeSettings(); };
}

std::string FrmNo::settingsFile() const { return store::valuationFilePath("Kelmar.ini"); }

void FrmNo::readSettings() {
    const std::string file = settingsFile();
    for (int i = 0; i <= 1; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "ImText1_%02d", i);
        const std::string v = QvGlobal::ReadIni(kSection, key, file);
        if (!v.empty()) ImText1[i].setText(v);
    }
    const std::string start = QvGlobal::ReadIni(kSection, "ImNumber1_00", file);
    if (!start.empty()) ImNumber1[0].setValue(QvGlobal::LeadingNumber(start));
    const std::string option = QvGlobal::ReadIni(kSection, "Option1", file);
    if (!option.empty()) {
        const int i = QvGlobal::LeadingInt(option);
        if (Option1.exists(i)) Option1[i].setValue(true);
    }
    const std::string wide = QvGlobal::ReadIni(kSection, "Check1(0)", file);
    if (!wide.empty()) Check1[0].setValue(QvGlobal::LeadingNumber(wide) != 0 ? 1 : 0);
    const std::string step = QvGlobal::ReadIni(kSection, "ImNumber1(1)", file);
    ImNumber1[1].setValue(step.empty() ? 1.0 : QvGlobal::LeadingNumber(step));
}

void FrmNo::writeSettings() {
    const std::string file = settingsFile();
    QvGlobal::WriteIni(kSection, "ImText1_00", file, ImText1[0].text());
    QvGlobal::WriteIni(kSection, "ImText1_01", file, ImText1[1].text());
    QvGlobal::WriteIni(kSection, "ImNumber1_00", file, plainNumber(ImNumber1[0].value()));
    for (int i = 0; i < 5; ++i)
        if (Option1[i].value()) QvGlobal::WriteIni(kSection, "Option1", file, std::to_string(i));
    QvGlobal::WriteIni(kSection, "Check1(0)", file, Check1[0].checked() ? "1" : "0");
    QvGlobal::WriteIni(kSection, "ImNumber1(1)", file, plainNumber(ImNumber1[1].value()));
}

int FrmNo::Disp(forms::Form* caller) {
    result_ = 2;
    caller_ = caller;
    Load();
    readSettings();
    ZpfSetSample(0);
    Show(true);
    return result_;
}

std::string FrmNo::HakkoNo1() const { return ImText1[0].text(); }

std::string FrmNo::HakkoNo2(int n) {
    OverMaxLength = false;
    const double value = ImNumber1[0].value() + ImNumber1[1].value() * (n - 1);
    int digits = 0;
    for (int i = 1; i < 5; ++i)
        if (Option1[i].value()) digits = i + 1;
    std::string number = padded(value, digits);
    if (Check1[0].checked()) number = core::toWide(number);
    const std::string result = ImText1[1].text() + number;
    if (KELMAR::AnsiByteLength(result) > kMaxBytes) OverMaxLength = true;
    return result;
}

void FrmNo::ZpfSetSample(int) {
    LabelLen.setVisible(false);
    bool over = false;
    std::string samples;
    for (int n = 1; n <= 3; ++n) {
        samples += HakkoNo2(n);
        if (n < 3) samples += "\r\n";
        over = over || OverMaxLength;
    }
    TextPrev.setText(samples);
    LabelLen.setVisible(over);
    OverMaxLength = false;
}

void FrmNo::confirm() {
    if (ImText1[0].text().empty() && ImText1[1].text().empty() && ImNumber1[0].value() == 0) {
        forms::MsgBox("発行番号を入力してください！", forms::vbExclamation);
        return;
    }
    result_ = 1;
    Hide();
}

}  // namespace store::ui
