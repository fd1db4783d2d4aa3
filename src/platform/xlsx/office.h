// Workbooks our own patcher cannot take: the old binary format (.xls) and password-protected files.
// The spreadsheet engine (LibreOffice, run headless) converts them: one helper process started with an
// argument list (no shell), with a profile folder of its own, a time limit, and ended by its process
// id (with everything it started). Passwords travel on the helper's standard input, never on its
// command line, and are neither logged nor kept.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace xlsx {

class OfficeError : public std::runtime_error {
public:
    enum Kind {
        NotInstalled,   // no spreadsheet engine on this machine
        Password,       // the file asks for a password that was not given, or another one
        Unreadable,     // not a workbook the engine can open
        NotWritten,     // the engine could not write the target (or not with its password)
        TimedOut,       // the engine did not finish within the time limit
    };
    OfficeError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// True when the engine and its Python bridge are installed.
bool officeAvailable();

// A new name for the engine's pipe: random, so that no other program of this machine can take it
// first and answer in the engine's place.
std::string newPipeName();

// Converts `source` (opened with `sourcePassword` when it has one) into `target`, whose extension
// picks the format: ".xls" (Excel 97-2003), ".xlsx" or ".ods". A non-empty `targetPassword` encrypts
// the target; when the engine cannot encrypt it, nothing is written. The target is replaced only once
// it is whole. Throws OfficeError; messages are Japanese, for the user.
void convertWorkbook(const std::string& source, const std::string& sourcePassword, const std::string& target,
                     const std::string& targetPassword, int timeoutSeconds = 180);

class Workbook;

// Opens any workbook for filling: an .xlsx directly; an .xls or a protected workbook through the
// engine (converted into a private temporary copy, removed once read). Throws OfficeError or XlsxError.
std::unique_ptr<Workbook> openWorkbook(const std::string& path, const std::string& password);
// Saves a filled workbook: ".xlsx" without a password directly; ".xls" or any password through the
// engine. Throws OfficeError or XlsxError; on failure the target is left as it was.
void saveWorkbook(Workbook& book, const std::string& path, const std::string& password);

// True when the file asks for a password to open (an encrypted workbook of either format); read from
// the file itself, without the engine.
bool workbookNeedsPassword(const std::string& path);

}  // namespace xlsx
