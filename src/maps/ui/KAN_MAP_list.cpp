// KAN_MAP: the case list and its three loaders.
#include <cstdio>
#include <unordered_map>
#include <utility>
#include <vector>

#include "caselist/adopted_slots.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "maps/ui/KAN_MAP.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/text/decimal_text.h"

namespace maps::ui {

namespace {

struct CardControls {
    const char* label;
    const char* screen;
    int location, author, lat, lon;
};
const CardControls kCardControls[] = {{"取引事例(一般の標準地)", "SO_T01_1", 59, 60, 62, 63},
                                      {"取引事例(大規模工場用地)", "SO_T02_1", 37, 61, 69, 70},
                                      {"取引事例(ゴルフ場用地)", "SO_T03_1", 63, 64, 58, 59}};

const CardControls* cardControls(const std::string& label) {
    for (const auto& c : kCardControls)
        if (label == c.label) return &c;
    return nullptr;
}

std::string wholeNumber(double v) {
    return text::FixedDecimals(v, 0);
}

std::string degrees(double v) {
    return text::FixedDecimals(v, 7);
}

const char* mainTable(const DrawingKind& k) {
    if (k.family != 2) return "主テーブル";
    return std::string(k.label) == "賃貸" ? "賃貸事例１" : "造成１";
}
const char* valueTable(const DrawingKind& k) { return std::string(k.label) == "賃貸" ? "賃貸事例２" : "造成２"; }
const char* nameField(const DrawingKind& k) { return k.family == 2 ? "管理１" : "管理名"; }
const char* numberField(const DrawingKind& k) { return k.family == 2 ? "管理２" : "管理番号"; }

// The values of the second tables the rows show, read once per load (one ordered pass of each
// table's rows for the controls shown, instead of a seek per cell).
struct RowSources {
    std::unordered_map<std::string, dao::Variant> numbers;  // 実数テーブル, or the flat kinds' value table
    std::unordered_map<std::string, dao::Variant> texts;    // 文字テーブル
    static std::string key(const std::string& name, double no, double item) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "\x1f%.17g\x1f%.17g", no, item);
        return name + buf;
    }
    const dao::Variant* find(const std::unordered_map<std::string, dao::Variant>& m, const std::string& name, double no,
                             double item) const {
        auto it = m.find(key(name, no, item));
        return it == m.end() ? nullptr : &it->second;
    }
};

}  // namespace

const DrawingKind* KAN_MAP::commonStart(const std::string& kind, bool fullLoad) {
    vaSpread1.setMaxRows(0);
    SSPanelMap2.setVisible(false);
    Pic[0].setSize(fullLoad ? (kind == "取引事例(一般の標準地)" ? 2700 : 3500) : Pic[0].geometry().width, 5000);
    const bool flat = kind == "賃貸" || kind == "造成";
    vaSpread1.setColHiddenAt(5, !flat);
    for (const char* id : {"ID_位置図名と地形図名ｸﾘｱ", "ID_地形図名ｸﾘｱ", "ID_JAREA取込"})
        SSActiveToolBars1.setToolEnabled(id, flat);
    return findDrawingKind(kind);
}

void KAN_MAP::afterFill(bool showFilePanel) {
    auto& g = vaSpread1;
    if (g.MaxRows() >= 1) g.setActiveCell(4, 1);
    if (showFilePanel) CsCmdChange_Click(0);
    UpdateToolAvailability();
}

namespace {

void JIREI_SET_ROW(KAN_MAP& w, const DrawingKind& k, int row, dao::Recordset& main, RowSources& src) {
    auto& g = w.vaSpread1;
    if (main.Eof()) return;
    auto text = [&](const char* f) { return main[f].value().toText(); };
    auto number = [&](const char* f) { return main[f].value().isNull() ? 0.0 : main[f].value().toDouble(); };
    if (k.family == 2) {
        const std::string name = text("管理１");
        const double no = number("管理２");
        g.SetText(2, row, name);
        g.SetText(3, row, wholeNumber(no));
        g.SetText(6, row, text("事例番号"));
        g.SetText(8, row, text("所在地番"));
        g.SetText(9, row, text("評価員"));
        if (const dao::Variant* v = src.find(src.numbers, name, no, 4)) g.SetText(7, row, v->toText());
    } else if (k.family == 1) {
        g.SetText(2, row, text("管理名"));
        g.SetText(3, row, wholeNumber(number("管理番号")));
        g.SetText(6, row, text("事例名"));
        g.SetText(7, row, text("事例番号"));
        g.SetText(8, row, text("所在"));
    } else {
        w.Pic[0].setSize(2700, 5000);
        const std::string name = text("管理名");
        const double no = number("管理番号");
        g.SetText(2, row, name);
        g.SetText(3, row, wholeNumber(no));
        g.SetText(6, row, text("事例名"));
        g.SetText(7, row, text("事例番号"));
        const CardControls* c = cardControls(k.label);
        for (auto [col, control] : {std::pair{10, c->lat}, std::pair{11, c->lon}}) {
            const dao::Variant* v = src.find(src.numbers, name, no, control);
            if (v && !v->isNull()) g.SetText(col, row, degrees(v->toDouble()));
        }
        for (auto [col, control] : {std::pair{8, c->location}, std::pair{9, c->author}}) {
            if (const dao::Variant* v = src.find(src.texts, name, no, control)) g.SetText(col, row, v->toText());
        }
    }
}

// Opens the kind's database after the common checks; false (after the message) when there is none.
bool openKindDatabase(const std::string& workFolder, const DrawingKind* k, dao::Database& db) {
    if (!k) {
        forms::MsgBox("事例の種類を選択してください！", forms::vbInformation);
        return false;
    }
    const std::string path = workFolder + "/" + k->database;
    if (!QvGlobal::FileExists(path)) {
        forms::MsgBox("事例マスタのデータが存在しません！\r\n先にマスタの管理番号を入力してから\r\n図面設定を行なってください。\r\n",
                      forms::vbInformation);
        return false;
    }
    return KELMAR::OpenDatabase(db, path);
}

// One case (`only`) or every case of the kind.
RowSources openSources(dao::Database& db, const DrawingKind& k, const std::pair<std::string, double>* only = nullptr) {
    RowSources s;
    auto read = [&](std::unordered_map<std::string, dao::Variant>& into, const std::string& sql,
                    std::vector<dao::Variant> params) {
        if (only) {
            params.push_back(only->first);
            params.push_back(only->second);
        }
        auto rs = db.openRecordset(sql + (only ? " AND " + std::string(nameField(k)) + " = ? AND " + numberField(k) + " = ?" : ""),
                                   params);
        for (; !rs.Eof(); rs.MoveNext())
            into.emplace(RowSources::key(rs[0].value().toText(), rs[1].value().toDouble(), rs[2].value().toDouble()),
                         rs[3].value());
    };
    if (k.family == 0) {
        const CardControls* c = cardControls(k.label);
        read(s.numbers,
             "SELECT 管理名, 管理番号, コントロール番号, 値 FROM 実数テーブル WHERE フォーム名 = ? AND コントロール番号 IN (?, ?)",
             {std::string(c->screen), static_cast<double>(c->lat), static_cast<double>(c->lon)});
        read(s.texts,
             "SELECT 管理名, 管理番号, コントロール番号, 値 FROM 文字テーブル WHERE フォーム名 = ? AND コントロール番号 IN (?, ?)",
             {std::string(c->screen), static_cast<double>(c->location), static_cast<double>(c->author)});
    } else if (k.family == 2) {
        read(s.numbers, std::string("SELECT 管理１, 管理２, 値番号, 値 FROM ") + valueTable(k) + " WHERE 頁番号 = 1 AND 値番号 = 4",
             {});
    }
    return s;
}

}  // namespace

void KAN_MAP::JIREI_LOAD(const std::string& SYURUI, const std::string&) {
    const std::string kind = KELMAR::TrimBlanks(SYURUI);
    const DrawingKind* k = commonStart(kind, true);
    if (k && k->family == 2) {
        SSPanelMap2.setVisible(true);
        Pic[0].setSize(Pic[0].geometry().width, 2505);
    }
    dao::Database db;
    if (!openKindDatabase(WorkFolder, k, db)) return;
    {
        const std::string sql = std::string("SELECT * FROM ") + mainTable(*k) + " WHERE " + nameField(*k) +
                                " IS NOT NULL ORDER BY " + nameField(*k) + ", " + numberField(*k);
        auto rs = db.openRecordset(sql);
        long long count = 0;
        if (!rs.Eof()) {
            rs.MoveLast();
            count = rs.RecordCount();
            rs.MoveFirst();
        }
        if (count == 0) {
            forms::Beep();
            forms::MsgBox("対象データが存在しません！", forms::vbExclamation);
            rs.Close();
            KELMAR::CloseDatabase(db);
            return;
        }
        RowSources src = openSources(db, *k);
        ListLoading = true;
        vaSpread1.setMaxRows(static_cast<int>(count));
        for (int row = 1; !rs.Eof(); rs.MoveNext(), ++row) JIREI_SET_ROW(*this, *k, row, rs, src);
        ListLoading = false;
    }
    KELMAR::CloseDatabase(db);
    afterFill(true);
}

void KAN_MAP::JIREI_LOAD_DispByCode(const std::string& SYURUI, const std::string& szName, long lnCode) {
    const std::string kind = KELMAR::TrimBlanks(SYURUI);
    const DrawingKind* k = commonStart(kind, false);
    if (k && k->family == 2) {
        SSPanelMap2.setVisible(true);
        Pic[0].setSize(Pic[0].geometry().width, 2505);
    }
    dao::Database db;
    if (!openKindDatabase(WorkFolder, k, db)) return;
    {
        const std::string sql = std::string("SELECT * FROM ") + mainTable(*k) + " WHERE " + nameField(*k) + " = ? AND " +
                                numberField(*k) + " = ? ORDER BY " + nameField(*k) + ", " + numberField(*k);
        auto rs = db.openRecordset(sql, {szName, static_cast<double>(lnCode)});
        if (rs.Eof()) {
            forms::Beep();
            forms::MsgBox("対象データが存在しません！", forms::vbExclamation);
            rs.Close();
            KELMAR::CloseDatabase(db);
            return;
        }
        const std::pair<std::string, double> only{szName, static_cast<double>(lnCode)};
        RowSources src = openSources(db, *k, &only);
        ListLoading = true;
        int row = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            vaSpread1.setMaxRows(++row);
            JIREI_SET_ROW(*this, *k, row, rs, src);
        }
        ListLoading = false;
    }
    KELMAR::CloseDatabase(db);
    afterFill(false);
}

void KAN_MAP::JIREI_LOAD_SAIYO(const std::string& SYURUI, const std::string&) {
    const std::string kind = KELMAR::TrimBlanks(SYURUI);
    const DrawingKind* k = commonStart(kind, false);
    std::vector<std::string> names;
    std::vector<double> numbers;
    if (Sou_jirei::GetAdoptedJirei(kind, names, numbers) == 0) {
        forms::MsgBox("対象データが存在しません！", forms::vbExclamation);
        return;
    }
    if (k && k->family == 2) {
        SSPanelMap2.setVisible(true);
        Pic[0].setSize(Pic[0].geometry().width, 2505);
    }
    dao::Database db;
    if (!openKindDatabase(WorkFolder, k, db)) return;
    {
        auto main = db.openTable(mainTable(*k), "IDX1");
        RowSources src = openSources(db, *k);
        ListLoading = true;
        for (size_t i = 0; i < names.size() && i < numbers.size(); ++i) {
            main.Seek("=", {names[i], numbers[i]});
            if (main.NoMatch()) continue;
            const int row = vaSpread1.MaxRows() + 1;
            vaSpread1.setMaxRows(row);
            JIREI_SET_ROW(*this, *k, row, main, src);
        }
        ListLoading = false;
    }
    KELMAR::CloseDatabase(db);
    if (vaSpread1.MaxRows() >= 1) vaSpread1.setActiveCell(4, 1);
    // Sorted by case name, then number (as numbers).
    vaSpread1.sortRows(1, vaSpread1.MaxRows(), {2, 3});
    afterFill(true);
}

void KAN_MAP::JIREI_LOAD_WithMap(const std::string& szName, long lnCode) {
    JIREI_LOAD_DispByCode(LoadedKind, szName, lnCode);
    if (vaSpread1.MaxRows() < 1) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, WorkFolder + "/SO_MAP.MDB")) return;
    bool any = false, found = false;
    {
        auto rs = db.openTable("図形１", "IDX1");
        rs.Seek("=", {LoadedKind, szName, static_cast<double>(lnCode), 0.0});
        if (!rs.NoMatch()) {
            found = true;
            const std::string a = rs["位置図"].value().toText(), b = rs["地形図"].value().toText();
            vaSpread1.SetText(4, 1, a);
            vaSpread1.SetText(5, 1, b);
            any = !a.empty() || !b.empty();
        }
    }
    KELMAR::CloseDatabase(db);
    if (found) CsCmdChange_Click(any ? 1 : 0);
}

}  // namespace maps::ui
