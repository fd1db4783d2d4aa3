// The price list's imports and its transfer: prices and leasehold ratios from the report pages,
// provisional values from the three provisional-value reports, the site data of the survey sheets,
// and the prices back into the report pages. Every file is opened once for the whole run.
#include <exception>

#include "core/common/calclib.h"
#include "core/common/print_v7_number.h"
#include "core/grid/kelmar_controls.h"
#include "opinion/SO_OPT_03.h"
#include "opinion/document_lands.h"
#include "opinion/worksheet_columns.h"
#include "platform/forms/message_box.h"
#include "platform/text/whole_number.h"

namespace opinion {

namespace {

// Both directions go through this choice, so Data_IN reads a price from the same file Data_EXP
// later writes it to. Any kind other than 4, 5 or 6, including the 0 an unreadable kind cell turns
// into, falls to SO_06.MDB.
const char* pricePage(int kind) { return kind == 5 || kind == 6 ? "SO_36.MDB" : kind == 4 ? "SO_20.MDB" : "SO_06.MDB"; }

std::string importRtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The items of a survey sheet the price list reads (number n / text n of (標準地番号, 1, n)); 0: none.
struct SheetItems {
    const char* file;
    int area, shape, typicalShape, width, roadType, water, sewer, gas, line, station, bus, stationDist, busDist,
        zoneArea, zoning, coverage, floorRatio, fire;
};
// Kinds 3 and 4 carry 0 for water, sewer and gas, and kinds 5 and 6 carry 0 for area and both
// shapes; loadSurveySheets skips those steps by kind too, so keep table and conditions in
// agreement.
const SheetItems kH1{"SO_H1.MDB", 9, 36, 32, 2, 6, 17, 18, 19, 10, 11, 12, 3, 4, 27, 28, 6, 7, 29};
const SheetItems kH2{"SO_H2.MDB", 9, 36, 32, 2, 6, 17, 18, 19, 10, 11, 12, 3, 4, 27, 28, 6, 7, 29};
const SheetItems kH3{"SO_H3.MDB", 11, 40, 36, 2, 6, 0, 0, 0, 10, 11, 12, 3, 4, 29, 30, 8, 9, 32};
const SheetItems kH4{"SO_H4.MDB", 11, 41, 37, 2, 6, 0, 0, 0, 10, 11, 12, 3, 4, 30, 31, 8, 9, 33};
const SheetItems kH5{"SO_H5.MDB", 0, 0, 0, 2, 6, 14, 15, 16, 9, 10, 11, 3, 4, 21, 22, 6, 7, 23};

const SheetItems* sheetOf(int kind) {
    switch (kind) {
    case 1: return &kH1;
    case 2: return &kH2;
    case 3: return &kH3;
    case 4: return &kH4;
    case 5:
    case 6: return &kH5;
    default: return nullptr;
    }
}

}  // namespace

void SO_OPT_03::Data_IN() {
    auto& g = list();
    PageValueReader pages;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        if (!ticked(r)) continue;
        const std::string key = text(0, 4, r);
        const int kind = text::wholeNumber<int>(num(0, 24, r)).value_or(0);
        // A value that is absent leaves the cell as it was, while a stored 0 empties it. The page
        // holds units and the list thousands: 123000 goes into the rounding as 123, and Data_EXP
        // multiplies by 1000 again.
        if (auto v = pages.number(pricePage(kind), key, 1, 1))
            g.SetText(8, r, *v == 0 ? std::string() : NumberText(CALCLIB::RoundByMode(*v / 1000, 1, -1)));
        // Kinds 5 and 6 take only the price; their column 15 stays untouched.
        if (kind == 5 || kind == 6) continue;
        const std::string mark = text(0, 26, r);
        const char* file = nullptr;
        double index = 2;
        // The mark picks the file and the kind its variant. Ａ with kind 1 reads item 8 of
        // SO_16.MDB, Ａ with kind 4 item 2 of SO_31.MDB; Ｉ reads item 2 in either case. With
        // another mark the file stays null and the row is left alone.
        if (mark == "Ａ") file = kind == 4 ? "SO_31.MDB" : "SO_16.MDB", index = kind == 4 ? 2 : 8;
        else if (mark == "Ｉ") file = kind == 4 ? "SO_25.MDB" : "SO_10.MDB";
        if (!file) continue;
        if (auto v = pages.number(file, key, 1, index)) g.SetText(15, r, *v == 0 ? std::string() : NumberText(*v));
    }
}

void SO_OPT_03::DATA_IN_GAIHOU() {
    auto& g = list();
    PageValueReader reports;
    // The order of the files matters: when a land has non-zero figures in more than one report,
    // the later file overwrites the earlier. Ticks are not consulted here, unlike in the other
    // imports.
    for (const char* file : {"SO_OPT_02.MDB", "SO_OPT_022.MDB", "SO_OPT_023.MDB"}) {
        if (!reports.exists(file)) continue;
        for (int r = 1; r <= g.MaxRows(); ++r) {
            const std::string key = text(0, 4, r);
            if (!reports.text(file, key, 1, 2)) continue;
            // The figure goes in as stored, without the division by 1000 that Data_IN makes. A 0
            // is skipped, so it can't wipe a value already in the list.
            if (auto v = reports.number(file, key, 1, 4); v && *v != 0) g.SetText(8, r, NumberText(*v));
            if (auto v = reports.number(file, key, 1, 5); v && *v != 0) g.SetText(15, r, NumberText(*v));
        }
    }
}

void SO_OPT_03::LOAD_SO_H() { loadSurveySheets(false); }
void SO_OPT_03::LOAD_SO_H2() { loadSurveySheets(true); }

// One routine serves both survey imports. The flag changes the question, the source of the area
// and which shape item is read; the remaining columns are filled the same way.
void SO_OPT_03::loadSurveySheets(bool typical) {
    const std::string first = typical ? "標準宅地調書(標準的な土地)より印のついている宅地のデータを取り込みますか？"
                                      : "標準宅地調書(対象地の画地条件)より印のついている宅地のデータを取り込みますか？";
    if (forms::MsgBox(first + "\n(取り込めるデータは、地積・形状・幅員・供給処理施設・交通施設・法令制限です)", forms::vbOKCancel) != forms::vbOK)
        return;
    auto& g = list();
    PageValueReader pages;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        if (!ticked(r)) continue;
        const int kind = text::wholeNumber<int>(num(0, 24, r)).value_or(0);
        const std::string key = text(0, 4, r);
        // Here the area comes from SO_02.MDB and not from the sheet, so it is filled even for a
        // row whose kind has no sheet or whose sheet file is absent.
        if (!typical)
            if (auto v = pages.number("SO_02.MDB", key, 1, 1)) g.SetText(16, r, NumberText(*v));
        const SheetItems* s = sheetOf(kind);
        if (!s || !pages.exists(s->file)) continue;
        // Item 0 yields nullopt without touching the file. Both helpers read page 1 only; the
        // distance units further down sit on page 2 and are fetched directly.
        auto number = [&](int n) { return n ? pages.number(s->file, key, 1, n) : std::nullopt; };
        auto textOf = [&](int n) { return n ? pages.text(s->file, key, 1, n) : std::nullopt; };
        if (kind >= 1 && kind <= 4) {
            if (typical)
                if (auto v = number(s->area)) g.SetText(16, r, NumberText(*v));
            if (auto t = textOf(typical ? s->typicalShape : s->shape)) g.SetText(17, r, *t);
        }
        // Frontage road.
        {
            const double w = number(s->width).value_or(0);
            // A width of 0 or none drops the number and its ｍ together, leaving the road type
            // alone; 4.5 gives "4.5ｍ" followed by the type.
            std::string road = w != 0 ? PRINT_V7::FormatNumber(w, std::string_view("###.#")) + "ｍ" : std::string();
            road += textOf(s->roadType).value_or("");
            if (!road.empty()) g.SetText(20, r, road);
        }
        // Utilities.
        if (kind == 1 || kind == 2 || kind == 5 || kind == 6) {
            const std::string W = importRtrim(textOf(s->water).value_or("")), G = importRtrim(textOf(s->gas).value_or("")),
                              S = importRtrim(textOf(s->sewer).value_or(""));
            std::string u;
            // A separator is added only if a later utility is also present: 有 for water and sewer
            // with 無 for gas gives "水道、下水".
            if (W == "有") u += std::string("水道") + (G == "有" || S == "有" ? "、" : "");
            if (G == "有") u += std::string("ガス") + (S == "有" ? "、" : "");
            if (S == "有") u += "下水";
            // The dash needs an explicit 無 for all three. If one is blank and none is 有, the text
            // stays empty and the cell keeps its content.
            if (W == "無" && G == "無" && S == "無") u = "  － ";
            if (!u.empty()) g.SetText(21, r, u);
        }
        // Transport.
        {
            const std::string station = KELMAR::TrimBlanks(textOf(s->station).value_or(""));
            const std::string bus = KELMAR::TrimBlanks(textOf(s->bus).value_or(""));
            std::string prefix;
            double d = 0;
            int unit = 0;
            // The station wins; the bus stop is used only when no station is entered. With
            // neither, the prefix stays empty and the cell is not written.
            if (!station.empty()) {
                const std::string line = KELMAR::TrimBlanks(textOf(s->line).value_or(""));
                prefix = (line.empty() ? std::string() : line + "線") + station + "駅 ";
                d = number(s->stationDist).value_or(0);
                unit = text::wholeNumber<int>(pages.number(s->file, key, 2, 1).value_or(0)).value_or(0);
            } else if (!bus.empty()) {
                prefix = bus + "バス停 ";
                d = number(s->busDist).value_or(0);
                unit = text::wholeNumber<int>(pages.number(s->file, key, 2, 3).value_or(0)).value_or(0);
            }
            if (!prefix.empty()) {
                const std::string u = unit == 1 ? "㎞" : "ｍ";
                // Any unit but 1 counts as metres, and below 50 metres the distance becomes 近接:
                // line 東, station 北 and 30 give "東線北駅 近接". A missing distance is 0 and so also
                // reads 近接, unless the unit is ㎞.
                g.SetText(22, r, u == "ｍ" && d < 50 ? prefix + "近接"
                                                     : prefix + PRINT_V7::FormatNumber(d, std::string_view("##,####.#")) + u);
            }
        }
        // Town-planning restrictions.
        {
            const std::string A = textOf(s->zoneArea).value_or(""), U = textOf(s->zoning).value_or("");
            const std::string zone = Yototiiki_Get(A, U);
            const std::string ratios =
                KenpeiYoseki_Get(U, number(s->coverage).value_or(0), number(s->floorRatio).value_or(0), 0, 0, A);
            const std::string Z = KELMAR::TrimBlanks(textOf(s->fire).value_or(""));
            const std::string fire = Z == "防火地域" ? "防火" : Z == "準防火地域" ? "準防" : "";
            const std::string all = zone + " " + ratios + " " + fire;
            // The joining blanks are always in the string, so emptiness has to be tested on the
            // trimmed text; otherwise a sheet with no restrictions would overwrite the cell with
            // blanks.
            if (!KELMAR::TrimBlanks(all).empty()) g.SetText(23, r, all);
        }
    }
}

void SO_OPT_03::Data_EXP() {
    auto& g = list();
    if (KELMAR::CountCheckedRows(g, 1) == 0) {
        forms::MsgBox("対象の行に印をつけてください！", forms::vbExclamation);
        return;
    }
    int updated = 0;
    try {
        PageValueWriter pages;
        for (int r = 1; r <= g.MaxRows(); ++r) {
            if (!ticked(r)) continue;
            const double price = CALCLIB::RoundByMode(num(0, 8, r) * 1000, 1, 0);
            // An empty price cell reads as 0 and is passed over, so the transfer never replaces a
            // page's price with 0.
            if (price == 0) continue;
            if (pages.put(pricePage(text::wholeNumber<int>(num(0, 24, r)).value_or(0)), text(0, 4, r), 1, price)) ++updated;
        }
        // The commit comes once, after all rows. An exception in the loop skips it and ends in the
        // handler, so the count of updated rows is reported only after a commit that returned
        // normally.
        pages.commit();
    } catch (const std::exception& e) {
        forms::MsgBox("評価書へ転送できません。\n" + forms::errorWords(e), forms::vbExclamation);
        return;
    }
    forms::MsgBox(std::to_string(updated) + "件のデータを更新しました！", forms::vbInformation);
}

}  // namespace opinion
