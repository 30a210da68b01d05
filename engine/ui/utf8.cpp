/*
 * Turns bytes into code points and back. DecodeFirst alone judges whether a sequence is valid;
 * Decode, IsValid, CountCodePoints and Prefix loop over it, moving on by the length it reports,
 * and differ in how they treat an invalid step. Those loops end because that length is at least 1.
 * Append is the encoding side, while PopBack works from the end by byte pattern, without decoding.
 */
#include "engine/ui/utf8.h"

#include "engine/core/assert.h"

namespace engine::utf8 {
namespace {

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

}  // namespace

DecodeStep DecodeFirst(std::string_view bytes) {
    SPOTON_ASSERT(!bytes.empty(), "decoded an empty byte string");
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80)
        return {lead, 1, true};

    // Sequence length and the allowed range of the second byte, which rules out overlong
    // forms (E0, F0), surrogates (ED) and values above U+10FFFF (F4) in one check.
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return {0, 1, false};  // continuation byte, C0/C1 (overlong) or F5..FF
    }

    for (std::size_t i = 1; i < length; ++i) {
        if (i >= bytes.size())
            return {0, i, false};  // truncated
        const auto b = static_cast<unsigned char>(bytes[i]);
        const bool ok = i == 1 ? (b >= low && b <= high) : IsContinuation(b);
        // The byte that failed is left out of the skipped length, so it is decoded next as a
        // possible lead: E2 41 gives an invalid step of length 1, then 'A'.
        if (!ok)
            return {0, i, false};
        // Each continuation byte adds six low bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (b & 0x3F);
    }
    return {value, length, true};
}

void Append(std::string& out, char32_t c) {
    SPOTON_ASSERT(IsScalarValue(c), "encoded a surrogate or a value above U+10FFFF");
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // The lead byte takes the bits left above the six-bit groups: U+00E9 becomes C3 A9.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Encode(char32_t c) {
    std::string out;
    Append(out, c);
    return out;
}

std::u32string Decode(std::string_view bytes) {
    std::u32string out;
    while (!bytes.empty()) {
        const DecodeStep step = DecodeFirst(bytes);
        if (step.valid)
            out.push_back(step.codePoint);
        bytes.remove_prefix(step.length);
    }
    return out;
}

bool IsValid(std::string_view bytes) {
    while (!bytes.empty()) {
        // Stops at the first invalid sequence; empty input counts as valid.
        const DecodeStep step = DecodeFirst(bytes);
        if (!step.valid)
            return false;
        bytes.remove_prefix(step.length);
    }
    return true;
}

std::size_t CountCodePoints(std::string_view bytes) {
    std::size_t count = 0;
    while (!bytes.empty()) {
        const DecodeStep step = DecodeFirst(bytes);
        if (step.valid)
            ++count;
        bytes.remove_prefix(step.length);
    }
    return count;
}

bool PopBack(std::string& text) {
    if (text.empty())
        return false;
    std::size_t start = text.size() - 1;
    // A code point is at most four bytes: never step back past three continuations.
    while (start > 0 && text.size() - start < 4 &&
           IsContinuation(static_cast<unsigned char>(text[start])))
        --start;
    // The byte at start goes too, so a non-empty text loses one to four bytes: 61 C3 A9 is cut
    // back to 61.
    text.resize(start);
    return true;
}

std::string_view Prefix(std::string_view bytes, std::size_t limit) {
    std::size_t used = 0;
    for (std::size_t n = 0; n < limit && used < bytes.size(); ++n)
        used += DecodeFirst(bytes.substr(used)).length;
    // A truncated sequence reports only the bytes present, so used cannot pass the end. The result
    // views the caller's bytes and must not outlive them.
    return bytes.substr(0, used);
}

}  // namespace engine::utf8
