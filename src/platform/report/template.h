// A page template: what a ".crf" file of the program folder's Cor_V8 holds (format: README.md).
// Loaded once per page; the engine copies it into a Page, which the print screens fill and draw.
#pragma once

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/report/geometry.h"

namespace report {

class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Item kinds. Kinds 8, 9 and 12 carry text, as the callers expect of the items they fill.
enum ItemKind : int {
    ItemLine = 1,    // a straight line from (x, y) to (x + width, y + height); sizes may be negative
    ItemRect = 2,    // a rectangle
    ItemEllipse = 4, // an ellipse in its box: the circle of a circled choice
    ItemPicture = 3,
    ItemText = 8,    // one line in its box
    ItemMemo = 9,    // wrapped over as many lines as the box holds
    ItemLabel = 12,  // a caption; the same drawing as ItemText
    ItemList = 16,   // numbered lines (0 .. lineCount-1), each one line high, set one by one
};

struct Item {
    std::string name;
    int kind = ItemText;
    int x = 0, y = 0, width = 0, height = 0;
    std::string text;
    std::string fontName;      // full-width characters
    std::string fontName2;     // half-width characters
    int fontHeight = 300;
    int glyphWidth = 0;        // full-width glyph width; 0 = as high as the font
    bool bold = false;
    Align align = Align::Left;
    VAlign valign = VAlign::Middle;
    bool visible = true;
    std::string picture;       // picture items: file name, relative to the template's folder
    std::string layer;         // the layer the item sits on
    int halfWidth = 0;         // half-width glyph width; 0 = half the full-width glyph width
    int linePitch = 0;         // memo: distance from one line's top to the next when !defaultPitch
    bool defaultPitch = true;  // memo: lines 1.2 font heights apart
    int lineCount = 0;         // list items: the number of lines; the box height is shared evenly
    std::vector<std::string> lines;  // list items: the text of each line
    Pen pen;                   // line and rectangle items
    bool strike = false;       // line items: strikes text out (with the further lines in `strikes`)
    std::vector<std::array<int, 4>> strikes;  // further lines a strike draws with its own: x1, y1, x2, y2
    // Memo items: prose whose field may hold more than the box the form gives it (what does not fit
    // is cut, ending in "…"); every other text an item prints is printed whole.
    bool prose = false;
    // What the item's screen lets the user enter (its form says for prose and for the items below):
    // `screenLines` lines of `screenChars` full-width characters (0 lines: a field of that many
    // characters, however its lines run). Prose is cut only beyond it.
    int screenLines = 0, screenChars = 0;
    // The box a print fixes holds less than the screen takes at the readable size: what the user
    // entered is printed whole all the same, narrowed as far as a number may be.
    bool beyond = false;
    // A code or number that is never broken over lines (a standard land's number): one line,
    // narrowed as far as a number may be.
    bool identifier = false;
    // What the print check calls the item when the print would leave it blank ("土地価格前年"), or
    // why it may print blank (`blankReason`); the template kit gives every text, memo and list item
    // one of them. `zero`: a printed zero stands for a figure that is not there, named as a blank.
    std::string checkName;
    std::string blankReason;
    bool zero = false;
    // The row of a table the item is a cell of ("3"; empty: none): a row the print leaves wholly
    // blank is an empty row, which the check does not name.
    std::string row;
    // The option group a circled choice (or the strike line that strikes its question out) is one of:
    // a group the print shows none of prints blank, named by its `checkName` unless `blankReason`.
    std::string group;

    bool carriesText() const { return kind == ItemText || kind == ItemMemo || kind == ItemLabel || kind == ItemList; }
};

// Fixed drawing of a layer, drawn under the layer's items.
struct Shape {
    enum Kind { Line, Rect, Text, Picture } kind = Line;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line ends; for the others the box is (x1, y1)-(x2, y2)
    Pen pen;
    bool filled = false;
    std::uint32_t fill = 0xFFFFFF;
    std::string text;                     // Text: the caption; Picture: the file name
    Font font;
    Align align = Align::Left;
    VAlign valign = VAlign::Middle;
};

struct Layer {
    std::string name;
    bool visible = true;
    std::vector<Shape> shapes;
};

struct Template {
    std::string path;          // the file it came from
    std::string folder;        // its folder (pictures are found there)
    std::string title;
    std::string paper = "A4";
    Orientation orientation = Orientation::Portrait;
    std::vector<Layer> layers;
    std::vector<Item> items;

    int paperCode() const;     // by the paper name; 9 (A4) when unknown
    int pageWidth() const;     // oriented, 1/100 mm
    int pageHeight() const;
    const Layer* findLayer(const std::string& name) const;
    const Item* findItem(const std::string& name) const;
};

// Reads and checks a template file; throws TemplateError naming the file and the fault.
std::shared_ptr<const Template> loadTemplate(const std::string& path);
// The same from JSON text; folder is where picture files are looked for.
std::shared_ptr<const Template> parseTemplate(const std::string& json, const std::string& folder = {});

// Loaded templates, kept by path and file time, so that a 300-page document parses its template once.
std::shared_ptr<const Template> cachedTemplate(const std::string& path);

}  // namespace report
