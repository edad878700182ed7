/*
 * Checks the assert question and the debug output. The handler is shared by the whole process, so
 * the first test keeps the previous one and puts it back at the end.
 */
#include <gtest/gtest.h>

#include "platform/Debug.h"

TEST(Debug, AnswersOkUntilAHandlerIsInstalled) {
  plat::AssertHandler previous = plat::setAssertHandler({});
  EXPECT_EQ(plat::askAssert("x"), plat::AssertAnswer::Ok);
  plat::setAssertHandler([](const char* e) {
    return std::string(e) == "no" ? plat::AssertAnswer::Cancel : plat::AssertAnswer::Ok;
  });
  EXPECT_EQ(plat::askAssert("no"), plat::AssertAnswer::Cancel);
  EXPECT_EQ(plat::askAssert(nullptr), plat::AssertAnswer::Ok);
  plat::debugBreak();  // no debugger attached: returns
  plat::setAssertHandler(previous);
}

TEST(Debug, OutputIsOneLineOnStderr) {
  testing::internal::CaptureStderr();
  plat::debugOutput("hello");
  // A null text still ends its line, hence the second line break.
  plat::debugOutput(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "hello\n\n");
}
