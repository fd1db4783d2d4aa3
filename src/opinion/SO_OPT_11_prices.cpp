// The yearly price files of the published points (KAKAKU/<era year>地価公示.MDB and 地価調査.MDB):
// finding the pair of the valuation file's price date, reading a point into a row (price, position
// and the site factors kept in SO_OPT_11_H.MDB), refreshing every row, and the point-name lists.
#include <cstdio>
#include <exception>
#include <unordered_map>
#include <unordered_set>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/calclib.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "opinion/SO_OPT_11.h"
#include "opinion/SO_OPT_11_private.h"
#include "opinion/worksheet_arithmetic.h"
#include "opinion/worksheet_columns.h"
#include "opinion/yearly_prices.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/message_box.h"
#include "platform/shell/files.h"
#include "store/creator.h"
#include "store/page_databases.h"
#include "store/title_page.h"
#include "platform/text/whole_number.h"

// Copies the located pair of files into members that Kakaku_Get and Kakaku_ReCalc rely on later,
// so it has to run before either of them and again when the price date changes. The caption then
// names the two years in use.
void SO_OPT_11::Kakaku_FileChck() {
    const opinion::YearlyPriceFiles files = opinion::LocateYearlyPriceFiles();
    KoujiYearText = files.koujiYear;
    ChousaYearText = files.chousaYear;
    KoujiFilePath = files.koujiPath;
    ChousaFilePath = files.chousaPath;
    KoujiFileExists = files.koujiExists;
    ChousaFileExists = files.chousaExists;
    std::string cap = caption();
    // A suffix left by an earlier call starts at this text and is cut off first; otherwise each
    // call would append another one.
    const auto dash = cap.find("－公示【");
    if (dash != std::string::npos) cap.erase(dash);
    // Without a price date on the title page there is no year, and no file is referred to.
    if (KoujiYearText.empty() && ChousaYearText.empty()) setCaption(cap);
    else setCaption(cap + "－" + "公示【" + KoujiYearText + "年】" + "調査【" + ChousaYearText + "年】" + "参照中");
}

// Looks up one published point by its four-part key and writes what it finds into the row. The
// result is true once the point is found, even if its price is 0 and column 22 is left alone.
// While Kakaku_ReCalc holds a session in prices_, the files opened there are reused; otherwise
// they are opened for this call only.
bool SO_OPT_11::Kakaku_Get(long row, const std::string& kind, double prefecture, const std::string& name, double use,
                           double serial) {
    HidePickers();
    // One of name, use or serial is enough to try a lookup; with all three blank the row refers to
    // no point.
    if (kind.empty() || (name.empty() && use == 0 && serial == 0)) return false;
    std::string path;
    if (kind == "公" && KoujiFileExists) path = KoujiFilePath;
    else if (kind == "基" && ChousaFileExists) path = ChousaFilePath;
    else return false;
    const int r = static_cast<int>(row);
    dao::Database own;
    dao::Database* db = &own;
    PriceTable ownTable;
    PriceTable* table = &ownTable;
    if (prices_) {
        // Only "公" and "基" get past the path check, so the other branch is certain to mean the
        // survey file.
        db = kind == "公" ? &prices_->kouji : &prices_->chousa;
        table = kind == "公" ? &prices_->koujiTable : &prices_->chousaTable;
    }
    try {
        if (!db->isOpen()) KELMAR::OpenDatabase(*db, path);
        if (!db->isOpen()) return false;
        if (!table->rs.isOpen()) table->open(*db);
        auto& rs = table->rs;
        // The values must stand in the key order of the price table, the one Kakaku_File_Create
        // gives IDX1.
        rs.Seek("=", {prefecture, name, use, serial});
        if (rs.NoMatch()) return false;
        // A negative position means the yearly file has no such field; that and a null both read
        // as 0.
        auto number = [&rs](int i) { return i < 0 ? 0.0 : KELMAR::NullToZero(rs[i].value()).toDouble(); };
        const double price = number(table->price);
        // The price goes to the rounding in thousands: 150000 is passed as 150. A price of 0
        // leaves the cell as it was.
        if (price != 0) put(22, r, CALCLIB::RoundByMode(price / 1000, 1, -1));
        // The position is replaced as a pair when either half is 0; a row with both halves set
        // keeps its own.
        if (c(69, r) == 0 || c(70, r) == 0) {
            put(69, r, number(table->latitude));
            put(70, r, number(table->longitude));
        }
        // Reads from the record the Seek above stopped at, so it must come before the table is
        // moved again.
        Kakaku_Factors_Put(row, *table);
        return true;
    } catch (const std::exception&) {
        // An error gives the same answer as a point not found, so a full refresh carries on with
        // the next row.
        return false;
    }
}

// Turns the wording of the price files into the wording kept in the factor store. The same word
// can mean different things per item, so both must match exactly: "水道" under "上水道" becomes "有",
// while under another item it passes unchanged.
std::string SO_OPT_11::Kakaku_Factor_Text(const std::string& item, const std::string& v) {
    if (item == "舗装の有無" && v == "未舗装") return "無";
    if (item == "上水道" && (v == "水道" || v == "上水道" || v == "上水")) return "有";
    if (item == "下水道" && (v == "下水道" || v == "下水")) return "有";
    if (item == "都市ガス" && (v == "ガス" || v == "都市ガス")) return "有";
    if (item == "防火規制" && v == "準防") return "準防火";
    if (item == "区域") {
        if (v == "（都）" || v == "(都)" || v == "都") return "非線引区域";
        if (v == "「準都計」") return "準都計";
        if (v == "「調区」" || v == "調区") return "市街化調整区域";
        if (v == "「都計外」") return "都市計画区域外";
    }
    return v;
}

// Stores the site factors of the point table.rs stands on, under the land number in column 2. A
// single lookup opens the store, wraps its writes in its own transaction and closes it; within a
// session the store and its one transaction stay open across rows.
void SO_OPT_11::Kakaku_Factors_Put(long row, PriceTable& table) {
    const int r = static_cast<int>(row);
    if (r == 0) return;
    const std::string land = text(2, r);
    if (land.empty()) return;
    const std::string path = store::valuationFilePath("SO_OPT_11_H.MDB");
    dao::Database own;
    dao::Database& db = prices_ ? prices_->factors : own;
    if (!db.isOpen()) {
        // One attempt per session: if the store could not be opened, later rows skip it instead of
        // trying again.
        if (prices_ && prices_->factorsTried) return;
        if (prices_) prices_->factorsTried = true;
        if (!QvGlobal::FileExists(path)) SOU_SOUZO::CreateOpt11HDatabase(path);
        KELMAR::OpenDatabase(db, path);
        if (!db.isOpen()) return;
        // The whole refresh writes in one transaction.
        if (prices_) db.beginTrans();
    }
    const bool single = !prices_;
    dao::Recordset& x = table.rs;
    try {
        if (single) db.beginTrans();
        if (prices_ && !prices_->storeRead) prices_->readStore();
        bool known = false;
        if (prices_) {
            known = prices_->lands.count(land) != 0;
        } else {
            auto head = db.openTable("主テーブル", "IDX1");
            head.Seek("=", {land});
            known = !head.NoMatch();
        }
        if (!known) {
            try {
                db.execute("INSERT INTO 主テーブル (標準地番号, 行番号) VALUES (?, 0)", {land});
            } catch (const std::exception&) {
                // The key index took the number as one it holds (letter case aside): it is there.
            }
            if (prices_) prices_->lands.insert(land);
        }
        // Each factor is one update by its key, or an insert when the land has none yet: the same
        // two statements for every row, prepared once.
        for (int i = 0; i < opinion::kFactorCount; ++i) {
            const opinion::Factor& f = opinion::kFactors[i];
            // The positions in table.factor run parallel to opinion::kFactors, so one index serves
            // both.
            const int field = table.factor[i];
            if (field < 0) continue;  // a yearly file without this field
            std::string value = f.number ? opinion::NumberText(KELMAR::NullToZero(x[field].value()).toDouble())
                                         : KELMAR::NullToText(x[field].value()).toText();
            // Translated before the comparison below, because the store holds translated text.
            value = Kakaku_Factor_Text(f.item, value);
            PriceSession::Stored* stored = nullptr;
            if (prices_) {
                stored = &prices_->contents[land];
                // The present flag tells a stored empty text from no record at all; comparing
                // content alone would skip the insert for an empty value.
                if (stored->present[i] && stored->content[i] == value) continue;
            }
            const std::string condition = f.condition, item = f.item;
            // An update that touches no row means the factor is new. Updating changes 内容 only, so
            // 格差 and 比準格差 already entered survive; a new factor starts with both at 0.
            if (db.execute("UPDATE サブテーブル SET 内容 = ? WHERE 標準地番号 = ? AND 条件 = ? AND 項目名 = ?",
                           {value, land, condition, item}) == 0)
                db.execute("INSERT INTO サブテーブル (標準地番号, 行番号, 条件, 項目名, 内容, 格差, 比準格差) "
                           "VALUES (?, 0, ?, ?, ?, 0, 0)",
                           {land, condition, item, value});
            // Keeps the session's copy in step, so a second row with the same land number writes
            // only what differs.
            if (stored) stored->content[i] = value, stored->present[i] = true;
        }
        if (single) db.commitTrans();
    } catch (const std::exception&) {
        if (single && db.inTransaction()) db.rollback();
    }
    if (single) db.close();
}

// Refreshes each numbered row from the price files. With wizard set, the reminder about last
// year's prices, the recalculation per row and the closing questions are left out, but the
// confirmation is still asked.
void SO_OPT_11::Kakaku_ReCalc(bool wizard) {
    if (!KoujiFileExists || !ChousaFileExists) {
        forms::MsgBox("価格時点に対応する価格情報ファイルが不足しています。\nこの機能を使うには、バージョアップが必要です。\n"
                      "処理を中断します。\n",
                      forms::vbInformation);
        return;
    }
    const auto& o = core::openFile();
    const int pref = text::wholeNumber<int>(QvGlobal::LeadingNumber(o.DefaultPrefectureCode)).value_or(0);
    std::string q = "規定県コード：[" + opinion::PrefectureCodeText(o.DefaultPrefectureCode) + ":" + o.DefaultPrefectureName + "]\n" +
                    KoujiYearText + "年の公示・" + ChousaYearText + "年のデータを取得します。\n\n";
    if (!wizard)
        q += "前年の評価書を複写して今年用に修正している場合は、\nこの処理を行う前に、\n"
             "[ツール]－[本年意見価格を前年意見価格へ複写]をしているか確認をしてください。\n\n\n";
    q += "このまま、更新処理を開始しても良いですか？\n\n\n";
    if (forms::MsgBox(q, forms::vbYesNo | forms::vbDefaultButton2 | forms::vbQuestion) != forms::vbYes) return;
    if (locationMode() == 1) {
        forms::MsgBox("設定事項にて、場所的修正が\n場所的修正が「□意見価格より計算」モードになっています。\n\n"
                      "価格は更新されても、意見価格はそのままで、場所的修正が逆算されるので\n"
                      "一時的に「●通常入力」に印をつけてください。\n",
                      forms::vbInformation);
        return;
    }
    const int last = lastDataRow();
    // From here the lookups share this session. Every way out below must reset prices_, or a later
    // single lookup would take the session path.
    prices_ = std::make_unique<PriceSession>();
    try {
        // The price files and the factor store under one lock each for the walk, not one a lookup.
        const dao::ReadScope files;
        for (int r = 1; r <= last; ++r) {
            if (trimmed(2, r).empty()) continue;
            // Kakaku_Get runs in both modes; only the recalculation depends on wizard.
            if (Kakaku_Get(r, text(18, r), pref, text(19, r), c(20, r), c(21, r)) && !wizard) KEISAN(0, r);
        }
        // The store is open only if some row reached it, and its writes are committed before it
        // closes.
        if (prices_->factors.isOpen()) {
            if (prices_->factors.inTransaction()) prices_->factors.commitTrans();
            prices_->factors.close();
        }
    } catch (const std::exception& e) {
        prices_.reset();
        forms::MsgBox("公示地・基準地の価格を更新できません。\n" + forms::errorWords(e), forms::vbExclamation);
        return;
    }
    prices_.reset();
    if (wizard) return;
    if (forms::MsgBox("このまま、②意見価格を本年意見価格へ複写しますか？\n\n\n",
                      forms::vbYesNo | forms::vbDefaultButton2 | forms::vbQuestion) == forms::vbYes)
        zpfMoveIkenHonNen();
    forms::MsgBox("処理は終了しました。", forms::vbInformation);
}

// Creates an empty price file with the table and key that lookups need; an existing file is never
// overwritten.
void SO_OPT_11::Kakaku_File_Create() {
    const std::string path = opinion::YearlyPriceFolder() + "平成21地価調査.MDB";
    if (QvGlobal::FileExists(path)) {
        forms::MsgBox(path + "は既に存在しました。");
        return;
    }
    try {
        dao::Database db = dao::Database::create(path);
        dao::TableDef t;
        t.name = "価格テーブル";
        using dao::DataType;
        t.fields = {dao::FieldDef::of("県ｺｰﾄﾞ", DataType::Double), dao::FieldDef::of("市区町村ｺｰﾄﾞ", DataType::Double),
                    dao::FieldDef::text("宅地番号", 255),          dao::FieldDef::of("区分", DataType::Double),
                    dao::FieldDef::of("番号", DataType::Double),     dao::FieldDef::of("価格", DataType::Double),
                    dao::FieldDef::of("変動率", DataType::Double)};
        dao::IndexDef idx;
        idx.name = "IDX1";
        // 市区町村ｺｰﾄﾞ is not part of the key, so two points may not differ by municipality alone.
        idx.fields = {"県ｺｰﾄﾞ", "宅地番号", "区分", "番号"};
        idx.primary = true;
        t.indexes = {idx};
        db.createTable(t);
        db.close();
    } catch (const std::exception& e) {
        forms::MsgBox(path + "を作成できません。\n" + forms::errorWords(e), forms::vbExclamation);
        return;
    }
    forms::MsgBox(path + "を作成しました。");
}

void SO_OPT_11::LOAD_MST_003() { opinion::ReadPointNameLists(KoujiNumberList, KijunNumberList); }
