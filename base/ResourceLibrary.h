#pragma once
#include <functional>
#include <memory>

#include "base/String.h"
#include "platform/ResourceLibrary.h"

namespace lang {

// The file name of the resource library ("tovrin.dll"), set once by the program entry
// before any thread starts; empty until then.
void setResourceLibraryName(const String& name);
const String& getResourceLibraryName();

// The library by that name, shared while held (one mapping per file): resource streams
// and strings keep it for as long as they read it. Null when it cannot be loaded. The
// first failure of the process is reported to the player once; later ones are silent,
// so a missing library does not raise one box per image.
std::shared_ptr<const plat::ResourceLibrary> loadResourceLibrary();

// How that one report reaches the player; the window layer installs its message box
// (caption "Error", OK, information icon). Until then the text goes to the debugger
// output. Installing a handler arms the report again. Returns the previous handler.
using LibraryErrorHandler = std::function<void(const char* text)>;
LibraryErrorHandler setLibraryErrorHandler(LibraryErrorHandler handler);

// The report as the player sees it, for the program to install once its window system
// runs: a message box without owner, caption "Error", OK, information icon.
void showLibraryErrorBox(const char* text);

}  // namespace lang
