#include "masters/commands.h"

#include "masters/ui/KAN_MST1.h"
#include "masters/ui/KAN_MST2.h"
#include "masters/ui/KAN_MST_003.h"
#include "masters/ui/MST_001.h"
#include "masters/ui/SOU_BUN.h"
#include "masters/ui/SO_MST2.h"

namespace masters {

void showPrefectureRegistration() {
    ui::KAN_MST_003 screen;
    screen.Show(true);
    screen.Unload();
}

void showMasterMaintenance(int first) {
    ui::SO_MST2 screen;
    screen.Disp(first);
    screen.Unload();
}

void showAppraiserRegistration() {
    ui::MST_001 screen;
    screen.Show(true);
    screen.Unload();
}

void showPrefectureMasters(int master, double code) {
    ui::KAN_MST1 screen;
    screen.Disp(master, code);
    screen.Unload();
}

void showSentences() {
    ui::SOU_BUN screen;
    screen.Show(true);
    screen.Unload();
}

void showCaseMasters(int row) {
    ui::KAN_MST2 screen;
    screen.Disp(row);
    screen.Unload();
}

}  // namespace masters
