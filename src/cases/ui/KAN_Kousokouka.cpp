/*
 * Works out the yearly fixed-asset and city-planning tax on one land in a modal sheet and hands
 * the total to the card that opened it. Disp loads the stored inputs, takes area and price from
 * the card and the report page, then calls SplitArea and KEISAN; later changes in the boxes run
 * one of these two. The boxes of ImNumber1 are the working data, and kTaxRows says which of them
 * form a tax row. loading_ keeps the change handlers quiet while code writes boxes.
 */
#include "cases/ui/KAN_Kousokouka.h"

#include <cmath>

#include "cases/ui/Qv_SO_S01.h"
#include "cases/ui/worksheet_settings.h"
#include "core/base/paths.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/calclib.h"
#include "output/print_target.h"
#include "output/window_picture_print.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "store/creator.h"
#include "store/page_values.h"
#include "store/registry.h"

namespace {

forms::FormRegistration<KAN_Kousokouka> registrationOfKANKousokouka("KAN_Kousokouka");

// The six tax rows: Ａ, 地積, numerator (0 none: 1), denominator, rate %, その他補正率 %, 税額, and the
// defaults of numerator, denominator on a residential land and elsewhere, and of the rate.
struct TaxRow {
    // Indexes into ImNumber1. A num of -1 means there is no numerator box, and KEISAN then takes
    // 1.
    int a, area, num, den, rate, other, tax;
    double numHome, numElse, denHome, denElse, rateDefault;
};
// The order matters: rows 0 to 2 are the fixed-asset tax, rows 3 to 5 the city-planning tax. The
// layout starts its blocks at 0 and 3, and rateForBlock finds its rows at block * 3. In the last
// row the defaults give 2/3 on residential land and 1/1 elsewhere.
constexpr TaxRow kTaxRows[] = {
    {7, 8, -1, 9, 10, 11, 12, 1, 1, 6, 6, 1.4},
    {13, 14, -1, 15, 16, 17, 18, 1, 1, 3, 3, 1.4},
    {36, 33, -1, 34, 35, 37, 38, 1, 1, 3, 1, 1.4},
    {19, 20, -1, 21, 22, 23, 24, 1, 1, 3, 3, 0.3},
    {25, 26, 27, 28, 29, 30, 31, 2, 2, 3, 3, 0.3},
    {42, 39, 45, 40, 41, 43, 44, 2, 1, 3, 1, 0.3},
};

// The stored inputs, in the order they are written.
constexpr int kKousoNumbers[] = {0, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, 16, 17, 36, 33, 34, 35, 37,
                                 21, 22, 23, 26, 27, 28, 29, 30, 39, 45, 40, 41, 43};

const char* const kDefaultCriteria[][3] = {
    {"イ：専用住宅", "全　部", "1.0"},
    {"ロ：ハ以外の併用住宅", "1/4以上　1/2未満", "0.5"},
    {"", "1/2以上", "1.0"},
    {"ハ：地上5階以上の", "1/4以上　1/2未満", "0.5"},
    {"　　耐火建築物である", "1/2以上　3/4未満", "0.75"},
    {"　　併用住宅", "3/4以上", "1.0"},
};

std::string criteriaFile() { return core::folders().ProgramFolder + "/KousoTochi.ini"; }

// Gives keys such as "ImNumber1(5)". Stored inputs are found by this text, so a box that changes
// its index loses its stored value.
std::string boxKey(const char* array, int i) { return std::string(array) + "(" + std::to_string(i) + ")"; }

std::string trimRightBlanks(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    // The full-width blank takes three bytes in UTF-8, so it is cut as a whole; the recursion lets
    // both kinds of blank alternate at the end.
    if (s.size() >= 3 && s.compare(s.size() - 3, 3, "　") == 0) return trimRightBlanks(s.substr(0, s.size() - 3));
    return s;
}

forms::LayoutItem kousoItem(forms::Cell c) { return c.item; }

// Negative digits count decimals: 0 rounds to whole yen, -2 to 0.01 ㎡.
double roundHalfUp(double v, int digits) { return CALCLIB::RoundByMode(v, CALCLIB::ModeHalfUp, static_cast<std::int16_t>(digits)); }

}  // namespace

// The handlers are hooked up last. loading_ is still false here, so an earlier one would answer
// the default values with a calculation on a half-built sheet.
KAN_Kousokouka::KAN_Kousokouka() : Form("KAN_Kousokouka", "公租公課査定表") {
    setDialog(true);
    Label1.setCaption("土地　公租公課査定表");
    Frame1.setCaption("区分");
    static const char* const kOptions[] = {"地価公示", "固定資産", "地価調査"};
    for (int i = 0; i <= 2; ++i) {
        Option1.add(i).setCaption(kOptions[i]);
        Option1[i].setParent(&Frame1);
    }
    Option1[0].setValue(true);
    Combo1.add(0).AddItem("1㎡当たり価格");
    Combo1[0].AddItem("手入力");
    Combo1[0].setListIndex(0);
    Combo1.add(1).setStyle(0);
    Combo1[1].AddItem("70");
    Combo1[1].AddItem("65");
    Combo1[1].setText("70");
    for (int i = 0; i <= 45; ++i) ImNumber1.add(i).setFormat("###,###,###,##0");
    for (int i : {4, 6, 8, 14, 20, 26, 33, 39}) ImNumber1[i].setFormat("###,##0.00");
    for (int i : {1}) ImNumber1[i].setFormat("##0.0");
    ImNumber1[5].setFormat("0.00");
    for (int i : {9, 15, 21, 27, 28, 34, 40, 45}) ImNumber1[i].setFormat("#0");
    for (int i : {10, 16, 35}) ImNumber1[i].setFormat("#0.00");
    for (int i : {22, 29, 41}) ImNumber1[i].setFormat("#0.000");
    for (int i : {11, 17, 23, 30, 37, 43}) ImNumber1[i].setFormat("##0.0");
    // These are the boxes KEISAN works out, so anything typed there would be overwritten.
    // Denominators, rates and corrections stay open because KEISAN fills them only when they are
    // 0.
    for (int i : {2, 6, 7, 8, 12, 13, 18, 19, 20, 24, 25, 26, 31, 32, 36, 38, 39, 42, 44}) ImNumber1[i].setLocked(true);
    Check1.add(0).setCaption("同時に代入する");
    Check1.add(1).setCaption("戸建住宅(MAX=200㎡)");
    Check1.add(2).setCaption("●都市計画税は加算しない");
    ImText1.add(0).setMultiLine(true);
    ImText1[0].setSize(9000, 900);
    ImText1.add(1).setMaxLength(20);
    fpSpread1.setMaxCols(4);
    fpSpread1.setMaxRows(10);
    static const char* const kHeads[] = {"", "区分", "居住部分床面積割合", "住宅用地割合", "代入"};
    for (int c = 1; c <= 4; ++c) fpSpread1.SetText(c, 0, kHeads[c]);
    fpSpread1.setSize(7800, 3900);
    fpSpread1.setColWidth(1, 22);
    fpSpread1.setColWidth(2, 18);
    fpSpread1.setColWidth(3, 10);
    fpSpread1.setColWidth(4, 6);
    for (int r = 1; r <= 10; ++r) {
        fpSpread1.setCellProp(4, r, forms::CellProp::CellType, long(forms::CellTypeButton));
        fpSpread1.setCellProp(4, r, forms::CellProp::ButtonText, std::string("代入"));
    }
    cmdIkkatu.add(0).setCaption("一括");
    cmdIkkatu.add(1).setCaption("一括");
    CSCmdBtn1.add(2).setCaption("印刷");
    CSCmdBtn1.add(0).setCaption("評価書に代入");
    CSCmdBtn1.add(1).setCaption("キャンセル");
    CSCmdBtn1[1].setCancel(true);

    using forms::stretch;
    setSize(14000, 11000);
    // The tax rows' boxes and their headings share fixed widths, so the columns line up.
    for (const TaxRow& t : kTaxRows) {
        ImNumber1[t.a].setSize(1500, 300);
        ImNumber1[t.area].setSize(1300, 300);
        if (t.num >= 0) ImNumber1[t.num].setSize(500, 300);
        ImNumber1[t.den].setSize(500, 300);
        ImNumber1[t.rate].setSize(900, 300);
        ImNumber1[t.other].setSize(900, 300);
        ImNumber1[t.tax].setSize(1500, 300);
    }
    row({&CSCmdBtn1[2], stretch(), &CSCmdBtn1[0], &CSCmdBtn1[1]}, &SSPanelTop);
    row({&SSPanelTop});
    row({&Label1, stretch()}, &SSScroll1);
    row({&Option1[0], &Option1[1], &Option1[2]}, &Frame1);
    // The boxes of the two panels stand in them: the panel put away takes its boxes with it, and
    // neither Tab nor a click reaches a box of the panel not shown.
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Combo1[0], &ImNumber1[0], &ImNumber1[1], &Combo1[1], &ImNumber1[2]})
        c->setParent(&SSPanelKouji);
    ImNumber1[3].setParent(&SSPanelKotei);
    row({&Combo1[0], &ImNumber1[0], "円/㎡　÷", &ImNumber1[1], "/100 ×", stretch()}, &SSPanelKouji);
    row({"課税標準補正率", &Combo1[1], "％ ＝", "Ａ", &ImNumber1[2], "円/㎡", stretch()}, &SSPanelKouji);
    row({"標準価格　Ａ", &ImNumber1[3], "円/㎡", stretch()}, &SSPanelKotei);
    row({&Frame1, &SSPanelKouji, &SSPanelKotei, stretch()}, &SSScroll1);
    row({"土地面積", &ImNumber1[4], "㎡ ×", "住宅用地割合", &ImNumber1[5], "＝", "Ｂ", &ImNumber1[6], "㎡", &Check1[1], stretch()},
        &SSScroll1);
    row({"※商業地の場合は住宅用地割合を「0」にしてください。", stretch()}, &SSScroll1);
    row({"住宅用地割合の判定基準", stretch()}, &SSScroll1);
    row({&fpSpread1, stretch()}, &SSScroll1);
    auto block = [&](const char* title, int first, forms::Button& all) {
        row({title, stretch(), &all}, &SSScroll1);
        row({forms::caption("", 1900), forms::caption("固定資産評価額", 1500), forms::caption("地　積", 1300),
             forms::caption("住宅用途補正率", 1900), forms::caption("税率", 1200), forms::caption("その他補正率", 1200),
             forms::caption("税額　(円)", 1500), stretch()},
            &SSScroll1);
        static const char* const kRowNames[] = {"住 宅 用 地", "その他の住宅用地", "非住宅用地"};
        for (int k = 0; k < 3; ++k) {
            const TaxRow& t = kTaxRows[first + k];
            std::vector<forms::LayoutItem> items{forms::caption(kRowNames[k], 1900), kousoItem(&ImNumber1[t.a]),
                                                 kousoItem(&ImNumber1[t.area])};
            items.push_back(t.num >= 0 ? kousoItem(&ImNumber1[t.num]) : forms::caption("1", 500));
            for (forms::Cell c : {forms::Cell("/"), forms::Cell(&ImNumber1[t.den]), forms::Cell(&ImNumber1[t.rate]),
                                  forms::Cell("%"), forms::Cell(&ImNumber1[t.other]), forms::Cell("%"),
                                  forms::Cell(&ImNumber1[t.tax]), forms::Cell(stretch())})
                items.push_back(c.item);
            row(items, &SSScroll1);
        }
    };
    block("●固定資産税", 0, cmdIkkatu[0]);
    block("●都市計画税", 3, cmdIkkatu[1]);
    row({"税種別", &ImText1[1], &Check1[0], "公租公課（土地）　計", &ImNumber1[32], "円", &Check1[2], stretch()}, &SSScroll1);
    row({"Memo", &ImText1[0], stretch()}, &SSScroll1);
    forms::LayoutItem body;
    body.control = &SSScroll1;
    row(std::vector<forms::LayoutItem>{body}, nullptr, true);
    row({&SSPanelButtom});

    ImNumber1.onChange([this](int i) {
        if (loading_) return;
        // These three share out the land area among its parts, so a change in one moves another;
        // other boxes only need the taxes worked out again.
        if (i == 5 || i == 14 || i == 33) SplitArea(i);
        else KEISAN();
    });
    ImNumber1.onKeyDown([this](int i, int& key, int) {
        if (key != 13) return;
        key = 0;
        enterKey(i);
    });
    enterOrder = [this](const forms::Control& from) -> forms::Control* {
        // The correction rate between the divisor and Ａ is typed too: Enter passes through it.
        if (from.name() == "Combo1" && from.index() == 1) return &ImNumber1[4];
        return from.name() == "ImNumber1" ? enterTarget(from.index()) : nullptr;
    };
    Option1.onClick([this](int) {
        if (!loading_) KEISAN();
    });
    Combo1.onClick([this](int i) {
        if (loading_) return;
        if (i == 0) Get_Kakaku();
        else KEISAN();
    });
    Combo1.onChange([this](int i) {
        if (!loading_ && i == 1) KEISAN();
    });
    Check1.onClick([this](int i) {
        if (loading_) return;
        if (i == 1) {
            // Ticking 戸建住宅 pins the ratio at 1 and closes its box; unticking opens the box but
            // leaves the 1 in it. The split must follow because box 8 switches between 200 and the
            // computed area.
            if (Check1[1].value()) ImNumber1[5].setValue(1);
            ImNumber1[5].setEnabled(!Check1[1].value());
            SplitArea(5);
        } else if (i == 2) {
            KEISAN();
        }
    });
    fpSpread1.onButtonClicked = [this](int col, int r, bool) {
        if (col != 4 || r < 1) return;
        // Every grid row carries a button, so the last filled row is found first and clicks below
        // it are ignored.
        int rows = 0;
        for (int k = 1; k <= 10; ++k)
            if (!fpSpread1.GetText(1, k).empty() || !fpSpread1.GetText(2, k).empty() || !fpSpread1.GetText(3, k).empty()) rows = k;
        if (r > rows) return;
        ImNumber1[5].setValue(QvGlobal::LeadingNumber(fpSpread1.GetText(3, r)));
        KEISAN();
    };
    cmdIkkatu.onClick([this](int i) { rateForBlock(i); });
    CSCmdBtn1.onClick([this](int i) {
        if (i == 0) {
            if (forms::MsgBox("公租公課（土地）を評価書に代入しても良いですか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK)
                return;
            Data_OUT();
            Unload();
        } else if (i == 1) {
            Unload();
        } else {
            const int mode = output::ChoosePrintTarget("この画面を印刷します。\r\nよろしいですか？", "公租公課.pdf");
            if (mode != output::kNoOutput) PrintWindowImage(mode);
        }
    });
    onActivate = [this] { ImNumber1[0].setFocus(); };
    // 評価書に代入 and キャンセル both unload the sheet, so the inputs are kept for the land either way;
    // cancelling only leaves the card as it was.
    onUnload = [this] {
        saveCriteria();
        SaveSheetValues();
    };
}

// land_ must be set before LoadSheetValues, which looks the inputs up by it. Data_IN follows so
// that the card's area and the report's price win over stored figures. The split and the taxes
// wait until the boxes are filled and loading_ is off.
void KAN_Kousokouka::Disp(Qv_SO_S01& caller, const std::string& kind, const std::string& land, int large) {
    caller_ = &caller;
    loading_ = true;
    land_ = land;
    large_ = large;
    try {
        landKind_ = SOU_SOUZO::GetLandKind(land);
    } catch (...) {
        landKind_ = 0;  // a registry that cannot be read: not 住宅地
    }
    SSPanelKouji.setVisible(true);
    SSPanelKotei.setVisible(false);
    ImText1[1].setImeMode(forms::ImeMode::On);
    kind_ = kind;
    if (kind_ == "相続") Option1[0].setValue(true);
    loadCriteria();
    LoadSheetValues();
    Data_IN();
    loading_ = false;
    SplitArea(5);
    KEISAN();
    ArrangeScrollArea();
    Show(true);
}

// The defaults come in only when none of the ten rows has content, so they are never mixed into a
// user's shorter list. Emptying the whole grid brings them back at the next opening.
void KAN_Kousokouka::loadCriteria() {
    const std::string file = criteriaFile();
    int rows = 0;
    for (int r = 1; r <= 10; ++r) {
        const std::string n = std::to_string(r);
        const std::string a = QvGlobal::ReadIni(name(), "区分" + n, file);
        const std::string b = QvGlobal::ReadIni(name(), "床面積割合" + n, file);
        const std::string c = QvGlobal::ReadIni(name(), "住宅用地割合" + n, file);
        const double ratio = QvGlobal::LeadingNumber(c);
        fpSpread1.SetText(1, r, a);
        fpSpread1.SetText(2, r, b);
        fpSpread1.SetText(3, r, a.empty() && b.empty() && ratio == 0 ? "" : c);
        if (!a.empty() || !b.empty() || ratio != 0) rows = r;
    }
    if (rows > 0) return;
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 3; ++c) fpSpread1.SetText(c, r, kDefaultCriteria[r - 1][c - 1]);
}

// Empty rows are written too, so that a row cleared in the grid does not come back from the file.
void KAN_Kousokouka::saveCriteria() {
    const std::string file = criteriaFile();
    for (int r = 1; r <= 10; ++r) {
        const std::string n = std::to_string(r);
        QvGlobal::WriteIni(name(), "区分" + n, file, fpSpread1.GetText(1, r));
        QvGlobal::WriteIni(name(), "床面積割合" + n, file, fpSpread1.GetText(2, r));
        QvGlobal::WriteIni(name(), "住宅用地割合" + n, file, fpSpread1.GetText(3, r));
    }
}

void KAN_Kousokouka::LoadSheetValues() {
    const cases::ui::WorksheetSettings ini(name(), land_);
    for (int i : kKousoNumbers) ImNumber1[i].setValue(ini.number(boxKey("ImNumber1", i)));
    const std::string source = ini.text("Combo1(0)");
    Combo1[0].setListIndex(QvGlobal::LeadingInt(source) == 1 ? 1 : 0);
    const std::string correction = ini.text("Combo1(1)");
    Combo1[1].setText(correction.empty() ? "70" : correction);
    ImText1[0].setText(ini.text("ImText1(0)"));
    const std::string kind = trimRightBlanks(ini.text("ImText1(1)"));
    ImText1[1].setText(kind.empty() ? "査定額" : kind);
    const std::string assign = ini.text("Check1(0)");
    // Empty means not stored yet and gives a tick, while a stored "0" means the user cleared it.
    Check1[0].setValue(assign.empty() ? 1 : QvGlobal::LeadingInt(assign) != 0 ? 1 : 0);
    for (int i : {1, 2}) Check1[i].setValue(QvGlobal::LeadingInt(ini.text(boxKey("Check1", i))) != 0 ? 1 : 0);
    // The click handler returns early while loading_ is set, so the state of the ratio box is
    // restored by hand.
    ImNumber1[5].setEnabled(!Check1[1].value());
}

// Keys and value forms must match LoadSheetValues. The land area, box 4, is left out because
// Data_IN takes it from the card.
void KAN_Kousokouka::SaveSheetValues() {
    const cases::ui::WorksheetSettings ini(name(), land_);
    for (int i : kKousoNumbers) ini.write(boxKey("ImNumber1", i), ImNumber1[i].value());
    ini.write("Combo1(0)", std::to_string(Combo1[0].ListIndex()));
    ini.write("Combo1(1)", Combo1[1].text());
    ini.write("ImText1(0)", trimRightBlanks(ImText1[0].text()));
    ini.write("ImText1(1)", trimRightBlanks(ImText1[1].text()));
    for (int i : {0, 1, 2}) ini.write(boxKey("Check1", i), Check1[i].value() ? "1" : "0");
}

void KAN_Kousokouka::Data_IN() {
    if (caller_) ImNumber1[4].setValue(caller_->ImN_S01_1[17].value());
    Get_Kakaku();
}

void KAN_Kousokouka::Data_OUT() {
    if (!caller_) return;
    caller_->ImN_S01_5[6].setValue(ImNumber1[32].value());
    if (Check1[0].value()) caller_->ImT_S01_5[0].setText(ImText1[1].text());
}

// Box 0 is either typed (手入力) or locked and filled from the report. A missing file or page, or an
// item without a number, leaves the figure already in the box.
void KAN_Kousokouka::Get_Kakaku() {
    if (kind_ != "相続") return;
    if (Combo1[0].ListIndex() == 1) {
        ImNumber1[0].setLocked(false);
        ImNumber1[0].setForeColor(0x000000);
        return;
    }
    ImNumber1[0].setLocked(true);
    ImNumber1[0].setForeColor(0xC00000);
    const std::string path = store::valuationFilePath(large_ != 0 ? "SO_22.MDB" : "SO_08.MDB");
    if (!QvGlobal::FileExists(path)) return;
    dao::Database db = dao::Database::open(path);
    const store::LoadedPage page = store::loadPage(db, land_);
    if (!page.found) return;
    const bool was = loading_;
    loading_ = true;
    if (page.values.hasNumber({1, 8})) ImNumber1[0].setValue(page.values.number({1, 8}));
    if (page.values.hasNumber({1, 6})) ImNumber1[1].setValue(page.values.number({1, 6}));
    loading_ = was;
    // Disp calculates by itself once loading is over; after a click on the price source nothing
    // else would.
    if (!loading_) KEISAN();
}

// Later steps read back boxes that earlier ones have just written, so their order counts. loading_
// is put back to its former value, not cleared, because callers may already have set it.
void KAN_Kousokouka::KEISAN() {
    const bool was = loading_;
    loading_ = true;
    auto v = [this](int i) { return ImNumber1[i].value(); };
    auto set = [this](int i, double x) {
        if (std::isfinite(x)) ImNumber1[i].setValue(x);
    };
    // The price is divided by this, so an empty box becomes 100, which leaves the price unchanged.
    if (v(1) == 0) set(1, 100);
    double a = 0;
    if (Option1[1].value()) {
        SSPanelKotei.setVisible(true);
        SSPanelKouji.setVisible(false);
        a = v(3);
    } else {
        if (!Option1[0].value()) Option1[0].setValue(true);
        SSPanelKouji.setVisible(true);
        SSPanelKotei.setVisible(false);
        // Price 80,000, divisor 80, correction 70: 80,000 / 0.8 = 100,000, times 0.7 gives an Ａ of
        // 70,000. A zero correction counts as 100%.
        const double d = v(1) / 100;
        if (v(0) != 0) {
            double c = QvGlobal::LeadingNumber(Combo1[1].text()) / 100;
            if (c == 0) c = 1;
            a = roundHalfUp(c * (v(0) / d), 0);
        }
        set(2, a);
    }
    // Both taxes use the same Ａ. The city-planning areas then copy the fixed-asset ones (20 from
    // 8, 26 from 14, 39 from 33), so box 8 has to be set before box 20.
    for (int i : {7, 13, 36, 19, 25, 42}) set(i, a);
    set(6, roundHalfUp(v(5) * v(4), -2));
    set(8, Check1[1].value() ? 200.0 : v(6));
    set(20, v(8));
    set(26, v(14));
    set(39, v(33));
    const bool home = landKind_ == 1;
    for (const TaxRow& t : kTaxRows) {
        if (t.num >= 0 && v(t.num) == 0) set(t.num, home ? t.numHome : t.numElse);
        // A zero denominator is replaced before the division below. A zero rate or correction
        // likewise goes back to its default.
        if (v(t.den) == 0) set(t.den, home ? t.denHome : t.denElse);
        if (v(t.rate) == 0) set(t.rate, t.rateDefault);
        if (v(t.other) == 0) set(t.other, 100);
        // With Ａ 70,000 and 200 ㎡, the first row gives 70,000 × 200 × 1/6 × 1.4% = 32,667 yen, and
        // the fourth, at 1/3 and 0.3%, 14,000 yen.
        const double f = (t.num >= 0 ? v(t.num) : 1.0) / v(t.den);
        set(t.tax, roundHalfUp(a * v(t.area) * f * (v(t.rate) / 100) * (v(t.other) / 100), 0));
    }
    double sum = v(12) + v(18) + v(38);
    // The check affects only the sum; the city-planning rows are still worked out. The two rows
    // above add up to 46,667, and the total is cut, not rounded, to 46,600.
    if (!Check1[2].value()) sum += v(24) + v(31) + v(44);
    set(32, CALCLIB::RoundByMode(sum, CALCLIB::ModeTruncate, 2));
    loading_ = was;
}

// Keeps the three parts adding up to the land area: the box just changed stands, and another part
// takes the remainder, or 0 where the remainder would be negative.
void KAN_Kousokouka::SplitArea(int changed) {
    const bool was = loading_;
    auto v = [this](int i) { return ImNumber1[i].value(); };
    auto area = [](double x) { return x < 0 ? 0.0 : roundHalfUp(x, -2); };
    // The parts of the land make up its area: the part worked out replaces an area typed there aloud.
    auto other = [this](double x) { ImNumber1[14].replaceTyped(x, "その他の住宅用地の面積", "土地面積から求めた"); };
    auto nonResidential = [this](double x) { ImNumber1[33].replaceTyped(x, "非住宅用地の面積", "土地面積から求めた"); };
    if (changed == 5) {
        // Box 8 has to follow the new ratio first, since the remainder is worked out from it.
        KEISAN();
        loading_ = true;
        // On land that is not residential, ratio 0 puts everything outside box 14 into the
        // non-residential part. Otherwise, while box 33 is 0, the remainder becomes other
        // residential land: 500 ㎡ at ratio 0.5 gives 250 and 250.
        if (v(5) == 0 && landKind_ != 1) nonResidential(v(4) - v(14));
        else if (v(33) == 0) other(area(v(4) - v(8)));
        else nonResidential(area(v(4) - v(8) - v(14)));
    } else if (changed == 14) {
        // 500 ㎡ with 200 in box 8 and 120 typed here leaves 180 non-residential. loading_ keeps
        // that write from starting a split in the other direction.
        loading_ = true;
        nonResidential(area(v(4) - v(8) - v(14)));
    } else if (changed == 33) {
        loading_ = true;
        other(area(v(4) - v(8) - v(33)));
    }
    loading_ = was;
    KEISAN();
}

void KAN_Kousokouka::rateForBlock(int block) {
    const auto answer = block == 0 ? forms::InputBox("税率(0.00%)を入力してください。", "一括代入－固定資産税率")
                                   : forms::InputBox("税率(0.000%)を入力してください。", "一括代入－都市計画税率");
    if (!answer || answer->empty()) return;
    // A cancelled or empty answer has already returned. An answer of 0 does not last: KEISAN puts
    // the default rate back.
    const double rate = QvGlobal::LeadingNumber(*answer);
    const bool was = loading_;
    // With the flag set, the three writes lead to one calculation instead of three.
    loading_ = true;
    for (int k = 0; k < 3; ++k) ImNumber1[kTaxRows[block * 3 + k].rate].setValue(rate);
    loading_ = was;
    KEISAN();
}

void KAN_Kousokouka::enterKey(int i) {
    if (!loading_) KEISAN();
    if (forms::Control* to = enterTarget(i)) to->setFocus();
}

// Skips the computed boxes. From the price the path runs 0, 1, the correction rate, 4, 5, 9 to 11,
// 14 to 17, 33 to 35, 37, 21 to 23, 27 to 30, 45, 40, 41, 43 and the tax name.
forms::Control* KAN_Kousokouka::enterTarget(int i) {
    int to = i + 1;
    // Each row's typed boxes in turn: the land area, the other residential area and both
    // non-residential rows stand in the way, else no Enter came to them.
    switch (i) {
    case 1: return &Combo1[1];
    case 2: to = 5; break;
    case 3: to = 4; break;
    case 5: to = 9; break;
    case 11: to = 14; break;
    case 17: to = 33; break;
    case 35: to = 37; break;
    case 37: to = 21; break;
    case 30: to = 45; break;
    case 45: to = 40; break;
    case 41: to = 43; break;
    case 43: return &ImText1[1];
    case 23: to = 27; break;
    default: break;
    }
    // 32 and the last box keep the focus.
    if (i == 32 || !ImNumber1.exists(to)) return ImNumber1.exists(i) ? &ImNumber1[i] : nullptr;
    return &ImNumber1[to];
}

void KAN_Kousokouka::ArrangeScrollArea() {
    // The layout rows keep the scroll area between the top and bottom panels at every size.
}

void KAN_Kousokouka::PrintWindowImage(int mode) {
    // The sheet's own window is pictured; the clipboard and other windows are not touched.
    try {
        // Pending window messages are handled first, so that the sheet can repaint before it is
        // pictured.
        forms::DoEvents();
        output::PrintFormPicture(*this, mode);
    } catch (...) {
        // Printing a picture of the screen is a convenience; a failure leaves the sheet as it was.
    }
}
