// Content steps: stored values moved, joined, respelled or mapped to the new choices. Each looks
// before it writes, so a step with nothing left to do copies nothing, and every one can run again
// on converted data without changing it.
#include <cmath>
#include <string>
#include <vector>

#include "core/common/calclib.h"
#include "platform/dao/database.h"
#include "platform/dao/names.h"
#include "upgrade/data_upgrades.h"
#include "upgrade/folder_work.h"
#include "upgrade/steps.h"

namespace upgrade {

namespace {

// One row of settings lets landValueStep serve five files. For a rate, source1 is the divisor,
// source2 the dividend and target the value number that takes the percentage. For a memo join,
// source1 and target are the same number, so the joined text replaces the first part while the row
// of the second part stays as it was.
struct LandStepSpec {
    const char* file;
    const char* table;
    double source1, source2, target;
    bool rate;
    const char* joiner;  // memo joins
};

LandStepSpec landStepSpec(LandStep s) {
    switch (s) {
    case LandStep::SO05Rate: return {"SO_05.MDB", "実数テーブル", 14, 15, 27, true, ""};
    case LandStep::SO19Rate: return {"SO_19.MDB", "実数テーブル", 14, 15, 27, true, ""};
    case LandStep::SO15Memo: return {"SO_15.MDB", "メモテーブル", 1, 2, 1, false, "\r\n"};
    case LandStep::SO16Memo: return {"SO_16.MDB", "メモテーブル", 6, 7, 6, false, "\r\n"};
    case LandStep::SOH1Memo: return {"SO_H1.MDB", "メモテーブル", 6, 7, 6, false, ""};
    }
    return {"", "", 0, 0, 0, false, ""};
}

// The size test comes first because the subtraction after it is unsigned and would wrap for a text
// shorter than the tail. An empty tail matches every text, so landValueStep asks for a non-empty
// tail before it relies on the answer.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Needs a recordset opened on the index whose key is land, page and value number. The three key
// fields are written only for a new row; an existing row is found by them and has just its 値
// replaced, so a second call with the same key adds no duplicate.
void upsertLandValue(dao::Recordset& rs, const std::string& land, double value, const dao::Variant& v) {
    rs.Seek("=", {land, 1.0, value});
    if (rs.NoMatch()) {
        rs.AddNew();
        rs["標準地番号"] = land;
        rs["頁番号"] = 1.0;
        rs["値番号"] = value;
    } else {
        rs.Edit();
    }
    rs["値"] = v;
    rs.Update();
}

// A missing row and a null value both come back as empty text, so a join can treat them alike.
std::string lookText(dao::Recordset& rs, const std::string& land, double value) {
    rs.Seek("=", {land, 1.0, value});
    if (rs.NoMatch()) return {};
    const auto v = rs["値"].value();
    return v.isNull() ? std::string() : v.toText();
}

// Returns false and leaves out untouched when there is no row, but true with 0 when the row holds
// null. The caller's starting value therefore stands for a missing row.
bool lookNumber(dao::Recordset& rs, const std::string& land, double value, double& out) {
    rs.Seek("=", {land, 1.0, value});
    if (rs.NoMatch()) return false;
    const auto v = rs["値"].value();
    out = v.isNull() ? 0.0 : v.toDouble();
    return true;
}

// Memo fields do not count as text here, so the term replacement leaves them out of its search.
bool isTextField(const dao::FieldDef& f) { return f.type == dao::DataType::Text; }

}  // namespace

void landValueStep(FolderWork& w, LandStep step, const std::string& threshold) {
    const LandStepSpec spec = landStepSpec(step);
    const std::string file = spec.file;
    // The stamp is what keeps the rate steps from being worked out again: they have no test of
    // their own for a rate already given, while the memo joins also look at the text itself.
    if (!w.exists(file) || w.isDamaged(file) || !below(w.stamp(file), threshold)) return;
    dao::Database db;
    if (!w.openForWrite(file, db)) return;
    const bool done = w.guarded(file, [&] {
        if (!db.hasTable("主テーブル") || !db.hasTable(spec.table)) return;
        // The land numbers are read to the end before the transaction starts, so the loop that
        // writes does not depend on an open query. Rows with a null or empty number have no usable
        // key and are left out.
        std::vector<std::string> lands;
        for (auto q = db.openRecordset("SELECT 標準地番号 FROM 主テーブル"); !q.Eof(); q.MoveNext()) {
            const auto v = q["標準地番号"].value();
            if (!v.isNull() && !v.toText().empty()) lands.push_back(v.toText());
        }
        // One transaction covers all lands of the file: an exception at any land leaves the block
        // before the commit is reached.
        db.beginTrans();
        auto rs = db.openTable(spec.table, "IDX1");
        for (const auto& land : lands) {
            if (spec.rate) {
                double base = 0, part = 0;
                const bool haveBase = lookNumber(rs, land, spec.source1, base);
                // The return value is not needed here. Without a row, part keeps its 0 and the
                // test below passes over the land just as it does for a stored null or zero, so a
                // rate already in the target row remains.
                lookNumber(rs, land, spec.source2, part);
                // A land without the value it is divided by keeps its rate: there is no rate to give.
                if (part == 0 || !haveBase || base == 0) continue;
                // Divides first and rounds the ratio, then makes a percentage of it. With a base
                // of 200 and a part of 50, the ratio is 0.25 and the stored rate 25.
                const double ratio = CALCLIB::RoundByMode(part / base, CALCLIB::ModeHalfUp, -3);
                // Rounded a second time because multiplying a binary fraction by 100 can bring
                // back stray digits that the first rounding had removed.
                upsertLandValue(rs, land, spec.target, CALCLIB::RoundByMode(ratio * 100.0, CALCLIB::ModeHalfUp, -1));
            } else {
                // For the memo steps this is also the text of the target row, since source1 and
                // target are equal. It has to be read before the row is overwritten.
                const std::string first = lookText(rs, land, spec.source1);
                const std::string second = lookText(rs, land, spec.source2);
                // With a line break as joiner the tail is never empty: "A" and "B" give "A\r\nB",
                // and "A" with no second text gives "A\r\n". The next run finds that ending and
                // skips the land. Only the step with the empty joiner can produce an empty tail.
                const std::string tail = spec.joiner + second;
                // Joined before (the text already ends with what the join appends): left as it is.
                if (!tail.empty() && endsWith(first, tail)) continue;
                // With nothing to append, an existing row is left alone. If the row is missing,
                // first is empty too, and the write below creates a row with empty text, so the
                // land has its memo row afterwards.
                if (tail.empty()) {
                    rs.Seek("=", {land, 1.0, spec.target});
                    if (!rs.NoMatch()) continue;
                }
                upsertLandValue(rs, land, spec.target, first + tail);
            }
        }
        db.commitTrans();
        db.close();
    });
    // Reached with done false when the guarded work did not go through; the file then keeps its
    // old stamp and is taken up again by the next run.
    if (done) w.stampVersion(file);
}

// Works in two passes per file: a read-only look collects just those updates that would hit a row,
// and the file is opened for writing only if some were found. Trouble with one file moves on to
// the next instead of ending the step.
void sedimentDisasterText(FolderWork& w, bool checkStamp) {
    struct Update {
        const char* file;
        const char* table;
        std::vector<std::string> fields;  // text fields updated
        const char* form;                 // card value tables: the screen, else empty
        std::vector<int> controls;
    };
    static const std::vector<Update> updates = {
        {"SO_T01.MDB", "文字テーブル", {"値"}, "SO_T01_1", {68, 71, 74}},
        {"SO_T02.MDB", "文字テーブル", {"値"}, "SO_T02_1", {78, 81, 84}},
        {"SO_T03.MDB", "文字テーブル", {"値"}, "SO_T03_1", {73, 76, 79}},
        {"Qv_SO_S01.MDB", "直接法１", {"地域地区", "地域地区2"}, "", {}},
        {"Qv_SO_Z01.MDB", "造成１", {"地域地区1", "地域地区2", "地域地区3", "地域地区4"}, "", {}},
    };
    const std::string threshold = "20191114";
    const std::string newText = "土砂災害警戒区域";
    // Matches on the beginning, so whatever follows the old term is replaced with it. The new term
    // has a different fourth character and does not match, which is why a converted value is never
    // picked up again.
    const std::string pattern = "土砂災警区域*";
    for (const auto& u : updates) {
        if (!w.exists(u.file) || w.isDamaged(u.file)) continue;
        if (checkStamp && !below(w.stamp(u.file), threshold)) continue;
        dao::Database look;
        if (!w.openForRead(u.file, look)) continue;
        // The statements of the file with their parameters, for the rows that still hold the old term.
        std::vector<std::pair<std::string, std::vector<dao::Variant>>> statements;
        const bool readable = w.guarded(u.file, [&] {
            if (!look.hasTable(u.table)) return;
            const auto info = look.table(u.table);
            std::vector<std::pair<std::string, std::vector<dao::Variant>>> all;
            // The card value tables keep many screens' values in one 値 column, so the update must
            // name the form and the control number. The other tables have a column for each item
            // and are searched by field name.
            if (u.form[0] != '\0') {
                for (int c : u.controls)
                    all.push_back({std::string("[") + info.name + "] SET 値 = ? WHERE フォーム名 = ? AND コントロール番号 = ? AND VBLIKE(値, ?)",
                                   {newText, std::string(u.form), static_cast<double>(c), pattern}});
            } else {
                // The file's own spelling of the field goes into the statement; the listed name
                // serves only to find it.
                for (const auto& field : u.fields)
                    for (const auto& f : info.fields)
                        if (dao::sameName(f.name, field))  // fields an older layout lacks are nothing to update
                            all.push_back({"[" + info.name + "] SET [" + f.name + "] = ? WHERE VBLIKE([" + f.name + "], ?)",
                                           {newText, pattern}});
            }
            // Each entry holds the statement without its leading UPDATE, so that its WHERE part
            // can be cut out and reused for the count.
            for (auto& [sql, params] : all) {
                // The first parameter belongs to SET, which the count does not have. Of new text,
                // form, 68 and pattern, the last three remain, in the order of the question marks
                // in the WHERE part.
                std::vector<dao::Variant> where(params.begin() + 1, params.end());
                auto q = look.openRecordset("SELECT Count(*) AS n FROM [" + info.name + "]" + sql.substr(sql.find(" WHERE ")), where);
                if (q["n"].toLong() > 0) statements.push_back({sql, params});
            }
        });
        // Closed before the same file is opened for writing below, and also when the look did not
        // succeed.
        look.close();
        if (!readable) continue;
        // Stays true when no row held the old term, so such a file is stamped without having been
        // opened for writing.
        bool done = true;
        if (!statements.empty()) {
            dao::Database db;
            if (!w.openForWrite(u.file, db)) continue;
            done = w.guarded(u.file, [&] {
                db.beginTrans();
                for (const auto& [sql, params] : statements) db.execute("UPDATE " + sql, params);
                db.commitTrans();
                db.close();
            });
        }
        if (done) w.stampValue(u.file, threshold);
    }
}

// The stamp is both tested and written only with checkStamp; without it the rows alone decide
// whether anything is done.
void gasValues(FolderWork& w, const std::string& fileName, bool checkStamp) {
    const std::string threshold = "20191115";
    if (checkStamp && !below(w.stamp(fileName), threshold)) return;
    std::string upper = fileName;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // the bytes of Japanese names can be where char is signed.
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    bool done = true;
    // Only names with this ending hold the tables converted here; for another name the conversion
    // is passed over and done stays true.
    if (endsWith(upper, "Z01.MDB") && w.exists(fileName) && !w.isDamaged(fileName)) {
        const std::string gasWhere = "(VBLIKE(ガス, '都市ガス*') OR VBLIKE(ガス, '簡易ガス*'))";
        // The coded counterpart of the text field: on page 2, value 20, choice 2 becomes choice 1.
        const std::string optionWhere = "頁番号 = 2 AND 値番号 = 20 AND 値 = 2";
        dao::Database look;
        if (!w.openForRead(fileName, look)) return;
        // Sums the matching rows of both tables, so the file is opened for writing if either of
        // them has something to convert. A table the file lacks adds nothing.
        long long pending = 0;
        if (!w.guarded(fileName, [&] {
                if (look.hasTable("造成１"))
                    pending += look.openRecordset("SELECT Count(*) AS n FROM 造成１ WHERE " + gasWhere)["n"].toLong();
                if (look.hasTable("造成３"))
                    pending += look.openRecordset("SELECT Count(*) AS n FROM 造成３ WHERE " + optionWhere)["n"].toLong();
                look.close();
            }))
            return;
        if (pending > 0) {
            dao::Database db;
            if (!w.openForWrite(fileName, db)) return;
            done = w.guarded(fileName, [&] {
                db.beginTrans();
                // Uses the same condition as the count. Neither '有' nor the choice 1 written below
                // meets its condition again, so the next count is 0.
                if (db.hasTable("造成１")) db.execute("UPDATE 造成１ SET ガス = '有' WHERE " + gasWhere);
                if (db.hasTable("造成３")) db.execute("UPDATE 造成３ SET 値 = 1 WHERE " + optionWhere);
                db.commitTrans();
                db.close();
            });
        }
    }
    if (done && checkStamp) w.stampValue(fileName, threshold);
}

// Reads and writes no stamp: the count of unconverted rows is the only test, and it runs on every
// call.
void rentalUtilityValues(FolderWork& w) {
    const std::string file = "SO_S05.MDB";
    if (!w.exists(file) || w.isDamaged(file)) return;
    std::vector<std::string> statements;
    // Any entry other than empty, 無 and 有 says that the utility is there, so '都市ガス' becomes '有'.
    // Null stays null, because in SQL a comparison with null is not true.
    for (const char* f : {"水道", "ガス", "下水道"})
        statements.push_back(std::string("[賃貸事例１] SET [") + f + "] = '有' WHERE [" + f + "] <> '' AND [" + f +
                             "] <> '無' AND [" + f + "] <> '有'");
    // The same rule for the numeric choices: 0 and 1 stay, and any other number, such as 2 or 3,
    // becomes 1.
    for (int n : {24, 25, 26})
        statements.push_back("[賃貸事例３] SET 値 = 1 WHERE 頁番号 = 1 AND 値番号 = " + std::to_string(n) +
                             " AND 値 <> 0 AND 値 <> 1");
    dao::Database look;
    if (!w.openForRead(file, look)) return;
    bool pending = false;
    if (!w.guarded(file, [&] {
            // Taken by reference because the loop empties the statements whose table the file
            // lacks; the write pass skips the empty ones.
            for (auto& sql : statements) {
                // The table name stands between the first two brackets: "[賃貸事例１] SET ..." gives
                // 賃貸事例１. A statement that does not begin with its bracketed table would break
                // this.
                const std::string table = sql.substr(1, sql.find(']') - 1);
                if (!look.hasTable(table)) {
                    sql.clear();
                    continue;
                }
                auto q = look.openRecordset("SELECT Count(*) AS n FROM [" + table + "]" + sql.substr(sql.find(" WHERE ")));
                // The loop does not stop at the first hit, since the statements after it must
                // still be checked for a missing table.
                if (q["n"].toLong() > 0) pending = true;
            }
            look.close();
        }))
        return;
    if (!pending) return;
    dao::Database db;
    if (!w.openForWrite(file, db)) return;
    w.guarded(file, [&] {
        db.beginTrans();
        for (const auto& sql : statements)
            if (!sql.empty()) db.execute("UPDATE " + sql);
        db.commitTrans();
        db.close();
    });
}

// Searches every text field of every table instead of a fixed list, so it suits files of different
// layouts. Threshold is both the limit tested and the stamp written at the end.
void buildingCoverageTerms(FolderWork& w, const std::string& fileName, const std::string& threshold, bool checkStamp) {
    if (checkStamp && !below(w.stamp(fileName), threshold)) return;
    // Compared as whole values, so the bare term at the end cannot touch the longer ones and the
    // order does not matter. No new term is also an old one, so no value is changed twice.
    static const std::vector<std::pair<std::string, std::string>> terms = {
        {"建ぺい率（法定）", "建蔽率（法定）"}, {"建ぺい率（指定）", "建蔽率（指定）"}, {"建ぺい率（基準）", "建蔽率（基準）"},
        {"建ぺい率（実効）", "建蔽率（実効）"}, {"建ぺい率", "建蔽率"},
    };
    bool done = true;
    if (w.exists(fileName) && !w.isDamaged(fileName)) {
        // The text fields of every user table that hold one of the old terms as their whole value.
        std::vector<std::pair<std::string, std::string>> targets;
        dao::Database look;
        if (!w.openForRead(fileName, look)) return;
        if (!w.guarded(fileName, [&] {
                for (const auto& t : look.tableNames()) {
                    for (const auto& f : look.table(t).fields) {
                        if (!isTextField(f)) continue;
                        // The number of question marks must equal the number of terms, as one
                        // parameter is passed for each: a term added to the list needs another
                        // mark here.
                        std::string sql = "SELECT Count(*) AS n FROM [" + t + "] WHERE [" + f.name + "] IN (?, ?, ?, ?, ?)";
                        std::vector<dao::Variant> params;
                        for (const auto& term : terms) params.push_back(term.first);
                        if (look.openRecordset(sql, params)["n"].toLong() > 0) targets.push_back({t, f.name});
                    }
                }
                look.close();
            }))
            return;
        if (!targets.empty()) {
            dao::Database db;
            if (!w.openForWrite(fileName, db)) return;
            done = w.guarded(fileName, [&] {
                db.beginTrans();
                // A field is listed if it holds any of the five terms, so all five updates run on
                // it; those without a matching row change nothing.
                for (const auto& [t, f] : targets)
                    for (const auto& [from, to] : terms)
                        db.execute("UPDATE [" + t + "] SET [" + f + "] = ? WHERE [" + f + "] = ?", {to, from});
                db.commitTrans();
                db.close();
            });
        }
    }
    if (done) w.stampValue(fileName, threshold);
}

// Goes through one of two fixed sets of files, and only those present in the folder. Each file is
// handled and stamped by itself.
void comparisonDatabases(FolderWork& w, bool exchangeSet, bool checkStamp) {
    const std::string threshold = "20180904";
    std::vector<std::string> files;
    if (exchangeSet) {
        files.push_back("HI_HJN.MDB");
        for (int n = 1; n <= 6; ++n) files.push_back("HI_YOU_" + std::to_string(n) + ".MDB");
    } else {
        files = {"SO_HJN.MDB", "SO_YOU_4.MDB", "SO_03.MDB", "SO_07.MDB", "SO_17.MDB", "SO_21.MDB",
                 "SO_34.MDB",  "SO_37.MDB",    "SO_HOSEI.MDB", "SO_T01.MDB", "SO_T02.MDB", "SO_T03.MDB"};
    }
    for (const auto& f : files)
        if (w.exists(f)) buildingCoverageTerms(w, w.nameOf(f), threshold, checkStamp);
}

}  // namespace upgrade

namespace KELMAR {

namespace {

// Gives a single step a folder work of its own through RunAlone, in place of the shared work of
// the whole folder pass.
void landStepAlone(const std::string& folder, upgrade::LandStep step, const std::string& threshold) {
    upgrade::RunAlone(folder, [&](upgrade::FolderWork& w) { upgrade::landValueStep(w, step, threshold); });
}

}  // namespace

void UpgradeSO05Rate(const std::string& folder, int, const std::string& threshold) {
    landStepAlone(folder, upgrade::LandStep::SO05Rate, threshold);
}
void UpgradeSO19Rate(const std::string& folder, int, const std::string& threshold) {
    landStepAlone(folder, upgrade::LandStep::SO19Rate, threshold);
}
void JoinSO15Memo(const std::string& folder, int, const std::string& threshold) {
    landStepAlone(folder, upgrade::LandStep::SO15Memo, threshold);
}
void JoinSO16Memo(const std::string& folder, int, const std::string& threshold) {
    landStepAlone(folder, upgrade::LandStep::SO16Memo, threshold);
}
void JoinSOH1Memo(const std::string& folder, int, const std::string& threshold) {
    landStepAlone(folder, upgrade::LandStep::SOH1Memo, threshold);
}

// The flag follows the Visual Basic convention, where True is -1. Any other number, 1 included,
// counts as no stamp check; the same holds for the other entry points here that take such a flag.
void UpgradeSedimentDisasterText(const std::string& folder, int checkStamp) {
    upgrade::RunAlone(folder, [&](upgrade::FolderWork& w) { upgrade::sedimentDisasterText(w, checkStamp == -1); });
}

void UpgradeGasValues(const std::string& folder, const std::string& fileName, int checkStamp) {
    upgrade::RunAlone(folder, [&](upgrade::FolderWork& w) { upgrade::gasValues(w, fileName, checkStamp == -1); });
}

namespace {

// Works directly on the caller's open database, without a folder work or a transaction of its own.
// The field list is read once before the loop, so the names passed in one call must differ from
// each other. Fields already there keep their type and values.
void appendMissingFields(dao::Database& db, const std::vector<dao::FieldDef>& fields) {
    const auto info = db.table("主テーブル");
    for (const auto& f : fields) {
        bool have = false;
        for (const auto& g : info.fields) have = have || g.name == f.name;
        if (!have) db.addField(info.name, f);
    }
}

}  // namespace

void AddOpt03Fields(dao::Database& db) {
    appendMissingFields(db, {dao::FieldDef::text("鑑定評価員名", 10), dao::FieldDef::text("欄外記載事項", 120)});
}

// Three pairs, each of a numeric check field and the memo field with its text. Each field is
// tested by itself, so a table that has only some of them gets the rest.
void AddPriceKindFields(dao::Database& db) {
    auto memo = [](const char* name) { return dao::FieldDef::of(name, dao::DataType::Memo); };
    appendMissingFields(db, {dao::FieldDef::of("価格の種類との関係チェック", dao::DataType::Double), memo("価格の種類との関係"),
                             dao::FieldDef::of("評価条件1チェック", dao::DataType::Double), memo("評価条件1"),
                             dao::FieldDef::of("評価条件2チェック", dao::DataType::Double), memo("評価条件2")});
}

void AddNumberField(dao::Database& db) { appendMissingFields(db, {dao::FieldDef::of("番号", dao::DataType::Integer)}); }

// The 0 carries no result: it is returned whether or not there were values to convert.
int UpgradeRentalUtilityValues(const std::string& folder) {
    upgrade::RunAlone(folder, [&](upgrade::FolderWork& w) { upgrade::rentalUtilityValues(w); });
    return 0;
}

void UpgradeComparisonDatabases(const std::string& folder, int kind, int flag) {
    upgrade::RunAlone(folder, [&](upgrade::FolderWork& w) { upgrade::comparisonDatabases(w, kind == -1, flag == -1); });
}

void RenameBuildingCoverageTerms(const std::string& folder, const std::string& fileName, const std::string& threshold,
                                 int checkStamp) {
    upgrade::RunAlone(folder,
                      [&](upgrade::FolderWork& w) { upgrade::buildingCoverageTerms(w, fileName, threshold, checkStamp == -1); });
}

}  // namespace KELMAR
