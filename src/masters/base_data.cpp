#include "masters/base_data.h"

#include "core/base/context.h"
#include "core/common/cls_date.h"
#include "masters/db_access.h"
#include "masters/general_masters.h"
#include "masters/master_catalogue.h"
#include "masters/prefecture_masters.h"
#include "platform/dao/database.h"

namespace masters {

namespace {

struct NameList {
    std::vector<std::string> names;
    void AddItem(std::string name) { names.push_back(std::move(name)); }
};

// The folders the masters' own routines write to, pointed at the base-data folders meanwhile.
class FolderSwap {
public:
    FolderSwap(const std::string& master, const std::string& caseMaster) : saved_(core::folders()) {
        core::folders().MasterFolder = master;
        core::folders().CaseMasterFolder = caseMaster;
    }
    ~FolderSwap() {
        core::folders().MasterFolder = saved_.MasterFolder;
        core::folders().CaseMasterFolder = saved_.CaseMasterFolder;
    }

private:
    core::Folders saved_;
};

// The words that the cards store in these fields and that the exchange formats read back: the
// base copies of their masters offer them, in this order. Masters not listed start empty (their
// words are places, names and the user's own wording).
struct BaseWords {
    int master;
    std::vector<std::string> words;
};

const std::vector<BaseWords>& baseWordTable() {
    static const std::vector<BaseWords> table{
        {4, {"有", "無"}},                                        // 有無 (舗装, 上下水道, ガス, 嫌悪施設, 高度制限)
        {7, {"良", "普通", "劣"}},                                // 道路の系統・連続性
        {26, {"角地", "準角地", "二方路地", "三方路地", "四方路地", "中間画地", "無道路地"}},  // 接面関係
        {54, {"買進み", "売急ぎ", "事情なし"}},                   // 事情補正
        {55, {"高い", "低い"}},                                   // 事情補正の程度
        {59, {"ｍ", "ｋｍ"}},                                     // 距離単位
        {64, {"整形地", "正方形", "長方形", "台形", "三角地", "やや不整形", "相当不整形", "不整形", "袋地等"}},  // 形状
        {81, {"市街化", "調整", "非線引", "都計外"}},             // 区域区分
        {90, {"１低専", "２低専", "１中専", "２中専", "１住居", "２住居", "準住居", "田園住", "近商", "商業",
              "準工業", "工業", "工専", "指定無"}},                // 用途地域（取引事例カード）
        {91, {"防火", "準防火", "無"}},                           // 防火規制
        {136, {"住宅地 (優良)", "住宅地 (標準)", "住宅地 (混在)", "住宅地 (農家集落)", "商業地 (高度)",
               "商業地 (準高度)", "商業地 (普通)", "商業地 (近隣)", "商業地 (路線)", "工業地 (大工場)",
               "工業地 (中小工場)"}},                              // 土地の種別(H28)
    };
    return table;
}

}  // namespace

std::vector<std::string> baseWordsOf(int master) {
    for (const auto& b : baseWordTable())
        if (b.master == master) return b.words;
    return {};
}

std::vector<std::string> eraNames() {
    NameList list;
    core::ClsDate().Cbo_Mst_Set(list);
    return list.names;
}

void writeMasterBaseCopies(const std::string& kihon) {
    FolderSwap swap(joinPath(kihon, "Mst"), joinPath(kihon, "MST_KAN"));
    const std::vector<std::string> eras = eraNames();
    const core::ClsDate calendar;

    for (int n = 2; n <= kMasterCount; ++n) ensureGeneralMaster(n);
    writeLinedMaster(2, eras);
    for (const auto& b : baseWordTable()) writeLinedMaster(b.master, b.words);

    const std::string eraMaster = ensurePrefectureMaster(1);
    {
        auto db = openMasterDatabase(eraMaster);
        auto rs = db.openTable("マスタ", "IDX1");
        db.beginTrans();
        for (std::size_t i = 0; i < eras.size(); ++i) {
            const double row = static_cast<double>(i + 1);
            rs.Seek("=", {row});
            if (rs.NoMatch()) rs.AddNew();
            else rs.Edit();
            rs["行番号"] = row;
            // The Western year before the era's first year: era year + code = Western year.
            rs["コード"] = static_cast<double>(calendar.EraStartDate(eras[i]) / 10000 - 1);
            rs["内容"] = eras[i];
            rs.Update();
        }
        db.commitTrans();
    }
    seedPrefectureMaster();
}

}  // namespace masters
