// Katakana readings of master texts (the reading column of reading masters). One small
// service, MeCab with the IPA dictionary by default, replaceable in tests. The reading is a
// proposal: the user can always correct it on the screen.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace masters {

// Thrown when no reading service can be started (no MeCab dictionary installed).
class ReadingUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ReadingService {
public:
    virtual ~ReadingService() = default;
    // The reading of a text that is already widened; throws ReadingUnavailable.
    virtual std::string reading(std::string_view fullWidthText) = 0;
};

// The installed service (MeCab until another is set); set nullptr to restore MeCab.
ReadingService& readingService();
std::shared_ptr<ReadingService> setReadingService(std::shared_ptr<ReadingService> service);

// MeCab with the installed IPA dictionary; throws ReadingUnavailable when it cannot start.
std::unique_ptr<ReadingService> makeMecabReadingService();

// Half-width ASCII, blanks and half-width katakana widened to full width (voiced marks joined).
std::string toFullWidth(std::string_view text);
// Hiragana turned into katakana; everything else unchanged.
std::string toKatakana(std::string_view text);

}  // namespace masters

namespace KELMAR {

// The katakana reading of a text: empty for an empty text; otherwise the text widened to full
// width with its full-width blanks removed, read by the reading service, in katakana.
// Throws masters::ReadingUnavailable when no reading service can be started.
std::string GetKatakanaReading(std::string_view text);

}  // namespace KELMAR
