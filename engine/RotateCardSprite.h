#pragma once
#include "engine/CardPictures.h"
#include "engine/CardSprite.h"

namespace lang {

// Held while a card is rendered and turned (inside the card's own lock).
extern Object gCardLock;

// The card of every table: drawn turned by a whole number of degrees, with an alpha of its
// own, centred on its location. The card is rendered and turned once into a kept image,
// which is drawn every frame until the face, highlight, shadow or angle changes. The copies
// of a card share those images: cards that look alike hold one.
class RotateCardSprite : public CardSprite {
 public:
  RotateCardSprite() = default;

  static const char* className() { return "RotateCardSprite"; }
  bool instanceOf(const char* className) const override;

  void paint(Graphics* g) override;
  bool animate(int frame, Rectangle* dirty) override;
  // Inside the bounds and on a pixel of the kept image that is not fully transparent.
  bool contains(int x, int y) override;
  // Centred on the location.
  Rectangle getBounds() override;
  // Only the alpha counts: the card's own opacity, without rendering it again.
  void setTint(int alpha, int red, int green, int blue) override;
  Ref<Sprite> clone() override;
  void setHighlighted(bool highlighted) override;
  void setCard(int row, int column) override;
  void setShadow(int dx, int dy, int top, int bottom) override;

  // Takes effect at the next frame.
  void setAngle(int degrees);
  int getAngle() const;
  int getCardAlpha() const;
  // Draws and turns the card into the kept image.
  void render();
  bool isRendered() const;
  // Borrowed: the next render replaces it. Shared with the copies that look alike.
  Image* getRenderedImage() const;
  // The pictures this card shares with its copies (for checks); null before the first render.
  CardPictures* getPictures() const;

 private:
  CardPictures::Look look() const;
  // The card drawn, shadowed and turned as it looks now; null when there is no memory for it.
  Ref<Image> draw();

  int m_nAngle = 0;
  int m_nAlpha = FancyHelper::kUnit;
  Ref<Image> m_pRendered;
  bool m_bRenderedValid = false;
  Ref<CardPictures> m_pPictures;
};

}  // namespace lang
