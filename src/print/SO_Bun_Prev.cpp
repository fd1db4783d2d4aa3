#include "print/SO_Bun_Prev.h"

#include <algorithm>
#include <vector>

#include "core/base/context.h"
#include "platform/forms/form_registry.h"

namespace {

forms::Form* bunPrevLoadedPage(const std::string& name) {
    for (forms::Form* f : forms::loadedForms())
        if (f->name() == name && f->isLoaded()) return f;
    return nullptr;
}

double bunPrevNumber(forms::Form& page, int index) {
    auto* box = dynamic_cast<forms::NumberBox*>(page.find("ImNumber1", index));
    return box ? box->value() : 0;
}

}  // namespace

SO_Bun_Prev::SO_Bun_Prev() : Form("SO_Bun_Prev", "置換後のイメージ") {
    setDialog(true);
    auto& text = ImText1.add(0);
    text.setMultiLine(true);
    text.setLocked(true);
    text.setSize(11505, 2400);
    text.setFont("ＭＳ ゴシック", 10.5);
    cmdClose.setCaption("閉じる");
    cmdClose.setCancel(true);
    cmdClose.onClick = [this] { Hide(); };
    row({&ImText1[0]});
    row({forms::stretch(), &cmdClose});
}

std::string SO_Bun_Prev::ReplacePriceSymbols(const std::string& text, const std::map<std::string, std::string>& values) {
    std::vector<std::pair<std::string, std::string>> order(values.begin(), values.end());
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [symbol, value] : order) {
            if (!symbol.empty() && text.compare(i, symbol.size(), symbol) == 0) {
                out += value;
                i += symbol.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

bool SO_Bun_Prev::SO_03_Bun_Conv(int index, std::string& text) {
    forms::Form* page = bunPrevLoadedPage("SO_03");
    if (!page) return false;
    auto* box = dynamic_cast<forms::TextBox*>(page->find("ImText1", index == 0 ? 16 : index));
    text = box ? box->text() : std::string();
    text = SO_03_Bun_Conv(text, bunPrevNumber(*page, 12), bunPrevNumber(*page, 24), bunPrevNumber(*page, 36),
                          bunPrevNumber(*page, 48), bunPrevNumber(*page, 60), bunPrevNumber(*page, 61),
                          bunPrevNumber(*page, 62));
    return true;
}

void SO_Bun_Prev::Disp(int index, const std::string& title) {
    if (!title.empty()) setCaption(title);
    std::string text;
    const std::string& page = core::openFile().CurrentSheetName;
    if (page == "SO_03") SO_03_Bun_Conv(index, text);
    ImText1[0].setText(text);
    Show(true);
}
