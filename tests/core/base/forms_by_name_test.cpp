// Forms by name: created through the registry, found among the loaded forms, unloaded, centred.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "core/base/general.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/headless.h"

namespace {

class SO_FILE : public forms::Form {
public:
    int loads = 0;
    SO_FILE() : Form("SO_FILE", "ファイル一覧") { onLoad = [this] { ++loads; }; }
};

class KAN_JireiSaiyo : public forms::Form {
public:
    KAN_JireiSaiyo() : Form("KAN_JireiSaiyo") { setSize(6000, 3000); }
};

forms::FormRegistration<SO_FILE> regFile("SO_FILE");
forms::FormRegistration<KAN_JireiSaiyo> regJirei("KAN_JireiSaiyo");

// A form whose creation runs out of memory, and one that fails otherwise.
struct Hungry : forms::Form {
    Hungry() : Form("Hungry") { throw std::bad_alloc(); }
};
struct Broken : forms::Form {
    Broken() : Form("Broken") { throw std::runtime_error("壊れています"); }
};
forms::FormRegistration<Hungry> regHungry("Hungry");

// A dialog that takes itself off the list of open forms when it unloads, as the grid dialogs do.
struct SelfRemoving : forms::Form {
    int unloads = 0;
    SelfRemoving() : Form("FrmRow") {
        onUnload = [this] {
            ++unloads;
            QvGlobal::UnloadForm(this);
        };
    }
};
forms::FormRegistration<Broken> regBroken("Broken");

}  // namespace

TEST(FormsByName, LoadFindAndUnload) {
    forms::HeadlessUi ui;
    EXPECT_FALSE(QvGlobal::IsFormLoaded("SO_FILE"));
    auto form = QvGlobal::LoadFormByName("SO_FILE");
    ASSERT_NE(form, nullptr);
    auto* file = dynamic_cast<SO_FILE*>(form.get());
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->isLoaded());
    EXPECT_FALSE(file->isVisible());
    EXPECT_EQ(file->loads, 1);

    EXPECT_TRUE(QvGlobal::IsFormLoaded("SO_FILE"));
    EXPECT_FALSE(QvGlobal::IsFormLoaded("so_file"));  // exact name only
    EXPECT_EQ(KELMAR::FindLoadedForm("so_file"), file);
    EXPECT_EQ(KELMAR::FindLoadedForm(""), nullptr);
    EXPECT_EQ(KELMAR::FindLoadedForm("SO_FILE2"), nullptr);

    // Each call makes a new instance.
    auto second = QvGlobal::LoadFormByName("SO_FILE");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second.get(), form.get());
    EXPECT_EQ(forms::loadedForms().size(), 2u);

    QvGlobal::UnloadForm(form.get());
    EXPECT_FALSE(file->isLoaded());
    EXPECT_EQ(KELMAR::FindLoadedForm("SO_FILE"), second.get());
    QvGlobal::UnloadForm(form.get());  // no longer loaded: nothing happens
    QvGlobal::UnloadForm(nullptr);
    second.reset();                     // destroyed while loaded: no longer listed
    EXPECT_FALSE(QvGlobal::IsFormLoaded("SO_FILE"));
    EXPECT_TRUE(ui.messages().empty());
}

TEST(FormsByName, AFormThatUnloadsItselfFromItsUnloadHandlerUnloadsOnce) {
    forms::HeadlessUi ui;
    for (int way = 0; way < 3; ++way) {
        SelfRemoving f;
        f.Load();
        ASSERT_TRUE(QvGlobal::IsFormLoaded("FrmRow"));
        if (way == 0) EXPECT_TRUE(f.Unload());
        if (way == 1) QvGlobal::UnloadForm(&f);
        if (way == 2) f.close();
        EXPECT_EQ(f.unloads, 1) << way;
        EXPECT_FALSE(f.isLoaded());
        EXPECT_FALSE(f.isUnloading());
        EXPECT_FALSE(QvGlobal::IsFormLoaded("FrmRow"));
    }
}

TEST(FormsByName, FailuresShowTheirBoxAndGiveNothing) {
    forms::HeadlessUi ui;
    ui.answerMsgBox("ﾒﾓﾘが不足しています。", forms::vbOK);
    EXPECT_EQ(QvGlobal::LoadFormByName("Hungry"), nullptr);
    EXPECT_EQ(ui.messages().back().style & 0x70, forms::vbExclamation);
    EXPECT_NE(ui.lastMessage().find("これ以上『ﾒｯｾｰｼﾞ登録ﾌｫｰﾑ』を開かないで下さい。"), std::string::npos);

    ui.answerMsgBox("ｴﾗｰ番号：5\nｴﾗｰ原因：壊れています", forms::vbOK);
    EXPECT_EQ(QvGlobal::LoadFormByName("Broken"), nullptr);
    EXPECT_EQ(ui.messages().back().title, "致命的ｴﾗｰ");

    ui.answerMsgBox("フォーム「FrmNone」は登録されていません。", forms::vbOK);
    EXPECT_EQ(QvGlobal::LoadFormByName("FrmNone"), nullptr);
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_TRUE(forms::loadedForms().empty());
}

TEST(FormsByName, CenterFormUsesTheBackendsScreen) {
    forms::HeadlessUi ui;  // 1920 x 1040 pixels: 28800 x 15600 twips
    KAN_JireiSaiyo f;
    QvGlobal::CenterForm(f);
    EXPECT_EQ(f.left(), 28800 / 2 - 3000);
    EXPECT_EQ(f.top(), 15600 / 2 - 1500);
    f.setSize(40000, 20000);  // larger than the screen: kept on it
    QvGlobal::CenterForm(f);
    EXPECT_EQ(f.left(), 0);
    EXPECT_EQ(f.top(), 0);
}
