#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dash {

/// How much of an outside text a message quotes: enough to recognise it, never a whole file.
inline constexpr std::size_t kQuotedLength = 200;

/// `text` in double quotes on one line, safe for a terminal: quotes and backslashes escaped, control
/// bytes written as \n, \t, \r or \xHH. Longer than `most` bytes, it is cut there and says how long it was.
std::string quotedText(std::string_view text, std::size_t most = kQuotedLength);

/// `text` as a JSON string, the notation content files and traces are written in: escaped as JSON
/// escapes, a byte that is not UTF-8 written as U+FFFD. Longer than `most` bytes, it is cut there and
/// "..." ends it inside the quotes.
std::string quotedJson(std::string_view text, std::size_t most = std::string_view::npos);

}  // namespace dash
