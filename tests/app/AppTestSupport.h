// Shared helpers of the app tests: a temporary tool folder, byte files, and the comparison of
// command lines with numbers to 1e-9 and texts exactly.
#pragma once

#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it.
class ToolFolder {
  public:
    ToolFolder() {
        std::random_device random;
        path = std::filesystem::temp_directory_path() /
               ("kz38-app-" + std::to_string(random()) + std::to_string(random()));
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

inline bool ParseNumber(const std::string& token, double& value) {
    if (token.empty()) return false;
    try {
        size_t used = 0;
        value = std::stod(token, &used);
        return used == token.size();
    } catch (...) {
        return false;
    }
}

// Two command lines agree: the same fields, numbers within 1e-9 (the last digits of a value
// like 10·cos 90° carry no meaning), everything else and the text after a quote exactly.
inline ::testing::AssertionResult SameCommandLine(const std::u16string& actual,
                                                  const std::u16string& expected) {
    const std::string a = platform::Utf16ToUtf8(actual), e = platform::Utf16ToUtf8(expected);
    auto split = [](const std::string& line, std::vector<std::string>& fields, std::string& rest) {
        const size_t quote = line.find('"');
        const std::string head = line.substr(0, quote);
        rest = quote == std::string::npos ? std::string() : line.substr(quote);
        size_t start = 0;
        while (start <= head.size()) {
            const size_t blank = head.find(' ', start);
            const size_t end = blank == std::string::npos ? head.size() : blank;
            fields.push_back(head.substr(start, end - start));
            if (blank == std::string::npos) break;
            start = blank + 1;
        }
    };
    std::vector<std::string> af, ef;
    std::string ar, er;
    split(a, af, ar);
    split(e, ef, er);
    bool same = af.size() == ef.size() && ar == er;
    for (size_t i = 0; same && i < af.size(); ++i) {
        double x = 0, y = 0;
        if (ParseNumber(af[i], x) && ParseNumber(ef[i], y))
            same = std::abs(x - y) <= 1e-9;
        else
            same = af[i] == ef[i];
    }
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got \"" << a << "\", expected \"" << e << "\"";
}

inline void ExpectCommandLines(const std::vector<std::u16string>& actual,
                               const std::vector<std::u16string>& expected) {
    std::string all;
    for (const auto& line : actual) all += "  " + platform::Utf16ToUtf8(line) + "\n";
    SCOPED_TRACE("lines sent:\n" + all);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_TRUE(SameCommandLine(actual[i], expected[i])) << "line " << i;
}
