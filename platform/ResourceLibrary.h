#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// A Windows resource-only library (PE32 or PE32+ DLL), read whole into memory of its
// own and read in place there. Lookups never copy resource bytes: a span stays valid
// while the library is held. Every offset, size and count in the file is checked; a
// damaged file yields missing resources, never a read outside the bytes.
class ResourceLibrary {
 public:
  // A resource type or name: a 16-bit id, or a name that compares case-insensitively.
  struct Key {
    bool isId = false;
    uint16_t id = 0;
    std::string_view name;
    static Key of(uint16_t value) { return {true, value, {}}; }
    static Key of(std::string_view text) { return {false, 0, text}; }
  };

  static constexpr uint16_t kStringType = 6;
  static constexpr int kMaxStringLength = 2047;  // what the program's text buffers hold

  static constexpr size_t kMaxFileSize = 64u << 20;  // far above the real library's size
  static constexpr size_t kChecksumOffset = 64;     // of the CheckSum field in the optional header

  // Loads the library as the program does: a bare file name is looked for beside the
  // executable first, then in the current folder. While any holder keeps a library,
  // loading the same name or file again shares the one copy, whatever happened to the
  // file since. The file's PE checksum must match. Null when it cannot be loaded;
  // *error (when given) then tells why and where it was looked for, in words for the player.
  static std::shared_ptr<const ResourceLibrary> load(const std::string& name, std::string* error = nullptr);

  // The PE image checksum (16-bit sums folded with their carries, plus the length), leaving
  // out the four bytes of the field at checksumAt; what the writer records.
  static uint32_t computeChecksum(std::span<const uint8_t> image, size_t checksumAt);
  // Whether the image's recorded checksum is set and matches its bytes.
  static bool checksumMatches(std::span<const uint8_t> image);

  // Reads a library image that lives elsewhere (tests, fuzzing); the bytes must outlive
  // the result. Null when the headers are not those of a PE image.
  static std::shared_ptr<const ResourceLibrary> fromBytes(std::span<const uint8_t> bytes);

  ~ResourceLibrary();
  ResourceLibrary(const ResourceLibrary&) = delete;
  ResourceLibrary& operator=(const ResourceLibrary&) = delete;

  // The bytes of the first language of resource (type, name); empty when missing.
  std::span<const uint8_t> find(Key type, Key name) const;

  // A "FILE" resource by name; empty when missing.
  std::span<const uint8_t> findFile(std::string_view name) const { return find(Key::of("FILE"), Key::of(name)); }

  // String-table entry id in the program's single-byte text (Windows-1252, '?' where a
  // character has no form there), at most kMaxStringLength characters. False when the
  // entry is missing or empty.
  bool loadString(unsigned id, std::string& out) const;

  // Every (type, name) with the size of its first language, in directory order; for
  // listings and tests. Names come converted like strings, ids as "#<id>".
  void forEach(const std::function<void(const std::string& type, const std::string& name, size_t size)>& visit) const;

  std::span<const uint8_t> bytes() const { return image_; }

 private:
  ResourceLibrary(std::span<const uint8_t> image, std::unique_ptr<std::vector<uint8_t>> owned);
  bool parseHeaders();

  std::span<const uint8_t> image_;
  std::unique_ptr<std::vector<uint8_t>> owned_;  // holds image_ when the library came from a file
  uint32_t sectionCount_ = 0;
  size_t sectionTable_ = 0;
  size_t rootOffset_ = 0;     // file offset of the root resource directory
  size_t resourceSize_ = 0;   // bytes from the root to the end of its section's data
  bool hasResources_ = false;

  friend struct ResourceWalker;
};

// Windows-1252 text of UTF-16 code units; '?' for a character without a form there.
std::string toWindows1252(std::span<const char16_t> text);

}  // namespace plat
