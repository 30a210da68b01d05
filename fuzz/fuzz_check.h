#pragma once
// What a fuzz target does when the game breaks a promise: names the promise on standard
// error and aborts, which libFuzzer (and the corpus replay test) report as a crash with
// the input that caused it.

#include <cstdio>
#include <cstdlib>

namespace spoton_fuzz {

inline void Check(bool held, const char* promise) {
    if (held)
        return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

}  // namespace spoton_fuzz
