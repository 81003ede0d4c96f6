#include "TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Under the sanitizers malloc and calloc return null for memory that cannot be had, as they do
// without them, so that the memory-error paths run there too (operator new still ends the
// program instead of throwing).
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1";
}
extern "C" const char* __tsan_default_options() {
  return "allocator_may_return_null=1";
}
#endif

int main(int argc, char** argv) {
  TempDir configHome; // tests never read or write the developer's settings
  setenv("XDG_CONFIG_HOME", configHome.path().c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
