#include "TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  TempDir configHome; // tests never read or write the developer's settings
  setenv("XDG_CONFIG_HOME", configHome.path().c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
