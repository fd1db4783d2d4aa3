#include "app/backup/SO_import.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include "core/common/kelmar_text.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/common/print_v7_number.h"
#include "core/db/file_work.h"
#include "core/db/kelmar_db.h"
#include "core/db/later_version.h"
#include "core/db/save_failure.h"
#include "core/grid/kelmar_controls.h"
#include "maps/address.h"
#include "platform/dao/database.h"
#include "platform/dao/names.h"
#include "platform/dao/recordset.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/shell/safe_file.h"
#include "store/page_entries.h"
#include "store/page_databases.h"
#include "store/registry.h"
#include "upgrade/data_upgrades.h"
#include "platform/text/whole_number.h"

namespace fs = std::filesystem;

namespace {

std::string mergeFolder(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", n);
    return QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + buf;
}

std::string pageName(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "SO_%02d", n);
    return buf;
}

// How long the merge keeps a source's read lock before it lets other programs' writers in.
constexpr int kHeldReadMs = 500;

const char* const kValueTables[] = {"実数テーブル", "文字テーブル", "メモテーブル", "SS実数テーブル", "SS文字テーブル"};

// The fields of a table, by name.
std::vector<std::string> fieldsOf(dao::Database& db, const std::string& table) {
    std::vector<std::string> out;
    for (const auto& f : db.table(table).fields) out.push_back(f.name);
    return out;
}

std::string quotedName(const std::string& s) { return "\"" + s + "\""; }

// The statements that carry one table's rows of a land: the columns both sides have.
struct TableCopy {
    bool present = false;
    std::string columns, table;
    std::string select, remove, insert;
    dao::Statement add, drop;  // prepared on the target at their first use, for the whole merge
    dao::Statement read;       // on the source, likewise
    // The lands whose rows of a value table go over together once every land has been seen: one
    // pass over the source table instead of a seek of the key's index for each land.
    std::vector<std::string> lands;
    std::set<std::string, dao::JapaneseLess> landSet;
};

TableCopy tableCopyOf(dao::Database& from, dao::Database& to, const std::string& table) {
    TableCopy c;
    if (!from.hasTable(table) || !to.hasTable(table)) return c;
    std::set<std::string> target;
    for (const std::string& f : fieldsOf(to, table)) target.insert(f);
    std::string list, marks;
    for (const std::string& f : fieldsOf(from, table)) {
        if (!target.count(f)) continue;
        list += (list.empty() ? "" : ",") + quotedName(f);
        marks += marks.empty() ? "?" : ",?";
    }
    c.present = true;
    c.columns = list;
    c.table = quotedName(table);
    c.select = "SELECT " + list + " FROM " + quotedName(table) + " WHERE 標準地番号 = ?";
    c.remove = "DELETE FROM " + quotedName(table) + " WHERE 標準地番号 = ?";
    c.insert = "INSERT INTO " + quotedName(table) + " (" + list + ") VALUES (" + marks + ")";
    return c;
}

// The land's rows of one table copied into the target, replacing the target's rows of the land. A
// value table's rows are only noted here and go over with the other lands' (copyNotedLands); a
// number the list holds twice takes its rows once.
void copyLandRows(dao::Database& from, dao::Database& to, TableCopy& c, const std::string& key, bool head, bool fresh) {
    if (!c.present) return;
    // A database the merge created holds no rows of the land yet.
    if (!fresh) {
        // A land without a head row in the source keeps the target's head row.
        if (head && from.openRecordset(c.select, {key}).Eof()) return;
        if (!c.drop.isPrepared()) c.drop = to.prepare(c.remove);
        c.drop.bind(1, dao::Variant(key));
        c.drop.run();
    }
    if (!head) {
        if (c.landSet.insert(key).second) c.lands.push_back(key);
        return;
    }
    // The rows go from file to file as stored, without being taken apart here.
    if (!c.add.isPrepared()) c.add = to.prepare(c.insert);
    if (!c.read.isPrepared()) c.read = from.prepare(c.select);
    c.read.bind(1, dao::Variant(key));
    c.add.runForEach(c.read);
}

// The noted lands' rows of a value table, in one pass over the source table for every so many lands
// (each land's rows in their stored order, as its own query would give them).
void copyNotedLands(dao::Database& from, dao::Database& to, TableCopy& c) {
    constexpr std::size_t kLandsAPass = 500;
    if (!c.present || c.lands.empty()) return;
    if (!c.add.isPrepared()) c.add = to.prepare(c.insert);
    for (std::size_t at = 0; at < c.lands.size(); at += kLandsAPass) {
        const std::size_t n = std::min(kLandsAPass, c.lands.size() - at);
        std::string marks;
        for (std::size_t i = 0; i < n; ++i) marks += i ? ",?" : "?";
        // NOT INDEXED: most of the file's rows are taken, so reading it in stored order beats a seek
        // of the index for each land; the key compares as the column's own collation has it.
        dao::Statement rows = from.prepare("SELECT " + c.columns + " FROM " + c.table + " NOT INDEXED WHERE 標準地番号 IN (" +
                                           marks + ")");
        for (std::size_t i = 0; i < n; ++i) rows.bind(static_cast<int>(i) + 1, dao::Variant(c.lands[at + i]));
        c.add.runForEach(rows);
        dao::ReadScope::renew(kHeldReadMs);
    }
    c.lands.clear();
}

}  // namespace

// The merge's open databases: the sources as they are, the targets as the work set's copies (a
// database the target lacks is created there), each opened once for the whole merge.
struct SO_import::Run {
    core::FileWorkSet& work;
    std::string from, to;
    std::map<std::string, dao::Database> sources, targets;
    std::map<std::pair<std::string, std::string>, TableCopy> statements;  // by (database, table)
    std::set<std::string> created;                                       // target databases made by the merge
    std::map<std::string, double> renumbered;                            // lands given another 整理番号
};

namespace {

// The 整理番号 of each land of a registry (SO_02.MDB); a Null one is left out.
std::map<std::string, double, dao::JapaneseLess> registryNumbers(const std::string& path) {
    std::map<std::string, double, dao::JapaneseLess> out;
    if (!QvGlobal::FileExists(path)) return out;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) throw std::runtime_error(mdlFileOperaiotn::GetFileNamePart(path) + " を開けません。");
    for (auto rs = db.openRecordset("SELECT 標準地番号, 整理番号 FROM 主テーブル"); !rs.Eof(); rs.MoveNext())
        if (!rs[1].value().isNull()) out[rs[0].value().toText()] = rs[1].value().toDouble();
    KELMAR::CloseDatabase(db);
    return out;
}

// The 整理番号 each merged land takes so that no two lands of the target share one: the source's,
// unless another land of the target holds it; then a land the target already had keeps its own,
// and a new one takes the number after the largest. Only the lands whose number changes.
std::map<std::string, double> numbersToChange(const std::vector<std::string>& merged, const std::string& sourceRegistry,
                                              const std::string& targetRegistry) {
    const auto wanted = registryNumbers(sourceRegistry);
    auto held = registryNumbers(targetRegistry);
    const auto own = held;
    double largest = 0;
    for (const auto& [land, n] : held) largest = std::max(largest, n);
    for (const auto& [land, n] : wanted) largest = std::max(largest, n);
    for (const std::string& land : merged) held.erase(land);
    auto takenByAnother = [&](double n, const std::string& land) {
        for (const auto& [other, m] : held)
            if (m == n && dao::compareJapanese(other, land) != 0) return true;
        return false;
    };
    std::map<std::string, double> out;
    for (const std::string& land : merged) {
        const auto want = wanted.find(land);
        if (want == wanted.end()) continue;
        double n = want->second;
        if (takenByAnother(n, land)) {
            const auto mine = own.find(land);
            n = mine != own.end() && !takenByAnother(mine->second, land) ? mine->second : ++largest;
            out[land] = n;
        }
        held[land] = n;
    }
    return out;
}

}  // namespace

void SO_import::data_import(const std::string& name, int, int, const std::string& key) {
    if (!run_) return;
    Run& run = *run_;
    dao::Database* src = nullptr;
    if (auto it = run.sources.find(name); it != run.sources.end()) {
        src = it->second.isOpen() ? &it->second : nullptr;
    } else {
        const std::string path = QvGlobal::AddPathSeparator(run.from) + name + ".MDB";
        dao::Database db;
        if (QvGlobal::FileExists(path) && !KELMAR::OpenDatabase(db, path)) throw std::runtime_error(name + ".MDB を開けません。");
        auto& slot = run.sources[name] = std::move(db);
        src = slot.isOpen() ? &slot : nullptr;
    }
    if (!src) return;  // the source has no such database: nothing to take
    auto it = run.targets.find(name);
    if (it == run.targets.end()) {
        const std::string file = name + ".MDB";
        dao::Database db;
        if (QvGlobal::FileExists(QvGlobal::AddPathSeparator(run.to) + file)) {
            db = dao::Database::open(run.work.copyOf(file));
        } else {
            db = name == "SO_02" ? SOU_SOUZO::CreateSO02Database(run.work.newFileOf(file))
                                 : SOU_SOUZO::CreatePageDatabase(name, run.work.newFileOf(file));
            run.created.insert(name);
        }
        db.beginTrans();
        it = run.targets.emplace(name, std::move(db)).first;
    }
    auto statementsOf = [&](const std::string& table) -> TableCopy& {
        auto s = run.statements.find({name, table});
        if (s == run.statements.end()) s = run.statements.emplace(std::make_pair(name, table), tableCopyOf(*src, it->second, table)).first;
        return s->second;
    };
    const bool fresh = run.created.count(name) != 0;
    TableCopy& head = statementsOf("主テーブル");
    copyLandRows(*src, it->second, head, key, true, fresh);
    if (const auto n = run.renumbered.find(key); n != run.renumbered.end() && head.present &&
                                                 head.columns.find("\"整理番号\"") != std::string::npos)
        it->second.execute("UPDATE 主テーブル SET 整理番号 = ? WHERE 標準地番号 = ?", {n->second, key});
    for (const char* t : kValueTables) copyLandRows(*src, it->second, statementsOf(t), key, false, fresh);
    // What the user typed or chose on the land's rows goes with them.
    if (store::KeepsEntryRecords(name) && head.present && (fresh || !src->openRecordset(head.select, {key}).Eof()))
        store::CopyEntryRecord(*src, it->second, key);
}

std::vector<std::string> SO_import::DatabasesOf(const std::string& kindWord) {
    std::vector<std::string> out;
    auto pages = [&](const char* sheet, int from, int to) {
        out.push_back(sheet);
        out.push_back("SO_02");
        for (int n = from; n <= to; ++n) out.push_back(pageName(n));
    };
    if (kindWord == "住宅地") pages("SO_H1", 3, 16);
    else if (kindWord == "商業地") pages("SO_H2", 3, 16);
    else if (kindWord == "工業地") pages("SO_H3", 3, 16);
    else if (kindWord == "大工場") pages("SO_H4", 17, 31);
    else if (kindWord == "見込地" || kindWord == "ゴルフ") pages("SO_H5", 32, 39);
    return out;
}

SO_import::SO_import() : Form("SO_import", "評価書結合") {
    setDialog(true);
    setSize(10500, 8000);
    ImNumber1.add(0).setFormat("###0");
    ImNumber1.add(1).setFormat("###0");
    for (int i : {0, 1}) ImNumber1[i].setZeroAsEmpty(true);
    Label2.add(0).setCaption("行目のデータを");
    Label2.add(1).setCaption("行目に結合します。");
    Label3.setCaption("結合したい宅地に印をつけて下さい！");
    CSCmdBtn1.add(9).setCaption("ﾃﾞｰﾀ呼出");
    CSCmdBtn1.add(0).setCaption("全On");
    CSCmdBtn1.add(1).setCaption("全Off");
    CSCmdBtn1.add(2).setCaption("結合開始");
    CSCmdBtn1.add(3).setCaption("閉じる");
    CSCmdBtn1[3].setCancel(true);
    ImText2.add(1);
    ImText2[1].setLocked(true);
    auto& g = vaSpread1;
    const std::pair<const char*, double> cols[] = {
        {"印", 3},         {"整理番号", 6},         {"標準地番号", 10}, {"区分", 6},         {"標準地の所在及び地番", 26},
        {"（住　居　表　示）", 18}, {"地　積 (㎡)", 9}, {"利用者名", 12},  {"借地権割合", 6},   {"鑑定評価", 6},
        {"年", 4},         {"月", 3},               {"日", 3},          {"発行番号1", 8},    {"発行番号2", 8}};
    g.setMaxCols(15);
    g.setMaxRows(0);
    for (int c = 1; c <= 15; ++c) {
        g.SetText(c, 0, cols[c - 1].first);
        g.setColWidth(c, cols[c - 1].second);
        g.setCol(c);
        g.setRow(-1);
        g.setCellType(c == 1 ? forms::CellTypeCheckBox : forms::CellTypeStaticText);
        g.setLock(true);  // marks change by a click on the cell and the two buttons only
    }
    row({&ImNumber1[0], &Label2[0], &ImNumber1[1], &Label2[1], &CSCmdBtn1[9], forms::stretch()}, &SSPanel2);
    row({&SSPanel2});
    row({&Label1, forms::stretch()});
    row({&Label3, forms::stretch(), &CSCmdBtn1[0], &CSCmdBtn1[1]});
    row(std::vector<forms::LayoutItem>{forms::grow(vaSpread1)}, nullptr, true);
    row({forms::grow(ImText2[1]), forms::grow(CSMeter1)}, &SSPanel5);
    row({&SSPanel5});
    row({forms::stretch(), &CSCmdBtn1[2], &CSCmdBtn1[3]});
    ImNumber1[0].onKeyPress = [this](int& key) {
        if (key == 13) {
            key = 0;
            ImNumber1[1].setFocus();
        }
    };
    ImNumber1[1].onKeyPress = [this](int& key) {
        if (key == 13) {
            key = 0;
            CSCmdBtn1[9].setFocus();
        }
    };
    g.onCellClick = [this](int col, int row) {
        if (col == 1 && row >= 1) vaSpread1.SetText(1, row, vaSpread1.GetText(1, row) == "1" ? "0" : "1");
    };
    CSCmdBtn1.onClick([this](int i) {
        switch (i) {
        case 9: loadList(); break;
        case 0:
        case 1:
            for (int r = 1; r <= vaSpread1.MaxRows(); ++r) vaSpread1.SetText(1, r, i == 0 ? "1" : "0");
            break;
        case 2: main_import(); break;
        default: Unload(); break;
        }
    });
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        SSPanel5.setVisible(false);
    };
}

void SO_import::Disp(int sourceRow) {
    if (!isLoaded()) Load();
    ImNumber1[0].setValue(sourceRow);
    vaSpread1.setMaxRows(0);
    Show(true);
}

void SO_import::loadList() {
    const int source = static_cast<int>(ImNumber1[0].value());
    const int target = static_cast<int>(ImNumber1[1].value());
    if (source == target) {
        forms::MsgBox("選択された行は同じです。", forms::vbInformation);
        ImNumber1[1].setFocus();
        return;
    }
    if (target == 0) {
        forms::MsgBox("結合先を入力してください。", forms::vbInformation);
        ImNumber1[1].setFocus();
        return;
    }
    // A file a later version wrote is neither listed nor merged into: nothing of either file changes.
    for (int row : {source, target})
        if (KELMAR::RefuseLaterVersionFolder(mergeFolder(row))) {
            ImNumber1[1].setFocus();
            return;
        }
    SSPanel5.setVisible(true);
    for (int row : {source, target})
        if (QvGlobal::FolderExists(mergeFolder(row)) && !KELMAR::UpgradeDataFolder(row)) {
            SSPanel5.setVisible(false);
            ImNumber1[1].setFocus();
            return;
        }
    SSPanel2.setVisible(false);
    DATA_LOAD();
}

void SO_import::DATA_LOAD() {
    const int source = static_cast<int>(ImNumber1[0].value());
    const int target = static_cast<int>(ImNumber1[1].value());
    Label1.setCaption(PRINT_V7::FormatPattern(source, "####") + "行目のデータを\r\n" + PRINT_V7::FormatPattern(target, "####") +
                      "行目に結合します。");
    auto& g = vaSpread1;
    g.setMaxRows(0);
    const std::string path = QvGlobal::AddPathSeparator(mergeFolder(source)) + "SO_02.MDB";
    core::openFile().CurrentMdbPath = path;
    if (!QvGlobal::FileExists(path)) {
        forms::MsgBox(PRINT_V7::FormatPattern(source, "####") + "行目に宅地が存在しません", forms::vbExclamation);
        return;
    }
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    struct Land {
        double seq = 0;
        bool hasSeq = false;
        std::string number;
        dao::Variant kind, lease;
    };
    std::vector<Land> lands;
    std::map<std::pair<std::string, int>, dao::Variant> numbers, texts;
    try {
        auto rs = db.openRecordset("SELECT 整理番号, 標準地番号, 宅地区分, 借地権 FROM 主テーブル ORDER BY 整理番号, 標準地番号");
        for (; !rs.Eof(); rs.MoveNext()) {
            Land l;
            l.hasSeq = !rs[0].value().isNull();
            l.seq = l.hasSeq ? rs[0].value().toDouble() : 0;
            l.number = rs[1].value().toText();
            l.kind = rs[2].value();
            l.lease = rs[3].value();
            lands.push_back(l);
        }
        auto n = db.openRecordset("SELECT 標準地番号, 値番号, 値 FROM 実数テーブル WHERE 頁番号 = 1");
        for (; !n.Eof(); n.MoveNext()) numbers[{n[0].value().toText(), text::wholeNumber<int>(n[1].value().toDouble()).value_or(0)}] = n[2].value();
        auto t = db.openRecordset("SELECT 標準地番号, 値番号, 値 FROM 文字テーブル WHERE 頁番号 = 1");
        for (; !t.Eof(); t.MoveNext()) texts[{t[0].value().toText(), text::wholeNumber<int>(t[1].value().toDouble()).value_or(0)}] = t[2].value();
    } catch (const std::exception& e) {
        KELMAR::CloseDatabase(db);
        forms::MsgBox(std::string("標準地を読み込めません。\r\n") + forms::errorWords(e), forms::vbExclamation);
        return;
    }
    KELMAR::CloseDatabase(db);
    g.setMaxRows(static_cast<int>(lands.size()));
    auto text = [&](const std::string& land, int i) -> std::string {
        auto it = texts.find({land, i});
        return it == texts.end() || it->second.isNull() ? std::string() : it->second.toText();
    };
    auto number = [&](const std::string& land, int i, const char* pattern) -> std::string {
        auto it = numbers.find({land, i});
        return it == numbers.end() || it->second.isNull() ? std::string() : PRINT_V7::FormatPattern(it->second.toDouble(), pattern);
    };
    for (int r = 1; r <= g.MaxRows(); ++r) {
        const Land& l = lands[static_cast<std::size_t>(r - 1)];
        g.SetText(1, r, "0");
        g.SetText(2, r, l.hasSeq ? PRINT_V7::FormatPattern(l.seq, "#") : "");
        g.SetText(3, r, l.number);
        g.SetText(4, r, SOU_SOUZO::LandKindShortWord(l.kind.isNull() ? 0 : text::wholeNumber<int>(l.kind.toDouble()).value_or(0)));
        g.SetText(5, r, MduMap::AddMissingAddressPart(text(l.number, 10), text(l.number, 1), ""));
        g.SetText(6, r, text(l.number, 2));
        g.SetText(7, r, number(l.number, 1, "#,##0.00"));
        g.SetText(8, r, text(l.number, 3));
        const int lease = l.lease.isNull() ? 0 : text::wholeNumber<int>(l.lease.toDouble()).value_or(0);
        g.SetText(9, r, lease == 1 ? "Ａ" : lease == 2 ? "Ｉ" : "");
        g.SetText(10, r, text(l.number, 4));
        g.SetText(11, r, number(l.number, 2, "#"));
        g.SetText(12, r, number(l.number, 3, "#"));
        g.SetText(13, r, number(l.number, 4, "#"));
        g.SetText(14, r, text(l.number, 9));
        g.SetText(15, r, text(l.number, 5));
    }
    g.setActiveCell(1, 0);
}

void SO_import::main_import() {
    auto& g = vaSpread1;
    int marked = 0;
    for (int r = 1; r <= g.MaxRows(); ++r) marked += g.GetText(1, r) == "1" ? 1 : 0;
    if (marked == 0) {
        forms::MsgBox("結合したい宅地にチェックして下さい！", forms::vbExclamation);
        return;
    }
    CSMeter1.setRange(0, marked);
    CSMeter1.setValue(0);
    const int source = static_cast<int>(ImNumber1[0].value());
    const int target = static_cast<int>(ImNumber1[1].value());
    const std::string from = mergeFolder(source), to = mergeFolder(target);
    for (const std::string& folder : {from, to})
        if (KELMAR::RefuseLaterVersionFolder(folder)) return;
    if (!QvGlobal::FolderExists(to) && !QvGlobal::CreateFolderPath(to)) {
        const std::string why = shell::createRefusal();  // a share whose locks do not reach: said as such
        forms::MsgBox("結合先のフォルダ[" + to + "]が作成できません。" + (why.empty() ? std::string() : "\n" + why), forms::vbExclamation);
        return;
    }
    int done = 0;
    std::vector<std::string> merged, without;  // the marked lands with a kind word, and those without one
    for (int r = 1; r <= g.MaxRows(); ++r)
        if (g.GetText(1, r) == "1") (DatabasesOf(g.GetText(4, r)).empty() ? without : merged).push_back(g.GetText(3, r));
    std::map<std::string, double> renumbered;
    try {
        core::FileWorkSet work(to, "評価書結合");
        Run run{work, from, to, {}, {}, {}, {}, {}};
        run.renumbered = numbersToChange(merged, QvGlobal::AddPathSeparator(from) + "SO_02.MDB",
                                         QvGlobal::AddPathSeparator(to) + "SO_02.MDB");
        renumbered = run.renumbered;
        run_ = &run;
        struct Clear {
            Run*& p;
            ~Clear() { p = nullptr; }
        } clear{run_};
        {
            // The sources' reads under one lock each, renewed as the run goes on.
            const dao::ReadScope sourceReads;
            for (int r = 1; r <= g.MaxRows(); ++r) {
                if (g.GetText(1, r) != "1") continue;
                const std::string key = g.GetText(3, r);
                const std::vector<std::string> databases = DatabasesOf(g.GetText(4, r));
                ImText2[1].setText(KELMAR::TrimTrailingBlanks(key) + "結合中・・・");
                CSMeter1.setValue(++done);
                forms::DoEvents();
                for (const std::string& name : databases) data_import(name, source, target, key);
                dao::ReadScope::renew(kHeldReadMs);
            }
            ImText2[1].setText("結合したデータを書き込み中・・・");
            forms::DoEvents();
            for (auto& [at, copy] : run.statements) {
                auto from = run.sources.find(at.first);
                auto into = run.targets.find(at.first);
                if (from != run.sources.end() && from->second.isOpen() && into != run.targets.end())
                    copyNotedLands(from->second, into->second, copy);
            }
        }
        run.statements.clear();  // the prepared writes go before their databases close
        for (auto& [name, db] : run.targets) {
            db.commitTrans();
            db.close();
        }
        for (auto& [name, db] : run.sources) KELMAR::CloseDatabase(db);
        work.commit();
    } catch (const std::exception& e) {
        ImText2[1].setText("");
        CSMeter1.setValue(0);
        forms::MsgBox("結合できませんでした。結合先は元のままです。\r\n" + core::FailureCause(e), forms::vbExclamation);
        return;
    }
    ImText2[1].setText("処理は終了しました。");
    g.setActiveCell(1, g.ActiveRow() > 0 ? g.ActiveRow() : 1);
    std::string said = std::to_string(merged.size()) + "件の宅地を" + PRINT_V7::FormatPattern(target, "####") + "行目に結合しました。";
    if (!renumbered.empty()) {
        said += "\r\n\r\n結合先の別の宅地と整理番号が重なるため、次の宅地の整理番号を変えました。";
        for (const auto& [land, n] : renumbered) said += "\r\n" + KELMAR::TrimTrailingBlanks(land) + "：" + PRINT_V7::FormatPattern(n, "#");
    }
    if (!without.empty()) {
        said += "\r\n\r\n区分がないため、次の宅地は結合していません。";
        for (const std::string& land : without) said += "\r\n" + KELMAR::TrimTrailingBlanks(land);
    }
    forms::MsgBox(said, forms::vbInformation);
}
