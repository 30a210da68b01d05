#include "app/line_reader.h"

#include <streambuf>

namespace app {

LineReader::Result LineReader::Next(std::string& line) {
    using Traits = std::streambuf::traits_type;
    line.clear();
    std::streambuf* buffer = in_.rdbuf();
    if (buffer == nullptr || !in_.good())
        return Result::End;
    for (;;) {
        const Traits::int_type c = buffer->sbumpc();
        if (Traits::eq_int_type(c, Traits::eof())) {
            in_.setstate(std::ios::eofbit);
            // The rest of a refused line is not a line of its own.
            if (skipping_ || line.empty())
                return Result::End;
            return Result::Line;  // a last line without a newline
        }
        if (skipping_) {
            if (Traits::to_char_type(c) == '\n')
                skipping_ = false;
            continue;
        }
        if (Traits::to_char_type(c) == '\n')
            return Result::Line;
        if (line.size() >= limit_) {
            skipping_ = true;
            line.clear();
            line.shrink_to_fit();
            return Result::TooLong;
        }
        line.push_back(Traits::to_char_type(c));
    }
}

}  // namespace app
