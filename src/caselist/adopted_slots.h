// Where the report pages of a valuation file keep the cases they adopt: for each case kind the page
// databases, their (text, number) slots, the registry rule and, for rental cases, the chain through
// the income case that uses them. One table serves every reader of adoptions; where the readers
// differ, the difference is a row (or a flag of a row) here, never a copy of the table.
//
//   for (const caselist::AdoptionPage* p : caselist::adoptionPages("取引事例(一般の標準地)", caselist::ReadsList))
//       ... caselist::readAdoptions(pageDb, *p, caselist::ReadsList) ...
//   Sou_jirei::GetAdoptingStandardLands("取引事例(一般の標準地)", "A", 12)   // "0001,0003,0002"
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dao {
class Database;
}

namespace caselist {

// The readers of the table.
enum AdoptionReader : unsigned {
    ReadsMark = 1,    // Sou_jirei::MarkAdoptedJirei (ticks of a list)
    ReadsAdopted = 2,  // Sou_jirei::GetAdoptedJirei
    ReadsLands = 4,   // Sou_jirei::GetAdoptingStandardLands
    ReadsList = 8,    // the case list's adopted-case extraction (採用呼出)
    ReadsSelect = 16,  // the case selection dialog's adopted-case extraction
    ReadsKeyChange = 32,  // the number replacement, which rewrites the slots of a renamed case
    ReadsHistory = 64,    // the history list of the public format (the browsing records reported)
};

// A pair of boxes at 頁番号 1: the case's 管理名 in 文字テーブル at 値番号 `text`, its 管理番号 in
// 実数テーブル at 値番号 `number`. Card kinds name the class the slot holds (公示地 / 基準地).
struct AdoptionSlot {
    int text, number;
    const char* cls = nullptr;
};

struct AdoptionPage {
    const char* file;  // in the valuation file's folder
    std::vector<AdoptionSlot> slots;
    unsigned readers;  // AdoptionReader bits
    int method = 0;    // 1 or 2: the ticks count only lands whose 主テーブル.算定方法 is this
    int landClass = -1;  // 0 or 1: the ticks read this page only for a list of that 大規模区分
};

// Rental cases are adopted through the income case that uses them.
struct RentalChain {
    const char* file;         // Qv_SO_S01.MDB (new-format direct method) or SO_S01.MDB (old income card)
    bool flat;                // true: 直接法１.㎡管理番号ｊ with 直接法２ (頁番号 2); false: card page SO_S01_2
    std::vector<AdoptionSlot> slots;  // flat: (j, 値番号); card: (text control, number control)
    unsigned readers;
    bool registered;          // the outer page's land must be registered
    bool both = false;        // a reference needs a name and a number other than 0 (else either)
};

struct AdoptedKind {
    const char* kind;  // the case kind's caption
    std::vector<AdoptionPage> pages;  // in reading order
    // The list extraction of a card kind keeps a land only when its 宅地区分 is one of these
    // (empty: any registered land).
    std::vector<int> listLandClasses;
    std::vector<RentalChain> chains;
};

const std::vector<AdoptedKind>& adoptedKinds();
// The row of a kind caption (exact compare); nullptr when the kind keeps no adoptions.
const AdoptedKind* adoptedKind(const std::string& kind);
// The pages of a kind that a reader reads, in order; landClass -1 takes every page.
std::vector<const AdoptionPage*> adoptionPages(const std::string& kind, AdoptionReader reader, int landClass = -1);
// The chain of a kind that a reader follows (nullptr: none).
const RentalChain* rentalChain(const std::string& kind, AdoptionReader reader);

// One filled slot of a page: the standard land and the case key (class: card slots).
struct Adoption {
    std::string land, name;
    double number = 0;
    std::string cls;
};
// The filled slots of the page that the reader reads, in one query: a slot holds an adoption when
// its text is not empty or its number not 0; a land with one case in two slots comes once. With
// `method` only lands whose 主テーブル.算定方法 equals it. Ordered by name, then number; a reader
// that neither lists nor counts (colouring) passes ordered = false: every slot as it comes, a case
// twice where a land names it twice, without the sort and the duplicate pass in the collation.
std::vector<Adoption> readAdoptions(dao::Database& page, const AdoptionPage& p, int method = 0, bool ordered = true);
// The rows of readAdoptions(ordered = false) one by one as the query gives them, none kept (the
// colouring of thousands of slots reads them once).
void forEachAdoption(dao::Database& page, const AdoptionPage& p, const std::function<void(const Adoption&)>& fn);
// The rows and order of readAdoptions(ordered = true), read as they come and put in order in memory
// with the collation the query sorts in: the query's sort in the Japanese collation is the dearer
// part of a page with thousands of slots. Ties keep the order the query's sort keeps.
// asRead, when given, receives the rows as readAdoptions(ordered = false) gives them.
std::vector<Adoption> readAdoptionsSorted(dao::Database& page, const AdoptionPage& p, int method = 0,
                                          std::vector<Adoption>* asRead = nullptr);
// The rental cases the income case (name, number) uses, in one query; the name and number are bound.
std::vector<Adoption> readChain(dao::Database& income, const RentalChain& c, const std::string& name, double number);

// SO_02.MDB of a folder, kept open for lookups by 標準地番号.
class LandRegistry {
public:
    LandRegistry();
    ~LandRegistry();
    // False when the folder holds no registry.
    bool open(const std::string& folder);
    bool registered(const std::string& land);
    // The land's 宅地区分 (0 when not registered).
    int landClass(const std::string& land);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The folder of the open valuation file (ValuationRootFolder, CurrentFileNumber "0000"), or the
// folder given, ending in a separator.
std::string adoptionFolder(const std::string& folder = {});

}  // namespace caselist

namespace Sou_jirei {

// The cases of a kind that registered standard lands adopt (rental: through the income cards, no
// registry test), each once, in page order and by name and number within a page. Numbers are kept
// whole as stored. A kind without slots: "事例の種類を選択してください！" and 0.
int GetAdoptedJirei(const std::string& kind, std::vector<std::string>& names, std::vector<double>& numbers);
// The registered standard lands that adopt the case, by page and 標準地番号, joined by ","; a land
// adopting on two pages is named once. Empty when none.
std::string GetAdoptingStandardLands(const std::string& kind, const std::string& name, double number);
// GetAdoptingStandardLands of every case of the kind at once, keyed by (管理名, 管理番号): the same
// lands in the same order, each page read once (a list of many cases). Quiet for an unknown kind.
std::map<std::pair<std::string, double>, std::string> AdoptingStandardLandsByCase(const std::string& kind);
// GetAdoptedJirei and AdoptingStandardLandsByCase together, every page and the registry opened once.
int GetAdoptedJireiWithLands(const std::string& kind, std::vector<std::string>& names, std::vector<double>& numbers,
                             std::map<std::pair<std::string, double>, std::string>& lands);

}  // namespace Sou_jirei
