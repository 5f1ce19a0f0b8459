#pragma once

#include <cstdio>
#include <cstdlib>

/// Stops on a programming fault, printing the fix that the message names.
#define DASH_ASSERT(condition, message)                                                               \
    do {                                                                                              \
        if (!(condition)) {                                                                           \
            std::fprintf(stderr, "%s:%d: assertion failed: %s: %s\n", __FILE__, __LINE__, #condition, \
                         message);                                                                    \
            std::abort();                                                                             \
        }                                                                                             \
    } while (false)

/// A fault that a release build lives through (it logs and goes on, as a player's game must) but that
/// stops a debug build, so that the test runs find it: the message names the fix.
#ifdef NDEBUG
#define DASH_DEBUG_ASSERT(condition, message) \
    do {                                      \
        (void)sizeof(condition);              \
    } while (false)
#else
#define DASH_DEBUG_ASSERT(condition, message) DASH_ASSERT(condition, message)
#endif
