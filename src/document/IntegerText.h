#pragma once

#include <cstdint>
#include <string_view>

// The integer a typed text starts with, as a text field reads it: leading blanks, an optional
// sign, then digits up to the first other character ("25ms" is 25); a text that does not start
// with a number gives 0. Values beyond 32 bits saturate.
std::int32_t integerValueOf(std::string_view text);
