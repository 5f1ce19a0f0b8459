#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace dash {

/// An object's tag as a small number: every spelling is kept once for the program, so that a contact
/// carries and compares a number, never a string.
class Tag {
public:
    /// "Untagged", what an object has until it is given a tag.
    Tag() = default;
    /// The tag of that spelling, kept from now on if it is new.
    explicit Tag(std::string_view name);

    const std::string& name() const;
    std::uint32_t id() const { return id_; }

    friend bool operator==(Tag a, Tag b) { return a.id_ == b.id_; }
    /// By spelling, for tests and tools; game code compares tags.
    friend bool operator==(Tag a, std::string_view name) { return a.name() == name; }

private:
    std::uint32_t id_ = 0;
};

std::ostream& operator<<(std::ostream& out, Tag tag);

}  // namespace dash
