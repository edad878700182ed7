/*
 * Turns the text of a resource manifest into file and string entries, and reads whole files into
 * memory. load reads the manifest's bytes and hands them to parse, which takes one line at a time,
 * picks the entry kind from the first word, then resolves a path or decodes a quoted text. A
 * string passes through quoted first and fromUtf8 second, so escapes are resolved on bytes before
 * the conversion to UTF-16. A bad line ends the parse with an exception that carries its number,
 * so the caller gets no partial manifest.
 */
#include "tools/manifest/Manifest.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <cstdint>

namespace tools {
namespace {

[[noreturn]] void refuse(int line, const std::string& why) {
  throw Manifest::Error("manifest line " + std::to_string(line) + ": " + why);
}

// UTF-8 to UTF-16; malformed sequences are refused rather than guessed at.
std::u16string fromUtf8(const std::string& text, int line) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    uint32_t code = 0;
    size_t extra = 0;
    // The high bits of the lead byte tell how many continuation bytes follow, each adding six
    // bits. E2 82 AC starts as 0x02 with two to come, grows to 0x82 and ends as 0x20AC. A stray
    // continuation byte fits none of these branches and is refused.
    if (c < 0x80) {
      code = c;
    } else if ((c & 0xE0) == 0xC0) {
      code = c & 0x1F, extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      code = c & 0x0F, extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      code = c & 0x07, extra = 3;
    } else {
      refuse(line, "the text is not UTF-8");
    }
    for (size_t k = 1; k <= extra; ++k) {
      if (i + k >= text.size()) refuse(line, "the text is not UTF-8");
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) refuse(line, "the text is not UTF-8");
      code = (code << 6) | (next & 0x3F);
    }
    i += 1 + extra;
    // Surrogate values are refused because in the output they would look like halves of the pairs
    // built below.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) refuse(line, "the text is not UTF-8");
    if (code >= 0x10000) {
      // UTF-16 needs a surrogate pair here: 0x1F600 less 0x10000 is 0xF600, whose upper ten bits
      // give 0xD83D and lower ten bits 0xDE00.
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (code >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
  }
  return out;
}

std::string quoted(const std::string& rest, int line) {
  const size_t open = rest.find_first_not_of(" \t");
  if (open == std::string::npos || rest[open] != '"') refuse(line, "a string's text must be in double quotes");
  std::string text;
  size_t i = open + 1;
  for (;; ++i) {
    if (i >= rest.size()) refuse(line, "the closing quote is missing");
    const char c = rest[i];
    if (c == '"') break;
    if (c != '\\') {
      text += c;
      continue;
    }
    // Stepping past the backslash here keeps an escaped quote from ending the text.
    if (++i >= rest.size()) refuse(line, "the closing quote is missing");
    switch (rest[i]) {
      case 'n': text += '\n'; break;
      case 't': text += '\t'; break;
      case '"': text += '"'; break;
      case '\\': text += '\\'; break;
      default: refuse(line, std::string("unknown escape \\") + rest[i]);
    }
  }
  // i still stands on the closing quote, so the search starts one past it; trailing blanks are
  // accepted.
  if (rest.find_first_not_of(" \t\r", i + 1) != std::string::npos) refuse(line, "text after the closing quote");
  return text;
}

}  // namespace

Manifest Manifest::parse(const std::string& text, const std::string& assetsDir, const std::string& genDir) {
  Manifest manifest;
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    // getline removes only the line feed, so a file with CRLF endings leaves a carriage return on
    // each line.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::istringstream words(raw);
    std::string kind;
    if (!(words >> kind) || kind[0] == '#') continue;
    if (kind == "file") {
      File file;
      std::string extra;
      if (!(words >> file.name >> file.path)) refuse(line, "expected: file <name> <path>");
      if (words >> extra) refuse(line, "expected: file <name> <path> (paths have no blanks)");
      if (file.path.rfind("$GEN/", 0) == 0) {
        // Drops the five characters of the prefix: with genDir "out", "$GEN/a.ogg" becomes
        // "out/a.ogg".
        file.path = genDir + "/" + file.path.substr(5);
      } else if (file.path[0] == '/' || file.path.find("..") != std::string::npos) {
        refuse(line, "paths stay inside the assets folder");
      } else {
        file.path = assetsDir + "/" + file.path;
      }
      file.line = line;
      manifest.files.push_back(std::move(file));
    } else if (kind == "string") {
      long long id = -1;
      // Reading into a signed 64-bit value lets -1 or 70000 be seen and refused before the
      // narrowing cast below could wrap it.
      if (!(words >> id) || id < 0 || id > 65535) refuse(line, "expected: string <id 0-65535> \"<text>\"");
      std::string rest;
      // Takes the remainder of the line unsplit, so blanks inside the quotes survive; quoted skips
      // those in front.
      std::getline(words, rest);
      manifest.strings.push_back({static_cast<unsigned>(id), fromUtf8(quoted(rest, line), line), line});
    } else {
      refuse(line, "unknown entry \"" + kind + "\" (file or string)");
    }
  }
  return manifest;
}

Manifest Manifest::load(const std::string& manifestPath, const std::string& assetsDir, const std::string& genDir) {
  const std::vector<unsigned char> bytes = readWholeFile(manifestPath);
  return parse(std::string(bytes.begin(), bytes.end()), assetsDir, genDir);
}

std::vector<unsigned char> readWholeFile(const std::string& path) {
  // Binary mode keeps line endings and other bytes as stored; an empty file yields an empty
  // vector, not an error.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("cannot read " + path);
  return bytes;
}

}  // namespace tools
