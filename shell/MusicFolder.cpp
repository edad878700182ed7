/*
 * Turns the program folder into a sorted list of track paths, and the music setting into an index
 * in that list. scanFolder filters the folder listing through isMusicFile and sorts the paths
 * before they reach the caller's vector, so a track number follows from the names and not from the
 * order of the listing.
 */
#include "shell/MusicFolder.h"

#include "base/Files.h"
#include "base/StringArray.h"
#include "platform/FolderListing.h"

namespace music {

lang::String folderOf(const lang::String& programFolder) {
  lang::String folder = lang::joinPath(programFolder, "music");
  folder.append(lang::getPathSeparator());
  return folder;
}

bool isMusicFile(const lang::String& name) {
  for (const char* ext : {".s3m", ".wav", ".mp3", ".ogg", ".mod"}) {
    if (name.endsWith(ext)) return true;
  }
  return false;
}

bool isModuleFile(const lang::String& name) {
  return name.endsWith(".s3m") || name.endsWith(".mod") || name.endsWith(".xm");
}

void scanFolder(const lang::String& programFolder, lang::Vector* out) {
  if (out == nullptr) return;
  out->removeAllElements();
  const lang::String folder = folderOf(programFolder);
  std::vector<lang::Ref<lang::String>> found;
  for (const plat::FolderEntry& e : plat::listFolder(folder.c_str())) {
    if (e.directory || e.hidden) continue;
    lang::Ref<lang::String> path = lang::make<lang::String>(folder + lang::String(e.name.c_str()));
    if (isMusicFile(*path)) found.push_back(std::move(path));
  }
  if (found.empty()) return;
  lang::StringArray sorted(static_cast<int>(found.size()));
  for (size_t i = 0; i < found.size(); ++i) sorted.set(static_cast<int>(i), found[i].get());
  lang::sortStrings(&sorted);
  for (int i = 0; i < sorted.length; ++i) out->addElement(sorted.at(i));
}

int chooseTrack(int choice, int count, double random) {
  if (count <= 0 || choice == kNoMusic) return -1;
  // Choices count from 1, indices from 0: of 5 tracks, choice 3 gives index 2, while choice 7
  // gives 6 and falls back to 0. A random 0.5 gives 2.
  int index = choice == kRandomTrack ? static_cast<int>(random * count) : choice - 1;
  if (index < 0 || index >= count) index = 0;
  return index;
}

}  // namespace music
