#pragma once
#include "engine/TextSprite.h"

namespace lang {

// Black text in a yellow box with a black border, standing above its point.
class ToolTipSprite : public TextSprite {
 public:
  ToolTipSprite(const String& text, Font* font);
  ~ToolTipSprite() override;

  static const char* className() { return "ToolTipSprite"; }
  bool instanceOf(const char* className) const override;

  void paint(Graphics* g) override;
  Rectangle getBounds() override;

 private:
  void drawToolTip(Graphics* g);
};

}  // namespace lang
