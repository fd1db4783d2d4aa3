#include "caselist/adopted_cases.h"

#include <cstdio>
#include <vector>

#include "caselist/case_list.h"
#include "caselist/list_support.h"
#include "cases/case_state.h"
#include "cases/case_kinds.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/common/kelmar_codes.h"
#include "core/db/kelmar_db.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"

namespace caselist {
namespace {

struct Slot {
    int text, number;
    const char* cls = nullptr;  // card kinds: 公示地 / 基準地, matched against column 4
};
struct Page {
    const char* file;
    int method;  // 0: any; 1 or 2: 主テーブル.算定方法 must equal it
    std::vector<Slot> slots;
};

const std::vector<Slot> kFive = {{1, 1}, {4, 13}, {7, 25}, {10, 37}, {13, 49}};
const std::vector<Slot> kThree = {{1, 1}, {4, 12}, {7, 23}};
const std::vector<Slot> kCards = {{1, 1, "公示地"}, {19, 26, "基準地"}};

bool ticked(const forms::Grid& g, int row) {
    const std::string t = g.GetText(1, row);
    return t == "1" || t == "True" || t == "-1";
}

// Ticks the first list row of the key; true when it was not ticked yet.
bool tick(forms::Grid& g, const std::string& name, double number, const char* cls) {
    for (int r = 1; r <= g.MaxRows(); ++r) {
        if (g.GetText(2, r) != name || leadingNumber(g.GetText(3, r)) != number) continue;
        if (cls && g.GetText(4, r) != cls) continue;
        if (ticked(g, r)) return false;
        g.SetText(1, r, g.cellType(1, r) == forms::CellTypeCheckBox ? "1" : "True");
        return true;
    }
    return false;
}

// The page query: every slot of the page, one select each, joined by UNION. Only fixed numbers
// enter the text.
std::string pageQuery(const Page& p) {
    std::string sql;
    for (const Slot& s : p.slots) {
        if (!sql.empty()) sql += " UNION ";
        char buf[640];
        const std::string cls = s.cls ? std::string(", '") + s.cls + "' AS 公基区分" : std::string(", '' AS 公基区分");
        if (p.method) {
            std::snprintf(buf, sizeof buf,
                          "SELECT 文字テーブル.標準地番号, 文字テーブル.値 AS 管理番号1, 実数テーブル.値 AS 管理番号2%s "
                          "FROM (主テーブル LEFT JOIN 文字テーブル ON 主テーブル.標準地番号 = 文字テーブル.標準地番号) "
                          "LEFT JOIN 実数テーブル ON 主テーブル.標準地番号 = 実数テーブル.標準地番号 "
                          "WHERE 主テーブル.算定方法 = %d AND 文字テーブル.頁番号 = 1 AND 文字テーブル.値番号 = %d "
                          "AND 実数テーブル.頁番号 = 1 AND 実数テーブル.値番号 = %d",
                          cls.c_str(), p.method, s.text, s.number);
        } else {
            std::snprintf(buf, sizeof buf,
                          "SELECT 文字テーブル.標準地番号, 文字テーブル.値 AS 管理番号1, 実数テーブル.値 AS 管理番号2%s "
                          "FROM 文字テーブル LEFT JOIN 実数テーブル ON 文字テーブル.標準地番号 = 実数テーブル.標準地番号 "
                          "WHERE 文字テーブル.頁番号 = 1 AND 文字テーブル.値番号 = %d "
                          "AND 実数テーブル.頁番号 = 1 AND 実数テーブル.値番号 = %d",
                          cls.c_str(), s.text, s.number);
        }
        sql += buf;
    }
    return sql + " ORDER BY 管理番号1, 管理番号2";
}

struct Registry {
    dao::Database db;
    dao::Recordset rs;
    bool open(const std::string& folder) {
        const std::string path = folder + "SO_02.MDB";
        if (!QvGlobal::FileExists(path) || !KELMAR::OpenDatabase(db, path)) return false;
        rs = db.openTable("主テーブル", "IDX1");
        return true;
    }
    bool registered(const dao::Variant& land) {
        rs.Seek("=", {land});
        return !rs.NoMatch();
    }
    ~Registry() {
        rs.Close();
        KELMAR::CloseDatabase(db);
    }
};

// Each adopted key of the pages, registered lands only: fn(name, number, class).
template <class Fn>
void forEachAdopted(Registry& reg, const std::string& folder, const std::vector<Page>& pages, Fn fn) {
    for (const Page& p : pages) {
        const std::string path = folder + p.file;
        if (!QvGlobal::FileExists(path)) continue;
        dao::Database db;
        if (!KELMAR::OpenDatabase(db, path)) continue;
        struct Close {
            dao::Database& db;
            ~Close() { KELMAR::CloseDatabase(db); }
        } closer{db};
        auto rs = db.openRecordset(pageQuery(p));
        for (; !rs.Eof(); rs.MoveNext()) {
            if (!reg.registered(rs[0].value())) continue;
            fn(textOf(rs[1].value()), numberOf(rs[2].value()), textOf(rs[3].value()));
        }
    }
}

int markPages(forms::Grid& grid, const std::string& folder, const std::vector<Page>& pages) {
    Registry reg;
    if (!reg.open(folder)) return 0;
    int count = 0;
    forEachAdopted(reg, folder, pages, [&](const std::string& name, double number, const std::string& cls) {
        if (tick(grid, name, number, cls.empty() ? nullptr : cls.c_str())) ++count;
    });
    return count;
}

std::vector<Page> income(const char* a, const char* b, int method, Slot slot) {
    return {{a, method, {slot}}, {b, method, {slot}}};
}

}  // namespace
}  // namespace caselist

namespace Sou_jirei {

using namespace caselist;

int MarkAdoptedT01(forms::Grid& g, const std::string& f) {
    return markPages(g, f, {{"SO_03.MDB", 0, kFive}, {"SO_11.MDB", 0, kThree}});
}
int MarkAdoptedT02(forms::Grid& g, const std::string& f) {
    return markPages(g, f, {{"SO_17.MDB", 0, kFive}, {"SO_26.MDB", 0, kThree}});
}
int MarkAdoptedT03(forms::Grid& g, const std::string& f) {
    return markPages(g, f, {{"SO_33.MDB", 0, kThree}, {"SO_34.MDB", 0, kThree}});
}
int MarkAdoptedQvS01(forms::Grid& g, const std::string& f) {
    if (listState().JireiDaikiboKbn == 1) return markPages(g, f, income("SO_18.MDB", "SO_27.MDB", 1, {1, 1}));
    return markPages(g, f, income("SO_04.MDB", "SO_12.MDB", 1, {1, 1}));
}
int MarkAdoptedS01(forms::Grid& g, const std::string& f) {
    return markPages(g, f, income("SO_04.MDB", "SO_12.MDB", 1, {1, 1}));
}
int MarkAdoptedS02(forms::Grid& g, const std::string& f) {
    return markPages(g, f, income("SO_04.MDB", "SO_12.MDB", 2, {2, 10}));
}
int MarkAdoptedS03(forms::Grid& g, const std::string& f) {
    return markPages(g, f, income("SO_18.MDB", "SO_27.MDB", 1, {1, 1}));
}
int MarkAdoptedS04(forms::Grid& g, const std::string& f) {
    return markPages(g, f, {{"SO_18.MDB", 2, {{2, 10}}}, {"SO_27.MDB", 2, {{1, 1}}}});
}
int MarkAdoptedZ01(forms::Grid& g, const std::string& f) { return markPages(g, f, {{"SO_05.MDB", 1, {{1, 1}}}}); }
int MarkAdoptedK01(forms::Grid& g, const std::string& f) { return markPages(g, f, {{"SO_07.MDB", 0, kCards}}); }
int MarkAdoptedK02(forms::Grid& g, const std::string& f) { return markPages(g, f, {{"SO_07.MDB", 0, kCards}}); }
int MarkAdoptedK03(forms::Grid& g, const std::string& f) { return markPages(g, f, {{"SO_21.MDB", 0, kCards}}); }
int MarkAdoptedK04(forms::Grid& g, const std::string& f) { return markPages(g, f, {{"SO_37.MDB", 0, kCards}}); }

int MarkAdoptedS05(forms::Grid& g, const std::string& f) {
    const int kbn = listState().JireiDaikiboKbn;
    if (kbn != 0 && kbn != 1) return 0;
    Registry reg;
    if (!reg.open(f)) return 0;
    const std::string direct = f + "Qv_SO_S01.MDB";
    if (!QvGlobal::FileExists(direct)) return 0;
    dao::Database ddb;
    if (!KELMAR::OpenDatabase(ddb, direct)) return 0;
    struct Close {
        dao::Database& db;
        ~Close() { KELMAR::CloseDatabase(db); }
    } closer{ddb};
    std::string sql;
    const int values[] = {0, 14, 28};
    const char* const digit[] = {"１", "２", "３"};
    for (int i = 1; i <= 3; ++i) {
        if (!sql.empty()) sql += " UNION ";
        const std::string fld = std::string("直接法１.㎡管理番号") + digit[i - 1];
        sql += "SELECT " + fld + " AS 管理番号1, 直接法２.値 AS 管理番号2 FROM 直接法１ INNER JOIN 直接法２ ON "
               "(直接法１.管理２ = 直接法２.管理２) AND (直接法１.管理１ = 直接法２.管理１) WHERE 直接法２.頁番号 = 2 "
               "AND 直接法２.値番号 = " + std::to_string(values[i - 1]) + " AND " + fld + " <> '' AND 直接法２.値 <> 0 "
               "AND 直接法１.管理１ = ? AND 直接法１.管理２ = ?";
    }
    int count = 0;
    const std::vector<Page> pages = {{kbn == 0 ? "SO_04.MDB" : "SO_18.MDB", 1, {{1, 1}}}};
    forEachAdopted(reg, f, pages, [&](const std::string& name, double number, const std::string&) {
        auto rs = ddb.openRecordset(sql, {name, number, name, number, name, number});
        for (; !rs.Eof(); rs.MoveNext())
            if (tick(g, textOf(rs[0].value()), numberOf(rs[1].value()), nullptr)) ++count;
    });
    return count;
}

namespace {

void showCount(int count) {
    forms::MsgBox(count > 0 ? std::to_string(count) + "件の該当しました。" : std::string("該当事例はありません。"),
                  forms::vbInformation);
}

void untickAll(forms::Grid& g) {
    for (int r = 1; r <= g.MaxRows(); ++r) g.SetText(1, r, g.cellType(1, r) == forms::CellTypeCheckBox ? "0" : "False");
}

}  // namespace

void MarkAdoptedJirei(const std::string& kind, forms::Grid& grid, const std::string& folder, int daikiboKbn) {
    listState().JireiDaikiboKbn = daikiboKbn;
    int count = 0;
    if (grid.MaxRows() > 0) {
        untickAll(grid);
        std::string dir = folder;
        if (dir.empty()) {
            dir = core::folders().ValuationRootFolder;
            if (!dir.empty() && dir.back() != '/') dir += '/';
            char num[16];
            std::snprintf(num, sizeof num, "%04d", static_cast<int>(core::openFile().CurrentFileNumber));
            dir += num;
        }
        if (dir.empty() || dir.back() != '/') dir += '/';
        using Fn = int (*)(forms::Grid&, const std::string&);
        static const std::pair<const char*, Fn> routines[] = {
            {"取引事例(一般の標準地)", &MarkAdoptedT01},
            {"取引事例(大規模工場用地)", &MarkAdoptedT02},
            {"取引事例(ゴルフ場用地)", &MarkAdoptedT03},
            {"(新書式)純収益算定・直接法", &MarkAdoptedQvS01},
            {"(一般)純収益算定・直接法", &MarkAdoptedS01},
            {"(一般)収益事例マスタ(間接法)", &MarkAdoptedS02},
            {"(大規模工業用地)純収益算定・直接法", &MarkAdoptedS03},
            {"(大規模工場用地)収益事例マスタ(間接法)", &MarkAdoptedS04},
            {"造成", &MarkAdoptedZ01},
            {"賃貸", &MarkAdoptedS05},
            {"(一般)公示地・基準地カード(住宅地・商業地)", &MarkAdoptedK01},
            {"(一般)公示地・基準地カード(工業地)", &MarkAdoptedK02},
            {"(大規模工業用地)公示地・基準地カード", &MarkAdoptedK03},
            {"(ゴルフ場用地)公示地・基準地カード", &MarkAdoptedK04},
        };
        for (const auto& [label, fn] : routines)
            if (kind == label) count = fn(grid, dir);
    }
    showCount(count);
    grid.Refresh();
}

void MarkJireiByTochiShubetsu(const std::string& dbPath, const std::string& kind, forms::Grid& grid) {
    int count = 0;
    if (grid.MaxRows() > 0) {
        untickAll(grid);
        Sou_jirei::SetJireiTables(kind);
        if (!QvGlobal::FileExists(dbPath)) return;
        const auto& t = cases::caseState().JireiTableNames;
        const int index = kind == "賃貸" ? 12 : 8;
        dao::Database db;
        if (!KELMAR::OpenDatabase(db, dbPath)) return;
        struct Close {
            dao::Database& db;
            ~Close() { KELMAR::CloseDatabase(db); }
        } closer{db};
        auto main = db.openTable(t[1], "IDX1");
        auto codes = db.openTable(t[3], "IDX1");
        for (main.MoveFirst(); !main.Eof(); main.MoveNext()) {
            const std::string name = textOf(main["管理１"].value());
            const double number = numberOf(main["管理２"].value());
            std::string code;
            codes.Seek("=", {name, number, 1, index});
            if (!codes.NoMatch()) code = textOf(codes["値"].value());
            if (trimBlanks(textOf(main["土地の種別"].value())).empty()) code.clear();
            if (KELMAR::CheckLandKindCode(code, kind) != 0 && tick(grid, name, number, nullptr)) ++count;
        }
    }
    showCount(count);
    grid.Refresh();
}

}  // namespace Sou_jirei
