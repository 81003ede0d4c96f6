#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

// The text after its leading blanks (spaces, tabs, line and page breaks).
std::string_view withoutLeadingBlanks(std::string_view text);

// The integer a text starts with, as a text field and the parameter-file reader take it: leading
// blanks, an optional sign, then digits up to the first other character ("25ms" is 25); a text
// that does not start with a number gives 0. Values beyond 32 bits saturate.
std::int32_t integerValueOf(std::string_view text);

// The value of a text that is a whole number and nothing else ("-12", " 40 "), saturated at 32
// bits; nothing for any other text ("abc", "25ms", "1.5", "").
std::optional<std::int32_t> wholeNumberIn(std::string_view text);

// The value as a 16-bit cell of the staging grid: beyond the range it saturates at 32767 or
// -32768 rather than wrapping (65636 would otherwise become 100).
inline std::int16_t saturatedInt16(std::int64_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}
