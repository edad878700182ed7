#pragma once
#include "base/String.h"

namespace lang {

// The separator of file paths on this platform: "/".
const char* getPathSeparator();

// True when something exists at path; a folder counts.
bool fileExists(const char* path);

// directory, a separator unless directory already ends with one, then name.
String joinPath(const String& directory, const String& name);

}  // namespace lang
