#pragma once
#include <string>
#include <string_view>

namespace plat {

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, else
// $HOME/.config (the home folder from the password database when HOME is unset).
// Empty when neither can be found.
std::string configHome();

// The folder that stands for a registry key path of the current user: the key
// Software\Maker\Product is <config home>/Maker/Product (the "Software" part is dropped). Empty
// when the path has no usable parts or a part could leave the folder ("", ".", "..", '/').
std::string folderForKeyPath(std::string_view keyPath);

// Creates the folder and its missing parents, private to the user (0700); a folder of the
// user's that is open to others is closed to them. False when it cannot be made.
bool makePrivateFolder(const std::string& path);

}  // namespace plat
