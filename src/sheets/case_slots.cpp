/*
 * Moves transaction cases between the case master, the selection dialog and the slots of a report
 * page, with positions and rules read from the slot table. The dialog is created when the page
 * loads and is filled from the slot keys each time it is shown. Keys that were picked go to the
 * page's callback, and copyCaseFromMaster can then open the case database and let copyCase fill
 * the slot. lockSlots settles afterwards which boxes may be typed in, so it has to run again
 * whenever a key has changed or a slot has been cleared.
 */
#include "sheets/case_slots.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "caselist/ui/KAN_JireiSelect.h"
#include "cases/case_kinds.h"
#include "core/base/context.h"
#include "core/base/list_helpers.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/database.h"

namespace sheets {

// Members not set here keep the table's defaults. The letters stay null, and selectCases reads
// them without a check, so a page that shows the dialog has to supply them first.
CaseSlotTable GolfCaseSlots(int numberStride, int cardLocation, bool buildingOnLand, bool hyphen) {
    CaseSlotTable s;
    s.slotCount = 3;
    s.numberStride = numberStride;
    s.cardLocation = cardLocation;
    s.caseDatabase = "SO_T03.MDB";
    s.caseKind = "取引事例(ゴルフ場用地)";
    s.cardForm = "SO_T03_1";
    s.cardLocationControl = 63;
    s.fields = {{"所在", 'T', 2},         {"土地規模", 'N', 2},         {"取引年号", 'T', 3},
                {"取引年", 'N', 3},       {"取引月", 'N', 4},           {"土地取引価格", 'N', 5},
                {"土地事情補正", 'N', 6}, {"土地時点修正", 'N', 7}};
    if (buildingOnLand) s.fields.push_back({"土地建付減価", 'N', 8});
    if (hyphen) s.fields.push_back({"土地建付ハイホン", 'H', 0});
    // Takes box 8 when there is no building-on-land factor, since the numbers then close up by
    // one.
    s.fields.push_back({"土地標準化補正", 'N', buildingOnLand ? 9 : 8});
    return s;
}

CaseSlotPage::CaseSlotPage(SheetTraits traits, CaseSlotTable slots) : SheetPage(std::move(traits)), slots_(std::move(slots)) {}

// Defined here because the header only forward-declares the dialog class, and unique_ptr needs the
// full type to delete it.
CaseSlotPage::~CaseSlotPage() = default;

void CaseSlotPage::pageLoad() {
    select_ = std::make_unique<caselist::ui::KAN_JireiSelect>();
    select_->Load();
}

// Unloads the form before destroying it; once the pointer is empty, selectCases returns false and
// shows nothing.
void CaseSlotPage::pageUnload() {
    if (select_) {
        KELMAR::UnloadQuietly(*select_);
        select_.reset();
    }
}

std::string CaseSlotPage::caseDatabasePath() const { return Sou_jirei::GetYearDataPath() + "/" + slots_.caseDatabase; }

// Either half of the key is enough. With a stride of 11, slot 1 reads ImText1(4) and
// ImNumber1(12). Untrimmed, a name made only of blanks counts as a key.
bool CaseSlotPage::slotHasKey(int k, bool trimmed) const {
    const std::string& name = ImText1[3 * k + 1].text();
    return !(trimmed ? KELMAR::TrimBlanks(name) : name).empty() || ImNumber1[slots_.numberStride * k + 1].value() != 0;
}

// Asks by the index of the name box, the same index adoptedKeys reports for the slot.
bool CaseSlotPage::caseGone(int k) const { return k >= 0 && k < slots_.slotCount && adoptedCaseGone(3 * k + 1); }

std::vector<AdoptedKey> CaseSlotPage::adoptedKeys() const {
    std::vector<AdoptedKey> keys;
    for (int k = 0; k < slots_.slotCount; ++k)
        keys.push_back({3 * k + 1, slots_.numberStride * k + 1, std::string(slots_.letters ? slots_.letters[k] : "") + "事例",
                        slots_.masterWord});
    return keys;
}

bool CaseSlotPage::anySlotHasKey(bool trimmed) const {
    for (int k = 0; k < slots_.slotCount; ++k)
        if (slotHasKey(k, trimmed)) return true;
    return false;
}

void CaseSlotPage::copyCase(dao::Database& db, int k, const std::string& caseName, double caseNumber) {
    const int t = 3 * k, n = slots_.numberStride * k;
    std::string columns;
    // Column names come from the table, while the key is bound as parameters. The table needs at
    // least one field, or the SELECT has no columns.
    for (const SlotField& f : slots_.fields) columns += (columns.empty() ? "" : ", ") + std::string(f.field);
    auto rs = db.openRecordset("SELECT " + columns + " FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {caseName, caseNumber});
    Loading quiet(*this);
    // Stands before the early return so that a missing case is reported as well as a found one.
    caseLookedUp(slots_.masterWord, caseName, caseNumber, !rs.Eof());
    if (rs.Eof()) {
        const bool keyed = !KELMAR::TrimBlanks(caseName).empty() || caseNumber != 0;
        // A case deleted since it was adopted stays named, so that the page and the report check
        // can say which it was; what it brought stays as it was stored.
        ImText1[t + 1].setText(keyed ? caseName : std::string());
        ImNumber1[n + 1].setValue(keyed ? caseNumber : 0.0);
        if (!keyed) ImText1[slots_.cardLocation + k].setText("");
        return;
    }
    // An empty optional leaves a number box empty; for the check it counts as 0 and so as not
    // ticked.
    auto number = [&](const SlotField& f) -> std::optional<double> {
        const dao::Variant v = rs[f.field].value();
        if (f.empty == EmptyField::Blank) return KELMAR::NullToZero(v).toDouble();
        if (v.isNull()) return f.empty == EmptyField::Empty ? std::nullopt : std::optional<double>(0.0);
        return v.toDouble();
    };
    ImText1[t + 1].setText(caseName);
    ImNumber1[n + 1].setValue(caseNumber);
    // Whatever is neither 'T' nor 'N' is treated as the check, which is found by slot alone: the
    // field's box number is not used.
    for (const SlotField& f : slots_.fields) {
        if (f.array == 'T') ImText1[t + f.box].setText(KELMAR::NullToTrimmedText(rs[f.field].value()));
        else if (f.array == 'N') ImNumber1[n + f.box].setValue(number(f));
        else SSCheck1[2 * k].setValue(number(f).value_or(0) == 1 ? 1 : 0);
    }
    rs.Close();
    // The location is not a column of the main table but a stored control value of the card,
    // looked up by form name and control number.
    auto card = db.openRecordset(
        "SELECT 値 FROM 文字テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = ?",
        {caseName, caseNumber, std::string(slots_.cardForm), double(slots_.cardLocationControl)});
    // A card without this row empties the box, so the location of the slot's previous case does
    // not remain.
    ImText1[slots_.cardLocation + k].setText(card.Eof() ? std::string() : KELMAR::NullToText(card["値"].value()).toText());
}

// The database is open only while work runs, so work must not keep a reference to it.
// CurrentMdbPath is not put back afterwards, and it stays changed even when opening fails.
bool CaseSlotPage::withCaseDatabase(const std::function<void(dao::Database&)>& work) {
    const std::string path = caseDatabasePath();
    // By default the path changes only once the file is known to exist; this option sets it before
    // that test.
    if (slots_.pathWhenMissing) core::openFile().CurrentMdbPath = path;
    if (!std::filesystem::exists(path)) return false;
    core::openFile().CurrentMdbPath = path;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return false;
    work(db);
    KELMAR::CloseDatabase(db);
    return true;
}

void CaseSlotPage::copyCaseFromMaster(int k, const std::string& caseName, double caseNumber) {
    if (k < 0 || k >= slots_.slotCount) return;
    // The result is ignored: if the database cannot be opened, the slot keeps what it had.
    withCaseDatabase([&](dao::Database& db) { copyCase(db, k, caseName, caseNumber); });
}

void CaseSlotPage::clearCardLocations() {
    Loading quiet(*this);
    for (int k = 0; k < slots_.slotCount; ++k) ImText1[slots_.cardLocation + k].setText("");
}

// Also releases boxes, since each one is set either way: a slot whose key was cleared becomes
// editable again. The key boxes themselves are left alone.
void CaseSlotPage::lockSlots() {
    for (int k = 0; k < slots_.slotCount; ++k) {
        const int t = 3 * k, n = slots_.numberStride * k;
        // A key its master lacks brought nothing: the boxes beside it stay the user's to type.
        const bool adopted = slotHasKey(k) && !caseGone(k);
        KELMAR::SetControlReadOnly(ImText1[t + 2], adopted);
        KELMAR::SetControlReadOnly(ImText1[t + 3], adopted);
        // With a stride of 11 and lockedLast 9, slot 1 covers ImNumber1 13 to 20.
        for (int i = n + 2; i <= n + slots_.lockedLast; ++i) KELMAR::SetControlReadOnly(ImNumber1[i], adopted);
        if (slots_.lockHyphen) SSCheck1[2 * k].setEnabled(!adopted);
    }
    showGoneCases();
}

// Resets values only; boxes locked for the former case stay read-only until lockSlots runs.
void CaseSlotPage::clearSlotBoxes(int k) {
    const int t = 3 * k, n = slots_.numberStride * k;
    Loading quiet(*this);
    for (int i = t + 1; i <= t + 3; ++i) ImText1[i].setText("");
    // Covers the case number at offset 1 too, which returns to 0 and leaves the slot without a
    // key.
    for (int o = 1; o <= slots_.slotNumbers; ++o) {
        const bool factor = std::find(slots_.factors.begin(), slots_.factors.end(), o) != slots_.factors.end();
        ImNumber1[n + o].setValue(factor ? 100.0 : 0.0);
    }
    // clearedChecks is also the step between slots here, whereas copyCase and lockSlots always use
    // 2k. The two agree at the default of 2.
    for (int c = 0; c < slots_.clearedChecks; ++c) SSCheck1[slots_.clearedChecks * k + c].setValue(0);
    ImText1[slots_.cardLocation + k].setText("");
    if (slots_.clearsChk) Chk[k].setValue(0);
    if (slots_.clearsHint) Label2[k].setCaption("");
}

// Returns true after a cancelled dialog too, so the result does not tell whether anything was
// adopted.
bool CaseSlotPage::selectCases(const std::function<void(int k, const std::string& name, double number)>& changed,
                               const std::function<void()>& afterChanges) {
    HidePickList();
    if (!select_) return false;
    auto& d = *select_;
    // Refills the dialog from the page each time, so picks from a cancelled run are not carried
    // over.
    for (int k = 0; k < slots_.slotCount; ++k) {
        d.ImText1[k].setText(ImText1[3 * k + 1].text());
        d.ImNumber1[k].setValue(ImNumber1[slots_.numberStride * k + 1].value());
        if (slots_.showsCardLocations) d.ImText4[k].setText(ImText1[slots_.cardLocation + k].text());
        d.Label1[k].setCaption(slots_.letters[k]);
    }
    d.Disp(this, slots_.caseKind, slots_.condition);
    if (caselist::ui::JireiSelectAccepted() == 1) {
        for (int k = 0; k < slots_.slotCount; ++k) {
            const std::string name = KELMAR::TrimBlanks(d.ImText1[k].text());
            const double number = d.ImNumber1[k].value();
            // The picked name is always trimmed. Under Raw the slot's own name is not, so a
            // trailing blank there makes an unchanged case count as changed. The numbers have to
            // match under both rules.
            if (slots_.compare != CaseSlotTable::Compare::Always) {
                const std::string& own = ImText1[3 * k + 1].text();
                const bool same = (slots_.compare == CaseSlotTable::Compare::Trimmed ? KELMAR::TrimBlanks(own) : own) == name &&
                                  number == ImNumber1[slots_.numberStride * k + 1].value();
                // Skipping an unchanged slot spares its figures from being handled again by the
                // callback.
                if (same) continue;
            }
            changed(k, name, number);
            // The case adopted is the user's choice; what the page copies of it is the case's.
            ImText1[3 * k + 1].setTypedOrChosen(true);
            ImNumber1[slots_.numberStride * k + 1].setTypedOrChosen(true);
        }
        // The flag is shared and outlives this call; left at 1, it could make a later cancelled
        // run look accepted.
        caselist::ui::JireiSelectAccepted() = 0;
        if (afterChanges) afterChanges();
        // Hides only after an accepted run, once afterChanges is done; without hideAlways a
        // cancelled dialog is not hidden here.
        if (!slots_.hideAlways && d.isVisible()) d.Hide();
    }
    if (slots_.hideAlways && d.isVisible()) d.Hide();
    return true;
}

}  // namespace sheets
