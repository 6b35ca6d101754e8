// Unit JwwGaibu, inside only: a line of the host's file split into fields, and the kinds of line
// the reader knows, each with its name, how its code is recognised, the field counts it takes and
// its reader, in the order the reader tries them.
#pragma once

#include "exchange/JwwGaibu.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace jwwgaibu {

// A line holds at most this many fields. Fields past the 400th, a verbatim part among them, are
// dropped, and the line is classified with the 400 fields it kept.
constexpr int32_t kMaxFields = 400;

// The fields of one line as views into it. Only a field whose verbatim part follows a dropped
// double quote in its middle ("cn" + '"' + "$name") needs its own storage.
class LineFields {
  public:
    // Blanks and tabs separate fields. A double quote is dropped and the rest of the line, as it
    // is, joins the field it stands in; an equals sign stays and the rest of the line follows it.
    void Split(std::u16string_view line);
    int32_t Count() const noexcept { return count_; }
    // Field k, or "" past the last.
    std::u16string_view operator[](int32_t k) const noexcept {
        if (k < 0 || k >= count_) return {};
        return {fields_[k].data, fields_[k].size};
    }

  private:
    // Plain pointer and length so that the array needs no initialisation per line.
    struct FieldRef {
        const char16_t* data;
        size_t size;
    };
    FieldRef fields_[kMaxFields];
    int32_t count_ = 0;
    std::u16string joined_;

    void Set(int32_t k, std::u16string_view text) noexcept {
        fields_[k] = {text.data(), text.size()};
    }
};

// How a kind of line recognises the code in its first field.
enum class CodeMatch {
    Contains,     // holds `code` anywhere
    Equals,       // is `code`
    BeginsWith,   // begins with `code`
    TextCode,     // is one of the ten text codes "ch" … "c2"
    AttributeBit, // is "z1" … "z5"
    Any,          // any code: only the field count decides
};

struct LineKind {
    const char* name; // what the line is; tests find a kind by it
    CodeMatch match;
    std::u16string_view code;
    int32_t minFields; // the field counts the kind takes, both included
    int32_t maxFields;
    void (*read)(TJGdata& d, const LineFields& f);
};

// Every kind of line in the order the reader tries them: the first that fits a line reads it,
// and a line that none fits is ignored. Where codes overlap the order decides ("lgn" before
// "lg", "cn$" before "cn"), and a line whose field count does not fit its code's kind goes on
// down the list: any other line of exactly four fields is a line entity.
std::span<const LineKind> LineKinds() noexcept;
bool Fits(const LineKind& kind, std::u16string_view code, int32_t fieldCount) noexcept;
// The kind that reads these fields, or nullptr for a line that is ignored.
const LineKind* KindOf(const LineFields& f) noexcept;
// The kind of this name, or nullptr.
const LineKind* FindLineKind(std::string_view name) noexcept;

} // namespace jwwgaibu
