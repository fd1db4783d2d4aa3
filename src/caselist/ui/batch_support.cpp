/*
 * Reads ticked list rows as case keys and brings open cards back in line with the store after a
 * batch tool has changed a case. A key from rowKey is compared with a card's key boxes by
 * cardShows, and only a match leads to a reload, so a card showing another case keeps its
 * contents. The flat reloads raise a flag in the shared case state for the length of the load and
 * drop it again even when the load throws.
 */
#include "caselist/ui/batch_support.h"

#include <cmath>
#include <cstdio>

#include "caselist/KAN_JireiIchiran.h"
#include "caselist/ui/KAN_JireiIchiran.h"
#include "cases/case_state.h"
#include "cases/development_cases.h"
#include "cases/direct_method_cases.h"
#include "cases/rental_cases.h"
#include "cases/transaction_cases.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/grid/kelmar_controls.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/grid.h"

namespace caselist::batch {

bool ticked(const forms::Grid& grid, int row) {
    // The cell may hold any of three spellings of true; other text, a blank cell included, counts
    // as not ticked.
    const std::string t = grid.GetText(1, row);
    return t == "1" || t == "True" || t == "-1";
}

void untick(forms::Grid& grid, int row) { grid.SetText(1, row, "0"); }

// Both parts must be missing: a name of blanks with number 0 is empty, but a blank name with
// number 3 is still a key.
bool Key::empty() const { return KELMAR::TrimBlanks(name).empty() && number == 0; }

Key rowKey(const forms::Grid& grid, int row, bool whole) {
    Key k{grid.GetText(2, row), QvGlobal::LeadingNumber(grid.GetText(3, row))};
    // Halves round away from zero, so 2.5 becomes 3.
    if (whole) k.number = std::round(k.number);
    return k;
}

std::string callerName(const Window& w) { return w.callerForm() ? w.callerForm()->name() : std::string(); }

bool cardShows(const forms::Form* card, const char* textArray, const char* numberArray, const Key& key) {
    // Without the empty-key test, a card with blank key boxes would match an empty key and be
    // reloaded.
    if (!card || key.empty()) return false;
    auto* t = dynamic_cast<forms::TextBox*>(card->find(textArray, 0));
    auto* n = dynamic_cast<forms::NumberBox*>(card->find(numberArray, 0));
    // Text and number are compared exactly, with no trimming or tolerance, so the key must be in
    // the form the card shows.
    return t && n && t->text() == key.name && n->value() == key.number;
}

void reloadFlatCaller(Window& w, const Key& key) { reloadFlatCard(w.callerForm(), key); }

forms::Form* loadedCard(const std::string& name) {
    for (forms::Form* f : forms::loadedForms())
        if (f->name() == name) return f;
    return nullptr;
}

void reloadFlatCard(forms::Form* form, const Key& key) {
    if (!form) return;
    auto& st = cases::caseState();
    const std::string card = form->name();
    if (card == "Qv_SO_S05" && cardShows(form, "ImT_S05_1", "ImN_S05_1", key)) {
        st.NoSaveBeforeLoadS05 = 1;
        // The flag is shared state: if it stayed at 1 after a failed load, later loads would also
        // run with it set. The other two branches follow the same pattern.
        try {
            Sou_jirei::LoadS05();
        } catch (...) {
            st.NoSaveBeforeLoadS05 = 0;
            throw;
        }
        st.NoSaveBeforeLoadS05 = 0;
    } else if (card == "Qv_SO_Z01" && cardShows(form, "ImT_Z01_1", "ImN_Z01_1", key)) {
        st.NoSaveBeforeLoadZ01 = 1;
        int address = 0;
        try {
            Sou_jirei::LoadZ01(std::nullopt, ::KAN_JireiIchiran::state().DaikiboKbn, address);
        } catch (...) {
            st.NoSaveBeforeLoadZ01 = 0;
            throw;
        }
        st.NoSaveBeforeLoadZ01 = 0;
    } else if (card == "Qv_SO_S01" && cardShows(form, "ImT_S01_1", "ImN_S01_1", key)) {
        st.NoSaveBeforeLoadS01 = 1;
        int notice = -1;
        try {
            Sou_jirei::LoadS01(std::nullopt, ::KAN_JireiIchiran::state().DaikiboKbn, notice);
        } catch (...) {
            st.NoSaveBeforeLoadS01 = 0;
            throw;
        }
        st.NoSaveBeforeLoadS01 = 0;
    }
}

void reloadTransactionCaller(Window& w, const Key& key) {
    const std::string card = callerName(w);
    // Kind 0 stands for any other caller, including no caller at all, and ends in no reload.
    const int kind = card == "SO_T01_1" ? 1 : card == "SO_T02_1" ? 2 : card == "SO_T03_1" ? 3 : 0;
    if (kind && cardShows(w.callerForm(), "ImT1", "ImN1", key))
        cases::LoadTransactionCase(kind, key.name, key.number, "", false);
}

void listByNameBox(Window& w) {
    // A box holding only blanks counts as no name and takes button index 1.
    w.CSCmdBtn1_Click(KELMAR::TrimBlanks(w.ImText1[0].text()).empty() ? 1 : 0);
}

bool listDatabaseThere() { return QvGlobal::FileExists(::KAN_JireiIchiran::state().szListDbPath); }

std::string plain(double v) {
    char b[48];
    // Ten significant digits hide binary noise, so 0.1 + 0.2 gives "0.3". From ten billion up the
    // text turns to exponent form: 12345678901 gives "1.23456789e+10".
    std::snprintf(b, sizeof b, "%.10g", v);
    return b;
}

}  // namespace caselist::batch
