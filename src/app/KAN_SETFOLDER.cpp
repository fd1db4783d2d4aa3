#include "app/KAN_SETFOLDER.h"

#include <algorithm>
#include <cctype>

#include "app/startup.h"
#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "platform/forms/message_box.h"

namespace {

struct Row {
    const char* label;
    const char* key;
    const char* messageName;
    const char* subfolder;
};
const Row kRows[6] = {
    {"データの場所：", "ルートパス", "データパス", ""},
    {"相続データの場所：", "相続データパス", "相続データパス", "SOUZO"},
    {"マスタの場所：", "マスタパス", "マスタパス", "MST"},
    {"文章マスタの場所：", "文章マスタパス", "文章マスタパス", "BUN"},
    {"コードの場所：", "統一コードパス", "統一コードパス", "CODE"},
    {"事例マスタの場所：", "事例マスタパス", "事例マスタパス", "MST_KAN"},
};

std::string iniPath() { return QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + "SETFOLDER.Ini"; }

// Case is ignored for ASCII letters (full-width letters compare as typed).
bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

KAN_SETFOLDER::KAN_SETFOLDER() : Form("KAN_SETFOLDER", "データフォルダ設定") {
    setDialog(true);
    SSPanel1.setCaption("データフォルダ設定");
    row({&SSPanel1});
    for (int i = 0; i < 6; ++i) {
        Label1.add(i).setCaption(kRows[i].label);
        ImText1.add(i);
        cmdPath.add(i).setCaption("参照");
        row({forms::caption(kRows[i].label, 2200), &ImText1[i], &cmdPath[i]});
    }
    // The defaults lie in the program folder, wherever it was installed.
    LabelHint.setCaption("規定値（" + core::folders().ProgramFolder + ")");
    LabelNote.setCaption("※データの管理はバックアップを取るなど、ユーザ様にて行って下さい。");
    Command2.add(0).setCaption("規定値に戻す");
    Command2.add(3).setCaption("閉じる");
    row({&LabelHint, forms::stretch()});
    row({&LabelNote, forms::stretch()});
    row({&Command2[0], forms::stretch(), &Command2[3]});

    ImText1.onChange([this](int i) {
        if (i == 0 && !isLoading()) onRootChange();
    });
    cmdPath.onClick([this](int i) { onBrowse(i); });
    Command2.onClick([this](int i) {
        if (i == 0) {
            SetDefaults();
        } else if (i == 3) {
            result = -1;
            Unload();
        }
    });
    onQueryUnload = [this](bool& cancel, int) {
        if (result != -1) return;
        if (!ValidateFolders()) {
            cancel = true;
            return;
        }
        SaveFolders();
    };
}

std::string KAN_SETFOLDER::DefaultSubfolderName(int i) { return i >= 1 && i <= 5 ? kRows[i].subfolder : ""; }

int KAN_SETFOLDER::Disp() {
    result = -1;
    Load();
    LoadFolders();
    Show(true);
    return result;
}

void KAN_SETFOLDER::SetDefaults() {
    Form::Loading loading(*this);
    const std::string program = core::folders().ProgramFolder;
    ImText1[0].setText(QvGlobal::AddPathSeparator(program));
    for (int i = 1; i < 6; ++i) ImText1[i].setText(QvGlobal::AddPathSeparator(program) + DefaultSubfolderName(i));
}

void KAN_SETFOLDER::LoadFolders() {
    SetDefaults();
    Form::Loading loading(*this);
    for (int i = 0; i < 6; ++i) {
        const std::string value = QvGlobal::ReadIni(name(), kRows[i].key, iniPath());
        if (!value.empty()) ImText1[i].setText(value);
    }
}

void KAN_SETFOLDER::onRootChange() {
    const std::string root = QvGlobal::AddPathSeparator(ImText1[0].text());
    Form::Loading loading(*this);
    for (int i = 1; i < 6; ++i) ImText1[i].setText(root + DefaultSubfolderName(i));
}

void KAN_SETFOLDER::onBrowse(int i) {
    std::string start = ImText1[i].text();
    if (start.empty() || !QvGlobal::FolderExists(start)) start = QvGlobal::AddPathSeparator(start) + DefaultSubfolderName(i);
    const std::string chosen = QvGlobal::BrowseFolderFrom(this, "", start, -1);
    if (!chosen.empty()) ImText1[i].setText(chosen);
}

bool KAN_SETFOLDER::ValidateFolders() {
    for (int i = 0; i < 6; ++i) {
        if (ImText1[i].text().empty()) {
            forms::MsgBox(std::string(kRows[i].messageName) + "が指定されていません。", forms::vbExclamation);
            return false;
        }
    }
    for (int j = 0; j < 6; ++j) {
        for (int k = j + 1; k < 6; ++k) {
            if (sameIgnoringCase(ImText1[j].text(), ImText1[k].text())) {
                forms::MsgBox(ImText1[j].text() + "が重複しています。", forms::vbExclamation);
                return false;
            }
        }
    }
    return true;
}

void KAN_SETFOLDER::SaveFolders() {
    for (int i = 0; i < 6; ++i) QvGlobal::WriteIni(name(), kRows[i].key, iniPath(), ImText1[i].text());
    KELMAR::ReadFolderSettings();
    MduMAStartup::PrepareDataFolders(nullptr);
}
