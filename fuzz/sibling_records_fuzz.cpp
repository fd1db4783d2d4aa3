// Any bytes as a backup text of the sibling product (the first byte picks "T01.TXT" or "S05.TXT"):
// the tag and count as the restore takes them, then records read and checked whole and listed,
// or refused with a TextRecordError.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "exchange/backup/sibling_records.h"
#include "platform/text/cp932.h"
#include "tables/hjn_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool rental = data[0] & 1;
    auto in = T_sisan::TextRecordReader::fromUtf8(text::fromCp932(std::string(reinterpret_cast<const char*>(data + 1), size - 1)));
    try {
        std::string tag;
        if (rental) {
            tag = in.field().text;
            (void)in.field();
        } else {
            const T_sisan::TextField first = in.field();
            const bool tagged = backup::siblingTransactionTagged(first.text);
            tag = tagged ? first.text : "H10";
            if (tagged) (void)in.field();
        }
        const int items = rental ? backup::siblingRentalItems(tag) : backup::siblingTransactionItems(tag);
        if (items <= 0) std::abort();
        for (int r = 0; r < 16 && !in.atEnd(); ++r) {
            const auto record = backup::readSiblingRecord(in, items);
            if (static_cast<int>(record.size()) != items) std::abort();
            (void)(rental ? backup::siblingRentalRow(record, tag) : backup::siblingTransactionRow(record, tag));
        }
    } catch (const T_sisan::TextRecordError&) {
    }
    return 0;
}
