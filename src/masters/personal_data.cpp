#include "masters/personal_data.h"

#include <cstdio>
#include <filesystem>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "masters/db_access.h"
#include "masters/pick_rows.h"
#include "masters/prefecture_masters.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "platform/profile/ini_file.h"

namespace KELMAR {

namespace {
const char* const kVersion = "20201001";
}

int ClearAppraiserPersonalData(bool onceForThisVersion) {
    const std::string folder = core::folders().CaseMasterFolder;
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        forms::MsgBox("規定県コードが設定されていません！", forms::vbExclamation);
        return 0;
    }
    const double ownPrefecture = masters::leadingNumber(ReadKelmarIni("KenCode", ""));
    const double ownAppraiser = masters::leadingNumber(ReadKelmarIni("HyoukainCode", ""));
    const std::string stamps = masters::joinPath(folder, "QvSystem.ini");
    // The stamps of all prefectures in one write at the end (one flush, not 47): a stop before it
    // only clears the lists again, which changes nothing more.
    profile::IniDocument doc = profile::IniDocument::load(stamps);
    bool stamped = false;
    for (int pref = 1; pref <= 47; ++pref) {
        const std::string file = masters::findFile(masters::prefectureMasterPath(4, pref));
        char section[32];
        std::snprintf(section, sizeof section, "mst_004_%02d", pref);
        // Only a stamp of an older version says a list still holds what that version shipped. A
        // list without one (its folder copied without the stamps, a list the user typed) cannot be
        // told from the user's own, so it is stamped as it stands; so is a prefecture without its
        // list, whose list arriving later is the user's own.
        const std::string stamp = doc.value(section, "Ver").value_or("");
        if (onceForThisVersion && stamp >= kVersion) continue;
        if (file.empty() || (onceForThisVersion && stamp.empty())) {
            stamped = doc.set(section, "Ver", kVersion) || stamped;
            continue;
        }
        auto db = dao::Database::open(file);
        if (pref == ownPrefecture)
            db.execute("UPDATE マスタ SET TEL = '', 住所 = '', 自宅住所 = '', FAX = '' WHERE コード <> ?", {ownAppraiser});
        else
            db.execute("UPDATE マスタ SET TEL = '', 住所 = '', 自宅住所 = '', FAX = ''");
        db.close();
        stamped = doc.set(section, "Ver", kVersion) || stamped;
    }
    // lets go: the masters' version stamps written into their file as it stands: an edit of values
    if (stamped) doc.save(stamps);
    return -1;
}

}  // namespace KELMAR
