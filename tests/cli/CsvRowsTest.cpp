/*
 * Checks the text CsvRows builds field by field: add appends a value, endRow closes the row, and
 * writeTo sends header and rows to a stream. Doubles are compared with what a default output
 * stream prints, and whole tables with fixed text.
 */
#include "cli/CsvRows.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>

namespace {

// The commands' results must read as they did when each field went through a stream of default
// flags: every number as that stream writes it.
class CsvRowsNumberTest : public testing::TestWithParam<double> {};

TEST_P(CsvRowsNumberTest, WritesANumberAsADefaultStreamDoes) {
  std::ostringstream expected;
  // The negated value covers the sign as well, including negative zero, which a stream prints as
  // -0.
  expected << "x\n" << GetParam() << ',' << -GetParam() << '\n';
  CsvRows rows("x");
  rows.add(GetParam());
  rows.add(-GetParam());
  rows.endRow();
  std::ostringstream written;
  rows.writeTo(written);
  EXPECT_EQ(written.str(), expected.str());
}

// Several values lie where six significant digits change the notation: 999999.0 prints as 999999
// but 999999.5 as 1e+06, and 0.0001 stays as it is while 0.00001234567 becomes 1.23457e-05.
INSTANTIATE_TEST_SUITE_P(Values, CsvRowsNumberTest,
                         testing::Values(0.0, 10.0, 9990.0, 123.456789, 999999.0, 999999.5,
                                         1234567.0, 0.1, 0.0001, 0.00001234567, 99.999951,
                                         171.33333333333334, 1e300,
                                         std::numeric_limits<double>::denorm_min(),
                                         std::numeric_limits<double>::infinity(),
                                         std::numeric_limits<double>::quiet_NaN()));

TEST(CsvRowsTest, WritesRowsOfWholeNumbersAndFractionsUnderTheHeader) {
  CsvRows rows("column,time_ms,f1");
  rows.add(std::int64_t{0});
  rows.add(0.0);
  rows.add(std::int64_t{-32768});
  rows.endRow();
  // The largest 64-bit integer would lose digits if it passed through a double, so whole numbers
  // need their own path.
  rows.add(std::numeric_limits<std::int64_t>::max());
  rows.add(14.386666666);
  rows.add(std::numeric_limits<std::int64_t>::min());
  rows.endRow();
  std::ostringstream written;
  rows.writeTo(written);
  EXPECT_EQ(written.str(), "column,time_ms,f1\n"
                           "0,0,-32768\n"
                           "9223372036854775807,14.3867,-9223372036854775808\n");
}

TEST(CsvRowsTest, WritesTheHeaderAloneWhenThereAreNoRows) {
  std::ostringstream written;
  CsvRows("time_ms,f0_hz").writeTo(written);
  EXPECT_EQ(written.str(), "time_ms,f0_hz\n");
}

} // namespace
