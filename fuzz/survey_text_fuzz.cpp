// Any bytes as a survey-sheet backup text "SO_H<n>.TXT" (the first byte picks the land class 1-5):
// the tag as the restore takes it, then records read and checked whole, or refused with a
// TextRecordError, and their items taken as list positions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "exchange/backup/survey_backup.h"
#include "platform/text/cp932.h"
#include "tables/hjn_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int landClass = 1 + data[0] % 5;
    auto in = T_sisan::TextRecordReader::fromUtf8(text::fromCp932(std::string(reinterpret_cast<const char*>(data + 1), size - 1)));
    try {
        const T_sisan::TextField first = in.field();
        const bool tagged = first.quoted && backup::surveyTagged(first.text);
        const std::string tag = tagged ? first.text : "H20";
        if (tagged) (void)in.field();
        for (int r = 0; r < 32 && !in.atEnd(); ++r) {
            const backup::SurveyRecord rec = backup::readSurveyRecord(landClass, in, tag);
            if (static_cast<int>(rec.sheet.size()) != backup::surveySheetItems(landClass, tag)) std::abort();
            // Every item taken as a list position, as the restore takes its list items (the unit
            // lists hold four entries).
            for (const std::string& item : rec.sheet)
                if (const auto index = backup::surveyListIndex(item, 4); index && (*index < 0 || *index > 3)) std::abort();
        }
    } catch (const T_sisan::TextRecordError&) {
    }
    return 0;
}
