/*
 * Asks in a modal dialog which current land type shall replace each old land-type text, then
 * answers lookups by old code. Disp gathers the rows from a pair string or from the ticked cases,
 * both through addRow, sorts them, fills the grid and waits for the user. The answers stay in the
 * grid, not in rows_, so GetRow, NewShubetu and NewShubetuCode must be called before the next Disp
 * refills it. The choices that ok() writes to the ini section are the ones addRow reads back, so
 * an earlier choice returns as the next proposal.
 */
#include "caselist/ui/KAN_SHUBETU.h"

#include <algorithm>

#include "caselist/ui/KAN_JireiIchiran.h"
#include "caselist/ui/batch_support.h"
#include "cases/card_support.h"
#include "cases/case_db.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/kelmar_codes.h"
#include "core/common/kelmar_land.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "masters/codes/code_databases.h"
#include "platform/dao/database.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "platform/text/whole_number.h"

namespace {

forms::FormRegistration<KAN_SHUBETU> shubetuRegistration("KAN_SHUBETU");

constexpr const char* kSection = "土地の種別置換";

std::string trimmed(const std::string& t) { return KELMAR::TrimBlanks(t); }

// The land types of list 106 for the drop-down: an empty item first.
std::string landTypeItems() {
    // Each text is put in with a tab before it, so "\tA\tB" splits into "", "A" and "B"; the empty
    // item lets the user choose clearing. A missing file gives an empty list.
    std::string items;
    const std::string path = QvGlobal::AddPathSeparator(core::folders().UnifiedCodeFolder) + "CODE_106.MDB";
    if (!QvGlobal::FileExists(path)) return items;
    for (const auto& r : masters::codes::readCodeRows(path))
        if (!trimmed(r.text).empty()) items += "\t" + r.text;
    return items;
}

}  // namespace

KAN_SHUBETU::KAN_SHUBETU() : Form("KAN_SHUBETU", "土地の種別－置換") {
    setDialog(true);
    setSize(7800, 6000);
    Label2.add(0).setCaption("新コードを選択してください。");
    Label2.add(2).setCaption("※変更後の列が空白の場合はクリアします。");
    Label2[2].setForeColor(0x0000FF);
    Spd.setMaxCols(3);
    Spd.setMaxRows(0);
    Spd.SetText(1, 0, "旧コード");
    Spd.SetText(2, 0, "旧土地の種別");
    Spd.SetText(3, 0, "新コード");
    Spd.setColWidth(1, 8);
    Spd.setColWidth(2, 22);
    Spd.setColWidth(3, 22);
    Command1.add(0).setCaption("OK");
    Command1.add(1).setCaption("キャンセル");
    Command1[1].setCancel(true);
    using forms::stretch;
    row({&Label2[0], stretch()});
    row(std::vector<forms::LayoutItem>{forms::grow(Spd)}, nullptr, true);
    row({&Label2[2], stretch(), &Command1[0], &Command1[1]});
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        QvGlobal::CenterForm(*this);
    };
    // Closing with mode 0 is turned into a hide with result_ false, so the form stays loaded and
    // Disp can return its answer. Other modes unload as usual.
    onQueryUnload = [this](bool& cancel, int mode) {
        if (mode != 0) return;
        cancel = true;
        result_ = false;
        Hide();
    };
    Command1.onClick([this](int i) {
        if (i == 0) return ok();
        result_ = false;
        Hide();
    });
}

KAN_SHUBETU::~KAN_SHUBETU() = default;

bool KAN_SHUBETU::RememberableText(const std::string& text) {
    // The text becomes the key of an ini line, so "=" would end the key early and a leading ";"
    // would make the line a comment. An empty text is no key either.
    if (text.empty() || text.front() == ';') return false;
    return text.find_first_of("=[]\r\n") == std::string::npos;
}

bool KAN_SHUBETU::Disp(const std::string& databasePath, const std::string& kind, const std::string& pairs) {
    {
        // The inner block ends the busy pointer before the modal Show, so the user does not choose
        // under it.
        forms::BusyPointer busy;
        if (!isLoaded()) Load();
        kind_ = kind;
        result_ = false;
        rows_.clear();
        if (!pairs.empty()) fillFromPairs(pairs);
        else fillFromCaseList(databasePath);
        // Codes compare as text, so "10" comes before "9". The sort is stable because rows may
        // share a code: they keep the order they were found in, and GetRow stops at the first.
        std::stable_sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) { return a.code < b.code; });
        const std::string items = landTypeItems();
        Spd.setMaxRows(static_cast<int>(rows_.size()));
        for (int r = 1; r <= Spd.MaxRows(); ++r) {
            const Row& row = rows_[static_cast<std::size_t>(r - 1)];
            Spd.SetText(1, r, row.code);
            Spd.SetText(2, r, row.text);
            // The first two columns are locked because they are read back later: GetRow matches on
            // column 1 and ok() uses column 2 as the ini key.
            Spd.setCellProp(1, r, forms::CellProp::Lock, 1L);
            Spd.setCellProp(2, r, forms::CellProp::Lock, 1L);
            Spd.setCellProp(3, r, forms::CellProp::CellType, static_cast<long>(forms::CellTypeComboBox));
            Spd.setCellProp(3, r, forms::CellProp::ComboList, items);
            Spd.SetText(3, r, row.proposal);
        }
    }
    Show(true);
    return result_;
}

void KAN_SHUBETU::addRow(const std::string& code, const std::string& text) {
    if (text.empty()) return;
    for (const Row& r : rows_)
        if (r.text == text) return;  // the first case of each text decides the code shown
    // A code for which the check answers 0 under this kind gets no row, so later lookups of it
    // find nothing unless another row carries the same code.
    if (KELMAR::CheckLandKindCode(code, kind_) == 0) return;
    // The remembered choice goes first, then the name that belongs to the code. The read has the
    // same guard as the write in ok().
    std::string proposal = RememberableText(text) ? KELMAR::ReadKelmarIni(kSection, text) : std::string();
    if (proposal.empty()) proposal = KELMAR::LandKindNameByCode(code);
    rows_.push_back({code, text, proposal});
}

void KAN_SHUBETU::fillFromCaseList(const std::string& databasePath) {
    auto* list = caselist::ui::openCaseList();
    if (!list || !QvGlobal::FileExists(databasePath)) return;
    // Anything other than "賃貸" is handled as development. The kind picks both tables and also the
    // value number on page 1 that holds the land-type code.
    const bool rental = kind_ == "賃貸";
    const std::string main = rental ? "賃貸事例１" : "造成１", third = rental ? "賃貸事例３" : "造成３";
    const int index = rental ? 12 : 8;
    cases::OpenCaseDatabase open(databasePath);
    dao::Database& db = open.db();
    const forms::Grid& g = list->vaSpread1;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        if (!caselist::batch::ticked(g, r)) continue;
        const caselist::batch::Key k = caselist::batch::rowKey(g, r);
        auto m = db.openRecordset("SELECT 土地の種別 FROM " + main + " WHERE 管理１ = ? AND 管理２ = ?", {k.name, k.number});
        // A ticked row without a record in the main table is passed over.
        if (m.Eof()) continue;
        const std::string text = trimmed(KELMAR::NullToText(m[0].value()).toText());
        m.Close();
        auto c = db.openRecordset("SELECT 値 FROM " + third + " WHERE 管理１ = ? AND 管理２ = ? AND 頁番号 = 1 AND 値番号 = ?",
                                  {k.name, k.number, index});
        // No code record gives an empty code, while a null value is turned into zero first.
        const std::string code = c.Eof() ? std::string() : caselist::batch::plain(KELMAR::NullToZero(c[0].value()).toDouble());
        addRow(code, text);
    }
}

// Splits at commas, then each pair at its first colon: "12:A,,B" gives code "12" with name "A",
// skips the empty pair, and gives name "B" with an empty code. A name may hold further colons but
// no comma. A trailing comma makes one more empty pair, which is skipped too.
void KAN_SHUBETU::fillFromPairs(const std::string& pairs) {
    std::size_t start = 0;
    while (start <= pairs.size()) {
        const std::size_t comma = pairs.find(',', start);
        const std::string pair = pairs.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // A pair without ":" names a land type without a code.
        const std::size_t colon = pair.find(':');
        const std::string code = colon == std::string::npos ? std::string() : pair.substr(0, colon);
        const std::string name = colon == std::string::npos ? pair : pair.substr(colon + 1);
        if (!name.empty()) addRow(code, name);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

std::string KAN_SHUBETU::GetRow(const std::string& oldCode) const {
    for (int r = 1; r <= Spd.MaxRows(); ++r)
        if (Spd.GetText(1, r) == oldCode) return std::to_string(r);
    return "0";
}

std::string KAN_SHUBETU::NewShubetu(const std::string& oldCode) const {
    // GetRow answers in text, so its "0" for not found becomes row 0 here.
    const int r = text::leadingWholeNumber<int>(GetRow(oldCode)).value_or(0);
    // Row 0 is the heading: a code no row offers gets nothing.
    return r > 0 ? Spd.GetText(3, r) : std::string();
}

std::string KAN_SHUBETU::NewShubetuCode(const std::string& oldCode) const {
    const std::string name = NewShubetu(oldCode);
    if (trimmed(name).empty()) return {};
    const std::string code = Sou_jirei::GetTochiShubetsuCode(106, name, "");
    return code.empty() ? "0" : code;
}

// Refusing either question leaves the dialog open with the choices as they are; nothing is written
// before both are accepted.
void KAN_SHUBETU::ok() {
    bool blank = false;
    for (int r = 1; r <= Spd.MaxRows(); ++r) blank = blank || Spd.GetText(3, r).empty();
    if (blank && forms::MsgBox("新コードが指定されていない場合はクリアされます。\nよろしいですか？", forms::vbOKCancel | forms::vbQuestion) !=
                     forms::vbOK)
        return;
    if (forms::MsgBox("選択した内容に変換します。\nよろしいですか？", forms::vbYesNo | forms::vbQuestion) != forms::vbYes) return;
    for (int r = 1; r <= Spd.MaxRows(); ++r) {
        const std::string text = Spd.GetText(2, r);
        // A blank choice is stored as well; when it is read back empty, addRow falls back on the
        // name of the code.
        if (!text.empty() && RememberableText(text)) KELMAR::WriteKelmarIni(kSection, text, Spd.GetText(3, r));
    }
    result_ = true;
    Hide();
}
