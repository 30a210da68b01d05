// Console input lines: a line past the limit is refused at once and the rest of it is read
// past without being kept, so an input with no end of line cannot grow the game's memory.
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

#include "app/line_reader.h"

namespace {

using Result = app::LineReader::Result;

struct Read {
    Result result;
    std::string line;
    bool operator==(const Read&) const = default;
};

std::vector<Read> ReadAll(const std::string& input, std::size_t limit) {
    std::istringstream in(input);
    app::LineReader reader(in, limit);
    std::vector<Read> out;
    std::string line;
    for (Result r; (r = reader.Next(line)) != Result::End;)
        out.push_back({r, line});
    return out;
}

TEST(LineReader, RefusesLongLinesAndKeepsTheOthers) {
    struct Case {
        std::string input;
        std::vector<Read> expected;
        const char* reason;
    } cases[] = {
        {"ab\ncd\n", {{Result::Line, "ab"}, {Result::Line, "cd"}}, "plain lines"},
        {"abcd\n", {{Result::Line, "abcd"}}, "exactly the limit is a line"},
        {"abcde\nxy\n", {{Result::TooLong, ""}, {Result::Line, "xy"}}, "one byte over"},
        {"abcdefghij", {{Result::TooLong, ""}}, "the rest of a refused line is no line"},
        {"abcdefghij\n\nq",
         {{Result::TooLong, ""}, {Result::Line, ""}, {Result::Line, "q"}},
         "after the refused line, lines again (the blank one too)"},
        {"ab", {{Result::Line, "ab"}}, "a last line without a newline"},
        {"ab\r\n", {{Result::Line, "ab\r"}}, "CR is left for the console to strip"},
        {std::string("a\0b\n", 4), {{Result::Line, std::string("a\0b", 3)}}, "NUL bytes kept"},
        {"", {}, "no input"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAll(c.input, 4), c.expected) << c.reason;
}

// A stream that never ends and counts the bytes it handed out: a line with no end.
class EndlessZeros : public std::streambuf {
  public:
    std::size_t handedOut = 0;

  protected:
    int_type underflow() override {
        setg(chunk_, chunk_, chunk_ + sizeof chunk_);
        handedOut += sizeof chunk_;
        return traits_type::to_int_type(chunk_[0]);
    }

  private:
    char chunk_[4096] = {};
};

TEST(LineReader, AnEndlessLineIsAnsweredAtOnceAndNeverStored) {
    EndlessZeros zeros;
    std::istream in(&zeros);
    app::LineReader reader(in, 1000);
    std::string line;
    EXPECT_EQ(reader.Next(line), Result::TooLong);
    EXPECT_LE(zeros.handedOut, 8192u) << "answered as soon as the limit was passed";
    EXPECT_LE(line.capacity(), 1000u + 64u);
}

}  // namespace
