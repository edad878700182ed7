#pragma once
// The dialogs' test bench: this build's resource library (pictures, layout, texts and
// strings as the program has them), the headless window system for the message box, and
// events aimed at a dialog's controls.
#include <gtest/gtest.h>

#include <string>

#include "base/AudioClip.h"
#include "base/Event.h"
#include "base/Frame.h"
#include "base/ResourceLibrary.h"
#include "engine/FancyContainer.h"
#include "platform/FakeBackend.h"
#include "platform/WindowBackend.h"
#include "tests/shell/TestSettings.h"

namespace dialogkit {

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = &plat::FakeBackend::install();
    lang::setResourceLibraryName(lang::String((std::string(QB_BIN_DIR) + "/tovrin.dll").c_str()));
  }
  void TearDown() override {
    lang::setResourceLibraryName(lang::String());
    plat::shutdownWindowSystem();
  }

  plat::FakeBackend* fake = nullptr;
  TestSettings settings;
};

inline lang::Ref<lang::Event> eventAt(int id, int x, int y) {
  lang::Ref<lang::Event> e = lang::make<lang::Event>(nullptr, id, nullptr);
  e->x = x;
  e->y = y;
  return e;
}

// A press at a point of the table.
inline lang::Ref<lang::Event> pressAt(int x, int y) { return eventAt(lang::Event::MOUSE_DOWN, x, y); }

// The table point at the middle of a control of the dialog.
inline int middleX(lang::FancyContainer* dialog, lang::Sprite* s) {
  return dialog->getX() + s->getX() + s->getWidth() / 2;
}
inline int middleY(lang::FancyContainer* dialog, lang::Sprite* s) {
  return dialog->getY() + s->getY() + s->getHeight() / 2;
}
inline lang::Ref<lang::Event> pressOn(lang::FancyContainer* dialog, lang::Sprite* s) {
  return pressAt(middleX(dialog, s), middleY(dialog, s));
}

inline lang::Ref<lang::Event> keyEvent(int key) {
  lang::Ref<lang::Event> e = lang::make<lang::Event>(nullptr, lang::Event::KEY_PRESS, nullptr);
  e->key = key;
  return e;
}

// A clip that counts what the dialog asks of it (the sound system stays off in tests).
class CountingClip : public lang::AudioClip {
 public:
  void play() override { ++plays; }
  void loop() override { ++loops; }
  void stop() override { ++stops; }
  void setVolume(int volume) override {
    ++volumes;
    lastVolume = volume;
  }
  int plays = 0, loops = 0, stops = 0, volumes = 0, lastVolume = -1;
};

// A frame that switches to full screen only when it is told it can.
class TestFrame : public lang::Frame {
 public:
  void setFullScreen(bool on, bool) override {
    ++switches;
    if (canSwitch) m_bFullScreen = on;
  }
  void quit() override {}
  void onDestroy() override {}
  void onClose() override {}
  void onActivate(bool) override {}
  bool canSwitch = true;
  int switches = 0;
};

}  // namespace dialogkit
