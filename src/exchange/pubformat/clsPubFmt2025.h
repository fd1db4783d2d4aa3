// clsPubFmt2025: one line of the public evaluation format (公的評価フォーマット) in one of its three
// layouts - 0 PTF (transaction cases, 292 columns), 1 PCF (rental cases, 130), 2 PRF (history
// records, 12) - and the text file it is read from or written to, one CSV line per case.
//
//   exchange::clsPubFmt2025 rec;
//   rec.InitClass(0, 3);
//   rec.FileWriteOpenText(folder + "/20250401120000", true);
//   rec.ClearData();
//   rec.setCOLDATA("[取引価格][土地単価]", 52000.0);
//   if (rec.FileWrite_JireiH23(true) != 0) report(rec.lastWriteProblem());
//   rec.FileCloseText();
//
// A column is found by its position (a number or a text that reads as one), by its long name
// (a text beginning with a half-width "["; compared after folding to full width) or by its field
// name ("COLDATA17"). Lines are CP932 on disk, UTF-8 inside.
//
// Choices where the format leaves room (each one kept out of the stored files' shape):
// - A line is composed whole before it is written: a value that cannot be written (a numeric
//   column holding a non-number, NaN or an infinity, a text with a character CP932 has no form
//   for) writes nothing of the line, answers -1 and leaves the reason in lastWriteProblem().
// - A cut at 2 x Length bytes that falls inside a double-byte character leaves that character out.
// - A failed write of the file (a full disk) is kept: writeFailed() stays true until the file is
//   closed, and FileCloseText answers false, so a writer never delivers a cut file as whole.
// - FileEOFText after a failed open answers true (nothing more to read) instead of failing.
// - Long names are indexed once per layout; a lookup is one hash probe, folded only on a miss.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dao/variant.h"

namespace core {
class ClaSpread;
}
namespace dao {
class Recordset;
}

namespace exchange {

struct UniFmtData {
    std::string FieldName;  // "COLDATA01" ... "COLDATA292"
    std::string ColName;
    std::string FieldType;  // "String", "Long", "Integer", "Currency"
    std::int32_t Length = 0;
    std::int32_t RsDBSign = 0;
    std::string ColTitle;
    std::string LongName;
    std::string MaxValue;
    std::string MinValue;
    std::int32_t SmallNum = 0;
    std::int32_t NaviNo = 0;
    dao::Variant value;
    std::int32_t CodePad = 0;
    bool text = false;  // FieldType "String", told once when the layout is built

    bool isText() const { return text; }
};

class clsPubFmt2025 {
public:
    static constexpr std::int32_t SIGN_PLUS = 0;
    static constexpr std::int32_t SIGN_BOTH = 1;

    clsPubFmt2025();
    ~clsPubFmt2025();
    clsPubFmt2025(const clsPubFmt2025&) = delete;
    clsPubFmt2025& operator=(const clsPubFmt2025&) = delete;

    static std::string FORMAT_VER_H26() { return "H26"; }
    std::int32_t DataCnt() const { return static_cast<std::int32_t>(mUniFmtData.size()); }
    std::int32_t StartColNo() const { return startColNo_; }
    void setStartColNo(std::int32_t n) { startColNo_ = n; }
    std::string TextFileName() const { return {}; }
    bool OldFormat() const { return false; }
    std::string FormatVer() const { return {}; }

    // The column's value; an empty text when the key finds nothing.
    dao::Variant COLDATA(const dao::Variant& szKey) const;
    // Nothing happens when the key finds nothing.
    void setCOLDATA(const dao::Variant& szKey, dao::Variant vValue);

    std::string LongName(const dao::Variant& szKey) const;
    std::string FieldName(const dao::Variant& szKey) const;
    std::string ColName(const dao::Variant& szKey) const;
    std::string MaxValue(const dao::Variant& szKey) const;
    std::string MinValue(const dao::Variant& szKey) const;
    std::int32_t NaviNo(const dao::Variant& szKey) const;
    std::int32_t Length(const dao::Variant& szKey) const;
    std::int32_t SmallNum(const dao::Variant& szKey) const;
    std::string FieldType(const dao::Variant& szKey) const;  // "0" when the key finds nothing
    // The column record itself (nullptr when the key finds nothing).
    const UniFmtData* column(const dao::Variant& szKey) const;

    std::int16_t TextFileNo() const { return textFileNo_; }

    bool InitClass(int nFmtType, std::int32_t nStartColNo);
    bool ClearData();
    std::int32_t GetIndexFromLongName(std::string_view szKey) const;
    // The value of the column of a long name, in place; nullptr for a name the layout lacks.
    const dao::Variant* valueOfLongName(std::string_view longName) const;

    // --- the text file ---
    bool FileReadOpenText(const std::string& szPath);
    bool FileWriteOpenText(const std::string& szPath, bool bOpenOutPut);
    // False when the file had a failed write or its close failed (the file is not whole).
    bool FileCloseText();
    bool FileEOFText() const;
    // 0 read with DataCnt fields; -3 another count; -2 at the end; -1 failure.
    int FileReadExJIREI(std::int16_t bSkipFlg = 0);
    // 0 written; -1 nothing of the line was written (see lastWriteProblem).
    int FileWrite_JireiH23(bool bNomalEnd);
    int FileWrite(bool bNomalEnd);
    bool writeFailed() const { return writeFailed_; }
    const std::string& lastWriteProblem() const { return problem_; }

    // The line FileWrite_JireiH23 would write for the current values (CP932, with its CR LF when
    // bNomalEnd); false with the reason when a value cannot be written.
    bool ComposeLine(bool bNomalEnd, std::string& cp932Line, bool codes = true);
    // Writes a line ComposeLine made, as FileWrite_JireiH23 writes it: 0 written; -1 nothing of the
    // line was written (see lastWriteProblem).
    int FileWriteLine(std::string_view cp932Line);
    // Reads one line (UTF-8, without its line end) into the values: 0, -3 as FileReadExJIREI.
    int ParseLine(const std::string& utf8Line);

    // --- grid and rows ---
    bool InitSpread(core::ClaSpread& obSpd, bool bDefSpread);
    bool File2SpreadJIREI(core::ClaSpread& obSpd, const std::string& szFullPath, bool bDefSpread);
    bool Spread2File_Jirei(core::ClaSpread& obSpd, const std::string& szFullPath);
    bool RsToObj(dao::Recordset& rs);
    bool ObjToRs(dao::Recordset& rs);

    // --- paths (backslash or slash as separator) ---
    static std::string GetExistSimbolNameFromFileName(const std::string& szFileName);
    static std::string GetFileName(const std::string& szFullPath);
    static std::string GetDirName(const std::string& szFullPath);

private:
    // The layouts' builds: the column array emptied, then the columns appended in position order
    // (PTF in two halves through one counter: 1-203, then 204-292).
    void InitPTF();
    void InitPTF1(std::int32_t& counter);
    void InitPTF2(std::int32_t& counter);
    void InitPCF();
    void InitPRF();
    // 1 composed; 0 a value that cannot be written (problem_ says which); -1, direct only, a text
    // the conversion tables cannot answer.
    int composeInto(bool bNomalEnd, bool codes, bool direct);
    // composeInto, the long way when it must: the CP932 line in line_ or out_.
    bool composeCp932(bool bNomalEnd, bool codes, std::string_view& cp932Line);
    // Room for n bytes at `at` of line_ (which may move): where `at` is now.
    char* room(char* at, std::size_t n);
    void appendColumns(int layout, std::int32_t& counter, std::int32_t last);
    std::int32_t resolve(const dao::Variant& key) const;
    UniFmtData* at(std::int32_t pos);
    const UniFmtData* at(std::int32_t pos) const;

    std::vector<UniFmtData> mUniFmtData;
    int layout_ = -1;
    std::int32_t startColNo_ = 0;
    std::int16_t textFileNo_ = 0;
    std::FILE* file_ = nullptr;
    bool reading_ = false;
    // The read buffer: lines are taken from it, refilled by blocks.
    bool fill() const;
    mutable std::string rbuf_;
    mutable std::size_t rpos_ = 0;
    bool writeFailed_ = false;
    std::string problem_;
    std::string line_;     // the line being made (its room kept between lines)
    std::size_t lineLength_ = 0;
    std::string out_;      // its CP932 form when made the long way
    std::string raw_;      // the line read, CP932
    std::string utf8_;     // and as UTF-8
    std::string field_;    // the field being split off
};

namespace pubformat {

// The number a text begins with (blanks and tabs ignored anywhere); 0 when none.
double leadingValue(std::string_view text);
// A double in its general form: "." as the point, no grouping, up to 15 significant digits.
std::string generalNumber(double v);
void appendGeneralNumber(std::string& out, double v);
// The same written at `out`, which has room for kGeneralNumberRoom bytes; the end of what was written.
inline constexpr std::size_t kGeneralNumberRoom = 64;
char* writeGeneralNumber(char* out, double v);

}  // namespace pubformat

}  // namespace exchange
