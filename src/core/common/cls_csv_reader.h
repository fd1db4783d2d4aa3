// ClsCsvReader: CSV in CP932 with quoted fields that may span lines, an optional header row naming
// the fields, and a strict or lenient mode for a character after a closing quote.
//
// Errors are CsvError with the number a caller tests: 5 for a malformed record ("書式が不正です。",
// also for a quote left open at the end of the file and for bytes that are not CP932), 62 for a read
// past the end, 9 for a record with more fields than the header, 457 for a header with a repeated name.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class CsvError : public std::runtime_error {
public:
    CsvError(int number, std::string source, const std::string& description)
        : std::runtime_error(description), Number(number), Source(std::move(source)) {}
    int Number;
    std::string Source;
};

// One record: fields in order (from 1), and by header name (ignoring letter case) when keyed.
// The fields are kept as one text with their end offsets, so a record costs a few bytes per field
// beyond its text, however many empty fields a line holds.
class CsvRecord {
public:
    std::size_t Count() const { return ends_.size(); }
    // Field i (1-based); throws CsvError 9 outside 1..Count.
    std::string Item(std::size_t i) const;
    // Field by header name; throws CsvError 5 when there is none.
    std::string Item(const std::string& key) const;
    // nullopt when there is no field of that name.
    std::optional<std::string> Find(const std::string& key) const;
    std::vector<std::string> Fields() const;
    bool HasKeys() const { return keys_ != nullptr; }

private:
    friend class ClsCsvReader;
    friend class CsvRecordBuilder;
    std::string_view field(std::size_t index0) const;
    std::string text_;
    std::vector<std::uint32_t> ends_;
    std::shared_ptr<const std::vector<std::string>> keys_;  // folded header names when keyed
};

class ClsCsvReader {
public:
    ClsCsvReader() = default;
    ~ClsCsvReader();
    ClsCsvReader(const ClsCsvReader&) = delete;
    ClsCsvReader& operator=(const ClsCsvReader&) = delete;

    const std::string& FilePath() const { return filePath_; }
    bool HasHeader() const { return hasHeader_; }
    bool IgnoreError() const { return ignoreError_; }
    void setIgnoreError(bool on) { ignoreError_ = on; }
    bool EndOfStream() const { return !open_ || pos_ >= data_.size(); }

    // False (and the stream closed) when the file cannot be opened.
    bool OpenStream(const std::string& szFilePath);
    // Reads from bytes in memory instead of a file (the same rules; FilePath stays empty).
    void OpenBytes(std::string cp932Bytes);
    void CloseStream();

    CsvRecord ReadHeader();
    CsvRecord ReadLine();
    std::vector<CsvRecord> ReadToEnd();

    // The fields of one record text, as the reader parses it (a CR outside quotes ends the record).
    // Throws CsvError 5 for a character after a closing quote unless ignoreError; sets `open` when
    // the text ends inside quotes.
    static std::vector<std::string> ParseRecord(const std::string& text, bool ignoreError, bool& open);

private:
    bool nextLine(std::string_view& line);
    std::string decode(std::string_view raw) const;
    CsvRecord keyed(CsvRecord record) const;

    std::string filePath_;
    bool hasHeader_ = false;
    bool ignoreError_ = false;
    bool open_ = false;
    std::string data_;
    std::size_t pos_ = 0;
    long lineNo_ = 0;
    CsvRecord header_;
    std::shared_ptr<const std::vector<std::string>> headerKeys_;
    std::size_t firstRepeatedName_ = static_cast<std::size_t>(-1);
};

}  // namespace core
