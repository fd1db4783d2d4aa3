// The published-price cards of the case-card print screen: column 19 prints the two cards a land's
// page SO_07 adopts, on one AS-4-1 page for residential and commercial land or on an AS-4-2 page each
// for industrial land, and the case tab prints one card of either kind.
#include <exception>
#include <memory>
#include <string>

#include "cases/case_kinds.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "output/print_engine.h"
#include "platform/dao/database.h"
#include "platform/report/page.h"
#include "print/cases/SO_PRN_02.h"
#include "print/cases/case_sheets.h"
#include "store/page_databases.h"

namespace print {

namespace {

struct AdoptedCard {
    std::string name;
    double number = 0;
};

// The two cards of the land's page SO_07 (文字/実数 (1, 1) and (1, 19)/(1, 26)); false without the
// page database or the land's row.
bool publishedSlots(const std::string& land, AdoptedCard (&cards)[2]) {
    const std::string path = SOU_SOUZO::PageDatabasePath("SO_07");
    if (!QvGlobal::FileExists(path)) return false;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return false;
    bool found = false;
    try {
        auto head = db.openRecordset("SELECT 標準地番号 FROM 主テーブル WHERE 標準地番号 = ?", {land});
        if (!head.Eof()) {
            found = true;
            const int textNo[] = {1, 19}, numberNo[] = {1, 26};
            for (int i = 0; i < 2; ++i) {
                auto t = db.openRecordset("SELECT 値 FROM 文字テーブル WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?",
                                          {land, double(textNo[i])});
                if (!t.Eof()) cards[i].name = KELMAR::NullToText(t["値"].value()).toText();
                auto n = db.openRecordset("SELECT 値 FROM 実数テーブル WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?",
                                          {land, double(numberNo[i])});
                if (!n.Eof()) cards[i].number = KELMAR::NullToZero(n["値"].value()).toDouble();
            }
        }
    } catch (const std::exception&) {
        found = false;
    }
    KELMAR::CloseDatabase(db);
    return found;
}

std::string residentialCards() { return QvGlobal::AddPathSeparator(Sou_jirei::GetYearDataPath()) + "SO_K01.MDB"; }
std::string industrialCards() { return QvGlobal::AddPathSeparator(Sou_jirei::GetYearDataPath()) + "SO_K02.MDB"; }

bool residentialCardExists(const AdoptedCard& card) {
    if (card.name.empty() && card.number == 0) return false;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, residentialCards())) return false;
    bool found = false;
    try {
        found = !db.openRecordset("SELECT 管理名 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {card.name, card.number})
                     .Eof();
    } catch (const std::exception&) {
    }
    KELMAR::CloseDatabase(db);
    return found;
}

// The lines through a column whose card is missing: the left column for the first card, the right
// for the second.
void strikeColumn(std::unique_ptr<report::Page>& page, int card) {
    if (card == 0) MduPrint_V7::DrawLine(page, 4300, 19300, 15200, 2700);
    else MduPrint_V7::DrawLine(page, 15200, 19300, 25500, 2700);
}

std::unique_ptr<report::Page> openResidentialPage(int printMode, int duplex, int longEdge) {
    std::unique_ptr<report::Page> page;
    long bx = 500, by = -300;
    MduPrint_V7::OpenTemplatePage(page, MduPrint_V7::TemplatePath("AS-4-1.crf"), printMode, bx, by, duplex, 0, true, true,
                                  "", 0, longEdge);
    MduPrint_V7::SetDefaultPageFont(page);
    return page;
}

void endResidentialPage(std::unique_ptr<report::Page>& page, int printMode) {
    MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
    MduPrint_V7::EndTemplatePage(page, printMode);
}

}  // namespace

int SO_PRN_02::PRN_AS_4_1(const std::string& land, const std::string& landKind, int duplex, int longEdge) {
    if (landKind == "工業地") {
        // Each card is a page of its own; a missing one adds none.
        if (!QvGlobal::FileExists(industrialCards())) return 0;
        AdoptedCard cards[2];
        if (!publishedSlots(land, cards)) return 0;
        return SO_JRI_PRN::SheetPagesAdded([&] {
            for (const AdoptedCard& card : cards)
                SO_JRI_PRN::PrintAS42(this, card.name, card.number, land, 0, PrintMode, duplex, true, longEdge);
        });
    }
    if (landKind != "住宅地" && landKind != "商業地") return 0;
    if (!QvGlobal::FileExists(residentialCards())) return 0;
    AdoptedCard cards[2];
    if (!publishedSlots(land, cards)) return 0;
    auto page = openResidentialPage(PrintMode, duplex, longEdge);
    for (int i = 0; i < 2; ++i) {
        if (!residentialCardExists(cards[i])) strikeColumn(page, i);
        SO_JRI_PRN::PrintAS41(this, &page, cards[i].name, cards[i].number, land, 0, PrintMode, duplex, true, longEdge);
    }
    endResidentialPage(page, PrintMode);
    return 1;
}

int SO_PRN_02::PRN2_AS_4_1(const std::string& caseName, double caseNumber, const std::string& lands,
                           const std::string& landKind) {
    if (landKind == "工業地") {
        return SO_JRI_PRN::SheetPagesAdded(
            [&] { SO_JRI_PRN::PrintAS42(this, caseName, caseNumber, lands, 0, PrintMode, 0, true, 0); });
    }
    if (landKind != "住宅地" && landKind != "商業地") return 0;
    if (!QvGlobal::FileExists(residentialCards())) return 0;
    auto page = openResidentialPage(PrintMode, 0, 0);
    if (!residentialCardExists({caseName, caseNumber})) {
        strikeColumn(page, 0);
        strikeColumn(page, 1);
    }
    SO_JRI_PRN::PrintAS41(this, &page, caseName, caseNumber, lands, 0, PrintMode, 0, true, 0);
    endResidentialPage(page, PrintMode);
    return 1;
}

}  // namespace print
