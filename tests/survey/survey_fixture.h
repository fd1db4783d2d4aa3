// What the survey-sheet tests share: the page fixture with the survey sheets registered, registry
// rows for the header fields, and lands of every kind.
#pragma once

#include <string>

#include "platform/dao/database.h"
#include "sheets/general_pages_fixture.h"
#include "sheets/survey/survey_sheets.h"
#include "store/registry.h"

namespace survey_testing {

class SurveyFixture : public sheet_testing::GeneralPagesFixture {
protected:
    void SetUp() override {
        GeneralPagesFixture::SetUp();
        survey::RegisterSurveySheets();
    }

    // A value row of the registry "SO_02.MDB" (頁番号 1).
    void registryRow(const std::string& table, const std::string& number, int index, const dao::Variant& value) {
        dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
        db.execute("INSERT INTO " + table + " (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {number, index, value});
    }

    // Two lands of each kind 1-6 (整理番号 in print order), the first of each with a registry header.
    void addLandsOfEveryKind() {
        double seq = 1;
        for (int kind = 1; kind <= 6; ++kind)
            for (int n = 1; n <= 2; ++n) addLand(seq++, "K" + std::to_string(kind) + "-" + std::to_string(n), kind);
    }

    template <class Sheet = survey::SurveySheet>
    Sheet& openSheet(int kind) {
        return open<Sheet>(survey::surveySpec(kind).formName);
    }

    // Reads back one stored value of a survey database (empty optional when the row is missing).
    std::optional<dao::Variant> stored(int kind, const std::string& table, const std::string& number, int group, int index) {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(survey::surveySpec(kind).formName));
        auto rs = db.openRecordset("SELECT 値 FROM " + table + " WHERE 標準地番号 = ? AND 頁番号 = ? AND 値番号 = ?",
                                   {number, group, index});
        if (rs.Eof()) return std::nullopt;
        return rs["値"].value();
    }
};

}  // namespace survey_testing
