/*
 * Turns a list number into a kind and a text width, and holds the one pick state that screens
 * share. masterSpecOf decides without side effects; SetMasterSpec copies its answer into that
 * state. The case-name functions search one small table, which masterSpecOf also consults, so a
 * number added there gets a kind and width too unless an earlier range claims it.
 */
#include "masters/master_spec.h"

#include "masters/master_catalogue.h"

namespace masters {

PickState& pickState() {
    static PickState state;
    return state;
}

// Assigns in place, so a reference taken earlier from pickState stays valid and sees the zeros.
void resetPickState() { pickState() = PickState{}; }

namespace {

struct CaseNameList {
    int number;
    const char* file;
    const char* title;
};

constexpr CaseNameList kCaseNameLists[] = {
    {1001, "SO_T01.MDB", "取引事例一般マスタ"},
    {1002, "SO_T02.MDB", "取引事例大規模マスタ"},
    {1003, "SO_T03.MDB", "取引事例ゴルフ場マスタ"},
    {2001, "SO_S01.MDB", "直接法(一般)マスタ"},
    {2002, "SO_S02.MDB", "間接法(一般)マスタ"},
    {2003, "SO_S03.MDB", "直接法(大規模)マスタ"},
    {2004, "SO_S04.MDB", "間接法(大規模)マスタ"},
    {2005, "SO_S05.MDB", "賃貸事例マスタ"},
    {3001, "SO_K01.MDB", "公基準地(住宅・商業)マスタ"},
    {3002, "SO_K02.MDB", "公基準地(工業)マスタ"},
    {3003, "SO_K03.MDB", "公基準地(大規模)マスタ"},
    {3004, "SO_K04.MDB", "公基準地(ゴルフ場)マスタ"},
};

// The pointer is into a static table, so callers may keep it.
const CaseNameList* findCaseNameList(int n) {
    for (const auto& c : kCaseNameLists)
        if (c.number == n) return &c;
    return nullptr;
}

}  // namespace

bool isCaseNameList(int listNumber) { return findCaseNameList(listNumber) != nullptr; }

std::string caseNameListFile(int listNumber) {
    const CaseNameList* c = findCaseNameList(listNumber);
    return c ? c->file : "";
}

std::string caseNameListTitle(int listNumber) {
    const CaseNameList* c = findCaseNameList(listNumber);
    return c ? c->title : "";
}

MasterSpec masterSpecOf(int n) {
    if (n == 1) return {1, 30};
    if (n >= 2 && n <= kMasterCount) {
        // Not null here: the range just tested lies within the numbers the catalogue covers.
        const MasterCatalogueRow* row = catalogueRow(n);
        // 111 is lined but listed with every line, blank ones included.
        if (n == 111) return {3, row->bytes};
        // 72 accepts 10 bytes and is listed at 14: wider only pads.
        if (n == 72) return {2, 14};
        // 57 is listed at its full catalogue length (14): a narrower list cut picked texts.
        return {row->lines != 0 ? 2 : 3, row->bytes};
    }
    // The number itself is the kind, so 143 gives kind 143 and width 20, and the picker can tell
    // these lists apart.
    if (n >= 141 && n <= 146) return {n, 20};
    if (n == 902) return {4, 4};
    if (isCaseNameList(n)) return {n, 60};
    return {};
}

}  // namespace masters

namespace KELMAR {

// PickListTarget is left alone, so a screen may set it before or after this call.
void SetMasterSpec(int listNumber) {
    auto& s = masters::pickState();
    s.MasterKind = 0;
    s.MasterTextLength = 0;
    const masters::MasterSpec spec = masters::masterSpecOf(listNumber);
    s.MasterKind = spec.kind;
    s.MasterTextLength = spec.length;
}

}  // namespace KELMAR
