// Names another member of the office flips in a shared data folder, over and over, while the user
// opens and saves its databases: a link of hers put in place of a database and taken away again,
// and a link of hers in place of a database's rollback journal. The program is handed the very
// file it looked at: it never opens, reads or writes the file her link names, never crashes, and
// the shared database keeps every save it was told of. Each under the umasks 000, 022 and 077.
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "support/planted.h"
#include "support/shared_folder.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

using namespace dao;
using testing_support::RunWithin;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace flipped_names {

std::string octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%03o", static_cast<unsigned>(mode));
    return text;
}

void makeDataFile(const std::string& path, const std::string& row) {
    auto db = Database::create(path, {.encrypted = true});
    db.createTable({"主テーブル", {FieldDef::text("番号", 20)}, {}});
    db.execute("INSERT INTO 主テーブル VALUES (?)", {row});
}

// The office's folder (the group's) with a valuation file's database, and the user's private
// folder with a database and a file of his own.
struct FlipOffice {
    TempDir dir;
    std::string office = dir.file("office"), home = dir.file("taro");
    std::string shared = office + "/0001/SO_02.MDB", privateDb = home + "/SO_FILE.MDB", notes = home + "/notes.txt";
    std::optional<testing_support::SharedDataFolders> group;

    explicit FlipOffice(mode_t mask) {
        ::chmod(dir.path().c_str(), 0711);
        fs::create_directories(office + "/0001");
        group.emplace(std::vector<fs::path>{office}, home);
        ::umask(mask);
        makeDataFile(shared, "office");
        makeDataFile(privateDb, "taro");
        testing_support::writeFile(notes, "[私のメモ]\n");
        ::chmod(notes.c_str(), 0600);
        releaseIdleConnections();
    }
    std::string privateState() const { return testing_support::readFile(privateDb) + testing_support::readFile(notes); }
};

}  // namespace flipped_names

using flipped_names::FlipOffice;

// She puts a link of hers to his private database in place of the shared one and puts the shared
// one back, over and over, while his program opens the shared database afresh and reads it: each
// open reads the shared database or is refused naming her link, never reads his private one, and
// nothing crashes. His opens go on (400 at least) until one met her link, each open she flipped
// her link during being a chance to meet it: 2000 such chances without a meeting is a fault, however
// fast either of them runs.
TEST(FlippedNames, ALinkFlippedOverADatabaseIsNeverOpenedAndNothingCrashes) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    for (const mode_t mask : testing_support::kUmasks) {
        SCOPED_TRACE("umask " + flipped_names::octal(mask));
        FlipOffice o(mask);
        const std::string keep = o.office + "/0001/.keep", link = o.office + "/0001/.link", back = o.office + "/0001/.back";
        ASSERT_EQ(::link(o.shared.c_str(), keep.c_str()), 0);
        const std::string before = o.privateState();
        testing_support::Flipping flips(
            [&] {
                (void)::symlink(o.privateDb.c_str(), link.c_str());
                (void)::rename(link.c_str(), o.shared.c_str());
                (void)::link(keep.c_str(), back.c_str());
                (void)::rename(back.c_str(), o.shared.c_str());
                return 0L;
            },
            true, o.group->group());
        ASSERT_TRUE(flips.started());
        const auto end = RunWithin(std::chrono::seconds(600), [&] {
            int refused = 0, chances = 0;
            for (int i = 0; i < 400 || refused == 0; ++i) {
                if (refused == 0 && chances >= 2000) return 4;
                const long flipped = flips.stepsSoFar();
                releaseIdleConnections();
                try {
                    auto db = Database::open(o.shared);
                    const std::string row = db.openRecordset("SELECT 番号 FROM 主テーブル")[0].value().toText();
                    if (row != "office") return 2;  // read what her link named
                } catch (const DaoError& e) {
                    if (e.description().find(o.shared) == std::string::npos) return 3;  // a refusal that names no file
                    ++refused;
                }
                if (flips.stepsSoFar() != flipped) ++chances;
            }
            return 0;
        });
        long steps = 0;
        flips.finish(&steps);
        EXPECT_FALSE(end.crashed) << "crashed while she flipped her link";
        EXPECT_FALSE(end.hung);
        EXPECT_EQ(end.exitCode, 0) << "2: read his private database, 3: a refusal naming no file, 4: her link never met";
        EXPECT_GT(steps, 0);
        EXPECT_EQ(o.privateState(), before);
    }
}

// She puts a link of hers to his private files in place of the shared database's rollback journal
// and takes it away, over and over, while his program saves into the database: the journal is made
// or taken only as a file of the folder, his files keep every byte, and every save he was told of
// is there and no other. So too where she takes away whatever lies under the journal's name (as any
// member of the folder may): a save whose journal she took is whole, and said so.
TEST(FlippedNames, ALinkFlippedOverAJournalIsNeverWrittenThrough) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    struct Case {
        const char* what;
        bool toDatabase;
        bool takesAnyJournal;  // she removes the save's own journal too
    };
    const Case cases[] = {
        {"her link to his notes", false, false},
        {"her link to his private database", true, false},
        {"her link to his notes, and she takes away the save's journal", false, true},
    };
    for (const mode_t mask : testing_support::kUmasks) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", umask " + flipped_names::octal(mask));
            FlipOffice o(mask);
            const std::string journal = o.shared + "-journal", target = c.toDatabase ? o.privateDb : o.notes;
            const std::string before = o.privateState();
            testing_support::Flipping flips(
                [&] {
                    if (::symlink(target.c_str(), journal.c_str()) == 0 || c.takesAnyJournal) (void)::unlink(journal.c_str());
                    return 0L;
                },
                true, o.group->group());
            ASSERT_TRUE(flips.started());
            const auto end = RunWithin(std::chrono::seconds(600), [&] {
                int saved = 0;
                // 300 saves at least, and as many as it takes for her to flip 300 times meanwhile.
                const long from = flips.stepsSoFar();
                for (int i = 0; i < 300 || flips.stepsSoFar() < from + 300; ++i) {
                    try {
                        auto db = Database::open(o.shared);
                        db.execute("INSERT INTO 主テーブル VALUES (?)", {"s" + std::to_string(i)});
                        ++saved;
                    } catch (const DaoError&) {
                    }
                }
                std::FILE* out = std::fopen((o.dir.file("saved")).c_str(), "w");
                if (out) {
                    std::fprintf(out, "%d", saved);
                    std::fclose(out);
                }
                return 0;
            });
            flips.finish();
            EXPECT_TRUE(end.ok());
            EXPECT_EQ(o.privateState(), before) << "written through her link";
            std::error_code ec;
            fs::remove(journal, ec);  // her link, where she left one
            const long long saved = std::stoll(testing_support::readFile(o.dir.file("saved")));
            auto db = Database::open(o.shared);
            EXPECT_EQ(db.openRecordset("SELECT COUNT(*) FROM 主テーブル WHERE 番号 LIKE 's%'")[0].value().toLong(), saved);
            EXPECT_EQ(db.integrityCheck(), std::vector<std::string>{});
        }
    }
}
