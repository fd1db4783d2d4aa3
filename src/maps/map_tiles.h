// The background tiles of the map pages: "Kelmar.ini" of the program folder, section "Web":
// "MapTiles" (the tile address with {z}, {x} and {y}), "MapTilesAttribution" (the credit shown on the
// map) and "MapTilesMaxZoom". By default the standard map of Japan's Geospatial Information
// Authority (地理院タイル), credited on the map as its terms ask.
#pragma once

#include "platform/browser/web_view.h"

namespace MduMap {

inline constexpr const char* kDefaultTileUrl = "https://cyberjapandata.gsi.go.jp/xyz/std/{z}/{x}/{y}.png";
inline constexpr const char* kDefaultTileAttribution = "出典：地理院タイル";
inline constexpr int kDefaultTileMaxZoom = 18;

// The configured tiles; a whole address of another service replaces the default with its own credit.
browser::TileSource MapTileSource();

}  // namespace MduMap
