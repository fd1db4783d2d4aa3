// What the report series' sales and leasehold pages differ in when they print a case's frontage
// roads, transport and legal restrictions from its card: the card's controls and the rules of each
// box, a series' row of this table per page (so_prn_01_sales.cpp … so_prn_05_pages.cpp).
#pragma once

#include <string>

namespace print {

struct CaseCard;

// How "その他" is recognised in a card text: as it stands, without its trailing spaces, or without
// the spaces on both sides.
enum class OtherMatch { AsStored, RightTrimmed, Trimmed };

struct CaseBlockSeries {
    // 接面道路: the first road's kind and width, the further roads (kind, distance, pavement), at
    // most three lines (else every road and the parcel position).
    int roadKind, roadWidth;
    int moreRoads[3][3];
    int moreRoadCount;
    OtherMatch widthOther;
    bool roadThreeLines;
    // A line of spaces still takes a line, with its trailing spaces (else it is left out and
    // every line printed right-trimmed).
    bool roadKeepsSpaces;
    // The box narrows by the right-trimmed line's length (else by the line as built).
    bool roadNarrowsTrimmed;

    // 交通施設: station and direction, the rail line, bus stop and its direction, the walk from it
    // (its distance under `busPattern` with the unit of text `busUnit`, or "ｍ" when that is -1,
    // printed only when the distance is not 0).
    int direction, railLine, busStop, busDirection, busDistance;
    const char* busPattern;
    int busUnit;
    OtherMatch railLineOther;
    // A rail line, and a distance text, of spaces still takes a line.
    bool railLineKeepsSpaces, distanceKeepsSpaces;
    // The station (bus stop) line narrows when long even without a direction (else only once the
    // direction is added).
    bool narrowsWithoutDirection;

    // 法令: the third figure of the ratios, the two district lines (name, other name, class, suffix,
    // height), the district lines' formats.
    int thirdRatio;
    int districts[2][5];
    // The class takes "種" even when its figure prints empty (else only after a figure); the suffix
    // is compared as stored and printed right-trimmed (else compared right-trimmed, printed as stored).
    bool classMarkAlways;
    bool suffixPrintedTrimmed;
    // The height's text with its unit; called for a height other than 0.
    std::string (*heightText)(double);
    // The planning area starts the text even when blank (a later line then follows it without a
    // break while the text is blank).
    bool areaStartsText;
    // A planning area or ratios text of spaces still takes a line.
    bool headKeepsSpaces;
    // The fire zone joins the line before it after a space (else takes a line of its own).
    bool fireJoins;
    // At most three lines (the fire zone joined to one of them).
    bool legalThreeLines;
};

// A box's text and whether it prints narrowed.
struct CaseBox {
    std::string text;
    bool narrow = false;
};

CaseBox CaseRoadBox(const CaseBlockSeries& series, const CaseCard& card);
CaseBox CaseTransportBox(const CaseBlockSeries& series, const CaseCard& card);
CaseBox CaseLegalBox(const CaseBlockSeries& series, const CaseCard& card);
// One district line of the legal box ("高度地区2種最高31.5m"), `row` 0 or 1 of the series' districts.
std::string CaseDistrictLine(const CaseBlockSeries& series, const CaseCard& card, int row);

}  // namespace print
