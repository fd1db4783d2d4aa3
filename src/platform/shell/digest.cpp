/*
 * Computes SHA-256 through OpenSSL and compares files byte for byte. Digest holds a running hash
 * that fileDigest feeds block by block, while sameBytes reads two files in step without hashing.
 * Both can first steer a descriptor past the page cache, and both carry the errno of a failed read
 * over the closing of the files.
 */
#include "platform/shell/digest.h"

#include "platform/shell/read_file.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace shell {

struct Digest::State {
    EVP_MD_CTX* ctx = nullptr;
    ~State() { EVP_MD_CTX_free(ctx); }
};

Digest::Digest() : state_(std::make_unique<State>()) {
    state_->ctx = EVP_MD_CTX_new();
    // If this throws, the already built state_ is destroyed with its context; EVP_MD_CTX_free
    // accepts null.
    if (!state_->ctx || EVP_DigestInit_ex(state_->ctx, EVP_sha256(), nullptr) != 1) throw std::bad_alloc();
}

// Defaulted here because unique_ptr needs the complete State to delete it. A moved-from Digest has
// no state left and may only be destroyed or assigned to.
Digest::~Digest() = default;
Digest::Digest(Digest&&) noexcept = default;
Digest& Digest::operator=(Digest&&) noexcept = default;

void Digest::add(const void* data, std::size_t size) {
    if (size > 0) EVP_DigestUpdate(state_->ctx, data, size);
}

std::string Digest::hex() const {
    // Finalising ends a context, so it is done on a copy and add() can go on afterwards. If a step
    // fails, n is 0 and the text comes back empty.
    EVP_MD_CTX* copy = EVP_MD_CTX_new();
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (!copy || EVP_MD_CTX_copy_ex(copy, state_->ctx) != 1 || EVP_DigestFinal_ex(copy, out, &n) != 1) n = 0;
    EVP_MD_CTX_free(copy);
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < n; ++i) {
        // High half first: the byte 0xA7 becomes "a7".
        text += digits[out[i] >> 4];
        text += digits[out[i] & 15];
    }
    return text;
}

namespace {

// A block of reads that may bypass the cache (aligned as such reads need it).
struct Block {
    static constexpr std::size_t kSize = 1 << 20;
    // aligned_alloc wants a size that is a multiple of the alignment; 1 << 20 is 256 times 4096.
    Block() : data(static_cast<char*>(std::aligned_alloc(4096, kSize))) {
        if (!data) throw std::bad_alloc();
    }
    ~Block() { std::free(data); }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    char* data;
};

// From now on what is read from `fd` comes from the disk: its written pages flushed, then read past
// the cache (or, where the disk cannot be read so, the cached pages dropped first).
void readFromDisk(int fd) {
    ::fdatasync(fd);
    // F_SETFL replaces the status flags, so the present ones are fetched and kept.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_DIRECT) == 0) return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
}

// Up to `size` bytes, fewer only at the end of the file; -1 with errno on a failure.
ssize_t readFull(int fd, char* into, std::size_t size) {
    // One read may return less than asked for; sameBytes compares the counts of two files, so it
    // needs full blocks.
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, into + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

}  // namespace

std::optional<bool> sameBytes(const std::string& path, const std::string& source, bool fromDisk) {
    const int a = openToRead(path);
    if (a < 0) return std::nullopt;
    const int b = openToRead(source);
    if (b < 0) {
        const int err = errno;
        closeReadFile(a);
        errno = err;
        return std::nullopt;
    }
    if (fromDisk) readFromDisk(a);
    Block x, y;
    std::optional<bool> same = true;
    for (;;) {
        const ssize_t n = readFull(a, x.data, Block::kSize);
        // After a failure on the first file the second is not read, which leaves errno as the
        // first set it.
        const ssize_t m = n < 0 ? 0 : readFull(b, y.data, Block::kSize);
        if (n < 0 || m < 0) {
            same = std::nullopt;
            break;
        }
        // The counts are compared first, so memcmp sees only equal lengths. A file of 1,500,000
        // bytes against its own first 1,048,576 matches in the first block, then differs with
        // 451,424 against 0.
        if (n != m || std::memcmp(x.data, y.data, static_cast<std::size_t>(n)) != 0) {
            same = false;
            break;
        }
        // Both counts are equal here, so both files ended together.
        if (n == 0) break;
    }
    const int err = errno;
    closeReadFile(a);
    closeReadFile(b);
    errno = err;
    return same;
}

std::optional<FileDigest> fileDigest(const std::string& path, bool fromDisk) {
    const int fd = openToRead(path);
    if (fd < 0) return std::nullopt;
    if (fromDisk) readFromDisk(fd);
    Digest d;
    FileDigest out;
    Block block;
    for (;;) {
        // Short reads need no refilling: the digest does not depend on how the bytes are divided.
        const ssize_t n = ::read(fd, block.data, Block::kSize);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            closeReadFile(fd);
            errno = err;
            return std::nullopt;
        }
        if (n == 0) break;
        d.add(block.data, static_cast<std::size_t>(n));
        // Counted from what was read, so size and digest describe the same bytes.
        out.size += static_cast<std::uint64_t>(n);
    }
    closeReadFile(fd);
    out.hex = d.hex();
    return out;
}

}  // namespace shell
