// Pages opened from the main menu while another page is still open: each shows the first land of its
// list with that land's stored values, and the page left open keeps its own.
#include <gtest/gtest.h>

#include <functional>

#include "core/base/context.h"
#include "general_pages_fixture.h"
#include "sheets/SO_06.h"
#include "sheets/SO_11.h"
#include "sheets/SO_13.h"
#include "sheets/SO_15.h"
#include "sheets/SO_16.h"

using sheet_testing::GeneralPagesFixture;

namespace {

class PagesOpenTogether : public GeneralPagesFixture {
protected:
    void SetUp() override {
        GeneralPagesFixture::SetUp();
        addLand(1, "L-1", 1, 1);
        addLand(2, "L-2", 1, 1);
        // Values only the first land has, one box per page that no arithmetic overwrites.
        putRow("SO_06", "メモテーブル", "L-1", 1, 1, std::string("標準価格の根拠"));
        putRow("SO_11", "メモテーブル", "L-1", 1, 10, std::string("比準の理由"));
        putRow("SO_13", "実数テーブル", "L-1", 1, 1, 200000.0);
        putRow("SO_15", "メモテーブル", "L-1", 1, 1, std::string("調整の理由"));
        putRow("SO_16", "メモテーブル", "L-1", 1, 6, std::string("決定の理由"));
        for (const char* page : {"SO_06", "SO_11", "SO_13", "SO_15", "SO_16"}) putHead(page, "L-1");
    }

    // Opens a page from the main menu and gives the box that shows its stored value, as text.
    struct Page {
        const char* window;
        std::function<forms::Form&(PagesOpenTogether&)> open;
        std::function<std::string(forms::Form&)> shown;
        std::string stored;
    };
    static std::vector<Page> pages() {
        return {
            {"SO_06", [](PagesOpenTogether& t) -> forms::Form& { return t.open<sheets::SO_06>("SO_06"); },
             [](forms::Form& f) { return static_cast<sheets::SO_06&>(f).ImText1[1].text(); }, "標準価格の根拠"},
            {"SO_11", [](PagesOpenTogether& t) -> forms::Form& { return t.open<sheets::SO_11>("SO_11"); },
             [](forms::Form& f) { return static_cast<sheets::SO_11&>(f).ImText1[10].text(); }, "比準の理由"},
            {"SO_13", [](PagesOpenTogether& t) -> forms::Form& { return t.open<sheets::SO_13>("SO_13"); },
             [](forms::Form& f) { return std::to_string(static_cast<long>(static_cast<sheets::SO_13&>(f).ImNumber1[1].value())); },
             "200000"},
            {"SO_15", [](PagesOpenTogether& t) -> forms::Form& { return t.open<sheets::SO_15>("SO_15"); },
             [](forms::Form& f) { return static_cast<sheets::SO_15&>(f).ImText1[1].text(); }, "調整の理由"},
            {"SO_16", [](PagesOpenTogether& t) -> forms::Form& { return t.open<sheets::SO_16>("SO_16"); },
             [](forms::Form& f) { return static_cast<sheets::SO_16&>(f).ImText1[6].text(); }, "決定の理由"},
        };
    }
    static const Page& page(const char* window) {
        static const std::vector<Page> all = pages();
        for (const Page& p : all)
            if (std::string(p.window) == window) return p;
        throw std::logic_error(window);
    }
    static std::string header(forms::Form& f) { return static_cast<sheets::SheetPage&>(f).ImText1[0].text(); }
};

TEST_F(PagesOpenTogether, ASecondPageOpenedFromTheMenuShowsTheFirstLandsStoredValues) {
    const std::pair<const char*, const char*> pairs[] = {
        {"SO_11", "SO_13"}, {"SO_13", "SO_16"}, {"SO_06", "SO_15"}, {"SO_16", "SO_11"}, {"SO_15", "SO_06"}};
    for (const auto& [first, second] : pairs) {
        SCOPED_TRACE(std::string(first) + " then " + second);
        const Page& a = page(first);
        const Page& b = page(second);
        forms::Form& pa = a.open(*this);
        ASSERT_EQ(header(pa), "L-1");
        EXPECT_EQ(a.shown(pa), a.stored);
        forms::Form& pb = b.open(*this);
        EXPECT_EQ(header(pb), "L-1");
        EXPECT_EQ(b.shown(pb), b.stored);
        // The page left open still shows, and on closing keeps, its own land.
        EXPECT_EQ(header(pa), "L-1");
        EXPECT_EQ(a.shown(pa), a.stored);
        SOU_SOUZO::CloseAllWindows();
        EXPECT_EQ(core::openFile().PageJumpPending, 0);
    }
    // Closing them saved the values they showed: every page still holds the land's values.
    for (const char* w : {"SO_06", "SO_11", "SO_13", "SO_15", "SO_16"}) {
        const Page& p = page(w);
        forms::Form& f = p.open(*this);
        EXPECT_EQ(p.shown(f), p.stored) << w;
        SOU_SOUZO::CloseAllWindows();
    }
}

}  // namespace
