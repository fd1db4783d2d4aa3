// The text backups of comparison tables ("SO_HJN.TXT", first record "SO2023" and the count) and of
// factor formats ("SO_YOU_4.TXT", first record "SO2025" and the count): CP932, comma-separated
// fields, texts in double quotes, one record per line. The backup, restore and exchange tools own
// the file; per item they drive the hidden editor and call these record routines.
//
//   T_sisan::TextRecordWriter out;
//   out.text("SO2023"); out.number(n); out.endRecord();
//   for (...) { T_sisan::LoadHjn(&ed); T_sisan::WriteHjnText(out, &ed); }
//   out.saveCp932(folder + "SO_HJN.TXT");
//
//   auto in = T_sisan::TextRecordReader::fromCp932File(path);
//   const std::string tag = in.field().text; const int n = ...;
//   T_sisan::ReadHjnText(in, tag, &ed);   // throws TextRecordError, editor untouched, on a bad record
//
// A double quote inside a text is written doubled and read back as one (a single quote that no
// separator follows, as older files wrote it, is read as part of the text). A record
// is read whole and checked (numbers where numbers belong, the record ending with its line) before
// anything on the editor changes.
#pragma once

#include <stdexcept>
#include <string>

class SO_HJN_1;
class SO_YOU_4;

namespace T_sisan {

struct HjnTable;

class TextRecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TextRecordWriter {
public:
    void text(const std::string& value);
    void number(double value);
    // An empty item (nothing between its commas).
    void emptyItem() { separate(); }
    // A number item already in plain decimal notation (a grid cell's text), written as it stands.
    void numberText(const std::string& plainDecimal) {
        separate();
        out_ += plainDecimal.empty() ? std::string("0") : plainDecimal;
    }
    // Ends the record with CR LF.
    void endRecord();
    const std::string& utf8() const { return out_; }
    // Writes everything as one CP932 file through the safe writer, for its owner only (a backup);
    // false on any failure.
    bool saveCp932(const std::string& path) const;

private:
    void separate();
    std::string out_;
    bool open_ = false;
};

struct TextField {
    std::string text;
    bool quoted = false;
    bool endsLine = false;  // a line end (or the file's end) follows the field
};

// The record count of a backup text's first record: a whole number from 0 up ("" counts 0); any
// other text (a count such as "1e30", a fraction, letters) is TextRecordError naming the file, so a
// run stops with the file's name instead of reading a count it cannot hold.
int RecordCount(const std::string& text, const std::string& fileName);

class TextRecordReader {
public:
    static TextRecordReader fromUtf8(std::string text);
    // Throws TextRecordError when the file cannot be read.
    static TextRecordReader fromCp932File(const std::string& path);
    bool atEnd() const;
    // The next field; throws TextRecordError at the end of the file.
    TextField field();

private:
    std::string in_;
    std::size_t pos_ = 0;
};

void WriteHjnText(TextRecordWriter& out, SO_HJN_1* editor = nullptr);
// Reads one table record into the editor (and CurrentHjnKey). The tag is accepted, not consulted.
void ReadHjnText(TextRecordReader& in, const std::string& tag, SO_HJN_1* editor = nullptr);
// The same records for a table as a value (the exchange copies move whole tables without an editor):
// the record WriteHjnText writes of the table shown, and the table ReadHjnText would show. The
// sibling product's records carry items after the cells: up to `trailingFields` of them on the same
// line are read and dropped.
void WriteHjnTableText(TextRecordWriter& out, const HjnTable& table);
HjnTable ReadHjnTableText(TextRecordReader& in, int trailingFields = 0);
void WriteYou4Text(TextRecordWriter& out, SO_YOU_4* editor = nullptr);
// Reads one format into the editor's zone grid (and CurrentYou4Key); column 9 only from "SO2025" on.
void ReadYou4Text(TextRecordReader& in, const std::string& tag, SO_YOU_4* editor = nullptr);

}  // namespace T_sisan
