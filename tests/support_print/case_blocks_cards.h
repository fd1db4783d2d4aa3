// Case cards that reach the rules of the road, transport and legal boxes of a sales or leasehold
// page: spaces around "その他", lines of spaces, the line caps and the narrowed boxes. Each card
// master numbers its controls its own way, so a scenario names roles and a series maps them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/dao/database.h"
#include "platform/report/page.h"

namespace case_blocks_testing {

// Texts first, then numbers (the order of the controls' tables below).
enum Role {
    RoadKind, RoadWidth, RoadSide, Pavement, Road2, Pavement2, Road3, Pavement3, Road4, Pavement4, Position, Station,
    Direction, DistanceUnit, RailLine, Bus, BusDirection, BusDistanceUnit, PlanningArea, Zone, FireZone, District1,
    District1Other, District1Suffix, District2, District2Other, District2Suffix, kTextRoles,
    RoadDistance = kTextRoles, Road2Distance, Road3Distance, Road4Distance, NoRoad, StationDistance, BusDistance,
    Coverage, FloorRatio, FloorRatio2, FloorRatio3, District1Class, District1Height, District2Class, District2Height,
    kRoles
};

// A series' control of each role; -1: the card has none.
using Controls = std::vector<int>;

inline const Controls& generalControls() {
    static const Controls c{63, 64, 16, 15, 77, 78, 80, 81, 83, 84, 54, 23, 67, 24, 66, 27, 86, -1, 46, 47, 48, 68, 69, 70,
                            71, 72, 73, 13, 52, 53, 54, 200, 17, 44, 21, 22, 45, 23, 46, 47, 48, 49};
    return c;
}
inline const Controls& factoryControls() {
    static const Controls c{66, 67, 16, 15, 87, 88, 90, 91, 93, 94, 54, 23, 72, 24, 71, 76, 77, -1, 46, 47, 48, 78, 79, 80,
                            81, 82, 83, 13, 55, 56, 57, 200, 17, 47, 21, 22, 48, 23, 49, 50, 51, 52};
    return c;
}
inline const Controls& golfControls() {
    static const Controls c{67, 68, 16, 15, 82, 83, 85, 86, 88, 89, 54, 23, 71, 24, 70, 27, 72, 0, 46, 47, 48, 73, 74, 75,
                            76, 77, 78, 13, 44, 45, 46, 200, 17, 0, 21, 22, 37, 23, 38, 39, 40, 41};
    return c;
}

struct Scenario {
    const char* name;
    std::vector<std::pair<Role, std::string>> texts;
    std::vector<std::pair<Role, double>> numbers;
};

inline const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> s{
        {"spaces around the words",
         {{RoadKind, "市道  "}, {RoadWidth, " その他 "}, {Pavement, "無"}, {RoadSide, "北側    "}, {Road2, "県道 "},
          {Pavement2, "舗装"}, {Road3, "私道"}, {Pavement3, "未舗装 "}, {Road4, "国道"}, {Position, "角地"},
          {Station, "新宿三丁目"}, {DistanceUnit, "ｍ"}, {RailLine, "その他 "}, {PlanningArea, "市街化区域 "},
          {Zone, "第一種住居地域"}, {FireZone, "準防火地域"}, {District1, "高度地区"}, {District1Suffix, "無 "},
          {District2, "その他"}, {District2Other, "景観地区"}, {District2Suffix, "最高"}},
         {{RoadDistance, 6.5}, {Road2Distance, 4}, {Road3Distance, 2.5}, {Road4Distance, 12}, {StationDistance, 1200},
          {Coverage, 60}, {FloorRatio, 200}, {District1Class, 2}, {District1Height, 31.5}}},
        {"lines of spaces",
         {{RoadKind, "  "}, {RoadSide, "  "}, {Road2, "   "}, {Position, "中間画地"}, {Station, "  "}, {Direction, "  "},
          {DistanceUnit, "  "}, {RailLine, "   "}, {Bus, "バス停前"}, {BusDirection, "南"}, {PlanningArea, "  "},
          {FireZone, "無"}, {District1, "  "}, {District2, "地区計画"}},
         {{BusDistance, 350}, {District2Class, 1}, {District2Height, 10}}},
        {"no road, every legal line",
         {{Station, "東京"}, {Direction, "北口方面から"}, {DistanceUnit, "ｍ"}, {RailLine, "バス"},
          {PlanningArea, "市街化区域"}, {Zone, "商業地域"}, {FireZone, "防火地域"}, {District1, "高度利用地区"},
          {District2, "特別用途地区"}, {District2Suffix, "南"}},
         {{NoRoad, 1}, {StationDistance, 800}, {Coverage, 80}, {FloorRatio, 400}, {FloorRatio2, 600}, {District2Height, 20}}},
        {"the bus stop alone",
         {{RoadKind, "区道"}, {RoadWidth, "その他"}, {Position, "二方路地"}, {Bus, "市役所前バス停"},
          {BusDistanceUnit, "ｍ"}, {FireZone, "準防火地域"}, {District1, "高度地区"}, {District1Suffix, "最低"},
          {District2, "風致地区"}},
         {{BusDistance, 90}, {District1Class, 1}, {District1Height, 15}, {District2Class, 3}}},
    };
    return s;
}

// Writes the scenario onto the cards (number 1) of `form` in the case master at `path`: every
// role's control is cleared first, so a card holds the scenario's values alone.
inline void writeCard(const std::string& path, const std::string& form, std::initializer_list<const char*> names,
                      const Controls& controls, const Scenario& s) {
    dao::Database db = dao::Database::open(path);
    for (const std::string name : names) {
        for (int r = 0; r < kRoles; ++r) {
            if (controls[r] < 0) continue;
            const char* table = r < kTextRoles ? "文字テーブル" : "実数テーブル";
            db.execute(std::string("DELETE FROM ") + table +
                           " WHERE 管理名 = ? AND 管理番号 = 1 AND フォーム名 = ? AND コントロール番号 = ?",
                       {name, form, double(controls[r])});
        }
        for (const auto& [role, text] : s.texts)
            if (controls[role] >= 0)
                db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,1,?,?,?)",
                           {name, form, double(controls[role]), text});
        for (const auto& [role, x] : s.numbers)
            if (controls[role] >= 0)
                db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,1,?,?,?)",
                           {name, form, double(controls[role]), x});
    }
}

// What a case's three boxes hold on the page, with the glyph width each prints in (0: the form's).
struct Boxes {
    std::string road, transport, legal;
    int roadWidth = 0, transportWidth = 0, legalWidth = 0;
    bool operator==(const Boxes&) const = default;
};

// The boxes as a C++ initializer, for a failure's message.
inline std::string describe(const Boxes& b) {
    auto quoted = [](const std::string& t) {
        std::string out = "\"";
        for (char c : t) out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
        return out + "\"";
    };
    return "{" + quoted(b.road) + ", " + quoted(b.transport) + ", " + quoted(b.legal) + ", " + std::to_string(b.roadWidth) +
           ", " + std::to_string(b.transportWidth) + ", " + std::to_string(b.legalWidth) + "}";
}

// Case 1's boxes of a filled page.
inline Boxes boxesOf(report::Page& p) {
    Boxes b;
    auto take = [&](const char* item, std::string& text, int& width) {
        if (const auto* it = p.findItem(item)) {
            text = it->text;
            width = it->glyphWidth;
        }
    };
    take("接面道路1", b.road, b.roadWidth);
    take("交通施設1", b.transport, b.transportWidth);
    take("法令1", b.legal, b.legalWidth);
    return b;
}

// A page of a test: how it prints and the boxes it holds for each scenario in turn.
struct PageWant {
    const char* name;
    std::function<void()> print;
    const Boxes* want;
};

// Writes each scenario's cards, previews the pages and checks case 1's boxes on each.
template <class Screen>
void expectEachCard(Screen& s, const std::function<void(const Scenario&)>& write, const std::vector<PageWant>& pages) {
    s.PrintMode = 1;
    Boxes got;
    s.onPageFilled = [&](report::Page& p) { got = boxesOf(p); };
    for (std::size_t k = 0; k < scenarios().size(); ++k) {
        SCOPED_TRACE(scenarios()[k].name);
        write(scenarios()[k]);
        for (const PageWant& page : pages) {
            got = {};
            page.print();
            EXPECT_EQ(got, page.want[k]) << page.name << ": " << describe(got);
        }
    }
    s.onPageFilled = nullptr;
}

}  // namespace case_blocks_testing
