// The shipped help pages: every keyword the windows use has a page, found and searched
// ignoring letter case.
#include "shell/help_book.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Covers the windows' own keywords and the two shared page constants; each must find a page stored
// under exactly that keyword, with non-empty text.
TEST(HelpBook, EveryWindowKeywordHasAPage) {
  for (const char* k : {"Hovedmeny", "Innstillinger", "Om programmet", "Import", "Se på importfile", "Se på Logg-file",
                        shell::kHelpContents, shell::kHelpOnHelp}) {
    const shell::HelpPage* p = shell::findHelpPage("Kelda2Siv", k);
    ASSERT_NE(p, nullptr) << k;
    EXPECT_EQ(p->keyword, k);
    EXPECT_FALSE(p->text.empty()) << k;
  }
}

TEST(HelpBook, LookupIgnoresLetterCaseAndTrailingBlanks) {
  // The book name and keyword are upper-cased, and the keyword has two trailing blanks. The page
  // still comes back under its stored spelling, so Å folds to å as well.
  const shell::HelpPage* p = shell::findHelpPage("KELDA2SIV", "SE PÅ IMPORTFILE  ");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->keyword, "Se på importfile");
  EXPECT_EQ(shell::findHelpPage("Kelda2Siv", "Finnes ikke"), nullptr);
  // A known keyword under another book name finds nothing, so pages belong to one book.
  EXPECT_EQ(shell::findHelpPage("Annen", "Hovedmeny"), nullptr);
}

TEST(HelpBook, SearchFindsPagesHoldingTheWord) {
  const auto found = shell::searchHelp("Kelda2Siv", "DATASETT");
  EXPECT_NE(std::find(found.begin(), found.end(), "Innstillinger"), found.end());
  EXPECT_EQ(std::find(found.begin(), found.end(), "Se på Logg-file"), found.end());
  EXPECT_TRUE(shell::searchHelp("Kelda2Siv", "xyzzy").empty());
  // An empty search word matches every page of the book.
  EXPECT_EQ(shell::searchHelp("Kelda2Siv", "").size(), shell::helpPages("Kelda2Siv").size());
}

}  // namespace

namespace {

// A page's source lines flow into paragraphs; list items and indented lines keep their own.
TEST(HelpBook, PagesFlowIntoParagraphsKeepingItemsAndIndentedLines) {
  struct Case {
    const char* name;
    const char* source;
    const char* shown;
  };
  // Three blank lines shrink to one paragraph break, and the trailing newline goes. A two-space
  // continuation joins its list item, while four-space lines stay as they are. CR and trailing
  // blanks are dropped.
  const Case cases[] = {
      {"paragraph", "En linje\nfortsetter her.\n\n\nNy del.\n", "En linje fortsetter her.\n\nNy del."},
      {"items", "Menyen:\n- Fil: velg\n  skriver.\n- Hjelp\nEtter.", "Menyen:\n- Fil: velg skriver.\n- Hjelp\nEtter."},
      {"indented", "Kommando:\n    hent.sh -x\n    neste\nslutt", "Kommando:\n    hent.sh -x\n    neste\nslutt"},
      {"crlf", "A\r\nB  \r\n\r\nC", "A B\n\nC"},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::flowHelpText(c.source), c.shown) << c.name;
}

}  // namespace
