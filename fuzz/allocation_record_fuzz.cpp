// Any bytes as an allocation sheet's text record: no crash, no undefined behaviour (numbers such
// as 3e+12 where an int is kept), and a record either loads whole or leaves the sheet as it was.
// The first byte chooses the layout: bit 0 the later layout ("H31"), bit 1 text cells present.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cases/allocation_store.h"
#include "core/common/cls_text_file.h"
#include "platform/forms/backend.h"
#include "platform/text/cp932.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    core::ClsTextFile file;
    file.ReadOpenBytes(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    cases::allocation::Sheet sheet;
    sheet.remark = "before";
    // Records one after another, as a backup holds them; each read consumes at least one item.
    for (int i = 0; i < 4 && !file.EOFText(); ++i) {
        const cases::allocation::Sheet before = sheet;
        try {
            cases::allocation::LOAD_SO_DENTAKU_TXT(sheet, mode & 1 ? "H31" : "H30", file, mode & 2);
        } catch (const forms::NumberedError&) {
            if (sheet.remark != before.remark || sheet.cells != before.cells || sheet.option != before.option)
                std::abort();
            break;
        }
        if (sheet.option < -1 || sheet.option > 2 || (sheet.check != 0 && sheet.check != 1)) std::abort();
        if (!text::isValidUtf8(sheet.remark)) std::abort();
    }
    return 0;
}
