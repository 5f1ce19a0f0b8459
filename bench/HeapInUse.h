#pragma once

#include <malloc.h>

namespace dash::bench {

/// Bytes the program holds on the heap now, in KiB (not the process's peak, which an earlier benchmark
/// in the same run may have set).
inline double heapInUseKiB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / 1024.0;
}

}  // namespace dash::bench
