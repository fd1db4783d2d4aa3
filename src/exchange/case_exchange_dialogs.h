// Entry points of the case exchange and restore dialogs that the case cards open: the case-data
// exchange wizard KAN_WizCRD and the restores SO_TXT_REST_Zip (the program's own case archives),
// SO_TXT_REST (a folder of older backup texts) and SO_KAN_REST_Zip (the appraisal product's
// files). The restores of this program's own backups live above the cards (exchange/backup) and
// register themselves at start. A dialog a program does not register (a test that links only the
// cards) answers Available() false, the commands that open it stay disabled, and the call refuses
// with an error rather than pretend a result.
#pragma once

#include <functional>
#include <string>

namespace KAN_WizCRD {

bool Available();
// The wizard for the card's kind: card form name, kind label, 大規模区分, source (1 files, 4 公示,
// 5 調査).
void Disp(const std::string& cardName, const std::string& kindLabel, int daikiboKbn, int source);

using DispRoutine = std::function<void(const std::string& cardName, const std::string& kindLabel, int daikiboKbn, int source)>;
void RegisterDialog(DispRoutine disp);

}  // namespace KAN_WizCRD

namespace SO_TXT_REST_Zip {

bool Available();
// True when the dialog restores the kind of that screen ("SO_T01_1", "Qv_SO_S05", "SO_HJN_1" ...).
bool Available(const std::string& screen);
// The case archive restore: large-factory flag, mode 0 file restore, 1 zip restore. Reads
// CurrentSheetName for the card it restores into.
void Disp(int largeFactory, int mode);

using DispRoutine = std::function<void(int largeFactory, int mode)>;
using ScreenCheck = std::function<bool(const std::string& screen)>;
void RegisterDialog(DispRoutine disp, ScreenCheck restoresScreen);

}  // namespace SO_TXT_REST_Zip

namespace SO_TXT_REST {

bool Available();
// The restore from a folder holding the backup text (the table editors' 旧形式ﾌｧｲﾙ復元).
void Disp(int largeFactory, int mode);

using DispRoutine = std::function<void(int largeFactory, int mode)>;
void RegisterDialog(DispRoutine disp);

}  // namespace SO_TXT_REST

namespace SO_KAN_REST_Zip {

bool Available();
// The restore from the appraisal product for a transaction or the rental card: mode 0 file, 1 zip.
void Disp(const std::string& cardName, int mode);

using DispRoutine = std::function<void(const std::string& cardName, int mode)>;
void RegisterDialog(DispRoutine disp);

}  // namespace SO_KAN_REST_Zip
