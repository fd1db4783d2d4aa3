// SO_MDI: the main window, the frame "Merovin" inside which every screen opens. This class is the
// frame's behaviour (placement, the file list, the connection and update checks, the closing
// question); the window itself is the program's, reached through MdiFrame (a QMainWindow with an
// MDI area in main.cpp, a plain object in tests). It wires the file list: "ID_終了" closes the
// frame through the closing question, as does the list's own close box; an opened file brings up
// the main menu.
//
// "Connect.ini" in the program folder, section "接続確認", key "接続": "1" asks before the next
// connection check (the previous one failed or was declined), anything else checks at once.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/window_pos.h"

namespace forms {
class Control;
class Form;
}
namespace MduMAStartup {
class UpdateCheck;
}
class SO_FILE;
class SO_MENU1;
class SSConnect;

// The frame window as SO_MDI drives it. Geometry in twips.
class MdiFrame {
public:
    virtual ~MdiFrame() = default;
    // Where the window is now, its state (0 normal, 1 minimised, 2 maximised) and whether it is sizable.
    virtual MduWnd::FormPlace place() const = 0;
    virtual void showMaximized() = 0;
    virtual void showAt(const profile::WindowRect& rect) = 0;
    // Ends the program's window: called once the closing was confirmed and every form unloaded.
    virtual void closeFrame() = 0;
};

class SO_MDI {
public:
    static constexpr const char* kName = "SO_MDI";

    explicit SO_MDI(MdiFrame& frame);
    ~SO_MDI();
    SO_MDI(const SO_MDI&) = delete;
    SO_MDI& operator=(const SO_MDI&) = delete;

    // 1 = run the connection check, 0 = skip it (the answer of FrmConnect).
    int intSelect = 1;

    // -1: open maximised without the saved position (Shift held at start-up); 0: normal.
    // Shows the file list, then runs the connection and update checks: from the event loop, once
    // the list takes input, and the list stays usable while the check waits for the network.
    // Their questions come in their order, after the list.
    void Disp(int maximise);

    // The closing question; sets cancel when the user declines, or (said instead of the question)
    // when a shown window holds a typed text it cannot keep, which would keep it open.
    void owari(bool& cancel, int unloadMode);
    // A request to close the frame (mode 0 the close box, 1 code such as the list's "ID_終了"):
    // saves the position, asks, and on Yes unloads every form and closes the frame. True when closed.
    bool RequestClose(int unloadMode);
    bool isClosed() const { return closed_; }
    // True when Disp ended the program at once: another instance holds the valuation files.
    bool startRefused() const { return startRefused_; }
    // True while the connection check runs. Closing during Disp's check ends it (its answer no
    // longer matters; "接続" stays "1", so the next start asks first); closing during the
    // ConnectionCheck called on its own waits until it has ended.
    bool isChecking() const { return checking_; }
    // The notice shown while the check runs (nullptr before the first check).
    const SSConnect* connectPanel() const { return panel_.get(); }

    SO_FILE& fileList();
    // After a file was opened the main menu takes the list's place; closing the menu brings a new
    // list back. The menu of the last opened file (nullptr before the first).
    void OpenMenu();
    SO_MENU1* menu() const { return menu_.get(); }
    // Forms opened inside the frame that must be unloaded when it closes (before the file list).
    void addChild(forms::Form& form);
    void removeChild(forms::Form& form);

    // Saves the frame's position in "WindowPos.ini".
    void SaveWindowPos();
    // The connection check of Disp (steps 2 to 7), callable on its own: returns when it has ended.
    void ConnectionCheck();
    static std::string ConnectIniPath();

private:
    void placeFrame(int maximise);
    void setPanelVisible(bool on);
    // The check's halves: the question and the request (false when declined), and what follows
    // the reply. awaitCheck looks for the reply from the event loop.
    bool beginCheck();
    void awaitCheck();
    void endCheck();

    MdiFrame& frame_;
    // The field whose held typing stopped the close (owari), given the focus back.
    forms::Control* heldIn_ = nullptr;
    std::unique_ptr<SO_FILE> fileList_;
    std::unique_ptr<SSConnect> panel_;
    std::unique_ptr<SO_MENU1> menu_;
    std::vector<forms::Form*> children_;
    std::unique_ptr<MduMAStartup::UpdateCheck> check_;
    // Work queued for the event loop runs only while this frame lives.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    int maximise_ = 0;
    bool checking_ = false;
    bool waitingInCheck_ = false;
    bool closed_ = false;
    bool startRefused_ = false;
    bool closing_ = false;
};
