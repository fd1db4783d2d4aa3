#include "cases/published_ui/SO_KOUKI_1.h"

#include <cstdio>
#include <exception>
#include <functional>

#include "cases/flat_store.h"
#include "cases/published_cases.h"
#include "cases/published_ui/import_keys.h"
#include "cases/published_ui/published_fill.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/date_boxes.h"
#include "core/common/kelmar_era.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "masters/lookups.h"
#include "masters/pickers.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/shell/files.h"

namespace {

forms::FormRegistration<SO_KOUKI_1> registrationOfSO_KOUKI_1("SO_KOUKI_1");

constexpr int kSystemCols = 13;

std::string systemNumberText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

std::string systemTrim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// The conversions of the system tables (they differ from the package's).
std::string systemPaving(const std::string& v) {
    const std::string t = systemTrim(v);
    if (t == "舗装" || t.empty()) return "有";
    if (t == "未舗装") return "無";
    return v;
}

std::string systemSupply(const std::string& v, const char* word) {
    const std::string t = systemTrim(v);
    if (t == word) return "有";
    if (t.empty()) return "無";
    return v;
}

std::string systemZone(const std::string& v, const std::string& use) {
    if (v == "（都）") return "非線引";
    if (v == "「調区」") return "調整";
    if (v == "準都計" || v == "都計外") return v;
    return systemTrim(use).empty() ? v : "市街化";
}

std::string systemFire(const std::string& v) {
    const std::string t = systemTrim(v);
    if (t == "防火") return "防火";
    if (t == "準防") return "準防火";
    if (t.empty()) return "無";
    return v;
}

}  // namespace

SO_KOUKI_1::SO_KOUKI_1() : Form("SO_KOUKI_1", "ｼｽﾃﾑﾃﾞｰﾀ読込") {
    setDialog(true);
    setSize(12315, 8280);
    buildLayout();
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        emptyGrid();
    };
}

SO_KOUKI_1::~SO_KOUKI_1() = default;

void SO_KOUKI_1::buildLayout() {
    using forms::stretch;
    Frame1.setCaption("種類");
    Option1.add(0).setCaption("公示地");
    Option1.add(1).setCaption("基準地");
    for (auto& o : Option1) o.setParent(&Frame1);
    Option1[0].setValue(true);
    Option1.onClick([this](int i) {
        List1.setVisible(false);
        kind_ = i == 1 ? "1" : "0";
        emptyGrid();
    });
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
    static const char* const captions[] = {"全印 On", "全印 Oｆｆ", "読込", "閉じる", "抽出"};
    for (int i = 0; i < 5; ++i) CSCmdBtn1.add(i).setCaption(captions[i]);
    CSCmdBtn1.onClick([this](int i) {
        List1.setVisible(false);
        switch (i) {
        case 0: tickAll(true); break;
        case 1: tickAll(false); break;
        case 2: DATA_GET(); break;
        case 3: Unload(); break;
        case 4: Disp_Data(); break;
        }
    });
    ImNumber1.onGotFocus([this](int i) {
        List1.setVisible(false);
        if (i == 0) openCityList();
        else if (i == 1) openEraList();
    });
    ImText1.onGotFocus([this](int) { List1.setVisible(false); });
    List1.setVisible(false);
    List1.onClick = [this] { listChosen(); };
    List1.onDblClick = [this] { List1.setVisible(false); };
    vaSpread1.onGotFocus = [this] { List1.setVisible(false); };
    vaSpread1.onLeaveCell = [this](int, int row, int, int newRow, bool&) {
        if (newRow != row) {
            rowLeft_ = row;
            rowEntered_ = newRow;
        }
    };
    vaSpread1.onButtonClicked = [this](int col, int row, bool) {
        if (col == 1 && row >= 1 && forms::ShiftPressed()) shiftTick();
    };

    vaSpread1.setMaxCols(kSystemCols);
    static const char* const titles[] = {"", "印", "宅　地", "番", "号", "価格時点", "年", "月", "価　格", "価格時点",
                                         "市区町村名", "市区町村番号", "緯度", "経度"};
    static const double widths[] = {0, 3, 10, 4, 4, 6, 3, 3, 9, 9, 12, 6, 11, 11};
    for (int c = 1; c <= kSystemCols; ++c) {
        vaSpread1.SetText(c, 0, titles[c]);
        vaSpread1.setColWidth(c, widths[c]);
    }
    vaSpread1.setRow(-1);
    vaSpread1.setCol(1);
    vaSpread1.setCellType(forms::CellTypeCheckBox);
    vaSpread1.setTypeCheckCenter(true);
    for (int c = 2; c <= kSystemCols; ++c) {
        vaSpread1.setCol(c);
        vaSpread1.setLock(true);
    }

    row({&Frame1, stretch()}, &SSPanel1);
    row({"市区町村", &ImNumber1[0], &ImText1[0], "価格時点", &ImNumber1[1], &ImText1[1], &ImNumber1[2], "年", &CSCmdBtn1[4],
         stretch()},
        &SSPanel1);
    core::CheckDateBoxes({&ImText1[1], &ImNumber1[2]});
    row({&Option1[0], &Option1[1]}, &Frame1);
    row({&CSCmdBtn1[0], &CSCmdBtn1[1], stretch(), &CSCmdBtn1[2], &CSCmdBtn1[3]}, &SSPanel2);
    row({&SSPanel1});
    row({&List1});
    {
        forms::LayoutItem item;
        item.control = &vaSpread1;
        row(std::vector<forms::LayoutItem>{item}, nullptr, true);
    }
    row({&SSPanel2});
    for (forms::Control* c : {static_cast<forms::Control*>(&Frame1), static_cast<forms::Control*>(&ImNumber1[0]),
                              static_cast<forms::Control*>(&ImText1[0]), static_cast<forms::Control*>(&ImNumber1[1]),
                              static_cast<forms::Control*>(&ImText1[1]), static_cast<forms::Control*>(&ImNumber1[2]),
                              static_cast<forms::Control*>(&CSCmdBtn1[4])})
        c->setParent(&SSPanel1);
    for (int i : {0, 1, 2, 3}) CSCmdBtn1[i].setParent(&SSPanel2);
}

void SO_KOUKI_1::Disp(forms::Form& card, const std::string& kind) {
    card_ = &card;
    kind_ = kind == "1" ? "1" : "0";
    emptyGrid();
    Show(true);
}

void SO_KOUKI_1::emptyGrid() {
    vaSpread1.setMaxRows(0);
    rowLeft_ = rowEntered_ = 0;
}

void SO_KOUKI_1::tickAll(bool on) { cases::kouki_ui::TickAll(vaSpread1, on); }

void SO_KOUKI_1::shiftTick() { cases::kouki_ui::TickRange(vaSpread1, rowLeft_, rowEntered_); }

void SO_KOUKI_1::openCityList() {
    listTarget_ = 0;
    cases::kouki_ui::OpenCityList(List1);
}

void SO_KOUKI_1::openEraList() {
    listTarget_ = 1;
    cases::kouki_ui::OpenEraList(List1);
}

void SO_KOUKI_1::listChosen() { cases::kouki_ui::TakeListChoice({*this, ImNumber1, ImText1, List1}, listTarget_, false); }

int SO_KOUKI_1::westernYear() const { return static_cast<int>(ImNumber1[1].value() + ImNumber1[2].value()); }

std::string SO_KOUKI_1::PriceTablePath() const {
    char yy[8];
    std::snprintf(yy, sizeof yy, "%02d", static_cast<int>(ImNumber1[2].value()));
    // Installations copy these tables in by hand: find them whatever the letter case of their names.
    return shell::resolveCase(QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + "kakaku/" +
                              KELMAR::TrimBlanks(ImText1[1].text()) + yy +
                              (kind_ == "1" ? "地価調査.MDB" : "地価公示.MDB"));
}

std::string SO_KOUKI_1::SystemCaseName(const std::string& landNumber, double useNumber, bool standard,
                                       const std::string& prefectureName) {
    std::string name = landNumber;
    if (useNumber != 0) name += systemNumberText(useNumber);
    if (standard) {
        const std::string pref = KELMAR::TrimBlanks(prefectureName);
        // The last character (UTF-8: back to its lead byte).
        std::size_t start = pref.size();
        while (start > 0) {
            --start;
            if ((static_cast<unsigned char>(pref[start]) & 0xC0) != 0x80) break;
        }
        name += "(" + pref.substr(start) + ")";
    }
    return name;
}

void SO_KOUKI_1::Disp_Data() {
    emptyGrid();
    const int year = westernYear();
    if (year < 2013) {
        forms::MsgBox("平成25年以降の価格時点を指定して下さい！", forms::vbExclamation);
        return;
    }
    const std::string path = PriceTablePath();
    if (!QvGlobal::FileExists(path)) {
        forms::MsgBox("取り込むファイルが存在しません！", forms::vbExclamation);
        return;
    }
    char date[16];
    std::snprintf(date, sizeof date, "%04d%s", year, kind_ == "1" ? "/07/01" : "/01/01");
    // Conditions as bound values.
    std::string sql = "SELECT * FROM 価格テーブル";
    std::vector<dao::Variant> params;
    std::vector<std::string> where;
    const int pref = QvGlobal::LeadingInt(core::openFile().DefaultPrefectureCode);
    if (pref != 0) {
        where.push_back("県コード = ?");
        params.emplace_back(static_cast<double>(pref));
    }
    if (ImNumber1[0].value() != 0) {
        where.push_back("市区町村コード = ?");
        params.emplace_back(ImNumber1[0].value());
    }
    if (ImNumber1[2].value() != 0) {
        where.push_back("\"対象年（西暦）\" = ?");
        params.emplace_back(std::to_string(year));
    }
    for (std::size_t i = 0; i < where.size(); ++i) sql += (i ? " AND " : " WHERE ") + where[i];
    sql += " ORDER BY 市区町村コード, \"区・町・村名\", 区分, 連番";
    int n = 0;
    try {
        dao::Database db = dao::Database::open(path);
        auto rs = db.openRecordset(sql, params);
        auto num = [&rs](const char* f) { return KELMAR::NullToZero(rs[f].value()).toDouble(); };
        auto txt = [&rs](const char* f) { return KELMAR::NullToText(rs[f].value()).toText(); };
        const std::string era = KELMAR::FormatEraDate(date, "ggg"), eraYear = KELMAR::FormatEraDate(date, "ee"),
                          month = KELMAR::FormatEraDate(date, "mm"), shown = KELMAR::FormatEraDate(date, "gee/mm/dd");
        for (; !rs.Eof(); rs.MoveNext()) {
            ++n;
            if (n > vaSpread1.MaxRows()) vaSpread1.setMaxRows(n + 99);
            vaSpread1.SetText(1, n, "0");
            vaSpread1.SetText(2, n, txt("宅地番号"));
            if (num("区分") != 0) vaSpread1.SetText(3, n, systemNumberText(num("区分")));
            if (num("連番") != 0) vaSpread1.SetText(4, n, systemNumberText(num("連番")));
            vaSpread1.SetText(9, n, shown);
            vaSpread1.SetText(5, n, era);
            vaSpread1.SetText(6, n, systemNumberText(QvGlobal::LeadingNumber(eraYear)));
            vaSpread1.SetText(7, n, systemNumberText(QvGlobal::LeadingNumber(month)));
            vaSpread1.SetText(8, n, systemNumberText(num("価格")));
            vaSpread1.SetText(10, n, txt("区・町・村名"));
            vaSpread1.SetText(11, n, systemNumberText(num("市区町村コード")));
            vaSpread1.SetText(12, n, systemNumberText(num("緯度")));
            vaSpread1.SetText(13, n, systemNumberText(num("経度")));
        }
    } catch (const std::exception& e) {
        vaSpread1.setMaxRows(0);
        forms::MsgBox(path + " を読み込めません。\n" + forms::errorWords(e), forms::vbExclamation);
        return;
    }
    vaSpread1.setMaxRows(n);
    if (n == 0) {
        forms::MsgBox("対象データは存在しません！", forms::vbExclamation);
        return;
    }
    vaSpread1.setActiveCell(1, 1);
}

void SO_KOUKI_1::fillCard(dao::Recordset& rs) {
    forms::Form& card = *card_;
    const int kind = card.name().size() == 8 ? card.name()[5] - '0' : 0;
    const bool plain = kind == 1;      // the residential card's own numbers
    const bool golf = kind == 4;
    const bool supply = kind == 1 || kind == 4;
    // A step that fails (a field the table lacks, a box the card lacks) is skipped.
    auto step = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception&) {
        }
    };
    auto txt = [&rs](const char* f) { return KELMAR::NullToText(rs[f].value()).toText(); };
    auto num = [&rs](const char* f) { return KELMAR::NullToZero(rs[f].value()).toDouble(); };
    auto T = [&card](int i, const std::string& v) { cases::setFlatText(card, "ImText1", i, v); };
    auto N = [&card](int i, double v) { cases::setFlatNumber(card, "ImNumber1", i, v); };
    step([&] { N(13, num("前面道路の幅員")); });
    step([&] { T(15, systemPaving(txt("前面道路の舗装状況"))); });
    step([&] { T(16, txt("前面道路区分")); });
    step([&] { T(19, "道路の方位：" + txt("前面道路の方位区分")); });
    step([&] { T(23, txt("最寄り駅名")); });
    step([&] { N(17, num("最寄り駅迄の道路距離")); });
    step([&] { T(24, "m"); });
    if (supply) {
        step([&] { T(35, systemSupply(txt("水道"), "水道")); });
        step([&] { T(36, systemSupply(txt("下水"), "下水道")); });
        step([&] { T(37, systemSupply(txt("ガス"), "ガス")); });
    }
    step([&] { N(20, num("地積")); });
    step([&] { T(supply ? 46 : 49, systemZone(txt("区域区分"), txt("法規制用途区分"))); });
    step([&] { T(47, txt("法規制用途区分")); });
    step([&] { N(21, num("建ぺい率")); });
    step([&] { N(22, num("容積率")); });
    step([&] { T(48, systemFire(txt("防火・準防火"))); });
    step([&] { N(25, num("地積")); });
    step([&] { T(53, cases::kouki::ConvertShape(txt("形状区分"))); });
    step([&] { N(32, num("価格")); });
    step([&] { T(plain ? 58 : 60, ImText1[1].text()); });
    step([&] { N(plain ? 36 : 33, ImNumber1[2].value()); });
    step([&] { N(plain ? 37 : 34, kind_ == "1" ? 7 : 1); });
    const int text0 = plain ? 60 : 61;
    step([&] { T(text0, txt("所在並びに地番")); });
    step([&] { T(text0 + 1, txt("住居表示")); });
    step([&] { T(text0 + 2, txt("周辺の土地の利用の現況")); });
    const int map0 = plain ? 40 : golf ? 36 : 35;
    step([&] { N(map0, num("地積")); });
    step([&] { N(map0 + 1, num("緯度")); });
    step([&] { N(map0 + 2, num("経度")); });
    step([&] { N(map0 + 3, ImNumber1[0].value()); });
    step([&] { T(plain ? 63 : 64, ImText1[0].text()); });
}

void SO_KOUKI_1::DATA_GET() {
    const std::string path = PriceTablePath();
    if (!QvGlobal::FileExists(path)) {
        forms::MsgBox("取り込むファイルが存在しません！", forms::vbExclamation);
        return;
    }
    bool any = false;
    for (int r = 1; r <= vaSpread1.MaxRows() && !any; ++r) any = vaSpread1.GetText(1, r) == "1";
    if (!any) {
        forms::MsgBox("取り込むデータをチェックして下さい", forms::vbExclamation);
        return;
    }
    if (!card_) return;
    const int cardKind = card_->name().size() == 8 ? card_->name()[5] - '0' : 0;
    if (cardKind < 1 || cardKind > 4) return;
    const bool standard = kind_ == "1";
    const double pref = QvGlobal::LeadingNumber(core::openFile().DefaultPrefectureCode);
    try {
        dao::Database db = dao::Database::open(path);
        for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
            if (vaSpread1.GetText(1, r) != "1") continue;
            const std::string landNumber = vaSpread1.GetText(2, r);
            const double use = QvGlobal::LeadingNumber(vaSpread1.GetText(3, r));
            const double serial = QvGlobal::LeadingNumber(vaSpread1.GetText(4, r));
            const std::string year = KELMAR::FormatEraDate(vaSpread1.GetText(9, r), "YYYY");
            const double city = QvGlobal::LeadingNumber(vaSpread1.GetText(11, r));
            // The point again, by bound values (a quote in 宅地番号 is a value like any other).
            auto rs = db.openRecordset(
                "SELECT * FROM 価格テーブル WHERE 県コード = ? AND 市区町村コード = ? AND 宅地番号 = ? AND 区分 = ? "
                "AND 連番 = ? AND \"対象年（西暦）\" = ?",
                {pref, city, landNumber, use, serial, year});
            if (rs.Eof()) continue;
            const std::string name =
                SystemCaseName(landNumber, use, standard, KELMAR::NullToText(rs["都道府県名"].value()).toText());
            cases::LoadPublishedCase(cardKind, name, serial, "", false);
            cases::setFlatText(*card_, "ImT1", 0, name);
            cases::setFlatNumber(*card_, "ImN1", 0, serial);
            cases::setFlatText(*card_, "ImT1", 1, landNumber);
            cases::setFlatOption(*card_, "Option1", standard ? 1 : 0, true);
            cases::setFlatNumber(*card_, "ImN1", 1, use);
            cases::setFlatNumber(*card_, "ImN1", 2, serial);
            fillCard(rs);
            if (auto* check = dynamic_cast<forms::CheckBox*>(card_->find("SSCheck"))) check->setValue(1);
            cases::SavePublishedCase(cardKind, name, serial);
        }
    } catch (const std::exception& e) {
        // The points saved so far stay saved.
        forms::showEventError(e);
        return;
    }
    forms::MsgBox("処理は終了しました", forms::vbInformation);
}
