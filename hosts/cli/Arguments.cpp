/*
 * Turns command-line words into checked values. The constructor splits the words once, and a
 * cursor then moves forward through them as commands call take and value; flags and valued options
 * share one set of seen names, so either kind is refused on its second use. The parse functions
 * check a value's range before narrowing it and throw UsageError with the option's name, except
 * parseInt32, which hands the reason back to its caller.
 */
#include "hosts/cli/Arguments.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/QuotedText.h"
#include "hosts/common/InputVerbs.h"

namespace dash {

namespace {

std::string quoted(std::string_view text) {
    return quotedText(text);
}

// Accepts the text only if the number uses all of it, so "12x" is refused. std::from_chars takes
// no leading plus, hence the strip; "+-5" keeps its plus and fails.
std::optional<long long> wholeNumber(std::string_view text) {
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

}  // namespace

Arguments::Arguments(const std::vector<std::string>& words) {
    for (const std::string& word : words) {
        const std::size_t equals = word.find('=');
        // Only the first equals sign splits, so a value may contain others. A word such as "--=x"
        // has no name before the sign and stays whole.
        if (word.starts_with("--") && equals != std::string::npos && equals > 2) {
            words_.push_back(word.substr(0, equals));
            words_.push_back(word.substr(equals + 1));
        } else {
            words_.push_back(word);
        }
    }
}

std::string Arguments::take() {
    if (done()) throw UsageError("a word is missing at the end of the command line");
    return words_[next_++];
}

void Arguments::once(std::string_view option) {
    if (!seen_.emplace(option).second) throw UsageError(std::string(option) + " is given twice");
}

std::string Arguments::value(std::string_view option) {
    // Marked as seen before the value is looked at, so a repeated option is reported as such even
    // when its value is missing too.
    once(option);
    // An option in the value's place is not swallowed: in "--seed --bot", --seed is refused. An
    // empty word, as "--seed=" leaves behind, counts as missing.
    if (done() || isOption(words_[next_]) || words_[next_].empty())
        throw UsageError(std::string(option) + " needs a value");
    return words_[next_++];
}

bool isOption(std::string_view word) {
    // Negative numbers start with a dash too, so whatever parses as a number is a value: "-5" is
    // no option, "-h" is.
    return word.size() > 1 && word.front() == '-' && !wholeNumber(word) && !parseNumber(word);
}

std::uint32_t parseSeed(std::string_view option, std::string_view text) {
    const std::optional<long long> value = wholeNumber(text);
    // Compared while still a long long: 4294967296 would wrap to 0 in the cast.
    if (!value || *value < 0 || *value > std::numeric_limits<std::uint32_t>::max())
        throw UsageError(std::string(option) + " expects a whole number from 0 to 4294967295, got " +
                         quoted(text));
    return static_cast<std::uint32_t>(*value);
}

double parseSeconds(std::string_view option, std::string_view text) {
    const std::optional<double> value = parseNumber(text);
    if (!value) throw UsageError(std::string(option) + " expects a number of seconds, got " + quoted(text));
    if (*value < 0 || *value > kMostSeconds)
        throw UsageError(std::string(option) + " must be from 0 to 1000000 seconds, got " +
                         std::string(text));
    return *value;
}

double parseRate(std::string_view option, std::string_view text) {
    const std::optional<double> value = parseNumber(text);
    if (!value)
        throw UsageError(std::string(option) + " expects a number of times a minute, got " + quoted(text));
    if (*value < 0) throw UsageError(std::string(option) + " cannot be negative, got " + std::string(text));
    return *value;
}

float parseFrameTime(std::string_view option, std::string_view text) {
    const std::optional<double> value = parseNumber(text);
    if (!value)
        throw UsageError(std::string(option) + " expects a frame time in seconds, got " + quoted(text));
    // Checked as written, before the narrowing: 1e-46 would become 0 as a float.
    if (!(*value >= kShortestFrame) || *value > 1)
        throw UsageError(std::string(option) + " must be from 0.0001 to 1 second, got " + std::string(text));
    return static_cast<float>(*value);
}

long parseCount(std::string_view option, std::string_view text) {
    const std::optional<long long> value = wholeNumber(text);
    // The upper bound matters where long is narrower than long long.
    if (!value || *value < 1 || *value > std::numeric_limits<long>::max())
        throw UsageError(std::string(option) + " expects a whole number of at least 1, got " + quoted(text));
    return static_cast<long>(*value);
}

std::optional<int> parseInt32(std::string_view text, std::string& why) {
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error == std::errc{} && stop == end) return value;
    // All of it read as a number that does not fit, or something that is no whole number at all.
    why = error == std::errc::result_out_of_range && stop == end
              ? "is out of range (-2147483648 to 2147483647)"
              : "is not one";
    return std::nullopt;
}

}  // namespace dash
