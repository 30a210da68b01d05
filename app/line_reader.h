#pragma once
// Reads console input one line at a time without ever holding more than one line's worth
// of bytes: an input with no end of line (a script that is really /dev/zero, a stuck
// pipe) costs at most the limit in memory, however long it runs.

#include <cstddef>
#include <istream>
#include <string>

namespace app {

class LineReader {
  public:
    enum class Result {
        Line,     // `line` holds the next line (its newline removed)
        TooLong,  // the next line passed the limit: refuse it; the rest of it is skipped
        End,      // no more input
    };

    // `limit`: most bytes a line may have, its newline not counted.
    LineReader(std::istream& in, std::size_t limit) : in_(in), limit_(limit) {}

    // The next line. A line longer than the limit is reported as TooLong as soon as the
    // limit is passed (so a line with no end gets its answer at once); its remaining bytes,
    // up to and including the newline, are thrown away by the following calls as they are
    // read, never stored.
    Result Next(std::string& line);

  private:
    std::istream& in_;
    std::size_t limit_;
    bool skipping_ = false;  // inside the rest of a line that was refused
};

}  // namespace app
