/*
 * Checks that a failed assertion is reported and execution goes on, and that a recorder gives way
 * to the earlier handler when it ends.
 */
#include <gtest/gtest.h>

#include "base/Assert.h"
#include "platform/Debug.h"

TEST(Assert, FailedCheckIsRecordedAndContinues) {
  plat::AssertRecorder recorder;
  testing::internal::CaptureStderr();
  const bool ok = lang::check(false, "m_nFirstElement > 0");
  const std::string output = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(ok);
  EXPECT_TRUE(lang::check(true, "never reported"));
  EXPECT_EQ(recorder.expressions(), std::vector<std::string>{"m_nFirstElement > 0"});
  EXPECT_EQ(output, "ASSERT FAILED\nm_nFirstElement > 0\n");
}

TEST(Assert, HandlerIsRestoredAndCancelWithoutDebuggerContinues) {
  int asked = 0;
  plat::AssertHandler previous = plat::setAssertHandler([&](const char*) {
    ++asked;
    return plat::AssertAnswer::Cancel;
  });
  {
    // While this recorder lives it takes the failures, so the outer handler is not asked. Only the
    // later assertion, after the scope closes, raises the count to 1.
    plat::AssertRecorder recorder;
    LANG_ASSERT(1 + 1 == 3);
    EXPECT_EQ(recorder.expressions(), std::vector<std::string>{"1 + 1 == 3"});
  }
  testing::internal::CaptureStderr();
  LANG_ASSERT(false);  // Cancel, but no debugger is attached: goes on
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(asked, 1);
  // The handler captures a local by reference, so it must not stay installed.
  plat::setAssertHandler(previous);
}
