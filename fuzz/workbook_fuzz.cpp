// Any bytes as a workbook (.xlsx, and what the spreadsheet engine makes of an .xls): the package is
// read within the archive limits, every sheet's cells as the import reads them, its check boxes and
// names, then a cell filled and the workbook saved; every failure is an XlsxError, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_files.h"
#include "platform/archive/archive.h"
#include "platform/shell/safe_file.h"
#include "platform/xlsx/xlsx.h"

namespace {

void once() {
    static const bool done = [] {
        // What one input may unpack stays far below the fuzzer's memory limit.
        archives::ExtractLimits limits;
        limits.maxTotalBytes = 64ull << 20;
        limits.ratioFloorBytes = 1ull << 20;
        archives::setExtractLimits(limits);
        // The saved copies are thrown away: no flushes to the disk for them.
        shell::addScratchFolder(fuzzing::scratch().string());
        return true;
    }();
    (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    once();
    fuzzing::clearScratch();
    const std::string path = fuzzing::writeScratch("in.xlsx", data, size);
    try {
        auto book = xlsx::Workbook::open(path);
        const auto names = book->sheetNames();
        if (names.empty()) std::abort();  // a workbook without a sheet is refused on opening
        for (const auto& name : names) {
            if (!book->hasSheet(name)) std::abort();
            const int last = book->lastRow(name);
            if (last < 0) std::abort();
            for (int r = 1; r <= (last < 60 ? last : 60); ++r)
                for (int c = 1; c <= 16; ++c) {
                    const std::string cell = xlsx::cellName(r, c);
                    (void)book->text(name, cell);
                    (void)book->value(name, cell);
                }
            for (const char* reference : {"標準地番号", "A1:B2", "$C$3", "Print_Area"}) {
                try {
                    (void)book->value(name, reference);
                } catch (const xlsx::XlsxError&) {
                }
            }
            try {
                (void)book->checkBox(name, "Check Box 1");
            } catch (const xlsx::XlsxError&) {
            }
        }
        book->setValue(names.front(), "B3", std::string("東京都千代田区"));
        book->setValue(names.front(), "C4", 1234.5);
        try {
            book->setCheckBox(names.front(), "Check Box 1", xlsx::kChecked);
        } catch (const xlsx::XlsxError&) {
        }
        book->saveAs((fuzzing::scratch() / "out.xlsx").string());
    } catch (const xlsx::XlsxError&) {
    }
    return 0;
}
