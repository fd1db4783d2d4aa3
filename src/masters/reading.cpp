/*
 * Turns a text into its katakana reading. GetKatakanaReading widens the text, drops the blanks,
 * asks the installed reading service and converts any hiragana left in the answer. The service
 * sits in one shared slot, is started on first need and can be exchanged; the default one wraps a
 * MeCab tagger.
 */
#include "masters/reading.h"

#include <mecab.h>

#include <cctype>
#include <mutex>

#include "platform/text/utf8.h"
#include "platform/text/width.h"

namespace masters {

namespace {

class MecabReadingService : public ReadingService {
public:
    MecabReadingService() {
        // The system dictionary first; the UTF-8 IPA dictionary explicitly when that is not UTF-8.
        tagger_ = mecab_new2("");
        // The rest of this code passes and expects UTF-8, so a tagger with a dictionary in another
        // charset is given up and the fixed path is tried.
        if (tagger_ && !isUtf8()) {
            mecab_destroy(tagger_);
            tagger_ = nullptr;
        }
        if (!tagger_) tagger_ = mecab_new2("-d /var/lib/mecab/dic/ipadic-utf8");
        if (!tagger_ || !isUtf8()) {
            // A constructor that throws never reaches its destructor, so the tagger is freed here.
            if (tagger_) mecab_destroy(tagger_);
            tagger_ = nullptr;
            throw ReadingUnavailable("MeCab cannot start with a UTF-8 dictionary");
        }
    }
    ~MecabReadingService() override {
        if (tagger_) mecab_destroy(tagger_);
    }

    std::string reading(std::string_view text) override {
        // Held until the result is built: the nodes belong to the tagger and are overwritten by
        // its next parse.
        std::lock_guard lock(mutex_);
        // The nodes' surface pointers point into this buffer, so it has to outlive the loop.
        std::string input(text);
        const mecab_node_t* node = mecab_sparse_tonode2(tagger_, input.data(), input.size());
        if (!node) throw ReadingUnavailable(mecab_strerror(tagger_));
        std::string out;
        for (; node; node = node->next) {
            // Skips the begin and end markers of the sentence, which carry no text.
            if (node->stat != MECAB_NOR_NODE && node->stat != MECAB_UNK_NODE) continue;
            std::string_view surface(node->surface, node->length);
            std::string_view feature(node->feature ? node->feature : "");
            // IPA features: part of speech (4), conjugation (2), base form, reading, pronunciation.
            std::string_view field;
            std::size_t start = 0;
            int index = 0;
            // Splits at commas and treats the end of the string as a last comma. Field 7, counted
            // from 0, is the reading: for 東京 it is トウキョウ. Unknown words have fewer fields, so
            // `field` stays empty.
            for (std::size_t i = 0; i <= feature.size(); ++i) {
                if (i == feature.size() || feature[i] == ',') {
                    if (index == 7) field = feature.substr(start, i - start);
                    ++index;
                    start = i + 1;
                }
            }
            if (!field.empty() && field != "*")
                out += field;
            else
                out += surface;  // unknown words keep their own letters
        }
        return out;
    }

private:
    bool isUtf8() const {
        const mecab_dictionary_info_t* info = mecab_dictionary_info(tagger_);
        if (!info || !info->charset) return false;
        std::string cs = info->charset;
        for (auto& c : cs) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return cs == "utf-8" || cs == "utf8";
    }

    mecab_t* tagger_ = nullptr;
    std::mutex mutex_;
};

// This mutex guards only the pointer; the MeCab service locks its own parsing.
struct ServiceSlot {
    std::mutex mutex;
    std::shared_ptr<ReadingService> service;
};

ServiceSlot& slot() {
    static ServiceSlot s;
    return s;
}

}  // namespace

// Every ASCII sign to U+FF01 + offset, as the reading service expects; bad bytes as U+FFFD.
std::string toFullWidth(std::string_view in) {
    namespace u = text::utf8;
    return u::encode(text::toWide(u::decode(in, u::Invalid::Replace), text::WideAscii::Unicode));
}

std::string toKatakana(std::string_view in) {
    std::string out;
    for (char32_t c : text::utf8::decode(in, text::utf8::Invalid::Replace)) {
        // Katakana lies 0x60 above hiragana: か U+304B becomes カ U+30AB. The iteration marks ゝ and
        // ゞ shift by the same amount.
        if (c >= 0x3041 && c <= 0x3096) c += 0x60;
        else if (c == 0x309D || c == 0x309E) c += 0x60;
        text::utf8::append(out, c);
    }
    return out;
}

std::unique_ptr<ReadingService> makeMecabReadingService() { return std::make_unique<MecabReadingService>(); }

ReadingService& readingService() {
    auto& s = slot();
    std::lock_guard lock(s.mutex);
    // If MeCab cannot start, the exception leaves the slot empty and the next call tries again.
    // The returned reference lasts only while the service is installed or someone else holds it.
    if (!s.service) s.service = makeMecabReadingService();
    return *s.service;
}

// The previous service is handed back so that a caller can restore it; it is null when none had
// been started.
std::shared_ptr<ReadingService> setReadingService(std::shared_ptr<ReadingService> service) {
    auto& s = slot();
    std::lock_guard lock(s.mutex);
    auto previous = std::move(s.service);
    s.service = std::move(service);
    return previous;
}

}  // namespace masters

namespace KELMAR {

std::string GetKatakanaReading(std::string_view text) {
    if (text.empty()) return {};
    std::string wide = masters::toFullWidth(text);
    std::string compact;
    static constexpr std::string_view kFullSpace = "\xE3\x80\x80";
    for (std::size_t i = 0; i < wide.size();) {
        // Half-width blanks are already widened, so one comparison covers both kinds. In UTF-8
        // these three bytes cannot match across two characters, so stepping byte by byte is sound.
        if (std::string_view(wide).substr(i, 3) == kFullSpace) {
            i += 3;
        } else {
            compact.push_back(wide[i++]);
        }
    }
    // A text of blanks alone ends here without starting the service.
    if (compact.empty()) return {};
    return masters::toKatakana(masters::readingService().reading(compact));
}

}  // namespace KELMAR
