#pragma once

#include <cstdio>
#include <cstdlib>
#include <exception>

// A broken invariant is a finding: it aborts, so the fuzzer keeps the input and the
// replay suite fails loudly.
inline void Require(bool Holds, const char* What) {
    if (!Holds) {
        std::fprintf(stderr, "Invariant broken: %s\n", What);
        std::abort();
    }
}

// The decoders report bad data by exceptions their callers catch; only a crash or a
// broken invariant is a finding. Gives the body's result, 0 when it threw.
template <typename TBody> int Guarded(TBody Body) {
    try {
        return Body();
    } catch (const std::exception&) {
        return 0;
    }
}
