// Writes a large exchange file as the host writes it for a big selection: the header lines, then
// entity lines of every kind with attribute lines between them. Used by the benchmarks only.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>

namespace bench {

// Builds a synthetic host exchange file in memory as one byte string, repeatable from a seed, and
// can write such bytes to disk. The options fix the number of entity lines, the encoding and the
// seed. Build writes the header once, then loops over slots, and the slot number alone decides
// which kind of entity comes next and when attributes precede it. The helpers all append to the
// shared out_ and draw numbers from the shared state_, so adding, dropping or reordering a draw
// changes every later number in the file. The encoding consumes no draws, so both encodings of one
// seed carry the same numbers.
struct HostFileOptions {
    int64_t entityLines = 1'000'000; // lines that add an entity or a part of one
    bool utf8Bom = false;            // UTF-8 with its mark; otherwise code page 932 as on the host
    uint64_t seed = 38;
};

class HostFileGenerator {
  public:
    explicit HostFileGenerator(const HostFileOptions& options) : options_(options) {
        // The + 1 gives seed 0 a nonzero state; from a zero state Next would return nothing but
        // zeros.
        state_ = options.seed * 0x9E3779B97F4A7C15ull + 1;
    }

    // The whole file's bytes.
    std::string Build() {
        // Only the text is reset, not state_, so a second Build on the same object continues the
        // random sequence and gives different numbers.
        out_.clear();
        // An estimate that saves regrowth, not a limit: 1,000,000 entity lines reserve 40,004,096
        // bytes.
        out_.reserve(static_cast<size_t>(options_.entityLines) * 40 + 4096);
        if (options_.utf8Bom) out_ += "\xEF\xBB\xBF";
        WriteHeader();
        int64_t written = 0;
        int64_t slot = 0;
        // A group is never cut short, so the total can pass the target: with entityLines = 9,
        // slots 0 to 7 give 8 lines and the polyline in slot 8 brings it to 13.
        while (written < options_.entityLines) {
            if (slot % 12 == 0) WriteAttributes(slot);
            written += WriteEntity(slot);
            ++slot;
        }
        // Returning a member copies it, so the text exists twice until the generator is destroyed.
        return out_;
    }

    static bool WriteFile(const std::string& path, const std::string& bytes) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) return false;
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // fclose stands first so that the file is closed even after a short write; it also reports
        // buffered bytes that could not be written out.
        return std::fclose(file) == 0 && ok;
    }

  private:
    HostFileOptions options_;
    uint64_t state_ = 0;
    std::string out_;

    // A xorshift step: each shift works on the result of the one before, so their order is part of
    // the sequence.
    uint64_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    // Gives 0 to n - 1; n must be positive, since zero would divide by zero.
    int32_t Pick(int32_t n) { return static_cast<int32_t>(Next() % static_cast<uint64_t>(n)); }

    // Coordinates as the host writes them, at most 15 significant digits: most with all of them
    // (a point found by intersection or division), some round.
    void Real(double scale) {
        // The shift keeps 53 bits, which a double holds exactly; dividing by 2^52 gives 0 up to
        // but not including 2, so the value lies from -scale to just below scale. A quotient of
        // 1.5 with scale 20000 gives 10000.
        double value = (static_cast<double>(Next() >> 11) / 4503599627370496.0 - 1.0) * scale;
        // About one value in four loses its fraction, cut toward zero. This second draw happens
        // for every number.
        if (Pick(4) == 0) value = static_cast<double>(static_cast<int64_t>(value));
        char buffer[40];
        auto result =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
        // to_chars writes no terminating null, so the end pointer marks the length.
        out_.append(buffer, result.ptr);
    }
    void Int(int64_t value) {
        char buffer[24];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out_.append(buffer, result.ptr);
    }
    // The space goes before each number, so the list can directly follow a code such as "ci" or a
    // first number.
    void Reals(int count, double scale) {
        for (int i = 0; i < count; ++i) {
            out_ += ' ';
            Real(scale);
        }
    }
    void End() { out_ += "\r\n"; }
    // A line entity has no code: its first field is already the first number.
    void LineNumbers() {
        Real(20000.0);
        Reals(3, 20000.0);
    }

    // A Japanese word in the file's encoding.
    void Word(int32_t index) {
        struct Pair {
            const char* utf8;
            const char* cp932;
        };
        static const Pair words[] = {
            {"寸法", "\x90\xA1\x96\x40"}, {"通り芯", "\x92\xCA\x82\xE8\x90\x63"},
            {"壁芯", "\x95\xC7\x90\x63"}, {"柱", "\x92\x8C"},
            {"階段", "\x8A\x4B\x92\x69"}, {"窓", "\x91\x8B"},
            {"扉", "\x94\xE0"},           {"平面図", "\x95\xBD\x96\xCA\x90\x7D"},
        };
        // The table must keep eight entries to match this modulo, and index must not be negative.
        const Pair& word = words[index % 8];
        out_ += options_.utf8Bom ? word.utf8 : word.cp932;
    }

    void WriteHeader() {
        out_ += "file=C:\\jww\\Drawings\\sample plan ";
        Word(7);
        out_ += ".jww";
        End();
        out_ += "hk 0";
        End();
        out_ += "hs";
        for (int i = 0; i < 16; ++i) out_ += i < 4 ? " 100" : " 50";
        End();
        out_ += "hzs 420 297";
        End();
        const char* sizes[] = {"hcw", "hch"};
        for (const char* code : sizes) {
            out_ += code;
            for (int i = 1; i <= 10; ++i) {
                out_ += ' ';
                // Writes 2 to 11.
                Int(i + 1);
            }
            End();
        }
        out_ += "hcd 0 0 0 0 0 0 0.5 0.5 1 1";
        End();
        out_ += "hcc 1 2 3 4 5 6 7 8 9 1";
        End();
        out_ += "hn -5000 -5000 5000 5000";
        End();
        out_ += "hp1 1250.5 -300.25";
        End();
        out_ += "hp2ln 1000 0";
        End();
        out_ += "lgn0 ";
        Word(7);
        End();
        out_ += "lg0 2";
        End();
        out_ += "ly0 2";
        End();
        out_ += "lc1";
        End();
        out_ += "lt1";
        End();
        out_ += "lw0";
        End();
        out_ += "cn$";
        out_ += options_.utf8Bom ? "ＭＳ ゴシック"
                                 : "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";
        End();
        out_ += "cn3";
        End();
    }

    // The attributes in force change often in a real selection.
    void WriteAttributes(int64_t slot) {
        static const char hex[] = "0123456789abcdef";
        out_ += "lg";
        out_ += hex[Pick(16)];
        End();
        out_ += "ly";
        out_ += hex[Pick(16)];
        out_ += " 2";
        End();
        out_ += "lc";
        Int(1 + Pick(9));
        End();
        out_ += "lt";
        Int(1 + Pick(9));
        End();
        // Calls come at multiples of 12, so every third one, starting with slot 0, adds these
        // further lines.
        if (slot % 36 == 0) {
            out_ += "cn";
            Int(Pick(11));
            if (Pick(3) == 0) out_ += " 2.5 2.5 0.5 3";
            End();
            out_ += "cc";
            Int(Pick(9));
            End();
            out_ += "z2";
            End();
            out_ += "hhp1";
            End();
        }
    }

    // One entity (or a short group: a polyline, a dimension); returns its entity lines.
    int64_t WriteEntity(int64_t slot) {
        // A full cycle of 20 slots yields 26 entity lines, because slot 8 counts five and slot 15
        // counts three. The return values must match what is written, as Build stops by them.
        switch (slot % 20) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
            LineNumbers();
            End();
            return 1;
        case 8: {
            out_ += "pl";
            End();
            for (int i = 0; i < 5; ++i) {
                LineNumbers();
                End();
            }
            out_ += "#";
            End();
            // The opening "pl" and the closing "#" are not counted.
            return 5;
        }
        case 9:
        case 10:
            out_ += "ch";
            Reals(2, 20000.0);
            // The quote is left open; the text runs to the end of the line.
            out_ += " 10 0 \"";
            Word(Pick(8));
            out_ += " W=";
            Int(Pick(3000));
            End();
            return 1;
        case 11:
            out_ += "ci";
            Reals(3, 5000.0);
            End();
            return 1;
        case 12:
            out_ += "ci";
            Reals(3, 5000.0);
            out_ += " 0 90 1 0";
            End();
            return 1;
        case 13:
            out_ += "pt";
            Reals(2, 20000.0);
            End();
            return 1;
        case 14:
            out_ += "pt";
            Reals(2, 20000.0);
            out_ += " 1 45 3";
            End();
            return 1;
        case 15: {
            out_ += "msg";
            End();
            LineNumbers();
            End();
            out_ += "cs";
            Reals(2, 20000.0);
            out_ += " 0 10 \"";
            Int(Pick(100000));
            End();
            // Here the "msg" line counts too, along with the line and the text.
            return 3;
        }
        case 16:
            out_ += "sl";
            Reals(8, 20000.0);
            End();
            return 1;
        case 17:
            out_ += "sl";
            Reals(6, 20000.0);
            End();
            return 1;
        case 18:
            out_ += "sc";
            Reals(3, 5000.0);
            out_ += " 1 0 0 360 0";
            End();
            return 1;
        // Reached only for remainder 19.
        default:
            out_ += "BL";
            Reals(2, 20000.0);
            out_ += " ";
            Word(Pick(8));
            End();
            return 1;
        }
    }
};

// The whole file for the given options.
inline std::string MakeHostFile(const HostFileOptions& options) {
    return HostFileGenerator(options).Build();
}

} // namespace bench
