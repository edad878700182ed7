/*
 * Small path helpers over std::filesystem that keep no state between calls.
 */
#include "base/Files.h"

#include <filesystem>
#include <system_error>

namespace lang {

const char* getPathSeparator() { return "/"; }

bool fileExists(const char* path) {
  if (path == nullptr || path[0] == '\0') return false;
  std::error_code error;
  // The error_code overload turns a failed lookup into false where the other overload would throw.
  return std::filesystem::exists(path, error);
}

String joinPath(const String& directory, const String& name) {
  String path(directory, directory.length() + name.length() + 2);
  if (!directory.endsWith(getPathSeparator())) path.append(getPathSeparator());
  path.append(name);
  return path;
}

}  // namespace lang
