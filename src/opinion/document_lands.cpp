/*
 * Loads the registered lands and the title page into plain structs in one go, and serves single
 * page values by Seek on a land, page and index key. The reader and the writer share one pattern:
 * a private open() looks a file name up in a map, opens the database at first use and keeps it
 * until the object goes. The writer also queues what it put, so that commit() can first store the
 * rows and then pass the same values to the loaded page windows. A missing file gives an empty
 * result throughout, not an exception.
 */
#include "opinion/document_lands.h"

#include <exception>
#include <unordered_map>

#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/grid/kelmar_controls.h"
#include "maps/address.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/form_registry.h"
#include "sheets/sheet_page.h"
#include "store/creator.h"
#include "store/registry.h"
#include "store/transaction.h"
#include "platform/text/whole_number.h"

namespace opinion {

namespace {

// Strips ASCII blanks and tabs from the end only; leading blanks stay. Land numbers are compared
// through it, so padding at the end does not make two numbers differ.
std::string rtrim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

}  // namespace

std::string RegisteredLand::location() const { return MduMap::AddMissingAddressPart(city, place, ""); }

std::string RegisteredLand::addressInBrackets() const { return SOU_SOUZO::ResidenceInBrackets(address); }

std::string RegisteredLand::leaseholdMark() const {
    if (leaseholdNull) return {};
    return leasehold == 1 ? "Ａ" : leasehold == 2 ? "Ｉ" : "";
}

std::optional<std::vector<RegisteredLand>> ReadRegisteredLands(std::unordered_map<std::string, std::size_t>* positions) {
    const std::string path = store::valuationFilePath("SO_02.MDB");
    if (!QvGlobal::FileExists(path)) return std::nullopt;
    dao::Database db = dao::Database::open(path);
    // Declared after `db` and before the recordsets, so it is destroyed after them and before the
    // database.
    const store::ReadBurst burst(db);
    std::vector<RegisteredLand> lands;
    std::unordered_map<std::string, std::size_t> at;
    // Each field read once: a long registry is read field by field many thousand times.
    const auto text = [](const dao::Variant& v) { return v.isNull() ? std::string() : v.isText() ? v.text() : v.toText(); };
    {
        auto rs = db.openRecordset("SELECT 標準地番号, 整理番号, 宅地区分, 借地権 FROM 主テーブル ORDER BY 整理番号, 標準地番号");
        // The count only sizes the containers; the loop runs to Eof. The floor at 0 keeps a
        // negative count from becoming a huge size_t in the cast.
        const auto count = static_cast<std::size_t>(std::max(0LL, rs.RecordCount()));
        lands.reserve(count);
        at.reserve(count);
        for (; !rs.Eof(); rs.MoveNext()) {
            RegisteredLand l;
            const std::vector<dao::Variant>& fields = rs.row();
            l.number = text(fields[0]);
            const dao::Variant &seiri = fields[1], &kind = fields[2], &leasehold = fields[3];
            l.seiri = seiri.isNull() ? 0 : seiri.toDouble();
            l.kind = kind.isNull() ? 0 : text::wholeNumber<int>(kind.toDouble()).value_or(0);
            l.leaseholdNull = leasehold.isNull();
            l.leasehold = l.leaseholdNull ? 0 : text::wholeNumber<int>(leasehold.toDouble()).value_or(0);
            // emplace keeps the entry already there: when lands 4 and 5 share a number, the map
            // says 4, and the registry texts below go to 4 alone. Must run before the push_back,
            // while size() is still the index of this land.
            at.emplace(l.number, lands.size());
            lands.push_back(std::move(l));
        }
    }
    // The registry texts of every land in one pass. A land's texts mostly follow each other: the
    // land found for the last number serves the next row of the same number.
    auto rs = db.openRecordset(
        "SELECT 標準地番号, 値番号, 値 FROM 文字テーブル WHERE 頁番号 = 1 AND 値番号 IN (1, 2, 3, 10)");
    std::string lastNumber;
    // Points into `lands`, which stays valid because nothing is added to the vector from here on.
    RegisteredLand* last = nullptr;
    bool lastFound = false;
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::vector<dao::Variant>& fields = rs.row();
        const dao::Variant& number = fields[0];
        if (number.isNull()) continue;
        // The query has no ORDER BY, so this is a shortcut and not a grouping: rows in any order
        // still find their land through the map. A number that is not text, or that matched no
        // land last time, is looked up again.
        if (!lastFound || !number.isText() || number.text() != lastNumber) {
            lastNumber = number.isText() ? number.text() : number.toText();
            auto it = at.find(lastNumber);
            lastFound = it != at.end();
            last = lastFound ? &lands[it->second] : nullptr;
        }
        // Texts whose number has no row in 主テーブル are dropped.
        if (!last) continue;
        RegisteredLand& l = *last;
        std::string v = text(fields[2]);
        switch (text::wholeNumber<int>(fields[1].toDouble()).value_or(0)) {
        case 1: l.place = std::move(v); break;
        case 2: l.address = std::move(v); break;
        case 3: l.user = std::move(v); break;
        case 10: l.city = std::move(v); break;
        default: break;
        }
    }
    // Moved out last, as the text pass above still needs the map.
    if (positions) *positions = std::move(at);
    return lands;
}

TitlePageData ReadTitlePage() {
    TitlePageData t;
    const std::string path = store::valuationFilePath("SO_01.MDB");
    if (!QvGlobal::FileExists(path)) return t;
    dao::Database db = dao::Database::open(path);
    {
        auto head = db.openTable("主テーブル", "IDX1");
        head.Seek("=", {dao::Variant(1.0)});
        if (head.NoMatch()) return t;
        t.found = true;
        auto text = [&](const char* f) {
            const auto v = head[f];
            return v.isNull() ? std::string() : rtrim(v.toText());
        };
        const auto kind = head["番号"];
        t.numberKind = kind.isNull() ? 0 : text::wholeNumber<int>(kind.toDouble()).value_or(0);
        const auto qualification = head["不動産鑑定士"];
        t.qualification = qualification.isNull() ? 0 : text::wholeNumber<int>(qualification.toDouble()).value_or(0);
        t.appraiserNumber = text("評価員番号");
        t.appraiserName = text("評価員名");
        t.firm1 = text("名称１");
        t.firm2 = text("名称２");
        t.phone = text("電話番号");
        t.era = text("価格和暦");
        t.department1 = text("担当部署1");
        t.department2 = text("担当部署2");
    }
    auto values = db.openTable("実数テーブル", "IDX1");
    values.Seek("=", {dao::Variant(1.0), dao::Variant(0.0)});
    // No row leaves `year` without a value, while a row holding Null gives 0, so a caller can tell
    // the two apart.
    if (!values.NoMatch()) t.year = values["値"].isNull() ? 0.0 : values["値"].toDouble();
    return t;
}

// --- reading ---

struct PageValueReader::Open {
    dao::Database db;
    std::unique_ptr<dao::Recordset> numbers, texts;
    std::unique_ptr<store::ReadBurst> burst;
};

PageValueReader::PageValueReader() = default;
// Closes the recordsets before the burst, and the database last. The members' own reverse order
// would end the burst first.
PageValueReader::~PageValueReader() {
    for (auto& [_, o] : files_) {
        if (!o) continue;
        o->numbers.reset();
        o->texts.reset();
        o->burst.reset();
    }
}

PageValueReader::Open* PageValueReader::open(const std::string& file) {
    // The entry is made before the file is looked for, so a missing file leaves a null pointer
    // behind. Later calls return that null without asking the disk again, even if the file has
    // appeared since. Both destructors and commit() skip such entries.
    auto [it, added] = files_.try_emplace(file);
    if (!added) return it->second.get();
    const std::string path = store::valuationFilePath(file);
    if (!QvGlobal::FileExists(path)) return nullptr;
    auto o = std::make_unique<Open>(Open{dao::Database::open(path), nullptr, nullptr, nullptr});
    o->burst = std::make_unique<store::ReadBurst>(o->db);
    it->second = std::move(o);
    return it->second.get();
}

bool PageValueReader::exists(const std::string& file) { return open(file) != nullptr; }

std::optional<double> PageValueReader::number(const std::string& file, const std::string& land, double page, double index) {
    Open* o = open(file);
    if (!o || land.empty()) return std::nullopt;
    // The table is opened on the first value asked of it and then reused; each further call costs
    // one Seek.
    if (!o->numbers) o->numbers = std::make_unique<dao::Recordset>(o->db.openTable("実数テーブル", "IDX1"));
    o->numbers->Seek("=", {dao::Variant(land), dao::Variant(page), dao::Variant(index)});
    if (o->numbers->NoMatch()) return std::nullopt;
    const auto v = (*o->numbers)["値"];
    // A row that exists with Null reads as 0; nullopt is left for a missing file, an empty land or
    // no row. text() draws the same line with "".
    if (v.isNull()) return 0.0;
    return v.toDouble();
}

std::optional<std::string> PageValueReader::text(const std::string& file, const std::string& land, double page, double index) {
    Open* o = open(file);
    if (!o || land.empty()) return std::nullopt;
    if (!o->texts) o->texts = std::make_unique<dao::Recordset>(o->db.openTable("文字テーブル", "IDX1"));
    o->texts->Seek("=", {dao::Variant(land), dao::Variant(page), dao::Variant(index)});
    if (o->texts->NoMatch()) return std::nullopt;
    const auto v = (*o->texts)["値"];
    return v.isNull() ? std::string() : v.toText();
}

// --- writing ---

struct PageValueWriter::Open {
    dao::Database db;
    std::unique_ptr<store::Transaction> t;
    std::unique_ptr<dao::Recordset> numbers;
};

PageValueWriter::PageValueWriter() = default;
PageValueWriter::~PageValueWriter() {
    for (auto& [_, o] : files_) {
        if (!o) continue;
        o->numbers.reset();
        o->t.reset();  // rolls back what commit() did not store
    }
}

PageValueWriter::Open* PageValueWriter::open(const std::string& file) {
    auto [it, added] = files_.try_emplace(file);
    if (!added) return it->second.get();
    const std::string path = store::valuationFilePath(file);
    if (!QvGlobal::FileExists(path)) return nullptr;
    auto o = std::make_unique<Open>(Open{dao::Database::open(path), nullptr, nullptr});
    // Each file has a transaction of its own, started before its table is opened, so every Update
    // in put() falls inside it.
    o->t = std::make_unique<store::Transaction>(o->db);
    it->second = std::move(o);
    return it->second.get();
}

bool PageValueWriter::exists(const std::string& file) { return open(file) != nullptr; }

bool PageValueWriter::put(const std::string& file, const std::string& land, double index, double value) {
    Open* o = open(file);
    if (!o || land.empty()) return false;
    if (!o->numbers) o->numbers = std::make_unique<dao::Recordset>(o->db.openTable("実数テーブル", "IDX1"));
    // The page is fixed at 1. Without a matching row nothing is edited or queued, and the caller
    // gets false.
    o->numbers->Seek("=", {dao::Variant(land), dao::Variant(1.0), dao::Variant(index)});
    if (o->numbers->NoMatch()) return false;
    o->numbers->Edit();
    (*o->numbers)["値"] = value;
    o->numbers->Update();
    written_.push_back({file, land, index, value});
    return true;
}

void PageValueWriter::commit() {
    for (auto& [_, o] : files_) {
        if (!o) continue;
        // The recordset is closed before its transaction is committed.
        o->numbers.reset();
        o->t->commit();
    }
    // Windows are told only after every file is committed; an exception above leaves them as they
    // were. The window name is the file name without its extension: "SO_02.MDB" goes to "SO_02".
    // Values go out in the order they were put, so the last of two for one box stays visible.
    for (const auto& w : written_) {
        std::string window = w.file;
        if (const auto dot = window.rfind('.'); dot != std::string::npos) window.erase(dot);
        ShareWrittenPageValue(window, w.land, static_cast<int>(w.index), w.value);
    }
    // Emptied so that a further commit() does not send old values over what a user has typed
    // since.
    written_.clear();
}

void ShareWrittenPageValue(const std::string& pageWindow, const std::string& land, int index, double value) {
    for (forms::Form* f : forms::loadedForms()) {
        if (f->name() != pageWindow) continue;
        auto* page = dynamic_cast<sheets::SheetPage*>(f);
        // The order of the tests matters: `page` is null for a form of that name which is not a
        // sheet page, and the box must exist before it is indexed below.
        if (!page || land.empty() || rtrim(page->shownLand()) != rtrim(land) || !page->ImNumber1.exists(index)) continue;
        // Must be in place before setValue and lasts to the end of this pass; it keeps the page
        // from treating the new value as an entry to calculate from.
        forms::Form::Loading quiet(*page);
        page->ImNumber1[index].setValue(value);
    }
}

// Commas are dropped wherever they stand and all other characters are kept, so "12,500 x" reaches
// LeadingNumber as "12500 x".
double LeadingAmount(const std::string& text) {
    std::string digits;
    digits.reserve(text.size());
    for (char c : text)
        if (c != ',') digits += c;
    return QvGlobal::LeadingNumber(digits);
}

}  // namespace opinion
