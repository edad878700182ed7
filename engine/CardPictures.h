#pragma once
#include <vector>

#include "base/Image.h"
#include "base/Object.h"

namespace lang {

// The finished pictures of a deck's cards (drawn, shadowed, turned), shared by every card
// sprite of the deck: two cards that look alike hold one picture. A picture is kept only while
// a card shows it; once made it is never changed, so a sprite may paint from it while another
// takes it.
class CardPictures : public Object {
 public:
  // What a picture is drawn from: the images picked for it and the card's place in them.
  struct Look {
    Image* strip = nullptr;
    Image* face = nullptr;
    Image* back = nullptr;
    Image* shadow = nullptr;
    int cardWidth = 0, cardHeight = 0;
    int row = 0, column = 0;
    int shadowDx = 0, shadowDy = 0, shadowTop = 0, shadowBottom = 0;
    int angle = 0;
    bool operator==(const Look&) const = default;
  };

  CardPictures() = default;

  static const char* className() { return "CardPictures"; }
  bool instanceOf(const char* className) const override;

  // The picture of that look, or null when none is kept; pictures nothing else holds go first.
  Ref<Image> find(const Look& look);
  // Keeps a picture just made for that look.
  void keep(const Look& look, Image* picture);
  // How many pictures are kept (for checks).
  int size();

 private:
  struct Entry {
    Look look;
    // The images of the look are held, so that their addresses stay theirs while the entry
    // stands.
    Ref<Image> strip, face, back, shadow;
    Ref<Image> picture;
  };
  void dropUnused();

  std::vector<Entry> m_entries;
};

}  // namespace lang
