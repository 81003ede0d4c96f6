#include "document/FrameTable.h"

#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

TEST(FrameTable, KeysOrderByTimeNotByText) {
  FrameTable table;
  for (const char* key : {"100", "20", "0", "5", "1000", "200"})
    table[key];
  std::vector<std::string> keys;
  for (const auto& [key, frame] : table)
    keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"0", "5", "20", "100", "200", "1000"}));
  EXPECT_EQ(table.find(std::string_view("20"))->first, "20");
}

TEST(FrameTable, OrderStaysTotalForTextThatIsNoNumber) {
  FrameKeyOrder less;
  EXPECT_TRUE(less("7", "abc"));
  EXPECT_FALSE(less("abc", "7"));
  EXPECT_TRUE(less("-10", "0"));
  EXPECT_FALSE(less("20", "20"));
  // A key frameKey cannot write names no time, so it never stands among the frames.
  EXPECT_TRUE(less("30", "010"));
  EXPECT_FALSE(less("010", "30"));
}

TEST(FrameTable, OnlyKeysAsFrameKeyWritesThemNameATime) {
  const std::vector<std::pair<const char*, std::optional<std::int64_t>>> cases = {
      {"0", 0},
      {"10", 10},
      {"-10", -10},
      {"9223372036854775807", 9223372036854775807LL},
      {"9223372036854775808", std::nullopt},
      {"010", std::nullopt},
      {"-0", std::nullopt},
      {"00", std::nullopt},
      {"+10", std::nullopt},
      {" 10", std::nullopt},
      {"10ms", std::nullopt},
      {"-", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [key, time] : cases)
    EXPECT_EQ(frameTime(key), time) << '"' << key << '"';
  for (const std::int64_t time : {std::int64_t{0}, std::int64_t{250}, std::int64_t{-70}})
    EXPECT_EQ(frameTime(frameKey(time)), time);
}
