// The program names its files in the spelling its descriptions give ("MST_001.MDB", "Cor_V8",
// "SETFOLDER.Ini"); installations carry them in other spellings ("mst_001.MDB", "Kihon/Mst"). Every
// database, ini file and template opens by the program's name whatever the case on disk, and
// opening for reading never creates a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/startup.h"
#include "cases/allocation_store.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/common/cls_text_file.h"
#include "core/common/kelmar_codes.h"
#include "masters/base_data.h"
#include "masters/db_access.h"
#include "masters/prefecture_masters.h"
#include "output/print_engine.h"
#include "platform/dao/database.h"
#include "platform/profile/ini_file.h"
#include "platform/report/template.h"
#include "store/file_settings_store.h"
#include "support/source_data.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Upper case to lower and lower to upper, in the ASCII letters of a name.
std::string swapCase(std::string s) {
    for (char& c : s) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isupper(u)) c = static_cast<char>(std::tolower(u));
        else if (std::islower(u)) c = static_cast<char>(std::toupper(u));
    }
    return s;
}

std::set<std::string> filesUnder(const fs::path& root) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out.insert(fs::relative(e.path(), root).string());
    return out;
}

// Renames every file and folder below `root` to its name with the letter case swapped, deepest first.
void swapCaseOfEveryName(const fs::path& root) {
    std::vector<fs::path> all;
    for (const auto& e : fs::recursive_directory_iterator(root)) all.push_back(e.path());
    std::sort(all.begin(), all.end(), [](const fs::path& a, const fs::path& b) {
        return std::distance(a.begin(), a.end()) > std::distance(b.begin(), b.end());
    });
    for (const auto& p : all) {
        const fs::path to = p.parent_path() / swapCase(p.filename().string());
        if (to != p) fs::rename(p, to);
    }
}

bool endsWithIgnoringCase(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i]) return false;
    return true;
}

class FileNameCase : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        program = dir.path() / "program";
        const fs::path kihon = program / "Kihon";
        for (const char* sub : {"Mst", "Kakaku", "CODE", "MST_KAN", "SOUZO/kihon"}) fs::create_directories(kihon / sub);
        core::folders().ProgramFolder = program.string();
        masters::writeMasterBaseCopies(kihon.string());
        SOU_SOUZO::CreateSettingsTemplate((kihon / "Mst" / "SO_SET01.MDB").string());
        fs::copy(sourceDataFolder(), program, fs::copy_options::recursive);
        core::resetContext();
    }
    void TearDown() override { core::resetContext(); }

    testing_support::TempDir dir;
    fs::path program;
};

}  // namespace

// Every file the program folder ships, asked for in its own spelling while the disk holds the
// other case in every name part.
TEST_F(FileNameCase, EveryShippedDatabaseIniAndTemplateOpensByItsName) {
    const std::set<std::string> names = filesUnder(program);
    swapCaseOfEveryName(program);
    int databases = 0, inis = 0, templates = 0;
    for (const std::string& rel : names) {
        const std::string asked = (program / rel).string();
        SCOPED_TRACE(rel);
        EXPECT_TRUE(QvGlobal::FileExists(asked));
        if (endsWithIgnoringCase(rel, ".mdb")) {
            dao::OpenOptions ro;
            ro.readOnly = true;
            EXPECT_NO_THROW(dao::Database::open(asked, ro).tableNames());
            EXPECT_NO_THROW(dao::Database::open(asked).tableNames());
            ++databases;
        } else if (endsWithIgnoringCase(rel, ".ini")) {
            EXPECT_FALSE(profile::sectionNames(asked).empty());
            core::ClsTextFile text;
            EXPECT_TRUE(text.ReadOpenText(asked));
            ++inis;
        } else if (endsWithIgnoringCase(rel, ".crf")) {
            EXPECT_NO_THROW(report::loadTemplate(asked));
            ++templates;
        }
    }
    EXPECT_GT(databases, 100);
    EXPECT_GE(inis, 2);
    EXPECT_GE(templates, 3);
    // Looking created nothing.
    std::set<std::string> after;
    for (const std::string& rel : filesUnder(program)) after.insert(swapCase(rel));
    EXPECT_EQ(after, names);
}

// The program's own routines that name files: the folder settings, the era master that turns era
// dates into Western years, the prefecture master, the print templates, and settings written back.
TEST_F(FileNameCase, ProgramRoutinesFindTheirFilesInAnotherCase) {
    // An installation as start-up makes it, then every name in the other case.
    fs::copy(program / "Kihon" / "MST_KAN", program / "MST_KAN", fs::copy_options::recursive);
    profile::writeString((program / "SETFOLDER.Ini").string(), "KAN_SETFOLDER", "マスタパス", (program / "MST").string());
    const std::set<std::string> before = filesUnder(program);
    swapCaseOfEveryName(program);

    core::folders().ProgramFolder = program.string();
    ASSERT_TRUE(KELMAR::ReadFolderSettings());
    EXPECT_EQ(core::folders().MasterFolder, (program / "MST").string());  // read from "setfolder.iNI"
    EXPECT_EQ(core::folders().CaseMasterFolder, (program / "MST_KAN").string());

    EXPECT_EQ(KELMAR::GetEraCode("平成"), 1988);
    EXPECT_EQ(cases::allocation::LoadEraTable().size(), 5u);
    EXPECT_FALSE(masters::findFile(masters::prefectureMasterPath(2)).empty());
    EXPECT_NO_THROW(report::loadTemplate(MduPrint_V7::TemplatePath("A4白紙.crf")));

    // A missing database opened for reading is refused, never created.
    EXPECT_THROW(dao::Database::open((program / "MST_KAN" / "MST_099.MDB").string()), std::exception);
    // A settings value written back lands in the existing file, not in a second one.
    profile::writeString((program / "SETFOLDER.Ini").string(), "KAN_SETFOLDER", "キー", "1");
    EXPECT_EQ(profile::readString((program / "setfolder.iNI").string(), "KAN_SETFOLDER", "キー"), "1");

    std::set<std::string> after;
    for (const std::string& rel : filesUnder(program)) after.insert(swapCase(rel));
    EXPECT_EQ(after, before);
}
