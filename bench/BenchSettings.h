// The settings store as the benchmarks use it: a private configuration folder for the run,
// and a store opened on disk or in memory.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/User.h"
#include "platform/MemorySettingsStore.h"

namespace bench {

class BenchConfigHome {
 public:
  BenchConfigHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qbbench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
    setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
  }
  ~BenchConfigHome() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::string path_;
};

inline lang::Ref<lang::User> openUser(bool onDisk) {
  lang::Ref<lang::User> user = onDisk ? lang::make<lang::User>()
                                      : lang::make<lang::User>(std::make_shared<plat::MemorySettingsStore>());
  user->open("quillbrook");
  return user;
}

}  // namespace bench
