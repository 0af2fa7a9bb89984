/*
 * Gives the tests raw access to files: readBytes loads a whole file, Bytes picks numbers and text
 * out of it at given offsets, and TempFolder provides a place to write that vanishes with the
 * object.
 */
#pragma once

// Reading files back in the tests, byte by byte, without the graphics layer's own code.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace kx::gfx::test {

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Holds a reference, so the vector must outlive it. The number readers go through at(), so an
// offset past the end throws std::out_of_range and fails the test.
struct Bytes {
    const std::vector<std::uint8_t>& data;
    bool bigEndian = false;

    std::uint8_t u8(std::size_t at) const { return data.at(at); }
    std::uint16_t u16(std::size_t at) const {
        // The bytes 01 02 give 0x0102 in big-endian order and 0x0201 otherwise.
        return bigEndian ? static_cast<std::uint16_t>(data.at(at) << 8 | data.at(at + 1))
                         : static_cast<std::uint16_t>(data.at(at) | data.at(at + 1) << 8);
    }
    std::uint32_t u32(std::size_t at) const {
        return bigEndian ? (std::uint32_t{u16(at)} << 16 | u16(at + 2)) : (u16(at) | std::uint32_t{u16(at + 2)} << 16);
    }
    std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
    std::int16_t i16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
    std::string text(std::size_t at, std::size_t n) const {
        return std::string(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + n));
    }
};

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp writes the chosen name over the six X's, so it needs a writable string, which
        // afterwards holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "kx-gfx-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        // With an error code remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the folder while the other object still used it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // Counts direct entries only, so a subfolder is one however much it holds.
    std::size_t entryCount() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(path_), {}));
    }

private:
    std::filesystem::path path_;
};

}  // namespace kx::gfx::test
