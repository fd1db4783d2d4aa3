// SHA-256 of bytes and of files: what a replacement reads back its new files by (a copy: the source's
// bytes themselves), and what a backup set's list names its pieces by.
//
//   shell::Digest d; d.add(bytes); d.add(more); std::string hex = d.hex();   // 64 lowercase digits
//   auto sum = shell::fileDigest(path, /*fromDisk=*/true);                   // nullopt: unreadable
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

class Digest {
public:
    Digest();
    ~Digest();
    Digest(Digest&&) noexcept;
    Digest& operator=(Digest&&) noexcept;
    void add(const void* data, std::size_t size);
    void add(std::string_view bytes) { add(bytes.data(), bytes.size()); }
    // The digest of what was added so far, as 64 lowercase hexadecimal digits.
    std::string hex() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

struct FileDigest {
    std::uint64_t size = 0;
    std::string hex;
};

// The size and digest of a regular file (never read through another user's link). `fromDisk`: the
// file's cached pages are dropped first, so that what is read is what the disk holds. nullopt with
// errno set when it cannot be read.
std::optional<FileDigest> fileDigest(const std::string& path, bool fromDisk = false);

// Whether the regular file `path` holds the very bytes of `source` (neither read through another
// user's link). `fromDisk`: `path`'s cached pages are dropped first, so that what is compared is
// what the disk holds. nullopt with errno set when either cannot be read.
std::optional<bool> sameBytes(const std::string& path, const std::string& source, bool fromDisk = false);

}  // namespace shell
