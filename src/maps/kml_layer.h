// The layer files of the map page: one KML 2.2 document per layer, written as the page reads it.
//
// Layout (each element on a line of its own, CR LF before it, no indentation): the XML declaration
// (UTF-8), "kml" with the KML 2.2, Google extension, KML and Atom namespaces, "Document" with the
// layer's "name", an empty "description", the "Style" elements (scale 1.0, heading 0.0, the icon
// and its hot spot at the bottom centre) and the "Folder" "KMLレイヤー" with one "Placemark" per
// point: its id, "name", "description", "ExtendedData" of "Data" items, "styleUrl" and "Point"
// "coordinates" (longitude, latitude, 0 as the texts stand).
//
//   MduMap::KmlLayer layer{"取引事例", {{"SYM01_Symbol", "./Image/取引.png"}}, {}};
//   layer.placemarks.push_back({"東京 12-3", "取引事例", "千代田区丸の内1", {{"Feature", "Feature", "東京 12-3", ""}},
//                               "SYM01_Symbol", "139.767125", "35.681236"});
//   MduMap::WriteKmlLayer(path, layer);
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace MduMap {

struct KmlStyle {
    std::string id;
    std::string href;  // the marker picture, relative to the page
};

// One label item: "Data" named "ID_" + key, its display name and value. The value is written as
// "display:" + flag + ";value:" + "　" + value when the flag is "0" or "1", else "　" + value.
struct KmlItem {
    std::string key;
    std::string label;
    std::string value;
    std::string flag;
};

struct KmlPlacemark {
    std::string id;           // the point's label, the marker's identifier on the page
    std::string name;         // the layer name
    std::string description;  // the address
    std::vector<KmlItem> items;
    std::string styleId;
    std::string longitude;
    std::string latitude;
};

struct KmlLayer {
    std::string name;
    std::vector<KmlStyle> styles;
    std::vector<KmlPlacemark> placemarks;
};

// The value text of a label item (see KmlItem).
std::string KmlItemValue(const std::string& flag, const std::string& value);
// The document's text.
std::string KmlText(const KmlLayer& layer);
// Writes the document to `path`, replacing a file there only once it is whole (without waiting for
// the disk: the file is made again at each drawing); false with `why`.
bool WriteKmlLayer(const std::string& path, const KmlLayer& layer, std::string* why = nullptr);

// A layer file read back (one the map window saved, or any file found under its name): the
// "coordinates" text of the placemark of the folder with that id and that description, as written
// ("longitude,latitude,0"); nullopt when the text is no such document or holds no such placemark.
// Element names are compared without their namespace prefix; no document type or outside entity
// is read.
std::optional<std::string> SavedCoordinates(std::string_view document, const std::string& id,
                                            const std::string& description);

}  // namespace MduMap
