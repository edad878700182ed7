// Quillbrook Solitaire: loads the resource library, opens the frame with the main menu and
// runs the message loop until the frame has closed. The program reads no arguments. Without
// a usable library it tells the player why in a frame of its own and ends with status 1.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/GameTables.h"
#include "base/Rectangle.h"
#include "base/Ref.h"
#include "base/ResourceLibrary.h"
#include "platform/FreeMemory.h"
#include "platform/Window.h"
#include "platform/WindowBackend.h"
#include "shell/DialogMakers.h"
#include "shell/ErrorFrame.h"
#include "shell/MyFrame.h"

int main() {
  plat::shareHeapArenas();
  lang::setResourceLibraryName("tovrin.dll");
  // Held for the whole run, so every image, sound and text reads the one copy, whatever
  // becomes of the file meanwhile.
  std::string failure;
  lang::setLibraryErrorHandler([&failure](const char* text) { failure = text; });
  std::shared_ptr<const plat::ResourceLibrary> library = lang::loadResourceLibrary();
  lang::setLibraryErrorHandler(lang::showLibraryErrorBox);
  if (!library) {
    // Without its library the program has no pictures, sounds or texts: it says why and ends.
    const int status = lang::ErrorFrame::report(lang::String(failure.c_str()));
    plat::shutdownWindowSystem();
    return status;
  }
  // Every game table makes its options, high-score and instructions dialogs through these.
  installDialogMakers();
  bool loaderRuns = false;
  {
    lang::Ref<lang::MyFrame> frame = lang::make<lang::MyFrame>(lang::CanvasFactory(gameTables()));
    if (frame->create(nullptr, lang::Rectangle(0, 0, 640, 480))) {
      plat::Msg m;
      while (plat::getMessage(m)) {
        plat::translateMessage(m);
        plat::dispatchMessage(m);
      }
    }
    loaderRuns = frame->abandonedLoader();
  }
  // A loader thread that would not stop still uses the window system, the sound system and
  // the library: the program ends here rather than tear them down under it.
  if (loaderRuns || !lang::LoaderFrame::waitForLoaders(lang::LoaderFrame::kLoaderStopLimit)) {
    std::fflush(nullptr);
    std::_Exit(0);
  }
  plat::shutdownWindowSystem();
  library.reset();
  return 0;
}
