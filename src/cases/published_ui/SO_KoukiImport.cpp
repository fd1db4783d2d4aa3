#include "cases/published_ui/SO_KoukiImport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "cases/card_clear.h"
#include "cases/case_kinds.h"
#include "cases/published_cases.h"
#include "cases/published_ui/import_keys.h"
#include "cases/published_ui/kouki_rows.h"
#include "cases/published_ui/published_fill.h"
#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/paths.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/settings.h"
#include "core/common/date_boxes.h"
#include "core/common/kelmar_era.h"
#include "core/db/intact_file.h"
#include "core/grid/kelmar_controls.h"
#include "masters/lookups.h"
#include "masters/pickers.h"
#include "platform/dao/jet_file.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/text/cp932.h"
#include "platform/text/whole_number.h"
#include "platform/shell/read_file.h"

namespace {

forms::FormRegistration<SO_KoukiImport> registrationOfSO_KoukiImport("SO_KoukiImport");

constexpr int kListCols = 11;
constexpr int kPriceField = 43;
constexpr int kDateField = 42;

std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string::npos) {
            out.push_back(line.substr(start));
            break;
        }
        out.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

bool koukiNumeric(const std::string& s) {
    const std::string t = KELMAR::TrimBlanks(s);
    if (t.empty()) return false;
    char* end = nullptr;
    std::strtod(t.c_str(), &end);
    return end && *end == '\0';
}

// The lines of a file, without their line ends.
std::vector<std::string> readLines(const std::string& path) {
    std::string bytes, why;
    if (!shell::readWholeFile(path, bytes, &why)) throw std::runtime_error((why.empty() ? path : why) + " を開けません。");
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::string variantText(const dao::Variant& v) { return v.isNull() ? std::string() : v.toText(); }
double variantNumber(const dao::Variant& v) { return v.isNull() ? 0.0 : v.toDouble(); }


}  // namespace

SO_KoukiImport::SO_KoukiImport() : Form("SO_KoukiImport", "公基データ取り込み") {
    setDialog(true);
    setSize(7860, 8340);
    buildLayout();
    onLoad = [this] { setDefaults(); };
}

SO_KoukiImport::~SO_KoukiImport() = default;

void SO_KoukiImport::buildLayout() {
    using forms::caption;
    using forms::stretch;
    Frame1.setCaption("種類");
    Frame2.setCaption("取込元");
    SSOption1.add(0).setCaption("公示地");
    SSOption1.add(1).setCaption("基準地");
    SSOption1.add(2).setCaption("公基準地システムMDBから取込");
    SSOption1.add(3).setCaption("TXTファイルから取込");
    for (int i : {0, 1}) SSOption1[i].setParent(&Frame1);
    for (int i : {2, 3}) SSOption1[i].setParent(&Frame2);
    SSOption1.onClick([this](int) { optionClicked(); });
    Label1.setCaption("ファイル名");
    Label2.setSize(5200, 0);
    auto& city = ImNumber1.add(0);
    city.setFormat("##0");
    city.setRange(0, 999);
    auto& offset = ImNumber1.add(1);
    offset.setFormat("####");
    offset.setRange(0, 9999);
    auto& year = ImNumber1.add(2);
    year.setFormat("##");
    year.setRange(0, 99);
    for (auto& n : ImNumber1) {
        n.setImeMode(forms::ImeMode::Off);
        n.setSize(700, 0);
    }
    ImText1.add(0).setMaxLength(20, forms::LengthUnit::Chars);
    ImText1[0].setSize(2400, 0);
    ImText1.add(1).setMaxLength(4, forms::LengthUnit::Chars);
    ImText1[1].setSize(700, 0);
    static const char* const captions[] = {"全印 On", "全印 Oｆｆ", "取込開始", "閉じる", "呼出", "参照"};
    for (int i = 0; i < 6; ++i) CSCmdBtn1.add(i).setCaption(captions[i]);
    CSCmdBtn1.onClick([this](int i) {
        hideList();
        switch (i) {
        case 0: tickAll(true); break;
        case 1: tickAll(false); break;
        case 2: SSOption1[2].value() ? DATA_GET() : DATA_GET_CSV(); break;
        case 3: Unload(); break;
        case 4: SSOption1[2].value() ? Disp_Data() : DISP_KOUKI_CSV(kind()); break;
        case 5: Disp_File(); break;
        }
    });
    ImNumber1.onGotFocus([this](int i) {
        hideList();
        if (i == 0) openCityList();
        else if (i == 1) openEraList();
    });
    ImText1.onGotFocus([this](int) { hideList(); });
    List1.setVisible(false);
    List1.setSize(2500, 5000);
    List1.onClick = [this] { listChosen(); };
    List1.onDblClick = [this] { hideList(); };

    vaSpread1.onGotFocus = [this] { hideList(); };
    vaSpread1.onLeaveCell = [this](int, int row, int, int newRow, bool&) {
        if (newRow != row) {
            rowLeft_ = row;
            rowEntered_ = newRow;
        }
    };
    // After the tick box has toggled (so the range takes the new state): Shift ticks the range.
    vaSpread1.onButtonClicked = [this](int col, int row, bool) {
        if (col == 1 && row >= 1 && forms::ShiftPressed()) shiftTick();
    };

    row({&Frame2, &Frame1, stretch()}, &SSPanel1);
    row({&Label1, &Label2, &CSCmdBtn1[5], stretch()}, &SSPanel1);
    row({"市区町村", &ImNumber1[0], &ImText1[0], "価格時点", &ImNumber1[1], &ImText1[1], &ImNumber1[2], "年", &CSCmdBtn1[4],
         stretch()},
        &SSPanel1);
    core::CheckDateBoxes({&ImText1[1], &ImNumber1[2]});
    row({&SSOption1[2]}, &Frame2);
    row({&SSOption1[3]}, &Frame2);
    row({&SSOption1[0], &SSOption1[1]}, &Frame1);
    row({&CSCmdBtn1[0], &CSCmdBtn1[1], stretch(), &CSCmdBtn1[2], &CSCmdBtn1[3]}, &SSPanel2);
    row({&SSPanel1});
    row({&List1});
    {
        forms::LayoutItem item;
        item.control = &vaSpread1;
        row(std::vector<forms::LayoutItem>{item}, nullptr, true);
    }
    row({&SSPanel2});
    for (forms::Control* c : controls())
        if (!c->parent()) {
            if (const forms::Layout* l = findLayout(&SSPanel1))
                for (const auto& r : l->rows)
                    for (const auto& it : r.items)
                        if (it.control == c) c->setParent(&SSPanel1);
            if (const forms::Layout* l = findLayout(&SSPanel2))
                for (const auto& r : l->rows)
                    for (const auto& it : r.items)
                        if (it.control == c) c->setParent(&SSPanel2);
        }
    setupGridColumns(kListCols);
}

void SO_KoukiImport::setupGridColumns(int cols) {
    vaSpread1.setMaxCols(cols);
    static const char* const titles[] = {"", "印", "宅　地", "番", "号", "価格時点", "年", "月", "価　格", "価格時点",
                                         "市区町村名", "市区町村番号"};
    for (int c = 1; c <= kListCols; ++c) vaSpread1.SetText(c, 0, titles[c]);
    vaSpread1.setRow(-1);
    vaSpread1.setCol(1);
    vaSpread1.setCellType(forms::CellTypeCheckBox);
    vaSpread1.setTypeCheckCenter(true);
    for (int c = 2; c <= cols; ++c) {
        vaSpread1.setCol(c);
        vaSpread1.setLock(true);
    }
    static const double widths[] = {0, 3, 10, 4, 4, 6, 3, 3, 9, 9, 10, 6};
    for (int c = 1; c <= kListCols; ++c) vaSpread1.setColWidth(c, widths[c]);
    for (int c = kListCols + 1; c <= cols; ++c) vaSpread1.setColHiddenAt(c, true);
}

void SO_KoukiImport::setDefaults() {
    SSOption1[2].setValue(true);
    SSOption1[0].setValue(true);
    Label2.setCaption(kMdbPrompt);
    ImNumber1[0].setValue(0.0);
    ImNumber1[1].setValue(0.0);
    ImNumber1[2].setValue(0.0);
    ImText1[0].setText("");
    ImText1[1].setText("");
    emptyGrid();
}

void SO_KoukiImport::Disp(forms::Form& caller) {
    caller_ = &caller;
    callerName_ = caller.name();
    Show(true);
}

int SO_KoukiImport::cardKind() const {
    if (callerName_.size() == 8 && callerName_.rfind("SO_K0", 0) == 0) return callerName_[5] - '0';
    return 0;
}

void SO_KoukiImport::optionClicked() {
    hideList();
    Label2.setCaption(SSOption1[2].value() ? kMdbPrompt : kTextPrompt);
    emptyGrid();
}

void SO_KoukiImport::emptyGrid() {
    vaSpread1.setMaxRows(0);
    setupGridColumns(kListCols);
    rowLeft_ = rowEntered_ = 0;
}

void SO_KoukiImport::tickAll(bool on) { cases::kouki_ui::TickAll(vaSpread1, on); }

void SO_KoukiImport::shiftTick() { cases::kouki_ui::TickRange(vaSpread1, rowLeft_, rowEntered_); }

// --- pick lists ---------------------------------------------------------------------------------

void SO_KoukiImport::hideList() { List1.setVisible(false); }

void SO_KoukiImport::openCityList() {
    listTarget_ = 0;
    cases::kouki_ui::OpenCityList(List1);
}

void SO_KoukiImport::openEraList() {
    listTarget_ = 1;
    cases::kouki_ui::OpenEraList(List1);
}

void SO_KoukiImport::listChosen() { cases::kouki_ui::TakeListChoice({*this, ImNumber1, ImText1, List1}, listTarget_, kind() == 2); }

// --- files ----------------------------------------------------------------------------------------

void SO_KoukiImport::Disp_File() {
    std::string path;
    try {
        if (SSOption1[2].value()) {
            path = mdlFileOperaiotn::ShowOpenDialog(this, std::string("ﾃﾞｰﾀﾍﾞｰｽﾌｧｲﾙ(*.MDB)\0*.MDB\0すべてのﾌｧｲﾙ (*.*)\0*.*\0", 60),
                                                    "/Tovalen/Public_v1/dat", "ﾌｧｲﾙの参照");
        } else if (kind() == 1) {
            path = mdlFileOperaiotn::ShowOpenDialog(
                this, std::string("公示TXTﾌｧｲﾙ(*.TXT)\0??KOUJI.TXT\0すべてのﾌｧｲﾙ(*.*)\0*.*\0", 62), "",
                "公示データファイルを指定して下さい。");
        } else {
            path = mdlFileOperaiotn::ShowOpenDialog(
                this, std::string("基準TXTﾌｧｲﾙ(*.TXT)\0??KIJUN.TXT\0すべてのﾌｧｲﾙ(*.*)\0*.*\0", 62), "",
                "基準データファイルを指定して下さい。");
        }
    } catch (const std::exception& e) {
        forms::showEventError(e);
        return;
    }
    Label2.setCaption(!path.empty() && QvGlobal::FileExists(path) ? path : kNoFile);
}

std::string SO_KoukiImport::chosenFile() const {
    const std::string& c = Label2.caption();
    if (c.empty() || c == kNoFile || c == kMdbPrompt || c == kTextPrompt) return {};
    return QvGlobal::FileExists(c) ? c : std::string();
}

bool SO_KoukiImport::checkListFile() {
    const std::string& c = Label2.caption();
    if (c.empty() || c == kNoFile) {
        forms::MsgBox(kNoFile, forms::vbExclamation);
        return false;
    }
    if (!QvGlobal::FileExists(c)) {
        forms::MsgBox(c + "は存在しませんでした。", forms::vbExclamation);
        return false;
    }
    return true;
}

std::string SO_KoukiImport::filterDate() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", static_cast<int>(ImNumber1[1].value() + ImNumber1[2].value()));
    return std::string(buf) + (kind() == 2 ? "/7/1" : "/1/1");
}

// --- listings -------------------------------------------------------------------------------------

void SO_KoukiImport::Disp_Data() {
    if (!checkListFile()) return;
    emptyGrid();
    const bool published = kind() == 1;
    const std::string date = [&] {
        const std::string d = filterDate();
        // yyyy/1/1 -> yyyy/01/01, as the stored dates read.
        return d.substr(0, 4) + (published ? "/01/01" : "/07/01");
    }();
    const double city = ImNumber1[0].value();
    const bool byDate = ImNumber1[2].value() != 0;
    cases::kouki::PriceRows read;
    try {
        dao::JetFile file = dao::JetFile::open(Label2.caption());
        read = cases::kouki::ReadPriceRows(file, published, city, byDate ? date : std::string());
    } catch (const std::exception& e) {
        forms::MsgBox(Label2.caption() + " を読み込めません。\n" + forms::errorWords(e), forms::vbExclamation);
        return;
    }
    std::vector<cases::kouki::PriceRow>& rows = read.rows;
    const std::vector<std::string>& damaged = read.damaged;
    if (!damaged.empty()) {
        std::string list;
        for (std::size_t i = 0; i < damaged.size() && i < 10; ++i) list += "\n" + damaged[i];
        if (damaged.size() > 10) list += "\n…";
        forms::MsgBox("価格日付または項目が正しくない地点が " + std::to_string(damaged.size()) +
                          " 件ありました。これらの地点は一覧に入れていません。" + list,
                      forms::vbExclamation);
    }
    if (rows.empty()) {
        forms::MsgBox("対象データは存在しません！", forms::vbExclamation);
        return;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const cases::kouki::PriceRow& a, const cases::kouki::PriceRow& b) {
        return std::tie(a.cityCode, a.cityName, a.date, a.number1, a.number2, a.number3) <
               std::tie(b.cityCode, b.cityName, b.date, b.number1, b.number2, b.number3);
    });
    vaSpread1.setMaxRows(static_cast<int>(rows.size()));
    int n = 0;
    for (const cases::kouki::PriceRow& r : rows) {
        ++n;
        vaSpread1.SetText(1, n, "0");
        vaSpread1.SetText(2, n, r.number1);
        if (r.number2 != 0) vaSpread1.SetText(3, n, cases::kouki::KoukiNumberText(r.number2));
        if (r.number3 != 0) vaSpread1.SetText(4, n, cases::kouki::KoukiNumberText(r.number3));
        vaSpread1.SetText(9, n, KELMAR::FormatEraDate(r.date, "gee/mm/dd"));
        vaSpread1.SetText(5, n, KELMAR::FormatEraDate(r.date, "ggg"));
        vaSpread1.SetText(6, n, cases::kouki::KoukiNumberText(QvGlobal::LeadingNumber(KELMAR::FormatEraDate(r.date, "ee"))));
        vaSpread1.SetText(7, n, cases::kouki::KoukiNumberText(QvGlobal::LeadingNumber(KELMAR::FormatEraDate(r.date, "mm"))));
        vaSpread1.SetText(8, n, cases::kouki::KoukiNumberText(r.price));
        vaSpread1.SetText(10, n, r.cityName);
        vaSpread1.SetText(11, n, cases::kouki::KoukiNumberText(r.cityCode));
    }
    vaSpread1.setActiveCell(1, 1);
}

void SO_KoukiImport::DISP_KOUKI_CSV(int listKind) {
    emptyGrid();
    if (!checkListFile()) return;
    if (ImNumber1[0].value() == 0) {
        forms::MsgBox("市区町村を指定して下さい。", forms::vbExclamation);
        return;
    }
    if (ImNumber1[2].value() == 0 || KELMAR::TrimBlanks(ImText1[1].text()).empty()) {
        forms::MsgBox("価格時点を指定して下さい。", forms::vbExclamation);
        return;
    }
    const std::string date = filterDate();
    std::vector<std::string> lines;
    try {
        lines = readLines(Label2.caption());
    } catch (const std::exception& e) {
        forms::MsgBox(forms::errorWords(e), forms::vbExclamation);
        return;
    }
    // The header: "Kouki_Data", a field, a year, then the kind word after the third comma.
    auto headerOk = [&]() {
        if (lines.empty() || lines[0].find(',') == std::string::npos) return false;
        std::string first;
        try {
            first = text::fromCp932Strict(lines[0]);
        } catch (const text::EncodingError&) {
            return false;
        }
        const std::vector<std::string> f = splitFields(first);
        if (f.size() < 4 || f[0] != "Kouki_Data" || f[2].empty()) return false;
        std::size_t pos = 0;
        for (int i = 0; i < 3; ++i) pos = first.find(',', pos) + 1;
        return first.substr(pos) == (listKind == 2 ? "基準" : "公示");
    };
    if (!headerOk()) {
        forms::MsgBox("正しいファイルを指定して下さい。", forms::vbExclamation);
        return;
    }
    std::vector<std::string> titles;
    if (lines.size() > 1) titles = splitFields(text::fromCp932(lines[1]));
    const int cols = kListCols + static_cast<int>(titles.size());
    setupGridColumns(cols);
    for (std::size_t i = 0; i < titles.size(); ++i) vaSpread1.SetText(kListCols + 1 + static_cast<int>(i), 0, titles[i]);

    const double city = ImNumber1[0].value();
    std::vector<std::vector<std::string>> listed;
    std::vector<std::size_t> passedOver;  // line numbers that cannot be read as a point
    for (std::size_t ln = 2; ln < lines.size(); ++ln) {
        if (lines[ln].empty()) continue;
        std::string line;
        try {
            line = text::fromCp932Strict(lines[ln]);
        } catch (const text::EncodingError&) {
            passedOver.push_back(ln + 1);
            continue;
        }
        std::vector<std::string> f = splitFields(line);
        if (f.size() < static_cast<std::size_t>(kPriceField) || !koukiNumeric(f[2])) {
            passedOver.push_back(ln + 1);
            continue;
        }
        if (f[kDateField - 1] != date || QvGlobal::LeadingNumber(f[2]) != city) continue;
        listed.push_back(std::move(f));
    }
    if (!passedOver.empty()) {
        std::string which;
        for (std::size_t i = 0; i < passedOver.size() && i < 10; ++i) which += (i ? "、" : "") + std::to_string(passedOver[i]);
        if (passedOver.size() > 10) which += " ほか";
        forms::MsgBox("読み取れない行を " + std::to_string(passedOver.size()) + " 行読み飛ばしました（" + which +
                          " 行目）。\n項目の数、市区町村コード、文字コードを確認して下さい。",
                      forms::vbExclamation);
    }
    if (listed.empty()) return;
    vaSpread1.setMaxRows(static_cast<int>(listed.size()));
    int r = 0;
    for (const auto& f : listed) {
        ++r;
        vaSpread1.SetText(1, r, "0");
        for (std::size_t i = 0; i < f.size() && kListCols + 1 + static_cast<int>(i) <= cols; ++i)
            vaSpread1.SetText(kListCols + 1 + static_cast<int>(i), r, f[i]);
        vaSpread1.SetText(2, r, f[4]);
        vaSpread1.SetText(3, r, f[5]);
        vaSpread1.SetText(4, r, f[6]);
        const std::string& d = f[kDateField - 1];
        vaSpread1.SetText(9, r, KELMAR::FormatEraDate(d, "gee/mm/dd"));
        vaSpread1.SetText(5, r, KELMAR::FormatEraDate(d, "ggg"));
        vaSpread1.SetText(6, r, KELMAR::FormatEraDate(d, "ee"));
        vaSpread1.SetText(7, r, KELMAR::FormatEraDate(d, "mm"));
        vaSpread1.SetText(8, r, f[kPriceField - 1]);
        vaSpread1.SetText(10, r, f[3]);
        vaSpread1.SetText(11, r, f[2]);
    }
    vaSpread1.setActiveCell(1, 1);
}

// --- imports --------------------------------------------------------------------------------------

void SO_KoukiImport::DATA_GET() {
    const std::string path = chosenFile();
    if (path.empty()) {
        forms::MsgBox("取り込むファイルが存在しません！", forms::vbExclamation);
        return;
    }
    const int k = cardKind();
    if (!caller_ || k == 0) return;
    if (!KELMAR::CheckFileBeforeWriting(Sou_jirei::GetYearDataPath() + "/" + cases::publishedDatabaseFile(k))) return;
    const cases::kouki::KoukiTime time{kind(), ImText1[1].text(), ImNumber1[2].value()};
    try {
        dao::JetFile file = dao::JetFile::open(path);
        // The factor table is read once for the run and indexed by point and date (the first record
        // of a point wins); each point then goes straight to its record.
        dao::Recordset factors = file.openTable(kind() == 2 ? "基準要因" : "公示要因");
        auto pointKey = [](const std::string& city, const std::string& n1, double n2, double n3, const std::string& date) {
            return city + '\x1f' + n1 + '\x1f' + cases::kouki::KoukiNumberText(n2) + '\x1f' + cases::kouki::KoukiNumberText(n3) + '\x1f' + date;
        };
        std::map<std::string, std::int64_t> byPoint;
        {
            const int fCity = factors.fieldIndex("市区町村名"), f1 = factors.fieldIndex("番号１"),
                      f2 = factors.fieldIndex("番号２"), f3 = factors.fieldIndex("番号３"), fDate = factors.fieldIndex("価格日付");
            if (fCity < 0 || f1 < 0 || f2 < 0 || f3 < 0 || fDate < 0)
                throw std::runtime_error("公示要因・基準要因の項目（市区町村名、番号１～３、価格日付）がありません。");
            for (factors.MoveFirst(); !factors.Eof(); factors.MoveNext())
                byPoint.emplace(pointKey(variantText(factors[fCity].value()), variantText(factors[f1].value()),
                                         variantNumber(factors[f2].value()), variantNumber(factors[f3].value()),
                                         cases::kouki::PriceDateText(factors[fDate].value())),
                                factors.Bookmark());
        }
        for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
            if (vaSpread1.GetText(1, r) != "1") continue;
            const cases::kouki::PointNumber point{vaSpread1.GetText(2, r), QvGlobal::LeadingNumber(vaSpread1.GetText(3, r)),
                                                  QvGlobal::LeadingNumber(vaSpread1.GetText(4, r))};
            const double price = QvGlobal::LeadingNumber(vaSpread1.GetText(8, r));
            const std::string date = KELMAR::FormatEraDate(vaSpread1.GetText(9, r), "yyyy/mm/dd");
            const auto it = byPoint.find(pointKey(vaSpread1.GetText(10, r), point.number1, point.number2, point.number3, date));
            const bool found = it != byPoint.end();
            if (found) factors.Bookmark(it->second);
            if (found) {
                // Each point starts from an empty card: nothing of the previous point stays.
                Sou_jirei::ClearCardForm(*caller_, 1);
                cases::kouki::PutKoukiKey(*caller_, point, kind());
                switch (k) {
                case 1: cases::kouki::K01_Put(*caller_, factors, price, time); break;
                case 2: cases::kouki::K02_Put(*caller_, factors, price, time); break;
                case 3: cases::kouki::K03_Put(*caller_, factors, price, time); break;
                default: cases::kouki::K04_Put(*caller_, factors, price, time); break;
                }
            }
            vaSpread1.SetText(1, r, "0");
        }
    } catch (const std::exception& e) {
        // The points saved so far stay saved.
        forms::showEventError(e);
        return;
    }
    forms::MsgBox("処理は終了しました", forms::vbInformation);
}

void SO_KoukiImport::DATA_GET_CSV() {
    if (chosenFile().empty()) {
        forms::MsgBox("取り込むファイルが存在しません！", forms::vbExclamation);
        return;
    }
    const int k = cardKind();
    if (!caller_ || k == 0) return;
    if (!KELMAR::CheckFileBeforeWriting(Sou_jirei::GetYearDataPath() + "/" + cases::publishedDatabaseFile(k))) return;
    const cases::kouki::KoukiTime time{kind(), ImText1[1].text(), ImNumber1[2].value()};
    try {
        for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
            if (vaSpread1.GetText(1, r) != "1") continue;
            const cases::kouki::PointNumber point{vaSpread1.GetText(2, r), QvGlobal::LeadingNumber(vaSpread1.GetText(3, r)),
                                                    QvGlobal::LeadingNumber(vaSpread1.GetText(4, r))};
            const double price = QvGlobal::LeadingNumber(vaSpread1.GetText(8, r));
            // Each point starts from an empty card: nothing of the previous point stays.
            Sou_jirei::ClearCardForm(*caller_, 1);
            cases::kouki::PutKoukiKey(*caller_, point, kind());
            switch (k) {
            case 1: cases::kouki::K01_Put_CSV(*caller_, vaSpread1, r, price, time); break;
            case 2: cases::kouki::K02_Put_CSV(*caller_, vaSpread1, r, price, time); break;
            case 3: cases::kouki::K03_Put_CSV(*caller_, vaSpread1, r, price, time); break;
            default: cases::kouki::K04_Put_CSV(*caller_, vaSpread1, r, price, time); break;
            }
            vaSpread1.SetText(1, r, "0");
        }
    } catch (const std::exception& e) {
        forms::showEventError(e);
        return;
    }
    forms::MsgBox("処理は終了しました", forms::vbInformation);
}
