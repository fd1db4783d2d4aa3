#include "core/common/date_boxes.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "core/common/cls_date.h"
#include "core/common/era_days.h"
#include "core/common/kelmar_era.h"
#include "platform/forms/controls.h"
#include "platform/forms/grid.h"
#include "platform/forms/number_format.h"
#include "platform/text/whole_number.h"

namespace core {

namespace {

std::string trimmed(const std::string& s) {
    std::string t = s;
    for (const std::string b : {" ", "\t", "\u3000"}) {
        while (t.size() >= b.size() && t.compare(0, b.size(), b) == 0) t.erase(0, b.size());
        while (t.size() >= b.size() && t.compare(t.size() - b.size(), b.size(), b) == 0) t.erase(t.size() - b.size());
    }
    return t;
}

std::string eraList() {
    const ClsDate eras;
    std::string list;
    for (int i = 1; i <= eras.TBLCnt(); ++i) list += (i > 1 ? "、" : "") + eras.EraTBL(i);
    return list;
}

bool knownEra(const std::string& name) { return ClsDate().EraStartDate(name) != 0; }

std::string range(int from, int to) {
    return "この欄に入力できるのは" + std::to_string(from) + "から" + std::to_string(to) + "までです。";
}

// A part as a box or a cell holds it: none while it is empty (or holds 0, a part not given).
// A figure beyond any part (12345678901 typed) is none: the box's or cell's own range refuses it.
std::optional<int> partOf(double v) { return v >= 1 ? text::wholeNumber<int>(v) : std::nullopt; }
// A part as the box shows it: the figure it holds for the date to be put right, else its value.
std::optional<int> part(const forms::NumberBox* box) {
    if (!box) return std::nullopt;
    if (const auto& held = box->heldText()) {
        const auto v = forms::NumberFormat::parse(*held);
        return v ? partOf(*v) : std::nullopt;
    }
    if (box->isNull()) return std::nullopt;
    return partOf(box->value());
}
std::optional<int> part(const forms::Grid& g, const DateCells::Cell& c) {
    if (!c) return std::nullopt;
    const auto v = forms::NumberFormat::parse(g.typedText(c.col, c.row));
    return v ? partOf(*v) : std::nullopt;
}

// The date the boxes or cells make, with one part taken as it is being typed.
struct Parts {
    std::string era;  // empty: unknown, or a western year
    bool western = false;
    std::optional<int> year, month, day;

    static Parts of(const DateBoxes& d) {
        Parts p;
        p.western = !d.era;
        if (d.era) p.era = trimmed(d.era->text());
        p.year = part(d.year);
        p.month = part(d.month);
        p.day = part(d.day);
        return p;
    }
    static Parts of(const forms::Grid& g, const DateCells& d) {
        Parts p;
        p.western = !d.era;
        if (d.era) p.era = trimmed(g.typedText(d.era.col, d.era.row));
        p.year = part(g, d.year);
        p.month = part(g, d.month);
        p.day = part(g, d.day);
        return p;
    }
    // The western year, when the era and the year are known.
    std::optional<int> westernYear() const {
        if (!year) return std::nullopt;
        if (western) return *year;
        if (!knownEra(era)) return std::nullopt;
        return KELMAR::EraBaseYear(era) + *year;
    }
    // The last day of the month: February of an unknown year has 29.
    int lastDay() const {
        if (!month || *month > 12) return 31;
        if (*month == 2) {
            const std::optional<int> y = westernYear();
            return !y || IsCalendarDate(*y, 2, 29) ? 29 : 28;
        }
        return *month == 4 || *month == 6 || *month == 9 || *month == 11 ? 30 : 31;
    }
    // "令和6年2月", "2024年2月", "2月".
    std::string yearMonth() const {
        std::string s;
        if (year && (western || knownEra(era))) s = (western ? std::to_string(*year) + "年" : EraDateText(era, *year, 0, 0));
        return s + std::to_string(*month) + "月";
    }
    // The day typed before, which the part being typed would leave outside its month.
    std::string dayLeftOut() const {
        if (!day || !month || *day <= lastDay()) return {};
        return yearMonth() + "に" + std::to_string(*day) + "日はありません（" + std::to_string(lastDay()) + "日までです）。";
    }
    // The date as far as it is given, when it holds no day of its era (平成31年5月1日).
    std::string outsideEra() const {
        if (western) return {};
        return DateOutsideItsEra(era, year.value_or(0), month.value_or(0), month ? day.value_or(0) : 0);
    }
    // What the other parts leave wrong once a part is taken: the day outside its month, else the
    // date outside its era.
    std::string leftWrong() const {
        std::string problem = dayLeftOut();
        return problem.empty() ? outsideEra() : problem;
    }
};

std::string figureProblem(double v, int from, int to) {
    if (v < from || v > to || v != std::floor(v)) return range(from, to);
    return {};
}

// What each part refuses, the other parts as they stand: what no date has in that part (a month
// 13, an era the list lacks), then what the part makes of the date with the others ("…Whole").
std::string eraOwnProblem(const std::string& text) {
    const std::string era = trimmed(text);
    if (era.empty() || knownEra(era)) return {};
    return "この欄に入力できるのは" + eraList() + "です。";
}
std::string eraWholeProblem(Parts p, const std::string& text) {
    p.era = trimmed(text);
    if (p.era.empty() || !knownEra(p.era)) return {};
    return p.leftWrong();
}
std::string yearWholeProblem(Parts p, double v) {
    p.year = partOf(v);
    return p.leftWrong();
}
std::string monthOwnProblem(double v) { return figureProblem(v, 1, 12); }
std::string monthWholeProblem(Parts p, double v) {
    if (!monthOwnProblem(v).empty()) return {};
    p.month = static_cast<int>(v);
    return p.leftWrong();
}
// A day past its month's last says so with the month's last day.
std::string dayPastItsMonth(const Parts& p, double v) {
    const int last = p.lastDay();
    if (std::string problem = figureProblem(v, 1, last); !problem.empty())
        return last < 31 && p.month ? problem + "\r\n" + p.yearMonth() + "は" + std::to_string(last) + "日までです。" : problem;
    return {};
}
std::string dayOwnProblem(const Parts& p, double v) {
    return figureProblem(v, 1, 31).empty() ? std::string() : dayPastItsMonth(p, v);
}
std::string dayWholeProblem(Parts p, double v) {
    if (!figureProblem(v, 1, 31).empty()) return {};
    if (std::string problem = dayPastItsMonth(p, v); !problem.empty()) return problem;
    p.day = partOf(v);
    return p.outsideEra();
}

}  // namespace

void CheckDateBoxes(const DateBoxes& d) {
    auto whole = std::make_shared<forms::EntryWhole>();
    for (forms::Control* c : {static_cast<forms::Control*>(d.era), static_cast<forms::Control*>(d.year),
                              static_cast<forms::Control*>(d.month), static_cast<forms::Control*>(d.day)})
        if (c) {
            whole->parts.push_back(c);
            c->setWhole(whole);
        }
    if (d.era) {
        d.era->setEntryCheck(eraOwnProblem);
        d.era->setWholeCheck([d](const std::string& text) { return eraWholeProblem(Parts::of(d), text); });
    }
    if (d.year) d.year->setWholeCheck([d](double v) { return yearWholeProblem(Parts::of(d), v); });
    if (d.month) {
        d.month->setEntryCheck(monthOwnProblem);
        d.month->setWholeCheck([d](double v) { return monthWholeProblem(Parts::of(d), v); });
    }
    if (d.day) {
        d.day->setEntryCheck([d](double v) { return dayOwnProblem(Parts::of(d), v); });
        d.day->setWholeCheck([d](double v) { return dayWholeProblem(Parts::of(d), v); });
    }
}

std::string DateBoxesProblem(const DateBoxes& d) {
    if (!d.era) return {};
    auto whole = [](const forms::NumberBox* box) { return box && !box->isNull() ? static_cast<int>(box->value()) : 0; };
    return DateDoesNotExist(trimmed(d.era->text()), whole(d.year), whole(d.month), whole(d.day));
}

void CheckDateCells(forms::Grid& grid, const DateCells& d) {
    grid.noteDateCells({d.era.col, d.era.row, d.year.col, d.year.row, d.month.col, d.month.row, d.day.col, d.day.row});
    grid.addCellEntryCheck([&grid, d](int col, int row, const std::string& text) -> std::string {
        const DateCells::Cell at{col, row};
        if (d.era == at) return eraOwnProblem(text);
        const auto v = forms::NumberFormat::parse(text);
        if (!v) return {};
        if (d.month == at) return monthOwnProblem(*v);
        if (d.day == at) return dayOwnProblem(Parts::of(grid, d), *v);
        return {};
    });
    grid.addCellWholeCheck([&grid, d](int col, int row, const std::string& text) -> std::string {
        const DateCells::Cell at{col, row};
        const Parts parts = Parts::of(grid, d);
        if (d.era == at) return eraWholeProblem(parts, text);
        const auto v = forms::NumberFormat::parse(text);
        if (!v) return {};
        if (d.year == at) return yearWholeProblem(parts, *v);
        if (d.month == at) return monthWholeProblem(parts, *v);
        if (d.day == at) return dayWholeProblem(parts, *v);
        return {};
    });
}

}  // namespace core
