/*
 * Reads integers out of text, with a lenient reader that takes a leading number and a strict one
 * that checks the whole text before handing it to the lenient one.
 */
#include "IntegerText.h"

#include <algorithm>
#include <limits>

std::string_view withoutLeadingBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\n\v\f\r");
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::int32_t integerValueOf(std::string_view text) {
  std::string_view s = withoutLeadingBlanks(text);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  std::int64_t value = 0;
  // The magnitude is capped at 2147483648, which keeps the next times ten within 64 bits; negated
  // it is the lowest 32-bit value, while a positive result is cut to 2147483647.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (const char c : s) {
    if (c < '0' || c > '9') break;
    value = std::min(value * 10 + (c - '0'), kLimit);
  }
  if (negative) return static_cast<std::int32_t>(-value);
  return static_cast<std::int32_t>(std::min(value, kLimit - 1));
}

std::optional<std::int32_t> wholeNumberIn(std::string_view text) {
  std::string_view s = withoutLeadingBlanks(text);
  const std::size_t last = s.find_last_not_of(" \t\n\v\f\r");
  s = s.substr(0, last == std::string_view::npos ? 0 : last + 1);
  // Just one sign is taken off, so +-5 is refused.
  const std::string_view digits = !s.empty() && (s[0] == '+' || s[0] == '-') ? s.substr(1) : s;
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  return integerValueOf(s);
}
