// The office's shared settings file ("Kelmar.ini" in a shared data folder), flipped over and over
// by another member while the user reads it and writes a key into it: between nothing and a link of
// hers to the user's private settings (0600), and between that link and a file of hers renamed
// over it. Whatever the name holds at each moment, the user reads the shared file or nothing, never
// his private one through her link, and never writes a line of it where she reads. Each under the
// umasks 000, 022 and 077.
#include "platform/profile/ini_file.h"
#include "platform/shell/found_file.h"
#include "platform/shell/read_file.h"
#include "support/planted.h"
#include "support/shared_folder.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

using testing_support::RunWithin;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace shared_ini_flips {

constexpr const char* kPrivateLine = "Password=taro-no-himitsu";

std::string octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%03o", static_cast<unsigned>(mode));
    return text;
}

struct IniOffice {
    TempDir dir;
    std::string office = dir.file("office"), home = dir.file("taro");
    std::string shared = office + "/Kelmar.ini", secret = home + "/Kelmar.ini";
    std::optional<testing_support::SharedDataFolders> group;
    explicit IniOffice(mode_t mask) {
        ::chmod(dir.path().c_str(), 0711);
        fs::create_directories(office);
        group.emplace(std::vector<fs::path>{office}, home);
        ::umask(mask);
        testing_support::writeFile(secret, std::string("[Web]\r\n") + kPrivateLine + "\r\n");
        ::chmod(secret.c_str(), 0600);
    }
};

// Reads the whole file at `path` as the other member may (-1: not a regular file of hers to read).
bool holdsPrivateLine(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    std::string bytes(65536, '\0');
    const ssize_t n = ::read(fd, bytes.data(), bytes.size());
    ::close(fd);
    return n > 0 && bytes.substr(0, static_cast<std::size_t>(n)).find(kPrivateLine) != std::string::npos;
}

}  // namespace shared_ini_flips

using shared_ini_flips::IniOffice;

// Read 20,000 times while she flips the name: no read returns his private file.
TEST(SharedIniFlips, AReadNeverReachesThroughHerLinkWhateverTheNameHolds) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    struct Case {
        const char* what;
        bool renamed;  // her link and a file of hers take turns by rename; else her link and nothing
    };
    for (const mode_t mask : testing_support::kUmasks) {
        for (const Case& c : {Case{"nothing and her link", false}, Case{"her link and a file of hers renamed over it", true}}) {
            SCOPED_TRACE(std::string(c.what) + ", umask " + shared_ini_flips::octal(mask));
            IniOffice o(mask);
            const std::string link = o.office + "/.l", file = o.office + "/.f";
            testing_support::Flipping flips(
                [&] {
                    if (!c.renamed) {
                        (void)::symlink(o.secret.c_str(), o.shared.c_str());
                        (void)::unlink(o.shared.c_str());
                        return 0L;
                    }
                    (void)::symlink(o.secret.c_str(), link.c_str());
                    (void)::rename(link.c_str(), o.shared.c_str());
                    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
                    if (fd >= 0) {
                        (void)!::write(fd, "[Web]\r\nServer=office\r\n", 22);
                        ::close(fd);
                    }
                    (void)::rename(file.c_str(), o.shared.c_str());
                    return 0L;
                },
                true, o.group->group());
            ASSERT_TRUE(flips.started());
            long throughHerLink = 0, read = 0;
            // 20,000 reads at least, and as many as it takes for her to flip 2,000 times meanwhile.
            const long from = flips.stepsSoFar();
            for (int i = 0; i < 20000 || flips.stepsSoFar() < from + 2000; ++i) {
                std::string bytes;
                if (!shell::readWholeFile(o.shared, bytes)) continue;
                ++read;
                if (bytes.find(shared_ini_flips::kPrivateLine) != std::string::npos) ++throughHerLink;
            }
            long steps = 0;
            flips.finish(&steps);
            EXPECT_EQ(throughHerLink, 0) << "reads of his private file, of " << read << " reads while she flipped " << steps << " times";
            EXPECT_GT(steps, 0);
            (void)shell::untrustedFilesToTell();
        }
    }
}

// His program writes a key into the shared file 3,000 times while she flips its name between
// nothing and her link, reading every file of his she finds there: none holds his private line.
TEST(SharedIniFlips, AKeyWrittenIntoTheSharedFileNeverCarriesAPrivateLine) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    for (const mode_t mask : testing_support::kUmasks) {
        SCOPED_TRACE("umask " + shared_ini_flips::octal(mask));
        IniOffice o(mask);
        const std::string before = testing_support::readFile(o.secret);
        testing_support::Flipping flips(
            [&] {
                long seen = 0;
                if (::symlink(o.secret.c_str(), o.shared.c_str()) != 0) seen = shared_ini_flips::holdsPrivateLine(o.shared) ? 1 : 0;
                (void)::unlink(o.shared.c_str());
                return seen;
            },
            true, o.group->group());
        ASSERT_TRUE(flips.started());
        int written = 0;
        const long from = flips.stepsSoFar();  // 3,000 writes at least, while she flips 300 times
        for (int i = 0; i < 3000 || flips.stepsSoFar() < from + 300; ++i)
            written += profile::writeString(o.shared, "Web", "Server", "office" + std::to_string(i)) ? 1 : 0;
        long steps = 0;
        const long leaked = flips.finish(&steps);
        EXPECT_EQ(leaked, 0) << "files of his she read his private line in, of " << written << " writes";
        EXPECT_GT(written, 0);
        EXPECT_EQ(testing_support::readFile(o.secret), before);
        (void)shell::untrustedFilesToTell();
    }
}
