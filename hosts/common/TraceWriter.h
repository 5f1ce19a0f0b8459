#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Trace.h"

namespace dash {

class World;

/// The event trace: one JSON object per line with `t`, `frame`, `scene` and `event`, then the
/// event's fields, written and flushed as the event happens. Counts every event, written or not.
class TraceWriter final : public EventSink {
public:
    /// A trace to `path` ("-": standard output; empty: counted only). nullptr and `error` when it cannot be
    /// written.
    static std::unique_ptr<TraceWriter> open(const World& world, const std::string& path, std::string& error);
    ~TraceWriter() override;
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    void event(std::string_view name, std::initializer_list<TraceField> fields) override;
    /// The closing line: frames, game and real seconds, the final scene and the count of each event kind.
    void summary(std::initializer_list<TraceField> extra = {});
    /// How many events of each kind have happened.
    const std::map<std::string, std::int64_t, std::less<>>& counts() const { return counts_; }
    /// Empty while every line was written; else why the trace is incomplete.
    const std::string& failure() const { return failure_; }

private:
    TraceWriter(const World& world, std::FILE* file, bool owned, std::string path);
    std::string head(std::string_view name) const;
    void write(std::string line);

    const World& world_;
    std::FILE* file_;
    bool owned_;
    std::string path_;
    std::map<std::string, std::int64_t, std::less<>> counts_;
    std::string failure_;
};

/// `text` as a JSON string, quotes included (bytes that are not UTF-8 become U+FFFD).
std::string jsonString(std::string_view text);
/// A trace value as JSON: floats as their shortest round-trip text, non-finite numbers as null.
std::string jsonValue(const TraceValue& value);

}  // namespace dash
