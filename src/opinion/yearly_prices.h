// The yearly price files of the published points that the worksheets read (KAKAKU/<gggee>地価公示.MDB
// for 1 January, <gggee>地価調査.MDB for 1 July, gggee the era year of the year before the valuation
// file's price time), and the point-name lists of the prefecture's city master that fill the
// worksheets' designation cells. One place for the current worksheet and the older forms.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace opinion {

struct YearlyPriceFiles {
    std::string koujiYear, chousaYear;  // "令和06"
    std::string koujiPath, chousaPath;
    bool koujiExists = false, chousaExists = false;
    // The file of a point kind ("公" or "基"); empty for another kind or a missing file.
    std::string pathOf(const std::string& kind) const;
};

// The program folder's "KAKAKU/" folder of the yearly price files.
std::string YearlyPriceFolder();
// A prefecture code as its two digits ("13").
std::string PrefectureCodeText(const std::string& code);

// The pair of the open valuation file's price time (no title page: both empty and missing).
YearlyPriceFiles LocateYearlyPriceFiles();

// The 標準地番号 and 基準地番号 labels of MST_003_<prefecture>.MDB in the case-master folder, each
// followed by a tab (empty when the master is missing).
void ReadPointNameLists(std::string& koujiList, std::string& kijunList);

// Reads 価格 (yen per square metre) of points from the two files, each opened once on its key and
// kept open while the reader lives.
class PublishedPriceReader {
public:
    explicit PublishedPriceReader(const YearlyPriceFiles& files);
    ~PublishedPriceReader();
    PublishedPriceReader(const PublishedPriceReader&) = delete;
    PublishedPriceReader& operator=(const PublishedPriceReader&) = delete;

    // nullopt when the kind has no file or the point is not there; a found point gives its price
    // (0 for an empty one).
    std::optional<double> price(const std::string& kind, double prefecture, const std::string& name, double use,
                                double serial);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace opinion
