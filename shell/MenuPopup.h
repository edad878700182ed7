#pragma once
#include "base/Event.h"
#include "base/ImageArray.h"
#include "base/Ref.h"
#include "engine/ButtonSprite.h"
#include "engine/Sprite.h"
#include "shell/TableDialogs.h"

namespace lang {

// The in-game menu: a panel of seven entries (sound, replay, high scores, instructions,
// options, main menu, exit; entry j is menu command j + 1) and a check mark beside the sound
// entry while the sound is off. The frame makes one and every table shows it: it opens when
// the pointer rests on the table's menu button, fades out when the pointer leaves it, and
// closes at once on a choice.
class MenuPopup : public TablePopup {
 public:
  static constexpr int kEntries = 7;
  static constexpr int kImages = 9;
  static constexpr int kEntryX = 15;
  static constexpr int kFirstEntryY = 19;
  static constexpr int kEntryStep = 24;
  static constexpr int kCheckX = 91;
  static constexpr int kCheckY = 21;
  static constexpr int kReplayEntry = 1;

  // The panel, the check mark and the seven entries (one column of normal and hover looks),
  // in that order; an array of any other length makes an empty popup that offers nothing.
  explicit MenuPopup(ImageArray* images);
  ~MenuPopup() override;

  static const char* className() { return "MenuPopup"; }
  bool instanceOf(const char* name) const override;

  // e's point is on the table; the caller asks only for a point inside the popup.
  int getSelection(Event* e) override;
  void showCheck(bool on) override;
  void resetButtons(bool replayAllowed) override;
  bool handleMouseMove(Event* e) override;

  // Borrowed; null outside 0-6.
  ButtonSprite* entry(int index) const;
  Sprite* checkMark() const { return m_check.get(); }

 private:
  // The first enabled entry under (x, y) in popup coordinates; -1 for none.
  int entryAt(int x, int y) const;

  Ref<Sprite> m_background;
  Ref<ButtonSprite> m_entries[kEntries];
  Ref<Sprite> m_check;
};

}  // namespace lang
