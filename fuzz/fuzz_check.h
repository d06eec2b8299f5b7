#pragma once
// A property a fuzz target checks on every input: when it fails, the input
// is a finding, so the process stops as a crash would (the fuzzer saves the
// input; the replay run fails).
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)
