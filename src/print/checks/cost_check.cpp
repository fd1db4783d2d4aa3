// The cost-approach page of the general report (SO_05) and of the large-factory report (SO_19): the
// adopted development case copied again from the development master, then 地域格差, 再調達原価 and
// 積算価格 worked out again. The regional factors and the case's corrected figures are taken as stored.
#include <cmath>

#include "cases/case_db.h"
#include "cases/flat_layouts.h"
#include "cases/flat_store.h"
#include "core/base/paths.h"
#include "core/common/calclib.h"
#include "core/common/file_settings.h"
#include "core/common/kelmar_address.h"
#include "core/db/kelmar_db.h"
#include "print/checks/page_checks.h"
#include "print/checks/sheet_values.h"
#include "sheets/cost_arithmetic.h"
#include "store/creator.h"
#include "store/page_databases.h"
#include "store/page_values.h"

namespace SO_KEISAN {

namespace {

struct CostTwin {
    const char* page;
    std::int16_t kind;
    std::int16_t column;
};
constexpr CostTwin kCostGeneral{"SO_05", 3, 0};
constexpr CostTwin kCostFactory{"SO_19", 9, 1};

double costFinite(double x) { return std::isfinite(x) ? x : 0.0; }

// Step 4.1: the case's figures from 造成１ / 造成２; false when the case is not in the master.
bool copyDevelopmentCase(std::array<double, 29>& n, std::array<std::string, 5>& t) {
    const std::string master = store::valuationFilePath("Qv_SO_Z01.MDB");
    cases::OpenCaseDatabase open(master);
    const auto c = cases::readFlatCase(open.db(), cases::developmentLayout(), {t[1], n[1]});
    if (!c) return false;
    t[3] = c->text("事例番号");
    const std::string printed = c->text("印刷用所在");
    t[4] = printed.empty() ? KELMAR::StripLotNumber(c->text("所在地番")) : printed;
    const auto z = [&](int page, int v) { return c->value(page, v).value_or(0.0); };
    n[20] = z(1, 4);
    const std::pair<int, int> copies[] = {{2, 0},  {3, 1},   {4, 3},   {5, 4},   {6, 5},   {7, 6},   {8, 8},
                                          {9, 9},  {10, 10}, {11, 11}, {12, 13}, {13, 14}, {27, 15}, {28, 16}};
    for (const auto& [to, from] : copies) n[to] = z(5, from);
    return true;
}

void checkCostPage(const CostTwin& twin, const std::string& number) {
    const std::string path = SOU_SOUZO::PageDatabasePath(twin.page);
    if (!PageFileThere(path)) SOU_SOUZO::CreatePageDatabase(twin.page, path);
    std::array<double, 29> n{};
    std::array<std::string, 5> t{};
    store::PageValues page;
    {
        store::LoadedPage loaded;
        if (!LoadPageValues(path, number, loaded)) return;
        const store::PageValues& stored = loaded.values;
        for (int v = 1; v <= 28; ++v) {
            const auto it = stored.numbers.find({1.0, double(v)});
            n[v] = it != stored.numbers.end() && it->second ? *it->second : 0.0;
        }
        for (int v = 1; v <= 4; ++v) {
            const auto& m = v == 2 ? stored.memos : stored.texts;
            const auto it = m.find({1.0, double(v)});
            t[v] = it != m.end() && it->second ? *it->second : std::string();
        }
    }
    if (QvGlobal::FileExists(store::valuationFilePath("Qv_SO_Z01.MDB"))) {
        try {
            // A case gone since its adoption keeps the page's copy of it and is named.
            if ((!t[1].empty() || n[1] != 0) && !copyDevelopmentCase(n, t))
                NoteGoneCase(number, t[1], n[1], "の事例が、造成事例マスタの中に存在しません。確認をしてください！");
        } catch (const std::exception&) {
            // The master could not be read (its opening said why): the stored copy of the case stays.
        }
        n[16] = n[26];
        // The page's own rule (a subtotal of -100 % under the other setting, or below it, leaves no
        // replacement cost rather than a division by zero).
        const sheets::ReplacementCostResult cost = sheets::ReplacementCost(
            n[28], {n[21], n[22], n[23], n[24], n[25]}, n[16], core::fileSettings().Set01Options[62] == 1);
        if (cost.unusable)
            AddCheckMessage(CheckMessages(), number, std::string("の原価法で、") + sheets::CostRegionalFactorWarning);
        n[17] = CALCLIB::RoundByMode(costFinite(cost.cost), CALCLIB::ModeHalfUp, 0);
        const double c = n[18] == 0 ? 1.0 : n[18] / 100.0;
        n[19] = costFinite(CALCLIB::RoundBySettings(n[17] * c, twin.kind, twin.column));
    }
    for (int v = 1; v <= 28; ++v) page.numbers[{1, double(v)}] = n[v];
    for (int v = 1; v <= 4; ++v) (v == 2 ? page.memos : page.texts)[{1, double(v)}] = t[v];
    try {
        SavePageValues(path, number, std::move(page), false);
    } catch (const std::exception&) {
        AddCheckMessage(CheckMessages(), number, "の原価法データを保存できませんでした。");
    }
}

}  // namespace

void CheckPage_SO_05(forms::Form*, const std::string& number) { checkCostPage(kCostGeneral, number); }
void CheckPage_SO_19(forms::Form*, const std::string& number) { checkCostPage(kCostFactory, number); }

}  // namespace SO_KEISAN
