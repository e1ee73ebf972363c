/*
 * Runs the help window as a procedure of its own: a search field, a topic list, the current page
 * and buttons to search, show a topic, open the contents page and close. The list holds the
 * keywords of the last search, and the page shown follows the highlighted topic whether it moved
 * by click, scroll or keyboard. The `keyword` argument picks the opening state: "#search",
 * "#contents", "#help" or a page keyword.
 */
#include "shell/help_window.h"

#include <vector>

#include "platform/ui/api/def_builders.h"
#include "platform/ui/api/dialogs.h"
#include "platform/ui/api/procedure.h"
#include "platform/ui/api/window.h"
#include "shell/help_book.h"

namespace shell {
namespace {

using ui::ControlDef;
using ui::ControlKind;

constexpr const char* kTitle = "Hjelp";

}  // namespace

ui::WindowDef helpWindowDef() {
  using namespace ui::defs;
  ui::WindowDef d = window("HelpWindow", kTitle);
  d.resizable = true;
  ControlDef page = control(ControlKind::Text, "?SIDE");
  page.width = 300;
  page.height = 160;
  ControlDef close = button("?LUKK", "&Lukk");
  // The standard Close action means no branch of the event loop handles this button.
  close.action = ui::StdAction::Close;
  d.controls = {
      prompt("?SOKEORD:PROMPT", "&Søk etter:"),
      entry("?SOKEORD", "@s40"),
      button("?SOK", "&Søk"),
      listBox("?EMNER", 8, 1, {column(40, 0, "Emner", "")}),
      button("?VIS", "&Vis"),
      page,
      button("?INNHOLD", "&Innhold"),
      close,
  };
  return d;
}

void HelpWindow(std::string keyword) {
  // Read once, so the help file set while the window is open does not change what it shows.
  const std::string stem = helpFile();
  ui::Window win(helpWindowDef());
  std::string word;
  win.bind("?SOKEORD", word);
  win.open();
  win.setAlertKeys("?EMNER", {ui::Key::MouseLeft2});  // a double click on a topic opens it

  std::vector<std::string> topics;
  // Replaces the list and highlights its first row (rows count from 1); an empty result sets no
  // highlight.
  const auto listTopics = [&](const std::vector<std::string>& found) {
    topics = found;
    win.setRows("?EMNER", topics);
    if (!topics.empty()) win.setSelected("?EMNER", 1);
  };
  // An unknown keyword falls back to the contents page, and to a fixed message when that page is
  // missing too; a page missing from the current list leaves the highlight where it was.
  const auto showPage = [&](std::string_view key) {
    const HelpPage* page = findHelpPage(stem, key);
    if (page == nullptr) page = findHelpPage(stem, kHelpContents);
    if (page == nullptr) {
      win.setTitle(kTitle);
      win.setValue("?SIDE", "Ingen hjelp finnes for dette emnet.");
      return;
    }
    win.setTitle(std::string(kTitle) + " - " + page->keyword);
    win.setValue("?SIDE", page->text);
    // The topic shown is the one highlighted, when the list holds it.
    for (std::size_t i = 0; i < topics.size(); ++i) {
      if (topics[i] == page->keyword) win.setSelected("?EMNER", static_cast<int>(i) + 1);
    }
  };

  // The full list is loaded before the opening page, so showPage can highlight that page's row.
  listTopics(searchHelp(stem, ""));
  if (keyword == "#search") {
    win.setTitle(std::string(kTitle) + " - Søk");
    win.setValue("?SIDE", "Skriv et ord og trykk Søk.");
    win.select("?SOKEORD");
  } else if (keyword == "#contents") {
    showPage(kHelpContents);
  } else if (keyword == "#help") {
    showPage(kHelpOnHelp);
  } else {
    showPage(keyword);
  }

  // The page shown is the highlighted topic's, however the highlight moved.
  const auto showHighlighted = [&] {
    const int row = win.selected("?EMNER");
    if (row >= 1 && row <= static_cast<int>(topics.size())) showPage(topics[static_cast<std::size_t>(row - 1)]);
  };
  while (auto ev = win.accept()) {
    const std::string eq = win.equate(ev.control);
    // Scroll events on the list move the highlight one row and show that page; at either end the
    // new row is out of range and nothing changes.
    if (eq == "?EMNER" && (ev.kind == ui::EventKind::ScrollUp || ev.kind == ui::EventKind::ScrollDown)) {
      const int row = win.selected("?EMNER") + (ev.kind == ui::EventKind::ScrollUp ? -1 : 1);
      if (row >= 1 && row <= static_cast<int>(topics.size())) {
        win.setSelected("?EMNER", row);
        showHighlighted();
      }
      continue;
    }
    if (eq == "?EMNER" && ev.kind == ui::EventKind::NewSelection) {
      showHighlighted();
      continue;
    }
    const bool doubleClick = ev.kind == ui::EventKind::AlertKey && ev.key == ui::Key::MouseLeft2;
    // Only acceptance and the double click set as an alert key go further; all other events are
    // ignored.
    if (ev.kind != ui::EventKind::Accepted && !doubleClick) continue;
    if (eq == "?SOK" || eq == "?SOKEORD") {
      listTopics(searchHelp(stem, word));
      // With nothing found, only the page text changes; the title still names the previous page.
      if (topics.empty()) {
        win.setValue("?SIDE", "Fant ingen sider med \"" + word + "\".");
      } else {
        showHighlighted();
      }
    } else if (eq == "?VIS" || eq == "?EMNER") {
      showHighlighted();
    } else if (eq == "?INNHOLD") {
      listTopics(searchHelp(stem, ""));
      showPage(kHelpContents);
    }
  }
  win.close();
}

void showHelp(std::string_view keyword) {
  // The keyword is copied into the lambda, because the caller's view may not live as long as the
  // procedure.
  ui::startProcedure([k = std::string(keyword)] { HelpWindow(k); }, 25000);
}

}  // namespace shell
