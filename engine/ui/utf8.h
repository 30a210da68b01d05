#pragma once
// UTF-8 decoding and encoding for text typed by the player and shown by the UI. Strict
// decoding: overlong forms, surrogates (U+D800..U+DFFF), values above U+10FFFF, stray
// continuation bytes and truncated sequences are all invalid. Nothing here crashes on
// any bytes; invalid sequences are reported (DecodeFirst) or skipped (the rest).

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

inline constexpr char32_t kMaxCodePoint = 0x10FFFF;

// Whether `c` can be encoded: at most U+10FFFF and not a surrogate.
constexpr bool IsScalarValue(char32_t c) {
    return c <= kMaxCodePoint && (c < 0xD800 || c > 0xDFFF);
}

// The first sequence of some bytes.
struct DecodeStep {
    char32_t codePoint = 0;  // the decoded code point; 0 when !valid
    std::size_t length = 0;  // bytes used when valid; bytes to skip when not (1..3)
    bool valid = false;
};

// Decodes the sequence at the start of `bytes` (not empty, asserted). An invalid sequence
// is skipped as its longest prefix that could start a valid one (at least one byte), so
// the next lead byte after it is decoded afresh.
DecodeStep DecodeFirst(std::string_view bytes);

// Appends the encoding of `c` (a scalar value, asserted) to `out`.
void Append(std::string& out, char32_t c);
std::string Encode(char32_t c);

// The code points of `bytes`, invalid sequences skipped.
std::u32string Decode(std::string_view bytes);
bool IsValid(std::string_view bytes);
// Number of valid sequences in `bytes` (invalid ones are not counted).
std::size_t CountCodePoints(std::string_view bytes);
// The start of `bytes` holding at most `limit` sequences (valid or not, each counted as
// one), never cutting one in half: for showing a text in a field of a fixed length.
std::string_view Prefix(std::string_view bytes, std::size_t limit);
// Removes the last code point of valid UTF-8 text; false when `text` is empty.
bool PopBack(std::string& text);

}  // namespace engine::utf8
