// The number replacement dialog's lists: the searches of every kind, the adopted cases, the row
// writer and the pick list of the text boxes.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

#include "caselist/adopted_slots.h"
#include "cases/ui/KAN_JireiKeyChange.h"
#include "cases/ui/KAN_JireiKeyChange_run.h"
#include "cases/case_kinds.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/database.h"
#include "platform/dao/names.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/text/decimal_text.h"

namespace {

std::string cellNumber(double v) {
    // Case numbers are whole: written as integers they read the same and cost a list of many
    // thousand cases far less than the general formatting.
    if (v == std::trunc(v) && std::fabs(v) < 1e15 && !(v == 0 && std::signbit(v))) {
        char buf[24];
        const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v)).ptr;
        return std::string(buf, end);
    }
    return text::FixedDecimals(v, 0);
}

constexpr int kFirstScreenRows = 60;

std::string textOf(const dao::Variant& v) { return v.isNull() ? std::string() : v.toText(); }
double numberOf(const dao::Variant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

}  // namespace

std::vector<KAN_JireiKeyChange::CaseRow> KAN_JireiKeyChange::readCases(const std::string& name, bool byAppraiser,
                                                                       bool& databaseFound, int limit) {
    using namespace cases::keychange;
    std::vector<CaseRow> out;
    databaseFound = kindRow_ && QvGlobal::FileExists(databasePath_);
    if (!databaseFound) return out;
    const Kind& k = *kindRow_;
    auto db = dao::Database::open(databasePath_, {false, true});
    std::string sql;
    std::vector<dao::Variant> params;
    auto bind = [&](dao::Variant v) {
        params.push_back(std::move(v));
        return "?" + std::to_string(params.size());
    };
    const char* key1 = k.flat ? "m.管理１" : "m.管理名";
    if (!k.flat) {
        // One query with the card's zoning and appraiser boxes joined in: a long list reads at once.
        const bool transaction = isTransactionKind(k);
        sql = std::string("SELECT m.管理名, m.管理番号, ") +
              (transaction ? "m.事例名, m.事例番号, m.所在" : "NULL, NULL, NULL") + ", z.値, " +
              (k.appraiserControl ? "a.値" : "NULL") +
              " FROM 主テーブル m LEFT JOIN 文字テーブル z ON z.管理名 = m.管理名 AND z.管理番号 = m.管理番号 AND z.フォーム名 = " +
              bind(std::string(k.card)) + " AND z.コントロール番号 = " + bind(static_cast<double>(k.zoneControl));
        if (k.appraiserControl)
            sql += " LEFT JOIN 文字テーブル a ON a.管理名 = m.管理名 AND a.管理番号 = m.管理番号 AND a.フォーム名 = " +
                   bind(std::string(k.card)) + " AND a.コントロール番号 = " + bind(static_cast<double>(k.appraiserControl));
        if (!name.empty()) sql += " WHERE m.管理名 = " + bind(name);
    } else if (isRentalKind(k)) {
        sql = "SELECT m.管理１, m.管理２, m.事例番号, v.値, m.所在地番, m.区域区分, m.評価員 FROM 賃貸事例１ m LEFT JOIN 賃貸事例２ v "
              "ON v.管理１ = m.管理１ AND v.管理２ = m.管理２ AND v.頁番号 = 1 AND v.値番号 = 4";
        if (!name.empty()) sql += " WHERE m.管理１ = " + bind(name);
    } else if (isDevelopmentKind(k)) {
        // A development case without its number row (1, 4) is not listed.
        sql = "SELECT m.管理１, m.管理２, m.事例番号, v.値, NULL, m.区域区分, m.評価員 FROM 造成１ m INNER JOIN 造成２ v "
              "ON v.管理１ = m.管理１ AND v.管理２ = m.管理２ AND v.頁番号 = 1 AND v.値番号 = 4 WHERE m.一般大規模区分 = " +
              bind(static_cast<double>(largeClass_));
        if (!name.empty()) sql += " AND m.管理１ = " + bind(name);
    } else {
        sql = "SELECT m.管理１, m.管理２, NULL, NULL, NULL, m.区域区分, m.評価員 FROM 直接法１ m WHERE m.一般大規模区分 = " +
              bind(static_cast<double>(largeClass_));
        if (!name.empty()) sql += " AND m.管理１ = " + bind(name);
    }
    sql += std::string(" ORDER BY ") + key1 + ", " + (k.flat ? "m.管理２" : "m.管理番号");
    if (limit > 0) sql += " LIMIT " + std::to_string(limit);
    const std::string appraiser = core::openFile().DefaultAppraiserName;
    auto rs = db.openRecordset(sql, params);
    for (; !rs.Eof(); rs.MoveNext()) {
        // The fields as the row holds them: a long list reads each once, without copies.
        const std::vector<dao::Variant>& f = rs.row();
        CaseRow c;
        c.name = textOf(f[0]);
        c.number = numberOf(f[1]);
        c.caseText = textOf(f[2]);
        c.caseValue = numberOf(f[3]);
        c.place = textOf(f[4]);
        c.zone = KELMAR::TrimBlanks(textOf(f[5]));
        c.appraiser = KELMAR::TrimBlanks(textOf(f[6]));
        // The by-appraiser search of the published land-price kinds keeps every case (they have none).
        if (byAppraiser && (k.flat || k.appraiserControl) && c.appraiser != appraiser) continue;
        out.push_back(std::move(c));
    }
    return out;
}

KAN_JireiKeyChange::RowColumns KAN_JireiKeyChange::rowColumns() const {
    using namespace cases::keychange;
    RowColumns shown;
    shown.caseNumbers = isTransactionKind(*kindRow_) || isRentalKind(*kindRow_) || isDevelopmentKind(*kindRow_);
    shown.place = isTransactionKind(*kindRow_) || isRentalKind(*kindRow_);
    shown.appraiser = !isPublishedKind(*kindRow_);
    return shown;
}

void KAN_JireiKeyChange::putRow(int row, const CaseRow& c, const RowColumns& shown) {
    using namespace cases::keychange;
    auto& g = vaSpread1[0];
    g.SetText(kName, row, c.name);
    g.SetText(kNumber, row, cellNumber(c.number));
    if (shown.caseNumbers) {
        g.SetText(kCaseName, row, c.caseText);
        g.SetText(kCaseNumber, row, cellNumber(c.caseValue));
    }
    if (shown.place) g.SetText(kPlace, row, c.place);
    g.SetText(kZone, row, c.zone);
    if (shown.appraiser) g.SetText(kAppraiser, row, c.appraiser);
}

void KAN_JireiKeyChange::SetGridRow(const std::string&, int row, const CaseRow& c) { putRow(row, c, rowColumns()); }

void KAN_JireiKeyChange::showRows(const std::vector<CaseRow>& rows) {
    auto& g = vaSpread1[0];
    g.setReDraw(false);
    g.setMaxRows(static_cast<int>(rows.size()));
    g.reserveCells();
    const RowColumns shown = rowColumns();
    for (std::size_t i = 0; i < rows.size(); ++i) putRow(static_cast<int>(i) + 1, rows[i], shown);
    g.setReDraw(true);
    if (!rows.empty()) g.setActiveCell(1, 1);
    g.Refresh();
}

void KAN_JireiKeyChange::Kensaku(const std::string& name, bool byAppraiser) {
    using namespace cases::keychange;
    if (kindRow_ && isRentalKind(*kindRow_)) return Kensaku_SO_S05(name, byAppraiser);
    if (kindRow_ && isDirectMethodKind(*kindRow_)) return KensakuQv_SO_S01(name, byAppraiser);
    if (kindRow_ && isDevelopmentKind(*kindRow_)) return KensakuQv_SO_Z01(name, byAppraiser);
    runSearch(name, byAppraiser);
}

void KAN_JireiKeyChange::runSearch(const std::string& name, bool byAppraiser) {
    auto& g = vaSpread1[0];
    g.setMaxRows(0);
    bool found = false;
    if (!byAppraiser) {
        // A long list: its first screen shows at once while the rest is read.
        std::vector<CaseRow> first = readCases(name, false, found, kFirstScreenRows);
        if (static_cast<int>(first.size()) == kFirstScreenRows) {
            showRows(first);
            forms::DoEvents();
        }
    }
    std::vector<CaseRow> rows = readCases(name, byAppraiser, found);
    if (!found) return;
    if (rows.empty()) {
        // Cases that are not the default appraiser's: an empty list without a word.
        if (byAppraiser) {
            bool again = false;
            if (!readCases(name, false, again).empty()) return;
        }
        g.setActiveCell(0, 0);
        forms::Beep();
        forms::MsgBox("対象データが存在しません！", forms::vbExclamation);
        return;
    }
    showRows(rows);
}

void KAN_JireiKeyChange::Kensaku_SO_S05(const std::string& name, bool byAppraiser) { runSearch(name, byAppraiser); }

void KAN_JireiKeyChange::KensakuQv_SO_S01(const std::string& name, bool byAppraiser) { runSearch(name, byAppraiser); }

void KAN_JireiKeyChange::KensakuQv_SO_Z01(const std::string& name, bool byAppraiser) { runSearch(name, byAppraiser); }

void KAN_JireiKeyChange::JIREI_LOAD_SAIYO(const std::string& kindCaption, const std::string&) {
    auto& g = vaSpread1[0];
    g.setMaxRows(0);
    std::vector<std::string> names;
    std::vector<double> numbers;
    if (Sou_jirei::GetAdoptedJirei(kindCaption, names, numbers) == 0) {
        forms::MsgBox("対象データが存在しません！", forms::vbExclamation);
        return;
    }
    if (!QvGlobal::FileExists(databasePath_)) {
        forms::MsgBox("事例マスタのデータが存在しません！\r\n", forms::vbInformation);
        return;
    }
    bool found = false;
    std::map<std::pair<std::string, double>, CaseRow> all;
    for (CaseRow& c : readCases("", false, found)) all.emplace(std::make_pair(dao::foldText(c.name), c.number), std::move(c));
    std::vector<CaseRow> rows;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A key no case holds any more is passed over.
        auto it = all.find({dao::foldText(names[i]), numbers[i]});
        if (it != all.end()) rows.push_back(it->second);
    }
    showRows(rows);
    if (!rows.empty()) g.sortRows(1, g.MaxRows(), {kName, kNumber});
}

void KAN_JireiKeyChange::Bangou_get(const std::string& field) {
    using namespace cases::keychange;
    List1.Clear();
    if (!kindRow_ || !QvGlobal::FileExists(databasePath_)) {
        List1.setVisible(false);
        return;
    }
    const Kind& k = *kindRow_;
    auto db = dao::Database::open(databasePath_, {false, true});
    std::string sql = "SELECT " + field + " FROM " + k.tables[0];
    std::vector<dao::Variant> params;
    if (isDirectMethodKind(k) || isDevelopmentKind(k)) {
        sql += " WHERE 一般大規模区分 = ?1";
        params.emplace_back(static_cast<double>(largeClass_));
    }
    sql += " GROUP BY " + field + " ORDER BY " + field;
    auto rs = db.openRecordset(sql, params);
    for (; !rs.Eof(); rs.MoveNext()) List1.AddItem(textOf(rs[0].value()));
    if (List1.ListCount() == 0) List1.setVisible(false);
}

void KAN_JireiKeyChange::pickListFor(int box) {
    List1.setVisible(false);
    listBox_ = box;
    if (box != 0 && box != 1 && box != 3) return;
    if (box == 0) {
        List1.setGeometry(135, 720, 3240, 5000);
    } else {
        List1.setGeometry(ImText1[1].geometry().left, 1300, 3200, 5000);
    }
    List1.Clear();
    List1.setBackColor(0x808000);
    List1.setVisible(true);
    const bool flat = kindRow_ && kindRow_->flat;
    if (box == 3) Bangou_get(flat ? "事例番号" : "事例名");
    else Bangou_get(flat ? "管理１" : "管理名");
}

void KAN_JireiKeyChange::pickChosen() {
    if (List1.ListIndex() < 0) return;
    const std::string text = List1.List(List1.ListIndex());
    const int box = listBox_;
    List1.setVisible(false);
    if (box == 0) {
        ImText1[0].setText(text);
        CSCmdBtn2[0].setFocus();
    } else if (box == 1) {
        ImText1[1].setText(text);
        ImText1[2].setFocus();
    } else if (box == 3) {
        ImText1[3].setText(text);
        ImText1[4].setFocus();
    }
}
