/*
 * Runs the database's own integrity check on a read-only connection before a caller writes,
 * answering true to go ahead and false once a box has said why not.
 */
#include "core/db/intact_file.h"

#include <filesystem>
#include <vector>

#include "core/base/paths.h"
#include "core/db/save_failure.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/forms/message_box.h"

namespace KELMAR {

bool CheckFileBeforeWriting(const std::string& path) {
    // A missing file passes, since there is nothing in it to damage.
    if (!QvGlobal::FileExists(path)) return true;
    // A folder at the name is no damaged file to repair: what stands there is said.
    if (QvGlobal::FolderExists(path)) {
        forms::MsgBox(core::FolderInFilesPlaceText(path), forms::vbExclamation);
        return false;
    }
    std::vector<std::string> problems;
    try {
        dao::Database db = dao::Database::open(path, {.readOnly = true});
        problems = db.integrityCheck();
    } catch (const dao::DaoError& e) {
        // A lock says nothing about damage, so the write goes on and meets it itself.
        if (e.number() == dao::err::FileInUse || e.number() == dao::err::Locked) return true;
        // Other open errors become the one problem shown below.
        problems = {e.description()};
    }
    if (problems.empty()) return true;
    forms::MsgBox("「" + std::filesystem::path(path).filename().string() +
                      "」は壊れているため、書き込みませんでした。修復してから、もう一度実行してください。\n" +
                      problems.front(),
                  forms::vbExclamation);
    return false;
}

}  // namespace KELMAR
