#pragma once
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat {

// Builds a resource-only Windows library: a PE32 (i386) DLL with no code and one
// ".rsrc" section. The bytes depend only on what was added (no time stamps), so the
// same assets always give the same file.
class ResourceLibraryWriter {
 public:
  // Refused input (a bad or repeated name, a repeated string id) throws this.
  struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  static constexpr uint16_t kLanguage = 0x0409;  // US English, as the program's texts are

  // A "FILE" resource. Names are stored upper-cased, as the resource compiler does, so
  // two names that differ only in case are one name and are refused.
  void addFile(const std::string& name, std::vector<uint8_t> bytes);

  // A string-table entry (ids 0 to 65535; an empty text is the same as none).
  void addString(unsigned id, std::u16string text);

  std::vector<uint8_t> build() const;

 private:
  struct Key {
    bool isId = false;
    uint16_t id = 0;
    std::u16string name;
    bool operator<(const Key& other) const;  // names before ids, as the directory is sorted
  };
  std::map<Key, std::map<Key, std::vector<uint8_t>>> resources_;
  std::map<unsigned, std::u16string> strings_;
};

}  // namespace plat
