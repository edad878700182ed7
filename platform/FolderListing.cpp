/*
 * Reads a folder through opendir and readdir and asks stat about each name, so links are followed
 * to their targets.
 */
#include "platform/FolderListing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace plat {

std::vector<FolderEntry> listFolder(const std::string& folder) {
  std::vector<FolderEntry> out;
  if (folder.empty()) return out;
  // The smart pointer closes the directory on every way out, and does not call closedir on null.
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) return out;
  const std::string prefix = folder.back() == '/' ? folder : folder + "/";
  while (const dirent* d = readdir(dir.get())) {
    const std::string name = d->d_name;
    if (name == "." || name == "..") continue;
    FolderEntry e;
    e.name = name;
    e.hidden = name[0] == '.';
    struct stat st {};
    if (stat((prefix + name).c_str(), &st) == 0) {
      e.directory = S_ISDIR(st.st_mode);
    } else {
      // When stat fails, as for a link whose target is gone, the type from the directory entry
      // decides; a link then counts as no directory.
      e.directory = d->d_type == DT_DIR;
    }
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace plat
