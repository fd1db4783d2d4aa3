// The check-sheet tab of the print screen (its 24 items over print::CheckSheetTab: the answers of
// every listed land, and a remark per check item kept in the registry as SO_02 メモ(1, n)) and the
// check list S-5 printed from them.
#include <iterator>
#include <map>

#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "output/frm_msg_list.h"
#include "platform/forms/message_box.h"
#include "print/checks/page_checks.h"
#include "print/checks/page_status.h"
#include "print/general/SO_PRN_01.h"
#include "print/general/check_sheet.h"
#include "store/registry.h"

namespace print {

namespace {
CheckSheetAnswers pageStatusOf(const std::string& standardLandNumber) {
    SO_KEISAN::SetPageStatusIppan(standardLandNumber);
    return SO_KEISAN::PageStatusIppan;
}
CheckSheetAnswerSource& answerSource() {
    static CheckSheetAnswerSource source = pageStatusOf;
    return source;
}
}  // namespace

void SetCheckSheetAnswerSource(CheckSheetAnswerSource source) {
    answerSource() = source ? std::move(source) : CheckSheetAnswerSource(pageStatusOf);
}
CheckSheetAnswers CheckSheetAnswersOf(const std::string& standardLandNumber) { return answerSource()(standardLandNumber); }

}  // namespace print

// S-5: the answers as Yes/No marks (items 14-24 struck through where they do not apply) and the
// remarks, on two pages.
int SO_PRN_01::PRN_S_5(const std::string& number, int duplex, bool) {
    return printCheckList(config().checkSheets, number, duplex);
}
