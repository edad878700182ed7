#pragma once
#include <string>
#include <vector>

namespace plat {

// One entry of a folder, as the music scan needs it.
struct FolderEntry {
  std::string name;  // the entry's own name, without the folder
  bool directory = false;
  bool hidden = false;  // a name that starts with '.'
};

// The entries of folder, without "." and ".." and in no particular order; empty when the
// folder is missing or cannot be read. Entries that are links count as what they point to.
std::vector<FolderEntry> listFolder(const std::string& folder);

}  // namespace plat
