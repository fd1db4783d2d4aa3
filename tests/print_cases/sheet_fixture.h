// Shared set-up of the case sheet tests: a valuation file with the general transaction cases, the
// program's templates, the print engine reset, preview pages captured, and the word boxes of a PDF.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <array>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "cases/transaction_databases.h"
#include "cases/ui/card_fixture.h"
#include "output/form_kit.h"
#include "output/print_engine.h"
#include "output/print_settings.h"
#include "platform/dao/database.h"
#include "store/aux_databases.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/report/page.h"
#include "platform/report/preview.h"
#include "print/cases/case_print.h"
#include "print/cases/sheet_frame.h"
#include "print/cases/case_sheets.h"
#include "support/source_data.h"

namespace sheet_test {

namespace fs = std::filesystem;

// The case list as the print dialog reads it: a row per {tick, 管理名, 管理番号}.
struct TickedCaseList {
    forms::Form list{"KAN_JireiIchiran"};
    forms::Grid grid{list, "vaSpread1"};
    explicit TickedCaseList(std::initializer_list<std::array<const char*, 3>> rows) {
        grid.setMaxCols(6);
        grid.setMaxRows(static_cast<int>(rows.size()));
        int r = 0;
        for (const auto& row : rows) {
            ++r;
            for (int c = 0; c < 3; ++c) grid.SetText(c + 1, r, row[static_cast<std::size_t>(c)]);
        }
    }
};

// One character of a PDF word, its box split evenly from the word's (full-width text).
struct Glyph {
    int page;
    double x0, y0, x1, y1;
    std::string ch;
};

inline std::vector<Glyph> pdfGlyphs(const std::string& pdf) {
    std::vector<Glyph> out;
    for (const auto& w : form_kit::pdfWords(pdf)) {
        std::vector<std::string> chars;
        for (std::size_t i = 0; i < w.text.size();) {
            const unsigned char c = static_cast<unsigned char>(w.text[i]);
            const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            chars.push_back(w.text.substr(i, n));
            i += n;
        }
        // A spread word's letters keep their width and share the gaps: the full-width glyph is 0.883 of
        // the line's height, the rest of the word's width is the gaps.
        const double n = double(chars.size()), width = w.x1 - w.x0;
        const double glyph = std::min(width / n, 0.883 * (w.y1 - w.y0));
        const double step = chars.size() > 1 ? (width - glyph) / (n - 1) : width;
        for (std::size_t i = 0; i < chars.size(); ++i)
            out.push_back({w.page, w.x0 + step * double(i), w.y0, w.x0 + step * double(i) + glyph, w.y1, chars[i]});
    }
    return out;
}

// The run of glyphs on `page` spelling `word` whose centre is nearest (cx, cy); empty when none.
inline std::vector<Glyph> findWord(const std::vector<Glyph>& glyphs, int page, const std::string& word, double cx,
                                   double cy, Glyph* before = nullptr, Glyph* after = nullptr) {
    std::vector<Glyph> onPage;
    for (const auto& g : glyphs)
        if (g.page == page) onPage.push_back(g);
    std::vector<Glyph> best;
    double bestDist = 1e18;
    for (std::size_t i = 0; i < onPage.size(); ++i) {
        std::string s;
        std::size_t j = i;
        while (j < onPage.size() && s.size() < word.size()) s += onPage[j++].ch;
        if (s != word) continue;
        const double mx = (onPage[i].x0 + onPage[j - 1].x1) / 2, my = (onPage[i].y0 + onPage[i].y1) / 2;
        const double d = std::abs(mx - cx) + std::abs(my - cy);
        if (d < bestDist) {
            bestDist = d;
            best.assign(onPage.begin() + long(i), onPage.begin() + long(j));
            if (before) *before = i > 0 ? onPage[i - 1] : Glyph{};
            if (after) *after = j < onPage.size() ? onPage[j] : Glyph{};
        }
    }
    return best;
}

// A value row of the case tables: 実数 or 文字 n of a card screen.
struct Value {
    const char* screen;
    int n;
    dao::Variant v;
};

class SheetTest : public CardFileTest<SO_T01_1> {
protected:
    SheetTest() { print::RegisterCasePrint(); }

    void SetUp() override {
        CardFileTest<SO_T01_1>::SetUp();
        fs::copy(sourceDataFolder() / "Cor_V8", dir.path() / "program" / "Cor_V8", fs::copy_options::recursive);
        MduPrint_V7::ResetPrintEngine();
        SO_JRI_PRN::ResetSheetCounters();
        MduPrint_V7::SetPreviewWindow([this](report::PreviewDocument& pv, int) {
            for (int p = 1; p <= pv.pageCount(); ++p) pages.push_back(pv.page(p));
        });
    }
    void TearDown() override {
        MduPrint_V7::ResetPrintEngine();
        // Every mark a sheet drew was one of a choice the print check names when it prints none.
        EXPECT_EQ(SO_JRI_PRN::CaseSheet::MarksOutsideChoices(), 0);
        CardFileTest<SO_T01_1>::TearDown();
    }

    std::string t01() { return inFile("SO_T01.MDB"); }

    // A general transaction case: its main row and card values.
    void addCase(const std::string& name, double number, int division, const std::vector<Value>& values = {},
                 const std::vector<std::pair<std::string, dao::Variant>>& mainFields = {}) {
        if (!fs::exists(t01())) Sou_jirei::CreateT01Database(t01());
        auto db = dao::Database::open(t01());
        std::string cols = "管理名, 管理番号, 土地区分", marks = "?, ?, ?";
        std::vector<dao::Variant> args{name, number, division};
        for (const auto& [f, v] : mainFields) {
            cols += ", " + f;
            marks += ", ?";
            args.push_back(v);
        }
        db.execute("INSERT INTO 主テーブル (" + cols + ") VALUES (" + marks + ")", args);
        for (const auto& v : values)
            db.execute(std::string("INSERT INTO ") + (v.v.isText() ? "文字テーブル" : "実数テーブル") + " VALUES (?, ?, ?, ?, ?)",
                       {name, number, std::string(v.screen), v.n, v.v});
    }

    // The drawing of the page: its rectangles, lines and texts.
    static std::vector<report::RectCmd> rects(const report::PageImage& p) {
        std::vector<report::RectCmd> out;
        for (const auto& c : p.commands)
            if (const auto* r = std::get_if<report::RectCmd>(&c)) out.push_back(*r);
        return out;
    }
    // A rectangle drawn for the box: the box itself or, on a printed page, the option mark the print
    // asked for there, fitted to the word in it (its middle inside the box).
    static bool hasRect(const report::PageImage& p, int x1, int y1, int x2, int y2) {
        for (const auto& r : rects(p)) {
            const int cx = r.x + r.w / 2, cy = r.y + r.h / 2;
            if (!(cx > x1 && cx < x2 && cy > y1 && cy < y2)) continue;
            if (r.mark ? r.askX == x1 && r.askY == y1 && r.askX + r.askW == x2 && r.askY + r.askH == y2
                       : std::abs(r.x - x1) <= 150 && std::abs(r.y - y1) <= 150 && std::abs(r.x + r.w - x2) <= 150 &&
                             std::abs(r.y + r.h - y2) <= 150)
                return true;
        }
        return false;
    }
    static bool hasLine(const report::PageImage& p, int x1, int y1, int x2, int y2) {
        for (const auto& c : p.commands)
            if (const auto* l = std::get_if<report::LineCmd>(&c))
                if (l->x1 == x1 && l->y1 == y1 && l->x2 == x2 && l->y2 == y2) return true;
        return false;
    }
    static const report::TextCmd* text(const report::PageImage& p, const std::string& s) {
        for (const auto& c : p.commands)
            if (const auto* t = std::get_if<report::TextCmd>(&c))
                if (t->text == s) return t;
        return nullptr;
    }

    // A location map and a topographic map for each case (kind label, name, number 1) in the
    // valuation file's drawing database, as the drawing screen stores them.
    void storeDrawings(const std::vector<std::pair<std::string, std::string>>& cases) {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        ASSERT_TRUE(image.save(QString::fromStdString(inFile("location.bmp")), "BMP"));
        ASSERT_TRUE(image.save(QString::fromStdString(inFile("topography.jpg")), "JPEG"));
        if (!fs::exists(inFile("SO_MAP.MDB"))) SOU_SOUZO::CreateDrawingDatabase(inFile("SO_MAP.MDB"));
        auto db = dao::Database::open(inFile("SO_MAP.MDB"));
        for (const auto& [kind, name] : cases)
            db.execute("INSERT INTO 図形１ (事例区分, 管理番号, 管理番号１, 管理番号２, 位置図, 地形図) VALUES (?, ?, 1, 0, ?, ?)",
                       {kind, name, std::string("location.bmp"), std::string("topography.jpg")});
    }

    std::string pdfPath(const std::string& stem) {
        // A kept PDF goes into a folder of its own test: tests run side by side and read their PDFs back.
        return (form_kit::keptPdfFolder(dir.path()) / (stem + ".pdf")).string();
    }

    std::vector<report::PageImage> pages;
};

}  // namespace sheet_test
