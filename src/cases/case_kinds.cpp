#include "cases/case_kinds.h"

#include <cstring>
#include <optional>
#include <utility>

#include "cases/case_state.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/message_box.h"
#include "store/creator.h"

namespace cases {

namespace {

constexpr KindFamily KV = KindFamily::KeyValue;
constexpr KindFamily OLD = KindFamily::OldIncome;
constexpr KindFamily FLAT = KindFamily::Flat;

}  // namespace

const std::vector<JireiKindInfo>& jireiKinds() {
    static const std::vector<JireiKindInfo> kinds = {
        {kKindT01, "SO_T01.MDB", {"主テーブル", "文字テーブル", "実数テーブル", "メモテーブル"}, KV, true},
        {kKindT02, "SO_T02.MDB", {"主テーブル", "文字テーブル", "実数テーブル", "メモテーブル"}, KV, true},
        {kKindT03, "SO_T03.MDB", {"主テーブル", "文字テーブル", "実数テーブル", "メモテーブル"}, KV, true},
        {"(一般)純収益算定・直接法", "SO_S01.MDB", {"主テーブル", "文字テーブル", "実数テーブル", ""}, OLD, true},
        {"(一般)収益事例マスタ(間接法)", "SO_S02.MDB", {"主テーブル", "文字テーブル", "実数テーブル", ""}, OLD, true},
        {"(大規模工業用地)純収益算定・直接法", "SO_S03.MDB", {"主テーブル", "文字テーブル", "実数テーブル", ""}, OLD,
         true},
        {"(大規模工場用地)収益事例マスタ(間接法)", "SO_S04.MDB", {"主テーブル", "文字テーブル", "実数テーブル", ""},
         OLD, true},
        {"賃貸", "SO_S05.MDB", {"賃貸事例１", "賃貸事例２", "賃貸事例３", ""}, FLAT, true},
        {"賃貸事例(公示)", "KO_S05.MDB", {"賃貸事例１", "賃貸事例２", "賃貸事例３", ""}, FLAT, true},
        {"賃貸事例(調査)", "CO_S05.MDB", {"賃貸事例１", "賃貸事例２", "賃貸事例３", ""}, FLAT, true},
        {"(一般)公示地・基準地カード(住宅地・商業地)", "SO_K01.MDB", {"主テーブル", "文字テーブル", "実数テーブル", ""},
         KV, true},
        {"(一般)公示地・基準地カード(工業地)", "SO_K02.MDB", {"主テーブル", "文字テーブル", "実数テーブル", ""}, KV,
         true},
        {"(大規模工業用地)公示地・基準地カード", "SO_K03.MDB", {"主テーブル", "文字テーブル", "実数テーブル", ""}, KV,
         true},
        {"(ゴルフ場用地)公示地・基準地カード", "SO_K04.MDB", {"主テーブル", "文字テーブル", "実数テーブル", ""}, KV,
         true},
        {"取引事例(公示)", "KO_T01.MDB", {"取引宅地１", "取引宅地２", "取引宅地３", "取引宅地補正"}, FLAT, true},
        {"取引事例(調査)", "CO_T01.MDB", {"取引宅地１", "取引宅地２", "取引宅地３", "取引宅地補正"}, FLAT, true},
        {"(新書式)純収益算定・直接法", "Qv_SO_S01.MDB", {"直接法１", "直接法２", "直接法３", ""}, FLAT, false},
        {"直接法(公示)", "KO_S01.MDB", {"直接法１", "直接法２", "直接法３", ""}, FLAT, false},
        {"直接法(調査)", "CO_S01.MDB", {"直接法１", "直接法２", "直接法３", ""}, FLAT, false},
        {"造成", "Qv_SO_Z01.MDB", {"造成１", "造成２", "造成３", "造成補正"}, FLAT, true},
        {"造成事例(公示)", "KO_Z01.MDB", {"造成１", "造成２", "造成３", "造成補正"}, FLAT, true},
        {"造成事例(調査)", "CO_Z01.MDB", {"造成１", "造成２", "造成３", "造成補正"}, FLAT, true},
    };
    return kinds;
}

const JireiKindInfo* findJireiKind(const std::string& label) {
    for (const auto& k : jireiKinds())
        if (label == k.label) return &k;
    return nullptr;
}

std::string CardDatabaseFile(const std::string& formName) {
    static const char* const cards[][2] = {
        {"SO_T01_1", "SO_T01.MDB"}, {"SO_T02_1", "SO_T02.MDB"}, {"SO_T03_1", "SO_T03.MDB"},
        {"SO_K01_1", "SO_K01.MDB"}, {"SO_K02_1", "SO_K02.MDB"}, {"SO_K03_1", "SO_K03.MDB"},
        {"SO_K04_1", "SO_K04.MDB"},
    };
    for (const auto& c : cards)
        if (formName == c[0]) return c[1];
    return {};
}

}  // namespace cases

namespace Sou_jirei {

std::string GetYearDataPath() { return store::valuationFileFolder(); }

std::string GetSoFilePath(const std::string& fileName) {
    if (fileName.empty()) return {};
    return GetYearDataPath() + "/SO_" + fileName;
}

std::string GetJireiFileName(const std::string& kind) {
    const auto* k = cases::findJireiKind(kind);
    return k ? k->file : std::string();
}

void SetJireiTables(const std::string& kind) {
    auto& st = cases::caseState();
    st.SearchColumnFirst = 1;
    st.SearchColumnLast = 5;
    const auto* k = cases::findJireiKind(kind);
    if (!k) return;
    for (int i = 0; i < 3; ++i) st.JireiTableNames[i + 1] = k->tables[i];
    if (k->setsTable4) st.JireiTableNames[4] = k->tables[3];
}

std::string GetJireiTableName(const std::string& kind, int tableNumber) {
    SetJireiTables(kind);
    if (tableNumber < 1 || tableNumber > 4) return {};
    return cases::caseState().JireiTableNames[tableNumber];
}

int GetTorihikiKindNo(const std::string& kind) {
    if (kind == cases::kKindT01) return 11;
    if (kind == cases::kKindT02) return 12;
    if (kind == cases::kKindT03) return 13;
    return 0;
}

void StepCardCase(forms::Form& card, std::string& caseName, double& caseNumber, const std::string& direction) {
    auto& path = core::openFile().CurrentMdbPath;
    path.clear();
    const std::string file = cases::CardDatabaseFile(card.name());
    if (!file.empty()) path = GetYearDataPath() + "/" + file;
    if (!QvGlobal::FileExists(path)) {
        forms::MsgBox("ファイルが存在しません。", forms::vbExclamation | forms::vbOKOnly);
        return;
    }
    const bool back = direction == "LOAD_BACK";
    if (!back && direction != "Load_Next") return;

    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    struct Closer {
        dao::Database& db;
        ~Closer() { KELMAR::CloseDatabase(db); }
    } closer{db};

    // Index order of IDX1 (管理名 in the file's collation, then 管理番号), one row looked up per step.
    auto one = [&](const std::string& where, const char* order, const std::vector<dao::Variant>& params) {
        auto rs = db.openRecordset("SELECT 管理名, 管理番号 FROM 主テーブル" + where + " ORDER BY 管理名 " + order +
                                       ", 管理番号 " + order + " LIMIT 1",
                                   params);
        std::optional<std::pair<std::string, double>> row;
        if (!rs.Eof()) row.emplace(rs[0].toText(), rs[1].toDouble());
        return row;
    };
    const std::vector<dao::Variant> key{caseName, caseNumber};
    std::optional<std::pair<std::string, double>> found;
    if (!one(" WHERE 管理名 = ?1 AND 管理番号 = ?2", "", key)) {
        const bool last = !back && !cases::IsNoKey(caseName, caseNumber);
        found = one("", last ? "DESC" : "", {});
        if (!found) return;  // an empty file: the key boxes stay as they are
    } else if (back) {
        found = one(" WHERE (管理名, 管理番号) < (?1, ?2)", "DESC", key);
        if (!found) forms::MsgBox("最初のデータです。", forms::vbInformation | forms::vbOKOnly);
    } else {
        found = one(" WHERE (管理名, 管理番号) > (?1, ?2)", "", key);
        if (!found) forms::MsgBox("最後のデータです。", forms::vbInformation | forms::vbOKOnly);
    }
    if (found) {
        caseName = found->first;
        caseNumber = found->second;
    }
    if (auto* t = dynamic_cast<forms::TextBox*>(card.find("ImT1", 0))) t->setText(caseName);
    if (auto* n = dynamic_cast<forms::NumberBox*>(card.find("ImN1", 0))) n->setValue(caseNumber);
}

}  // namespace Sou_jirei
