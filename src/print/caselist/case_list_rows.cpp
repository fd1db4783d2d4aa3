// One row of the transaction case list, read from the controls of the kind's card as the loader left
// them: drawn at page positions on A4 (8 rows a page), written into the named items of B4 (14 rows).
// The three kinds differ only in control numbers, a few A4 lines and the leasehold fields, so one
// routine serves the six row routines.
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include "core/base/general.h"
#include "core/base/settings.h"
#include "core/common/kelmar_address.h"
#include "core/common/print_v7_number.h"
#include "output/print_engine.h"
#include "output/print_rehearsal.h"
#include "output/print_v7_text.h"
#include "platform/forms/grid.h"
#include "platform/report/page.h"
#include "platform/report/template.h"
#include "print/caselist/SOU_JireiPrn2_form.h"

namespace print {

namespace {

// Control numbers of the fields that differ by kind: general, large factory, golf course.
struct ListRowControls {
    int location[4], residence[2];
    int type, appraiser, road, rightsCorrected, priceLevel, monthlyRate, leaseholdRate, regional;
    // A4 lines of fields 15, 16, 18, 19, 20, 21, 26, 27.
    long unitLine, rightsLine, jijouLine, jitenLine, tatetsukeLine, hyoujunLine, estimateLine, levelLine;
    long monthlyEdge;
};
const ListRowControls kListRowControls[] = {
    {{88, 59, 94, 95}, {96, 97}, 61, 60, 63, 0, 73, 42, 43, 55, 1600, 1950, 1550, 1800, 1550, 1800, 1600, 1950, 22800},
    {{101, 37, 102, 103}, {104, 105}, 64, 61, 66, 45, 76, 24, 44, 58, 1600, 1950, 1550, 1800, 1550, 1800, 1600, 1950, 22800},
    {{96, 63, 97, 98}, {99, 100}, 65, 64, 67, 1, 64, 36, -1, 47, 1700, 2300, 1700, 2300, 1700, 2300, 1700, 2300, 23600},
};

const char* const kRegionalNames[] = {"街路", "交通", "環境", "画地", "行政", "その他"};
const long kRegionalLines[] = {1700, 1700, 1700, 2300, 2300, 2300};
const long kRegionalEdges[] = {25200, 26400, 27600, 25200, 26400, 27600};

// The A4 factor columns end at the page's right edge after twelve grid rows (the card holds twelve).
constexpr int kFactorRowsOnPage = 12;

void listRowQuietly(const std::function<void()>& f) {
    try {
        f();
    } catch (...) {
        // A field that cannot be read, formatted or written is left out; the row goes on.
    }
}

std::string listTrim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t　");
    if (a == std::string::npos) return {};
    std::size_t b = s.size();
    while (b > a) {
        if (s[b - 1] == ' ' || s[b - 1] == '\t') --b;
        else if (b >= a + 3 && s.compare(b - 3, 3, "　") == 0) b -= 3;
        else break;
    }
    return s.substr(a, b - a);
}

std::string listNumber(double v, const char* pattern) { return PRINT_V7::FormatNumber(v, std::string_view(pattern)); }

// Whether a text of a font `size` high (and wide) fits `room` on its A4 line at its readable floor
// (60 % of its width, never under 5 pt).
bool fitsA4Line(const std::string& text, int size, long room) {
    const double floor = std::max(0.6, 2540.0 / 72.0 * 5 / size);
    return QvGlobal::SjisByteLength(text) * (size / 2.0) * floor <= room;
}

// What one row reads from the card.
class ListCard {
public:
    explicit ListCard(forms::Form& f) : f_(f) {}
    std::string text(const char* name, int i) const {
        auto* t = dynamic_cast<forms::TextBox*>(f_.find(name, i));
        return t ? t->text() : std::string();
    }
    double number(const char* name, int i) const {
        auto* n = dynamic_cast<forms::NumberBox*>(f_.find(name, i));
        return n ? n->value() : 0;
    }
    bool option(int i) const {
        auto* o = dynamic_cast<forms::OptionButton*>(f_.find("Option1", i));
        return o && o->value();
    }
    bool check(int i) const {
        auto* c = dynamic_cast<forms::CheckBox*>(f_.find("Check1", i));
        return c && c->value() == 1;
    }
    forms::Grid* factors() const { return dynamic_cast<forms::Grid*>(f_.find("vaSpread1", 0)); }

private:
    forms::Form& f_;
};

// Where a row goes: drawn at A4 positions or written into the B4 items of row n. The A4 page has no
// items of its own: a value it draws is named for the print check as the B4 form names its item
// (`names`, the B4 template), so a blank is named the same on either paper.
class ListRowOut {
public:
    ListRowOut(std::unique_ptr<report::Page>& page, bool b4, int n, const report::Template* names = nullptr)
        : page_(page), b4_(b4), n_(n), top_(2000L * n), names_(names) {}

    bool b4() const { return b4_; }
    void font(int w, int h) {
        if (!b4_) MduPrint_V7::SetPageFont(page_, w, h);
    }
    // A4: drawn at x (left) or ending at edge (right), within `room` (the width up to the next value
    // of the line) and always inside its column (MduPrint_V7::DrawTextInColumn).
    void left(const std::string& item, long line, long x, const std::string& s, long room = 0) { put(item, line, x, 1, s, room); }
    void right(const std::string& item, long line, long edge, const std::string& s, long room = 0) {
        put(item, line, edge, 3, s, room);
    }
    void centred(const std::string& item, long line, long x, long w, const std::string& s) {
        listRowQuietly([&] {
            if (b4_) return setItem(item + std::to_string(n_), s);
            if (!s.empty()) MduPrint_V7::DrawTextInBox(page_, x, top_ + line, w, 0, 2, s);
        });
    }
    // A B4 item's character width (and height when given).
    void width(const std::string& item, int w, int h = 0) {
        if (!b4_) return;
        listRowQuietly([&] {
            auto o = MduPrint_V7::CrObjects(page_, item);
            o.ZenFontWidth(w);
            o.HanFontWidth(w / 2);
            if (h) o.ZenFontHeight(h);
        });
    }
    void setItem(const std::string& name, const std::string& s) { MduPrint_V7::SetItemText(page_, name, s); }
    std::string itemText(const std::string& name) { return MduPrint_V7::CrObjects(page_, name).Text(); }
    long top() const { return top_; }
    int n() const { return n_; }
    std::unique_ptr<report::Page>& page() { return page_; }

private:
    void put(const std::string& item, long line, long x, int align, const std::string& s, long room) {
        listRowQuietly([&] {
            if (b4_) return setItem(item + std::to_string(n_), s);
            const report::Item* named = names_ ? names_->findItem(item + "1") : nullptr;
            if (named && !named->checkName.empty() && named->blankReason.empty()) {
                const MduPrint_V7::DrawnValue value{named->checkName};
                if (align == 1) MduPrint_V7::DrawValueInColumn(page_, value, x, top_ + line, 10000, 1, s, room);
                else MduPrint_V7::DrawValueInColumn(page_, value, 0, top_ + line, x, 3, s, room);
                return;
            }
            if (s.empty()) return;
            if (align == 1) MduPrint_V7::DrawTextInColumn(page_, x, top_ + line, 10000, 1, s, room);
            else MduPrint_V7::DrawTextInColumn(page_, 0, top_ + line, x, 3, s, room);
        });
    }
    std::unique_ptr<report::Page>& page_;
    bool b4_;
    int n_;
    long top_;
    const report::Template* names_;
};

void printFactors(ListRowOut& out, forms::Grid& g) {
    const int rows = std::min(g.DataRowCnt(), kFactorRowsOnPage);
    for (int r = 1; r <= rows; ++r) {
        const std::string group = PRINT_V7::FactorGroupName(g.GetText(1, r));
        std::string content = PRINT_V7::PreferSecond(g.GetText(3, r), g.GetText(4, r));
        // An empty rate cell is no rate: it prints nothing rather than a made-up 0.0.
        const std::string rateCell = listTrim(g.GetText(5, r));
        const std::string rate =
            rateCell.empty() ? std::string() : PRINT_V7::FormatSignedRate(QvGlobal::LeadingNumber(rateCell), 1);
        if (out.b4()) {
            content = listTrim(content);
            const std::string suffix = std::string(r <= 6 ? "1" : "2") + "-" + std::to_string(out.n());
            out.width("条件" + suffix, 180, 180);
            out.width("内容" + suffix, 180, 180);
            for (auto [item, value] : {std::pair<const char*, const std::string*>{"条件", &group}, {"内容", &content},
                                       {"補正率", &rate}})
                listRowQuietly([&, item = item, value = value] {
                    const std::string name = item + suffix;
                    const std::string now = out.itemText(name);
                    out.setItem(name, now.empty() ? *value : now + "\r\n" + *value);
                });
            continue;
        }
        const int c = (r + 1) / 2;
        const long x = 4200L * c;
        const long y = out.top() + (r % 2 == 1 ? 2800 : 3150);
        listRowQuietly([&] {
            // Two lines 350 apart in the row's 650-high band: 230 high, so that they keep clear of
            // each other and of the band's rules (300 would run the second into the row's foot).
            MduPrint_V7::SetPageFont(out.page(), 180, 230);
            if (!group.empty()) MduPrint_V7::DrawTextInColumn(out.page(), x - 1890, y, 10000, 1, group, 560);
            // The content's place, ending 0.6 mm before the rate's (as a text ends before a rule),
            // holds 14 of the cell's 30 characters readably and no second line at 5 pt: a longer
            // content prints whole on its line, narrowed across as far as it must (as high as the
            // group beside it).
            if (!content.empty())
                MduPrint_V7::DrawTextInColumn(out.page(), x - 1290, y, 10000, 1, content, 2590, 0, true);
            MduPrint_V7::SetDefaultPageFont(out.page());
            MduPrint_V7::SetPageFont(out.page(), 230, 230);
            if (!rate.empty()) MduPrint_V7::DrawTextInColumn(out.page(), 0, y, x + 2010, 3, rate, 650);
            MduPrint_V7::SetDefaultPageFont(out.page());
        });
    }
}

}  // namespace

void SOU_JireiPrn2::printRow(int n, int pageNumber, bool paperB4) {
    if (!rowCard_ || kind_ < 1 || kind_ > 3) return;
    // The control numbers are the kind's own card's: another kind's card holds other fields in them,
    // some of a few bytes (the general card's 101 to 104), which would print cut.
    static const char* const kCards[] = {"SO_T01_1", "SO_T02_1", "SO_T03_1"};
    if (rowCard_->name() != kCards[kind_ - 1])
        throw std::logic_error("一覧の行は " + std::string(kCards[kind_ - 1]) + " から読みます（" + rowCard_->name() + " ではなく）。");
    const ListCard c(*rowCard_);
    const ListRowControls& k = kListRowControls[kind_ - 1];
    const bool golf = kind_ == 3;
    const bool factory = kind_ == 2;
    // The B4 form of the kind names what the A4 page draws.
    static const char* const kB4Forms[] = {"MST_T1_7B.crf", "MST_T2_7B.crf", "MST_T3_7B.crf"};
    std::shared_ptr<const report::Template> names;
    if (!paperB4) listRowQuietly([&] { names = report::cachedTemplate(MduPrint_V7::TemplatePath(kB4Forms[kind_ - 1])); });
    ListRowOut out(page_, paperB4, n, names.get());
    const bool leasehold = !golf && !c.option(0);

    out.font(300, 300);
    // 1 running number, 2 land class.
    out.right("番号", 1700, 1900, listNumber(n + (pageNumber - 1) * rowsPerPage(), "#"));
    std::string landClass;
    if (golf) landClass = c.option(1) ? "更地" : c.option(2) ? "見込地" : c.option(3) ? "ゴルフ" : "素地";
    else landClass = c.option(1) ? "借地権" : c.option(2) ? "更＋借" : "更地等";
    out.centred("土地区分", 2300, 1200, 1000, landClass);
    // 3-5 case number and key.
    out.left("事例番号1-", 1600, 2300, c.text("ImT1", 1), 2900);
    out.right("事例番号2-", 1600, 6600, listNumber(c.number("ImN1", 1), "#"), 1200);
    out.left("管理番号1-", 1600, 7000,
             "【 " + c.text("ImT1", 0) + " － " + listNumber(c.number("ImN1", 0), "#") + " 】");
    // 6 location: the four parts, else the main table's; 地番 and その他の地番等 apart, so that
    // "612番1" and "613番2" do not read as one number.
    const auto part = [&](int i) { return listTrim(c.text("ImText1", k.location[i])); };
    std::string location = part(0) + part(1) + KELMAR::JoinLots(part(2), part(3));
    if (location.empty()) location = c.text("ImText1", 2);
    const bool longLocation = QvGlobal::SjisByteLength(location) > 60;
    // 7 residence indication.
    const std::string r1 = c.text("ImText1", k.residence[0]), r2 = c.text("ImText1", k.residence[1]);
    const std::string residence = !r1.empty() ? "「" + r1 + "」" : !r2.empty() ? "（" + r2 + "）" : std::string();
    const long residenceX = golf && !r1.empty() ? 11200 : 10000;
    if (!out.b4() && (!fitsA4Line(location, 250, residenceX - 2400) || !fitsA4Line(residence, golf ? 220 : 250, 13100 - residenceX))) {
        // Too long for their places on the line at their readable size (the fields hold 230 and 70
        // bytes): the two take the line's band, from the foot of the line above to the line below,
        // across the case column, on two lines (a third would be under 5 pt there). Those hold 122
        // characters at the readable width; the 152 of the fields at their longest print whole all
        // the same, narrowed across as far as they must.
        out.font(200, 200);
        listRowQuietly([&] {
            MduPrint_V7::DrawTextInColumn(page_, 2300, out.top() + 1900, 10800, 1, location + residence, 10800, 400, true);
        });
    } else {
        if (longLocation) {
            out.font(250, 300);
            out.width("所在" + std::to_string(n), 250);
        }
        out.left("所在", 1950, 2300, location, (golf ? 11200 : 10000) - 2400);
        out.font(golf ? 220 : 250, 300);
        out.width("住居表示" + std::to_string(n), 250);
        if (!residence.empty()) out.left("住居表示", 1950, residenceX, residence);
    }
    // 8 transaction date.
    out.font(300, 300);
    const std::string era = c.text("ImText1", 8);
    const double y = c.number("ImNumber1", 2), m = c.number("ImNumber1", 3), d = c.number("ImNumber1", 4);
    // A date without all its parts prints none (and is named so).
    const bool dated = !era.empty() && y != 0 && m != 0 && d != 0;
    out.left("取引時点", 2300, 2300, dated ? era + PRINT_V7::FormatDottedTriple(y, m, d) : std::string(), 1800);
    // 9 land type, 10 area, 11 type, 12 price ratio.
    out.font(250, 280);
    out.width("土地の種別" + std::to_string(n), 250);
    out.left("土地の種別", 2300, 4200, c.text("ImText1", 3), 2300);
    out.font(300, 300);
    out.right("地積", 2300, 8600, listNumber(c.number("ImNumber1", 10), "#,##0.00"), 1950);
    const std::string type = c.text("ImText1", k.type);
    if (QvGlobal::SjisByteLength(type) > 12) out.width("類型" + std::to_string(n), 250);
    out.left("類型", 2300, 9200, type, 2100);
    out.left("価格比", 2300, 11400, c.text("ImText1", 47));
    // 13 appraiser.
    const std::string appraiser = c.text("ImText1", k.appraiser);
    if (QvGlobal::SjisByteLength(appraiser) > 14) out.font(250, 300);
    out.left("評価員", 1600, 13300, appraiser);
    // 14 front road.
    out.font(300, 300);
    const std::string road = c.text("ImText1", k.road);
    const double roadWidth = c.number("ImNumber1", 13);
    if (out.b4()) {
        listRowQuietly([&] {
            out.setItem("前面道路方位" + std::to_string(n),
                        roadWidth != 0 ? road + " " + listNumber(roadWidth, "#,##0.0") + "m" : road);
        });
    } else {
        out.left("前面道路方位", 2300, 13300, road, 850);
        if (roadWidth != 0) out.left("前面道路方位", 2300, 14200, listNumber(roadWidth, "#,##0.0") + "m");
    }
    // 15 unit price, 16 after rights correction, 17 leasehold price.
    const double unit = c.number("ImNumber1", 7);
    out.right("取引価格", k.unitLine, 17500, listNumber(unit, "#,###"));
    const double corrected = c.number("ImNumber1", k.rightsCorrected);
    if (corrected != unit) out.right("権利等補正後", k.rightsLine, 17500, listNumber(corrected, "#,###"));
    if (leasehold) out.right("借地権価格", 2300, 17500, listNumber(c.number("ImNumber1", 41), "#,###"));
    // 18-21 factors: four lines 250-300 apart, 250 high so that they do not touch.
    out.font(250, 250);
    out.right("事情", k.jijouLine, 18600, listNumber(c.number("ImNumber1", 30), "0.0"), 900);
    out.right("時点", k.jitenLine, 18600, listNumber(c.number("ImNumber1", 31), "0.0"), 900);
    if (c.check(0)) out.left("建付", k.tatetsukeLine, 19200, "－");
    else out.right("建付", k.tatetsukeLine, 19700, listNumber(c.number("ImNumber1", 32), "0.0"));
    out.right("標準", k.hyoujunLine, 19700, listNumber(c.number("ImNumber1", 33), "0.0"));
    // 22-25 leasehold factors.
    if (leasehold) {
        out.right("借地事情", 2100, 18600, listNumber(c.number("ImNumber1", 40), "0.0"), 900);
        out.right("借地時点", 2400, 18600, listNumber(c.number("ImNumber1", 39), "0.0"), 900);
        out.right("借地個別", 2100, 19700, listNumber(c.number("ImNumber1", 38), "0.0"));
        out.right("借地条件", 2400, 19700, listNumber(c.number("ImNumber1", 37), "0.0"));
    }
    // 26 estimated price, 27 price level, 28 leasehold estimated price.
    out.font(factory ? 280 : 300, factory ? 280 : 300);
    out.right("推定価格", k.estimateLine, 21600, listNumber(c.number("ImNumber1", 34), "#,###"));
    out.font(300, 300);
    out.right("価格水準", k.levelLine, 21600, listNumber(c.number("ImNumber1", k.priceLevel), "#,###"));
    if (leasehold) {
        out.font(factory ? 280 : 300, factory ? 280 : 300);
        out.right("借地推定価格", 2300, 21600, listNumber(c.number("ImNumber1", 36), "#,###"));
        out.font(300, 300);
    }
    // 29 circumstances, 30-31 monthly rates.
    out.left("事情の内容", 1700, 21800, PRINT_V7::PreferSecond(c.text("ImText1", 13), c.text("ImText1", 11)));
    out.right("月率変動率", 2300, k.monthlyEdge,
              PRINT_V7::FormatSignedNumber(c.number("ImNumber1", k.monthlyRate), 1, "0.00"), 1000);
    if (leasehold)
        out.right("借地月率変動率", 2300, 24100,
                  PRINT_V7::FormatSignedNumber(c.number("ImNumber1", k.leaseholdRate), 1, "0.00"));
    // 32-37 regional factors.
    for (int i = 0; i < 6; ++i)
        out.right(kRegionalNames[i], kRegionalLines[i], kRegionalEdges[i],
                  PRINT_V7::FormatSignedRate(c.number("ImNumber1", k.regional + i), 1), 1050);
    // 38 individual factors.
    if (forms::Grid* g = c.factors()) printFactors(out, *g);
    if (!out.b4()) MduPrint_V7::SetDefaultPageFont(page_);
}

}  // namespace print
