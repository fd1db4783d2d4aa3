#include "caselist/ui/KAN_ATAICNV.h"

#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/grid/kelmar_controls.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"

namespace {

forms::FormRegistration<KAN_ATAICNV> ataicnvRegistration("KAN_ATAICNV");

// The check boxes with a number box: index, caption, unit.
struct Item {
    int index;
    const char* caption;
    const char* unit;
};
const Item kPanel0[] = {{0, "ｒ：基本利率", "％"},           {1, "ｇ：賃料の変動率", "％"},        {2, "ｍ：未収入期間", "年"},
                        {7, "ｒ：基本利率(借地権)", "％"},   {8, "ｇ：賃料の変動率(借地権)", "％"}, {9, "ｒ：運用利回り", "％"},
                        {18, "建物公租公課税率", "％"}};
const Item kPanel1[] = {{3, "更地　建物還元利回り", "％"},
                        {4, "更地　土地還元利回り", "％"},
                        {5, "借地権　建物還元利回り", "％"},
                        {6, "借地権　土地還元利回り", "％"}};

bool transactionKind(const std::string& k) {
    return k == "取引事例(一般の標準地)" || k == "取引事例(大規模工場用地)" || k == "取引事例(ゴルフ場用地)";
}

}  // namespace

KAN_ATAICNV::KAN_ATAICNV() : Form("KAN_ATAICNV", "値一括変換") {
    setDialog(true);
    setSize(7600, 5600);
    for (int p = 0; p < 4; ++p) SSPanel1.add(p);
    auto number = [&](int i, int panel) {
        auto& n = ImNumber1.add(i);
        n.setFormat("##0.00");
        n.setRange(-999.99, 999.99);
        n.setImeMode(forms::ImeMode::Off);
        n.setParent(&SSPanel1[panel]);
    };
    auto check = [&](int i, const char* caption, int panel) {
        Check1.add(i).setCaption(caption);
        Check1[i].setParent(&SSPanel1[panel]);
    };
    for (const Item& it : kPanel0) {
        check(it.index, it.caption, 0);
        number(it.index, 0);
        Label1.add(100 + it.index).setCaption(it.unit);
        row({&Check1[it.index], &ImNumber1[it.index], &Label1[100 + it.index], forms::stretch()}, &SSPanel1[0]);
    }
    for (const Item& it : kPanel1) {
        check(it.index, it.caption, 1);
        number(it.index, 1);
        Label1.add(100 + it.index).setCaption(it.unit);
        row({&Check1[it.index], &ImNumber1[it.index], &Label1[100 + it.index], forms::stretch()}, &SSPanel1[1]);
    }
    check(10, "土地区分", 2);
    for (int i = 0; i < 4; ++i) {
        SSOption_T01_1.add(i);
        SSOption_T01_1[i].setParent(&SSPanel1[2]);
    }
    row({&Check1[10], &SSOption_T01_1[0], &SSOption_T01_1[1], &SSOption_T01_1[2], &SSOption_T01_1[3], forms::stretch()}, &SSPanel1[2]);
    check(11, "相続税路線価①を土地価格水準へ複写", 2);
    row({&Check1[11], forms::stretch()}, &SSPanel1[2]);
    check(15, "土地価格水準補正率", 2);
    number(15, 2);
    row({&Check1[15], &ImNumber1[15], forms::stretch()}, &SSPanel1[2]);
    check(16, "相続税路線価①を借地権価格水準へ複写", 2);
    row({&Check1[16], forms::stretch()}, &SSPanel1[2]);
    check(17, "借地権価格水準補正率", 2);
    number(17, 2);
    row({&Check1[17], &ImNumber1[17], forms::stretch()}, &SSPanel1[2]);
    check(12, "運用利回り", 3);
    number(12, 3);
    Label1.add(112).setCaption("％");
    Label1.add(200).setCaption("注意：運用利回りを変更する場合は、チェックを入れてください。");
    row({&Check1[12], &ImNumber1[12], &Label1[112], forms::stretch()}, &SSPanel1[3]);
    row({&Label1[200]}, &SSPanel1[3]);
    check(13, "月額実質賃料を再計算し代入する", 3);
    row({&Check1[13], forms::stretch()}, &SSPanel1[3]);
    check(14, "事例区分", 3);
    const std::pair<int, const char*> classes[] = {{2, "0.協会公開"}, {3, "1.ネット公開"}, {4, "9.非公開"}};
    for (const auto& [i, c] : classes) {
        SSOption_S05_1.add(i).setCaption(c);
        SSOption_S05_1[i].setParent(&SSPanel1[3]);
    }
    row({&Check1[14], &SSOption_S05_1[2], &SSOption_S05_1[3], &SSOption_S05_1[4], forms::stretch()}, &SSPanel1[3]);
    for (int p = 0; p < 4; ++p) row({&SSPanel1[p]});
    Command1.add(0).setCaption("OK");
    Command1.add(1).setCaption("キャンセル");
    Command1[1].setCancel(true);
    row({forms::stretch(), &Command1[0], &Command1[1]});

    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        QvGlobal::CenterForm(*this);
    };
    onActivate = [this] { activated_ = false; };
    onQueryUnload = [this](bool& cancel, int mode) {
        if (mode != 0) return;
        cancel = true;
        result_ = false;
        Hide();
    };
    ImNumber1.onChange([this](int i) {
        if (!setting_ && Check1.exists(i)) Check1[i].setValue(1);
    });
    ImNumber1.onKeyDown([this](int i, int& key, int) {
        if (key != forms::vbKeyReturn) return;
        key = 0;
        // Enter moves on to the next box of the panel.
        for (int j = i + 1; j <= 18; ++j)
            if (ImNumber1.exists(j) && ImNumber1[j].visibleOnForm() && ImNumber1[j].enabled()) {
                QvGlobal::FocusControl(*this, ImNumber1[j]);
                return;
            }
        // Past the last one, the next control of the dialog.
        focusNext(ImNumber1[i]);
    });
    SSOption_T01_1.onClick([this](int) {
        if (!setting_) Check1[10].setValue(1);
    });
    SSOption_S05_1.onClick([this](int) {
        if (!setting_) Check1[14].setValue(1);
    });
    Command1.onClick([this](int i) {
        if (i == 0) return ok();
        result_ = false;
        Hide();
    });
}

KAN_ATAICNV::~KAN_ATAICNV() = default;

bool KAN_ATAICNV::ticked(int i) const { return Check1.exists(i) && Check1[i].checked(); }
double KAN_ATAICNV::value(int i) const { return ImNumber1.exists(i) ? ImNumber1[i].value() : 0.0; }

bool KAN_ATAICNV::Disp(const std::string& kind) {
    {
        forms::BusyPointer busy;
        if (!isLoaded()) Load();
        activated_ = true;
        kind_ = kind;
        result_ = false;
        SetupPanels();
    }
    Show(true);
    return result_;
}

void KAN_ATAICNV::SetupPanels() {
    setting_ = true;
    for (auto& c : Check1) c.setValue(0);
    for (auto& n : ImNumber1) n.setValue(0.0);
    for (auto& o : SSOption_T01_1) o.setValue(false);
    for (auto& o : SSOption_S05_1) o.setValue(false);
    setting_ = false;
    for (auto& p : SSPanel1) p.setVisible(false);
    const bool golf = kind_ == "取引事例(ゴルフ場用地)";
    if (kind_ == "(一般)純収益算定・直接法" || kind_ == "(新書式)純収益算定・直接法") {
        SSPanel1[0].setVisible(true);
    } else if (kind_ == "(大規模工業用地)純収益算定・直接法") {
        SSPanel1[1].setVisible(true);
    } else if (transactionKind(kind_)) {
        SSPanel1[2].setVisible(true);
        const char* general[] = {"更地等", "借地権等", "更地+借地権等", ""};
        const char* course[] = {"原価法における素地", "転換後造成後の更地", "見込地等", "ゴルフ場用地等"};
        for (int i = 0; i < 4; ++i) SSOption_T01_1[i].setCaption(golf ? course[i] : general[i]);
        SSOption_T01_1[3].setVisible(golf);
        Check1[16].setEnabled(!golf);
        Check1[17].setEnabled(!golf);
        ImNumber1[17].setEnabled(!golf);
    } else if (kind_ == "賃貸") {
        SSPanel1[3].setVisible(true);
    }
}

bool KAN_ATAICNV::ValidateChoices() {
    auto refuse = [](const char* text) {
        forms::MsgBox(text, forms::vbExclamation);
        return false;
    };
    auto any = [this](std::initializer_list<int> ids) {
        for (int i : ids)
            if (ticked(i)) return true;
        return false;
    };
    auto optionChosen = [](auto& options, int from, int to) {
        for (int i = from; i <= to; ++i)
            if (options.exists(i) && options[i].value()) return true;
        return false;
    };
    const char* none = "変換したい値にチェックをつけて下さい！";
    if (kind_ == "(一般)純収益算定・直接法" || kind_ == "(新書式)純収益算定・直接法") {
        if (!any({0, 1, 2, 7, 8, 9, 18})) return refuse(none);
    } else if (kind_ == "(大規模工業用地)純収益算定・直接法") {
        if (!any({3, 4, 5, 6})) return refuse(none);
    } else if (kind_ == "取引事例(一般の標準地)" || kind_ == "取引事例(大規模工場用地)") {
        if (!any({10, 11, 15, 16, 17})) return refuse(none);
        if (ticked(10) && !optionChosen(SSOption_T01_1, 0, 2)) return refuse("事例区分を選択して下さい！");
        if (ticked(15) && value(15) == 0) return refuse("土地価格水準補正率を入力して下さい！");
        if (ticked(17) && value(17) == 0) return refuse("借地権価格水準補正率を入力して下さい！");
    } else if (kind_ == "取引事例(ゴルフ場用地)") {
        if (!any({11, 15})) return refuse(none);
        if (ticked(10) && !optionChosen(SSOption_T01_1, 0, 3)) return refuse("事例区分を選択して下さい！");
        if (ticked(15) && value(15) == 0) return refuse("土地価格水準補正率を入力して下さい！");
    } else if (kind_ == "賃貸") {
        if (!any({12, 13, 14})) return refuse(none);
        if (ticked(14) && !optionChosen(SSOption_S05_1, 2, 4)) return refuse("事例区分を選択して下さい！");
    }
    return true;
}

void KAN_ATAICNV::ok() {
    if (!ValidateChoices()) return;
    if (forms::MsgBox("チェックの入っている値を一括変更します。\r\nよろしいですか？", forms::vbYesNo | forms::vbQuestion) != forms::vbYes)
        return;
    result_ = true;
    Hide();
}
