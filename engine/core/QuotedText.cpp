/*
 * Turns outside text into a bounded quoted string, either escaped by hand or through the JSON
 * library; both cut the input first, so the limit counts source bytes, not escaped ones.
 */
#include "engine/core/QuotedText.h"

#include <nlohmann/json.hpp>

namespace dash {

std::string quotedText(std::string_view text, std::size_t most) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string quoted = "\"";
    for (const char c : text.substr(0, most)) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (c == '\r') {
            quoted += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            quoted += "\\x";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0xf];
        } else {
            quoted += c;
        }
    }
    quoted += '"';
    if (text.size() > most) quoted += "... (" + std::to_string(text.size()) + " bytes in all)";
    return quoted;
}

std::string quotedJson(std::string_view text, std::size_t most) {
    using Json = nlohmann::json;
    // The cut may split a UTF-8 character; the replace handler substitutes the broken bytes where
    // the default would throw.
    std::string quoted =
        Json(std::string(text.substr(0, most))).dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > most) quoted.insert(quoted.size() - 1, "...");
    return quoted;
}

}  // namespace dash
