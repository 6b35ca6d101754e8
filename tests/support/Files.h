// Files for tests, fuzz targets and benchmarks: a temporary tool folder, whole files as bytes,
// and lines encoded the way the host and the settings file have them.
#pragma once

#include "platform/TextFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with everything in it.
class ToolFolder {
  public:
    ToolFolder() {
        std::random_device random;
        path = std::filesystem::temp_directory_path() /
               ("kz38-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path);
    }
    ~ToolFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ToolFolder(const ToolFolder&) = delete;
    ToolFolder& operator=(const ToolFolder&) = delete;

    // With a trailing separator, as ExeDir holds it.
    std::u16string Dir() const { return (path / "").u16string(); }
    std::filesystem::path File(const char* name) const { return path / name; }

    std::filesystem::path path;
};

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The whole file; "" when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lines written the way the settings file is: UTF-8 with its mark, every line ending in CR LF.
inline std::string SettingsBytes(const std::vector<std::u16string>& lines) {
    return platform::EncodeTextLines(lines, true);
}

// A host file in code page 932 as Jw_cad writes it.
inline std::string HostBytes(const std::vector<std::u16string>& lines) {
    return platform::EncodeTextLines(lines, false);
}

inline std::vector<std::u16string> FileLines(const std::filesystem::path& file) {
    std::vector<std::u16string> lines;
    platform::TextEncoding encoding;
    platform::ReadTextLines(file.u16string(), lines, encoding);
    return lines;
}

} // namespace testsupport
