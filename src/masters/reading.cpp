#include "masters/reading.h"

#include <mecab.h>

#include <cctype>
#include <mutex>
#include <vector>

namespace masters {

namespace {

std::vector<char32_t> decode(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

void encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Full-width forms of U+FF61 to U+FF9F.
constexpr char16_t kHalfKana[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB,
    0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1,
    0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5,
    0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9,
    0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C,
};

bool takesVoicedMark(char32_t k) {
    return (k >= 0x30AB && k <= 0x30C8 && k != 0x30C3 && ((k <= 0x30C1) ? (k % 2 == 1) : (k % 2 == 0))) ||
           (k >= 0x30CF && k <= 0x30DB && (k - 0x30CF) % 3 == 0);
}

bool takesSemiVoicedMark(char32_t k) { return k >= 0x30CF && k <= 0x30DB && (k - 0x30CF) % 3 == 0; }

class MecabReadingService : public ReadingService {
public:
    MecabReadingService() {
        // The system dictionary first; the UTF-8 IPA dictionary explicitly when that is not UTF-8.
        tagger_ = mecab_new2("");
        if (tagger_ && !isUtf8()) {
            mecab_destroy(tagger_);
            tagger_ = nullptr;
        }
        if (!tagger_) tagger_ = mecab_new2("-d /var/lib/mecab/dic/ipadic-utf8");
        if (!tagger_ || !isUtf8()) {
            if (tagger_) mecab_destroy(tagger_);
            tagger_ = nullptr;
            throw ReadingUnavailable("MeCab cannot start with a UTF-8 dictionary");
        }
    }
    ~MecabReadingService() override {
        if (tagger_) mecab_destroy(tagger_);
    }

    std::string reading(std::string_view text) override {
        std::lock_guard lock(mutex_);
        std::string input(text);
        const mecab_node_t* node = mecab_sparse_tonode2(tagger_, input.data(), input.size());
        if (!node) throw ReadingUnavailable(mecab_strerror(tagger_));
        std::string out;
        for (; node; node = node->next) {
            if (node->stat != MECAB_NOR_NODE && node->stat != MECAB_UNK_NODE) continue;
            std::string_view surface(node->surface, node->length);
            std::string_view feature(node->feature ? node->feature : "");
            // IPA features: part of speech (4), conjugation (2), base form, reading, pronunciation.
            std::string_view field;
            std::size_t start = 0;
            int index = 0;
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

struct ServiceSlot {
    std::mutex mutex;
    std::shared_ptr<ReadingService> service;
};

ServiceSlot& slot() {
    static ServiceSlot s;
    return s;
}

}  // namespace

std::string toFullWidth(std::string_view text) {
    std::vector<char32_t> cps = decode(text);
    std::string out;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        char32_t c = cps[i];
        if (c == 0x20) {
            c = 0x3000;
        } else if (c >= 0x21 && c <= 0x7E) {
            c = c - 0x21 + 0xFF01;
        } else if (c >= 0xFF61 && c <= 0xFF9F) {
            c = kHalfKana[c - 0xFF61];
            char32_t next = i + 1 < cps.size() ? cps[i + 1] : 0;
            if (next == 0xFF9E && c == 0x30A6) {
                c = 0x30F4;  // ｳﾞ
                ++i;
            } else if (next == 0xFF9E && takesVoicedMark(c)) {
                c += 1;
                ++i;
            } else if (next == 0xFF9F && takesSemiVoicedMark(c)) {
                c += 2;
                ++i;
            }
        }
        encode(c, out);
    }
    return out;
}

std::string toKatakana(std::string_view text) {
    std::string out;
    for (char32_t c : decode(text)) {
        if (c >= 0x3041 && c <= 0x3096) c += 0x60;
        else if (c == 0x309D || c == 0x309E) c += 0x60;
        encode(c, out);
    }
    return out;
}

std::unique_ptr<ReadingService> makeMecabReadingService() { return std::make_unique<MecabReadingService>(); }

ReadingService& readingService() {
    auto& s = slot();
    std::lock_guard lock(s.mutex);
    if (!s.service) s.service = makeMecabReadingService();
    return *s.service;
}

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
        if (std::string_view(wide).substr(i, 3) == kFullSpace) {
            i += 3;
        } else {
            compact.push_back(wide[i++]);
        }
    }
    if (compact.empty()) return {};
    return masters::toKatakana(masters::readingService().reading(compact));
}

}  // namespace KELMAR
