#include "document/FrameTable.h"

#include <gtest/gtest.h>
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
}
