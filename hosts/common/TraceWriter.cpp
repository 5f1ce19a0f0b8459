/*
 * Turns game events into lines of JSON and tallies them by name. event() counts first, then, when
 * there is a stream, joins head() and the fields into one line for write(); summary() closes the
 * trace with the tallies by the same route. Time, frame and scene are read from the world as each
 * line is built, so the world must still be alive then. The first failed write is kept in failure_
 * and stops later lines, while counting goes on.
 */
#include "hosts/common/TraceWriter.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/NumberText.h"
#include "engine/core/QuotedText.h"
#include "engine/core/World.h"

namespace dash {

std::string jsonString(std::string_view text) {
    return quotedJson(text);
}

std::string jsonValue(const TraceValue& value) {
    // JSON has no spelling for NaN or infinity, hence null. The float overload keeps a float from
    // widening to double, where 0.1f would need the digits 0.10000000149011612.
    struct Print {
        std::string operator()(const std::string& text) const { return jsonString(text); }
        std::string operator()(std::int64_t number) const {
            return numberText(static_cast<long long>(number));
        }
        std::string operator()(float number) const {
            return std::isfinite(number) ? numberText(number) : "null";
        }
        std::string operator()(double number) const {
            return std::isfinite(number) ? numberText(number) : "null";
        }
        std::string operator()(bool flag) const { return flag ? "true" : "false"; }
    };
    return std::visit(Print{}, value);
}

std::unique_ptr<TraceWriter> TraceWriter::open(const World& world, const std::string& path,
                                               std::string& error) {
    if (path.empty()) return std::unique_ptr<TraceWriter>(new TraceWriter(world, nullptr, false, path));
    // Not owned: closing standard output in the destructor would cut off whatever else the process
    // prints there.
    if (path == "-")
        return std::unique_ptr<TraceWriter>(new TraceWriter(world, stdout, false, "standard output"));
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        error = "cannot write the trace to " + path + " (" + std::strerror(errno) + ")";
        return nullptr;
    }
    return std::unique_ptr<TraceWriter>(new TraceWriter(world, file, true, path));
}

TraceWriter::TraceWriter(const World& world, std::FILE* file, bool owned, std::string path)
    : world_(world), file_(file), owned_(owned), path_(std::move(path)) {}

TraceWriter::~TraceWriter() {
    if (owned_ && file_ != nullptr) std::fclose(file_);
}

// Leaves the JSON object open: the caller appends its fields and the closing brace.
std::string TraceWriter::head(std::string_view name) const {
    return "{\"t\":" + jsonValue(world_.time()) +
           ",\"frame\":" + numberText(static_cast<long long>(world_.frame())) +
           ",\"scene\":" + jsonString(world_.sceneName()) + ",\"event\":" + jsonString(name);
}

void TraceWriter::event(std::string_view name, std::initializer_list<TraceField> fields) {
    // The map's std::less<> lets find take the string_view as it is; a std::string is built just
    // for a name's first event.
    if (auto found = counts_.find(name); found != counts_.end())
        ++found->second;
    else
        counts_.emplace(std::string(name), 1);
    if (file_ == nullptr) return;
    std::string line = head(name);
    for (const TraceField& field : fields)
        line += "," + jsonString(field.key) + ":" + jsonValue(field.value);
    write(std::move(line) + "}\n");
}

// Does not count itself. Two jumps and one coin give "counts":{"coin":1,"jump":2}, in the map's
// name order.
void TraceWriter::summary(std::initializer_list<TraceField> extra) {
    if (file_ == nullptr) return;
    std::string fields;
    for (const TraceField& field : extra)
        fields += "," + jsonString(field.key) + ":" + jsonValue(field.value);
    std::string counts;
    for (const auto& [name, count] : counts_)
        counts +=
            (counts.empty() ? "" : ",") + jsonString(name) + ":" + numberText(static_cast<long long>(count));
    write(head("summary") + ",\"frames\":" + numberText(static_cast<long long>(world_.frame())) +
          ",\"seconds\":" + jsonValue(world_.time()) +
          ",\"realSeconds\":" + jsonValue(world_.unscaledTime()) +
          ",\"finalScene\":" + jsonString(world_.sceneName()) + fields + ",\"counts\":{" + counts + "}}\n");
}

void TraceWriter::write(std::string line) {
    // Later lines are dropped, so the reason kept is the first one. file_ must not be null here:
    // both callers return early when it is.
    if (!failure_.empty()) return;
    // Flushed line by line: a run that is killed keeps every event up to its last one.
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0)
        failure_ = "the trace to " + path_ + " is incomplete (" + std::strerror(errno) + ")";
}

}  // namespace dash
