/*
 * Fills the list grid with one row per factor database and turns a row number into that database's
 * file name and built-in rows. CodeTableScreen asks for both by number; keyOf answers by reading
 * column 1 of that row back from the grid, so the row order and the text of column 1 must stay as
 * the constructor wrote them.
 */
#include "masters/ui/KAN_CODE2.h"

#include "core/base/context.h"
#include "core/base/general.h"
#include "platform/forms/form_registry.h"

namespace masters::ui {

namespace {

forms::FormRegistration<KAN_CODE2> registrationOfKAN_CODE2("KAN_CODE2");

// Strips half-width spaces from both ends. A blank text returns early, since substr would throw on
// npos.
std::string trimBlanks(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

KAN_CODE2::KAN_CODE2() : CodeTableScreen("KAN_CODE2", "国土交通省　統一コードメンテナンス(要因)", 1, {5, 25.37, 11.58, 11.58}) {
    // 14000 twips wide, so that the list's four columns and the editor both show in the program's font.
    setSize(14000, 8460);
    SSPanel1.setGeometry(0, 0, 5300, 0);

    const auto databases = codes::factorDatabases();
    vaSpread1.setMaxCols(4);
    vaSpread1.setMaxRows(static_cast<int>(databases.size()));
    const char* const headers[] = {"コード", "区分", "要因", "条件"};
    for (int c = 1; c <= 4; ++c) vaSpread1.SetText(c, 0, headers[c - 1]);
    vaSpread1.setColWidth(1, 7);
    vaSpread1.setColWidth(2, 6);
    vaSpread1.setColWidth(3, 9);
    vaSpread1.setColWidth(4, 15);
    int r = 0;
    // r starts at 1 because row 0 holds the headers.
    for (const auto& f : databases) {
        ++r;
        vaSpread1.SetText(1, r, std::string(f.key));
        vaSpread1.SetText(2, r, std::string(f.landClass));
        vaSpread1.SetText(3, r, std::string(f.factorKind));
        vaSpread1.SetText(4, r, std::string(f.condition));
    }
}

void KAN_CODE2::Form_Load() {
    setCaption(title_ + " [" + core::folders().UnifiedCodeFolder + "]");
    QvGlobal::CenterForm(*this);
}

std::string KAN_CODE2::keyOf(int no) const { return trimBlanks(vaSpread1.GetText(1, no)); }

std::string KAN_CODE2::fileName(int no) const { return codes::factorDatabaseName(keyOf(no)); }

std::vector<codes::CodeTableRow> KAN_CODE2::builtInRows(int no) const { return codes::builtInFactorRows(keyOf(no)); }

}  // namespace masters::ui
