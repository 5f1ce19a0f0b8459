#pragma once

#include <string>

namespace dash {

/// The shortest decimal text that reads back to the same float (1 - 0.1f - 0.1f gives "0.79999995").
std::string numberText(float value);
/// The shortest decimal text that reads back to the same double.
std::string numberText(double value);
/// Plain decimal text of an integer.
std::string numberText(long long value);

}  // namespace dash
