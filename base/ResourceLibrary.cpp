/*
 * Loads the resource library by its stored name and reports a failed load through a replaceable
 * handler. One atomic flag limits the report to a single one until a new handler is installed; the
 * mutex guards the handler, not the name.
 */
#include "base/ResourceLibrary.h"

#include <atomic>
#include <mutex>
#include <string>

#include "platform/Debug.h"
#include "platform/Window.h"

namespace lang {
namespace {

String& libraryName() {
  static String name;
  return name;
}

std::mutex gHandlerMutex;
LibraryErrorHandler& handler() {
  static LibraryErrorHandler current;
  return current;
}

std::atomic<bool> gReported{false};

void reportOnce(const std::string& text) {
  // exchange lets exactly one of several threads failing together go on to report.
  if (gReported.exchange(true)) return;
  LibraryErrorHandler show;
  {
    std::lock_guard<std::mutex> lock(gHandlerMutex);
    // Copied so that it runs after the lock is released; a handler may then install another
    // without deadlock.
    show = handler();
  }
  if (show) {
    show(text.c_str());
  } else {
    plat::debugOutput(text.c_str());
  }
}

}  // namespace

void setResourceLibraryName(const String& name) { libraryName() = name; }

const String& getResourceLibraryName() { return libraryName(); }

std::shared_ptr<const plat::ResourceLibrary> loadResourceLibrary() {
  std::string error;
  auto library = plat::ResourceLibrary::load(getResourceLibraryName().c_str(), &error);
  if (!library) reportOnce(error);
  return library;
}

LibraryErrorHandler setLibraryErrorHandler(LibraryErrorHandler next) {
  std::lock_guard<std::mutex> lock(gHandlerMutex);
  LibraryErrorHandler previous = std::move(handler());
  handler() = std::move(next);
  gReported = false;
  return previous;
}

void showLibraryErrorBox(const char* text) {
  plat::messageBox(0, text, "Error", plat::MB_OK | plat::MB_ICONINFORMATION);
}

}  // namespace lang
