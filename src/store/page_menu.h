// Which page tools a report page or survey sheet offers for the land it shows. After every land a
// page loads (a survey sheet: before every tool it handles) it asks for its series' routine: every
// tool on, then off the page's own tool, the pages that do not fit the land's leasehold mode and, on
// the general series, the survey sheets of the other land kinds. Page tools whose window the program
// does not register (a test), and the print tool without the series' print window, stay off as well.
#pragma once

namespace forms {
class Form;
}

namespace SOU_SOUZO {

// The window's tool bar is its "SSActiveToolBars1", the land the text of its "ImText1"(0); an empty
// land number leaves the tool bar as it is. A land missing from the registry counts as 借地権 0 and
// 宅地区分 0.
void EnablePageMenuGeneral(forms::Form& window);       // SO_03 ... SO_16, SO_H1 ... SO_H3
void EnablePageMenuLargeFactory(forms::Form& window);  // SO_17 ... SO_31, SO_H4
void EnablePageMenuGolf(forms::Form& window);          // SO_32 ... SO_39, SO_H5

}  // namespace SOU_SOUZO
