/*
 * Reads resources out of a Portable Executable image held in memory, without the system's loader.
 * A library is made either from the caller's bytes or from a file, which is read whole, checked
 * and shared among its holders through a table guarded by a mutex. Header parsing must succeed
 * first: it records the section table and the bounds of the resource directory. Lookups then walk
 * that directory from type to name to language and turn the address they find into a view of the
 * image, which copies nothing.
 */
#include "platform/ResourceLibrary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/ProgramFolder.h"

namespace plat {

namespace {

// Little-endian fields at a file offset; every read is checked against the image.
class Bytes {
 public:
  explicit Bytes(std::span<const uint8_t> data) : data_(data) {}
  // The offset is tested first so that the subtraction cannot wrap, and no sum is formed that
  // could overflow. With 10 bytes, offset 8 and length 3 fail because only 2 remain.
  bool has(size_t offset, size_t length) const { return offset <= data_.size() && length <= data_.size() - offset; }
  // On failure out keeps its value. Callers that ignore the answer rely on having set it to zero
  // or on an earlier range check.
  bool u16(size_t offset, uint16_t& out) const {
    if (!has(offset, 2)) return false;
    out = static_cast<uint16_t>(data_[offset] | (data_[offset + 1] << 8));
    return true;
  }
  bool u32(size_t offset, uint32_t& out) const {
    if (!has(offset, 4)) return false;
    // Each byte is widened to unsigned before the shift; as an int, a byte of 0x80 or more shifted
    // by 24 would run into the sign bit.
    out = static_cast<uint32_t>(data_[offset]) | (static_cast<uint32_t>(data_[offset + 1]) << 8) |
          (static_cast<uint32_t>(data_[offset + 2]) << 16) | (static_cast<uint32_t>(data_[offset + 3]) << 24);
    return true;
  }
  std::span<const uint8_t> slice(size_t offset, size_t length) const {
    return has(offset, length) ? data_.subspan(offset, length) : std::span<const uint8_t>();
  }

 private:
  std::span<const uint8_t> data_;
};

constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint16_t kPe32PlusMagic = 0x20B;
constexpr uint32_t kResourceDirectoryIndex = 2;
constexpr size_t kSectionHeaderSize = 40;
// In an entry's name field this bit marks an offset to a string instead of a numeric id; in its
// target it marks a subdirectory instead of a leaf. The remaining bits are the offset.
constexpr uint32_t kHighBit = 0x80000000u;

// The Windows-1252 forms of U+0080..U+009F's neighbours: code points for bytes 0x80-0x9F.
constexpr char16_t kHigh1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// ASCII and 0xA0 to 0xFF keep their value, and the table's index gives the rest: 0x0192 stands at
// index 3 and becomes byte 0x83. Characters without a byte become '?'.
char to1252(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i) {
    if (kHigh1252[i] != 0 && kHigh1252[i] == c) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// Only a to z are folded, so names that differ in the case of an accented letter do not match.
char foldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The system's words for an error, to follow a colon in a sentence.
std::string errnoText(int error) {
  std::string text = std::error_code(error, std::generic_category()).message();
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

// Guards the table below. load holds it from its first lookup to the end, so two threads asking
// for the same file cannot both read it.
std::mutex gLibrariesMutex;
// Entries are filed under the name asked for and under the resolved path. The weak pointers keep
// no library alive: when the last holder lets go, the next load reads the file again.
std::map<std::string, std::weak_ptr<const ResourceLibrary>>& libraries() {
  static auto* open = new std::map<std::string, std::weak_ptr<const ResourceLibrary>>();  // outlives every holder
  return *open;
}

}  // namespace

std::string toWindows1252(std::span<const char16_t> text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // Only a complete pair is taken together; a lone surrogate falls through to to1252 and also
    // gives '?'. The result therefore never has more bytes than the text has units.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      ++i;  // one character outside the basic plane: one '?'
      out += '?';
      continue;
    }
    out += to1252(c);
  }
  return out;
}

// Walks the three levels of the resource directory (type, name, language). Offsets in
// the directory are relative to its root and must stay inside the resource data; the
// depth is fixed, so a directory that points back at itself cannot make a loop.
struct ResourceWalker {
  // The walker borrows the library and its image, so it must not outlive them.
  const ResourceLibrary& lib;
  Bytes file;

  explicit ResourceWalker(const ResourceLibrary& library) : lib(library), file(library.image_) {}

  struct Entry {
    uint32_t nameField = 0;
    uint32_t target = 0;
  };

  // The entries of the directory at a root-relative offset; false when it does not fit.
  bool entries(uint32_t dirOffset, uint32_t& first, uint32_t& count) const {
    uint16_t named = 0, ids = 0;
    // The header takes 16 bytes and each entry 8. Named entries and ids form one run, so a
    // directory at 0x20 with one name and two ids gives first = 0x30 and count = 3, and needs 24
    // more bytes. Dividing the space left, instead of multiplying the count, keeps the test free
    // of overflow.
    if (dirOffset > lib.resourceSize_ || lib.resourceSize_ - dirOffset < 16) return false;
    const size_t at = lib.rootOffset_ + dirOffset;
    if (!file.u16(at + 12, named) || !file.u16(at + 14, ids)) return false;
    const uint64_t total = static_cast<uint64_t>(named) + ids;
    if ((lib.resourceSize_ - dirOffset - 16) / 8 < total) return false;
    first = dirOffset + 16;
    count = static_cast<uint32_t>(total);
    return true;
  }

  // The reads go unchecked here: first must come from entries() and index must be below its count.
  Entry entry(uint32_t first, uint32_t index) const {
    Entry e;
    const size_t at = lib.rootOffset_ + first + static_cast<size_t>(index) * 8;
    file.u32(at, e.nameField);
    file.u32(at + 4, e.target);
    return e;
  }

  // The name of an entry as text ("#<id>" for ids); false when its string is out of range.
  bool nameText(uint32_t field, std::string& out) const {
    if (!(field & kHighBit)) {
      out.assign(1, '#');
      out += std::to_string(field & 0xFFFF);
      return true;
    }
    const uint32_t offset = field & ~kHighBit;
    uint16_t length = 0;
    if (offset > lib.resourceSize_ || lib.resourceSize_ - offset < 2) return false;
    if (!file.u16(lib.rootOffset_ + offset, length)) return false;
    // The length counts 16-bit units, not bytes, and the 2 bytes of the length field itself are
    // already taken off.
    if ((lib.resourceSize_ - offset - 2) / 2 < length) return false;
    std::vector<char16_t> units(length);
    for (uint16_t i = 0; i < length; ++i) {
      uint16_t u = 0;
      file.u16(lib.rootOffset_ + offset + 2 + 2u * i, u);
      units[i] = static_cast<char16_t>(u);
    }
    out = toWindows1252(units);
    return true;
  }

  // Compared in place, unit by unit: lookups run for every asset a screen loads.
  bool matches(uint32_t field, ResourceLibrary::Key key) const {
    // An id matches only an entry without the high bit, so a resource named by text is never found
    // by number, nor the reverse.
    if (key.isId) return !(field & kHighBit) && (field & 0xFFFF) == key.id;
    if (!(field & kHighBit)) return false;
    const uint32_t offset = field & ~kHighBit;
    uint16_t length = 0;
    if (offset > lib.resourceSize_ || lib.resourceSize_ - offset < 2) return false;
    if (!file.u16(lib.rootOffset_ + offset, length) || length != key.name.size()) return false;
    if ((lib.resourceSize_ - offset - 2) / 2 < length) return false;
    for (uint16_t i = 0; i < length; ++i) {
      uint16_t u = 0;
      file.u16(lib.rootOffset_ + offset + 2 + 2u * i, u);
      if (foldAscii(to1252(static_cast<char16_t>(u))) != foldAscii(key.name[i])) return false;
    }
    return true;
  }

  // The subdirectory of the first entry matching key; false when there is none.
  bool findSubdirectory(uint32_t dirOffset, ResourceLibrary::Key key, uint32_t& sub) const {
    uint32_t first = 0, count = 0;
    if (!entries(dirOffset, first, count)) return false;
    // A plain scan in stored order, so a lookup does not depend on the entries being sorted. The
    // first match decides.
    for (uint32_t i = 0; i < count; ++i) {
      const Entry e = entry(first, i);
      if (!matches(e.nameField, key)) continue;
      if (!(e.target & kHighBit)) return false;  // a leaf where a directory belongs
      sub = e.target & ~kHighBit;
      return true;
    }
    return false;
  }

  // The data of the first language in a name's directory.
  std::span<const uint8_t> firstLanguage(uint32_t langDir) const {
    uint32_t first = 0, count = 0;
    if (!entries(langDir, first, count) || count == 0) return {};
    const Entry e = entry(first, 0);
    if (e.target & kHighBit) return {};  // a fourth level: not a resource
    // A leaf is a 16-byte record inside the resource data. The address it holds is not relative to
    // the directory root like the other offsets, which is why it goes through dataAt.
    if (e.target > lib.resourceSize_ || lib.resourceSize_ - e.target < 16) return {};
    uint32_t rva = 0, size = 0;
    file.u32(lib.rootOffset_ + e.target, rva);
    file.u32(lib.rootOffset_ + e.target + 4, size);
    return dataAt(rva, size);
  }

  // Data given by its address in the loaded image: found through the section table, and
  // only when all of it lies in the section's bytes of the file.
  std::span<const uint8_t> dataAt(uint32_t rva, uint32_t size) const {
    for (uint32_t s = 0; s < lib.sectionCount_; ++s) {
      const size_t header = lib.sectionTable_ + static_cast<size_t>(s) * kSectionHeaderSize;
      uint32_t virtualAddress = 0, rawSize = 0, rawOffset = 0;
      if (!file.u32(header + 12, virtualAddress) || !file.u32(header + 16, rawSize) ||
          !file.u32(header + 20, rawOffset)) {
        return {};
      }
      // The first comparison keeps the subtraction from wrapping. For a section at address 0x3000
      // with 0x200 raw bytes at file offset 0x600, address 0x3010 lies 0x10 inside and is read at
      // 0x610; a size above 0x1F0 gives an empty span.
      if (rva < virtualAddress || rva - virtualAddress >= rawSize) continue;
      const uint32_t inside = rva - virtualAddress;
      if (rawSize - inside < size) return {};
      return file.slice(static_cast<size_t>(rawOffset) + inside, size);
    }
    return {};
  }
};

// image must stay valid as long as the library. owned holds it when the library read the file
// itself; when owned is null, the caller keeps the bytes alive.
ResourceLibrary::ResourceLibrary(std::span<const uint8_t> image, std::unique_ptr<std::vector<uint8_t>> owned)
    : image_(image), owned_(std::move(owned)) {}

ResourceLibrary::~ResourceLibrary() = default;

// False means that the headers are malformed. A true answer may still leave hasResources_ unset,
// and find and forEach then report nothing.
bool ResourceLibrary::parseHeaders() {
  const Bytes file(image_);
  uint16_t magic = 0;
  uint32_t peOffset = 0, signature = 0;
  if (!file.u16(0, magic) || magic != 0x5A4D) return false;  // "MZ"
  if (!file.u32(0x3C, peOffset) || !file.u32(peOffset, signature) || signature != 0x00004550) return false;
  // The 20-byte file header follows the 4-byte signature, and the optional header follows that.
  // Its stored size, not a fixed one, leads to the section table.
  const size_t coff = static_cast<size_t>(peOffset) + 4;
  uint16_t sections = 0, optionalSize = 0, optionalMagic = 0;
  if (!file.u16(coff + 2, sections) || !file.u16(coff + 16, optionalSize)) return false;
  const size_t optional = coff + 20;
  if (!file.has(optional, optionalSize) || !file.u16(optional, optionalMagic)) return false;
  // Where the number of data directories stands; it differs because the two formats have headers
  // of different width. The directories start 4 bytes later at 8 bytes each, so the resource one
  // lies at 92 + 4 + 16 = 112 or 108 + 4 + 16 = 128.
  size_t countField = 0;
  if (optionalMagic == kPe32Magic) {
    countField = 92;
  } else if (optionalMagic == kPe32PlusMagic) {
    countField = 108;
  } else {
    return false;
  }
  sectionTable_ = optional + optionalSize;
  if (!file.has(sectionTable_, static_cast<size_t>(sections) * kSectionHeaderSize)) return false;
  sectionCount_ = sections;

  // Without a resource directory the library is valid and empty.
  uint32_t directories = 0, rva = 0, size = 0;
  const size_t directory = optional + countField + 4 + kResourceDirectoryIndex * 8;
  if (countField + 4 > optionalSize || !file.u32(optional + countField, directories)) return true;
  if (directories <= kResourceDirectoryIndex || directory + 8 > optional + optionalSize) return true;
  file.u32(directory, rva);
  file.u32(directory + 4, size);
  if (rva == 0 || size == 0) return true;

  // The directory's own offsets are bounded by the section that holds its root.
  for (uint32_t s = 0; s < sectionCount_; ++s) {
    const size_t header = sectionTable_ + static_cast<size_t>(s) * kSectionHeaderSize;
    uint32_t virtualAddress = 0, rawSize = 0, rawOffset = 0;
    // These reads need no check, since the whole section table was tested against the image above.
    file.u32(header + 12, virtualAddress);
    file.u32(header + 16, rawSize);
    file.u32(header + 20, rawOffset);
    if (rva < virtualAddress || rva - virtualAddress >= rawSize) continue;
    const size_t start = static_cast<size_t>(rawOffset) + (rva - virtualAddress);
    if (start >= image_.size()) return true;
    rootOffset_ = start;
    // The walker's limit is what remains of the section's raw bytes or of the file, whichever is
    // less. A root 0x100 into a section of 0x1000 raw bytes gets at most 0xF00. The directory's
    // own size field is used only to detect an absent directory.
    resourceSize_ = std::min<size_t>(rawSize - (rva - virtualAddress), image_.size() - start);
    hasResources_ = true;
    return true;
  }
  return true;
}

// Neither copies the bytes nor verifies their checksum, and does not enter the library in the
// shared table. The result is null when the headers do not parse.
std::shared_ptr<const ResourceLibrary> ResourceLibrary::fromBytes(std::span<const uint8_t> bytes) {
  std::shared_ptr<ResourceLibrary> lib(new ResourceLibrary(bytes, nullptr));
  if (!lib->parseHeaders()) return nullptr;
  return lib;
}

// Adds the image up as 16-bit little-endian words, leaving out the two words of the checksum
// field, and finally adds the length. An odd last byte counts as a word with a zero high half:
// bytes 01 02 03 give 0x0201 + 0x0003 + 3 = 0x0207.
uint32_t ResourceLibrary::computeChecksum(std::span<const uint8_t> image, size_t checksumAt) {
  uint64_t sum = 0;
  for (size_t i = 0; i < image.size(); i += 2) {
    if (i == checksumAt || i == checksumAt + 2) continue;
    const uint32_t word = image[i] | (i + 1 < image.size() ? image[i + 1] << 8 : 0);
    sum += word;
    // The carry is folded back in, which keeps the sum within 16 bits after each word: 0xFFFF +
    // 0x0002 = 0x10001 becomes 0x0002.
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint32_t>(sum + image.size());
}

bool ResourceLibrary::checksumMatches(std::span<const uint8_t> image) {
  const Bytes file(image);
  uint32_t peOffset = 0, stored = 0;
  if (!file.u32(0x3C, peOffset)) return false;
  const size_t at = static_cast<size_t>(peOffset) + 4 + 20 + kChecksumOffset;
  if (!file.u32(at, stored)) return false;
  // A stored zero counts as a mismatch, so an image that carries no checksum is refused by load.
  return stored != 0 && stored == computeChecksum(image, at);
}

std::shared_ptr<const ResourceLibrary> ResourceLibrary::load(const std::string& name, std::string* error) {
  std::vector<std::string> places;
  // Gives null for the caller to return and, when error is given, lists the places gathered so
  // far. Failures before the search name none.
  const auto fail = [&](const std::string& why) {
    if (error) {
      *error = "The resource library " + name + " cannot be loaded: " + why;
      for (size_t i = 0; i < places.size(); ++i)
        *error += (i == 0 ? " Looked for it at " : " and at ") + places[i];
      if (!places.empty()) *error += ".";
    }
    return nullptr;
  };
  if (name.empty()) return fail("no library name was given.");

  std::lock_guard<std::mutex> lock(gLibrariesMutex);
  // A library held under this name is the one in use, whatever became of its file since.
  if (auto shared = libraries()[name].lock()) return shared;

  std::string path = name;
  // A bare name is tried in the program's folder first and otherwise left to the working
  // directory. A name with a slash is used as given.
  if (name.find('/') == std::string::npos) {
    const std::string folder = programFolder();
    if (!folder.empty()) {
      places.push_back(folder + "/" + name);
      if (access(places.back().c_str(), F_OK) == 0) path = places.back();
    }
  }
  // This block only collects the absolute path for the error text; path itself stays as it was.
  // The comparison avoids naming one place twice when the program's folder is the working
  // directory.
  if (path == name) {
    char cwd[PATH_MAX];
    const std::string here = name.find('/') == 0 || !getcwd(cwd, sizeof cwd) ? name : std::string(cwd) + "/" + name;
    if (places.empty() || places.back() != here) places.push_back(here);
  }
  char resolved[PATH_MAX];
  if (!realpath(path.c_str(), resolved)) {
    return fail(errno == ENOENT ? "the file is missing." : errnoText(errno) + ".");
  }
  const std::string key(resolved);
  // Different names or links can resolve to one file. The library already held is then filed under
  // this name too, instead of being read a second time.
  if (auto shared = libraries()[key].lock()) {
    libraries()[name] = shared;
    return shared;
  }

  // Read whole into memory of our own: a mapping would turn a file replaced or cut short
  // while the program runs (a rebuild does that) into a bus error at the next read.
  const int fd = open(resolved, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(errnoText(errno) + ".");
  struct stat info {};
  // Tested on the open descriptor, so the answer is about the very file that is read next. Opening
  // without blocking keeps a pipe from holding up the load before this test.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return fail("it is not a file.");
  }
  if (info.st_size <= 0) {
    close(fd);
    return fail("the file is empty.");
  }
  if (static_cast<uint64_t>(info.st_size) > kMaxFileSize) {
    close(fd);
    return fail("the file is too large to be the library.");
  }
  auto owned = std::make_unique<std::vector<uint8_t>>(static_cast<size_t>(info.st_size));
  size_t got = 0;
  // One read may deliver less than asked, so the loop goes on until the buffer is full, restarting
  // after an interrupting signal. The end of the file stops it early if the file has shrunk since
  // fstat.
  while (got < owned->size()) {
    const ssize_t n = read(fd, owned->data() + got, owned->size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Kept before close, which may overwrite errno.
      const int readError = errno;
      close(fd);
      return fail(errnoText(readError) + ".");
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  owned->resize(got);
  // Taken after the resize so that its length is the number of bytes really read. Moving the
  // unique_ptr below leaves the vector where it is, so the span stays valid.
  const std::span<const uint8_t> image(owned->data(), owned->size());
  std::shared_ptr<ResourceLibrary> lib(new ResourceLibrary(image, std::move(owned)));
  if (!lib->parseHeaders()) return fail("the file is not a valid resource library.");
  if (!checksumMatches(image)) return fail("the file is damaged (its checksum does not match).");
  // Filed only after both checks have passed, so a rejected file is read afresh on the next call.
  libraries()[key] = lib;
  libraries()[name] = lib;
  return lib;
}

// The span points into the library's image, so it must not be used after that memory is gone.
// Empty stands for a missing resource, an unreadable one and one of zero length alike.
std::span<const uint8_t> ResourceLibrary::find(Key type, Key name) const {
  if (!hasResources_) return {};
  const ResourceWalker walk(*this);
  uint32_t nameDir = 0, langDir = 0;
  if (!walk.findSubdirectory(0, type, nameDir)) return {};
  if (!walk.findSubdirectory(nameDir, name, langDir)) return {};
  return walk.firstLanguage(langDir);
}

bool ResourceLibrary::loadString(unsigned id, std::string& out) const {
  out.clear();
  // Larger ids would be cut to 16 bits in the block number and could reach another string's block.
  if (id > 0xFFFF) return false;
  // Sixteen strings to a block: block (id / 16) + 1, each a length and UTF-16 units.
  const std::span<const uint8_t> block = find(Key::of(kStringType), Key::of(static_cast<uint16_t>((id >> 4) + 1)));
  const Bytes data(block);
  size_t at = 0;
  // The strings have no index, so those before the wanted one are stepped over by their lengths;
  // an unused slot takes just its 2 length bytes. Id 1000 lies in block 62 + 1 = 63, after 8
  // others.
  for (unsigned index = 0; index < (id & 15); ++index) {
    uint16_t length = 0;
    if (!data.u16(at, length)) return false;
    at += 2 + 2u * length;
  }
  uint16_t length = 0;
  if (!data.u16(at, length) || length == 0) return false;
  // The length read above succeeded, so at + 2 is within the block and the subtraction cannot
  // wrap. A string that claims more than the block holds is cut to what is there.
  const size_t available = (block.size() - at - 2) / 2;
  const size_t take = std::min<size_t>({length, available, static_cast<size_t>(kMaxStringLength)});
  std::vector<char16_t> units(take);
  for (size_t i = 0; i < take; ++i) {
    uint16_t u = 0;
    data.u16(at + 2 + 2 * i, u);
    units[i] = static_cast<char16_t>(u);
  }
  out = toWindows1252(units);
  if (out.size() > static_cast<size_t>(kMaxStringLength)) out.resize(kMaxStringLength);
  return !out.empty();
}

void ResourceLibrary::forEach(
    const std::function<void(const std::string& type, const std::string& name, size_t size)>& visit) const {
  if (!hasResources_) return;
  const ResourceWalker walk(*this);
  uint32_t typeFirst = 0, typeCount = 0;
  if (!walk.entries(0, typeFirst, typeCount)) return;
  // Directories may share subdirectories; a bound on the visits keeps a hostile file cheap.
  size_t budget = 1u << 16;
  for (uint32_t t = 0; t < typeCount && budget > 0; ++t) {
    const ResourceWalker::Entry type = walk.entry(typeFirst, t);
    std::string typeName;
    uint32_t nameFirst = 0, nameCount = 0;
    if (!(type.target & kHighBit) || !walk.nameText(type.nameField, typeName)) continue;
    if (!walk.entries(type.target & ~kHighBit, nameFirst, nameCount)) continue;
    // Skipped entries use up the budget as well, so at most 65536 names are looked at across all
    // types.
    for (uint32_t n = 0; n < nameCount && budget > 0; ++n, --budget) {
      const ResourceWalker::Entry name = walk.entry(nameFirst, n);
      std::string nameText;
      if (!(name.target & kHighBit) || !walk.nameText(name.nameField, nameText)) continue;
      const std::span<const uint8_t> data = walk.firstLanguage(name.target & ~kHighBit);
      // A resource whose data cannot be read is still reported, with size 0.
      visit(typeName, nameText, data.size());
    }
  }
}

}  // namespace plat
