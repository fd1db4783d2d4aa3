// SO_MST2 (マスタメンテナンス): edits the general masters 2 to 136. The left grid lists the
// master catalogue; the right side shows the master chosen there: a lined master as editable
// lines, a free-text or reading master as a ticked list with entry boxes for a new text and
// its reading.
#pragma once

#include <string>
#include <vector>

#include "masters/ui/reading_proposal.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace masters::ui {

class SO_MST2 : public forms::Form {
public:
    SO_MST2();

    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::Panel SSPanel1{*this, "SSPanel1"};
    forms::Panel SSPanel2{*this, "SSPanel2"};
    forms::Grid vaSpread1{*this, "vaSpread1"};
    forms::Grid vaSpread2{*this, "vaSpread2"};
    forms::TextBox ImText1{*this, "ImText1"};
    forms::TextBox ImText2{*this, "ImText2"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};

    // Shows the screen modally with master N first (0: master 2).
    void Disp(int N);

    int SO_MST2_init(int N);
    // False when master N cannot be read (after its message): the screen still shows, and is
    // bound to, the master it showed.
    bool SO_MST2_get(int N, bool bKihon);
    // False when nothing was stored (a text the master refuses, after its message).
    bool SO_MST2_put(int N, const std::string& text, const std::string& reading, bool bLoad);
    void SO_MST2_del(int N);
    void SO_MST2_sp_init(int mstlen, int LineLen, int readingFlag);

    // The master on show: the one its lines are saved into (the catalogue's row before the first).
    int currentMaster() const { return bound_ ? bound_ : vaSpread1.ActiveRow(); }
    // The master on show against the catalogue's row and the file the caption names.
    std::optional<RecordOnScreen> recordOnScreen() const override;

private:
    void buildLayout();
    void onCommand(const std::string& id);
    void readingCommand();
    void tickAll(bool on);
    void firstActivation();
    // The master on show saved as the user leaves it: only what the user changed (a lined
    // master's lines that differ from its file, an entry text other than the screen put there).
    bool saveOnLeaving();
    void entryShown();

    int first_ = 0;
    bool activated_ = false;
    int bound_ = 0;                         // the master the right side shows
    std::vector<std::string> storedLines_;  // a lined master's lines as its file holds them
    std::string shownText_, shownReading_;  // what the screen itself put into the entry boxes
    int rangeStart_ = 0;
    int rangeEnd_ = 0;
    ReadingProposal readings_{ImText1, ImText2};
};

}  // namespace masters::ui
