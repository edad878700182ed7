/*
 * Builds XSETTINGS property bytes in memory and checks which integer plat::xsettingsInt reads from
 * them, with no X server involved. Property writes a twelve-byte header, then appends one setting
 * per chained call; each such call also rewrites the count in the header, so bytes() can be taken
 * at any point of the chain. One test runs a table of complete and odd properties, the other cuts
 * a property at each length and then overstates a text's length.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/XSettings.h"

namespace {

// A settings property as a manager writes it, in either byte order.
class Property {
 public:
  explicit Property(bool bigEndian) : big_(bigEndian) {
    bytes_ = {static_cast<uint8_t>(big_ ? 1 : 0), 0, 0, 0};
    u32(7);  // serial
    u32(0);  // count, filled in as settings are added
  }
  Property& integer(const std::string& name, int32_t v) {
    head(0, name);
    u32(static_cast<uint32_t>(v));
    return count();
  }
  Property& text(const std::string& name, const std::string& v) {
    head(1, name);
    u32(static_cast<uint32_t>(v.size()));
    bytes_.insert(bytes_.end(), v.begin(), v.end());
    pad();
    return count();
  }
  Property& colour(const std::string& name) {
    head(2, name);
    for (int i = 0; i < 8; ++i) bytes_.push_back(0x11);
    return count();
  }
  // Overwrites the header's count without adding a setting, so it can disagree with the bytes that
  // follow. It stores n - 1 because count() adds one: 0xFFFFFFFF goes in as 0xFFFFFFFE and comes
  // out as asked. It belongs last in a chain, since a later setting would raise the count again.
  Property& setCount(uint32_t n) {
    count_ = n - 1;
    return count();
  }
  std::vector<uint8_t> bytes() const { return bytes_; }

 private:
  void u16(uint32_t v) { put(v, 2); }
  void u32(uint32_t v) { put(v, 4); }
  void put(uint32_t v, int n) {
    // The shift picks the byte for each position: 400 (0x190) over four bytes gives 90 01 00 00
    // with the least significant byte first and 00 00 01 90 otherwise.
    for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * (big_ ? n - 1 - i : i))));
  }
  // Pads the whole buffer, which equals padding the last field because everything before that
  // field ends on a multiple of four: a 19-character name gets one zero.
  void pad() {
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
  }
  void head(uint8_t type, const std::string& name) {
    bytes_.push_back(type);
    bytes_.push_back(0);
    u16(static_cast<uint32_t>(name.size()));
    bytes_.insert(bytes_.end(), name.begin(), name.end());
    pad();
    u32(3);  // last change
  }
  Property& count() {
    ++count_;
    for (int i = 0; i < 4; ++i) bytes_[8 + i] = static_cast<uint8_t>(count_ >> (8 * (big_ ? 3 - i : i)));
    return *this;
  }
  bool big_;
  uint32_t count_ = 0;
  std::vector<uint8_t> bytes_;
};

const char* kName = "Net/DoubleClickTime";

TEST(XSettings, FindsTheIntegerAmongOtherSettings) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::optional<int32_t> value;
  };
  const Case kCases[] = {
      {"alone, least significant byte first", Property(false).integer(kName, 400).bytes(), 400},
      {"alone, most significant byte first", Property(true).integer(kName, 400).bytes(), 400},
      {"after a text, a colour and another integer",
       Property(false)
           .text("Net/ThemeName", "Adwaita")
           .colour("Gtk/Colour")
           .integer("Net/CursorBlink", 1)
           .integer(kName, 250)
           .bytes(),
       250},
      {"names of every length pad to four",
       Property(true).text("a", "").text("abcd", "xyz").integer(kName, 333).bytes(), 333},
      {"missing", Property(false).integer("Net/DndDragThreshold", 8).bytes(), std::nullopt},
      {"a text of that name", Property(false).text(kName, "400").bytes(), std::nullopt},
      {"a name that only starts the same", Property(false).integer("Net/DoubleClickTimeout", 9).bytes(),
       std::nullopt},
      {"a type of unknown length before it", Property(false).setCount(1).bytes(), std::nullopt},
      {"more settings counted than there are",
       Property(false).integer(kName, 420).setCount(0xFFFFFFFFu).bytes(), 420},
      {"no bytes", {}, std::nullopt},
      {"an unknown byte order", {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, std::nullopt},
  };
  for (const Case& c : kCases) EXPECT_EQ(plat::xsettingsInt(c.bytes, kName), c.value) << c.name;
}

TEST(XSettings, ATruncatedPropertyGivesNothingAtEveryLength) {
  const std::vector<uint8_t> whole =
      Property(false).text("Net/ThemeName", "Adwaita").colour("Gtk/Colour").integer(kName, 250).bytes();
  // The integer is the last setting, so even the longest cut, 107 of 108 bytes, loses part of its
  // value.
  for (size_t n = 0; n < whole.size(); ++n) {
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(n));
    EXPECT_EQ(plat::xsettingsInt(cut, kName), std::nullopt) << n << " bytes";
  }
  EXPECT_EQ(plat::xsettingsInt(whole, kName), 250);
  // A text whose length runs past the end.
  std::vector<uint8_t> huge = Property(false).text("Net/ThemeName", "x").integer(kName, 1).bytes();
  huge[36] = 0xFF;  // the text's length, after its padded name (16..31) and serial (32..35)
  huge[39] = 0x7F;
  EXPECT_EQ(plat::xsettingsInt(huge, kName), std::nullopt);
}

}  // namespace
