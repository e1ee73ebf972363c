#pragma once
// The help pages: one page per help keyword, shipped with the program (docs/help), plus the
// contents and help-on-help pages. The help file is named by a stem, as the frame sets it.
#include <string>
#include <string_view>
#include <vector>

namespace shell {

struct HelpPage {
  std::string keyword;  // the help keyword, also the page's title
  // The page without its title line: a paragraph is one line, so it flows to the width it is
  // shown in; a blank line between paragraphs, each list item on a line of its own.
  std::string text;
};

inline constexpr const char* kHelpContents = "Innhold";
inline constexpr const char* kHelpOnHelp = "Hvordan bruke hjelp";

// Every page of the help file `stem` (letter case ignored), in title order; empty for an
// unknown stem.
const std::vector<HelpPage>& helpPages(std::string_view stem);
// The page whose keyword equals `keyword` ignoring letter case and trailing blanks; nullptr when
// there is none.
const HelpPage* findHelpPage(std::string_view stem, std::string_view keyword);
// The keywords of the pages whose title or text holds `word` (letter case ignored), in page order;
// a blank word finds every page.
std::vector<std::string> searchHelp(std::string_view stem, std::string_view word);

// A page's source as it shows: the lines of a paragraph, and the continued (indented) lines of a
// list item ("- " or "* "), joined by blanks so the text flows to the window's width; blank lines
// stay paragraph breaks, an item starts a line, and an indented line that continues no item keeps
// its line as written.
std::string flowHelpText(std::string_view source);

// The help file the program uses: "Kelda2Siv" after the program's start.
void setHelpFile(std::string_view stem);
std::string helpFile();

}  // namespace shell
