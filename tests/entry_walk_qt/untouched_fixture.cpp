#include "untouched_fixture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <set>

#include "core/base/settings.h"
#include "platform/dao/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"
#include "platform/text/cp932.h"
#include "store/registry.h"
#include "store/sheet_series.h"
#include "support/temp_dir.h"
#include "support_qt/every_form.h"

namespace untouched_fixture {

namespace {

// A text of its own as long as the box takes: kanji and letters, counted as the box counts.
std::string textFor(int seed, int limit, forms::LengthUnit unit) {
    const std::string pattern = "記" + std::to_string(seed) + "値ab";
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < pattern.size();) {
        const unsigned char c = static_cast<unsigned char>(pattern[i]);
        const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        chars.push_back(pattern.substr(i, len));
        i += len;
    }
    const int wanted = limit > 0 ? limit : 30;
    std::string out;
    int used = 0;
    for (std::size_t i = 0; used < wanted; ++i) {
        const std::string& ch = chars[i % chars.size()];
        const int cost = unit == forms::LengthUnit::Bytes ? static_cast<int>(text::toCp932(ch).size()) : 1;
        if (used + cost > wanted) {
            if (cost == 1) break;
            out += "a";  // the last byte
            break;
        }
        out += ch;
        used += cost;
    }
    return out;
}

double numberFor(const forms::NumberBox& box, int seed) {
    double v = (seed * 13 + box.index() * 7) % 89 + 1.25;
    v = std::clamp(v, box.minValue(), box.maxValue());
    return v;
}

bool isHeader(const forms::Control& c) {
    // The land (or case) a page shows: its number and 整理番号 are the page's, not values of it.
    return c.index() == 0 && (c.name() == "ImText1" || c.name() == "ImNumber1");
}

void fillGrid(forms::Grid& g, int seed) {
    if (g.OperationMode() == 1 || g.locked()) return;
    for (int col = 1; col <= g.MaxCols(); ++col)
        for (int row = 1, taken = 0; row <= g.MaxRows() && taken < 3; ++row) {
            if (!g.takesEntry(col, row)) continue;
            const int type = g.cellType(col, row);
            std::string value;
            switch (type) {
            case forms::CellTypeEdit: {
                // As long as the cell takes (30 where it sets no limit), counted as it counts.
                const long limit = g.cellLong(col, row, forms::CellProp::MaxEditLen);
                const bool chars = g.cellLong(col, row, forms::CellProp::MaxEditLenChars) != 0;
                value = textFor(seed + col + row, limit > 0 ? static_cast<int>(limit) : 30,
                                chars ? forms::LengthUnit::Chars : forms::LengthUnit::Bytes);
                break;
            }
            case forms::CellTypeFloat:
            case forms::CellTypeInteger:
            case forms::CellTypeNumber:
            case forms::CellTypePercent: value = std::to_string((seed + col * 3 + row) % 50 + 1); break;
            case forms::CellTypeCheckBox: value = "1"; break;
            default: continue;
            }
            g.SetText(col, row, value);
            ++taken;
        }
}

}  // namespace

void prepare(const testing_support::TempDir& dir) {
    every_form::prepareValuationFile(dir);
    // The default appraiser, without which the file list opens no file.
    KELMAR::WriteKelmarIni("HyoukainCode", "", "12");
    KELMAR::WriteKelmarIni("HyoukainName", "", "鑑定　太郎");
    dao::Database registry = dao::Database::open(SOU_SOUZO::RegistryPath());
    const struct {
        const char* number;
        int kind;
    } lands[] = {{"工業地-1", 3}, {"見込地-1", 5}};
    for (int i = 0; i < 2; ++i) {
        auto head = registry.openTable("主テーブル");
        head.AddNew();
        head["整理番号"] = double(i + 5);
        head["標準地番号"] = std::string(lands[i].number);
        head["宅地区分"] = lands[i].kind;
        head["借地権"] = 1;
        head.Update();
    }
}

void fillForm(forms::Form& form, int seed) {
    for (forms::Control* c : form.controls()) {
        if (!form.isLoaded()) return;
        if (!c->enabled() || !c->visibleOnForm() || isHeader(*c)) continue;
        ++seed;
        switch (c->kind()) {
        case forms::ControlKind::TextBox: {
            auto* t = static_cast<forms::TextBox*>(c);
            if (t->locked() || t->password()) break;
            t->setText(textFor(seed, t->maxLength(), t->lengthUnit()));
            break;
        }
        case forms::ControlKind::NumberBox: {
            auto* n = static_cast<forms::NumberBox*>(c);
            if (n->locked()) break;
            n->setValue(numberFor(*n, seed));
            break;
        }
        case forms::ControlKind::CheckBox: static_cast<forms::CheckBox*>(c)->setValue(1); break;
        case forms::ControlKind::ComboBox: {
            auto* b = static_cast<forms::ComboBox*>(c);
            if (b->style() == 2) {
                if (b->ListCount() > 0) b->setListIndex(b->ListCount() - 1);
            } else {
                b->setText(textFor(seed, b->maxLength() > 0 ? b->maxLength() : 10, b->lengthUnit()));
            }
            break;
        }
        case forms::ControlKind::Grid: fillGrid(*static_cast<forms::Grid*>(c), seed); break;
        default: break;
        }
    }
}

std::vector<std::string> fillEveryPage(const std::function<forms::Form*(const std::string&)>& open,
                                       const std::function<void()>& settle, const std::function<void(const std::string&)>& done) {
    // The title page, the tools and documents kept per land or page, and a case of each kind, saved
    // by its card.
    std::vector<std::string> names = {"SO_01",    "SO_TOOL_01", "SO_TOOL_02", "SO_OPT_05", "SO_OPT_09", "SO_T01_1",
                                      "SO_T02_1", "SO_T03_1",   "SO_K01_1",   "SO_K02_1",  "SO_K03_1",  "SO_K04_1",
                                      "Qv_SO_S01", "Qv_SO_S05", "Qv_SO_Z01"};
    for (const SOU_SOUZO::SheetSeries* s :
         {&SOU_SOUZO::GeneralSheetSeries(), &SOU_SOUZO::LargeFactorySheetSeries(), &SOU_SOUZO::GolfSheetSeries()})
        for (const SOU_SOUZO::SheetPage& p : s->pages) names.emplace_back(p.window);
    for (const SOU_SOUZO::DocumentPage& d : SOU_SOUZO::TaxOfficeDocumentPages()) names.emplace_back(d.window);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::vector<std::string> unfilled;
    int seed = 1;
    // Filled and stored, then opened once more and left: what the pages work out is stored too.
    for (bool typing : {true, false})
        for (const std::string& name : names) {
            forms::Form* form = open(name);
            if (!form) {
                if (typing) unfilled.push_back(name + ": not opened");
                continue;
            }
            auto* text = dynamic_cast<forms::TextBox*>(form->find("ImText1", 0));
            const std::string first = text ? text->text() : std::string();
            for (int land = 0; land < 8 && form->isLoaded(); ++land) {
                if (typing) {
                    fillForm(*form, seed += 100);
                    // The stacked sub-pages of a page and the sections of a survey sheet, each shown.
                    for (const char* tabs : {"cmdPage", "MenuButton"})
                        for (int i = 0; i < 8 && form->isLoaded(); ++i) {
                            auto* b = dynamic_cast<forms::Button*>(form->find(tabs, i));
                            if (!b || !b->visibleOnForm() || !b->enabled()) continue;
                            b->click();
                            settle();
                            fillForm(*form, seed += 10);
                        }
                    for (forms::Control* c : form->controls())
                        if (auto* t = dynamic_cast<forms::Toolbar*>(c); t && t->hasTool("ID_保存") && t->toolEnabled("ID_保存")) {
                            t->run("ID_保存");
                            break;
                        }
                }
                settle();
                forms::Toolbar* bar = nullptr;
                for (forms::Control* c : form->controls())
                    if (auto* t = dynamic_cast<forms::Toolbar*>(c); t && t->hasTool("ID_次の宅地") && t->toolEnabled("ID_次の宅地")) bar = t;
                if (!bar || !form->isLoaded()) break;
                const std::string was = text ? text->text() : std::string();
                bar->run("ID_次の宅地");
                settle();
                if (!form->isLoaded() || !text || text->text() == was || text->text() == first) break;
            }
            if (form->isLoaded()) {
                forms::Toolbar* bar = nullptr;
                for (forms::Control* c : form->controls())
                    if (auto* t = dynamic_cast<forms::Toolbar*>(c); t && t->hasTool("ID_戻る")) bar = t;
                if (bar) bar->run("ID_戻る");
                else form->Unload();
                settle();
            }
            for (int n = 0; n < 10 && !forms::loadedForms().empty(); ++n) {
                forms::loadedForms().back()->Unload();
                settle();
            }
            done(name);
        }
    return unfilled;
}

void typeFirstSlots(const std::function<forms::Form*(const std::string&)>& open, const std::function<void()>& settle) {
    // The first case's price box of each page (SO_34 keeps its three cases on another layout); then
    // each opened once more and left, so what the page works out of it is stored too.
    for (int typing : {1, 0})
    for (const auto& [page, price] : std::vector<std::pair<const char*, int>>{{"SO_03", 5}, {"SO_17", 5}, {"SO_34", 5}}) {
        forms::Form* form = open(page);
        if (!form) continue;
        if (auto* box = dynamic_cast<forms::NumberBox*>(form->find("ImNumber1", price)); box && typing) box->setValue(250000);
        for (forms::Control* c : form->controls())
            if (auto* t = dynamic_cast<forms::Toolbar*>(c); t && t->hasTool("ID_戻る")) {
                t->run("ID_戻る");
                break;
            }
        settle();
        if (form->isLoaded()) form->Unload();
        settle();
    }
}

std::set<std::string> lengthenStoredTexts(const testing_support::TempDir& dir) {
    // Every text of every table of the program and data folders a key does not name, as far as
    // its field holds it (a text field counts characters): the boxes, lists and grid cells that
    // show them hold more than they take, and a list may not offer the value any more.
    std::set<std::string> before, still;
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
            std::string ext = e.path().extension().string();
            for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (!e.is_regular_file() || ext != ".MDB" || e.path().filename() == "SO_SET01.MDB") continue;
            dao::Database db = dao::Database::open(e.path().string());
            for (const std::string& table : db.tableNames()) {
                const dao::TableInfo def = db.table(table);
                std::set<std::string> keyed;
                for (const auto& index : def.indexes)
                    for (const std::string& f : index.fields) keyed.insert(!f.empty() && f[0] == '-' ? f.substr(1) : f);
                for (const dao::FieldDef& f : def.fields) {
                    if (f.type != dao::DataType::Text && f.type != dao::DataType::Memo) continue;
                    const std::string field = "[" + f.name + "]";
                    if (pass == 1) {
                        // A text also stored as it was (a key, or too long for more) is no sign of a cut.
                        for (auto rs = db.openRecordset("SELECT DISTINCT " + field + " FROM [" + table + "] WHERE " + field + " <> ''");
                             !rs.Eof(); rs.MoveNext())
                            still.insert(rs[0].toText());
                        continue;
                    }
                    if (keyed.count(f.name)) continue;
                    const int room = f.type == dao::DataType::Text ? (f.size > 0 ? f.size : 255) : 100000;
                    const std::string where = " WHERE " + field + " <> '' AND length(" + field + ") + 6 <= ?";
                    for (auto rs = db.openRecordset("SELECT DISTINCT " + field + " FROM [" + table + "]" + where, {room}); !rs.Eof();
                         rs.MoveNext())
                        before.insert(rs[0].toText());
                    db.execute("UPDATE [" + table + "] SET " + field + " = " + field + " || '" + kLengthened + "'" + where, {room});
                }
            }
        }
    for (const std::string& t : still) before.erase(t);
    return before;
}

}  // namespace untouched_fixture
