/*
 * Builds the help book from texts embedded in the program: each text whose first line starts with
 * "= " becomes a page titled by the rest of that line, and its body is passed through
 * flowHelpText. Pages are parsed once, on first use, and sorted by folded titles; lookups and
 * searches compare through the same folding. The book is given out only for the stem equal to
 * kBook, and the current stem is kept apart under its own mutex.
 */
#include "shell/help_book.h"

#include <algorithm>
#include <mutex>

#include "platform/text/codepage.h"

namespace shell {

// Generated from docs/help/*.txt: each text starts with a "= Title" line.
extern const char* const kEmbeddedHelp[];
extern const std::size_t kEmbeddedHelpCount;

namespace {

constexpr std::string_view kBook = "Kelda2Siv";

bool startsItem(std::string_view line) { return line.starts_with("- ") || line.starts_with("* "); }

// Folds for comparison: trailing spaces dropped, then converted to Windows-1252 and uppercased in
// that code page.
std::string folded(std::string_view utf8) {
  while (!utf8.empty() && utf8.back() == ' ') utf8.remove_suffix(1);
  return text::upper1252(text::toCp1252(utf8));
}

// A text without a "= " title line is skipped; a text holding only its title line gets an empty
// body.
std::vector<HelpPage> parsePages() {
  std::vector<HelpPage> pages;
  for (std::size_t i = 0; i < kEmbeddedHelpCount; ++i) {
    std::string_view src = kEmbeddedHelp[i];
    const std::size_t eol = src.find('\n');
    std::string_view title = src.substr(0, eol);
    if (!title.starts_with("= ")) continue;
    title.remove_prefix(2);
    pages.push_back(
        {std::string(title), eol == std::string_view::npos ? std::string() : flowHelpText(src.substr(eol + 1))});
  }
  // std::sort is not stable, so pages whose titles fold alike end in no set order.
  std::sort(pages.begin(), pages.end(),
            [](const HelpPage& a, const HelpPage& b) { return folded(a.keyword) < folded(b.keyword); });
  return pages;
}

std::mutex gMutex;
std::string gStem;

}  // namespace

std::string flowHelpText(std::string_view src) {
  std::string out;
  bool inItem = false;    // the last line was part of a list item
  bool joinable = false;  // the next plain line continues the last one
  while (!src.empty()) {
    const std::size_t eol = src.find('\n');
    std::string_view line = src.substr(0, eol);
    src = eol == std::string_view::npos ? std::string_view() : src.substr(eol + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    if (line.empty()) {
      // Leaves exactly one empty line between paragraphs: after text it adds "\n\n", after a
      // single "\n" one more, and never more than two in a row; blank lines at the start add
      // nothing.
      if (!out.empty() && !out.ends_with("\n\n")) out += out.ends_with('\n') ? "\n" : "\n\n";
      inItem = joinable = false;
      continue;
    }
    const bool indented = line.front() == ' ' || line.front() == '\t';
    if (indented && inItem) {
      out += ' ';
      out += line.substr(line.find_first_not_of(" \t"));
      continue;
    }
    // A plain line after a plain line continues its paragraph; a line starting an item begins a
    // line of its own.
    if (joinable && !indented && !startsItem(line)) {
      out += ' ';
      out += line;
      continue;
    }
    // An indented line that follows no item keeps its own line and clears `joinable`, so the next
    // plain line starts afresh.
    if (!out.empty() && !out.ends_with('\n')) out += '\n';
    out += line;
    inItem = startsItem(line);
    joinable = !indented && !inItem;
  }
  while (out.ends_with('\n')) out.pop_back();
  return out;
}

// Parsed once through static initialisation, which C++ makes safe across threads; an unknown stem
// gets the shared empty list, so callers may keep the reference.
const std::vector<HelpPage>& helpPages(std::string_view stem) {
  static const std::vector<HelpPage> pages = parsePages();
  static const std::vector<HelpPage> none;
  return folded(stem) == folded(kBook) ? pages : none;
}

const HelpPage* findHelpPage(std::string_view stem, std::string_view keyword) {
  const std::string want = folded(keyword);
  for (const HelpPage& p : helpPages(stem)) {
    if (folded(p.keyword) == want) return &p;
  }
  return nullptr;
}

// Matches the folded title and the folded flowed text; results keep the sorted page order.
std::vector<std::string> searchHelp(std::string_view stem, std::string_view word) {
  const std::string w = folded(word);
  std::vector<std::string> found;
  for (const HelpPage& p : helpPages(stem)) {
    if (w.empty() || folded(p.keyword).find(w) != std::string::npos || folded(p.text).find(w) != std::string::npos) {
      found.push_back(p.keyword);
    }
  }
  return found;
}

void setHelpFile(std::string_view stem) {
  std::lock_guard lock(gMutex);
  gStem = stem;
}

std::string helpFile() {
  std::lock_guard lock(gMutex);
  return gStem;
}

}  // namespace shell
