#pragma once
// What a fuzz target asserts about the reader it drives: a broken promise stops
// the run like a crash, so the fuzzer keeps the input that broke it.
#include <cstdio>
#include <cstdlib>

#define NV_FUZZ_CHECK(condition)                                                         \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                \
        }                                                                                \
    } while (false)
