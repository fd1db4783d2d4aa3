/*
 * Runs three windows in which the appraiser fills in provisional prices and leasehold ratios, one
 * row per standard land; they share one class and differ by a traits table. On first activation
 * the rows come from the land registry, then the typed values from the report's own database are
 * laid over them, and last the window's choices are read from an ini file. Ticked rows can
 * exchange prices and ratios with the valuation worksheets in both directions. The grid holds the
 * working data, and the land number in column 2 is the key for reading, saving and transfer, so
 * rows may be sorted freely. shown_ remembers what was loaded, and saving compares against it.
 */
#include "opinion/SO_OPT_02.h"

#include <algorithm>
#include <exception>
#include <map>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/calclib.h"
#include "core/common/date_boxes.h"
#include "core/common/kelmar_era.h"
#include "core/common/kelmar_text.h"
#include "core/common/print_v7_number.h"
#include "core/grid/kelmar_controls.h"
#include "opinion/document_lands.h"
#include "opinion/worksheet_columns.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "store/creator.h"
#include "store/page_values.h"
#include "store/transaction.h"
#include "store/registry.h"

namespace opinion {

namespace {

using L = ProvisionalTraits::Layout;

// Tells the reader that the amount column takes the standard price from item (3) of the form, and
// the remarks the appraised value from item (6) where the two differ. The line breaks are set by
// hand, and {date} is a placeholder that must survive any rewording.
const char kGeneralNote[] =
    "（注） ｢概報評価額｣欄には、{date}現在の標準価格（鑑定評価書様式Ｓ－１－２の(3)の価格）\n"
    "を記入してください。ただし、標準価格と鑑定評価額が異なる場合には、「備考」欄に（見込）鑑定\n"
    "評価額（鑑定評価書様式Ｓ－１－２の(6)の価格）を記入してください。";
// The last two literals have no line break between them, so the run of full-width spaces continues
// the final text line rather than starting a new one.
const char kLargeNote[] =
    "（注） ｢概報評価額｣欄には、５万平方メートルの宅地としての{date}現在の標準価格（鑑定評\n"
    "価書様式Ｆ－１－２の(3)の価格）を記入してください。ただし、標準価格と鑑定評価額が異なる場合\n"
    "には、「備考」欄に（見込）鑑定評価額（鑑定評価書様式Ｆ－１－２の(6)の価格）を記入してくださ\n"
    "い。"
    "　　　　　　　　　　　　　　　　　　　　　　　　　　　　　　　　　　　　　　　　　　　";

// The position of a style in the list is its identity: it becomes the Option3 index and is what
// the ini file keeps. A style inserted in the middle would shift saved choices. The H26 and H30
// styles use the same form file and differ only in their last number. The 5 after the list
// preselects the sixth style, H30様式.
const ProvisionalTraits kGeneral{
    "SO_OPT_02", "概 報 評 価 額 調 書 (一般の標準地)", {1, 2, 3}, true, "SO_06.MDB", "SO_15.MDB", "SO_10.MDB",
    {L{"12行", "OPT-02.crf", 12, 9800, 1300, true, 0}, L{"14行", "OPT-02-1.crf", 14, 7600, 1300, false, 0},
     L{"6行(利用者名有り)", "OPT-024.crf", 6, 10300, 2600, true, 0}, L{"10行", "OPT-027.crf", 10, 9800, 1500, true, 0},
     L{"H26様式", "OPT-027.crf", 10, 9800, 1500, true, 26}, L{"H30様式", "OPT-027.crf", 10, 9800, 1500, true, 30},
     L{"15行", "OPT-02-4.crf", 15, 7600, 1200, false, 0}},
    5, kGeneralNote};
const ProvisionalTraits kLarge{
    "SO_OPT_022", "概 報 評 価 額 調 書 (大規模工業用地)", {4}, false, "SO_20.MDB", "SO_30.MDB", "SO_25.MDB",
    {L{"12行", "OPT-022.crf", 12, 9800, 1300, true, 0}, L{"14行", "OPT-02-2.crf", 14, 7600, 1300, false, 0},
     L{"6行(利用者名有り)", "OPT-025.crf", 6, 10300, 2600, true, 0}, L{"10行", "OPT-028.crf", 10, 9800, 1500, true, 0},
     L{"H26様式", "OPT-028.crf", 10, 9800, 1500, true, 26}, L{"H30様式", "OPT-028.crf", 10, 9800, 1500, true, 30},
     L{"15行", "OPT-02-5.crf", 15, 7600, 1200, false, 0}},
    5, kLargeNote};
// This list has no H26 or H30 style, so index 4 means 15行 here but H26様式 in the other two tables,
// and the preselected 3 is 10行. The two empty page names make both transfers pass over the
// leasehold ratio.
const ProvisionalTraits kGolf{
    "SO_OPT_023", "概 報 評 価 額 調 書 (ゴルフ場用地等)", {5, 6}, false, "SO_36.MDB", "", "",
    {L{"12行", "OPT-023.crf", 12, 9800, 1300, true, 0}, L{"14行", "OPT-02-3.crf", 14, 7600, 1300, false, 0},
     L{"6行(利用者名有り)", "OPT-026.crf", 6, 10300, 2600, true, 0}, L{"10行", "OPT-029.crf", 10, 9800, 1500, true, 0},
     L{"15行", "OPT-02-6.crf", 15, 7600, 1200, false, 0}},
    3, ""};

constexpr long kGrey = 0xF2F2F2;       // RGB(242,242,242)
constexpr long kGreyLarge = 0xEFEFEF;  // RGB(239,239,239)
// Colours are in blue-green-red order, so 0xFF0000 is blue; by the same rule 0x000080 further down
// is dark red and 0x800000 navy.
constexpr long kBlueText = 0xFF0000;

// Decides whether a cell is stored as a number or as text. Loading and saving both ask it, so they
// look in the same place. Check boxes count as numbers: column 6 is therefore a number in the
// general report, where it is a check box, and text in the other two.
bool isNumberCell(int type) {
    return type == forms::CellTypeFloat || type == forms::CellTypeInteger || type == forms::CellTypeCheckBox ||
           type == forms::CellTypeNumber;
}


}  // namespace

ProvisionalReport::ProvisionalReport(const ProvisionalTraits& t)
    : TaxOfficeDocument(t.window, t.caption), traits_(t) {
    Bounds = {2, 2, -1, -1, -1, -1};
    // The grid and the boxes must be built before the calls below, which address ImNumber1[0] and
    // its neighbours by index.
    buildGrid();
    buildLayout();
    // documentCommand compares against these same id strings, so an id changed here must be
    // changed there too.
    addDocumentBar({{"ID_全ON", "全ON"}, {"", ""}, {"ID_全OFF", "全OFF"}, {"", ""}, {"ID_評価書より読込", "評価書より読込"},
                    {"", ""}, {"ID_評価書へ転送", "評価書へ転送"}},
                   true);
    setPickList(0, 2, &ImNumber1[0], true);
    // Each call makes one link. Put together, Enter goes from the era name through year, month and
    // day to the two department texts, then the page text, then the grid.
    setEnterNext(ImText1[0], ImNumber1[0]);
    setEnterNext(ImText1[1], ImText1[2]);
    setEnterNext(ImNumber1[0], ImNumber1[1]);
    setEnterNext(ImNumber1[1], ImNumber1[2]);
    // On from the date through the hand-typed department and page texts beneath it to the sheet:
    // straight from the date to the sheet, Enter never came to them.
    setEnterNext(ImNumber1[2], ImText1[1]);
    setEnterNext(ImText1[2], ImText1[3]);
    setEnterNext(ImText1[3], vaSpread1);
    // A double click on the year box fills in the current era year, but only while the box is 0,
    // so a typed year is not overwritten. The first ten characters of the current time are its
    // date part. In 2025, the seventh year of Reiwa, the box gets 7.
    ImNumber1.onDblClick([this](int i) {
        if (i != 0 || ImNumber1[0].value() != 0) return;
        ImNumber1[0].setValue(QvGlobal::LeadingNumber(KELMAR::FormatEraDate(QvGlobal::NowText().substr(0, 10), "ee")));
    });
    vaSpread1.onGotFocus = [this] {
        HidePickList();
        vaSpread1.setImeOpen(false);
    };
    Combo1[0].onClick = [this] { SortRows(); };
    // The chosen button white on dark red, the others navy on the button face.
    for (auto* arr : {&Option1, &Option2, &Option3, &Option5})
        arr->onClick([arr](int) {
            // The whole group is repainted, since choosing one button also changes the one that
            // was on before.
            for (auto& o : *arr) {
                o.setBackColor(o.value() ? 0x000080 : 0x8000000F);
                o.setForeColor(o.value() ? 0xFFFFFF : 0x800000);
            }
        });
    // The capture copies the existing handler before the assignment replaces it, so base() calls
    // the earlier handler and not this one.
    onLoad = [this, base = onLoad] {
        base();
        FillRowOrderList();
    };
}

// True for columns that LOAD_SO_02 fills from the registry; DATA_GET skips them so that old stored
// copies cannot cover current registry data. The general report has an extra remarks text in
// column 9, which moves user name and 整理番号 from 9 and 10 to 10 and 11.
bool ProvisionalReport::registryColumn(int col) const {
    if (col == 2 || col == 3 || col == 7 || col == 8) return true;
    return traits_.general ? (col == 10 || col == 11) : (col == 9 || col == 10);
}

void ProvisionalReport::buildGrid() {
    auto& g = vaSpread1;
    const int n = columns();
    g.setMaxCols(n);
    g.setMaxRows(0);
    struct Col {
        const char* title;
        int type;
        int length;  // text length, or decimals for numbers
        double max;
        bool locked;
        double width;
    };
    // The empty first entry lets the index equal the grid's column number, which starts at 1. The
    // table ends at column 11 for the general report and 10 otherwise; columns() must not return
    // more, as the loop below indexes without a check.
    std::vector<Col> cols = {
        {"", 0, 0, 0, false, 0},
        {"印", forms::CellTypeCheckBox, 0, 0, false, 4},
        {"標準地番号", forms::CellTypeEdit, 30, 0, true, 12},
        {"所在及び地番(住居表示)", forms::CellTypeEdit, 100, 0, true, 34},
        {"概 報 評 価 額 （千円）", forms::CellTypeFloat, 1, 99999999.9, false, 12},
        {"見込借地権割合(％)", forms::CellTypeFloat, 1, 999.9, false, 9},
        {"備　考", traits_.general ? forms::CellTypeCheckBox : forms::CellTypeEdit, 20, 0, false, 10},
        {"評価方法", forms::CellTypeEdit, 2, 0, true, 6},
        {"住居表示", forms::CellTypeEdit, 100, 0, true, 24},
    };
    if (traits_.general) {
        cols.push_back({"備考文章", forms::CellTypeEdit, 60, 0, false, 18});
        cols.push_back({"利用者名", forms::CellTypeEdit, 100, 0, true, 16});
        cols.push_back({"整理番号", forms::CellTypeNumber, 0, 999, true, 7});
    } else {
        cols.push_back({"利用者名", forms::CellTypeEdit, 100, 0, true, 16});
        cols.push_back({"整理番号", forms::CellTypeNumber, 0, 999, true, 7});
    }
    g.setReDraw(false);
    for (int c = 1; c <= n; ++c) {
        const Col& d = cols[static_cast<std::size_t>(c)];
        g.SetText(c, 0, d.title);
        g.setCol(c);
        // Row -1 addresses the whole column, so the format set while there are no rows also holds
        // for rows added later.
        g.setRow(-1);
        g.setCellType(d.type);
        if (d.type == forms::CellTypeEdit) {
            g.setTypeMaxEditLen(d.length);
            g.setTypeMaxEditLenChars(true);
        } else if (d.type == forms::CellTypeFloat || d.type == forms::CellTypeNumber) {
            g.setTypeFloatMin(-d.max);
            g.setTypeFloatMax(d.max);
            g.setTypeFloatDecimalPlaces(d.length);
            g.setTypeFloatSeparator(d.type == forms::CellTypeFloat && c == 4);
        } else if (d.type == forms::CellTypeCheckBox && c == 6) {
            g.setTypeCheckText("標準価格");
        }
        if (d.locked) {
            g.setLock(true);
            g.setBackColor(traits_.general || c == n ? kGrey : kGreyLarge);
            g.setForeColor(kBlueText);
        }
        g.setColWidth(c, d.width);
    }
    g.setReDraw(true);
    vaSpread2.setVisible(false);
    vaSpread2.setMaxCols(1);
    vaSpread2.setMaxRows(0);
}

void ProvisionalReport::buildLayout() {
    ImText1.add(0).setMaxLength(4, forms::LengthUnit::Bytes);
    ImText1.add(1).setMaxLength(40, forms::LengthUnit::Bytes);
    ImText1.add(2).setMaxLength(40, forms::LengthUnit::Bytes);
    ImText1[1].setSize(3600, 0);
    ImText1[2].setSize(3600, 0);
    ImText1.add(3).setMaxLength(10, forms::LengthUnit::Bytes);
    for (int i = 0; i <= 2; ++i) {
        auto& b = ImNumber1.add(i);
        b.setFormat("##");
        b.setRange(0, 99);
    }
    Combo1.add(0);
    Frame1.add(0).setCaption("担当部署");
    Option1.add(0).setCaption("表題入力の担当部署を印刷する");
    Option1.add(1).setCaption("手入力する");
    Frame2.add(0).setCaption("№");
    Option2.add(0).setCaption("頁番号を印刷する");
    Option2.add(1).setCaption("手入力する");
    Frame3.add(0).setCaption("様式");
    // The button index is the position in traits_.layouts, which is what layoutIndex hands back.
    for (std::size_t i = 0; i < traits_.layouts.size(); ++i) Option3.add(int(i)).setCaption(traits_.layouts[i].caption);
    Frame5.add(0).setCaption("価格小数点");
    Option5.add(0).setCaption("10万未満のみ\".0\"まで印字");
    Option5.add(1).setCaption("すべて\".0\"表示");
    if (traits_.general) {
        Frame4.add(0).setCaption("(注)書き　備考欄");
        Option4.add(0).setCaption("「標準価格」記載方式");
        Option4.add(1).setCaption("「鑑定評価額」記載方式");
    }
    Label1.add(0).setCaption(traits_.caption);
    Label1[0].setFont("", 14, true);
    Label1.add(1).setCaption("(1平方メートル当たり)");
    for (auto& o : Option1) o.setParent(&Frame1[0]);
    for (auto& o : Option2) o.setParent(&Frame2[0]);
    for (auto& o : Option3) o.setParent(&Frame3[0]);
    for (auto& o : Option5) o.setParent(&Frame5[0]);
    // Outside the general report Option4 is empty, so the loop body does not run and Frame4[0],
    // which was not added there, is not asked for.
    for (auto& o : Option4) o.setParent(&Frame4[0]);
    // The design's choices, until the saved settings replace them.
    Option1[0].setValue(true);
    Option2[0].setValue(true);
    Option5[0].setValue(true);
    if (traits_.general) Option4[0].setValue(true);
    Option3[traits_.designLayout].setValue(true);

    using forms::stretch;
    row({&SSActiveToolBars1});
    row({&Label1[0], stretch()});
    row({"提出日", &ImText1[0], &ImNumber1[0], "年", &ImNumber1[1], "月", &ImNumber1[2], "日提出", stretch(), "表示順 ：",
         &Combo1[0]});
    core::CheckDateBoxes({&ImText1[0], &ImNumber1[0], &ImNumber1[1], &ImNumber1[2]});
    row({&Option1[0], &Option1[1]}, &Frame1[0]);
    row({&ImText1[1], &ImText1[2]}, &Frame1[0]);
    row({&Option2[0], &Option2[1], &ImText1[3]}, &Frame2[0]);
    {
        // The number of styles depends on the traits, so this row is collected in a vector instead
        // of being written out.
        std::vector<forms::LayoutItem> styles;
        for (auto& o : Option3) styles.push_back(forms::Cell(&o).item);
        row(styles, &Frame3[0]);
    }
    row({&Option5[0], &Option5[1]}, &Frame5[0]);
    if (traits_.general) row({&Option4[0], &Option4[1]}, &Frame4[0]);
    row({&Frame1[0], &Frame2[0], stretch()});
    if (traits_.general)
        row({&Frame3[0], &Frame5[0], &Frame4[0], stretch()});
    else
        row({&Frame3[0], &Frame5[0], stretch()});
    row({&Label1[1], stretch()});
    row(std::vector<forms::LayoutItem>{forms::Cell(&vaSpread1).item}, nullptr, true);
}

std::string ProvisionalReport::settingsFile() const { return store::valuationFilePath("Kelmar.ini"); }

double ProvisionalReport::cellNumber(int col, int row) const {
    return LeadingAmount(vaSpread1.GetText(col, row));
}

// Falls back to the first style when no button is on.
int ProvisionalReport::layoutIndex() const {
    for (auto& o : Option3)
        if (o.value()) return o.index();
    return 0;
}

void ProvisionalReport::FillRowOrderList() {
    auto& c = Combo1[0];
    c.Clear();
    c.AddItem("整理番号順");
    c.AddItem("標準宅地番号順");
    // The ini file keeps the wording of the chosen order, not its position. SortRows compares
    // against the same wording, so the item text must stay alike in both methods.
    const std::string saved = QvGlobal::ReadIni(traits_.window, "Combo1", settingsFile());
    c.setText(saved.empty() ? "整理番号順" : saved);
}

void ProvisionalReport::firstActivation() {
    DATA_GET();
    // Without a land registry LOAD_SO_02 has already unloaded the window, and its controls must
    // not be filled any more.
    if (!isLoaded()) return;
    const std::string section = traits_.window, file = settingsFile();
    auto read = [&](const char* key) { return QvGlobal::ReadIni(section, key, file); };
    Option1[read("Option1") == "1" ? 1 : 0].setValue(true);
    Option2[read("Option2") == "1" ? 1 : 0].setValue(true);
    const int style = QvGlobal::LeadingInt(read("Option3"));
    // A stored index that this window does not have, such as 6 where there are five styles, leaves
    // the choice as it was.
    if (Option3.exists(style)) Option3[style].setValue(true);
    // These texts have to be read after DATA_GET, because DATA_CLA blanks the boxes 1 and 2 on its
    // way.
    ImText1[1].setText(read("ImText1(1)"));
    ImText1[2].setText(read("ImText1(2)"));
    // The page text sits in ImText1[3] but is kept under the key ImNumber1(3). beforeUnload writes
    // the same key; renaming just one side would lose the saved text.
    ImText1[3].setText(read("ImNumber1(3)"));
    if (traits_.general) Option4[0].setValue(true);
    // Both values are tested, so a missing setting keeps the button chosen in buildLayout.
    const std::string o5 = read("Option5");
    if (o5 == "0") Option5[0].setValue(true);
    if (o5 == "1") Option5[1].setValue(true);
}

void ProvisionalReport::beforeUnload() {
    const std::string section = traits_.window, file = settingsFile();
    auto write = [&](const char* key, const std::string& v) { QvGlobal::WriteIni(section, key, file, v); };
    write("Option1", Option1[1].value() ? "1" : "0");
    write("Option2", Option2[1].value() ? "1" : "0");
    for (auto& o : Option3)
        if (o.value()) write("Option3", std::to_string(o.index()));
    write("ImText1(1)", ImText1[1].text());
    write("ImText1(2)", ImText1[2].text());
    write("ImNumber1(3)", ImText1[3].text());
    if (traits_.general) write("Option4", Option4[1].value() ? "1" : "0");
    write("Option5", Option5[1].value() ? "1" : "0");
    write("Combo1", Combo1[0].text());
}

// Blanks the cells but keeps the row count, which LOAD_SO_02 sets afterwards. The page text in
// ImText1[3] is left alone.
void ProvisionalReport::DATA_CLA(int) {
    forms::Form::Loading quiet(*this);
    for (int i = 0; i <= 2; ++i) ImText1[i].setText("");
    for (int i = 0; i <= 2; ++i) {
        ImNumber1[i].setValue(0.0);
        ImNumber1[i].setFont("ＭＳ ゴシック", 11, false);
    }
    auto& g = vaSpread1;
    for (int r = 1; r <= g.MaxRows(); ++r)
        for (int c = 1; c <= g.MaxCols(); ++c) g.SetText(c, r, "");
}

// Returns false only when there is no registry, after closing the window. A registry without a
// matching land gives a message and an empty grid, but still counts as loaded.
bool ProvisionalReport::LOAD_SO_02() {
    auto lands = ReadRegisteredLands();
    if (!lands) {
        forms::MsgBox("標準地の登録を先に行ってください", forms::vbOKOnly);
        // Nothing was loaded: the close must neither store the cleared window nor come back here.
        registryMissing_ = true;
        SkipSaveOnUnload = true;
        core::openFile().PageJumpPending = 0;
        Unload();
        return false;
    }
    auto& g = vaSpread1;
    forms::Form::Loading quiet(*this);
    g.setReDraw(false);
    // The pointers refer into lands, which must stay unchanged until the rows are filled. A land
    // is taken if its leasehold entry is not null and its kind is listed in the traits, for
    // example 4 alone for the large industrial sites.
    std::vector<const RegisteredLand*> rows;
    for (const auto& l : *lands)
        if (!l.leaseholdNull && std::find(traits_.kinds.begin(), traits_.kinds.end(), l.kind) != traits_.kinds.end())
            rows.push_back(&l);
    g.setMaxRows(static_cast<int>(rows.size()));
    int r = 0;
    for (const RegisteredLand* l : rows) {
        ++r;
        g.SetText(2, r, l->number);
        g.SetText(seiriColumn(), r, NumberText(l->seiri));
        g.SetText(3, r, l->location());
        g.SetText(8, r, l->addressInBrackets());
        g.SetText(7, r, l->leaseholdMark());
        g.SetText(userColumn(), r, l->user);
    }
    g.setActiveCell(1, 1);
    g.setReDraw(true);
    g.Refresh();
    if (rows.empty()) forms::MsgBox("対象の宅地が存在しません", forms::vbOKOnly);
    return true;
}

void ProvisionalReport::DATA_GET() {
    shown_.clear();
    DATA_CLA(0);
    if (!LOAD_SO_02()) return;
    // Before the first save there is no database, and the rows show the registry data alone.
    if (!QvGlobal::FileExists(databasePath())) return;
    forms::Form::Loading quiet(*this);
    dao::Database db = dao::Database::open(databasePath());
    {
        const store::DocumentValues head = store::loadDocumentPage(db, 1);
        // A missing field and a null one both read as an empty text, or as 0 in the number version
        // below.
        auto text = [&](const char* f) {
            auto it = head.head.find(f);
            return it == head.head.end() || it->second.isNull() ? std::string() : it->second.toText();
        };
        auto num = [&](const char* f) {
            auto it = head.head.find(f);
            return it == head.head.end() || it->second.isNull() ? 0.0 : it->second.toDouble();
        };
        if (!head.head.empty()) {
            ImText1[0].setText(text("提出和暦"));
            ImNumber1[0].setValue(num("提出年"));
            ImNumber1[1].setValue(num("提出月"));
            ImNumber1[2].setValue(num("提出日"));
        }
    }
    auto& g = vaSpread1;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        const std::string key = g.GetText(2, r);
        const store::PageValues v = store::loadLandValues(db, key, false);
        for (int c = 1; c <= g.MaxCols(); ++c) {
            if (registryColumn(c)) continue;
            // A value is filed under page 1 and its grid column number. Moving a column would
            // therefore attach stored values to the wrong heading.
            const store::ValueKey k{1, double(c)};
            if (isNumberCell(g.cellType(c, r))) {
                const double x = v.number(k);
                // Zero is left as a blank cell. The stored value is noted all the same, together
                // with the number the cell now shows, so that a blank standing for a stored 0 can
                // be recognised when saving.
                if (x != 0) g.SetText(c, r, NumberText(x));
                if (auto stored = v.numbers.find(k); stored != v.numbers.end())
                    shown_.note(key, k, std::optional<double>(cellNumber(c, r)), stored->second);
            } else if (auto it = v.texts.find(k); it != v.texts.end()) {
                g.SetText(c, r, it->second.value_or(""));
                // The text is read back from the grid so that the note holds what the cell really
                // contains after taking it.
                shown_.note(key, k, g.GetText(c, r));
            }
        }
    }
    db.close();
    SortRows();
}

void ProvisionalReport::SortRows() {
    auto& g = vaSpread1;
    if (g.MaxRows() < 1) return;
    const int seiri = seiriColumn();
    // The second column settles ties. Any wording other than the land number order, including an
    // empty one, sorts by 整理番号 first.
    if (Combo1[0].text() == "標準宅地番号順")
        g.sortRowsByCellType(1, g.MaxRows(), {2, seiri});
    else
        g.sortRowsByCellType(1, g.MaxRows(), {seiri, 2});
}

bool ProvisionalReport::saveDocument() {
    // The grid was never filled in this case. Reporting success lets the close go on without
    // writing blanks.
    if (registryMissing_) return true;
    auto& g = vaSpread1;
    // A land another program deleted meanwhile keeps no row; the others are saved.
    std::vector<std::string> keys;
    for (int r = 1; r <= g.MaxRows(); ++r) keys.push_back(g.GetText(2, r));
    const std::set<std::string> gone = SOU_SOUZO::RefuseSaveOfGoneLands(keys);
    try {
        dao::Database db = dao::Database::open(databasePath());
        // Every land's cells and the head, or none of them.
        store::Transaction t(db);
        store::DocumentValues head;
        head.head["提出和暦"] = ImText1[0].text();
        head.head["提出年"] = ImNumber1[0].value();
        head.head["提出月"] = ImNumber1[1].value();
        head.head["提出日"] = ImNumber1[2].value();
        store::saveDocumentPage(db, 1, head);
        std::vector<std::pair<std::string, store::PageValues>> lands;
        for (int r = 1; r <= g.MaxRows(); ++r) {
            const std::string key = g.GetText(2, r);
            if (gone.count(key)) continue;
            // The reference points into the vector and holds only until the next emplace_back, so
            // it must not be used beyond this pass of the loop.
            store::PageValues& v = lands.emplace_back(key, store::PageValues{}).second;
            for (int c = 1; c <= g.MaxCols(); ++c) {
                const store::ValueKey k{1, double(c)};
                if (isNumberCell(g.cellType(c, r)))
                    v.numbers[k] = cellNumber(c, r);
                else
                    v.texts[k] = g.GetText(c, r);
            }
            // Takes out the values that still match what was noted for this land, which leaves the
            // changes to be written.
            shown_.dropUnchanged(key, v);
        }
        store::saveManyLandValues(db, lands);
        t.commit();
        db.close();
        // The notes are updated only after the commit. If a write fails, control jumps to the
        // catch block and they still describe what the database holds.
        for (const auto& [key, v] : lands) shown_.written(key, v);
    } catch (const std::exception& e) {
        forms::MsgBox(databaseFile() + " に保存できません。\n" + forms::errorWords(e), forms::vbExclamation);
        return false;
    }
    return true;
}

// Returns true for an id it knows, even if the user cancels the question, and false for one it
// does not handle.
bool ProvisionalReport::documentCommand(const std::string& id) {
    auto& g = vaSpread1;
    if (id == "ID_全ON" || id == "ID_全OFF") {
        for (int r = 1; r <= g.MaxRows(); ++r) g.SetText(1, r, id == "ID_全ON" ? "1" : "0");
        return true;
    }
    if (id == "ID_評価書より読込") {
        if (forms::MsgBox("印のついている宅地の、概報評価額と見込借地権割合の欄に、\n評価書より [標準価格]・[借地権割合]を取り込みますか？\n",
                          forms::vbOKCancel | forms::vbQuestion) != forms::vbOK)
            return true;
        // Takes over a cell still being edited, so that its tick or amount counts in the transfer.
        commitEdits();
        Data_IN();
        return true;
    }
    if (id == "ID_評価書へ転送") {
        if (forms::MsgBox("印のついている宅地のデータを評価書へ転送しますか？\n", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK)
            return true;
        commitEdits();
        Data_OUT();
        return true;
    }
    return false;
}

void ProvisionalReport::Data_IN() {
    auto& g = vaSpread1;
    PageValueReader pages;
    // The remarks text is filled only in the general report with the second note style chosen; the
    // exists test covers the windows that have no Option4.
    const bool appraisal = traits_.general && Option4.exists(1) && Option4[1].value();
    for (int r = 1; r <= g.MaxRows(); ++r) {
        if (!ticked(r)) continue;
        const std::string key = g.GetText(2, r);
        // Worksheets hold the price in yen, the grid in thousands: 123400 becomes 123.4. With no
        // value on the worksheet the cell stays as it is, while a stored 0 blanks it.
        if (auto v = pages.number(traits_.pricePage, key, 1, 1))
            g.SetText(4, r, *v == 0 ? std::string() : NumberText(CALCLIB::RoundByMode(*v / 1000, 1, -1)));
        if (appraisal) {
            // The appraised value goes into the remarks as words, in thousands like the price:
            // 85300 becomes 85.3千円.
            if (auto v = pages.number("SO_08.MDB", key, 1, 8))
                g.SetText(9, r, *v == 0 ? std::string()
                                        : PRINT_V7::FormatNumber(CALCLIB::RoundByMode(*v / 1000, 1, -1), std::string_view("#,###.#")) +
                                              "千円");
        }
        const std::string mark = g.GetText(7, r);
        // The marks are full-width letters and must match exactly. Any other mark, or a window
        // without leasehold pages, gives an empty name, and the ratio cell is then left untouched.
        const char* ratioPage = mark == "Ａ" ? traits_.leaseholdA : mark == "Ｉ" ? traits_.leaseholdI : "";
        if (*ratioPage)
            if (auto v = pages.number(ratioPage, key, 1, 2)) g.SetText(5, r, *v == 0 ? std::string() : NumberText(*v));
    }
}

// Sends the ticked rows' amounts and ratios to the worksheets. All rows go through one writer with
// a single commit at the end; on an exception the method leaves before the ticks are cleared, so
// the same rows can be sent again.
void ProvisionalReport::Data_OUT() {
    auto& g = vaSpread1;
    int ticks = 0, written = 0;
    try {
        PageValueWriter pages;
        for (int r = 1; r <= g.MaxRows(); ++r) {
            if (!ticked(r)) continue;
            ++ticks;
            const std::string key = g.GetText(2, r);
            bool wrote = false;
            const double amount = cellNumber(4, r);
            // Goes back from thousands to yen, 123.4 becoming 123400. A blank or zero amount is
            // not sent, so it cannot wipe a price on the worksheet; the ratio below follows the
            // same rule.
            if (amount != 0) wrote |= pages.put(traits_.pricePage, key, 1, CALCLIB::RoundByMode(amount * 1000, 1, 0));
            const std::string mark = g.GetText(7, r);
            const char* ratioPage = mark == "Ａ" ? traits_.leaseholdA : mark == "Ｉ" ? traits_.leaseholdI : "";
            const double ratio = cellNumber(5, r);
            if (*ratioPage && ratio != 0) wrote |= pages.put(ratioPage, key, 2, ratio);
            // A land counts once even if both its price and its ratio were written.
            if (wrote) ++written;
        }
        pages.commit();
    } catch (const std::exception& e) {
        forms::MsgBox("評価書へ転送できません。\n" + forms::errorWords(e), forms::vbExclamation);
        return;
    }
    // The rows are unticked once their values are stored.
    for (int r = 1; r <= g.MaxRows(); ++r)
        if (ticked(r)) g.SetText(1, r, "0");
    if (ticks == 0) {
        forms::MsgBox("対象の行に印をつけてください！", forms::vbInformation);
        return;
    }
    // The count says how many lands a value actually reached.
    forms::MsgBox(std::to_string(written) + "件のデータを転送しました！", forms::vbInformation);
}

// The windows add no behaviour of their own here; what sets them apart belongs in the traits
// tables above.
SO_OPT_02::SO_OPT_02() : ProvisionalReport(kGeneral) {}
SO_OPT_022::SO_OPT_022() : ProvisionalReport(kLarge) {}
SO_OPT_023::SO_OPT_023() : ProvisionalReport(kGolf) {}

}  // namespace opinion
