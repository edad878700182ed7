/*
 * Builds the bytes of a PE DLL in memory from resources and strings gathered beforehand. Adding
 * only validates and files entries into sorted maps, and it is the order of those maps that the
 * finished directory keeps. The build first folds the strings into resource blocks, then computes
 * every offset, then writes the section, and last wraps it in headers and a checksum. Offsets are
 * handed out by running cursors before the pieces they point to exist, so each loop must walk the
 * maps in the same order as the sizing pass.
 */
#include "platform/ResourceLibraryWriter.h"

#include "platform/ResourceLibrary.h"

namespace plat {
namespace {

constexpr uint32_t kFileAlignment = 0x200;
constexpr uint32_t kSectionAlignment = 0x1000;
constexpr uint32_t kSectionRva = 0x1000;
constexpr uint32_t kPeOffset = 0x80;
constexpr uint16_t kStringType = 6;
constexpr uint32_t kMaxImageSize = 0x7FFF0000u;  // offsets in the directory are 31-bit

uint32_t alignUp(uint32_t value, uint32_t alignment) { return (value + alignment - 1) / alignment * alignment; }

// Growing byte buffer that writes numbers low byte first whatever the host's own order, since u16
// and u32 are both built on u8.
class Out {
 public:
  std::vector<uint8_t> bytes;
  void u8(uint8_t v) { bytes.push_back(v); }
  void u16(uint16_t v) {
    u8(static_cast<uint8_t>(v));
    u8(static_cast<uint8_t>(v >> 8));
  }
  void u32(uint32_t v) {
    u16(static_cast<uint16_t>(v));
    u16(static_cast<uint16_t>(v >> 16));
  }
  void put(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + n);
  }
  // Only grows the buffer: when the content is already past size, nothing is cut or added.
  void padTo(size_t size) {
    if (bytes.size() < size) bytes.resize(size, 0);
  }
  // Overwrites four bytes already written; at + 3 must lie inside the buffer, as nothing here
  // extends it.
  void patch32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }
  uint32_t size() const { return static_cast<uint32_t>(bytes.size()); }
};

// The usual stub: run under DOS, the file says it needs Windows and exits.
constexpr uint8_t kDosStub[] = {0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09, 0xCD, 0x21, 0xB8, 0x01, 0x4C, 0xCD, 0x21};
constexpr char kDosMessage[] = "This program cannot be run in DOS mode.\r\r\n$";

// The stub starts at 0x40 and with its message ends at 0x79, so the padding still reaches
// kPeOffset exactly. A longer message would push the PE header away from the offset recorded at
// 0x3C.
void writeDosHeader(Out& out) {
  const uint16_t fields[] = {0x5A4D, 0x90, 3, 0, 4, 0, 0xFFFF, 0, 0xB8, 0, 0, 0, 0x40, 0};
  for (uint16_t f : fields) out.u16(f);
  out.padTo(0x3C);
  out.u32(kPeOffset);
  out.put(kDosStub, sizeof kDosStub);
  out.put(kDosMessage, sizeof kDosMessage - 1);
  out.padTo(kPeOffset);
}

}  // namespace

// Names compare by code unit, which is enough because addFile has already upper-cased them. The
// field that a key does not use is ignored.
bool ResourceLibraryWriter::Key::operator<(const Key& other) const {
  if (isId != other.isId) return !isId;
  if (isId) return id < other.id;
  return name < other.name;
}

void ResourceLibraryWriter::addFile(const std::string& name, std::vector<uint8_t> bytes) {
  if (name.empty() || name.size() > 255) throw Error("resource name \"" + name + "\" must have 1 to 255 characters");
  // Names such as "#12" or "12" are refused, because Windows lookups take "#12" as the id 12.
  if (name[0] == '#' || name.find_first_not_of("0123456789") == std::string::npos) {
    throw Error("resource name \"" + name + "\" would read as a number");
  }
  Key key;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    // This throws before resources_ is touched, so a refused name leaves the writer as it was.
    if (u <= 32 || u >= 127) throw Error("resource name \"" + name + "\" must be printable ASCII without blanks");
    key.name += static_cast<char16_t>((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c);
  }
  auto& files = resources_[Key{false, 0, u"FILE"}];
  if (files.count(key)) throw Error("resource name \"" + name + "\" is given twice");
  files.emplace(std::move(key), std::move(bytes));
}

void ResourceLibraryWriter::addString(unsigned id, std::u16string text) {
  // Both limits come from 16-bit fields: the block id derived from the string id, and the length
  // stored before each text.
  if (id > 0xFFFF) throw Error("string id " + std::to_string(id) + " is out of range");
  if (text.size() > 0xFFFF) throw Error("string " + std::to_string(id) + " is too long");
  if (strings_.count(id)) throw Error("string id " + std::to_string(id) + " is given twice");
  strings_.emplace(id, std::move(text));
}

std::vector<uint8_t> ResourceLibraryWriter::build() const {
  // Works on a copy, so build can be called again, or after further additions, without the string
  // blocks piling up in resources_.
  auto all = resources_;
  // Strings go sixteen to a block, block (id / 16) + 1; absent strings have length 0.
  for (const auto& [id, text] : strings_) {
    // Id 37 goes to block 37 / 16 + 1 = 3, slot 37 % 16 = 5.
    auto& block = all[Key{true, kStringType, {}}][Key{true, static_cast<uint16_t>(id / 16 + 1), {}}];
    // 32 zero bytes are sixteen empty slots of one 16-bit length each, so the walk below also
    // works on a new block.
    if (block.empty()) block.assign(32, 0);
    // Slots vary in length, so the block is rebuilt with one slot replaced. Putting three
    // characters into a new block makes it 32 + 6 = 38 bytes.
    std::vector<uint8_t> rebuilt;
    size_t at = 0;
    for (unsigned index = 0; index < 16; ++index) {
      const uint16_t length = static_cast<uint16_t>(block[at] | (block[at + 1] << 8));
      const size_t end = at + 2 + 2u * length;
      if (index == id % 16) {
        rebuilt.push_back(static_cast<uint8_t>(text.size()));
        rebuilt.push_back(static_cast<uint8_t>(text.size() >> 8));
        for (char16_t c : text) {
          rebuilt.push_back(static_cast<uint8_t>(c));
          rebuilt.push_back(static_cast<uint8_t>(c >> 8));
        }
      } else {
        rebuilt.insert(rebuilt.end(), block.begin() + static_cast<long>(at), block.begin() + static_cast<long>(end));
      }
      // Steps through the old block, whose slot lengths may differ from those in rebuilt.
      at = end;
    }
    block = std::move(rebuilt);
  }

  // Section layout: the directory tables level by level, then the name strings, the
  // data entries and the data, each datum on an 8-byte boundary.
  size_t nameCount = 0;
  for (const auto& [type, names] : all) nameCount += names.size();
  // A directory table is a 16-byte header plus 8 bytes per entry. One FILE resource "A" of 5 bytes
  // gives a root of 24, a name table up to 48, a language table up to 72, strings up to 86, the
  // data entry at 88 and the data at 104, for a section of 109 bytes.
  const uint32_t rootSize = 16 + 8 * static_cast<uint32_t>(all.size());
  uint32_t tables = rootSize;
  for (const auto& [type, names] : all) tables += 16 + 8 * static_cast<uint32_t>(names.size());
  const uint32_t langTables = tables;
  tables += static_cast<uint32_t>(nameCount) * (16 + 8);
  uint32_t stringsSize = 0;
  for (const auto& [type, names] : all) {
    if (!type.isId) stringsSize += 2 + 2 * static_cast<uint32_t>(type.name.size());
    for (const auto& [name, data] : names) {
      if (!name.isId) stringsSize += 2 + 2 * static_cast<uint32_t>(name.name.size());
    }
  }
  const uint32_t entriesAt = alignUp(tables + stringsSize, 8);
  uint32_t dataAt = entriesAt + static_cast<uint32_t>(nameCount) * 16;
  uint64_t total = dataAt;
  for (const auto& [type, names] : all) {
    for (const auto& [name, data] : names) total = alignUp(static_cast<uint32_t>(total), 8) + data.size();
    if (total > kMaxImageSize) throw Error("the resources are too large for one library");
  }

  Out section;
  // Each cursor holds the offset of the next piece of its kind, counted from the start of the
  // section.
  uint32_t nextTable = rootSize, nextLang = langTables, nextString = tables, nextEntry = entriesAt;
  const auto directoryHeader = [&](size_t named, size_t ids) {
    section.u32(0);  // characteristics
    section.u32(0);  // time stamp: none, so builds are reproducible
    section.u16(0);
    section.u16(0);
    section.u16(static_cast<uint16_t>(named));
    section.u16(static_cast<uint16_t>(ids));
  };
  // Has a side effect: it reserves room for the string, so it must run once per key and in the
  // order putString later writes them. The top bit marks the field as a string offset rather than
  // an id.
  const auto nameField = [&](const Key& key) {
    if (key.isId) return static_cast<uint32_t>(key.id);
    const uint32_t field = 0x80000000u | nextString;
    nextString += 2 + 2 * static_cast<uint32_t>(key.name.size());
    return field;
  };
  const auto countNamed = [](const auto& map) {
    size_t n = 0;
    for (const auto& entry : map) n += entry.first.isId ? 0 : 1;
    return n;
  };

  directoryHeader(countNamed(all), all.size() - countNamed(all));
  for (const auto& [type, names] : all) {
    section.u32(nameField(type));
    // The top bit says that the entry leads to another table; the language entries below leave it
    // clear because they lead to a data entry.
    section.u32(0x80000000u | nextTable);
    nextTable += 16 + 8 * static_cast<uint32_t>(names.size());
  }
  for (const auto& [type, names] : all) {
    directoryHeader(countNamed(names), names.size() - countNamed(names));
    for (const auto& [name, data] : names) {
      section.u32(nameField(name));
      section.u32(0x80000000u | nextLang);
      nextLang += 16 + 8;
    }
  }
  for (const auto& [type, names] : all) {
    for (size_t i = 0; i < names.size(); ++i) {
      directoryHeader(0, 1);
      section.u32(kLanguage);
      section.u32(nextEntry);
      nextEntry += 16;
    }
  }
  const auto putString = [&](const Key& key) {
    if (key.isId) return;
    section.u16(static_cast<uint16_t>(key.name.size()));
    for (char16_t c : key.name) section.u16(c);
  };
  // In the order the fields above were numbered: type names, then each type's names.
  for (const auto& entry : all) putString(entry.first);
  for (const auto& [type, names] : all) {
    for (const auto& entry : names) putString(entry.first);
  }
  // The strings may end off an 8-byte boundary, while nextEntry was counted from the aligned
  // entriesAt.
  section.padTo(entriesAt);
  uint32_t datum = dataAt;
  for (const auto& [type, names] : all) {
    for (const auto& [name, data] : names) {
      datum = alignUp(datum, 8);
      // Data entries hold an address relative to the image, unlike the section-relative offsets in
      // the tables, hence the added kSectionRva.
      section.u32(kSectionRva + datum);
      section.u32(static_cast<uint32_t>(data.size()));
      section.u32(0);  // code page
      section.u32(0);
      datum += static_cast<uint32_t>(data.size());
    }
  }
  for (const auto& [type, names] : all) {
    for (const auto& [name, data] : names) {
      // Repeats the alignment used for datum above; if the two differed, the entries would point
      // at the wrong bytes.
      section.padTo(alignUp(section.size(), 8));
      section.put(data.data(), data.size());
    }
  }
  const uint32_t virtualSize = section.size();
  const uint32_t rawSize = alignUp(virtualSize, kFileAlignment);
  // The headers end at 0x80 + 4 + 20 + 224 + 40 = 416 bytes, so one 512-byte unit holds them; a
  // second section header would still fit, a fourth would not.
  const uint32_t headersSize = kFileAlignment;

  Out image;
  writeDosHeader(image);
  image.u32(0x00004550);  // "PE\0\0"
  image.u16(0x014C);      // i386
  image.u16(1);           // one section
  image.u32(0);           // time stamp
  image.u32(0);
  image.u32(0);
  image.u16(224);  // PE32 optional header with 16 directories
  image.u16(0x2000 | 0x0100 | 0x0200 | 0x0008 | 0x0004 | 0x0002);  // DLL, 32-bit, stripped, executable
  image.u16(0x010B);
  image.u8(14);  // linker version
  image.u8(0);
  image.u32(0);        // code
  image.u32(rawSize);  // initialised data
  image.u32(0);
  image.u32(0);  // no entry point: resources only
  image.u32(kSectionRva);
  image.u32(kSectionRva);
  image.u32(0x10000000);  // image base
  image.u32(kSectionAlignment);
  image.u32(kFileAlignment);
  image.u16(6);  // operating system 6.0
  image.u16(0);
  image.u16(0);  // image version
  image.u16(0);
  image.u16(6);  // subsystem 6.0
  image.u16(0);
  image.u32(0);
  image.u32(kSectionRva + alignUp(virtualSize == 0 ? 1 : virtualSize, kSectionAlignment));
  image.u32(headersSize);
  // The field stays zero until the whole image is in place, because its checksum covers the bytes
  // and the length.
  const size_t checksumAt = image.size();
  image.u32(0);
  image.u16(2);       // Windows GUI
  image.u16(0x0500);  // NX compatible, no structured exception handlers
  image.u32(0x100000);
  image.u32(0x1000);
  image.u32(0x100000);
  image.u32(0x1000);
  image.u32(0);
  image.u32(16);
  // Directory 2 is the resource table, the one entry in use here.
  for (uint32_t d = 0; d < 16; ++d) {
    image.u32(d == 2 ? kSectionRva : 0);
    image.u32(d == 2 ? virtualSize : 0);
  }
  const char name[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
  image.put(name, sizeof name);
  image.u32(virtualSize);
  image.u32(kSectionRva);
  image.u32(rawSize);
  image.u32(headersSize);
  image.u32(0);
  image.u32(0);
  image.u16(0);
  image.u16(0);
  image.u32(0x40000040);  // initialised data, readable
  image.padTo(headersSize);
  image.put(section.bytes.data(), section.bytes.size());
  // Fills the file up to the raw size that the section header declares; this must come before the
  // checksum.
  image.padTo(headersSize + rawSize);
  image.patch32(checksumAt, ResourceLibrary::computeChecksum(image.bytes, checksumAt));
  // A member of a local is not moved implicitly on return, so without std::move the whole image
  // would be copied.
  return std::move(image.bytes);
}

}  // namespace plat
