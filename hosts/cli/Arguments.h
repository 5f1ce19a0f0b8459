#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dash {

/// A command line that cannot be obeyed; the message says what and why, in one line.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The words of a command line, read front to back. `--name=value` reads as `--name value`.
class Arguments {
public:
    explicit Arguments(const std::vector<std::string>& words);

    bool done() const { return next_ >= words_.size(); }
    /// The next word, without taking it; nullptr at the end.
    const std::string* peek() const { return done() ? nullptr : &words_[next_]; }
    /// Takes the next word.
    std::string take();
    /// Takes the value of the option just taken; refuses a missing one and a second use of the option.
    std::string value(std::string_view option);
    /// Refuses a flag given twice.
    void once(std::string_view option);

private:
    std::vector<std::string> words_;
    std::size_t next_ = 0;
    std::set<std::string, std::less<>> seen_;
};

/// True for words that name an option (`--seed`, `-h`); a lone "-" is a value.
bool isOption(std::string_view word);
/// A whole number 0..4294967295 for `option`.
std::uint32_t parseSeed(std::string_view option, std::string_view text);
/// The longest stretch of time an option may name, about eleven and a half days (messages spell it).
inline constexpr double kMostSeconds = 1e6;
/// The shortest frame time a run may step by, ten thousand frames a second (messages spell it).
inline constexpr double kShortestFrame = 1e-4;

/// A number of seconds from 0 to kMostSeconds for `option`.
double parseSeconds(std::string_view option, std::string_view text);
/// A finite number >= 0 of times a minute for `option`.
double parseRate(std::string_view option, std::string_view text);
/// A frame time from kShortestFrame to 1 second for `option`.
float parseFrameTime(std::string_view option, std::string_view text);
/// A whole number >= 1 for `option`.
long parseCount(std::string_view option, std::string_view text);
/// An int32 written as a plain decimal integer, or nullopt with `why` ("is not one", "is out of range").
std::optional<int> parseInt32(std::string_view text, std::string& why);

}  // namespace dash
