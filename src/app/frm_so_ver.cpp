/*
 * Shows the program version, the supplier's contact lines and a button for the update check. The
 * constructor lays out the labels and wires the clicks; formLoad then fills the contact labels
 * from the Kelmar ini settings and hides those without a value. The web and mail addresses are
 * also kept in members, since the click handlers need them without the prefix shown in the labels.
 */
#include "app/frm_so_ver.h"

#include "app/mdu_ftp_ver.h"
#include "core/base/settings.h"
#include "core/base/shell_open.h"
#include "core/base/version.h"
#include "core/grid/kelmar_controls.h"
#include "platform/net/http.h"

namespace {

constexpr const char* kContact = "Contact";

std::string contact(const std::string& key) { return KELMAR::ReadKelmarIni(kContact, key); }

// A mail address safe to hand over as "mailto:": one address, no header or line break tricks.
bool plainMailAddress(const std::string& a) {
    if (a.empty() || a.find('@') == std::string::npos) return false;
    // The bytes up to the blank include tabs and line breaks. "?" and "&" would start further
    // mailto fields such as a copy or a subject, and "," and ";" would add recipients. Bytes of
    // 0x80 and above pass, because the comparison is unsigned.
    for (unsigned char c : a)
        if (c <= ' ' || c == '?' || c == '&' || c == '"' || c == '<' || c == '>' || c == ',' || c == ';') return false;
    return true;
}

}  // namespace

SO_VER::SO_VER() : Form("SO_VER", "ﾊﾞｰｼﾞｮﾝ情報") {
    setDialog(true);
    setSize(6800, 5200);
    Panel1.setCaption("このｼｽﾃﾑについて");
    lblProduct.setCaption("Merovin");
    lblProduct.setFont("ＭＳ ゴシック", 16, true);
    lblVersion.add(1).setCaption(VersionLine());
    lblVersion.add(2).setCaption(BuildLine());
    // BuildLine is empty when the revision is unknown, and the label is then hidden.
    lblVersion[2].setVisible(!BuildLine().empty());
    for (int i = 0; i < 3; ++i) lblContact.add(i);
    // Colours are written blue, green, red from the high byte down, so 0xFF0000 is blue.
    lblUrl.setForeColor(0xFF0000);  // links in blue
    lblMail.setForeColor(0xFF0000);
    lblPermit.setWordWrap(true);
    lblPermit.setSize(6200, 600);
    Command1.setCaption("閉じる");
    Command1.setCancel(true);
    Command1.setDefault(true);
    Command2.setCaption("最新バージョンチェック");
    for (forms::Button* b : {&Command1, &Command2}) b->setSize(2400, 420);

    row({&lblProduct, forms::stretch()}, &Panel1);
    row({&lblVersion[1], forms::stretch()}, &Panel1);
    row({&lblVersion[2], forms::stretch()}, &Panel1);
    for (int i = 0; i < 3; ++i) row({&lblContact[i], forms::stretch()}, &Panel1);
    row({&lblUrl, forms::stretch()}, &Panel1);
    row({&lblMail, forms::stretch()}, &Panel1);
    row({&lblPermit}, &Panel1);
    row({&Panel1});
    row({&Command2, forms::stretch(), &Command1});

    onLoad = [this] { formLoad(); };
    Command1.onClick = [this] { Unload(); };
    Command2.onClick = [] { MduMAStartup::CheckForUpdate(0); };
    lblUrl.onClick = [this] {
        // The address is a setting anyone may edit, so a value that is not a web address is still
        // shown but a click on it does nothing.
        if (net::isHttpUrl(url_)) KELMAR::ShellOpen(url_);
    };
    lblMail.onClick = [this] {
        if (plainMailAddress(mail_)) KELMAR::ShellOpen("mailto:" + mail_);
    };
}

std::string SO_VER::VersionLine() {
    return "Version " + core::programVersionText();
}

std::string SO_VER::BuildLine() {
    return core::programRevision().empty() ? std::string() : "ビルド " + core::programReleaseText();
}

void SO_VER::formLoad() {
    KELMAR::DisableNumberSpins(*this);
    for (int i = 0; i < 3; ++i) {
        // Labels count from 0 and the setting keys from 1: label 0 shows "Office1", "Tel1" and
        // "Fax1".
        const std::string n = std::to_string(i + 1);
        std::string office = contact("Office" + n), tel = contact("Tel" + n), fax = contact("Fax" + n);
        std::string line = office;
        if (!tel.empty()) line += (line.empty() ? "" : "　") + std::string("TEL：") + tel;
        if (!fax.empty()) line += (line.empty() ? "" : "　") + std::string("FAX：") + fax;
        lblContact[i].setCaption(line);
        lblContact[i].setVisible(!line.empty());
    }
    url_ = contact("Url");
    mail_ = contact("Mail");
    lblUrl.setCaption(url_.empty() ? std::string() : "URL：" + url_);
    lblUrl.setVisible(!url_.empty());
    lblMail.setCaption(mail_.empty() ? std::string() : "E-mail：" + mail_);
    lblMail.setVisible(!mail_.empty());
    std::string permit = contact("MapPermit");
    lblPermit.setCaption(permit);
    lblPermit.setVisible(!permit.empty());
}
