// Entry points of the case exchange and restore dialogs that the case cards open: the case-data
// exchange wizard KAN_WizCRD and the restores SO_TXT_REST_Zip (the program's own case archives)
// and SO_KAN_REST_Zip (the appraisal product's files). None is built yet: each Available() is
// false, the commands that open them stay disabled, and the calls refuse with an error rather than
// pretend a result.
#pragma once

#include <string>

namespace KAN_WizCRD {

bool Available();
// The wizard for the card's kind: card form name, kind label, 大規模区分, source (1 files, 4 公示,
// 5 調査).
void Disp(const std::string& cardName, const std::string& kindLabel, int daikiboKbn, int source);

}  // namespace KAN_WizCRD

namespace SO_TXT_REST_Zip {

bool Available();
// The case archive restore: large-factory flag, mode 0 file restore, 1 zip restore. Reads
// CurrentSheetName for the card it restores into.
void Disp(int largeFactory, int mode);

}  // namespace SO_TXT_REST_Zip

namespace SO_KAN_REST_Zip {

bool Available();
// The restore from the appraisal product for a transaction card: mode 0 file, 1 zip.
void Disp(const std::string& cardName, int mode);

}  // namespace SO_KAN_REST_Zip
