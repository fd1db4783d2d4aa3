// SO_JRI_PRN.SetMapImages: the drawings of a case (図形１ of the valuation file's SO_MAP.MDB) placed on
// a printed page. The location map goes into the page object "位置図" when its base name ends in "-05"
// or "-06" (layer "図面記号" shown), else into "位置図JAREA" (layer hidden); the topographic map into
// "地形図" / "地形図JAREA" with layer "図面記号2"; layer "方位" is hidden for a "-05" location map. A
// missing file, or one that is no BMP, JPEG or PNG image, is skipped; so is every object or layer the
// template lacks.
#pragma once

#include <memory>
#include <string>

namespace report {
class Page;
}

namespace SO_JRI_PRN {

// printFlag false: nothing is placed. kind: the drawing kind ("造成", "賃貸", ...); key2 the further key.
// For "賃貸" the objects are "位置図1" / "地形図1" when a topographic map is named or layout is 1, else
// the location map alone goes into the larger "位置図" and no layer changes.
void SetMapImages(std::unique_ptr<report::Page>& page, bool printFlag, const std::string& kind,
                  const std::string& caseName, double caseNumber, double key2, int layout = 0);

// Sou_jirei.GetMapCopyright: the map reproduction permit line the map pages print by default, the
// setting "Copyright" of section "Map" in Kelmar.ini (empty when it is not set).
std::string GetMapCopyright();

}  // namespace SO_JRI_PRN
