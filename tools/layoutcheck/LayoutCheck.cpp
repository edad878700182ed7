/*
 * Checks one screen's layout data and returns its problems as text. A byte scan for line ends
 * comes first, then a Reader pulls tokens through a single forward-only stream, so each count must
 * be read before its items and the lists in their fixed order. The Reader and the free check
 * functions append to one shared vector, which keeps messages in the order they are found. Damage
 * that hides where the next list starts stops the reading; a bad item is reported and reading goes
 * on.
 */
#include "tools/layoutcheck/LayoutCheck.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/ByteArrayInputStream.h"
#include "base/Exception.h"
#include "base/Ref.h"
#include "base/StreamTokenizer.h"

namespace tools {
namespace {

using lang::StreamTokenizer;

// The counts each screen reads by index (its table of images and integers); a game's
// table reads the instructions page count as its last integer.
const LayoutNeeds kNeeds[] = {
    {"menudat", false, 16, 0, 110, 0, -1},     {"optiondat", true, 0, 0, 36, 0, -1},
    {"spiderdat", false, 12, 0, 30, 0, 29},    {"luckydat", false, 12, 0, 30, 0, 29},
    {"circledat", false, 12, 0, 29, 0, 28},    {"blitzdat", false, 16, 6, 63, 0, 62},
    {"propellerdat", false, 12, 0, 29, 0, 28}, {"montedat", false, 13, 0, 30, 0, 29},
    {"accorddat", false, 12, 0, 29, 0, 28},    {"canfielddat", false, 13, 0, 29, 0, 28},
    {"russiandat", false, 12, 0, 30, 0, 29},   {"crossdat", false, 13, 0, 29, 0, 28},
};

constexpr int kMaxItems = 100000;  // far beyond any screen; a larger count is a typo
// The number of blocks expected behind the fixed integers in the single-list form.
constexpr int kGames = 10;

// Turns the token stream into counts and items, and gives each problem the line of the last token
// read. It keeps a view of the bytes and a reference to the problem list, so both must outlive it.
class Reader {
 public:
  Reader(std::span<const uint8_t> bytes, std::vector<std::string>& problems)
      : m_bytes(bytes),
        m_stream(lang::make<lang::ByteArrayInputStream>(bytes.data(), static_cast<int>(bytes.size()))),
        m_tokens(lang::make<StreamTokenizer>(m_stream.get())),
        m_problems(problems) {
    // Line ends act as plain white space here, so a list may wrap over several lines.
    m_tokens->eolIsSignificant(false);
    m_tokens->commentChar(';');
    m_tokens->quoteChar('"');
    m_tokens->parseNumbers();
  }

  // A count; -1 (reported) when it is not a usable one.
  int count(const char* list) {
    double value = 0;
    if (!number(std::string("the count of ") + list, value)) return -1;
    // Zero is a valid empty list, while 2.5, -1 and 100001 are refused. The bounds also keep the
    // cast to int in range.
    if (value < 0 || value > kMaxItems || value != std::floor(value)) {
      fail(std::string("the count of ") + list + " is " + std::to_string(value) + ", not a whole number 0-" +
           std::to_string(kMaxItems));
      return -1;
    }
    return static_cast<int>(value);
  }

  // Reads n items; false when the data ended before them.
  bool items(const char* list, int n, bool numbers, std::vector<double>* values = nullptr,
             const std::set<std::string>* resources = nullptr) {
    // True means only that n tokens were present: items of the wrong kind are reported without
    // ending the loop, so one mistake doesn't hide the next.
    for (int i = 0; i < n; ++i) {
      const std::string what = std::string(list) + " item " + std::to_string(i);
      const int type = next();
      if (type == StreamTokenizer::TT_EOF) {
        fail(std::string(list) + ": the data ends after " + std::to_string(i) + " of " + std::to_string(n) + " items");
        return false;
      }
      if (numbers) {
        if (type != StreamTokenizer::TT_NUMBER) {
          fail(what + " is \"" + m_tokens->sval.c_str() + "\", not a number");
        } else if (m_tokens->nval != std::floor(m_tokens->nval)) {
          fail(what + " is " + std::to_string(m_tokens->nval) + ", not a whole number");
        }
        // A bad item is stored as 0 instead of being left out, so values[i] still belongs to item
        // i and later checks can use fixed indexes.
        if (values) values->push_back(type == StreamTokenizer::TT_NUMBER ? std::trunc(m_tokens->nval) : 0);
      } else if (type != StreamTokenizer::TT_WORD) {
        fail(what + " is a number; names and strings are words or quoted");
      } else if (resources) {
        checkResource(what, m_tokens->sval.c_str(), *resources);
      }
    }
    return true;
  }

  // Call this only after the last list was read in full. A last count of 3 before four items
  // leaves the fourth here; in an earlier list that extra item would be taken for the next count.
  void expectEnd() {
    if (next() != StreamTokenizer::TT_EOF) fail("text after the last list (is a count too small?)");
  }

  // '+name' is a resource, '@name' one that settings may replace (it falls back to
  // '+name'); '*' in front only changes how the asset loads. Other names are files.
  void checkResource(const std::string& what, std::string name, const std::set<std::string>& resources) {
    // "*+card" is looked up as "CARD". A plain file name or a lone "+" returns without a lookup.
    if (!name.empty() && name[0] == '*') name.erase(0, 1);
    if (name.size() < 2 || (name[0] != '+' && name[0] != '@')) return;
    std::string key;
    // The cast to unsigned char matters because toupper is undefined for negative char values.
    for (size_t i = 1; i < name.size(); ++i) key += static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    if (!resources.count(key)) fail(what + " \"" + name + "\" names no resource of the library");
  }

  bool failed() const { return m_failed; }
  void fail(const std::string& problem) {
    m_problems.push_back("line " + std::to_string(m_line) + ": " + problem);
    m_failed = true;
  }

 private:
  // Leaves value untouched when it returns false.
  bool number(const std::string& what, double& value) {
    const int type = next();
    if (type == StreamTokenizer::TT_EOF) {
      fail(what + " is missing: the data ends");
      return false;
    }
    if (type != StreamTokenizer::TT_NUMBER) {
      fail(what + " is \"" + m_tokens->sval.c_str() + "\", not a number");
      return false;
    }
    value = m_tokens->nval;
    return true;
  }

  // The tokenizer counts no lines while line ends are white space, so the line of a
  // token comes from the stream's position (one character of look-ahead past it).
  int next() {
    const int type = m_tokens->nextToken();
    const size_t end = static_cast<size_t>(std::max(0, m_stream->position() - 1));
    m_line = 1;
    for (size_t i = 0; i < end && i < m_bytes.size(); ++i) m_line += m_bytes[i] == '\n' ? 1 : 0;
    return type;
  }

  std::span<const uint8_t> m_bytes;
  lang::Ref<lang::ByteArrayInputStream> m_stream;
  lang::Ref<StreamTokenizer> m_tokens;
  std::vector<std::string>& m_problems;
  int m_line = 0;
  bool m_failed = false;
};

void checkLineEnds(std::span<const uint8_t> bytes, std::vector<std::string>& problems) {
  int line = 1;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\n') continue;
    // The test for i == 0 comes first because there is no byte before the first one.
    if (i == 0 || bytes[i - 1] != '\r') {
      problems.push_back("line " + std::to_string(line) + " ends in LF alone; layout data keeps CRLF line ends");
      // One report is enough: a file with LF throughout would otherwise add a message for every
      // line.
      return;
    }
    ++line;
  }
}

// A negative count means the list was never reached or its count was already reported, so it adds
// no second message. The number compared is the declared count, not the items actually read.
void checkAtLeast(const char* list, int have, int need, std::vector<std::string>& problems) {
  if (have >= 0 && have < need) {
    problems.push_back(std::string(list) + ": " + std::to_string(have) + " items, the screen reads " +
                       std::to_string(need));
  }
}

// The main menu's twelve buttons: columns, rows, then the frames of the hover, normal
// and disabled looks (-1 for none), each inside the columns x rows grid.
void checkMenuButtons(const std::vector<double>& ints, std::vector<std::string>& problems) {
  const char* const kLooks[] = {"hover", "normal", "disabled"};
  // Each button takes seven integers, and one that is cut short is skipped: with 20 integers,
  // buttons 0 and 1 are checked, but button 2 would need index 20.
  for (size_t n = 0; n < 12 && 7 * n + 6 < ints.size(); ++n) {
    const double columns = ints[7 * n], rows = ints[7 * n + 1];
    if (columns < 1 || rows < 1) {
      problems.push_back("button " + std::to_string(n) + " has a grid of " + std::to_string(int(columns)) + " x " +
                         std::to_string(int(rows)));
      // Without a usable grid there is no range to judge the frames by.
      continue;
    }
    for (size_t look = 0; look < 3; ++look) {
      const double frame = ints[7 * n + 2 + look];
      // Frames count from 0, so a 3 x 2 grid accepts 0 to 5, and -1 for none.
      if (frame < -1 || frame >= columns * rows) {
        problems.push_back("button " + std::to_string(n) + ": the " + kLooks[look] + " frame " +
                           std::to_string(int(frame)) + " is outside its grid");
      }
    }
  }
}

}  // namespace

// The result points into the static table, so the caller must not free it.
const LayoutNeeds* layoutNeeds(const std::string& resourceName) {
  for (const LayoutNeeds& needs : kNeeds) {
    if (resourceName == needs.name) return &needs;
  }
  return nullptr;
}

std::vector<std::string> checkLayout(const std::string& resourceName, std::span<const uint8_t> bytes,
                                     const std::set<std::string>* resources) {
  std::vector<std::string> problems;
  checkLineEnds(bytes, problems);
  // A name without needs still gets the structural checks; only the comparisons with a screen's
  // needs are skipped.
  const LayoutNeeds* needs = layoutNeeds(resourceName);
  try {
    Reader reader(bytes, problems);
    if (needs && needs->singleIntList) {
      std::vector<double> values;
      const int n = reader.count("the integers");
      if (n >= 0 && reader.items("the integers", n, true, &values)) reader.expectEnd();
      checkAtLeast("the integers", n, needs->ints, problems);
      // Behind the fixed values, one block per game: a count, then that many values.
      if (n >= needs->ints && static_cast<int>(values.size()) == n) {
        // This index stands on a block's count. With 36 fixed values, game 0's count is at 36; if
        // it is 2, its values are at 37 and 38 and the next count is at 39.
        size_t at = static_cast<size_t>(needs->ints);
        for (int game = 0; game < kGames; ++game) {
          if (at >= values.size()) {
            problems.push_back("the block of game " + std::to_string(game) + " is missing");
            break;
          }
          const double m = values[at];
          // The negative test must come before the cast to size_t, which would turn a negative
          // count into a huge one.
          if (m < 0 || at + 1 + static_cast<size_t>(m) > values.size()) {
            problems.push_back("the block of game " + std::to_string(game) + " runs past the end");
            // Later blocks can only be found through this count, so the walk ends here.
            break;
          }
          if (game == 0 && m < 2) problems.push_back("game 0's block needs the two values of the suits selector");
          at += 1 + static_cast<size_t>(m);
        }
      }
      return problems;
    }
    const char* const kLists[] = {"the images", "the sounds", "the integers", "the strings"};
    // Lists that are never reached keep -1, which checkAtLeast ignores.
    int counts[4] = {-1, -1, -1, -1};
    std::vector<double> ints;
    bool complete = true;
    for (int list = 0; list < 4 && complete; ++list) {
      counts[list] = reader.count(kLists[list]);
      if (counts[list] < 0) {
        complete = false;
        break;
      }
      // Only the integers are read as numbers and kept, and only images and sounds are looked up
      // among the resources.
      complete = reader.items(kLists[list], counts[list], list == 2, list == 2 ? &ints : nullptr,
                              list < 2 ? resources : nullptr);
    }
    if (complete) reader.expectEnd();
    if (needs) {
      checkAtLeast(kLists[0], counts[0], needs->images, problems);
      checkAtLeast(kLists[1], counts[1], needs->sounds, problems);
      checkAtLeast(kLists[2], counts[2], needs->ints, problems);
      checkAtLeast(kLists[3], counts[3], needs->strings, problems);
      // The size test guards the index when the integers ended early. A word in this place was
      // stored as 0, so it is reported here as well.
      if (needs->pagesAt >= 0 && static_cast<int>(ints.size()) > needs->pagesAt && ints[needs->pagesAt] < 1) {
        problems.push_back("integer " + std::to_string(needs->pagesAt) +
                           ", the instructions page count, must be at least 1");
      }
      if (resourceName == "menudat") checkMenuButtons(ints, problems);
    }
  } catch (lang::Exception* e) {
    // The exception arrives as a pointer, so its message is copied into the list before the
    // release. Problems found earlier stay in the result.
    problems.push_back(std::string("the tokenizer refused the data: ") + e->message.c_str());
    e->release();
  }
  return problems;
}

}  // namespace tools
