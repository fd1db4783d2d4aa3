#include "cases/published_cases.h"

#include <map>
#include <memory>
#include <stdexcept>

#include "cases/card_clear.h"
#include "cases/card_transfer.h"
#include "cases/case_db.h"
#include "cases/case_kinds.h"
#include "cases/case_layouts.h"
#include "cases/flat_cards.h"
#include "cases/flat_store.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/message_box.h"
#include "store/creator.h"
#include "store/transaction.h"
#include "platform/text/whole_number.h"

namespace cases {

namespace {

void checkPublishedKind(int kind) {
    if (kind < 1 || kind > 4) throw std::out_of_range("published price kind " + std::to_string(kind));
}

CaseKey& currentPublishedCase(int kind) {
    auto& st = caseState();
    return kind == 1 ? st.CurrentCaseK01 : kind == 2 ? st.CurrentCaseK02 : kind == 3 ? st.CurrentCaseK03 : st.CurrentCaseK04;
}

// Where a field of 主テーブル lives on the card (the same boxes on all four cards).
enum class Box { Text, Number };
struct PublishedField {
    const char* field;
    Box box;
    const char* array;
    int index;
};
constexpr PublishedField kPublishedFields[] = {
    {"事例名", Box::Text, "ImT1", 1},        {"事例番号", Box::Number, "ImN1", 1},
    {"事例番号２", Box::Number, "ImN1", 2},  {"用途地域", Box::Text, "ImText1", 47},
    {"公示価格", Box::Number, "ImNumber1", 32}, {"時点修正", Box::Number, "ImNumber1", 31},
    {"個別補正", Box::Number, "ImNumber1", 30},
    {"時点内訳１", Box::Text, "ImText1", 2},  {"時点内訳２", Box::Text, "ImText1", 3},
    {"時点内訳３", Box::Text, "ImText1", 4},  {"時点内訳４", Box::Text, "ImText1", 5},
    {"時点内訳５", Box::Text, "ImText1", 6},  {"時点補正１", Box::Number, "ImNumber1", 8},
    {"時点補正２", Box::Number, "ImNumber1", 9}, {"時点補正３", Box::Number, "ImNumber1", 10},
    {"時点補正４", Box::Number, "ImNumber1", 11}, {"時点補正５", Box::Number, "ImNumber1", 12},
    {"個別内訳１", Box::Text, "ImText1", 7},  {"個別内訳２", Box::Text, "ImText1", 8},
    {"個別内訳３", Box::Text, "ImText1", 9},  {"個別内訳４", Box::Text, "ImText1", 10},
    {"個別内訳５", Box::Text, "ImText1", 11}, {"個別補正１", Box::Number, "ImNumber1", 7},
    {"個別補正２", Box::Number, "ImNumber1", 14}, {"個別補正３", Box::Number, "ImNumber1", 15},
    {"個別補正４", Box::Number, "ImNumber1", 16},
    {"個別補正５", Box::Number, "ImNumber1", 4},  // the last row of the card, not a box after 16
};

using Row = std::map<std::string, dao::Variant>;

std::optional<Row> readMainRow(dao::Database& db, const CaseKey& key) {
    auto rs = db.openRecordset("SELECT * FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {key.name, key.number});
    if (rs.Eof()) return std::nullopt;
    Row row;
    for (const char* f : {"管理名", "管理番号", "土地区分"}) row[f] = rs[f].value();
    for (const PublishedField& f : kPublishedFields) row[f.field] = rs[f.field].value();
    return row;
}

void putField(forms::Form& card, const PublishedField& f, const dao::Variant& v) {
    if (f.box == Box::Text) {
        setFlatText(card, f.array, f.index, KELMAR::NullToText(v).toText());
    } else if (auto* n = dynamic_cast<forms::NumberBox*>(card.find(f.array, f.index))) {
        if (v.isNull()) n->clear();
        else n->setValue(v.toDouble());
    }
}

dao::Variant publishedFieldValue(forms::Form& card, const PublishedField& f) {
    if (f.box == Box::Text) return flatText(card, f.array, f.index);
    auto* n = dynamic_cast<forms::NumberBox*>(card.find(f.array, f.index));
    if (!n || n->isNull()) return dao::Null;
    return n->value();
}

void setPriceCaption(forms::Form& card) {
    if (auto* label = card.find("Label1", 12))
        label->setCaption(flatOption(card, "Option1", 0) ? "公 示 価 格" : "標 準 価 格");
}

std::string missingCaseQuestion(const CaseKey& key) {
    return "管理番号 " + key.name + "－" + dao::Variant(key.number).toText() + " のが存在しません。\r\nこのまま編集しますか？";
}

}  // namespace

namespace {

// What each kind's card showed as its case was loaded (or emptied for a new one), under its key.
struct ShownPoint {
    CaseKey key;
    std::string values;
};
std::map<int, ShownPoint>& shownPoints() {
    static std::map<int, ShownPoint> shown;
    return shown;
}
void notePointShown(int kind, const CaseKey& key) { shownPoints()[kind] = {key, ShownValues(publishedPriceCard(kind).cardForm())}; }

}  // namespace

const char* publishedKindLabel(int kind) {
    checkPublishedKind(kind);
    static const char* const labels[] = {"(一般)公示地・基準地カード(住宅地・商業地)", "(一般)公示地・基準地カード(工業地)",
                                         "(大規模工業用地)公示地・基準地カード", "(ゴルフ場用地)公示地・基準地カード"};
    return labels[kind - 1];
}

const char* publishedDatabaseFile(int kind) {
    checkPublishedKind(kind);
    static const char* const files[] = {"SO_K01.MDB", "SO_K02.MDB", "SO_K03.MDB", "SO_K04.MDB"};
    return files[kind - 1];
}

void LoadPublishedCase(int kind, const std::string& caseName, double caseNumber, const std::string& path, bool ask) {
    checkPublishedKind(kind);
    if (IsNoKey(caseName, caseNumber)) return;
    const CaseKey key{caseName, caseNumber};
    currentPublishedCase(kind) = key;
    auto& open = core::openFile();
    open.CurrentMdbPath = path.empty() ? Sou_jirei::GetYearDataPath() + "/" + publishedDatabaseFile(kind) : path;
    const std::string dbPath = open.CurrentMdbPath;
    PublishedPriceCard& pc = publishedPriceCard(kind);
    forms::Form& card = pc.cardForm();

    std::optional<Row> row;
    std::unique_ptr<OpenCaseDatabase> db;
    if (QvGlobal::FileExists(dbPath)) {
        try {
            db = std::make_unique<OpenCaseDatabase>(dbPath);
            row = readMainRow(db->db(), key);
        } catch (...) {
            rethrowCaseFileError(dbPath, "を読み込めません。");
        }
    }
    if (!row) {
        db.reset();
        if (ask && forms::MsgBox(missingCaseQuestion(key), forms::vbYesNo | forms::vbQuestion) == forms::vbYes) {
            // What the card holds is to be the new point's: it is saved as the card is left.
            shownPoints().erase(kind);
            return;
        }
        {
            forms::Form::LoadingRecord loading(card);
            Sou_jirei::ClearCardForm(card, 0);
            setPriceCaption(card);
        }
        // An emptied card becomes a point once something is typed into it.
        notePointShown(kind, key);
        return;
    }

    // The card is emptied and filled with the case read: a load, no one's figure replaced.
    forms::Form::LoadingRecord loading(card);
    Sou_jirei::ClearCardForm(card, 1);
    const std::string storedName = KELMAR::NullToText(row->at("管理名")).toText();
    const double storedNumber = KELMAR::NullToZero(row->at("管理番号")).toDouble();
    setFlatText(card, "ImT1", 0, storedName);
    setFlatNumber(card, "ImN1", 0, storedNumber);
    const int landClass = text::wholeNumber<int>(KELMAR::NullToZero(row->at("土地区分")).toDouble()).value_or(0);
    if (landClass == 1 || landClass == 2) setFlatOption(card, "Option1", landClass - 1, true);
    setPriceCaption(card);
    for (const PublishedField& f : kPublishedFields) putField(card, f, row->at(f.field));
    std::string formName;
    Sou_jirei::GetFormControls(db->db(), card, storedName, storedNumber, formName);
    db.reset();
    setPriceCaption(card);
    pc.recalculate();
    // The card is under the key as the file spells it (lookups ignore width and letter case).
    currentPublishedCase(kind) = {storedName, storedNumber};
    notePointShown(kind, currentPublishedCase(kind));
}

SaveResult SavePublishedCase(int kind, const std::string& caseName, double caseNumber, std::optional<int> ask) {
    checkPublishedKind(kind);
    if (IsNoKey(caseName, caseNumber)) return SaveResult::NoKey;
    auto& open = core::openFile();
    open.CurrentMdbPath = Sou_jirei::GetYearDataPath() + "/" + publishedDatabaseFile(kind);
    const std::string path = open.CurrentMdbPath;
    forms::Form& card = publishedPriceCard(kind).cardForm();
    try {
        if (!QvGlobal::FileExists(path)) store::createDatabase(path, publishedDatabase(kind));
        OpenCaseDatabase db(path);
        const bool exists =
            !db.db().openRecordset("SELECT 管理名 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {caseName, caseNumber}).Eof();
        if (const SaveResult r = confirmOverwrite({caseName, caseNumber}, exists, ask); r != SaveResult::Saved) return r;

        store::Transaction transaction(db.db());
        {
            auto rs = db.db().openTable("主テーブル", "IDX1");
            rs.Seek("=", {caseName, caseNumber});
            if (rs.NoMatch()) rs.AddNew();
            else rs.Edit();
            rs["管理名"] = caseName;
            rs["管理番号"] = caseNumber;
            rs["土地区分"] = flatOption(card, "Option1", 0) ? 1 : flatOption(card, "Option1", 1) ? 2 : 0;
            for (const PublishedField& f : kPublishedFields) rs[f.field] = publishedFieldValue(card, f);
            rs.Update();
        }
        PutFormControls(db.db(), card, caseName, caseNumber);
        transaction.commit();
    } catch (...) {
        rethrowCaseFileError(path, "に保存できません。");
    }
    notePointShown(kind, {caseName, caseNumber});
    return SaveResult::Saved;
}

SaveResult SavePublishedCaseIfChanged(int kind, const std::string& caseName, double caseNumber) {
    checkPublishedKind(kind);
    const auto shown = shownPoints().find(kind);
    // The point still the card's (not one deleted or emptied since), showing what it showed.
    const CaseKey key{caseName, caseNumber};
    if (!IsNoKey(caseName, caseNumber) && currentPublishedCase(kind) == key && shown != shownPoints().end() &&
        shown->second.key == key && shown->second.values == ShownValues(publishedPriceCard(kind).cardForm()))
        return SaveResult::Saved;
    // A figure a command or the window's closing took from its box has not been followed by the
    // card's arithmetic yet (it follows a box as it is left): stored as the card works it out,
    // which is what it shows when it is opened again.
    publishedPriceCard(kind).recalculate();
    return SavePublishedCase(kind, caseName, caseNumber);
}

}  // namespace cases

namespace Sou_jirei {

void CreateK01Database(const std::string& path) { store::createDatabase(path, cases::publishedDatabase(1)); }
void CreateK02Database(const std::string& path) { store::createDatabase(path, cases::publishedDatabase(2)); }
void CreateK03Database(const std::string& path) { store::createDatabase(path, cases::publishedDatabase(3)); }
void CreateK04Database(const std::string& path) { store::createDatabase(path, cases::publishedDatabase(4)); }

void LoadK01(const std::string& n, double no, const std::string& p, bool ask) { cases::LoadPublishedCase(1, n, no, p, ask); }
void LoadK02(const std::string& n, double no, const std::string& p, bool ask) { cases::LoadPublishedCase(2, n, no, p, ask); }
void LoadK03(const std::string& n, double no, const std::string& p, bool ask) { cases::LoadPublishedCase(3, n, no, p, ask); }
void LoadK04(const std::string& n, double no, const std::string& p, bool ask) { cases::LoadPublishedCase(4, n, no, p, ask); }
cases::SaveResult SaveK01(const std::string& n, double no, std::optional<int> ask) { return cases::SavePublishedCase(1, n, no, ask); }
cases::SaveResult SaveK02(const std::string& n, double no, std::optional<int> ask) { return cases::SavePublishedCase(2, n, no, ask); }
cases::SaveResult SaveK03(const std::string& n, double no, std::optional<int> ask) { return cases::SavePublishedCase(3, n, no, ask); }
cases::SaveResult SaveK04(const std::string& n, double no, std::optional<int> ask) { return cases::SavePublishedCase(4, n, no, ask); }

}  // namespace Sou_jirei
