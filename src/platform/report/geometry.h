// Page geometry, paper sizes, pens and fonts of the report engine. Every length is in hundredths
// of a millimetre (300 = 3 mm), the unit of the templates and of every drawing call.
#pragma once

#include <cstdint>
#include <string>

namespace report {

enum class Orientation { Portrait = 1, Landscape = 2 };

// Paper sizes by the printer paper codes the callers use ("A3" 8, "A4" 9, "A5" 11, "B4" 12, "B5" 13).
struct Paper {
    const char* name;
    int code;
    int width;   // portrait width, 1/100 mm
    int height;  // portrait height, 1/100 mm
};

// nullptr when the name or code is unknown. Names compare without regard to case.
const Paper* paperByName(const std::string& name);
const Paper* paperByCode(int code);
const Paper& paperA4();

// Horizontal alignment of boxed text. Spread sets the characters evenly across the box (均等割付).
enum class Align { Left = 1, Center = 2, Right = 3, Spread = 4 };
enum class VAlign { Top = 0, Middle = 1, Bottom = 2 };

// Pen style codes as the engine keeps them (the page-level codes, after the caller's mapping).
enum PenStyle : int {
    PenDot = 0,
    PenSolid = 1,
    PenDash = 2,
    PenDashDot = 3,
    PenDashDotDot = 5,
    PenNone = -1,  // only templates use it; callers' codes never reach it
};

struct Pen {
    int style = PenSolid;
    int width = 30;          // 1/100 mm; 0 draws the thinnest line the device has
    std::uint32_t colour = 0;  // 0x00BBGGRR, as the callers pass colours
    bool operator==(const Pen&) const = default;
};

// A font as the templates name it: the family name as written ("ＭＳ 明朝"), the character
// height and the full-width glyph width (equal to the height for the natural shape).
struct Font {
    std::string name;
    int width = 300;
    int height = 300;
    bool bold = false;
    bool italic = false;
    bool operator==(const Font&) const = default;
};

// The installed family that draws a template font name: the Windows Japanese fonts map to the IPA
// fonts; any other name is passed through for the font system to match.
std::string fontFamilyFor(const std::string& templateFontName);

}  // namespace report
