// Helpers the backup and restore dialogs share between their sources.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace core {
class ClsTextFile;
}
namespace forms {
class Form;
class Grid;
}
class Qv_SO_T01_SAR;

namespace backup {
// The allocation sheet of the store's transaction card of the kind (1-3).
Qv_SO_T01_SAR* allocationSheetOf(int kind);
}

namespace backup::detail {

std::string programFolder();
// The open valuation file's folder: the root and the file number as "0000".
std::string fileFolder();
// Column 1 of the row reads as ticked.
bool ticked(const forms::Grid& g, int row);
// A list cell's number: separators and blanks ignored.
double numberText(const std::string& text);
// The error question of the runs: OK repeats, Cancel gives up.
bool askRetry(const std::string& what);
// The last word of a backup given up at that question: the archive at the destination is the one
// that stood there before (a copy replaces it only once whole).
inline constexpr const char* kNothingDelivered = "複写を中止しました。複写先には何も書き込んでいません。";
// The copy of `from` into the folder the user chose (made when missing) under `name`, through the
// routine that replaces: what stood under that name stays until the copy is whole and read back.
// False with `why`; a work folder of the copy that could not be removed (a destination turned
// read-only) is added to `left`.
bool deliverCopy(const std::string& from, const std::string& folder, const std::string& name, std::string& why,
                 std::vector<std::string>& left);
// The same for files that go as one set (source, name): all of them stand, or none replaced.
bool deliverCopies(const std::vector<std::pair<std::string, std::string>>& files, const std::string& folder, std::string& why,
                   std::vector<std::string>& left);
// The last word of a copy given up: kNothingDelivered, or, where work folders of its own still
// stand at the destination, what stayed and where they are.
std::string notDelivered(const std::vector<std::string>& left);
// "" when none of them stands any more, else that they do and where.
std::string workLeftText(const std::vector<std::string>& left);
// The text without its trailing blanks.
std::string trimRight(std::string s);
// Opens an allocation companion file (…_DENTAKU.TXT) and passes its first record (the tag and the
// count); false when it cannot be read so far.
bool openAllocationCompanion(core::ClsTextFile& file, const std::string& path);
// The loaded form of that name, else nullptr.
forms::Form* loadedForm(const std::string& name);
// The archive a restore's source box names: the file itself, or - for a folder - the one archive
// in it whose name matches `pattern` ("*SO_T01*.zip"). "" after saying what to choose when the
// path names nothing, or a folder with none or several of them.
std::string archiveNamedBy(const std::string& given, const std::string& pattern);

}  // namespace backup::detail
