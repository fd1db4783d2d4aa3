// What the tests of pages 4-6 share beyond the page fixture: the general pages registered, the title
// page's price time, published points in the card databases, and a stand-in browser on PATH.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cases/published_cases.h"
#include "page_fixture.h"
#include "sheets/general_sheets.h"
#include "store/creator.h"
#include "store/title_page.h"
#include "support/temp_dir.h"

namespace sheet_testing {

class GeneralPagesFixture : public SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        sheets::RegisterGeneralSheets();
    }

    // The title page's price time: era and era year (1 January).
    void setPriceTime(const std::string& era, double year) {
        const std::string path = SOU_SOUZO::TitlePagePath();
        dao::Database db = std::filesystem::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreateSO01Database(path);
        dao::LettingGo go;  // the test lays the file as it wants it
        db.execute("DELETE FROM 主テーブル");
        db.execute("DELETE FROM 実数テーブル");
        db.execute("INSERT INTO 主テーブル (頁番号, 価格和暦) VALUES (1, ?)", {era});
        db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, ?)", {year});
    }

    struct Point {
        std::string caseName;
        double caseNumber = 0;
        double landClass = 1;   // 1 公示地, 2 基準地
        std::string label;
        double number = 0, number2 = 0, price = 0;
        std::string timeItem = "";
        double timeRate = 0;
        std::string standardItem = "";
        double standardRate = 0;
        std::string era = "";
        double year = 0, month = 0;
    };
    // A published point in SO_K01 (card 1) or SO_K02 (card 2) of the open file.
    void addPoint(int card, const Point& p) {
        const std::string path = store::valuationFilePath(card == 1 ? "SO_K01.MDB" : "SO_K02.MDB");
        if (!std::filesystem::exists(path)) {
            if (card == 1) Sou_jirei::CreateK01Database(path);
            else Sou_jirei::CreateK02Database(path);
        }
        dao::Database db = dao::Database::open(path);
        db.execute(
            "INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 事例番号２, 土地区分, 公示価格, 時点修正, "
            "個別補正, 時点内訳１, 時点補正１, 個別内訳１, 個別補正１) VALUES (?,?,?,?,?,?,?,100,100,?,?,?,?)",
            {p.caseName, p.caseNumber, p.label, p.number, p.number2, p.landClass, p.price, p.timeItem, p.timeRate,
             p.standardItem, p.standardRate});
        const std::string form = card == 1 ? "SO_K01_1" : "SO_K02_1";
        const double era = card == 1 ? 58 : 60, year = card == 1 ? 36 : 33;
        db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,?,?,?)",
                   {p.caseName, p.caseNumber, form, era, p.era});
        for (double c : {year, year + 1})
            db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,?,?,?)",
                       {p.caseName, p.caseNumber, form, c, c == year ? p.year : p.month});
    }

    // Opens a page from the main menu as the user does.
    template <class Page>
    Page& open(const char* window) {
        forms::Form menu("SO_MENU1");
        auto* page = SOU_SOUZO::OpenPageFromMenu(window, menu);
        EXPECT_NE(page, nullptr) << window;
        return static_cast<Page&>(*page);
    }
};

// A stand-in browser on PATH: each address it is given becomes a line of a file.
class StandInBrowser {
public:
    explicit StandInBrowser(const testing_support::TempDir& dir) : log_(dir.file("opened.txt")) {
        std::filesystem::create_directories(dir.path() / "bin");
        const std::string opener = dir.file("bin/xdg-open");
        testing_support::writeFile(opener, "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + log_ + "'\n");
        std::filesystem::permissions(opener, std::filesystem::perms(0755));
        const char* path = std::getenv("PATH");
        saved_ = path ? path : "/usr/bin:/bin";
        setenv("PATH", (dir.file("bin") + ":" + saved_).c_str(), 1);
    }
    ~StandInBrowser() { setenv("PATH", saved_.c_str(), 1); }
    // The addresses opened so far, once `count` of them have arrived (the opener runs in the background).
    std::vector<std::string> opened(std::size_t count) const {
        std::vector<std::string> lines;
        for (int i = 0; i < 1000; ++i) {
            lines.clear();
            if (std::filesystem::exists(log_)) {
                std::string text = testing_support::readFile(log_), line;
                for (char c : text)
                    if (c == '\n') lines.push_back(line), line.clear();
                    else line += c;
            }
            if (lines.size() >= count) break;
            ::usleep(10000);
        }
        return lines;
    }

private:
    std::string log_;
    std::string saved_;
};

}  // namespace sheet_testing
