// What the tests of the two older worksheet forms share: the worksheet fixture's valuation file,
// title page and price files, the windows registered by name, and writers of SO_OPT_04.MDB (in its
// current and its earlier ten-column layout) and SO_OPT_08.MDB as an installation would hold them.
#pragma once

#include <string>
#include <vector>

#include "core/base/settings.h"
#include "opinion/SO_OPT_04.h"
#include "opinion/SO_OPT_08.h"
#include "opinion_fixture.h"
#include "store/page_databases.h"

namespace opinion_testing {

struct StoredCell {
    int row, col;
    double number;
    std::string text;
    bool isText = false;
};
inline StoredCell num(int row, int col, double v) { return {row, col, v, {}, false}; }
inline StoredCell txt(int row, int col, std::string t) { return {row, col, 0, std::move(t), true}; }

class OlderFixture : public WorksheetFixture {
protected:
    void SetUp() override {
        WorksheetFixture::SetUp();
        opinion::RegisterOpinionWindows();
    }
    void TearDown() override {
        for (forms::Form* f : {static_cast<forms::Form*>(statement), static_cast<forms::Form*>(list)})
            if (f && f->isLoaded()) {
                if (auto* s = dynamic_cast<SO_OPT_04*>(f)) s->SkipSaveOnUnload = true;
                if (auto* l = dynamic_cast<SO_OPT_08*>(f)) l->SkipSaveOnUnload = true;
                f->Unload();
            }
        WorksheetFixture::TearDown();
    }

    std::string iniFile() const { return folder() + "/SouzoFile.ini"; }
    void stamp(const std::string& file, const std::string& value) { QvGlobal::WriteIni(file, "Ver", iniFile(), value); }

    // A worksheet database as an installation holds it: head row and cells, and the stamp the test
    // gave it (or none), as the installation that wrote it left it.
    void writeSheet(const std::string& file, const std::string& office, double maxRow, const std::vector<StoredCell>& cells) {
        const std::string path = folder() + "/" + file;
        const std::string stamped = QvGlobal::ReadIni(file, "Ver", iniFile());
        dao::Database db = file == "SO_OPT_08.MDB" ? SOU_SOUZO::CreateOpt08Database(path) : SOU_SOUZO::CreateOpt04Database(path);
        stamp(file, stamped);
        db.execute("INSERT INTO 主テーブル (頁番号, 署, 最大行) VALUES (1, ?, ?)", {office, maxRow});
        for (const auto& c : cells) {
            if (c.isText)
                db.execute("INSERT INTO SS文字テーブル (頁番号, SS番号, 行番号, 列番号, 値) VALUES (1, 0, ?, ?, ?)",
                           {static_cast<double>(c.row), static_cast<double>(c.col), c.text});
            else
                db.execute("INSERT INTO SS実数テーブル (頁番号, SS番号, 行番号, 列番号, 値) VALUES (1, 0, ?, ?, ?)",
                           {static_cast<double>(c.row), static_cast<double>(c.col), c.number});
        }
        db.close();
    }

    SO_OPT_04& openStatement() {
        statement = &ui.load<SO_OPT_04>();
        statement->Show();
        return *statement;
    }
    SO_OPT_08& openList() {
        list = &ui.load<SO_OPT_08>();
        list->Show();
        return *list;
    }
    // Leaves through 戻る (saved) and opens again.
    SO_OPT_04& reopenStatement() {
        statement->SSActiveToolBars1.run("ID_戻る");
        return openStatement();
    }
    SO_OPT_08& reopenList() {
        list->SSActiveToolBars1.run("ID_戻る");
        return openList();
    }

    void type4(int col, int row, const std::string& t) { ASSERT_TRUE(statement->vaSpread1.typeCell(col, row, t)) << col << "," << row; }
    void type8(int col, int row, const std::string& t) { ASSERT_TRUE(list->vaSpread1.typeCell(col, row, t)) << col << "," << row; }
    std::string at4(int col, int row) const { return statement->vaSpread1.GetText(col, row); }
    std::string at8(int col, int row) const { return list->vaSpread1.GetText(col, row); }
    // The combination method as the screen sets it (without the recalculation question).
    void method4(const std::string& t) {
        const bool activated = statement->FormActivated;
        statement->FormActivated = false;
        statement->Combo1[0].setText(t);
        statement->FormActivated = activated;
    }

    SO_OPT_04* statement = nullptr;
    SO_OPT_08* list = nullptr;
};

}  // namespace opinion_testing
