// Any bytes as a case backup text (SO_T01.TXT .. SO_T03.TXT, the published-price, rental,
// development and direct-method texts; the first byte picks the kind): after the file's tag every
// record is read and checked whole and listed as the restore lists it, or refused with a
// TextRecordError, and the reading always moves on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "exchange/backup/case_records.h"
#include "platform/text/cp932.h"
#include "tables/hjn_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const int kKinds[] = {1, 2, 3, 11, 12, 13, 14, backup::kRentalKind, backup::kDevelopmentKind, backup::kDirectKind};
    const int kind = kKinds[data[0] % (sizeof kKinds / sizeof kKinds[0])];
    auto in = T_sisan::TextRecordReader::fromUtf8(text::fromCp932(std::string(reinterpret_cast<const char*>(data + 1), size - 1)));
    try {
        const std::string tag = in.field().text;
        if (kind == backup::kDirectKind && !backup::directTagReadable(tag)) (void)backup::directOldRecordItems(tag);
        for (int r = 0; r < 32 && !in.atEnd(); ++r) {
            const backup::TransactionRecord rec = backup::readTransactionRecord(kind, in, tag);
            if (rec.kind != kind || rec.items.empty()) std::abort();
            switch (kind) {
            case backup::kRentalKind: (void)backup::rentalListRowOf(rec); break;
            case backup::kDevelopmentKind: (void)backup::developmentListRowOf(rec); break;
            case backup::kDirectKind: (void)backup::directListRowOf(rec); break;
            default:
                if (kind > 10) {
                    (void)backup::publishedListRowOf(rec);
                } else {
                    const backup::TransactionListRow row = backup::listRowOf(rec);
                    (void)backup::landClassWord(kind, row.landClass);
                }
            }
        }
    } catch (const T_sisan::TextRecordError&) {
    }
    return 0;
}
