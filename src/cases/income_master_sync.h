// The direct-method income master kept in step with the survey sheet of its land: the zoning,
// fire-zone and road texts with their codes, the plot and the ratios, and the figures per ㎡ that
// follow the plot area (SO_KEISAN.SyncChokusetsuFromH1 .. H4), and the master's 宅地区分 as the
// land-residual pages ask for it. Nothing is shown or reported: a missing file, row or link writes
// nothing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dao {
class Database;
}
namespace cases {
struct FlatCase;
}
namespace store {
struct PageValues;
}

namespace SO_KEISAN {

// The short form the direct-method card shows of a survey-sheet text (trimmed, compared whole):
// field 0 区域区分, 1 用途地域, 2 防火区分, 3 道路種類; nullopt for a text of none of the known forms.
std::optional<std::string> SurveySheetShortText(int field, const std::string& text);

// Survey sheets SO_H1 (住宅地), SO_H2 (商業地), SO_H3 (工業地) with the income page SO_04.MDB; SO_H4
// (大規模工場用地) with SO_18.MDB.
void SyncChokusetsuFromH1(const std::string& standardLandNumber);
void SyncChokusetsuFromH2(const std::string& standardLandNumber);
void SyncChokusetsuFromH3(const std::string& standardLandNumber);
void SyncChokusetsuFromH4(const std::string& standardLandNumber);

// The same sync for many lands in a row: each file is opened once for the run, and the master is
// written in one transaction committed by Finish (or at the end of the run), each land's rows all
// or none. sheet 1..4 as H1..H4.
class ChokusetsuSyncRun {
public:
    ChokusetsuSyncRun();
    ~ChokusetsuSyncRun();
    ChokusetsuSyncRun(const ChokusetsuSyncRun&) = delete;
    ChokusetsuSyncRun& operator=(const ChokusetsuSyncRun&) = delete;
    void FromSheet(int sheet, const std::string& standardLandNumber);
    // A caller that has read the lands' survey sheets and income pages already hands them over
    // (file name as "SO_H1.MDB", land; nullptr when the file or the land is missing) instead of the
    // run reading them again.
    using PageReader = std::function<const store::PageValues*(const std::string& file, const std::string& land)>;
    void ReadPagesThrough(PageReader reader);
    // A caller that reads only some values of the records it is handed (Record) names them: each
    // land's master is then read for those and the sync's own values rather than whole, a fraction
    // of its rows. (頁番号, 値番号) of 直接法２.
    void ReadOnlyValues(std::vector<std::pair<double, double>> values);
    // The run's connection to "Qv_SO_S01.MDB" (nullptr when missing): reads during the run go
    // through it to see what the run wrote.
    dao::Database* Master();
    // The master the last FromSheet looked up under (name, number), as it stands after that land's
    // write: true when the run read it (record nullptr when the file has no such master), so the
    // caller need not read it again. Its fields are whole; its values, after ReadOnlyValues, only
    // the ones named there and the sync's own.
    bool Record(const std::string& name, double number, const cases::FlatCase*& record) const;
    void Finish();

private:
    struct Files;
    std::unique_ptr<Files> files_;
};

// The sync of the general series for the land's kind 1, 2 or 3 (other kinds: nothing).
void SyncChokusetsuForLandKind(int landKind, const std::string& standardLandNumber);

// 宅地区分 of the master (1 更地等, 2 借地権等, 3 更地＋借地権等); 0 when the folder or the key is empty,
// "Qv_SO_S01.MDB" is missing from the folder or no master has the key. The folder comes without a
// final separator.
int GetChokusetsuTakuchiKubun(const std::string& folder, const std::string& name, double number);

}  // namespace SO_KEISAN
