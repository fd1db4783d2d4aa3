// What tells the five survey sheets apart, as data: which box sits at which index and is stored
// where, which list a box opens, where Enter leaves a section, which buttons fill which boxes, and
// the rows of each section in a small layout notation (survey_sheet.cpp reads it).
//
// Layout notation, one token per item of a row:
//   "T12/20"     ImText1(12), at most 20 Shift-JIS bytes; flags after the length: m multi-line,
//                g grey (left out of the printed sheet), h hidden, y light yellow (registry)
//   "N2=##0.0"   ImNumber1(2) with its display pattern; flags g and h after the pattern,
//                "!999" a narrower range than the pattern allows
//   "C3"         Combo1(3), the unit chooser    "K0:市街地"  SSCheck1(0) with its caption
//   "L25:駅"     Label1(25)                     "@G0" CmdGMap(0), "@P0" cmdPointMap(0), "@B0"
//   CSCmdBtn1(0), "@TOOL" CSCmd_TOOL(0), "@MAP" CSCmd_MAP, "@CLR" CSCmd_ZAHYOCLA, "@NOTE2" Label5(2)
//   "~"          a stretch; anything else is a caption.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/control.h"
#include "sheets/sheet_page.h"

namespace survey {

// The list a text box opens on focus: a master number, or one of the two unified code lists.
inline constexpr int kRoadKindCodes = -10;     // CODE_010.MDB, 官報公示 cut to 8 bytes
inline constexpr int kStationFrontCodes = -9;  // CODE_009.MDB, 内容 cut to 12 bytes

struct ListEntry {
    int box;
    int list;
};

// A box of the Enter walk: 'T' ImText1, 'N' ImNumber1, 'C' Combo1.
struct InputRef {
    char array = 'T';
    int index = -1;
};

struct SentenceButton {
    int button;
    const char* key;
    int length;
    int box;
};

// A route search row (CmdGMap): the box read, the suffix after it and the message for an empty box.
struct RouteRow {
    int button;
    int source;
    const char* suffix;
    const char* message;
};

// A nearest-facility row (cmdPointMap): distance rows fill name, line and distances; a text row
// (text >= 0) gets the name and "へ約…".
struct FacilityRow {
    int button;
    const char* kind;
    int line = -1, name = -1, road = -1, roadUnit = -1, straight = -1, straightUnit = -1;
    int text = -1;
};

using LayoutRow = std::vector<const char*>;

struct SurveySpec {
    const char* formName;
    const char* caption;       // window caption
    const char* title;         // Label1(0)
    int kind;                  // SurveySheetKind; the land list takes 宅地区分 = kind (5: 5 and 6)
    sheets::Series series;
    const char* mapCaption;    // caption of "ID_地図表示"
    forms::Color sectionColor;
    int textLast, numberLast, comboCount;
    bool checks;               // SSCheck1(0) "市街地", SSCheck1(1) "その他" under 頁番号 3
    std::vector<int> storedNumbers, storedTexts, memoTexts, memoFallback, twoDecimalBoxes;
    int prefectureBox, cityBox, cityNameBox, latitudeBox, longitudeBox;
    bool positionRule;         // 位置表示 follows IsPositionAvailable (the first three sheets)
    std::vector<ListEntry> lists;
    InputRef endOfSection1, endOfSection2;
    int afterSection2;         // the section button Enter at the end of section 2 goes to
    std::vector<SentenceButton> sentences;
    int ratioBase, ratioDesignated, zoneBox;
    std::vector<RouteRow> routes;
    std::vector<FacilityRow> facilities;
    int sectionsShown;         // 3, or 2 on the golf sheet
    std::vector<LayoutRow> sections[3];
};

// The sheet of SurveySheetKind 1 to 5.
const SurveySpec& surveySpec(int kind);

// The land the survey restore asks the calling sheet to show once it returns (the last land it
// stored; empty: none), taken and cleared by the sheet.
std::string& RestoredLandToShow();

// from..to without the listed indexes.
std::vector<int> indexRange(int from, int to, std::vector<int> except = {});

}  // namespace survey
