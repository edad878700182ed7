#pragma once
#include "base/ObjectArray.h"
#include "engine/AnimateSprite.h"
#include "engine/CardHighlights.h"

namespace lang {

// One playing card: a cell of the face strip (4 rows of suits, the ranks ace to king in
// columns, and without a separate back image a column 0 of backs), a card back, a lightened
// copy of either for the highlight, and an optional drop shadow below and to the right.
// Every card of a table is a RotateCardSprite, which adds turning and an alpha of its own.
class CardSprite : public AnimateSprite {
 public:
  CardSprite() = default;

  static const char* className() { return "CardSprite"; }
  bool instanceOf(const char* className) const override;

  void paint(Graphics* g) override;
  // The face strip: the card is one cell of it (14 columns by 4 rows until a back image is set).
  void setImage(Image* strip) override;
  // Row, column and table place are not copied: the copy shows row 0, column 0, unhighlighted.
  Ref<Sprite> clone() override;
  virtual void setHighlighted(bool highlighted);
  // column 0 is the back (of row `row` of the back image); 1-13 the ranks ace to king.
  virtual void setCard(int row, int column);
  // The shadow's offset, and the rows cut off its top and bottom; the sprite grows by the offset.
  virtual void setShadow(int dx, int dy, int top, int bottom);

  // Backs one per row, one cell wide; with one, the strip holds only the 13 ranks.
  void setBackImage(Image* back);
  // The blank card drawn under every face.
  void setFaceImage(Image* face);
  // The shadow from the card's outline (the face base, else the strip's top-left cell): a
  // quarter of its alpha, or with checker a fully opaque checkerboard.
  void buildShadow(bool checker);
  // Lightened copies of the strip, the face base and the back, made on the first highlight
  // and shared with the copies of this card.
  void buildHighlights();
  // Each colour channel halfway to 224 ((c + 112) / 2); alpha unchanged.
  static Ref<Image> makeHighlight(Image* source);
  // Draws the card with its top-left corner at the origin of g.
  void drawCard(Graphics* g);

  int getCardWidth() const;
  int getCardHeight() const;
  int getRow() const;
  int getColumn() const;
  bool isHighlighted() const;
  Image* getShadowMask() const;
  // Where the card lies on the table; kept for the table, unused by the sprite.
  int getPile() const;
  int getPosition() const;
  void setPile(int pile);
  void setPosition(int position);
  void setPlace(int pile, int position);

 protected:
  // The card part of a copy: sizes and the six images, each shared.
  void copyCardTo(CardSprite* target);

  int m_nCardWidth = 0;
  int m_nCardHeight = 0;
  int m_nRow = 0;
  int m_nColumn = 0;
  int m_nPile = 0;
  int m_nPosition = 0;
  bool m_bHighlighted = false;
  Ref<Image> m_pLightStrip;
  Ref<Image> m_pShadowMask;
  int m_nShadowDx = 0;
  int m_nShadowDy = 0;
  Ref<Image> m_pBackImage;
  Ref<Image> m_pLightBack;
  Ref<Image> m_pFaceBase;
  Ref<Image> m_pLightFaceBase;
  Ref<CardHighlights> m_pHighlights;
  int m_nShadowTop = 0;
  int m_nShadowBottom = 0;
};

// The picture of the card deck at the bottom of a table: a plain picture, a two-frame deal
// animation and a back in the current colour scheme, side by side.
class DeckSprite : public AnimateSprite {
 public:
  // Takes the three images of a screen's image array from *index on and advances it past them.
  DeckSprite(const ObjectArray& images, int* index);

  static const char* className() { return CardSprite::className(); }
  bool instanceOf(const char* className) const override;

  void paint(Graphics* g) override;
  bool animate(int frame, Rectangle* dirty) override;

  // Plays the deal animation: two backward loops, a frame every second tick.
  void startAnimation();
  // The colour scheme's picture (n modulo the five pictures).
  void setVariant(int n);
  int getVariant() const;
  AnimateSprite* getDealAnimation() const { return m_pDeal.get(); }

 private:
  Ref<Sprite> m_pPicture;
  Ref<AnimateSprite> m_pDeal;
  Ref<AnimateSprite> m_pSchemes;
};

}  // namespace lang
