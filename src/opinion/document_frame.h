// The frame every tax-office document window shares: opening (its database created when missing),
// the first activation that loads it, the clearing, loading and saving of its controls by
// (頁番号, 値番号), the twelve-document menu and the common tools, the print frame, the Enter table,
// the pick lists and the standard-sentence window, and the hand-over to the document navigation
// when it closes. A document states only its differences.
//
// A document of one or more pages keyed by (頁番号, 値番号) (the cover letter, the statements, the
// surveys) gives its bounds and the defaults; the frame does the rest:
//
//   class SO_OPT_06 : public opinion::TaxOfficeDocument {
//   public:
//       SO_OPT_06() : TaxOfficeDocument("SO_OPT_06", "署管内の地価動向等調査書") {
//           Bounds = {5, -1, -1, -1, -1, -1};
//           LongText = [](int) { return true; };          // every text box in メモテーブル
//           for (int i = 0; i <= 5; ++i) ImText1.add(i);
//           addDocumentBar({});                            // 戻る, 印刷設定, 印刷開始, PDF出力, プレビュー
//           setPickList(0, 109);                           // ImText1(0): list 109, typed texts registered
//           setEnterNext(ImText1[0], ImText1[1]);
//           ... layout rows ...
//       }
//   protected:
//       std::vector<BlankBox> blanksBeforePrint() override;  // what would print blank
//       void printPages(int mode) override;                // opinion::DocumentPrintJob + PrintSheet
//   };
//   static forms::FormRegistration<SO_OPT_06> reg("SO_OPT_06");   // or opinion::RegisterTaxOfficeDocument
//
// A document with pages overrides currentPage(); a grid document keyed by standard land (the
// provisional-value reports, the price list) overrides DATA_CLA, DATA_GET and saveDocument.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/toolbar.h"
#include "store/page_values.h"

namespace masters::ui {
class frmListBox;
}

namespace opinion {

struct BlankBox;

// The documents a document window switches to: tool id, menu caption, document code.
struct DocumentJump {
    const char* id;
    const char* caption;
    int code;
};
const std::vector<DocumentJump>& TaxOfficeDocumentJumps();
// The code of a document tool id; 0 for any other id.
int DocumentCodeOfTool(const std::string& id);
// The tool ids of the document menu, in menu order.
std::vector<std::string> DocumentMenuIds();

// Last indexes that drive clearing, loading and saving; -1: the group is absent.
struct ControlBounds {
    int texts = -1;
    int numbers = -1;
    int longTexts = -1;
    int spare = -1;
    int options = -1;
    int checks = -1;
};

class TaxOfficeDocument : public forms::Form {
public:
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::ComboBox> Combo1{*this, "Combo1"};
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};

    ~TaxOfficeDocument() override;

    // --- the document's store (the defaults work on the bounds and the (頁番号, 値番号) tables) ---
    virtual void DATA_CLA(int flag = 0);
    virtual void DATA_GET();
    // Writes every control; false (after a message) when nothing could be stored.
    bool DATA_PUT() { return saveDocument(); }
    // The tool-bar dispatcher: the common tools, then the document's own (documentCommand).
    void ToolCommand(const std::string& id);
    // The pick list's choice for the box it serves.
    virtual void pr_fmListBox_ListEnter(const std::string& text);
    // Prints the document: 1 printer, 2 preview, 3 PDF. What it would print blank is named first
    // (ConfirmBlanks), before a PDF file is asked for; 中止 there prints nothing.
    void PrintDocument(int mode);

    ControlBounds Bounds;
    // The window must not write what it holds when it closes (it never loaded, or it gave up).
    bool SkipSaveOnUnload = false;
    // Text boxes kept in メモテーブル (the default: none).
    std::function<bool(int)> LongText = [](int) { return false; };
    // How the print check list names a text box ("評定理由"): a text stored longer than its box takes
    // (an older file's) is held whole, named as the document opens and before the print, which
    // prints what the box of the paper holds of it.
    std::map<int, std::string> TextNames;
    std::string boxName(const forms::Control& c) const override;
    std::string heldBeyondNote() const override;
    int ListTargetIndex = -1;
    int ScreenActivated = 0;
    // The database file in the valuation folder ("SO_OPT_06.MDB").
    const std::string& databaseFile() const { return databaseFile_; }
    std::string databasePath() const;
    masters::ui::frmListBox* pickList() const { return picker_.get(); }

protected:
    TaxOfficeDocument(std::string windowName, std::string caption);

    // The tool bar: the menus ﾌｧｲﾙ(&F) and ﾒﾆｭｰ(&M) and the button row 戻る, 印刷設定, the document's
    // own tools (id, caption; "" a separator), 印刷開始, PDF出力, プレビュー.
    void addDocumentBar(const std::vector<std::pair<std::string, std::string>>& ownTools,
                        bool printToolsLast = true);
    // The same with every part named: own tools before and after the print tools, the ﾌｧｲﾙ(&F)
    // entries, further menus after ﾒﾆｭｰ(&M), and whether the document menu is offered at all.
    struct BarLayout {
        std::vector<std::pair<std::string, std::string>> before, after;
        std::vector<std::pair<std::string, std::string>> fileTools;  // tools only the file menu offers
        std::vector<std::string> fileMenu{"ID_用紙設定", "", "ID_戻る"};
        struct Menu {
            std::string id, caption;
            std::vector<std::string> ids;
        };
        std::vector<Menu> menus;
        bool documentMenu = true;
    };
    void addDocumentBar(const BarLayout& bar);
    // Enter in `from` puts the focus on `to` (boxes without an entry keep it).
    void setEnterNext(forms::Control& from, forms::Control& to);
    // Focus entering ImText1(box) shows master list `list` beside it; a double-click registers the
    // typed text in the master first. A choice writes the text (trimmed, as chosen, or without its
    // trailing blanks) and moves to `next`.
    enum class PickTrim { Both, None, Trailing };
    void setPickList(int box, int list, forms::Control* next, PickTrim trim);
    void setPickList(int box, int list, forms::Control* next = nullptr, bool trimmed = true) {
        setPickList(box, list, next, trimmed ? PickTrim::Both : PickTrim::None);
    }
    // The standard-sentence window for ImText1(box), sentence set `key` ("BUN_100" ...).
    void OpenSentenceWindow(const std::string& key, int box, int maxLength);
    void HidePickList();
    // Closes the window with a document switch pending: the navigation opens `code` next.
    void jumpTo(int code);

    // --- hooks ---
    // The page of the (頁番号, 値番号) store the controls show (1 for a one-page document).
    virtual double currentPage() const { return 1; }
    virtual void setDefaults() {}
    virtual void afterLoad() {}
    // The first activation (the default loads the document).
    virtual void firstActivation() { DATA_GET(); }
    // Writes the document; false (after a message) when it could not. The default stores the
    // controls within the bounds under currentPage().
    virtual bool saveDocument();
    // Before the save of the unload (settings of the window).
    virtual void beforeUnload() {}
    // After the window unloaded: the document navigation opens the next document or the menu.
    virtual void handOver();
    // A tool the frame does not know; true when handled.
    virtual bool documentCommand(const std::string& id) { return false; }
    // --- printing (PrintDocument) ---
    // Whether there is anything to print (a document of ticked rows says so when none is ticked).
    virtual bool readyToPrint() { return true; }
    // Every box the print would leave blank, or print as 0 where the document holds no figure.
    virtual std::vector<BlankBox> blanksBeforePrint() = 0;
    // The pages, once the user goes on.
    virtual void printPages(int mode) = 0;

    // The controls' values as a save stores them under currentPage().
    store::DocumentValues screenValues();

private:
    void onTextFocus(int index);
    void onKeyPressed(forms::Control& c, int& key);

    // What the document showed of its stored texts as it loaded the page `asShownPage_`, brought up
    // to date by each save: left as shown, a text longer than its box takes stays whole.
    std::unique_ptr<store::DocumentValues> asShown_;
    double asShownPage_ = 0;

    std::string windowName_;
    std::string databaseFile_;
    std::unique_ptr<masters::ui::frmListBox> picker_;
    std::map<const forms::Control*, forms::Control*> enterNext_;
    struct Pick {
        int list;
        forms::Control* next;
        PickTrim trim;
    };
    std::map<int, Pick> picks_;
};

// Registers a document window by name with the navigation (and so the main menu and the menus).
template <class T>
void RegisterTaxOfficeDocument(const std::string& name);

}  // namespace opinion

#include "platform/forms/form_registry.h"

template <class T>
void opinion::RegisterTaxOfficeDocument(const std::string& name) {
    forms::registerForm(name, [] { return std::unique_ptr<forms::Form>(new T()); });
}
