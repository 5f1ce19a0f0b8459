#pragma once

#include <cstddef>
#include <vector>

namespace dash {

class Object;

/// The live objects of a world in creation order, read in place (no copy). Objects made while it is
/// walked are visited too; none is freed before the walk ends unless the walker ends the frame.
class LiveObjects {
public:
    class Iterator {
    public:
        Iterator(const std::vector<Object*>& all, std::size_t at) : all_(&all), at_(at) { skip(); }
        Object* operator*() const { return (*all_)[at_]; }
        Iterator& operator++() {
            ++at_;
            skip();
            return *this;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.done() == b.done(); }

    private:
        bool done() const { return at_ >= all_->size(); }
        void skip();
        const std::vector<Object*>* all_;
        std::size_t at_;
    };
    /// `all` is the creation order with gaps (nullptr) where freed objects were; the walk starts at
    /// place `from` of it.
    explicit LiveObjects(const std::vector<Object*>& all, std::size_t from = 0) : all_(all), from_(from) {}
    Iterator begin() const { return {all_, from_}; }
    Iterator end() const { return {all_, all_.size()}; }
    std::size_t size() const;
    /// The first live object; there must be one.
    Object* front() const;

private:
    const std::vector<Object*>& all_;
    std::size_t from_;
};

}  // namespace dash
