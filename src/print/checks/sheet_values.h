// The page value record of the pre-print checks: a page's stored values of one land as plain arrays
// indexed by 値番号, loaded from and written back to the page database through store::loadPage and
// store::savePage (the one store of page values).
//
//   SO_KEISAN::SheetValues v;
//   SO_KEISAN::RedimSheetValueArrays(v, 16, 16, 62, 9, -1, -1, -1, -1);
//   if (SO_KEISAN::LoadSheetValues(path, number, v)) { ...; SO_KEISAN::SaveSheetValues(path, number, v); }
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dao { class Database; }
namespace store {
struct PageValues;
struct LoadedPage;
}

namespace SO_KEISAN {

// An element without a value (never set, or read from a Null field) is nullopt; such elements are
// never written back, so the stored value stays.
struct SheetValues {
    std::vector<std::optional<std::string>> Text;   // 文字テーブル, 頁番号 1
    std::vector<std::optional<std::string>> Memo;   // メモテーブル, 頁番号 1
    std::vector<std::optional<double>> Num1;        // 実数テーブル, 頁番号 1
    std::vector<std::optional<double>> Num2;        // 頁番号 2
    std::vector<std::optional<double>> Num3;        // 頁番号 3
    std::vector<std::optional<double>> Method;      // element 0: 主テーブル 算定方法
    std::vector<std::optional<double>> Spare1, Spare2;

    // Readers: an element out of bounds or without a value reads 0 / "".
    double num1(int v) const;
    double num2(int v) const;
    std::string text(int v) const;
};

// Each array cleared; a count of 0 or more gives bounds 0 … count, a negative count none.
void RedimSheetValueArrays(SheetValues& r, int nText, int nMemo, int nNum1, int nNum2, int nNum3, int nMethod,
                           int nSpare1, int nSpare2);

// True when the land's head row was found, counts (RowCounts), and the record filled (Null read as 0 / ""); a missing
// value row keeps the element as it was. A blank path or a missing file gives false.
bool LoadSheetValues(const std::string& path, const std::string& standardLandNumber, SheetValues& r);

// The land's row as stored, whether or not it counts (RowCounts), into `row` and the record: for a
// check that works the row out before it asks. False without the file or the head row.
bool LoadStoredSheetValues(const std::string& path, const std::string& standardLandNumber, SheetValues& r,
                           store::LoadedPage& row);

// Whether a land's stored row of a report page is the report's (its print, its checks, its check
// sheet): something on it was entered, or it is a decision page (SO_08, SO_22, SO_38) whose appraised
// value is worked out, as a land with no individual difference has it with nothing typed there. A row
// that does not count is taken as no row.
bool RowCounts(std::string_view page, const store::LoadedPage& row);

// Writes the record back in one transaction: the head row (with 算定方法 when Method has bounds),
// values 1 … of 頁番号 1 (value 0 is the page header and stays), 0 … of 頁番号 2 and 3, texts and
// memos 1 …; elements without a value are skipped, and so are values the page holds already. False
// for a blank path, a missing file or a failed write.
bool SaveSheetValues(const std::string& path, const std::string& standardLandNumber, const SheetValues& r);

// The land's rows of a page database (grid cells, which no check uses, left out): false without the
// file or the head row. While a chain holds
// its land's scope (BeginPageSnapshots … EndPageSnapshots), the file stays open and is read again only
// when another connection has written to it since.
bool LoadPageValues(const std::string& path, const std::string& standardLandNumber, store::LoadedPage& out);
// Writes what differs from the land's stored rows (see SaveChangedPageValues); false without the file
// or on a failed write (which throws as the store does).
bool SavePageValues(const std::string& path, const std::string& standardLandNumber, store::PageValues out,
                    bool withHead);
// A page file a chain holds open is there (whatever became of its name since: it is read and written
// there); any other is looked for.
bool PageFileThere(const std::string& path);
// The land's rows as the chain keeps them (nullptr outside a chain or without the file); valid until
// the next load or save.
const store::LoadedPage* KeptPage(const std::string& path, const std::string& standardLandNumber);
// With `holdCommits` (a run over many lands), each page is read and written in one open transaction
// (its reads under one lock, its writes waiting) until CommitHeldPageWrites, the end, or an opening of
// the file elsewhere on this thread (which commits first, so every other reader sees the writes and
// a writer is not locked out).
void BeginPageSnapshots(bool holdCommits = false);
void EndPageSnapshots();
void CommitHeldPageWrites();
// Seconds since the oldest of those transactions began; 0 when none is open.
double HeldPageWritesAge();
// The files whose held writes could not be committed since the last call (their pages keep what
// they held before).
std::vector<std::string> TakeFailedPageCommits();
// The page files whose writes wait in this thread's write batch (their connections joined it).
std::vector<std::string> BatchedPagePaths();
// Seconds since a page was last found written or kept by another connection (infinity if never).
double SecondsSincePagesWrittenElsewhere();
// Every kept page read again at its next use (after a batch commit that failed, its pages hold what
// they held before the batch).
void ForgetPageSnapshots();

// Writes of `out` on an open page database that differ from what the land's rows hold now, in one
// transaction (none when nothing differs); the head row only with `withHead`. A land without a head
// row is written as given.
bool SaveChangedPageValues(dao::Database& db, const std::string& standardLandNumber, store::PageValues out,
                           bool withHead);

// The upper bound of an array; -1 for one without bounds.
template <class T>
int SafeUBound(const std::vector<T>& a) {
    return static_cast<int>(a.size()) - 1;
}

}  // namespace SO_KEISAN
