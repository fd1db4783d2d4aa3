#include "cases/time_adjustment.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "core/base/context.h"
#include "core/common/calclib.h"
#include "core/common/cls_date.h"
#include "core/common/file_settings.h"
#include "core/common/print_v7_number.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/text/decimal_text.h"
#include "platform/text/whole_number.h"

namespace Sou_jirei {

namespace {

struct Month {
    int year = 0;
    int month = 0;
    bool valid = false;
};

// The month a date counts in: its own, or the following one from day 16 (in February from day 15).
Month countedMonth(double year, double month, double day) {
    Month m;
    m.year = text::wholeNumber<int>(year).value_or(0);
    m.month = text::wholeNumber<int>(month).value_or(0);
    m.valid = year >= 1 && year <= 9999 && m.month >= 1 && m.month <= 12 && year == m.year && month == m.month;
    if (!m.valid) return m;
    if ((m.month != 2 && day >= 16) || (m.month == 2 && day >= 15)) {
        if (++m.month > 12) {
            m.month = 1;
            ++m.year;
        }
    }
    return m;
}

std::string twoDigits(double v) {
    return text::PaddedWhole(v, 2);
}

std::string trimRight(const std::string& s) {
    const auto end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

struct WesternDate {
    double year = 0, month = 0, day = 0;
};

// An era date (era name, era year, month, day) to the western date; zeros when the era is unknown.
WesternDate eraToWestern(const std::string& era, double year, double month, double day) {
    core::ClsDate date;
    date.setEra(trimRight(era));
    date.setWarekiDate(twoDigits(year) + twoDigits(month) + twoDigits(day));
    date.GetSeireki();
    const std::string s = date.SeirekiDate();
    WesternDate w;
    if (s.size() != 8) return w;
    w.year = std::stod(s.substr(0, 4));
    w.month = std::stod(s.substr(4, 2));
    w.day = std::stod(s.substr(6, 2));
    return w;
}

// The western year before the first year of an era (so era year + base year = western year); 0 for
// an era the table does not know.
double eraBaseYear(const std::string& era) {
    const core::ClsDate date;
    const int start = date.EraStartDate(trimRight(era));
    return start > 0 ? start / 10000 - 1 : 0;
}

// One time-adjustment section of a card: where its date, rate, candidate and result live.
struct Section {
    int number;
    const char* eraArray;
    int eraIndex;
    const char* dateArray;  // year, month, day boxes
    int year, month, day;
    const char* rateArray;
    int rate;
    const char* label;
    int labelIndex;  // -1 for a single label
    const char* resultArray;
    int result;
};

const Section kT01[] = {
    {1, "ImText1", 8, "ImNumber1", 2, 3, 4, "ImNumber1", 42, "Label_Jiten_Syuusei", -1, "ImNumber1", 31},
    {2, "ImText1", 8, "ImNumber1", 2, 3, 4, "ImNumber1", 43, "Label_Jiten_Syuusei2", -1, "ImNumber1", 39},
    {3, "ImText1", 102, "ImNumber1", 78, 79, 80, "ImNumber1", 83, "Label_Jiten_Syuusei_1", -1, "ImNumber1", 84},
    {4, "ImText1", 103, "ImNumber1", 87, 88, 89, "ImNumber1", 92, "Label_Jiten_Syuusei2_1", -1, "ImNumber1", 93},
};
const Section kT02[] = {
    {1, "ImText1", 8, "ImNumber1", 2, 3, 4, "ImNumber1", 24, "Label_Jiten_Syuusei", -1, "ImNumber1", 31},
    {2, "ImText1", 8, "ImNumber1", 2, 3, 4, "ImNumber1", 44, "Label_Jiten_Syuusei2", -1, "ImNumber1", 39},
    {3, "ImText1", 111, "ImNumber1", 83, 84, 85, "ImNumber1", 88, "Label_Jiten_Syuusei_1", -1, "ImNumber1", 89},
    {4, "ImText1", 112, "ImNumber1", 92, 93, 94, "ImNumber1", 97, "Label_Jiten_Syuusei2_1", -1, "ImNumber1", 98},
};
const Section kT03[] = {
    {1, "ImText1", 8, "ImNumber1", 2, 3, 4, "ImNumber1", 36, "Label_Jiten_Syuusei", -1, "ImNumber1", 31},
    {3, "ImText1", 106, "ImNumber1", 71, 72, 73, "ImNumber1", 76, "Label_Jiten_Syuusei_1", -1, "ImNumber1", 77},
};
const Section kZ01[] = {
    {1, "ImT_Z01_1", 19, "ImN_Z01_1", 27, 28, 29, "ImN_Z01_5", 2, "Label_Jiten_Syuusei_Z01_5", 0, "ImN_Z01_5", 3},
    {2, "ImT_Z01_1", 26, "ImN_Z01_1", 37, 38, 39, "ImN_Z01_5", 7, "Label_Jiten_Syuusei_Z01_5", 1, "ImN_Z01_5", 8},
    {3, "ImT_Z01_1", 25, "ImN_Z01_1", 34, 35, 36, "ImN_Z01_5", 12, "Label_Jiten_Syuusei_Z01_5", 2, "ImN_Z01_5", 13},
};
const Section kS05[] = {
    {1, "ImT_S05_1", 17, "ImN_S05_1", 11, 12, 13, "ImN_S05_3", 3, "Label_Jiten_Syuusei_S05_3", -1, "ImN_S05_3", 4},
};

double number(forms::Form& f, const char* array, int index) {
    auto* b = dynamic_cast<forms::NumberBox*>(f.find(array, index));
    return b ? b->value() : 0.0;
}

std::string text(forms::Form& f, const char* array, int index) {
    auto* t = dynamic_cast<forms::TextBox*>(f.find(array, index));
    return t ? t->text() : std::string();
}

// Shows the candidate and, when asked, writes the rate; the rate box keeps what the user entered.
void applySection(forms::Form& card, const Section& s, int writeFlag, double monthlyRate, const WesternDate& from,
                  const WesternDate& to) {
    if (auto* label = card.find(s.label, s.labelIndex)) {
        // A rate no price can take is said beside its candidate.
        const std::string note = JitenSyuuseiNote(monthlyRate, from.year, from.month, from.day, to.year, to.month, to.day);
        label->setCaption(CalcJitenSyuuseiRitsu(monthlyRate, from.year, from.month, from.day, to.year, to.month, to.day, "") +
                          (note.empty() ? "" : "　" + note));
    }
    if (writeFlag != 1) return;
    if (auto* box = dynamic_cast<forms::NumberBox*>(card.find(s.resultArray, s.result)))
        box->setValue(JitenSyuuseiRule(monthlyRate, from.year, from.month, from.day, to.year, to.month, to.day));
}

// The sections of a card (empty for a card without any).
std::pair<const Section*, std::size_t> sectionsOf(const std::string& name) {
    auto of = [](const auto& table) { return std::pair<const Section*, std::size_t>(table, std::size(table)); };
    if (name == "SO_T01_1") return of(kT01);
    if (name == "SO_T02_1") return of(kT02);
    if (name == "SO_T03_1") return of(kT03);
    if (name == "Qv_SO_Z01") return of(kZ01);
    if (name == "Qv_SO_S05") return of(kS05);
    return {nullptr, 0};
}

}  // namespace

namespace {

// The rate before the rule's bound of ±1000.
double unboundRate(double monthlyRate, double transactionYear, double transactionMonth, double transactionDay,
                   double valuationYear, double valuationMonth, double valuationDay) {
    const Month from = countedMonth(transactionYear, transactionMonth, transactionDay);
    const Month to = countedMonth(valuationYear, valuationMonth, valuationDay);
    const double months = from.valid && to.valid ? 12.0 * (to.year - from.year) + (to.month - from.month) : 0.0;
    return CALCLIB::RoundByMode(100 + monthlyRate * months, CALCLIB::ModeHalfUp, -1);
}

}  // namespace

double JitenSyuuseiRule(double monthlyRate, double transactionYear, double transactionMonth, double transactionDay,
                        double valuationYear, double valuationMonth, double valuationDay) {
    double rate = unboundRate(monthlyRate, transactionYear, transactionMonth, transactionDay, valuationYear, valuationMonth,
                              valuationDay);
    if (!std::isfinite(rate) || rate >= 1000 || rate <= -1000) rate = 0;
    return rate;
}

std::string JitenSyuuseiNote(double monthlyRate, double transactionYear, double transactionMonth, double transactionDay,
                             double valuationYear, double valuationMonth, double valuationDay) {
    const double rate = unboundRate(monthlyRate, transactionYear, transactionMonth, transactionDay, valuationYear,
                                    valuationMonth, valuationDay);
    if (!std::isfinite(rate) || rate >= 1000 || rate <= -1000)
        return "※時点修正率が±1000以上のため0.0としました。月率変動率と時点を確かめてください。";
    if (rate < 0) return "※時点修正率が0未満です。月率変動率と時点を確かめてください。";
    return {};
}

std::string CalcJitenSyuuseiRitsu(double monthlyRate, double transactionYear, double transactionMonth,
                                  double transactionDay, double valuationYear, double valuationMonth,
                                  double valuationDay, const std::string& mode) {
    const std::string rate = PRINT_V7::FormatPattern(
        JitenSyuuseiRule(monthlyRate, transactionYear, transactionMonth, transactionDay, valuationYear, valuationMonth,
                         valuationDay),
        "##0.0");
    return mode == "一括" ? rate : "(候補= " + rate + " )";
}

void LockTimeAdjustments(forms::Form& card, int writeFlag) {
    const auto [first, count] = sectionsOf(card.name());
    for (std::size_t i = 0; i < count; ++i)
        if (auto* box = dynamic_cast<forms::NumberBox*>(card.find(first[i].resultArray, first[i].result)))
            box->setLocked(writeFlag == 1);
}

void CalcJitenSyuusei(forms::Form& card, int writeFlag, int section) {
    const std::string& name = card.name();
    const auto [first, count] = sectionsOf(name);
    if (!first) return;
    const bool transaction = name == "SO_T01_1" || name == "SO_T02_1" || name == "SO_T03_1";

    if (transaction) {
        const bool monthsOnly = core::fileSettings().Set01Options[61] == 1;
        const WesternDate valuation{double(core::openFile().PriceTimeYear), 1, 1};
        for (std::size_t i = 0; i < count; ++i) {
            const Section& s = first[i];
            if (section != 0 && section != s.number) continue;
            WesternDate from = eraToWestern(text(card, s.eraArray, s.eraIndex), number(card, s.dateArray, s.year),
                                            number(card, s.dateArray, s.month), number(card, s.dateArray, s.day));
            double rate = number(card, s.rateArray, s.rate);
            if (monthsOnly) {
                from.day = 1;
                rate = CALCLIB::RoundByMode(rate, CALCLIB::ModeHalfUp, -2);
            }
            applySection(card, s, writeFlag, rate, from, valuation);
        }
        return;
    }

    // Rental and development cards: their own price time, no era table and no rounding of the rate.
    const bool rental = name == "Qv_SO_S05";
    const char* texts = rental ? "ImT_S05_1" : "ImT_Z01_1";
    const char* numbers = rental ? "ImN_S05_1" : "ImN_Z01_1";
    const WesternDate valuation{number(card, numbers, 1) + eraBaseYear(text(card, texts, 1)), 1, 1};
    for (std::size_t i = 0; i < count; ++i) {
        const Section& s = first[i];
        if (!rental && section != 0 && section != s.number) continue;
        const WesternDate from{number(card, s.dateArray, s.year) + eraBaseYear(text(card, s.eraArray, s.eraIndex)),
                               number(card, s.dateArray, s.month), number(card, s.dateArray, s.day)};
        applySection(card, s, writeFlag, number(card, s.rateArray, s.rate), from, valuation);
    }
}

std::string WarekiToSeirekiText(const std::string& era, double year, double month, double day) {
    try {
        if (trimRight(era).empty() || year == 0 || month == 0 || day == 0) return {};
        const WesternDate w = eraToWestern(era, year, month, day);
        if (w.year == 0) return {};
        int y = text::wholeNumber<int>(w.year).value_or(0), m = text::wholeNumber<int>(w.month).value_or(0);
        if ((m == 2 && w.day >= 15) || w.day >= 16) {
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d/%02d", y, m);
        return buf;
    } catch (...) {
        return {};
    }
}

}  // namespace Sou_jirei
