// What the large-factory and golf-course print tests share: an open valuation file with the program's
// templates and layout files, the two report screens registered, the pages of a land written with
// store::savePage, and the preview's pages read back as text.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "output/print_engine.h"
#include "platform/report/page.h"
#include "platform/report/preview.h"
#include "print/factory_golf/SO_PRN_03.h"
#include "print/factory_golf/SO_PRN_05.h"
#include "print/factory_golf/factory_golf_print.h"
#include "sheets/page_fixture.h"
#include "core/common/file_settings.h"
#include "store/file_settings_store.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/title_page.h"
#include "support/source_data.h"

namespace fg_testing {

namespace fs = std::filesystem;

// Gives a test a valuation file to print from and two views of the result. SetUp resets the print
// engine, registers the screens, hooks the preview and writes the title page; a test then saves
// values, opens a screen and runs its pages. Preview text gathers in previewPages, while collect()
// makes a screen append its filled pages to filled, which filledOf searches. The hooks capture
// this fixture, so they must not be called after it is gone.
class FactoryGolfFixture : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        MduPrint_V7::ResetPrintEngine();
        copyPrintTemplatesAndLayouts(dir.path());
        print::RegisterFactoryGolfPrint();
        // Each preview replaces the text of the one before, while previews keeps counting. The
        // document numbers its pages from 1, so page p lands at previewPages[p - 1].
        MduPrint_V7::SetPreviewWindow([this](report::PreviewDocument& doc, int) {
            ++previews;
            previewPages.clear();
            for (int p = 1; p <= doc.pageCount(); ++p) {
                std::string text;
                for (const auto& cmd : doc.page(p).commands)
                    if (const auto* t = std::get_if<report::TextCmd>(&cmd)) text += t->text + "\n";
                previewPages.push_back(text);
            }
        });
        {
            // The block ends this handle's life before a test opens the title page by the same
            // path.
            dao::Database db = SOU_SOUZO::CreateSO01Database(SOU_SOUZO::TitlePagePath());
            db.execute("INSERT INTO 主テーブル (頁番号, 名称１, 所在地１, 電話番号, ＦＡＸ, 担当部署1, 評価員名, 価格和暦) VALUES (1, "
                       "'鑑定所', '千代田区', '03-1111-2222', '03-1111-2223', '課税部資産評価官', '鑑定　一郎', '令和')");
            db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, 1)");
        }
    }
    void TearDown() override {
        MduPrint_V7::SetPreviewWindow(nullptr);
        MduPrint_V7::ResetPrintEngine();
        SheetFixture::TearDown();
    }

    // A setting of the file (SO_SET01.MDB and the settings loaded from it).
    void setting(int slot, double value) {
        // The value goes to the table and to the loaded settings, so readers of either see it. The
        // loaded copy is cut to a whole number: 1.5 stays 1.5 in the table but becomes 1 in
        // Set01Options.
        const std::string path = SOU_SOUZO::SettingsPath();
        dao::Database set = fs::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreateSettingsDatabase(path);
        if (!set.hasTable("実数テーブル")) SOU_SOUZO::CreateSettingsTable(set, "実数テーブル");
        // Deleting first leaves one row for the slot when a test sets it twice.
        set.execute("DELETE FROM 実数テーブル WHERE 頁番号 = 1 AND 値番号 = ?", {double(slot)});
        set.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, ?, ?)", {double(slot), value});
        core::fileSettings().Set01Options[slot] = static_cast<std::int16_t>(value);
    }

    void save(const std::string& page, const std::string& number, const store::PageValues& v) {
        const std::string path = SOU_SOUZO::PageDatabasePath(page);
        dao::Database db = fs::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreatePageDatabase(page, path);
        store::savePage(db, number, v);
    }

    template <class Screen>
    Screen& open(const char* window) {
        auto* w = SOU_SOUZO::OpenWindow(window);
        EXPECT_NE(w, nullptr);
        // The cast is unchecked, so Screen must be the class registered under this window name.
        auto& s = static_cast<Screen&>(*w);
        s.Disp(nullptr, false);
        return s;
    }
    SO_PRN_03& factory() { return open<SO_PRN_03>("SO_PRN_03"); }
    SO_PRN_05& golf() { return open<SO_PRN_05>("SO_PRN_05"); }

    static int rowOf(const print::SeriesReportScreen& s, const std::string& number) {
        for (int r = 1; r <= s.vaSpread1.MaxRows(); ++r)
            if (s.vaSpread1.GetText(print::SeriesReportScreen::kColNumber, r) == number) return r;
        // Rows count from 1, so 0 can mean that the number is not listed.
        return 0;
    }

    // The items a run's pages reached, and their texts as the page held them, page by page.
    struct FilledPage {
        std::string templ;
        // Tells an item left unwritten from one written as empty, since texts holds both.
        std::set<std::string> reached;
        std::map<std::string, std::string> texts;
        std::map<std::string, bool> shown;
    };
    void collect(print::SeriesReportScreen& s) {
        s.onPageFilled = [this](report::Page& p) {
            FilledPage f;
            // The stem drops folder and extension: Qv_F-2-1.crf is recorded as Qv_F-2-1.
            f.templ = fs::path(p.templ().path).stem().string();
            f.reached = p.itemsReached();
            for (int i = 0; i < p.itemCount(); ++i) {
                f.texts[p.item(i).name] = p.item(i).text;
                f.shown[p.item(i).name] = p.item(i).visible;
            }
            filled.push_back(std::move(f));
        };
    }
    const FilledPage* filledOf(const std::string& templ, int nth = 0) const {
        // nth drops only on a matching template, so nth = 1 gives its second page. The pointer
        // goes stale once filled is cleared or grows.
        for (const auto& f : filled)
            if (f.templ == templ && nth-- == 0) return &f;
        return nullptr;
    }

    std::vector<std::string> previewPages;
    std::vector<FilledPage> filled;
    int previews = 0;
};

}  // namespace fg_testing
