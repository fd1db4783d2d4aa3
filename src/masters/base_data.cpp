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

}  // namespace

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
