// What the public-format readers and savers share: the record read by long name, the code lists,
// code files and prefecture masters asked once per run, era dates, and the writer of a case's card
// values (each value stored on its own: one that the store refuses for its own sake, a text longer
// than its field, is passed over and the case named at the end of the run; any other failure of a
// write is the case's failure and passes up).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/db/save_failure.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/dao/variant.h"
#include "output/print_v7_master.h"
#include <tuple>
#include <initializer_list>

namespace forms {
class Grid;
}
namespace masters {
class clsUniCode2011;
}

namespace exchange {
class clsPubFmt2025;
}

namespace exchange::pubformat::reading {

// Format(n, "######"): the digits alone, nothing for 0.
std::string caseNumberText(double v);
// A column of the record as text (numbers in their general form) and as a number (a text by the
// number it begins with).
std::string textOf(const clsPubFmt2025& rec, const std::string& longName);
double numberOf(const clsPubFmt2025& rec, const std::string& longName);
std::string readerTrimmed(const std::string& s);
std::string readerRightTrimmed(std::string s);
// The import's case database, made first when it is missing (a file of another letter case, written
// by an older installation, is the same one); false with the user's message in `failure`.
bool openImportDatabase(dao::Database& db, const std::string& path, const std::string& name,
                        const std::function<void(const std::string&)>& create, std::string& failure);
// The unified code lists of a run; reset at the start of each run.
std::unique_ptr<masters::clsUniCode2011>& unifiedLists();
const masters::clsUniCode2011& uniCodes();
// The name of a code in a shared code list (the code as the line holds it, else by its value).
std::string codeName(int list, const std::string& code);
std::string codeNameOf(int list, const clsPubFmt2025& rec, const std::string& longName);
// Code files of a run, each code asked once.
std::map<std::tuple<std::string, int, std::string>, std::string>& codeFileAnswers();
std::string codeFileContent(const std::string& path, int mode, const std::string& code);
// A value of a code file of the unified code folder (mode 3 内容, 4 官報公示, 5 評価書).
std::string codeFileValue(const char* file, int mode, const std::string& code);

struct EraDate {
    std::string era;
    double year = 0, month = 0, day = 0;
};

// A western date "yyyymmdd" (padded with zeros) as an era date.
EraDate eraDateOf(const std::string& western);
// A year alone ("yyyy") as the era in force at its end: 2019 is 令和1, not 平成31, as the year of a
// route price is named.
EraDate eraOfYear(const std::string& year);

// The unit of a distance the format gives in metres, as the cards' unit list spells it.
inline constexpr const char* kMetres = "ｍ";

// A text cut into `count` pieces of at most `bytes` Shift-JIS bytes each, on whole characters (the
// lines of a card's multi-line box); what does not fit the last piece is left out.
std::vector<std::string> boxLines(const std::string& text, long bytes, int count);

std::string prefectureFile(const char* stem, double prefecture);
// A field of the master row whose コード equals the code; nullopt when the master or the row is missing.
std::optional<std::string> masterRow(const char* stem, double prefecture, double code, const char* field);

// The cases of one run meet the same few appraisers and cities again and again.
class MasterLookups {
public:
    // nullopt when the appraiser is not in the prefecture's master.
    const std::optional<std::string>& appraiserRow(double pref, double code) {
        const auto key = std::make_pair(pref, code);
        auto it = appraisers_.find(key);
        if (it == appraisers_.end()) it = appraisers_.emplace(key, masterRow("MST_004_", pref, code, "評価員")).first;
        return it->second;
    }
    std::string appraiser(double pref, double code) {
        if (code == 0) return {};
        return appraiserRow(pref, code).value_or(std::string());
    }
    std::string city(double pref, double code) {
        const auto key = std::make_pair(pref, code);
        auto it = cities_.find(key);
        if (it == cities_.end()) it = cities_.emplace(key, masterRow("MST_003_", pref, code, "内容").value_or(std::string())).first;
        return it->second;
    }
    std::string cityPrint(double pref, double code) {
        const auto key = std::make_pair(pref, code);
        auto it = prints_.find(key);
        if (it == prints_.end())
            it = prints_.emplace(key, PRINT_V7::GetMasterPrintText(1, static_cast<int>(pref), static_cast<long>(code), "")).first;
        return it->second;
    }
    void clear() {
        appraisers_.clear();
        cities_.clear();
        prints_.clear();
    }

private:
    std::map<std::pair<double, double>, std::optional<std::string>> appraisers_;
    std::map<std::pair<double, double>, std::string> cities_, prints_;
};

MasterLookups& lookups();

// The case as the user knows it: 管理名 + "－" + 管理番号 ("######").
std::string caseLabel(const std::string& name, double number);

// The cases of a run stored with a value passed over (each named once, in the order met); reset at
// the start of each run.
std::vector<std::string>& passedOver();
void notePassedOver(const std::string& label);
// The note of the end message naming them (the first ten, then the count); "" when none.
std::string PassedOverNote();

// Runs a write of a case's values: a value the store refuses for its own sake is passed over and
// noted; any other failure passes up.
template <typename Write>
void storeValue(const std::string& label, Write&& write) {
    try {
        write();
    } catch (const std::exception& e) {
        if (!core::IsValueRefusal(e)) throw;
        notePassedOver(label);
    }
}

// A saver's failure as the case's: its transaction is undone and a core::SaveError naming the case
// and the cause passes up (one already made passes as it is).
[[noreturn]] void failCase(dao::Database& db, const std::string& label);

class CardWriter {
public:
    CardWriter(dao::Database& db, std::string name, double number, std::string form)
        : db_(db), name_(std::move(name)), number_(number), form_(std::move(form)), label_(caseLabel(name_, number_)) {}
    void form(const char* f) { form_ = f; }
    void num(int control, double v) {
        run("INSERT OR REPLACE INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, ?, ?, ?, ?)",
            {name_, number_, form_, control, v});
    }
    void text(int control, const std::string& v) {
        run("INSERT OR REPLACE INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, ?, ?, ?, ?)",
            {name_, number_, form_, control, v});
    }
    void memo(int control, const std::string& v) {
        run("INSERT OR REPLACE INTO メモテーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, ?, ?, ?, ?)",
            {name_, number_, form_, control, v});
    }
    void gridText(int row, int col, const std::string& v) {
        run("INSERT OR REPLACE INTO SS文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 行番号, 列番号, 値) "
            "VALUES (?, ?, ?, 0, ?, ?, ?)",
            {name_, number_, form_, row, col, v});
    }
    void gridNum(int row, int col, double v) {
        run("INSERT OR REPLACE INTO SS実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 行番号, 列番号, 値) "
            "VALUES (?, ?, ?, 0, ?, ?, ?)",
            {name_, number_, form_, row, col, v});
    }
    // A number of this case read back (0 without a row).
    double stored(int control) {
        auto rs = db_.openRecordset("SELECT 値 FROM 実数テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = ?",
                                    {name_, number_, form_, control});
        if (rs.Eof()) return 0;
        const dao::Variant v = rs[0].value();
        return v.isNull() || v.isEmpty() || !v.isNumeric() ? 0 : v.toDouble();
    }
    const std::string& label() const { return label_; }

private:
    void run(const char* sql, const std::vector<dao::Variant>& params) {
        storeValue(label_, [&] { db_.execute(sql, params); });
    }
    dao::Database& db_;
    std::string name_;
    double number_;
    std::string form_;
    std::string label_;
};

// The 土地区分 a line is stored with: the one its plot type gives (2 leasehold, else 3), but an
// existing case of 1 or 3 keeps its own when the line is not leasehold.
int KeptDivision(int fromPlotType, double stored);
// The land kinds the cards pick (list 136 of the general masters) and the list wording each goes
// out as; CardLandKind turns a wording of the public code list back into the card's.
inline constexpr const char* kCardLandKinds[] = {"住宅地 (優良)",   "住宅地 (標準)",   "住宅地 (混在)",   "住宅地 (農家集落)",
                                                 "商業地 (高度)",   "商業地 (準高度)", "商業地 (普通)",   "商業地 (近隣)",
                                                 "商業地 (路線)",   "工業地 (大工場)", "工業地 (中小工場)"};
std::string ExportLandKindWording(const std::string& stored);
std::string CardLandKind(const std::string& listName);
// 地番, その他の地番等, 住居表示 and 仮換地番号 come with the collecting office's first data only (the
// attribute data that this program writes leaves them empty): they are taken in a first import
// when the line gives them, and an update never changes them.
bool LotColumnTaken(int mode, const std::string& value);
// The width of each line of the cards' 画地条件その他 boxes.
inline constexpr long kPlotOtherBytes = 30;

// Whether a file's bytes are Shift-JIS text (a UTF-8 file sent by mistake is not).
bool isShiftJisText(const std::string& path);

std::string mapOr(const std::string& name, std::initializer_list<std::pair<const char*, const char*>> table);
bool rowTicked(const forms::Grid& g, int row);

}  // namespace exchange::pubformat::reading
