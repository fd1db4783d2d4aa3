// The keys that report pages, their pick lists and the case masters hand each other: which income
// master, income case or development case a page is to copy or a master card is to open, and what a
// modal case list picked. The income pages and the lists each write the key they name.
#pragma once

#include <string>

namespace core {

struct HandOverKey {
    std::string name;   // 管理名 / 管理１
    double number = 0;  // 管理番号 / 管理２
};

struct CaseHandOver {
    // DirectCaseKey (IncomeCardCaseName / IncomeCardCaseNumber): the direct-method master an income
    // page copies and the income master card opens (empty: a new master).
    HandOverKey DirectCaseKey;
    // OldDirectCaseKey (DirectCaseName / DirectCaseNumber): a case picked from an income case list
    // for kind 0; the land-residual page also keeps its direct key there before the copy.
    HandOverKey OldDirectCaseKey;
    // IndirectCaseKey (IndirectCaseName / IndirectCaseNumber): the indirect-method income case.
    HandOverKey IndirectCaseKey;
    // DevelopmentCaseKey (DevelopmentCaseName / DevelopmentCaseNumber, ZouseiCaseName /
    // ZouseiCaseNumber): the development case the cost page copies and the development card shows.
    HandOverKey DevelopmentCaseKey;
    // IncomeNewCaseKey: 宅地番号 and number 0 of a direct-method master being created from page 2.
    HandOverKey IncomeNewCaseKey;
    // The modal income case lists: the kind asked for (0 old direct method, 1 indirect method) and
    // 1 when a case was picked. CasePickKind / CasePicked belong to SO_04_G, ResidualCasePickKind /
    // ResidualCasePicked to SO_12_G.
    int CasePickKind = 0;
    int CasePicked = 0;
    int ResidualCasePickKind = 0;
    int ResidualCasePicked = 0;
};

CaseHandOver& caseHandOver();

}  // namespace core
