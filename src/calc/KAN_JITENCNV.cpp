#include "calc/KAN_JITENCNV.h"

#include <cstdio>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/date_boxes.h"
#include "core/common/file_settings.h"
#include "core/common/kelmar_codes.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "masters/pickers.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "store/creator.h"

namespace {

std::string jitencnvPlain(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

}  // namespace

KAN_JITENCNV::KAN_JITENCNV() : Form("KAN_JITENCNV", "時点修正率一括変換") {
    setDialog(true);
    setSize(6405, 4365);
    ImText1.add(0).setMaxLength(4);
    auto& year = ImNumber1.add(0);
    year.setFormat("#0");
    year.setRange(0, 99);
    auto& rate = ImNumber1.add(1);
    rate.setFormat("#0.00");
    rate.setRange(-99.99, 99.99);
    for (auto& n : ImNumber1) n.setImeMode(forms::ImeMode::Off);
    Option1.add(0).setCaption("既存のままで再計算する");
    Option1.add(1).setCaption("月率変動率を");
    SetLabel.add(0).setCaption("※税務署エクセル仕様で実行中");
    SetLabel.add(1).setCaption("※月率変動率は、小数点2位で、月数は、日を考慮しない時点修正率");
    for (auto& l : SetLabel) {
        l.setForeColor(0x0000FF);
        l.setVisible(false);
    }
    Label2.add(2).setCaption("印をﾁｪｯｸしたﾎﾟｲﾝﾄを全て変換します。");
    Label2.add(3).setCaption("『ｷｬﾝｾﾙ』ﾎﾞﾀﾝを押下すると何もせずに当画面を閉じます。");
    Command1.add(0).setCaption("OK");
    Command1.add(1).setCaption("キャンセル");
    Command1[1].setCancel(true);
    List1.setVisible(false);
    List1.setSize(600, 2000);

    using forms::stretch;
    row({"価格時点", &ImText1[0], &ImNumber1[0], "年", "　１月　１日", stretch()});
    core::CheckDateBoxes({&ImText1[0], &ImNumber1[0]});
    row({&Option1[0], stretch()});
    row({&Option1[1], &ImNumber1[1], "で計算する", stretch()});
    row({&SetLabel[0]});
    row({&SetLabel[1]});
    row({&Label2[2]});
    row({&Label2[3]});
    std::vector<forms::LayoutItem> buttons = {stretch(), {}, {}, {}};
    buttons[1].control = &Command1[0];
    buttons[2].control = &Command1[1];
    buttons[3].control = &List1;
    row(buttons);

    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        QvGlobal::CenterForm(*this);
    };
    onActivate = [this] {
        if (!activated_) return;
        activated_ = false;
        try {
            QvGlobal::FocusControl(*this, ImText1[0]);
        } catch (...) {
        }
    };
    onQueryUnload = [this](bool& cancel, int mode) {
        if (mode != 0) return;
        cancel = true;
        result_ = false;
        Hide();
    };
    Option1.onClick([this](int i) { ImNumber1[1].setEnabled(i == 1); });
    Option1.onGotFocus([this](int) { List1.setVisible(false); });
    ImNumber1.onGotFocus([this](int) { List1.setVisible(false); });
    ImText1.onGotFocus([this](int) {
        if (core::folders().CaseMasterFolder.empty()) return;
        try {
            List1.Clear();
            List1.setBackColor(0x808000);
            List1.setVisible(true);
            KELMAR::FillMasterPicker(902, List1, QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder) + "MST_001.MDB");
        } catch (...) {
        }
    });
    List1.onClick = [this] {
        try {
            const int i = List1.ListIndex();
            if (i < 0) return;
            const std::string item = List1.List(i);
            ImText1[0].setText(KELMAR::TrimBlanks(QvGlobal::MidSjisBytes(item, 1, 4)));
            const std::string tail = item.size() >= 5 ? item.substr(item.size() - 5) : item;
            eraCode_ = jitencnvPlain(QvGlobal::LeadingNumber(KELMAR::TrimBlanks(tail)));
            QvGlobal::FocusControl(*this, ImNumber1[0]);
            List1.setVisible(false);
        } catch (...) {
        }
    };
    ImText1.onKeyDown([this](int, int& key, int) {
        if (key != forms::vbKeyReturn) return;
        key = 0;
        QvGlobal::FocusControl(*this, ImNumber1[0]);
    });
    ImNumber1.onKeyDown([this](int i, int& key, int) {
        if (key != forms::vbKeyReturn || i != 0) return;
        key = 0;
        if (ImNumber1[1].enabled()) QvGlobal::FocusControl(*this, ImNumber1[1]);
    });
    Command1.onClick([this](int i) {
        if (i == 0) return ok();
        result_ = false;
        Hide();
    });
}

KAN_JITENCNV::~KAN_JITENCNV() = default;

bool KAN_JITENCNV::Disp(const std::string& title) {
    {
        forms::BusyPointer busy;
        if (!isLoaded()) Load();
        activated_ = true;
        result_ = false;
        title_ = title;
        ImText1[0].setText("");
        eraCode_ = "0";
        ImNumber1[0].setValue(0.0);
        ImNumber1[1].setValue(0.0);
        setCaption(title + "時点修正率一括変換");
        Option1[0].setValue(true);
        ImNumber1[1].setEnabled(false);
        if (core::openFile().SheetMenuCode != 125) Load_Kakakujiten();
        const bool transaction = title == "取引事例(一般の標準地)" || title == "取引事例(大規模工場用地)" ||
                                 title == "取引事例(ゴルフ場用地)";
        if (transaction && core::fileSettings().Set01Options[61] == 1) {
            for (auto& l : SetLabel) l.setVisible(true);
            ImNumber1[1].setFormat("##0.00");
        }
    }
    Show(true);
    return result_;
}

void KAN_JITENCNV::Load_Kakakujiten() {
    const std::string path = store::valuationFilePath("SO_01.MDB");
    if (!QvGlobal::FileExists(path)) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    try {
        auto head = db.openTable("主テーブル", "IDX1");
        head.Seek("=", {1});
        if (!head.NoMatch()) {
            const std::string era = KELMAR::TrimBlanks(KELMAR::NullToText(head["価格和暦"]).toText());
            ImText1[0].setText(era);
            eraCode_ = std::to_string(KELMAR::GetEraCode(era));
            auto values = db.openTable("実数テーブル", "IDX1");
            values.Seek("=", {1, 0});
            if (!values.NoMatch()) ImNumber1[0].setValue(KELMAR::NullToZero(values["値"]).toDouble());
        }
    } catch (...) {
        KELMAR::CloseDatabase(db);
        throw;
    }
    KELMAR::CloseDatabase(db);
}

std::string KAN_JITENCNV::QuestionText() const {
    std::string q = "価格時点を ＝" + ImText1[0].text() + jitencnvPlain(ImNumber1[0].value()) + "年\n\n月率変動率を ＝";
    if (Option1[1].value()) q += "『" + jitencnvPlain(ImNumber1[1].value()) + "』\n\nの設定で再計算します。";
    else q += "既存のままで再計算します。";
    q += "\nよろしいですか？";
    return q;
}

void KAN_JITENCNV::ok() {
    if (ImNumber1[0].value() == 0 || ImText1[0].text().empty()) {
        forms::MsgBox("価格時点の入力は省略できません。", forms::vbExclamation);
        return;
    }
    if (forms::MsgBox(QuestionText(), forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton1) != forms::vbYes)
        return;
    result_ = true;
    Hide();
}
