#include <gtest/gtest.h>

// Each test builds its own platform (support/test_platform.h), whatever the machine's locale.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
