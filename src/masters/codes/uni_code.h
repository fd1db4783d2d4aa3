// The unified code lists (clsUniCode2011) and the public-format code lists (clsPubCode2013):
// numbered lists of code rows, filled once when an instance is created - from the code databases
// of the folder named by core::folders().UniCodeLoadFolder / PubCodeLoadFolder at that moment, or
// from the built-in lists where the folder is empty or a database cannot be read - and read-only
// afterwards.
//
//   masters::clsUniCode2011 codes;
//   std::string name = "住宅地", sub;
//   std::int32_t code = codes.GetName2Code(3, name, sub);         // 0 also when nothing matched
//   if (auto c = codes.FindName2Code(64, "無")) ...               // a found 0 told from no row
//
// The look-ups that turn a text into a code answer 0 for a text no row holds, although 0 is a
// code of many lists; their Find twins answer nullopt instead.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dao {
class Database;
class Recordset;
}  // namespace dao

namespace masters {

struct UniCodeRow {
    std::int32_t CodeKbn = 0;   // number of the list that holds the row
    std::int32_t ListKind = 0;  // 1 ordinary, 2 long lists, 4 factor lists
    std::string ListName;
    std::string SubBunName;     // factor lists: the sub-category ("街路条件" ...), else empty
    std::int32_t Code = 0;
    std::string Name;           // 内容
    std::string HyokaText;      // 評価書
    std::string KanpoText;      // 官報公示
};

// A short sub-category word to the sub-category ("街路" -> "街路条件"); any other text, the full
// sub-category texts included, to the empty text (no narrowing).
std::string ExpandSubBunName(const std::string& word);

// The lists and look-ups that both code classes have.
class UniCodeListSet {
public:
    // The rows of a list; empty for a number without an array.
    const std::vector<UniCodeRow>& Rows(std::int32_t CodeKbn) const;
    bool HasList(std::int32_t CodeKbn) const { return lists_.count(CodeKbn) != 0; }
    const std::string& CodeFolder() const { return codeFolder_; }

    std::int32_t GetHyoka2Code(std::int32_t CodeKbn, const std::string& szName) const;
    std::int32_t GetKanpo2Code(std::int32_t CodeKbn, const std::string& szName) const;
    std::int32_t GetNo2Code(std::int32_t CodeKbn, std::int32_t lnNo) const;
    std::string GetCode2Name(std::int32_t CodeKbn, std::int32_t lnCode) const;
    std::string GetNo2Name(std::int32_t CodeKbn, std::int32_t lnNo) const;
    // The code is given as a text and compared by its numeric value; a text that is no number finds nothing.
    std::string GetCode2SubBunName(std::int32_t CodeKbn, const std::string& lnCode) const;
    std::string GetNo2SubBunName(std::int32_t CodeKbn, std::int32_t lnNo) const;

    // nullopt when no row holds the text (GetHyoka2Code and GetKanpo2Code answer 0 then).
    std::optional<std::int32_t> FindHyoka2Code(std::int32_t CodeKbn, const std::string& szName) const;
    std::optional<std::int32_t> FindKanpo2Code(std::int32_t CodeKbn, const std::string& szName) const;

protected:
    // GetName2Code's search: the text trimmed of half-width blanks and the sub-category word
    // expanded (both written back to the caller's variables unless the text is empty).
    std::optional<std::int32_t> name2Code(std::int32_t CodeKbn, std::string& szName, std::string& SubBunName,
                                          bool reverse) const;
    const UniCodeRow* at(std::int32_t CodeKbn, std::int32_t lnNo) const;
    // Opens a code database for exclusive use without a password; the errors of a damaged or busy
    // file get one more try, any other error shows the fatal-error box. False when not open.
    static bool OpenCodeDatabase(const std::string& path, dao::Database& db);

    std::map<std::int32_t, std::vector<UniCodeRow>> lists_;
    std::int32_t RowCount = 0;  // rows of the list filled last
    std::string codeFolder_;
};

class clsUniCode2011 : public UniCodeListSet {
public:
    // Class_Initialize: takes the folder from core::folders().UniCodeLoadFolder and fills every list.
    clsUniCode2011();

    // The code of the first row whose 内容, 評価書 or 官報公示 equals the text (narrowed to the
    // sub-category the word expands to); 0 when none. The caller's variables come back trimmed
    // and expanded.
    std::int32_t GetName2Code(std::int32_t CodeKbn, std::string& szName, std::string& SubBunName) const;
    std::optional<std::int32_t> FindName2Code(std::int32_t CodeKbn, std::string szName,
                                              std::string SubBunName = {}) const;
    std::int32_t GetUniCodeCnt(std::int32_t CodeKbn) const;

private:
    void BuildAllLists();
    void BuildBuiltInList(std::int32_t n);
    void LoadAllLists();
    void LoadCodeList(std::int32_t n);
    void LoadFactorList(std::int32_t n);
    bool AppendFactorFile(std::int32_t n, const std::string& path, const std::string& listName,
                          const std::string& sub, std::int32_t& counter);
    // False when the table could not be read to its end (the list is then left to the caller).
    bool ReadCodeTable(std::int32_t n, dao::Recordset& rs);
};

class clsPubCode2013 : public UniCodeListSet {
public:
    // Takes the folder from core::folders().PubCodeLoadFolder; list 9 from MST_009_00.MDB there
    // when it can be read, list 136 always built in.
    clsPubCode2013();

    // As clsUniCode2011::GetName2Code; bReverse searches from the last row up, so the last match wins.
    std::int32_t GetName2Code(std::int32_t CodeKbn, std::string& szName, std::string& SubBunName,
                              bool bReverse) const;
    std::optional<std::int32_t> FindName2Code(std::int32_t CodeKbn, std::string szName, std::string SubBunName,
                                              bool bReverse) const;
    std::int32_t GetPubCodeCnt(std::int32_t CodeKbn) const;

private:
    void BuildAllLists();
    void BuildBuiltInList(std::int32_t n);
    void LoadList9();
};

}  // namespace masters
