/*
 * Runs ErrorFrame::report from start to finish on the headless window system: it opens a frame,
 * draws the message box in it, waits for the answer, closes the frame and returns an exit status.
 * Since report() does not return before the answer, the test does its work in the idle callback,
 * which inspects the picture and then pushes the Enter key.
 */
#include "shell/ErrorFrame.h"

#include <gtest/gtest.h>

#include "platform/FakeBackend.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"

using lang::ErrorFrame;
using lang::String;

// The library's error is shown in the program's own box, over a frame with the program's name,
// and the frame is gone once the player has answered.
TEST(ErrorFrame, ShowsTheErrorInItsOwnFrameUntilAnswered) {
  plat::FakeBackend* fake = &plat::FakeBackend::install();
  const std::string text =
      "The resource library tovrin.dll cannot be loaded: the file is missing. Looked for it at "
      "/opt/quillbrook/tovrin.dll and at /home/player/tovrin.dll.";
  // Computes where the box should lie, so that the title bar can be found without fixed
  // coordinates.
  const plat::MessageBoxLayout l = plat::layoutMessageBox({0, 0, 640, 480}, text, "Error", plat::MB_OK);
  bool seen = false;
  uint32_t native = 0;
  fake->setOnIdle([&] {
    // Idle comes round repeatedly; only the first pass checks the frame and sends the key.
    if (seen) return;
    seen = true;
    native = fake->lastNative();
    const plat::FakeBackend::NativeWindow* w = fake->window(native);
    ASSERT_TRUE(w != nullptr);
    EXPECT_TRUE(w->shown);
    EXPECT_EQ(w->title, ErrorFrame::kTitle);
    // The pixel offsets below multiply by 640, so the width has to be certain first.
    ASSERT_EQ(w->pictureWidth, 640);
    EXPECT_EQ(w->picture[static_cast<size_t>(l.box.y + 1) * 640 + l.box.x + 1], 0xFF1F3F77u) << "the box's title bar";
    EXPECT_EQ(w->picture[5 * 640 + 5] & 0xFFFFFFu, 0u) << "on a black frame";
    plat::InputEvent e;
    e.native = native;
    e.kind = plat::InputEvent::Kind::KeyDown;
    e.vk = plat::VK_RETURN;
    fake->push(e);
  });
  EXPECT_EQ(ErrorFrame::report(String(text.c_str())), ErrorFrame::kExitStatus);
  EXPECT_TRUE(seen) << "no box was shown in the frame";
  EXPECT_EQ(fake->nativeBoxes(), 0) << "the system's box stands in only without a frame";
  ASSERT_NE(native, 0u);
  EXPECT_FALSE(fake->window(native)->alive) << "the frame closes once answered";
  // The callback holds references to this test's locals and must not outlive them.
  fake->setOnIdle(nullptr);
  plat::shutdownWindowSystem();
}
