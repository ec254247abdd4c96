// A Win32 test beside a bar that is shown and whose passes the test runs itself.
#pragma once

#include <gtest/gtest.h>

#include "support/Win32Bar.h"

namespace rilo::test {

struct ShownBarTest : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(bar.created);
    bar.window.Timer().SetEnabled(false);
    bar.window.Show();
  }
  Win32Bar bar;
};

}  // namespace rilo::test
