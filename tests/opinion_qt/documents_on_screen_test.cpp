// The provisional-value report and the price list shown by the Qt backend with thirty lands: each
// opens in a window of a sensible size and a picture of it can be taken. With MEROVIN_PICTURES set
// to a folder the pictures are kept there for a look by eye (run under xvfb at 1366x768 and
// 1920x1080).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include <cstdlib>

#include "opinion/tax_documents_fixture.h"
#include "platform/forms/qt/qt_ui.h"

using namespace opinion_testing;

namespace {

class DocumentsOnScreen : public TaxDocumentFixture {};

TEST_F(DocumentsOnScreen, ReportAndPriceListShowWhole) {
    thirtyLands();
    auto& qt = forms::qt::installQtUi();
    auto picture = [&](forms::Form& w, const std::string& name) {
        QApplication::processEvents();
        const char* keep = std::getenv("MEROVIN_PICTURES");
        const std::string path = keep ? std::string(keep) + "/" + name + ".png" : dir.file(name + ".png");
        const auto size = qt.captureForm(w, path);
        ASSERT_TRUE(size.has_value()) << name;
        EXPECT_GE(size->width, 600) << name;
        EXPECT_GE(size->height, 450) << name;
    };
    auto& report = general();
    for (int r = 1; r <= report.vaSpread1.MaxRows(); ++r) report.vaSpread1.SetText(4, r, "185.5");
    picture(report, "so_opt_02");
    report.SSActiveToolBars1.run("ID_戻る");
    auto& list = priceList();
    list.reference().SetText(8, 1, "250.0");
    for (int r = 1; r <= list.list().MaxRows(); ++r) list.list().SetText(8, r, "213.3");
    list.KeisanAll();
    picture(list, "so_opt_03");
    list.SSActiveToolBars1.run("ID_戻る");
}

}  // namespace

namespace {

// The cover letter, the statement with its layouts, the surveys and the grounds on screen.
TEST_F(DocumentsOnScreen, LettersAndStatementsShowWhole) {
    auto& qt = forms::qt::installQtUi();
    auto picture = [&](forms::Form& w, const std::string& name) {
        QApplication::processEvents();
        const char* keep = std::getenv("MEROVIN_PICTURES");
        const std::string path = keep ? std::string(keep) + "/" + name + ".png" : dir.file(name + ".png");
        const auto size = qt.captureForm(w, path);
        ASSERT_TRUE(size.has_value()) << name;
        EXPECT_GE(size->width, 600) << name;
        EXPECT_GE(size->height, 400) << name;
    };
    for (const char* name : {"SO_OPT_01", "SO_OPT_12", "SO_OPT_06", "SO_OPT_07", "SO_OPT_13"}) {
        auto& w = openDocument<opinion::TaxOfficeDocument>(name);
        for (auto& t : w.ImText1)
            if (t.text().empty())
                t.setText(forms::cutToLength(t.multiLine() ? "駅に近い住宅地で、需要は堅調である。" : "世田谷5-1", t.maxLength(), t.lengthUnit()));
        picture(w, std::string(name) == "SO_OPT_01" ? "so_opt_01" : std::string(name));
        if (std::string(name) == "SO_OPT_12") {
            w.SSActiveToolBars1.run("ID_福岡書式");
            picture(*forms::activeForm(), "SO_OPT_09");
            static_cast<opinion::TaxOfficeDocument*>(forms::activeForm())->SSActiveToolBars1.run("ID_戻る");
            w.SSActiveToolBars1.run("ID_旧書式");
            picture(*forms::activeForm(), "SO_OPT_05");
            static_cast<opinion::TaxOfficeDocument*>(forms::activeForm())->SSActiveToolBars1.run("ID_戻る");
        }
        w.SSActiveToolBars1.run("ID_戻る");
    }
}

}  // namespace

namespace {

// The left edge of the caption that reads `text` in the window of `w`.
int captionLeft(forms::qt::QtUi& qt, forms::Form& w, const QString& text) {
    for (QLabel* l : qt.windowOf(w)->findChildren<QLabel*>())
        if (l->text() == text && l->isVisible()) return l->mapToGlobal(QPoint(0, 0)).x();
    return -1000;
}
int boxLeft(forms::qt::QtUi& qt, forms::Form& w, forms::Control& c) {
    QWidget* box = qt.widgetOf(w, c);
    return box ? box->mapToGlobal(QPoint(0, 0)).x() : -2000;
}

// The headings of the cover letter's counts and of the leasehold survey stand over their boxes.
TEST_F(DocumentsOnScreen, HeadingsStandOverTheirBoxes) {
    auto& qt = forms::qt::installQtUi();
    auto& letter = openDocument<opinion::TaxOfficeDocument>("SO_OPT_01");
    QApplication::processEvents();
    const char* groups[] = {"一般の標準地", "大規模工場用地", "ゴルフ場用地等", "合　　　　　　　計"};
    for (int i = 0; i < 4; ++i) {
        auto* box = letter.find("ImNumber1", 3 + i);
        ASSERT_NE(box, nullptr);
        EXPECT_NEAR(captionLeft(qt, letter, QString::fromUtf8(groups[i])), boxLeft(qt, letter, *box), 3) << groups[i];
    }
    letter.SSActiveToolBars1.run("ID_戻る");
    auto& survey = openDocument<opinion::TaxOfficeDocument>("SO_OPT_07");
    QApplication::processEvents();
    const std::pair<const char*, std::pair<const char*, int>> heads[] = {
        {"標準地番号", {"ImText1", 0}}, {"所　　在", {"ImText1", 1}}, {"借地権割合(％)", {"ImNumber1", 0}}};
    for (const auto& [text, control] : heads) {
        auto* box = survey.find(control.first, control.second);
        ASSERT_NE(box, nullptr);
        EXPECT_NEAR(captionLeft(qt, survey, QString::fromUtf8(text)), boxLeft(qt, survey, *box), 3) << text;
    }
    survey.SSActiveToolBars1.run("ID_戻る");
}

}  // namespace
