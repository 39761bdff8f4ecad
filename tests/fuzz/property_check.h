#pragma once

#include <cstdio>
#include <cstdlib>

// Ends the fuzzing run, naming the property, when `condition` does not hold: libFuzzer keeps the
// input that broke it.
inline void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
  }
}
