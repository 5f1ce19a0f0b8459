#include "engine/core/Tag.h"

#include <deque>
#include <ostream>
#include <unordered_map>

namespace dash {

namespace {
// A deque keeps each spelling where it is as more come, so that names() stay valid for the program.
struct Spellings {
    std::deque<std::string> names{"Untagged"};
    std::unordered_map<std::string_view, std::uint32_t> ids{{names.front(), 0}};
};

Spellings& spellings() {
    static Spellings kept;
    return kept;
}
}  // namespace

Tag::Tag(std::string_view name) {
    Spellings& kept = spellings();
    if (const auto found = kept.ids.find(name); found != kept.ids.end()) {
        id_ = found->second;
        return;
    }
    id_ = static_cast<std::uint32_t>(kept.names.size());
    kept.ids.emplace(kept.names.emplace_back(name), id_);
}

const std::string& Tag::name() const {
    return spellings().names[id_];
}

std::ostream& operator<<(std::ostream& out, Tag tag) {
    return out << tag.name();
}

}  // namespace dash
