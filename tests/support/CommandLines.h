// Command lines compared as the host reads them: numbers to 1e-9, texts exactly.
#pragma once

#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// Checks command lines against expected ones, in order. ExpectCommandLines pairs the two lists,
// and SameCommandLine cuts each pair into fields and asks ParseNumber which of them to compare by
// value. A token is a number only if std::stod uses all of it, so "12a" and the overflowing
// "1e999" are compared as text.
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
        // The bound includes head.size() so that a blank at the end yields a last empty field: the
        // head "a " gives "a" and "". Doubled blanks give empty fields too, so spacing counts.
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
    // Equal field counts, checked first, keep ef[i] in range.
    for (size_t i = 0; same && i < af.size(); ++i) {
        double x = 0, y = 0;
        // Both must parse: "1" agrees with "1.0", but "1" against "x" is compared as text.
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
    // Ends this function on a count mismatch, before the loop could index past expected.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_TRUE(SameCommandLine(actual[i], expected[i])) << "line " << i;
}
