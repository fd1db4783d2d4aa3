// ClsDate: the Japanese eras. Converts western dates ("YYYYMMDD") to era dates (era name + "YYMMDD")
// and back, formats era dates and fills era lists. Write the inputs, call a conversion, read the
// outputs; instances share nothing.
//
// Deliberately: GetSeireki converts an era year past the era's end (平成32 -> 2020), which
// stored data relies on; IsValidEraDate (kelmar_era.h) is the check. Refused here: an era year of 100
// or more, which the two-digit era text cannot hold; GetWareki then gives empty outputs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace core {

// True for a day of the Gregorian calendar (years 1-9999).
bool IsCalendarDate(std::int32_t year, std::int32_t month, std::int32_t day);

class ClsDate {
public:
    struct EraEntry {
        std::int32_t StartDate = 0;   // yyyymmdd
        std::string Name;
        std::string Mark;
    };

    ClsDate();

    static std::string DATE_FMT_YYYYMMDD() { return "YYYYMMDD"; }
    static std::string DATE_FMT_YYMMDD() { return "YYMMDD"; }
    static std::string DATE_FMT_YYMM() { return "YYMM"; }

    // Adds every era name, oldest first, to a list control (anything with AddItem(std::string)).
    // Stops silently at the first failure; the names already added stay.
    template <class ListControl>
    void Cbo_Mst_Set(ListControl& cbo) const {
        try {
            for (const EraEntry& e : table_) cbo.AddItem(e.Name);
        } catch (...) {
        }
    }

    // Appends every era name, oldest first, to the combo list of cell (lnCol, lnRow) of the grid of
    // a grid wrapper (ClaSpread: its Spd). Stops silently at the first failure.
    template <class Sheet>
    void Cbo_Mst_SpdSet(Sheet& obSh, long lnCol, long lnRow) const {
        try {
            auto* spd = obSh.Spd;
            if (!spd) return;
            for (const EraEntry& e : table_) {
                spd->setTypeComboBoxIndex(-1);
                spd->setCol(static_cast<int>(lnCol));
                spd->setRow(static_cast<int>(lnRow));
                const std::string list = spd->TypeComboBoxList();
                spd->setTypeComboBoxList(list.empty() ? e.Name : list + "\t" + e.Name);
            }
        } catch (...) {
        }
    }

    void Clear() { table_.clear(); }
    std::int32_t EraStartDate(const std::string& szEra) const;
    // An unknown name is appended with an empty mark; the table is sorted again.
    void setEraStartDate(const std::string& szEra, std::int32_t lnStartDate);
    std::int32_t TBLCnt() const { return static_cast<std::int32_t>(table_.size()); }
    std::string EraTBL(std::int32_t lnIndex) const;      // oldest first, 1-based
    std::string EraTBLDec(std::int32_t lnIndex) const;   // newest first
    std::string EraMarkTBL(std::int32_t lnIndex) const;
    std::string EraTBLSpdCboString() const;      // names joined by tabs, oldest first
    std::string EraTBLSpdCboStringDec() const;   // newest first
    std::int32_t StartDateTBL(std::int32_t lnIndex) const;

    const std::string& Era() const { return era_; }
    void setEra(std::string szEra) { era_ = std::move(szEra); }
    const std::string& EraMark() const { return eraMark_; }
    void setEraMark(std::string szEraMark) { eraMark_ = std::move(szEraMark); }
    const std::string& WarekiDate() const { return wareki_; }
    void setWarekiDate(std::string szWarekiDate) { wareki_ = std::move(szWarekiDate); }
    const std::string& SeirekiDate() const { return seireki_; }
    void setSeirekiDate(std::string szSeirekiDate) { seireki_ = std::move(szSeirekiDate); }

    // Western date -> era display text: 平成元年01月08日, H元.1.8 ... Empty for an unusable date.
    std::string GetWarekiEx(const std::string& szSeirekiDate, bool bWide = false, bool bEasy = false,
                            bool bSupFLg = false, bool bSpace = false);
    // Era name + era date -> mark and dotted date: (平成, 310430, true, "YYMM") -> H31.4.
    std::string ChangeEasyWareki(const std::string& szEra, const std::string& szWarekiDate, bool bZeroSup,
                                 const std::string& szDateFormat) const;

    // Parts of the dates; a missing part reads 0. The setters answer false (and change nothing) for
    // a value the part cannot hold (negative, or more digits than the part has).
    std::int32_t SeirekiYYYY() const;
    std::int32_t SeirekiMM() const;
    std::int32_t SeirekiDD() const;
    bool setSeirekiYYYY(std::int32_t v);
    bool setSeirekiMM(std::int32_t v);
    bool setSeirekiDD(std::int32_t v);
    std::int32_t WarekiYY() const;
    std::int32_t WarekiMM() const;
    std::int32_t WarekiDD() const;
    bool setWarekiYY(std::int32_t v);
    bool setWarekiMM(std::int32_t v);
    bool setWarekiDD(std::int32_t v);

    // SeirekiDate -> Era, EraMark, WarekiDate (all empty when the date is unusable or before 明治).
    void GetWareki();
    // Era (a name) + WarekiDate -> SeirekiDate (empty when the era is unknown or the text unusable).
    void GetSeireki();

    std::string GetEraMark(const std::string& szEra) const;
    std::string GetEraMark2Era(const std::string& szEraMark) const;
    // True when the text contains any era name or mark (so a western text holding H counts too).
    bool IsWareki(const std::string& szDate) const;
    bool IsSeireki(const std::string& szDate) const { return !IsWareki(szDate); }

    // True when the era year exists: the era is known, the year is 1 or more and its western year is
    // not after the year in which the next era began (平成31 exists, 平成32 does not).
    bool EraYearExists(const std::string& szEra, std::int32_t year) const;

private:
    void sort();
    const EraEntry* find(const std::string& name) const;

    std::vector<EraEntry> table_;
    std::string era_;
    std::string eraMark_;
    std::string seireki_;
    std::string wareki_;
};

}  // namespace core
