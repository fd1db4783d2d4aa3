// Any bytes as a layer file the map window reads back, after two lines naming the point it looks
// for (its id, then its address as the list shows it): the placemark found by both, its position
// split, rounded as a marker's answer is and turned into degrees, minutes and seconds as the
// window shows it; no crash, no outside entity read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "maps/coordinates.h"
#include "maps/kml_layer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    auto line = [&in] {
        const std::size_t end = in.find('\n');
        const std::string_view first = in.substr(0, end);
        in.remove_prefix(end == std::string_view::npos ? in.size() : end + 1);
        return std::string(first);
    };
    const std::string id = line();
    const std::string description = line();
    const auto coordinates = MduMap::SavedCoordinates(in, id, description);
    if (!coordinates) return 0;
    const std::size_t comma = coordinates->find(',');
    if (comma == std::string::npos) return 0;
    const std::string rest = coordinates->substr(comma + 1);
    for (const std::string& part : {coordinates->substr(0, comma), rest.substr(0, rest.find(','))}) {
        (void)MduMap::DegreesToDmsText(part);
        (void)MduMap::RoundedDecimalText(part, 10);  // as a marker's answer is rounded
    }
    return 0;
}
