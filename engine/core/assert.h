#pragma once
// Programmer-error checks. SPOTON_ASSERT stays on in every build type: a broken invariant
// in a game is cheaper to catch loudly in a test than to debug from a player's report.
// Soft failures across module borders (store, ads, data files) never use it: they log and
// carry on (see log.h).

#include <cstdio>
#include <cstdlib>

namespace engine::detail {
[[noreturn]] inline void AssertFailed(const char* cond, const char* msg, const char* file,
                                      int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s — %s\n", file, line, cond, msg);
    std::fflush(stderr);
    std::abort();
}
}  // namespace engine::detail

#define SPOTON_ASSERT(cond, msg)                                            \
    do {                                                                    \
        if (!(cond))                                                        \
            ::engine::detail::AssertFailed(#cond, msg, __FILE__, __LINE__); \
    } while (false)
