// Any bytes through ClsTextFile's readers: no crash, no hang, UTF-8 out; and every line's fields,
// written again in the Write # form, split back to the same fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/common/cls_text_file.h"
#include "platform/text/cp932.h"

namespace {

// A table of n text columns that stands in for a real one. Columns are numbered from 1 as the
// readers count them, so column i lives at values_[i - 1].
class Row : public core::TableFormat {
public:
    explicit Row(long n) : values_(static_cast<std::size_t>(n)) {}
    long ItemCount() const override { return static_cast<long>(values_.size()); }
    std::string ColType(long) const override { return "String"; }
    std::string ColTitle(long) const override { return "t"; }
    core::RecordValue ColumnValue(long i) const override {
        return core::RecordValue::text(values_[static_cast<std::size_t>(i - 1)]);
    }
    void ClearColumns() override {
        for (auto& v : values_) v.clear();
    }
    bool SetColumnFromText(long i, const std::string& text) override {
        // The text is checked before the column number, so a reader that hands over broken UTF-8
        // for a column past the last still aborts.
        if (!text::isValidUtf8(text)) std::abort();
        if (i < 1 || i > ItemCount()) return false;
        values_[static_cast<std::size_t>(i - 1)] = text;
        return true;
    }

private:
    std::vector<std::string> values_;
};

void roundTrip(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // A record is one line here, so a list with a line break in any field is left out of the
        // comparison.
        if (fields[i].find_first_of("\r\n") != std::string::npos) return;
        line += (i ? "," : "") + core::RecordValue::text(fields[i]).written();
    }
    if (core::ClsTextFile::SplitLine(line) != fields) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint8_t ops = data[0];
    Row row(1 + data[1] % 8);
    const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);

    core::ClsTextFile file;
    file.ReadOpenBytes(bytes);
    // An upper bound on reader calls. A reader that stops moving on uses it up, the loop ends
    // short of the end of the text, and the check after the loop aborts.
    std::size_t guard = 2 * bytes.size() + 4;
    for (unsigned step = 0; !file.EOFText() && guard-- > 0; ++step) {
        // Two bits of ops pick the reader for each step, lowest pair first, repeating every four
        // steps: 0xE4 (11 10 01 00) runs cases 0, 1, 2, 3 and then starts again.
        switch ((ops >> ((step % 4) * 2)) & 3) {
        case 0:
            file.FileRead(row);
            break;
        case 1:
            // The flag flips every four steps, so the same bit pair runs this reader with both
            // values.
            file.FileReadEx(row, (step & 4) != 0);
            break;
        case 2:
            if (file.FileReadExNonObj(false) == 0) {
                std::vector<std::string> fields;
                for (std::int32_t i = 1; i <= file.ColCnt(); ++i) {
                    fields.push_back(file.COLDATA(i));
                    if (!text::isValidUtf8(fields.back())) std::abort();
                }
                roundTrip(fields);
            }
            break;
        default:
            if (!text::isValidUtf8(file.FileReadGetLine())) std::abort();
            break;
        }
    }
    if (!file.EOFText()) std::abort();
    // The whole input taken as one line also reaches SplitLine without the file reader's line
    // handling in front of it.
    roundTrip(core::ClsTextFile::SplitLine(text::fromCp932(bytes)));
    return 0;
}
