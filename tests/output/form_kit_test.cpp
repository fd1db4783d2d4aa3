// The template kit on its sample form, the regional-differential breakdown sheet (A4, four case
// groups; B4, five): its items written, placed and pictured as every printed form of the program is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "form_kit.h"
#include "output/print_engine.h"
#include "output/print_settings.h"
#include "platform/report/page.h"
#include "support/source_data.h"
#include "support/temp_dir.h"

using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

struct KitFolder {
    TempDir dir;
    KitFolder() {
        core::resetContext();
        core::resetFileSettings();
        MduPrint_V7::ResetPrintEngine();
        core::folders().ProgramFolder = dir.str();
        fs::copy(sourceDataFolder() / "Cor_V8", dir.path() / "Cor_V8", fs::copy_options::recursive);
    }
    ~KitFolder() { MduPrint_V7::ResetPrintEngine(); }
};

fs::path sourceRoot() { return sourceDataFolder().parent_path(); }

// The sheets' item list: header items, and per case group j (from 2) its label, key, three table
// columns and, on the continuation sheet (which carries the grid's last row), two totals; the item
// rows' names and the standard land's content.
std::set<std::string> breakdownItems(int groups, bool totals) {
    std::set<std::string> out{"宅地区分", "整理番号", "標準地番号", "所在", "住居", "所有", "地積", "項目", "内容1"};
    for (int j = 2; j <= groups + 1; ++j) {
        for (const char* base : {"番号", "管理番号", "内容", "格差", "比準格差"}) out.insert(base + std::to_string(j));
        if (totals)
            for (const char* base : {"地域格差", "地域比準格差"}) out.insert(base + std::to_string(j));
    }
    return out;
}

// Fixture values of one sheet, written as the breakdown print writes them: header, group labels and
// keys, one list line per item row, the totals on the page with the grid's last row.
struct Row { const char* item; const char* subject; const char* content; double diff, ratio; };
const Row kRows[] = {
    {"幅員", "6.0ｍ", "4.0ｍ", -3.0, 97.0},       {"舗装", "舗装", "舗装", 0, 0},
    {"系統及び連続性", "普通", "普通", 0, 0},    {"条件格差", "", "", 0, 0},
    {"最寄駅への接近性", "850ｍ", "1.5㎞", -2.0, 98.0}, {"商業施設への接近性", "1.2㎞", "2㎞", -1.0, 99.0},
    {"条件格差", "", "", -3.0, 97.0},             {"日照・通風・乾湿", "普通", "やや劣る", -2.0, 98.0},
    {"上下水道", "有", "有", 0, 0},               {"危険・嫌悪施設", "無", "無", 0, 0},
    {"条件格差", "", "", -2.0, 98.0},             {"用途地域", "一低専", "一低専", 0, 0},
    {"建蔽率（法定）", "60％", "60％", 0, 0},     {"容積率（法定）", "200％", "150％", -1.0, 99.0},
    {"条件格差", "", "", -1.0, 99.0},
};
const char* kLabels[] = {"事例ａ", "事例ｂ", "事例ｃ", "事例ｄ", "事例ｅ"};

void fillBreakdown(MduPrint_V7::Page& page, int groups) {
    using namespace MduPrint_V7;
    SetItemText(page, "宅地区分", "住宅地");
    SetItemText(page, "整理番号", "12");
    SetItemText(page, "標準地番号", "千代田-1(県)");
    SetItemText(page, "所在", "東京都千代田区霞が関一丁目1番1");
    SetItemText(page, "住居", "霞が関一丁目1-1");
    SetItemText(page, "所有", "国土太郎");
    SetItemText(page, "地積", "165.29");
    auto fmt = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", v);
        return std::string(buf);
    };
    for (int j = 2; j <= groups + 1; ++j) {
        const std::string n = std::to_string(j);
        SetItemText(page, "番号" + n, kLabels[j - 2]);
        SetItemText(page, "管理番号" + n, "取引" + std::to_string(j - 1) + "-" + std::to_string(100 + j));
    }
    int line = 0;
    for (const auto& r : kRows) {
        SetListLine(page, "項目", line, r.item);
        SetListLine(page, "内容1", line, r.subject);
        const bool condition = std::string(r.item) == "条件格差";
        for (int j = 2; j <= groups + 1; ++j) {
            const std::string n = std::to_string(j);
            SetListLine(page, "内容" + n, line, r.content);
            SetListLine(page, "格差" + n, line, r.diff != 0 || condition ? fmt(r.diff - (j - 2) * 0.5) : "");
            SetListLine(page, "比準格差" + n, line, r.ratio != 0 || condition ? fmt(r.ratio + (j - 2) * 0.5) : "");
        }
        ++line;
    }
    // The totals, on a sheet that carries them.
    for (int j = 2; j <= groups + 1 && page->findItem("地域格差2"); ++j) {
        const std::string n = std::to_string(j);
        SetItemText(page, "地域格差" + n, j == 4 ? "／" : fmt(-6.0 + j));
        SetItemText(page, "地域比準格差" + n, j == 4 ? "" : fmt(94.0 + j));
    }
}

const struct Sheet { const char* crf; int groups; const char* paper; } kSheets[] = {
    {"SO_HOSEI_01-1.crf", 4, "A4"},
    {"SO_HOSEI_01-1-B4.crf", 5, "B4"},
};

}  // namespace

TEST(FormKit, BreakdownSheetsWriteEveryItemOfTheirTemplateAndNoOther) {
    KitFolder pf;
    for (const auto& s : kSheets) {
        SCOPED_TRACE(s.crf);
        auto page = form_kit::openPdfPage(s.crf);
        fillBreakdown(page, s.groups);
        form_kit::expectItemCoverage(MduPrint_V7::TemplatePath(s.crf), page->itemsReached(), breakdownItems(s.groups, false));
        EXPECT_EQ(page->paperCode(), s.groups == 4 ? 9 : 12);
    }
}

TEST(FormKit, BreakdownSheetItemsLieInTheirCells) {
    KitFolder pf;
    for (const auto& s : kSheets) {
        SCOPED_TRACE(s.crf);
        form_kit::expectPositions(s.crf, pf.dir.file(std::string(s.crf) + ".pdf"));
    }
}

// A form with option words: each word is printed under the tick its item draws.
TEST(FormKit, OptionWordsLieUnderTheirMarks) {
    KitFolder pf;
    int st = 0;
    const std::string log = form_kit::run({"python3", (sourceRoot() / "src/tools/crfkit/crfkit.py").string(), "--form",
                                           (sourceRoot() / "tests/output/forms/marks.json").string(), "--out",
                                           (pf.dir.path() / "Cor_V8").string()},
                                          &st, true);
    ASSERT_EQ(st, 0) << log;
    const auto items = form_kit::kitItems(MduPrint_V7::TemplatePath("KIT_MARKS.crf"));
    ASSERT_EQ(items.size(), 5u);
    form_kit::expectPositions("KIT_MARKS.crf", pf.dir.file("marks.pdf"));
}

TEST(FormKit, BreakdownSheetsLookAsTheirReferencePictures) {
    KitFolder pf;
    layout_guard::FilledByTheTest fixtureValues;
    for (const auto& s : kSheets) {
        SCOPED_TRACE(s.crf);
        const std::string pdf = pf.dir.file(std::string(s.crf) + ".pdf");
        MduPrint_V7::printGlobals().PdfOutputPath = pdf;
        auto page = form_kit::openPdfPage(s.crf);
        fillBreakdown(page, s.groups);
        MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
        MduPrint_V7::EndTemplatePage(page, 2);
        MduPrint_V7::EndPrintJob(2, 1, 1);
        const std::string stem = fs::path(s.crf).stem().string();
        form_kit::expectPictures(pdf, sourceRoot() / "tests/output/pictures", stem, pf.dir.path());
    }
}

// The kit refuses a template whose text item is neither named by the print check nor says why it may
// print blank, a number or code that is no identifier, a reason left empty and a declaration of an item
// the form has not; it writes one that declares each.
TEST(FormKit, EveryItemIsNamedByTheCheckOrSaysWhyItMayPrintBlank) {
    KitFolder pf;
    struct Case {
        const char* declarations;
        const char* refusal;  // nullptr: written
    } const cases[] = {
        {R"("names": {"備考": "備考"})", nullptr},
        {R"("blank": {"備考": "書き添える事項のある場合にだけ書く"}, "names": {"事例番号": "事例番号"}, "identifier": ["事例番号"])",
         nullptr},
        {R"("names": {"事例番号": "事例番号"}, "identifier": ["事例番号"])", "item 備考 is neither named"},
        {R"("names": {"備考": "備考", "事例番号": "事例番号"})", "item 事例番号 holds a number or code"},
        {R"("names": {"備考": "備考", "事例番号": "事例の番号"}, "identifier": ["事例番号"], "blank": {"備考": " "})",
         "may print blank but says not why"},
        {R"("names": {"備考": "備考", "事例番号": "事例番号", "所在": "所在"}, "identifier": ["事例番号"])",
         "names names 所在, which is no item"},
        {R"("names": {"備考": "備考", "事例番号": "事例番号"}, "identifier": ["事例番号"], "zero": ["備考"], "blank": {"備考": "空欄可"})",
         nullptr},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declarations);
        const fs::path desc = pf.dir.path() / ("form" + std::to_string(++n) + ".json");
        std::string items = R"({"item": "備考", "kind": "memo", "box": [1000, 1000, 5000, 1000]})";
        if (std::string(c.declarations).find("事例番号") != std::string::npos)
            items += R"(, {"item": "事例番号", "kind": "text", "box": [1000, 2500, 5000, 500]})";
        std::ofstream(desc) << R"({"file": "KIT_NAMES.crf", "title": "確かめ", "paper": "A4", "font": {"name": "ＭＳ 明朝", "size": 300}, )"
                            << c.declarations << R"(, "parts": [)" << items << "]}";
        int st = 0;
        const std::string log = form_kit::run({"python3", (sourceRoot() / "src/tools/crfkit/crfkit.py").string(), "--form",
                                               desc.string(), "--out", (pf.dir.path() / "Cor_V8").string()},
                                              &st, true);
        if (c.refusal) {
            EXPECT_NE(st, 0) << log;
            EXPECT_NE(log.find(c.refusal), std::string::npos) << log;
        } else {
            EXPECT_EQ(st, 0) << log;
        }
    }
}
