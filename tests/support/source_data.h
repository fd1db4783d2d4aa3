// The source tree's data folder (the program folder's shipped files), for fixtures: from
// MEROVIN_TEST_DATA (<source>/tests/data) when the environment has it, else from this file's own
// path, which the build gives relative to the build folder (the test binary's parent folder).
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

inline std::filesystem::path sourceDataFolder() {
    namespace fs = std::filesystem;
    if (const char* data = std::getenv("MEROVIN_TEST_DATA"); data && *data)
        return fs::path(data).parent_path().parent_path() / "data";
    fs::path file = __FILE__;
    if (file.is_relative()) {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        file = exe.parent_path().parent_path() / file;
    }
    // <source>/tests/<folder...>/source_data.h
    fs::path p = file.lexically_normal().parent_path();
    while (!p.empty() && p.filename() != "tests") p = p.parent_path();
    return p.parent_path() / "data";
}

// The hand-made template that shows every feature of the format (memo, picture, hidden item and
// layer, spread labels, dashed and filled shapes), for the print-engine tests; not shipped.
inline std::filesystem::path engineSampleTemplate() {
    return sourceDataFolder().parent_path() / "tests" / "data" / "engine_sample.crf";
}

// The print templates and the workbooks' layouts of the program folder, copied into a test's own.
inline void copyPrintTemplatesAndLayouts(const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    const fs::path src = sourceDataFolder();
    fs::copy(src / "Cor_V8", to / "Cor_V8", fs::copy_options::recursive);
    for (const char* f : {"HyokaExcel_H31.ini", "HyokaExcel_H31ALL.ini"}) fs::copy_file(src / f, to / f);
}
