#pragma once
#include <string>

namespace plat {

// The folder of the running program's file, without a trailing separator; "" when the
// system cannot say. The program's loose assets (image packs, layout files, music) live there.
std::string programFolder();
// The folder of the path a symbolic link holds, whatever its length; "" when it is no link.
std::string folderOfLink(const std::string& link);

}  // namespace plat
