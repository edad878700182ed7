#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qbtest-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Points the user's configuration folder at a folder of the test for as long as it lives.
class ScopedConfigHome {
 public:
  explicit ScopedConfigHome(const std::string& path) {
    if (const char* old = getenv("XDG_CONFIG_HOME")) {
      old_ = old;
      hadOld_ = true;
    }
    setenv("XDG_CONFIG_HOME", path.c_str(), 1);
  }
  ~ScopedConfigHome() {
    if (hadOld_) {
      setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
  }
  ScopedConfigHome(const ScopedConfigHome&) = delete;
  ScopedConfigHome& operator=(const ScopedConfigHome&) = delete;

 private:
  std::string old_;
  bool hadOld_ = false;
};
