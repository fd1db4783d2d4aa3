/*
 * Recomputes a window's page tools from scratch for the land it shows, with three entry points
 * handing their series and two switches to one shared pass. The pass turns every tool on and then
 * applies its rules in sequence, so a later rule overrides an earlier one. The check for
 * registered windows comes last, so no earlier step can offer a page that cannot be opened.
 */
#include "store/page_menu.h"

#include <string>
#include <string_view>

#include "core/common/file_settings.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/toolbar.h"
#include "store/navigation.h"
#include "store/registry.h"
#include "store/sheet_series.h"

namespace SOU_SOUZO {

namespace {

// 借地権としての評価条件: "常に出す".
constexpr int kAnnexAlwaysSlot = 79;

void setTool(forms::Toolbar& bar, std::string_view toolId, bool on) {
    const std::string id(toolId);
    // A tool the bar lacks is passed over, so the rules can run over a whole series.
    if (bar.hasTool(id)) bar.setToolEnabled(id, on);
}

void enablePageMenu(const SheetSeries& series, forms::Form& window, bool byLeasehold, bool byKind) {
    auto* box = dynamic_cast<forms::TextBox*>(window.find("ImText1", 0));
    auto* bar = dynamic_cast<forms::Toolbar*>(window.find("SSActiveToolBars1"));
    if (!box || !bar || box->text().empty()) return;
    const LandModes land = ReadLandModes(box->text());

    for (const std::string& id : bar->toolIds()) bar->setToolEnabled(id, true);
    const SheetPage* own = series.pageOfWindow(window.name());
    if (own) setTool(*bar, own->toolId, false);

    if (byLeasehold) {
        for (const SheetPage& p : series.pages) {
            const bool off = (land.leasehold == 1 && p.mark == PageMark::SurveyReport) ||
                             (land.leasehold == 2 && (p.mark == PageMark::Annex || p.mark == PageMark::Appraisal));
            if (off) setTool(*bar, p.toolId, false);
        }
        // Has to follow the loop above, whose leasehold 2 case it undoes for annex pages; the
        // window's own tool stays off.
        if (core::fileSettings().Set01Options[kAnnexAlwaysSlot] == 1) {
            for (const SheetPage& p : series.pages)
                if (p.mark == PageMark::Annex && &p != own) setTool(*bar, p.toolId, true);
        }
    }
    // A kind outside the series' range turns no survey sheet off here.
    if (byKind && land.kind >= series.kindMin && land.kind <= series.kindMax) {
        for (const SheetPage& p : series.pages)
            if (p.mark == PageMark::SurveySheet && p.surveyKind != land.kind) setTool(*bar, p.toolId, false);
    }

    // A window this program does not register cannot be opened.
    for (const SheetPage& p : series.pages)
        if (!IsWindowBuilt(p.window)) setTool(*bar, p.toolId, false);
    if (!IsWindowBuilt(series.printWindow)) setTool(*bar, "ID_印刷", false);
}

}  // namespace

void EnablePageMenuGeneral(forms::Form& window) { enablePageMenu(GeneralSheetSeries(), window, true, true); }

void EnablePageMenuLargeFactory(forms::Form& window) {
    enablePageMenu(LargeFactorySheetSeries(), window, true, false);
}

void EnablePageMenuGolf(forms::Form& window) { enablePageMenu(GolfSheetSeries(), window, false, false); }

}  // namespace SOU_SOUZO
