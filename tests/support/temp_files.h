// Files for tests that write: a fresh directory per test, removed with
// everything in it, and files read back whole, byte for byte.
#ifndef DBFMT_TESTS_TEMP_FILES_H
#define DBFMT_TESTS_TEMP_FILES_H

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <system_error>

namespace dbfmt_test {

class TempDir {
public:
    // Test processes run side by side, so the name is random and a name
    // that exists already is never reused.
    TempDir() {
        std::mt19937_64 names(
            std::random_device{}() ^
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        do {
            path_ = base / ("dbfmt-test-" + std::to_string(names()));
        } while (!std::filesystem::create_directory(path_));
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // A path in the directory, as the narrow string the writers take.
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
    // The stream's buffer copied whole: quicker than a character at a time,
    // which counts under valgrind.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline bool Exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

}  // namespace dbfmt_test

#endif  // DBFMT_TESTS_TEMP_FILES_H
