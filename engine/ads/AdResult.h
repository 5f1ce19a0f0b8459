#pragma once

#include <string_view>

namespace dash {

/// How a shown advertisement ended.
enum class AdResult { Failed, Skipped, Finished };

/// The result as the trace and the logs spell it.
constexpr std::string_view adResultName(AdResult result) {
    switch (result) {
        case AdResult::Failed:
            return "Failed";
        case AdResult::Skipped:
            return "Skipped";
        case AdResult::Finished:
            return "Finished";
    }
    return "Failed";
}

}  // namespace dash
