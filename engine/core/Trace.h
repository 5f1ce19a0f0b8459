#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace dash {

/// One value of a trace event; floats keep their own kind so they print as the shortest text.
using TraceValue = std::variant<std::string, std::int64_t, float, double, bool>;

/// One named value of a trace event.
struct TraceField {
    std::string_view key;
    TraceValue value;
};

/// Receives what happens in the world, one event at a time, as it happens.
class EventSink {
public:
    virtual ~EventSink() = default;
    /// Called once per event; the world adds nothing, the sink knows time, frame and scene.
    virtual void event(std::string_view name, std::initializer_list<TraceField> fields) = 0;
};

}  // namespace dash
