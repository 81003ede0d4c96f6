/*
 * Runs tables of texts through the two integer readers, which differ in how they treat text that
 * is not purely a number. integerValueOf takes the number a text starts with and falls back to 0,
 * while wholeNumberIn gives no value unless the whole text is one number.
 */
#include "document/IntegerText.h"

#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

// One reader serves typed texts and the fields of parameter files.
TEST(IntegerText, ReadsTheLeadingNumberAsATextFieldDoes) {
  // Leading white space is skipped, but a sign must touch its digits, so "- 5" gives 0. Reading
  // stops at the first other character: "1e3" is 1, not 1000. Numbers beyond 32 bits are clamped
  // to the nearest limit instead of wrapping.
  const std::vector<std::pair<const char*, std::int32_t>> cases = {{"6000", 6000},
                                                                   {"  -42", -42},
                                                                   {"  42", 42},
                                                                   {"\t\n\v\f\r 17", 17},
                                                                   {"+7", 7},
                                                                   {"25ms", 25},
                                                                   {"-13abc", -13},
                                                                   {"abc", 0},
                                                                   {"x1", 0},
                                                                   {"", 0},
                                                                   {"-", 0},
                                                                   {"- 5", 0},
                                                                   {"1e3", 1},
                                                                   {"99999999999", 2147483647},
                                                                   {"-99999999999", -2147483648LL},
                                                                   {"-2147483648", -2147483648LL},
                                                                   {"12 34", 12}};
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(integerValueOf(text), expected) << text;
}

TEST(IntegerText, AWholeNumberIsDigitsWithASignAndBlanksOnly) {
  // An empty optional keeps "no number" apart from a real 0. Blanks may surround the number but
  // not split it, and a number that is too large is still accepted and clamped.
  const std::vector<std::pair<const char*, std::optional<std::int32_t>>> cases = {
      {"6000", 6000}, {" -42 ", -42}, {"+7", 7},   {"\t17\r\n", 17}, {"99999999999", 2147483647},
      {"abc", {}},    {"25ms", {}},   {"1.5", {}}, {"12 34", {}},    {"", {}},
      {"  ", {}},     {"-", {}},      {"- 5", {}}, {"1e3", {}}};
  // The quotes make empty and blank texts visible in a failure message.
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(wholeNumberIn(text), expected) << '"' << text << '"';
}
