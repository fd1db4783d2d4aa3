// The records of the transaction-case backup texts "SO_T01.TXT" .. "SO_T03.TXT": one record per case,
// a dump of the card's (and leasehold supplement's) boxes in a fixed order, in five blocks of which a
// file's version tag says how many it carries ("H24": 2, before "H25": 1, "H25": 3, "H26" .. "H30":
// 4, from "H31" on, "SO2020" and "SO2023": 5). The layouts are data (case_records.cpp).
//
//   T_sisan::TextRecordWriter out;  ...  Sou_jirei::WriteT01Record(out, "SO2023");
//   auto rec = backup::readTransactionRecord(1, in, tag);   // read and checked whole, card untouched
//   backup::applyTransactionRecord(1, rec, card, supplement);
//
// A record is taken whole and checked before any box changes: items of the right kind (texts quoted,
// numbers as numbers), a land class the card has, the record ending its line. A record that fails
// throws T_sisan::TextRecordError naming what was wrong.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace forms {
class Form;
}
namespace core {
class ClsTextFile;
}
namespace T_sisan {
class TextRecordWriter;
class TextRecordReader;
}  // namespace T_sisan

namespace backup {

// Kinds: 1-3 the transaction cases (SO_T01 .. SO_T03), 11-14 the published-price cases (SO_K01 ..
// SO_K04), whose records carry a tail of boxes from "H25" on (block 2).

// The blocks a transaction record of that tag holds (1 .. 5).
int transactionBlocks(const std::string& tag);
// The blocks a published-price record of that tag holds (1, or 2 from "H25" on).
int publishedBlocks(const std::string& tag);

struct RecordItem {
    std::string text;
    bool quoted = false;
};

// The kind codes of the rental cases (SO_S05) and the development cases (Qv_SO_Z01).
inline constexpr int kRentalKind = 21;
inline constexpr int kDevelopmentKind = 22;
// The direct-method income cases (Qv_SO_S01).
inline constexpr int kDirectKind = 23;
// False for direct-method tags before "H23", whose records are listed but not restored.
bool directTagReadable(const std::string& tag);
// The items of a direct-method record of such a tag ("H10" and "H11": the old layout, 289;
// "H22": 296, "H22CO": 301); 0 for a readable tag.
int directOldRecordItems(const std::string& tag);

struct TransactionRecord {
    int kind = 1;
    int blocks = 5;             // the blocks held, as a mask (bit b for block b)
    bool shortRecord = false;   // a rental record of an untagged file (13 items)
    bool oldLayout = false;     // a direct-method record of the layout of "H10" / "H11" files
    std::vector<RecordItem> items;
};

// The items of a rental record of the tag (13 for an untagged file, "H19").
int rentalRecordItems(const std::string& tag);
// True for the tag given to untagged rental files (a first item below "H20").
bool rentalShortTag(const std::string& tag);

struct RentalListRow {
    std::string caseName;
    double caseNumber = 0;
    std::string use;       // 契約用途, else 契約用途他
    std::string location;  // 所在地番
};

// What the restore list shows of a record.
struct TransactionListRow {
    std::string caseName;    // 管理名
    double caseNumber = 0;   // 管理番号
    std::string caseText;    // 事例名
    double caseTextNo = 0;   // 事例番号
    int landClass = 0;
    std::string location;    // 所在 (ImText1(2))
};

struct PublishedListRow {
    std::string caseName;
    double caseNumber = 0;
    int flag = 1;            // 1 公示地, 2 基準地
    std::string placeName;   // 公示地・基準地番号: the place name
    double number1 = 0, number2 = 0;
    std::string zoning;      // 用途地域 (ImText1(47))
};
PublishedListRow publishedListRowOf(const TransactionRecord& record);

struct DevelopmentListRow {
    std::string caseName;
    double caseNumber = 0;
    std::string caseText;   // 事例番号 (ImT_Z01_1(2))
    double number = 0;      // ImN_Z01_1(4)
    std::string location;   // 所在地番 (ImT_Z01_1(6))
};
DevelopmentListRow developmentListRowOf(const TransactionRecord& record);

struct DirectListRow {
    std::string caseName;
    double caseNumber = 0;
    std::string use;        // 用途2 (ImT_S01_1(6))
    std::string lotNumber;  // 宅地番号 (ImT_S01_1(2))
    double number4 = 0, number5 = 0;
};
DirectListRow directListRowOf(const TransactionRecord& record);
RentalListRow rentalListRowOf(const TransactionRecord& record);

// The restore list's word of a land class: "更地", "借地権" (also for 更地+借地権等), "原価法", "転換後", "見込地",
// "ｺﾞﾙﾌ場"; "" outside.
std::string landClassWord(int kind, int code);

TransactionRecord readTransactionRecord(int kind, T_sisan::TextRecordReader& in, const std::string& tag);
TransactionListRow listRowOf(const TransactionRecord& record);
// Puts the record's items into the boxes (the card's loading flag raised meanwhile).
void applyTransactionRecord(const TransactionRecord& record, forms::Form& card, forms::Form* supplement);
// Writes the full record (all five blocks) of the card as it stands.
void writeTransactionRecord(int kind, T_sisan::TextRecordWriter& out, forms::Form& card, forms::Form* supplement);

// The boxes a full record carries: "ImText1", "ImNumber1" of the card, "ImText1@2", "ImNumber1@2"
// of the supplement, with their indexes (the key, land class, check boxes and grid aside).
std::vector<std::pair<std::string, int>> transactionRecordBoxes(int kind);

// The number of items of a full record of the kind (351, 363, 249).
int transactionRecordItems(int kind, int blocks = 5);

}  // namespace backup

namespace Sou_jirei {

// The record writers and readers on the store's transaction card of the kind (the card a CardRun
// hands out while one is alive).
void WriteT01Record(T_sisan::TextRecordWriter& out, const std::string& tag);
void WriteT02Record(T_sisan::TextRecordWriter& out, const std::string& tag);
void WriteT03Record(T_sisan::TextRecordWriter& out, const std::string& tag);
void ReadT01Record(T_sisan::TextRecordReader& in, const std::string& tag);
void ReadT02Record(T_sisan::TextRecordReader& in, const std::string& tag);
void ReadT03Record(T_sisan::TextRecordReader& in, const std::string& tag);
// The rental card Qv_SO_S05 with its codes (TextCodesS05); the key written is CurrentCaseS05.
void WriteS05Record(T_sisan::TextRecordWriter& out, const std::string& tag);
void ReadS05Record(T_sisan::TextRecordReader& in, const std::string& tag);
// The development card Qv_SO_Z01 with its codes (TextCodesZ01); the key written is CurrentCaseZ01.
// The direct-method card Qv_SO_S01 with its codes (TextCodesS01); the key written is CurrentCaseS01.
// The reader answers false for a tag before "H23": the record is passed over, the card untouched.
void WriteDirectIncomeRecord(T_sisan::TextRecordWriter& out, const std::string& tag);
bool ReadDirectIncomeRecord(T_sisan::TextRecordReader& in, const std::string& tag);
void WriteDevelopmentRecord(T_sisan::TextRecordWriter& out, const std::string& tag);
void ReadDevelopmentRecord(T_sisan::TextRecordReader& in, const std::string& tag);
void WriteK01Record(T_sisan::TextRecordWriter& out);
void WriteK02Record(T_sisan::TextRecordWriter& out);
void WriteK03Record(T_sisan::TextRecordWriter& out);
void WriteK04Record(T_sisan::TextRecordWriter& out);
void ReadK01Record(T_sisan::TextRecordReader& in, const std::string& tag);
void ReadK02Record(T_sisan::TextRecordReader& in, const std::string& tag);
void ReadK03Record(T_sisan::TextRecordReader& in, const std::string& tag);
void ReadK04Record(T_sisan::TextRecordReader& in, const std::string& tag);


// The old income kinds (SO_S01 .. SO_S04): no case of theirs is loaded, written or read; their
// backup texts hold the first record alone and their restore lists stay empty.
inline void LoadOldS01(const std::string&, double) {}
inline void LoadOldS02(const std::string&, double) {}
inline void LoadOldS03(const std::string&, double) {}
inline void LoadOldS04(const std::string&, double) {}
inline void WriteOldS01Record(T_sisan::TextRecordWriter&) {}
inline void WriteOldS02Record(T_sisan::TextRecordWriter&) {}
inline void WriteOldS03Record(T_sisan::TextRecordWriter&) {}
inline void WriteOldS04Record(T_sisan::TextRecordWriter&) {}
inline void ReadOldS01Record(T_sisan::TextRecordReader&, const std::string&) {}
inline void ReadOldS02Record(T_sisan::TextRecordReader&, const std::string&) {}
inline void ReadOldS03Record(T_sisan::TextRecordReader&, const std::string&) {}
inline void ReadOldS04Record(T_sisan::TextRecordReader&, const std::string&) {}

// One companion record of the layout before "SO2020" into the allocation sheet of the kind's card
// (1-3); the tag is accepted and not used. Read whole first: a record cut short leaves the sheet.
void ReadOldAllocationRecord(int kind, core::ClsTextFile& file, const std::string& tag);

}  // namespace Sou_jirei
