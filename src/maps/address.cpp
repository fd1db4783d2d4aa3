/*
 * Prepares address text for geocoding and looks up prefecture and municipality names.
 * BuildGeocodeAddress strips the names from both texts, picks one, puts the names in front again
 * and passes the result through RemoveAzaName. Matching works on UTF-8 bytes, so the helpers step
 * by whole characters where a position matters.
 */
#include "maps/address.h"

#include "core/common/kelmar_address.h"
#include "masters/lookups.h"

namespace MduMap {

namespace {

// The search resumes where the word was cut out, so a match that starts there is found too. An
// empty word has to be refused: find would match it forever without erasing anything.
void removeAll(std::string& text, const std::string& word) {
    if (word.empty()) return;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) text.erase(at, word.size());
}

const std::string kAza = "字";

std::string cleaned(std::string text, const std::string& prefecture, const std::string& city) {
    if (text.empty()) return text;
    removeAll(text, prefecture);
    removeAll(text, city);
    // Tested after the names are gone, because "字" may stand first only then. A text starting with
    // "大字" keeps it.
    if (text.rfind(kAza, 0) == 0) text.erase(0, kAza.size());
    return text;
}

// The byte length of the UTF-8 character at `at`.
std::size_t charLength(const std::string& s, std::size_t at) {
    // An invalid lead byte counts as one byte and a cut-off character ends with the text, so a
    // walk by this length moves forward and stays within the string.
    const unsigned char c = static_cast<unsigned char>(s[at]);
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return at + n <= s.size() ? n : s.size() - at;
}

bool isDigitAt(const std::string& s, std::size_t at) {
    const unsigned char c = static_cast<unsigned char>(s[at]);
    if (c >= '0' && c <= '9') return true;
    // Full-width ０-９: EF BC 90 - EF BC 99.
    return at + 2 < s.size() && c == 0xEF && static_cast<unsigned char>(s[at + 1]) == 0xBC &&
           static_cast<unsigned char>(s[at + 2]) >= 0x90 && static_cast<unsigned char>(s[at + 2]) <= 0x99;
}

std::string trimBlanks(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

}  // namespace

std::string BuildGeocodeAddress(const std::string& prefecture, const std::string& city, const std::string& text1,
                                const std::string& text2) {
    const std::string a1 = cleaned(text1, prefecture, city);
    const std::string a2 = cleaned(text2, prefecture, city);
    std::string result;
    // A difference from StripLotNumber's result is the sign that text 1 holds a number.
    if (!a1.empty() && a1 != KELMAR::StripLotNumber(a1))
        result = prefecture + city + a1;
    else if (!a2.empty())
        result = prefecture + city + a2;
    else
        result = prefecture + city + text2;
    return RemoveAzaName(KELMAR::FirstLotOnly(result));
}

std::string RemoveAzaName(const std::string& text) {
    const std::size_t oaza = text.find("大字");
    // "大字" itself ends in "字", so the search starts behind it. "大字B字C12" finds the second "字",
    // stops at "1", removes "字C" and gives "大字B12"; without a digit the segment runs to the end of
    // the text.
    const std::size_t from = oaza == std::string::npos ? 0 : oaza + std::string("大字").size();
    const std::size_t aza = text.find(kAza, from);
    if (aza == std::string::npos) return text;
    for (const char* word : {"文字", "万字", "阿字", "十字", "和字", "分字"})
        if (text.find(word) != std::string::npos) return text;
    std::size_t end = aza + kAza.size();
    while (end < text.size() && !isDigitAt(text, end)) end += charLength(text, end);
    std::string result = text;
    removeAll(result, text.substr(aza, end - aza));
    return trimBlanks(result);
}

std::string GetPrefectureName(double code) { return KELMAR::GetPrefectureName(code); }

std::string GetCityPrintName(double prefecture, double municipality) {
    if (prefecture == 0 || municipality == 0) return {};
    try {
        return KELMAR::GetMunicipalityField(prefecture, municipality);
    } catch (const std::exception&) {
        // A failed lookup counts as a missing name, so the caller gets an empty text and no
        // std::exception.
        return {};
    }
}

}  // namespace MduMap
