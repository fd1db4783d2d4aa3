// Our own LZH writer: level-2 headers and -lh5- data (8 KiB window, static Huffman blocks), laid out
// as LHA itself lays them out, so lha and libarchive read what we write.
#include "platform/archive/archive.h"
#include "platform/shell/read_file.h"
#include "platform/shell/safe_file.h"
#include "platform/text/cp932.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <queue>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace archives {

namespace {

// The window size settles several limits together. A match distance is stored less one, so the
// farthest, 8192, becomes 8191 and just fits 13 bits.
constexpr int kDicBits = 13;
constexpr int kDicSize = 1 << kDicBits;
constexpr int kMaxMatch = 256;
constexpr int kThreshold = 3;
// Literals take symbols 0 to 255 and match lengths 3 to 256 take 256 to 509, which makes 510
// symbols in one alphabet.
constexpr int kNC = 255 + kMaxMatch + 2 - kThreshold;  // 510
constexpr int kCBit = 9;
constexpr int kNT = 19;
constexpr int kTBit = 5;
constexpr int kNP = kDicBits + 1;  // 14
constexpr int kPBit = 4;
// The block header holds this count in 16 bits, so it must stay below 65536. A larger block shares
// one set of code tables among more symbols.
constexpr int kBlockSymbols = 16384;

// The poll of the packing under way on this thread (PackingPoll).
thread_local const std::function<bool()>* t_poll = nullptr;
constexpr std::size_t kPollEvery = 1u << 20;  // bytes of input between two polls

// Returns at once when no poll is installed on this thread. A callback that answers false ends the
// packing by exception, which unwinds through the compressor and createLzh.
void pollPacking() {
    if (t_poll && *t_poll && !(*t_poll)()) throw ArchiveStopped("書庫の作成を中止しました。");
}

class BitWriter {
public:
    // Appends the low n bits of v, highest first: put(3, 5) adds 1, 0, 1. With n = 0 nothing is
    // written, and sendBlock relies on that when an alphabet has a single symbol whose code length
    // is 0.
    void put(int n, unsigned v) {
        for (int i = n - 1; i >= 0; --i) {
            cur_ = static_cast<unsigned char>((cur_ << 1) | ((v >> i) & 1));
            if (++bits_ == 8) {
                out.push_back(static_cast<char>(cur_));
                cur_ = 0;
                bits_ = 0;
            }
        }
    }
    // Fills the last byte with zero bits. Blocks follow one another without byte alignment, so
    // this belongs at the end of the whole stream, not between blocks.
    void flush() {
        if (bits_) put(8 - bits_, 0);
    }
    std::string out;

private:
    unsigned char cur_ = 0;
    int bits_ = 0;
};

// Code lengths (at most 16 bits) for the frequencies; returns the number of symbols used and,
// when only one is used, that symbol in `single`.
int huffmanLengths(const std::vector<unsigned>& freq, std::vector<int>& len, int& single) {
    const int n = static_cast<int>(freq.size());
    len.assign(static_cast<size_t>(n), 0);
    std::vector<int> used;
    for (int i = 0; i < n; ++i)
        if (freq[static_cast<size_t>(i)]) used.push_back(i);
    // With one symbol or none, every length stays 0 and no tree is built. The caller then writes
    // the symbol's number in place of a table.
    if (used.size() <= 1) {
        single = used.empty() ? 0 : used[0];
        return static_cast<int>(used.size());
    }
    // Tree depths by the usual merge of the two lightest.
    struct Node { unsigned long long w; int left, right; };
    // A leaf has left = -1 and keeps its symbol in right; an inner node keeps the indexes of its
    // two children.
    std::vector<Node> nodes;
    using Item = std::pair<unsigned long long, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> q;
    for (int s : used) {
        nodes.push_back({freq[static_cast<size_t>(s)], -1, s});
        q.push({freq[static_cast<size_t>(s)], static_cast<int>(nodes.size()) - 1});
    }
    // Pairs compare by weight and then by node index, so equal weights merge in a fixed order and
    // the same input gives the same output.
    while (q.size() > 1) {
        auto a = q.top(); q.pop();
        auto b = q.top(); q.pop();
        nodes.push_back({a.first + b.first, a.second, b.second});
        q.push({a.first + b.first, static_cast<int>(nodes.size()) - 1});
    }
    std::vector<int> depthOf(static_cast<size_t>(n), 0);
    std::vector<std::pair<int, int>> stack{{q.top().second, 0}};
    while (!stack.empty()) {
        auto [i, d] = stack.back();
        stack.pop_back();
        const Node& nd = nodes[static_cast<size_t>(i)];
        if (nd.left < 0) depthOf[static_cast<size_t>(nd.right)] = d;
        else {
            stack.push_back({nd.left, d + 1});
            stack.push_back({nd.right, d + 1});
        }
    }
    // Limit to 16 bits as LHA does, then hand the lengths out by falling frequency.
    std::array<int, 18> cnt{};
    // Depths beyond 16 are counted as 16. That shortens those codes on paper, so together they may
    // claim more code space than exists.
    for (int s : used) cnt[static_cast<size_t>(std::min(depthOf[static_cast<size_t>(s)], 16))]++;
    unsigned long cum = 0;
    // Adds up the code space in units of one 16-bit code. Lengths 1, 2, 2 give 32768 + 16384 +
    // 16384 = 65536, a full tree; clamped depths can only push the sum above that.
    for (int i = 16; i > 0; --i) cum += static_cast<unsigned long>(cnt[static_cast<size_t>(i)]) << (16 - i);
    while (cum != (1UL << 16)) {
        // Each round frees one unit and keeps the number of codes. One 16-bit code is dropped,
        // then the longest shorter code, of length i, gives way to two of length i + 1, which fill
        // the same space. The loop therefore ends exactly at 65536.
        cnt[16]--;
        for (int i = 15; i > 0; --i)
            if (cnt[static_cast<size_t>(i)]) {
                cnt[static_cast<size_t>(i)]--;
                cnt[static_cast<size_t>(i) + 1] += 2;
                break;
            }
        --cum;
    }
    std::vector<int> order = used;
    // The adjusted counts no longer say which symbol has which length, so symbols are ranked by
    // original depth and then by frequency. The shortest lengths go to the front of this order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (depthOf[static_cast<size_t>(a)] != depthOf[static_cast<size_t>(b)])
            return depthOf[static_cast<size_t>(a)] < depthOf[static_cast<size_t>(b)];
        return freq[static_cast<size_t>(a)] > freq[static_cast<size_t>(b)];
    });
    size_t k = 0;
    for (int l = 1; l <= 16; ++l)
        for (int c = 0; c < cnt[static_cast<size_t>(l)]; ++c) len[static_cast<size_t>(order[k++])] = l;
    return static_cast<int>(used.size());
}

// Builds the codes from the lengths alone, in symbol order within each length, so a reader can
// rebuild them from the lengths it is sent. Lengths 1, 2, 2 give start[2] = (0 + 1) << 1 = 2 and
// the codes 0, 10, 11.
std::vector<unsigned> canonicalCodes(const std::vector<int>& len) {
    std::array<unsigned, 18> count{}, start{};
    for (int l : len) count[static_cast<size_t>(l)]++;
    count[0] = 0;
    start[1] = 0;
    for (int i = 1; i <= 16; ++i) start[static_cast<size_t>(i) + 1] = (start[static_cast<size_t>(i)] + count[static_cast<size_t>(i)]) << 1;
    std::vector<unsigned> code(len.size(), 0);
    for (size_t i = 0; i < len.size(); ++i)
        if (len[i]) code[i] = start[static_cast<size_t>(len[i])]++;
    return code;
}

// Writes a small table of code lengths, leaving off the trailing zeros. Lengths up to 6 take three
// bits; longer ones are a row of ones closed by a zero, so 7 is 1110 and 8 is 11110.
void writePtLen(BitWriter& w, const std::vector<int>& ptLen, int nn, int nbit, int special) {
    int n = nn;
    while (n > 0 && ptLen[static_cast<size_t>(n) - 1] == 0) --n;
    w.put(nbit, static_cast<unsigned>(n));
    int i = 0;
    while (i < n) {
        int k = ptLen[static_cast<size_t>(i++)];
        if (k <= 6) w.put(3, static_cast<unsigned>(k));
        else w.put(k - 3, (1U << (k - 3)) - 2);
        // After the third length, two bits tell how many of the next three are zero and skipped.
        // The position table passes -1, which i never equals, and so has no such field.
        if (i == special) {
            while (i < 6 && ptLen[static_cast<size_t>(i)] == 0) ++i;
            w.put(2, static_cast<unsigned>(i - 3));
        }
    }
}

// A c below 256 is a literal byte and pos is unused. From 256 up it is a match of length c - 253,
// with pos holding the distance less one.
struct Symbol { std::uint16_t c; std::uint16_t pos; };

void sendBlock(BitWriter& w, const std::vector<Symbol>& syms) {
    std::vector<unsigned> cFreq(kNC, 0), pFreq(kNP, 0);
    // Gives the number of significant bits in a position: 0 gives 0, 1 gives 1, 5 gives 3 and 8191
    // gives 13, hence the 14 position codes.
    auto pCodeOf = [](unsigned p) { int c = 0; while (p) { p >>= 1; ++c; } return c; };
    for (const auto& s : syms) {
        cFreq[s.c]++;
        if (s.c >= 256) pFreq[static_cast<size_t>(pCodeOf(s.pos))]++;
    }
    std::vector<int> cLen, tLen, pLen;
    int cSingle = 0, tSingle = 0, pSingle = 0;
    int cUsed = huffmanLengths(cFreq, cLen, cSingle);
    std::vector<unsigned> cCode = canonicalCodes(cLen);
    w.put(16, static_cast<unsigned>(syms.size()));
    std::vector<unsigned> tCode;
    if (cUsed > 1) {
        int n = kNC;
        while (n > 0 && cLen[static_cast<size_t>(n) - 1] == 0) --n;
        // Frequencies of the code-length codes, the same walk as the writing below.
        std::vector<unsigned> tFreq(kNT, 0);
        // Runs of zero lengths are folded: one or two are sent singly, 3 to 18 as symbol 1, 20 or
        // more as symbol 2. A run of 19 fits neither range and is split into 1 + 18. A length k
        // becomes symbol k + 2, at most 18. This walk and the writing one must change together, or
        // a symbol could be sent that has no code.
        for (int i = 0; i < n;) {
            int k = cLen[static_cast<size_t>(i++)];
            if (k == 0) {
                int count = 1;
                while (i < n && cLen[static_cast<size_t>(i)] == 0) { ++i; ++count; }
                if (count <= 2) tFreq[0] += static_cast<unsigned>(count);
                else if (count <= 18) tFreq[1]++;
                else if (count == 19) { tFreq[0]++; tFreq[1]++; }
                else tFreq[2]++;
            } else tFreq[static_cast<size_t>(k) + 2]++;
        }
        int tUsed = huffmanLengths(tFreq, tLen, tSingle);
        tCode = canonicalCodes(tLen);
        if (tUsed > 1) writePtLen(w, tLen, kNT, kTBit, 3);
        else {
            // A count of zero followed by the symbol's number. putT then writes no bits for that
            // symbol, while the extra bits of a run are still written.
            w.put(kTBit, 0);
            w.put(kTBit, static_cast<unsigned>(tSingle));
        }
        auto putT = [&](int t) { w.put(tLen[static_cast<size_t>(t)], tCode[static_cast<size_t>(t)]); };
        w.put(kCBit, static_cast<unsigned>(n));
        for (int i = 0; i < n;) {
            int k = cLen[static_cast<size_t>(i++)];
            if (k == 0) {
                int count = 1;
                while (i < n && cLen[static_cast<size_t>(i)] == 0) { ++i; ++count; }
                // The extra bits hold the run less its smallest value. A run of 100 zeros is
                // symbol 2 followed by 80 in nine bits.
                if (count <= 2) for (int j = 0; j < count; ++j) putT(0);
                else if (count <= 18) { putT(1); w.put(4, static_cast<unsigned>(count - 3)); }
                else if (count == 19) { putT(0); putT(1); w.put(4, 15); }
                else { putT(2); w.put(kCBit, static_cast<unsigned>(count - 20)); }
            } else putT(k + 2);
        }
    } else {
        // The block uses one symbol only: an empty length table, a count of zero, then the symbol
        // itself. The symbols below then cost no bits, apart from the extra bits of a match
        // position.
        w.put(kTBit, 0);
        w.put(kTBit, 0);
        w.put(kCBit, 0);
        w.put(kCBit, static_cast<unsigned>(cSingle));
    }
    int pUsed = huffmanLengths(pFreq, pLen, pSingle);
    std::vector<unsigned> pCode = canonicalCodes(pLen);
    if (pUsed > 1) writePtLen(w, pLen, kNP, kPBit, -1);
    else {
        // Also taken by a block without matches, where pSingle is 0.
        w.put(kPBit, 0);
        w.put(kPBit, static_cast<unsigned>(pSingle));
    }
    for (const auto& s : syms) {
        w.put(cLen[s.c], cCode[s.c]);
        if (s.c >= 256) {
            int c = pCodeOf(s.pos);
            w.put(pLen[static_cast<size_t>(c)], pCode[static_cast<size_t>(c)]);
            // The top bit of a position is implied by its code, so only the c - 1 bits below it
            // follow. For 5 (binary 101) c is 3, the mask is 3, and 01 is written.
            if (c > 1) w.put(c - 1, s.pos & (0xFFFFU >> (17 - c)));
        }
    }
}

// LZ77 with hash chains over the 8 KiB window, greedy.
std::string compressLh5(const std::string& data) {
    BitWriter w;
    std::vector<Symbol> block;
    const size_t n = data.size();
    const unsigned char* d = reinterpret_cast<const unsigned char*>(data.data());
    // Chains only reach back one window, so their links live in a ring of the window's size.
    std::vector<int> head(1 << 15, -1), prev(kDicSize, -1);
    // Covers three bytes, the shortest match. Different triples can share a value, so the search
    // compares the bytes themselves.
    auto hash = [&](size_t i) { return ((d[i] << 10) ^ (d[i + 1] << 5) ^ d[i + 2]) & 0x7FFF; };
    auto insert = [&](size_t i) {
        if (i + 2 < n) {
            unsigned h = static_cast<unsigned>(hash(i));
            // The slot taken over belonged to the position 8192 bytes earlier. A position is
            // inserted only after its own search, so a candidate exactly one window back still has
            // its link.
            prev[i & (kDicSize - 1)] = head[h];
            head[h] = static_cast<int>(i);
        }
    };
    size_t i = 0;
    size_t nextPoll = kPollEvery;
    while (i < n) {
        // One step can advance by up to 256 bytes and jump over the mark, hence the comparison
        // with >= and a next mark counted from i.
        if (i >= nextPoll) {
            pollPacking();
            nextPoll = i + kPollEvery;
        }
        int bestLen = 0;
        size_t bestDist = 0;
        if (i + 2 < n) {
            int cand = head[static_cast<unsigned>(hash(i))];
            int chain = 256;
            size_t maxLen = std::min<size_t>(kMaxMatch, n - i);
            while (cand >= 0 && chain-- > 0) {
                size_t dist = i - static_cast<size_t>(cand);
                // Must come before the link is read: beyond one window the ring slot already
                // belongs to a newer position.
                if (dist > static_cast<size_t>(kDicSize)) break;
                size_t l = 0;
                while (l < maxLen && d[static_cast<size_t>(cand) + l] == d[i + l]) ++l;
                // The chain runs from near to far, so requiring a strictly longer match keeps the
                // nearest of equal ones, whose position never needs more extra bits.
                if (static_cast<int>(l) > bestLen) {
                    bestLen = static_cast<int>(l);
                    bestDist = dist;
                    if (l == maxLen) break;
                }
                cand = prev[static_cast<size_t>(cand) & (kDicSize - 1)];
            }
        }
        if (bestLen >= kThreshold) {
            block.push_back({static_cast<std::uint16_t>(bestLen - kThreshold + 256), static_cast<std::uint16_t>(bestDist - 1)});
            // Positions inside the match are entered too, so later matches can start there.
            for (int k = 0; k < bestLen; ++k) insert(i + static_cast<size_t>(k));
            i += static_cast<size_t>(bestLen);
        } else {
            block.push_back({d[i], 0});
            insert(i);
            ++i;
        }
        // Only the code tables start anew with a block; the window and chains carry on, and
        // matches may reach into earlier blocks.
        if (block.size() == kBlockSymbols) {
            sendBlock(w, block);
            block.clear();
        }
    }
    if (!block.empty()) sendBlock(w, block);
    w.flush();
    return w.out;
}

// Low byte first, as put32 also does with its halves: 0x1234 becomes 34 12.
void put16(std::string& s, unsigned v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

}  // namespace

// Table-driven CRC-16 with the low bit first. The crc argument is the running value, so data can
// be summed in pieces by passing the previous result.
std::uint16_t crc16(const void* data, std::size_t size, std::uint16_t crc) {
    static const auto table = [] {
        std::array<std::uint16_t, 256> t{};
        for (unsigned i = 0; i < 256; ++i) {
            unsigned r = i;
            for (int k = 0; k < 8; ++k) r = (r & 1) ? (r >> 1) ^ 0xA001 : r >> 1;
            t[i] = static_cast<std::uint16_t>(r);
        }
        return t;
    }();
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) crc = static_cast<std::uint16_t>(table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8));
    return crc;
}

// Polls nest: the previous one is kept and put back by the destructor. The thread's pointer leads
// into this object, so it must be destroyed on the thread that made it, in reverse order of
// creation.
PackingPoll::PackingPoll(std::function<bool()> keepGoing) : keepGoing_(std::move(keepGoing)), previous_(t_poll) {
    t_poll = &keepGoing_;
}

PackingPoll::~PackingPoll() { t_poll = previous_; }

// Builds the whole archive in memory and opens the target only at the end, so an unreadable entry
// or a stop leaves the target untouched.
void createLzh(const std::string& archivePath, const std::vector<Entry>& entries) {
    std::string out;
    for (const auto& e : entries) {
        // Files under 1 MiB never reach the compressor's own poll, so each entry polls here as
        // well.
        pollPacking();
        std::string data, why;
        if (!shell::readWholeFile(e.sourcePath, data, &why))
            throw ArchiveError("ファイルを読めません: " + (why.empty() ? e.sourcePath : why));
        if (data.size() > 0xFFFFFFFFu) throw ArchiveError("LZH に入らない大きさです: " + e.sourcePath);
        std::string packed = data.empty() ? std::string() : compressLh5(data);
        const char* method = "-lh5-";
        // Data that does not shrink is stored as it is, so an entry never grows through packing.
        if (data.empty() || packed.size() >= data.size()) {
            packed = data;
            method = "-lh0-";
        }
        struct stat sb {};
        std::uint32_t mtime = ::stat(e.sourcePath.c_str(), &sb) == 0 ? static_cast<std::uint32_t>(sb.st_mtime) : 0;
        // The name in CP932, split into folder (0xFF-separated) and file name.
        std::string name = e.name;
        // Done before the conversion, because in CP932 the byte of a backslash can also be the
        // second half of a character.
        std::replace(name.begin(), name.end(), '\\', '/');
        std::string dir, file = name;
        if (auto slash = name.rfind('/'); slash != std::string::npos) {
            dir = name.substr(0, slash + 1);
            file = name.substr(slash + 1);
        }
        std::string dirCp = text::toCp932(dir), fileCp = text::toCp932(file);
        // The byte of '/' is never a second half in CP932, so only separators change here. For
        // a/b/c.txt the folder becomes a, FF, b, FF and the file name c.txt.
        std::replace(dirCp.begin(), dirCp.end(), '/', '\xFF');

        std::string h;
        put16(h, 0);  // total header size, set below
        h += method;
        put32(h, static_cast<std::uint32_t>(packed.size()));
        put32(h, static_cast<std::uint32_t>(data.size()));
        put32(h, mtime);
        h.push_back(0x20);
        h.push_back(2);  // level
        put16(h, crc16(data.data(), data.size()));
        h.push_back('M');
        // Extended headers: common (header CRC), file name, folder name.
        put16(h, 3 + 2);
        // The size is already in h and the type byte comes next, so the CRC starts one further on.
        size_t crcAt = h.size() + 1;
        h.push_back(0x00);
        // Stays zero until the sum is taken, since the header CRC is worked out with its own field
        // as zero.
        put16(h, 0);
        put16(h, static_cast<unsigned>(3 + fileCp.size()));
        h.push_back(0x01);
        h += fileCp;
        if (!dirCp.empty()) {
            put16(h, static_cast<unsigned>(3 + dirCp.size()));
            h.push_back(0x02);
            h += dirCp;
        }
        put16(h, 0);
        // Padding comes before the size and the CRC are set, so both include it: 256 bytes become
        // 257, with a low byte of 1.
        if ((h.size() & 0xFF) == 0) h.push_back(0);  // a size ending in 0x00 would read as the end mark
        h[0] = static_cast<char>(h.size() & 0xFF);
        h[1] = static_cast<char>((h.size() >> 8) & 0xFF);
        std::uint16_t hc = crc16(h.data(), h.size());
        h[crcAt] = static_cast<char>(hc & 0xFF);
        h[crcAt + 1] = static_cast<char>(hc >> 8);
        out += h;
        out += packed;
    }
    out.push_back(0);
    // The last chance to stop before the target file is touched.
    pollPacking();
    // The errno goes with the failure, so that a full disk is told as such.
    shell::SafeWriter w(archivePath, shell::FileAccess::OwnerOnly);  // lets go for its callers
    if (!w.write(out) || !w.commit())
        throw ArchiveError("書庫を書き込めません: " + w.errorText(), w.error() != 0 ? w.error() : EIO);
}

}  // namespace archives
