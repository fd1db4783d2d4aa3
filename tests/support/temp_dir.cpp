/*
 * Gives each test its own folder under the system's temporary directory, and reads, writes and
 * damages files as raw bytes. The folder lives exactly as long as its TempDir object. The file
 * functions throw on failure, so a broken fixture stops the test there.
 */
#include "support/temp_dir.h"

#include <fstream>
#include <random>
#include <stdexcept>

#include "platform/shell/safe_file.h"

namespace testing_support {

namespace {
// A test makes its folders and files as the program it stands for does: writable by its user
// alone, whatever the umask the suite runs under (000, 022 and 077 alike).
const bool g_asTheProgram = (shell::keepOthersFromWriting(), true);
}  // namespace

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int i = 0; i < 100; ++i) {
        auto candidate = base / ("merovin-test-" + std::to_string(rd()));
        // False means the name is already taken, so another number is tried; other errors throw at
        // once.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form does not throw for a file system error, which in a destructor would end
    // the program.
    std::filesystem::remove_all(path_, ec);
}

void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void damageFile(const std::filesystem::path& p) {
    std::string bytes = readFile(p);
    if (bytes.size() < 300) throw std::runtime_error("too short to damage " + p.string());
    // A fixed pattern, so each run damages alike: byte 100 becomes 791900 & 0xFF = 92.
    for (std::size_t i = 100; i < 300; ++i) bytes[i] = static_cast<char>((i * 7919) & 0xFF);
    writeFile(p, bytes);
}

}  // namespace testing_support
