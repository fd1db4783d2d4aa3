#include "masters/ui/KAN_CODE1.h"

#include "core/base/general.h"
#include "masters/codes/builtin_lists.h"
#include "platform/forms/form_registry.h"

namespace masters::ui {

namespace {

forms::FormRegistration<KAN_CODE1> registrationOfKAN_CODE1("KAN_CODE1");

constexpr int kListRows = 110;

}  // namespace

KAN_CODE1::KAN_CODE1() : CodeTableScreen("KAN_CODE1", "国土交通省　統一コードメンテナンス(一般)", 3, {5, 27.37, 14, 14.33}) {
    // 14300 twips wide, so that the labels and the editor's columns both show in the program's font.
    setSize(14300, 8400);
    SSPanel1.setGeometry(0, 0, 5800, 0);
    refocusEditor_ = true;

    vaSpread1.setMaxCols(5);
    vaSpread1.setMaxRows(kListRows);
    const char* const headers[] = {"項　　目", "Byte", "内容", "官報", "評価"};
    for (int c = 1; c <= 5; ++c) vaSpread1.SetText(c, 0, headers[c - 1]);
    vaSpread1.setColWidth(1, 22);
    for (int c = 2; c <= 5; ++c) vaSpread1.setColWidth(c, 4);
    // Every list of 1 to 110 has its row, labelled with its name; only the lists users maintain are shown.
    for (int n = 1; n <= kListRows; ++n) {
        if (const auto* head = codes::uniListHead(n)) vaSpread1.SetText(1, n, std::string(head->name));
        vaSpread1.setRowHiddenAt(n, true);
    }
    for (const auto& l : codes::generalCodeLabels()) {
        vaSpread1.SetText(1, l.list, std::string(l.label));
        vaSpread1.setRowHiddenAt(l.list, false);
    }
}

void KAN_CODE1::Form_Load() { QvGlobal::CenterForm(*this); }

std::string KAN_CODE1::fileName(int no) const { return codes::codeDatabaseName(no); }

std::vector<codes::CodeTableRow> KAN_CODE1::builtInRows(int no) const { return codes::builtInCodeRows(no); }

}  // namespace masters::ui
