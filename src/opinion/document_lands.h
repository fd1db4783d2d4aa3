// What the land-keyed tax-office documents (the provisional-value reports and the price list) read
// of the valuation file: the registered standard lands with their registry texts, the values of the
// report pages and survey sheets, and the write-back of a value into a report page.
//
// A page database is opened once for a whole run over the rows (not once a row), and a value
// written back reaches a page window that shows the same land, so that its own save later stores
// the transferred value instead of the one it held before.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace dao {
class Database;
class Recordset;
}

namespace opinion {

struct RegisteredLand {
    std::string number;        // 標準地番号
    double seiri = 0;          // 整理番号
    int kind = 0;              // 宅地区分
    bool leaseholdNull = true; // 借地権 holds no value
    int leasehold = 0;         // 借地権
    std::string place;         // 所在及び地番 (1, 1)
    std::string address;       // 住居表示 (1, 2)
    std::string user;          // 利用者（所有者）名 (1, 3)
    std::string city;          // the city name (1, 10)
    // The city in front of the location unless the location already names it.
    std::string location() const;
    // "（" + the trimmed 住居表示 + "）", or "" when it is blank.
    std::string addressInBrackets() const;
    // "Ａ" for 借地権 1, "Ｉ" for 2, else "".
    std::string leaseholdMark() const;
};

// Every land of the open file's "SO_02.MDB" in 整理番号, 標準地番号 order; nullopt when the file
// is missing. `positions`, when given, receives each 標準地番号's place in that order (the first
// land of a number that two lands share).
std::optional<std::vector<RegisteredLand>> ReadRegisteredLands(
    std::unordered_map<std::string, std::size_t>* positions = nullptr);

// The title page "SO_01.MDB" as the documents print it (Null fields read as "" or 0, trailing
// blanks removed); found = false when the file or its row 頁番号 1 is missing.
struct TitlePageData {
    bool found = false;
    int numberKind = 0;  // 番号: 0, 1 鑑定評価員番号, 2 登録番号
    int qualification = 0;  // 不動産鑑定士: 2 不動産鑑定士（補）, 3 不動産鑑定士
    std::string appraiserNumber, appraiserName, firm1, firm2, phone, era, department1, department2;
    std::optional<double> year;  // 実数テーブル (1, 0): the era year of the price date
};
TitlePageData ReadTitlePage();

// Reads 実数テーブル / 文字テーブル values of the page databases of the open valuation file during
// one run: each file is opened at its first use and kept until the reader goes.
class PageValueReader {
public:
    PageValueReader();
    ~PageValueReader();
    // The stored value at (land, page, index); nullopt when the file, the row or the value is missing.
    std::optional<double> number(const std::string& file, const std::string& land, double page, double index);
    std::optional<std::string> text(const std::string& file, const std::string& land, double page, double index);
    bool exists(const std::string& file);

private:
    struct Open;
    Open* open(const std::string& file);
    std::map<std::string, std::unique_ptr<Open>> files_;
};

// Writes numbers into existing 実数テーブル rows (標準地番号, 1, index) of report pages during one
// run: every page in one transaction, no row added. commit() stores them and shows each value in a
// page window that holds the land; without commit() nothing is stored.
class PageValueWriter {
public:
    PageValueWriter();
    ~PageValueWriter();
    // True when the row exists (the value is then written at commit).
    bool put(const std::string& file, const std::string& land, double index, double value);
    bool exists(const std::string& file);
    void commit();

private:
    struct Open;
    Open* open(const std::string& file);
    std::map<std::string, std::unique_ptr<Open>> files_;
    struct Written {
        std::string file, land;
        double index, value;
    };
    std::vector<Written> written_;
};

// Shows a value written into a page database in every loaded page window of that page showing the
// land (its number box `index`), without running the page's arithmetic.
void ShareWrittenPageValue(const std::string& pageWindow, const std::string& land, int index, double value);

// The leading number of a grid cell's amount shown with thousands separators ("1,234,000").
double LeadingAmount(const std::string& text);

}  // namespace opinion
