/*
 * Builds a map layer as KML text, writes it to disk and looks up coordinates in such a document.
 * KmlText appends to one string in document order, with element and xmlText doing the escaping,
 * and WriteKmlLayer hands the finished text to a SafeWriter. SavedCoordinates goes the other way:
 * it parses a document and matches a placemark by id and description. Its matching relies on the
 * id attribute and description element that KmlText writes.
 */
#include "maps/kml_layer.h"

#include <pugixml.hpp>

#include "platform/shell/safe_file.h"

namespace MduMap {

namespace {

// Goes before an element, not after it, so closing tags written directly stay on the line of the
// content they end.
constexpr const char* kBreak = "\r\n";

// Text for element content and attribute values; characters XML cannot hold are left out.
std::string xmlText(const std::string& s) {
    std::string out;
    out.reserve(s.size() + 8);
    for (unsigned char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            // The break leaves the switch and so skips the append. Tab, line feed and carriage
            // return stay, and bytes from 0x80 up pass unchanged, which keeps multi-byte UTF-8
            // characters intact.
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') break;
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Escapes the text itself, so callers pass it raw; escaping beforehand would turn "&" into
// "&amp;amp;". The name is written as it stands. Empty text gives a self-closed element, as for
// the layer's description.
void element(std::string& out, const char* name, const std::string& text) {
    out += kBreak;
    out += '<';
    out += name;
    if (text.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    out += xmlText(text);
    out += "</";
    out += name;
    out += '>';
}

}  // namespace

// Flag "1" with value "A" gives "display:1;value:", a full-width blank and "A". With an empty flag
// only the blank and "A" remain.
std::string KmlItemValue(const std::string& flag, const std::string& value) {
    if (flag == "0" || flag == "1") return "display:" + flag + ";value:\u3000" + value;
    return "\u3000" + value;
}

std::string KmlText(const KmlLayer& layer) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    // An estimate that saves regrowth, not a limit: ten placemarks reserve 6512 bytes, and longer
    // text still fits.
    out.reserve(512 + layer.placemarks.size() * 600);
    out += kBreak;
    out += "<kml xmlns=\"http://www.opengis.net/kml/2.2\" xmlns:gx=\"http://www.google.com/kml/ext/2.2\""
           " xmlns:kml=\"http://www.opengis.net/kml/2.2\" xmlns:atom=\"http://www.w3.org/2005/Atom\">";
    out += kBreak;
    out += "<Document>";
    element(out, "name", layer.name);
    element(out, "description", "");
    for (const KmlStyle& s : layer.styles) {
        out += kBreak;
        // Attributes do not pass through element, so each one calls xmlText here.
        out += "<Style id=\"" + xmlText(s.id) + "\">";
        element(out, "scale", "1.0");
        element(out, "heading", "0.0");
        out += kBreak;
        out += "<IconStyle>";
        out += kBreak;
        out += "<Icon>";
        element(out, "href", s.href);
        out += "</Icon>";
        out += kBreak;
        out += "<hotSpot x=\"0.5\" y=\"0\" xunits=\"fraction\" yunits=\"fraction\"/>";
        out += "</IconStyle></Style>";
    }
    out += kBreak;
    out += "<Folder>";
    element(out, "name", "KMLレイヤー");
    for (const KmlPlacemark& p : layer.placemarks) {
        out += kBreak;
        out += "<Placemark id=\"" + xmlText(p.id) + "\">";
        element(out, "name", p.name);
        element(out, "description", p.description);
        out += kBreak;
        out += "<ExtendedData>";
        for (const KmlItem& item : p.items) {
            out += kBreak;
            out += "<Data name=\"" + xmlText("ID_" + item.key) + "\">";
            element(out, "displayName", item.label);
            element(out, "value", KmlItemValue(item.flag, item.value));
            out += "</Data>";
        }
        out += "</ExtendedData>";
        // The reference works only if styleId equals the id of one of the layer's styles; nothing
        // here checks that.
        element(out, "styleUrl", "#" + p.styleId);
        out += kBreak;
        out += "<Point>";
        // KML puts longitude before latitude. The texts are not checked, so two empty ones give
        // ",,0".
        element(out, "coordinates", p.longitude + "," + p.latitude + ",0");
        out += "</Point></Placemark>";
    }
    out += "</Folder></Document></kml>";
    return out;
}

bool WriteKmlLayer(const std::string& path, const KmlLayer& layer, std::string* why) {
    // A layer file is made again from the records at each drawing: it replaces the old one whole,
    // but is not worth waiting for the disk.
    shell::SafeWriter w(path);  // lets go: the map's layer file, made again from the records at each drawing
    const std::string text = KmlText(layer);

    // The order matters: commit runs only after the write and the close have succeeded, and the
    // first failure skips the remaining steps.
    const bool done = w.write(text.data(), text.size()) && w.closeUnflushed() && w.commit();
    if (!done && why) *why = w.errorText();
    return done;
}

std::optional<std::string> SavedCoordinates(std::string_view document, const std::string& id,
                                            const std::string& description) {
    // pugixml reads no document type and resolves no outside entity.
    pugi::xml_document doc;
    if (!doc.load_buffer(document.data(), document.size(), pugi::parse_default)) return std::nullopt;
    pugi::xml_node found;
    // local-name() lets the search match with or without a namespace prefix. The first placemark
    // with the id ends the search, so a later one with the same id is not tried even when the
    // first has another description.
    for (pugi::xpath_node x : doc.select_nodes("//*[local-name()='Folder']/*[local-name()='Placemark']"))
        if (x.node().attribute("id").value() == id) {
            found = x.node();
            break;
        }
    if (!found) return std::nullopt;
    // Finds a direct child by its name without prefix: "kml:Point" is compared as "Point". A
    // missing child comes back as a null node, whose children and text are empty, so the calls
    // below can be chained without checks.
    auto child = [](pugi::xml_node n, std::string_view name) {
        for (pugi::xml_node c : n.children()) {
            std::string_view local = c.name();
            if (const auto colon = local.find(':'); colon != std::string_view::npos) local.remove_prefix(colon + 1);
            if (local == name) return c;
        }
        return pugi::xml_node();
    };
    // A placemark without a description reads as "" and so matches an empty one. Likewise, a match
    // without a Point returns an empty text, not nullopt.
    if (std::string(child(found, "description").text().get()) != description) return std::nullopt;
    return std::string(child(child(found, "Point"), "coordinates").text().get());
}

}  // namespace MduMap
