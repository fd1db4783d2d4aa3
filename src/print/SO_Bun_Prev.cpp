/*
 * Shows a report page's prose with its placeholders filled in. Disp picks, by the calling page's
 * name and k, which text box to read, which number boxes supply the figures and which expander
 * joins them, then copies the box's font and size and fits the window around it. The calling page
 * is reached only through its controls' array names and indexes, so renumbering controls on a page
 * must be matched here. Open wraps one complete showing, from Load to Unload.
 */
#include "print/SO_Bun_Prev.h"

#include <algorithm>
#include <vector>

#include "core/base/context.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"

namespace {

// The 500 is the same margin that Disp adds back around the box: 10495 + 500 gives the panel width
// 10995.
constexpr int kDesignTextWidth = 10995 - 500;
constexpr int kDesignTextHeight = 4065 - 500;

forms::Form* bunPrevLoadedPage(const std::string& name) {
    for (forms::Form* f : forms::loadedForms())
        if (f->name() == name && f->isLoaded()) return f;
    return nullptr;
}

// A control that is missing or of another type reads as 0, so an absent figure does not stop the
// preview.
double bunPrevNumber(forms::Form& page, int index, const char* array = "ImNumber1") {
    auto* box = dynamic_cast<forms::NumberBox*>(page.find(array, index));
    return box ? box->value() : 0;
}

forms::TextBox* bunPrevBox(forms::Form& page, int index) {
    return dynamic_cast<forms::TextBox*>(page.find("ImText1", index));
}

std::string bunPrevText(forms::Form& page, int index) {
    auto* box = bunPrevBox(page, index);
    return box ? box->text() : std::string();
}

bool bunPrevIs(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

}  // namespace

SO_Bun_Prev::SO_Bun_Prev() : Form("SO_Bun_Prev", "文章イメージ") {
    SSScroll1.setGeometry(90, 90, 10995, 4065);
    auto& text = ImText1.add(0);
    text.setMultiLine(true);
    text.setSize(kDesignTextWidth, kDesignTextHeight);
    text.setParent(&SSScroll1);
    picBottom.setSize(11160, 690);
    CmdOK.setCaption("閉じる(&C)");
    CmdOK.setGeometry(9270, 45, 1500, 510);
    CmdOK.setCancel(true);
    CmdOK.setParent(&picBottom);
    CmdOK.onClick = [this] { CmdOK_Click(); };
    onResize = [this] { Form_Resize(); };
    row({&ImText1[0]}, &SSScroll1);
    row(std::vector<forms::LayoutItem>{{&SSScroll1, {}, 0, false, true}}, nullptr, true);
    row({forms::stretch(), &CmdOK}, &picBottom);
    row(std::vector<forms::LayoutItem>{{&picBottom, {}, 0, false, true}});
}

// The window lives on the stack for one modal showing. The close button already unloads it, hence
// the test before the second Unload.
void SO_Bun_Prev::Open(forms::Form& caller, int k, const std::string& title) {
    SO_Bun_Prev preview;
    preview.Load();
    preview.Disp(caller, k, title);
    if (preview.isLoaded()) preview.Unload();
}

void SO_Bun_Prev::CmdOK_Click() { Unload(); }

void SO_Bun_Prev::Form_Resize() {
    // Each on its own: a window too small for one of them leaves that one as it was.
    const auto& panel = SSScroll1.geometry();
    const int w = width() - panel.left - 400;
    if (w > 0) SSScroll1.setGeometry(panel.left, panel.top, w, panel.height);
    const int h = height() - panel.top - picBottom.geometry().height - 800;
    // Reads the width afresh, because the step above may just have changed it.
    if (h > 0) SSScroll1.setGeometry(panel.left, panel.top, SSScroll1.geometry().width, h);
    const auto& button = CmdOK.geometry();
    const int left = width() - button.width - 300;
    if (left >= 0) CmdOK.setGeometry(left, button.top, button.width, button.height);
}

// Works in one pass from left to right, so an inserted value is never searched for symbols again.
// With A = "1" and AB = "2", the text "ABA" becomes "21".
std::string SO_Bun_Prev::ReplacePriceSymbols(const std::string& text, const std::map<std::string, std::string>& values) {
    std::vector<std::pair<std::string, std::string>> order(values.begin(), values.end());
    // Sizes are in bytes, which is enough to put a symbol ahead of any shorter one that begins it.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [symbol, value] : order) {
            // An empty symbol would match everywhere without moving i, and the loop would never
            // end.
            if (!symbol.empty() && text.compare(i, symbol.size(), symbol) == 0) {
                out += value;
                i += symbol.size();
                replaced = true;
                break;
            }
        }
        // Copies one byte at a time; a multi-byte UTF-8 character passes through whole over
        // several turns.
        if (!replaced) out += text[i++];
    }
    return out;
}

// Reads the same number boxes as the SO_03 branch of Disp, so the two must change together. When
// the page is not loaded, text keeps what the caller had in it.
bool SO_Bun_Prev::SO_03_Bun_Conv(int index, std::string& text) {
    forms::Form* page = bunPrevLoadedPage("SO_03");
    if (!page) return false;
    // Index 0 stands for box 16, so box 0 itself cannot be asked for here.
    text = bunPrevText(*page, index == 0 ? 16 : index);
    text = SO_03_Bun_Conv(text, bunPrevNumber(*page, 12), bunPrevNumber(*page, 24), bunPrevNumber(*page, 36),
                          bunPrevNumber(*page, 48), bunPrevNumber(*page, 60), bunPrevNumber(*page, 61),
                          bunPrevNumber(*page, 62));
    return true;
}

// Without a loaded page of that name the window still opens, with the caption set and the box left
// as it is.
void SO_Bun_Prev::Disp(int k, const std::string& title) {
    forms::Form* page = bunPrevLoadedPage(core::openFile().CurrentSheetName);
    if (page) {
        Disp(*page, k, title);
        return;
    }
    setCaption(title.empty() ? "文章イメージ" : "文章イメージ  [" + title + "]");
    Show(true);
}

void SO_Bun_Prev::Disp(forms::Form& caller, int k, const std::string& title) {
    setCaption(title.empty() ? "文章イメージ" : "文章イメージ  [" + title + "]");
    const std::string& name = caller.name();
    auto n1 = [&](int i) { return bunPrevNumber(caller, i, "ImNumber1"); };
    auto n2 = [&](int i) { return bunPrevNumber(caller, i, "ImNumber2"); };
    // Box 0 is passed on as the land key for the stored breakdown and the stored pages; a page
    // without that box gives "".
    const std::string land = bunPrevText(caller, 0);

    // textAt stays -1 for a page that no branch names; fontAt is separate because some pages take
    // the font from another box than the text.
    int textAt = -1, fontAt = -1;
    std::string text;
    if (bunPrevIs(name, {"SO_03", "SO_17"})) {
        textAt = fontAt = 16;
        text = SO_03_Bun_Conv(bunPrevText(caller, 16), n1(12), n1(24), n1(36), n1(48), n1(60), n1(61), n1(62));
    } else if (name == "SO_34") {
        textAt = fontAt = 10;
        text = SO_34_Bun_Conv(bunPrevText(caller, 10), n1(11), n1(22), n1(33), n1(34), n1(35));
    } else if (bunPrevIs(name, {"SO_06", "SO_20"})) {
        textAt = fontAt = k;
        text = SO_06_Bun_Conv(bunPrevText(caller, k), n2(0), n2(1), n2(2), n1(1));
    } else if (name == "SO_36") {
        // This page keeps the same three figures in another order than SO_06, so the indexes are
        // rotated to fit the expander's parameters. SO_38 below does the same against SO_08.
        textAt = fontAt = k;
        text = SO_06_Bun_Conv(bunPrevText(caller, k), n2(1), n2(2), n2(0), n1(1));
    } else if (bunPrevIs(name, {"SO_08", "SO_22", "SO_38"}) && k == 7) {
        textAt = fontAt = 7;
        text = Kosei_Bun_Conv(bunPrevText(caller, 7), name, land);
    } else if (bunPrevIs(name, {"SO_08", "SO_22"})) {
        textAt = fontAt = 6;
        text = SO_08_Bun_Conv(bunPrevText(caller, 6), n2(0), n2(1), n2(2), n2(3), n2(4), n1(6), n1(7), n1(8));
    } else if (name == "SO_38") {
        textAt = fontAt = 6;
        text = SO_08_Bun_Conv(bunPrevText(caller, 6), n2(1), n2(2), n2(0), n2(3), n2(4), n1(6), n1(7), n1(8));
    } else if (name == "SO_10") {
        textAt = fontAt = 1;
        text = SO_10_Bun_Conv(bunPrevText(caller, 1), n2(0), n2(1), n2(2), n1(1), n1(2));
    } else if (name == "SO_25") {
        textAt = fontAt = 1;
        text = SO_25_Bun_Conv(bunPrevText(caller, 1), n2(0), n2(1), n2(2), n1(1), n1(2));
    } else if (name == "SO_23") {
        textAt = fontAt = 1;
        text = SO_23_Bun_Conv(bunPrevText(caller, 1), n2(0), n2(1), n2(2), n2(3), n2(4), n1(1));
    } else if (bunPrevIs(name, {"SO_15", "SO_30"})) {
        textAt = fontAt = k;
        text = SO_15_Bun_Conv(bunPrevText(caller, k), n2(0), n2(1), n2(2), n2(3), n1(1), n1(2));
    } else if (name == "SO_16") {
        textAt = fontAt = k;
        text = SO_16_Bun_Conv(bunPrevText(caller, k), n2(0), n2(1), n2(2), n2(3), n2(4), n1(6), n1(7), n1(8), n2(6),
                              n2(7));
        // The breakdown goes in after the figures, so its text is not run through the price
        // expander.
        text = Kosei_Bun_Conv(text, "SO_16", land);
    } else if (name == "SO_31") {
        // The text comes from box k but font and size from box 1, as for SO_29 below.
        textAt = k, fontAt = 1;
        text = SO_31_Bun_Conv(bunPrevText(caller, k), n2(0), n2(1), n2(2), n2(3), n2(4), n1(9), n1(1), n1(2), n2(6),
                              n2(7));
        text = Kosei_Bun_Conv(text, "SO_31", land);
    } else if (name == "SO_14") {
        textAt = fontAt = k;
        text = Kosei_Bun_Conv(SO_14_Bun_Conv(land, bunPrevText(caller, k)), "SO_14", land);
    } else if (name == "SO_29") {
        textAt = k, fontAt = 1;
        text = Kosei_Bun_Conv(SO_29_Bun_Conv(land, bunPrevText(caller, k)), "SO_29", land);
    }

    auto& box = ImText1[0];
    // An unnamed page skips this block and keeps the box's design size and present text.
    if (textAt >= 0) {
        if (auto* font = bunPrevBox(caller, fontAt)) {
            box.setFont(font->fontName(), font->fontSize(), font->fontBold());
            const auto& g = font->geometry();
            // A box without a real size must not shrink the preview to nothing.
            if (g.width > 0 && g.height > 0) box.setSize(g.width, g.height);
        }
        box.setText(text);
    }

    // The window is sized around the box and centred on the screen.
    const int tw = box.geometry().width, th = box.geometry().height;
    // At design size, a box of 10495 by 3565 gives a panel of 10995 by 4065 and a window of 11295
    // by 5365; the extra height leaves room for the button bar.
    const int pw = tw + 500, ph = th + 500;
    SSScroll1.setGeometry(90, 90, pw, ph);
    SSScroll1.setContentSize(tw, th);
    SSScroll1.setHPosition(0);
    SSScroll1.setVPosition(0);
    const int ww = pw + 300, wh = ph + 1300;
    setSize(ww, wh);
    // The lower bound of 0 keeps the top left corner on the screen when the window is larger than
    // the screen.
    setPosition(std::max(0, (forms::ui().screenWidthTwips() - ww) / 2),
                std::max(0, (forms::ui().screenHeightTwips() - wh) / 2));
    Show(true);
}
