// The package test's hands in an office's shared data folder: the program's own database, settings
// and file layers, driven step by step by scripts/check-package-root.sh as each of two real users of
// the clean root (the program's screens would need a window system and give no way to stop a save
// between two files). One command a run; one line of output; exit status 0 when the step ran.
//
//   merovin_office_probe make <file> [row]          a valuation database (its one row 'office', or `row`)
//   merovin_office_probe batch-killed <a> <b>       a batch of three cases over both files, the program
//                                                   killed (SIGKILL) as the second file's commit begins:
//                                                   "killed" once the first file committed
//   merovin_office_probe save <file>                one row saved: "saved", or "refused <why>"
//   merovin_office_probe rows <file>                the batch's rows in the file (its opening first)
//   merovin_office_probe whole <file>               "whole" when the file passes its integrity check
//   merovin_office_probe open-loop <file> <n>       n fresh opens, each read: "office R refused F other O"
//   merovin_office_probe read-loop <file> <n> <text>  n reads of a settings file: "seen S of R"
//   merovin_office_probe write-loop <file> <n>      n keys written into a settings file: "written W"
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/faults.h"
#include "platform/profile/ini_file.h"
#include "platform/shell/read_file.h"
#include "platform/shell/safe_file.h"

using namespace dao;

namespace {

int say(const std::string& line, int status = 0) {
    std::printf("%s\n", line.c_str());
    return status;
}

std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

void make(const std::string& path, const std::string& row) {
    auto db = Database::create(path, {.encrypted = true});
    db.createTable({"主テーブル", {FieldDef::text("番号", 20), FieldDef::of("値", DataType::Memo)}, {{"IDX1", {"番号"}, true, true}}});
    db.execute("INSERT INTO 主テーブル VALUES (?, 'はじめ')", {row});
}

void batch(const std::string& a, const std::string& b) {
    WriteBatch w;
    for (int i = 0; i < 3; ++i) {
        BatchUnit unit;
        for (const std::string& f : {a, b}) {
            auto db = Database::open(f);
            db.beginTrans();
            db.execute("INSERT INTO 主テーブル VALUES (?, ?)", {"c" + std::to_string(i), std::string(f == b ? 20000 : 10, 'y')});
            db.commitTrans();
        }
        unit.keep();
    }
    w.commit();
}

// The batch in a child that ends itself at the first write of a second database file: the first
// file's pages are written only by its commit, so by then it has committed, and the second not.
int batchKilled(const std::string& a, const std::string& b) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        auto first = std::make_shared<std::string>();
        faults::setWriteHook([first](const std::string& path, long long) {
            if (path.size() >= 8 && path.compare(path.size() - 8, 8, "-journal") == 0) return;
            if (first->empty()) *first = path;
            else if (path != *first) ::kill(::getpid(), SIGKILL);
        });
        try {
            batch(a, b);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            ::_exit(3);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? say("killed") : say("not killed", 1);
}

long long rows(const std::string& path, const std::string& like) {
    auto db = Database::open(path);
    return db.openRecordset("SELECT COUNT(*) FROM 主テーブル WHERE 番号 LIKE ?", {like})[0].value().toLong();
}

int run(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    const std::string file = argc > 2 ? argv[2] : "";
    const long n = argc > 3 ? std::strtol(argv[3], nullptr, 10) : 0;
    if (what == "make") {
        make(file, argc > 3 ? argv[3] : "office");
        return say("made");
    }
    if (what == "batch-killed" && argc > 3) return batchKilled(file, argv[3]);
    if (what == "save") {
        try {
            auto db = Database::open(file);
            db.execute("INSERT INTO 主テーブル VALUES (?, 'x')", {"s" + std::to_string(::getpid())});
            return say("saved");
        } catch (const DaoError& e) {
            return say("refused " + oneLine(e.description()));
        }
    }
    if (what == "rows") return say(std::to_string(rows(file, "c%")));
    if (what == "whole") {
        auto db = Database::open(file);
        const auto problems = db.integrityCheck();
        return problems.empty() ? say("whole") : say("broken " + problems.front(), 1);
    }
    if (what == "open-loop") {
        long office = 0, refused = 0, other = 0;
        for (long i = 0; i < n; ++i) {
            releaseIdleConnections();
            try {
                auto db = Database::open(file);
                (db.openRecordset("SELECT 番号 FROM 主テーブル")[0].value().toText() == "office" ? office : other)++;
            } catch (const DaoError&) {
                ++refused;
            }
        }
        return say("office " + std::to_string(office) + " refused " + std::to_string(refused) + " other " + std::to_string(other));
    }
    if (what == "read-loop" && argc > 4) {
        long seen = 0, read = 0;
        for (long i = 0; i < n; ++i) {
            std::string bytes;
            if (!shell::readWholeFile(file, bytes)) continue;
            ++read;
            if (bytes.find(argv[4]) != std::string::npos) ++seen;
        }
        return say("seen " + std::to_string(seen) + " of " + std::to_string(read));
    }
    if (what == "write-loop") {
        long written = 0;
        for (long i = 0; i < n; ++i) written += profile::writeString(file, "Web", "Server", "office" + std::to_string(i)) ? 1 : 0;
        return say("written " + std::to_string(written));
    }
    return say("usage: merovin_office_probe make|batch-killed|save|rows|whole|open-loop|read-loop|write-loop <file> ...", 2);
}

}  // namespace

int main(int argc, char** argv) {
    shell::keepOthersFromWriting();  // as the program does at its start
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        return say("failed " + oneLine(e.what()), 1);
    }
}
