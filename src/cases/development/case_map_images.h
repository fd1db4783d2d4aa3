// SO_JRI_PRN.SetMapImages: the drawings of a case (図形１ of the valuation file's SO_MAP.MDB) placed on
// a printed page. Case sheets put the location map into the object "位置図" and the topographic map
// into "地形図". Development ("造成") and rental ("賃貸") pages tell symbol drawings (base name ending
// "-05" or "-06") from the others: a symbol drawing goes into "位置図" / "地形図" (rental: "位置図1" /
// "地形図1") with layer "図面記号" / "図面記号2" shown, any other into "位置図JAREA" / "地形図JAREA" with
// the layer hidden; layer "方位" is hidden for a "-05" location map. A rental case with no topographic
// map and layout flag 0 puts its location map into "位置図" alone. A missing file, one that is no BMP,
// JPEG or PNG image, or a name that would leave the valuation file's folder is skipped; so is every
// object or layer the template lacks.
#pragma once

#include <memory>
#include <string>

namespace report {
class Page;
}
namespace forms {
class TextBox;
}

namespace SO_JRI_PRN {

// printFlag false: nothing is placed. kind: the drawing kind ("造成", "賃貸", "取引事例(一般の標準地)",
// ...); key2 the further key; layoutFlag the rental page's layout (1: both maps side by side).
void SetMapImages(std::unique_ptr<report::Page>& page, bool printFlag, const std::string& kind,
                  const std::string& caseName, double caseNumber, double key2, int layoutFlag = 0);

// A drawing name of 図形１ that stays inside the folder it is joined to: not empty, not absolute (no
// leading "/" or "\", no drive), no ".." part.
bool DrawingNameInFolder(const std::string& name);

// Sou_jirei.IsSymbolDrawing / DrawingSymbolNumber: the base name (extension after the last "." dropped)
// ends in "-05" or "-06"; 5, 6 or 0.
bool IsSymbolDrawing(const std::string& fileName);
int DrawingSymbolNumber(const std::string& fileName);

// Sou_jirei.GetMapCopyright: the map reproduction permit line the map pages print by default, the
// setting "Copyright" of section "Map" in Kelmar.ini (empty when it is not set).
std::string GetMapCopyright();
// The permit text box of the rental and of the development card's print screen (one text, kept in
// one setting for both): it takes what the least of the map sheets' permit boxes of both cards
// prints whole, so a text typed on either prints whole on both.
void LimitPermitToItsPrint(forms::TextBox& box);

}  // namespace SO_JRI_PRN

namespace Sou_jirei {

// The name of a kind's drawing backup: "Qv_SO_MAP" or "Qv_KAN_MAP", the kind's code and "_Bk"
// ("取引事例(一般の標準地)" gives "Qv_SO_MAPT01_Bk"); empty for a kind that has none.
std::string GetMapBackupFolder(const std::string& kind);
// The same name as the case backups call it.
inline std::string GetMapBackupName(const std::string& kind) { return GetMapBackupFolder(kind); }
// The drawing text of a backup in the folder: the first of "SO_MAP.txt", "KO_MAP.txt", "CO_MAP.txt"
// and "CRD_MAP.txt" there (whatever its letter case), else empty.
std::string FindMapBackupFile(const std::string& folder);

}  // namespace Sou_jirei
