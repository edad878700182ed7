/*
 * Maps registry-style key paths to folders below the user's configuration home and creates such
 * folders with owner-only access. The environment is asked before the password database, and a
 * failed lookup travels as an empty string, which makePrivateFolder refuses in turn.
 */
#include "platform/ConfigFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/SettingsStore.h"

namespace plat {
namespace {

std::string homeFolder() {
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  // getpwuid_r returns 0 with a null result when no entry exists, so both are tested. The strings
  // of pw live in buf; the return copies pw_dir before buf goes.
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return {};
}

bool usablePart(std::string_view part) {
  if (part.empty() || part == "." || part == "..") return false;
  for (char c : part) {
    if (c == '/' || c == '\0') return false;
  }
  return true;
}

}  // namespace

std::string configHome() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') return xdg;
  const std::string home = homeFolder();
  return home.empty() ? std::string() : home + "/.config";
}

std::string folderForKeyPath(std::string_view keyPath) {
  std::vector<std::string_view> parts;
  while (true) {
    const size_t slash = keyPath.find('\\');
    parts.push_back(keyPath.substr(0, slash));
    if (slash == std::string_view::npos) break;
    keyPath.remove_prefix(slash + 1);
  }
  // A lone "Software" is kept, since a path needs at least one part below the configuration home.
  if (parts.size() > 1 && sameName(parts.front(), "Software")) parts.erase(parts.begin());
  std::string folder = configHome();
  if (folder.empty()) return {};
  for (std::string_view part : parts) {
    if (!usablePart(part)) return {};
    folder += '/';
    folder += part;
  }
  return folder;
}

bool makePrivateFolder(const std::string& path) {
  if (path.empty() || path[0] != '/') return false;
  // Every missing level is made 0700; levels that exist are left alone but the last.
  for (size_t pos = path.find('/', 1);; pos = path.find('/', pos + 1)) {
    // For "/a/b" the levels are "/a" and "/a/b"; at npos substr takes the whole path and the loop
    // ends.
    const std::string level = path.substr(0, pos);
    // EEXIST also covers a plain file of that name, so the stat below decides whether the last
    // level is a folder.
    if (!level.empty() && mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (pos == std::string::npos) break;
  }
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  if (st.st_uid == geteuid() && (st.st_mode & 077) != 0) chmod(path.c_str(), 0700);
  return true;
}

}  // namespace plat
