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
