#pragma once
#include "base/Image.h"
#include "base/Object.h"

namespace lang {

// The lightened copies of a card deck's strip, face base and back, made on the first
// highlight and shared by every card sprite of the deck. Once made they are never changed,
// so a sprite may paint from them while another takes them.
class CardHighlights : public Object {
 public:
  CardHighlights(Image* strip, Image* face, Image* back);

  static const char* className() { return "CardHighlights"; }
  bool instanceOf(const char* className) const override;

  // Makes the copies on the first call; later calls hand out the same images.
  void take(Ref<Image>* strip, Ref<Image>* face, Ref<Image>* back);

 private:
  Ref<Image> m_pStrip, m_pFace, m_pBack;
  Ref<Image> m_pLightStrip, m_pLightFace, m_pLightBack;
  bool m_bMade = false;
};

}  // namespace lang
