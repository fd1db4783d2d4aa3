/*
 * Builds the tile source from the program's settings, falling back to the default tiles when no
 * usable address is configured.
 */
#include "maps/map_tiles.h"

#include "core/base/settings.h"
#include "maps/web_addresses.h"

namespace MduMap {

namespace {
std::string trimSetting(std::string s) {
    // A text of blanks only is erased completely here, and the next line then works on an empty
    // string.
    s.erase(0, s.find_first_not_of(" \t"));
    s.erase(s.find_last_not_of(" \t") + 1);
    return s;
}
}  // namespace

browser::TileSource MapTileSource() {
    browser::TileSource t;
    const std::string url = trimSetting(KELMAR::ReadKelmarIni("Web", "MapTiles"));
    // Address and credit change together, so a configured service never carries the default's
    // credit, even when its own is empty.
    if (IsWebAddress(url)) {
        t.urlTemplate = url;
        t.attribution = trimSetting(KELMAR::ReadKelmarIni("Web", "MapTilesAttribution"));
    } else {
        t.urlTemplate = kDefaultTileUrl;
        t.attribution = kDefaultTileAttribution;
    }
    const int zoom = QvGlobal::LeadingInt(KELMAR::ReadKelmarIni("Web", "MapTilesMaxZoom"));
    // Checked apart from the address, so it also limits the default tiles; 0 or 23 falls back to
    // 18.
    t.maxZoom = zoom >= 1 && zoom <= 22 ? zoom : kDefaultTileMaxZoom;
    return t;
}

}  // namespace MduMap
