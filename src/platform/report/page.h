// One page being filled: a copy of the template's items plus the drawing state and the list of
// everything drawn on it so far. Qt-free; devices (PDF, printer, preview) render the finished page.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/report/geometry.h"
#include "platform/report/template.h"

namespace report {

class UnknownItemError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What has been drawn, in page coordinates, in the order drawn.
struct LineCmd {
    int x1, y1, x2, y2;
    Pen pen;
    int lineStyle;
    bool named = false;   // a named line item of the template, shown or hidden by the print screen
    bool strike = false;  // one of them that strikes text out
    bool form = false;    // a rule of the template's own drawing (not one a print draws)
    bool operator==(const LineCmd&) const = default;
};
struct RectCmd {
    int x, y, w, h;
    Pen pen;
    bool filled;
    std::uint32_t fill;
    // A mark drawn around an option word (Page::drawMarkAround): the box the print asked for, whose
    // characters (by their middle, punctuation aside) are the word it marks.
    bool mark = false;
    int askX = 0, askY = 0, askW = 0, askH = 0;
    bool form = false;  // a frame of the template's own drawing (not one a print draws)
    bool operator==(const RectCmd&) const = default;
};
struct TextCmd {
    int x, y, w, h;          // h 0: one line as high as the font, y is its top
    std::string text;
    Font font;
    std::string fontName2;   // half-width characters; empty = font.name
    Align align;
    VAlign valign;
    bool wrap;               // break into lines within the box
    bool fit;                // a line wider than its box is narrowed to fit
    int pitch = 0;           // wrapped lines: top-to-top distance; 0 = 1.2 font heights
    int halfWidth = 0;       // half-width glyph width; 0 = half of font.width
    // A one-line text wrapped onto lines of its own keeps them this far inside its box's top and
    // foot (the rules there, 0.5 pt clear); -1: as far as the thickest rule of a form needs.
    int insetTop = -1, insetFoot = -1;
    // The template item the text fills; empty for the template's own captions and texts drawn at
    // page coordinates. The layout check names it.
    std::string item;
    bool prose = false;      // the item's prose may be cut where its box ends (Item::prose)
    int screenLines = 0, screenChars = 0;  // what its screen takes: prose is cut only beyond it
    bool beyond = false;     // Item::beyond (or a drawn value so declared): narrowed across as far as it must
    bool identifier = false; // Item::identifier: one line, never broken
    bool caption = false;    // one of the template's own words (ItemLabel), not a value
    // A text a page printed reduced raised to 5 pt on paper (Page::keepTextReadableOnPaper): the
    // font height its form gave it. It keeps the width the form gives it, narrowed across as far
    // as the form's own size would be, and is never made lower. 0: not raised.
    int designHeight = 0;
    // Room a mark around a word of a one-line text opened beside it: (index of the character it
    // comes before, extra advance), in the order of the characters.
    std::vector<std::pair<int, double>> gaps;
    bool operator==(const TextCmd&) const = default;
};
struct PictureCmd {
    int x, y, w, h;
    std::string file;
    bool operator==(const PictureCmd&) const = default;
};
struct EllipseCmd {
    int x, y, w, h;
    Pen pen;
    bool operator==(const EllipseCmd&) const = default;
};
using DrawCmd = std::variant<LineCmd, RectCmd, TextCmd, PictureCmd, EllipseCmd>;
// A command's place and its text or picture, hashed: commands alike in these are compared whole.
std::uint64_t hashOf(const DrawCmd& command);
std::uint64_t hashOf(const TextCmd& text);

// The printer-side set-up of a page, as the engine computes it.
struct PageSetup {
    std::string paperName = "A4";
    int paperCode = 9;
    Orientation orientation = Orientation::Portrait;
    int scalePercent = 100;  // printer scale; the drawing is scaled about the top-left corner
    int offsetX = 0;         // 1/100 mm added to every x
    int offsetY = 0;
    int duplex = 1;          // 1 simplex, 2 long edge, 3 short edge
    int paperWidth() const;  // oriented
    int paperHeight() const;
};

// A finished page as devices receive it: a value, cheap to keep for the preview.
struct PageImage {
    PageSetup setup;
    std::vector<DrawCmd> commands;
};

// Punctuation set close to the words of a line (brackets, commas, the middle dot): a mark goes
// around the word beside it, never around it.
bool markPunctuation(char32_t c);
// How far across a character's box reaches, from its em square as placed and its ink: the whole
// square, but for that punctuation, a half-width mark set in a full-width square, the half of the
// square its ink lies in (and its ink). A mark's side keeps out of the boxes beside its word.
struct Span {
    double x0, x1;
};
Span characterSpan(char32_t c, double emX0, double emX1, double inkX0, double inkX1);

class Page {
public:
    explicit Page(std::shared_ptr<const Template> tpl);
    Page(const Page&) = default;
    Page(Page&&) = default;
    Page& operator=(const Page&) = default;
    Page& operator=(Page&&) = default;
    ~Page();

    const Template& templ() const { return *tpl_; }
    Orientation orientation() const { return tpl_->orientation; }
    int paperCode() const { return tpl_->paperCode(); }

    // Items, in template order.
    int itemCount() const { return int(items_.size()); }
    Item& item(int index) { return items_.at(index); }
    const Item& item(int index) const { return items_.at(index); }
    Item* findItem(const std::string& name);
    Item& itemByName(const std::string& name);  // throws UnknownItemError
    // The names of the items reached by name since the page was opened (what its printer wrote).
    const std::set<std::string>& itemsReached() const { return reached_; }
    // The names of the items the page has drawn something of: a text or a line of a list, a
    // picture, a shape shown, a tick beside an option word.
    const std::set<std::string>& itemsDrawn() const { return drawn_; }
    // The items whose text (or a line of whose list) the print set, each with the key it was
    // written under (setWriteKey): the land, case or row the print check names it by; and when, of
    // the writes and noted values of the page (the first time).
    struct Written {
        std::string key;
        int order = 0;
    };
    const std::map<std::string, Written>& itemsWritten() const { return written_; }
    void setWriteKey(std::string key) {
        keysFrom_.emplace_back(commands_.size(), key);
        writeKey_ = std::move(key);
    }
    // The key a command of the page was drawn under (what setWriteKey last set before it).
    std::string keyOfCommand(std::size_t command) const {
        std::string key;
        for (const auto& [from, k] : keysFrom_)
            if (from <= command) key = k;
        return key;
    }
    // A value the print drew at page positions under a name of the print check's (the check names
    // it when it is blank, as it names a blank item), with the key it was drawn under.
    struct NamedValue {
        std::string name, text, key;
        bool zeroIsBlank = false;
        std::string hint;
        int order = 0;
        std::size_t command = 0;  // the place among the page's commands of the text drawn for it
        std::string printsAs;     // what the form shows for it where it is blank (a mark); empty: nothing
    };
    void noteValue(std::string name, std::string text, bool zeroIsBlank, std::string hint = {}, std::string printsAs = {}) {
        values_.push_back({std::move(name), std::move(text), writeKey_, zeroIsBlank, std::move(hint), ++writes_, commands_.size(),
                           std::move(printsAs)});
    }
    const std::vector<NamedValue>& namedValues() const { return values_; }
    // What the print check is to say of the page beyond its blanks (an item a setting of the print
    // leaves out), under the key it is noted under; or of the whole document, under the document's
    // key and as written (what every page of the run prints alike is said once).
    struct Said {
        std::string key, text;
        bool ofDocument = false;
    };
    void noteSaid(std::string text) { said_.push_back({writeKey_, std::move(text)}); }
    void noteSaidOfDocument(std::string text) { said_.push_back({std::string(), std::move(text), true}); }
    const std::vector<Said>& said() const { return said_; }
    const std::string& writeKey() const { return writeKey_; }
    // What the print check calls the form the page prints ("F-1-2", "ａ事例 AF-1-1"): its lines name
    // the form before what would print blank; empty for a document of one form.
    void setCheckForm(std::string form) { checkForm_ = std::move(form); }
    const std::string& checkForm() const { return checkForm_; }
    // Every item the page shows counts for the check, whether the print wrote it or left it as the
    // template has it (a page of a report whose reader finds nothing to write); else only the items
    // the print wrote.
    void setChecksEveryItem(bool on) { checksEveryItem_ = on; }
    bool checksEveryItem() const { return checksEveryItem_; }
    // Template items the print says do not apply on this page (the section of a method not chosen):
    // blank, they are named for nothing. `pattern` is an item's name or a beginning ending in "*".
    void leaveBlank(std::string pattern) { leftBlank_.push_back(std::move(pattern)); }
    bool leftBlank(const std::string& item) const;
    // The figures the print wrote from a box of a report page, by item: true where the box holds
    // what the user typed (a 0 typed prints, and is no figure missing), false where it holds what
    // nobody typed (a figure worked out or a start value, blank where it is 0).
    void noteFigure(const std::string& item, bool entered) { figures_[item] = entered; }
    const std::map<std::string, bool>& figures() const { return figures_; }
    bool enteredFigure(const std::string& item) const {
        const auto it = figures_.find(item);
        return it != figures_.end() && it->second;
    }
    void setItemText(const std::string& name, const std::string& text);
    // List items: line `line` (0-based) of the item; throws UnknownItemError for an item that is not a
    // list and std::out_of_range for a line the list does not have.
    void setItemLine(const std::string& name, int line, const std::string& text);
    int itemLineCount(const std::string& name);

    // Layers.
    void setCurrentLayer(const std::string& name) { currentLayer_ = name; }
    const std::string& currentLayer() const { return currentLayer_; }
    // Draws the layer's fixed drawing and its visible items, shifted by (dx, dy).
    // A layer switched off draws nothing; throws UnknownItemError for a layer the template lacks.
    void drawLayer(const std::string& name, int dx, int dy, int flag = 0);
    void setLayerVisible(const std::string& name, bool visible);
    bool layerVisible(const std::string& name) const;

    // Drawing state.
    PageSetup& setup() { return setup_; }
    const PageSetup& setup() const { return setup_; }
    void setPen(int style, int width, std::uint32_t colour);
    const Pen& pen() const { return pen_; }
    void setLineStyle(int style) { lineStyle_ = style; }
    int lineStyle() const { return lineStyle_; }
    void setFont(const Font& font) { font_ = font; }
    const Font& font() const { return font_; }
    void setTextAlign(Align a) { align_ = a; }
    Align textAlign() const { return align_; }
    void setTextFlag(bool on) { textFlag_ = on; }
    void setPageOption(int option) { pageOption_ = option; }
    // Back to the state a fresh page starts in; keeps what is drawn.
    void resetState();

    // Drawing with the current state.
    void drawLine(int x1, int y1, int x2, int y2);
    void drawRect(int x, int y, int w, int h);
    // A rectangle marking the words of the page whose characters have their middle inside the box:
    // each side where the box has it, moved where that would come within 0.5 pt (and half the pen)
    // of the marked characters' ink or of a neighbouring character's. Where a side cannot pass
    // between the word and the character beside it on its line (punctuation set close), the line
    // opens room there, so that the mark holds its word alone. Fitted by fitMarks, once everything
    // is drawn (the words are often the template's own, drawn with its layer after the mark).
    void drawMarkAround(int x, int y, int w, int h);
    void fitMarks();
    // A page printed reduced (its set-up's scale under 100 %, an A3 form on A4) raises every text
    // that would print under 5 pt to 5 pt high on paper, in its own box. Called when the page is
    // finished, before fitMarks.
    void keepTextReadableOnPaper();
    void drawText(int x, int y, int w, int h, const std::string& text);
    // A one-line text whose top is y and which may take the lines `depth` below y has room for
    // when it is too long for one line at its readable floor. `beyond`: a value whose field holds
    // more than the place the print fixes for it shows readably (TextCmd::beyond, as the kit's
    // "beyond" items): printed whole all the same, narrowed across as far as it must on those lines,
    // never lower than its readable floor.
    void drawTextWithDepth(int x, int y, int w, int depth, const std::string& text, bool beyond = false);
    // An image file scaled into the box.
    void drawPicture(int x, int y, int w, int h, const std::string& file);
    // The tick of a check mark item, with the current pen, at the item's place: just left of the
    // option word that follows it. An item at (0, 0) is not placed and gets none.
    void drawCheckMark(const std::string& itemName);

    const std::vector<DrawCmd>& commands() const { return commands_; }
    PageImage image() const { return {setup_, commands_}; }
    // The image of a finished page, its commands moved out (the page is done with).
    PageImage takeImage() { return {setup_, std::move(commands_)}; }

private:
    std::shared_ptr<const Template> tpl_;
    std::vector<Item> items_;
    std::set<std::string> reached_;
    std::set<std::string> drawn_;
    std::map<std::string, Written> written_;
    int writes_ = 0;
    std::string writeKey_;
    std::vector<std::pair<std::size_t, std::string>> keysFrom_;  // (the first command drawn under it, key)
    void noteWrite(const std::string& name) { written_.try_emplace(name, Written{writeKey_, ++writes_}); }
    std::vector<NamedValue> values_;
    std::vector<Said> said_;
    std::string checkForm_;
    bool checksEveryItem_ = false;
    std::vector<std::string> leftBlank_;
    std::map<std::string, bool> figures_;
    std::string currentLayer_;
    std::vector<bool> layerVisible_;
    PageSetup setup_;
    Pen pen_;
    int lineStyle_ = 1;
    Font font_{"ＭＳ 明朝", 300, 300};
    Align align_ = Align::Left;
    bool textFlag_ = true;
    int pageOption_ = 0;
    std::vector<DrawCmd> commands_;
    std::vector<std::size_t> marks_;  // rectangles of drawMarkAround still to fit
    struct Rule { int y, x0, x1, half; };
    std::vector<Rule> rules_;         // the template's horizontal rules, by y (made on first need)
    bool rulesMade_ = false;
    void ruleInsets(const Item& it, int dx, int dy, TextCmd& t);
};

}  // namespace report
