#pragma once

#include <string>

namespace dash {

/// Reads the `width` x `height` pixels just drawn (before the swap) and writes them to `file` as a PNG.
/// False and a one-line `error` when the file cannot be written.
bool writeScreenshot(const std::string& file, int width, int height, std::string& error);

}  // namespace dash
