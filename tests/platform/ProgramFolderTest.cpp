// The program's folder as the link to its file gives it: whole, however deep it lies.
#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/TempFolder.h"

namespace {

TEST(ProgramFolder, TheFolderOfALinkOfAnyLength) {
  TempFolder dir;
  for (size_t length : {size_t{40}, size_t{1023}, size_t{1024}, size_t{2047}, size_t{2048}, size_t{3000}, size_t{4000}}) {
    // Parts of up to 200 characters are added until the folder and the 11 characters of
    // "/quillbrook" make up the wanted length, to either side of 1024 and 2048.
    std::string folder = "/opt";
    while (folder.size() + 12 < length) folder += "/" + std::string(std::min<size_t>(200, length - folder.size() - 12), 'd');
    const std::string target = folder + "/quillbrook";
    const std::string link = dir / "link";
    // symlink refuses an existing name, so the previous round's link goes first. The target need
    // not exist.
    unlink(link.c_str());
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0) << target.size();
    EXPECT_EQ(plat::folderOfLink(link), folder) << target.size() << " characters";
  }
  EXPECT_EQ(plat::folderOfLink(dir / "none"), "");
  EXPECT_FALSE(plat::programFolder().empty());
}

}  // namespace
