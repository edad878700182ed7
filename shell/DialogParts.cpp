/*
 * Builds the sprites that the table dialogs have in common. The logo is measured first, because
 * the name and the title are centred in the spaces it leaves at either side. The caller gets them
 * positioned but not yet added to a container.
 */
#include "shell/DialogParts.h"

#include "base/Image.h"
#include "engine/AssetNames.h"

using lang::AnimateSprite;
using lang::make;
using lang::Ref;
using lang::String;

namespace {

constexpr int kNameRows = 13;

}  // namespace

DialogHeading makeDialogHeading(lang::User* settings, int w, int gameIndex, int titleFrame, int nameY) {
  DialogHeading heading;
  Ref<lang::ImageHandle> logoImage = make<lang::ImageHandle>(settings, String("@ilogo"));
  heading.logo = make<lang::Sprite>();
  heading.logo->setImage(logoImage->get());
  const int logoWidth = heading.logo->getWidth();
  heading.logo->setLocation((w - logoWidth) / 2, 0);

  Ref<lang::Image> names = make<lang::Image>(String("+inames"));
  if (names->isLoaded()) {
    heading.name = make<AnimateSprite>(names.get(), 1, kNameRows);
    heading.name->setFrame(gameIndex);
    // Centred in the left gap: w 600, logo 200 and name 100 give (200 - 100) / 2 = 50.
    heading.name->setLocation(((w - logoWidth) / 2 - heading.name->getWidth()) / 2, nameY);
    heading.title = make<AnimateSprite>(names.get(), 1, kNameRows);
    heading.title->setFrame(titleFrame);
    // (3w + logo) / 4 is the middle of the right gap: 500 for the same widths, so a title 100 wide
    // starts at 450.
    heading.title->setLocation((3 * w + logoWidth) / 4 - heading.title->getWidth() / 2, nameY);
  }
  return heading;
}

Ref<lang::ButtonSprite> dialogButton(const char* name) {
  Ref<lang::Image> img = make<lang::Image>(String(name));
  return make<lang::ButtonSprite>(img.get(), 2, 1, 0, -1);
}
