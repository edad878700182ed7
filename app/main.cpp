// Quillbrook Solitaire: loads the resource library, opens the frame with the main menu and
// runs the message loop until the frame has closed. The program reads no arguments.
#include "app/GameTables.h"
#include "base/Rectangle.h"
#include "base/Ref.h"
#include "base/ResourceLibrary.h"
#include "platform/Window.h"
#include "platform/WindowBackend.h"
#include "shell/DialogMakers.h"
#include "shell/MyFrame.h"

int main() {
  lang::setLibraryErrorHandler(lang::showLibraryErrorBox);
  lang::setResourceLibraryName("tovrin.dll");
  // Held for the whole run, so every image, sound and text reads the one mapping. A missing
  // library has been reported by now; the program goes on and its pictures fail where used.
  std::shared_ptr<const plat::ResourceLibrary> library = lang::loadResourceLibrary();
  // Every game table makes its options, high-score and instructions dialogs through these.
  installDialogMakers();
  {
    lang::Ref<lang::MyFrame> frame = lang::make<lang::MyFrame>(lang::CanvasFactory(gameTables()));
    if (frame->create(nullptr, lang::Rectangle(0, 0, 640, 480))) {
      plat::Msg m;
      while (plat::getMessage(m)) {
        plat::translateMessage(m);
        plat::dispatchMessage(m);
      }
    }
  }
  plat::shutdownWindowSystem();
  library.reset();
  return 0;
}
