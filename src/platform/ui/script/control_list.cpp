/*
 * Lists the controls of a window that a script can name, as text lines: window controls with an
 * equate, then every toolbar entry, then the menu tree depth first. line() formats one entry,
 * menuLines() recurses through submenus, passing each item's equate down as its children's parent,
 * and kindName() gives the word for a control kind.
 */
#include "platform/ui/script/control_list.h"

#include "platform/ui/script/transcript.h"

namespace ui::script {

namespace {

// An empty equate prints "-", and an empty text or parent drops that part: equate "", kind "menu",
// text "", parent "?File" gives "  - menu in ?File".
std::string line(const std::string& equate, const std::string& kind, const std::string& text,
                 const std::string& parent) {
  std::string l = "  " + (equate.empty() ? std::string("-") : equate) + " " + kind;
  if (!text.empty()) l += " " + quote(text);
  if (!parent.empty()) l += " in " + parent;
  return l;
}

void menuLines(const std::vector<MenuItem>& items, const std::string& parent, std::vector<std::string>& out) {
  for (const MenuItem& m : items) {
    // A separator gets no line, and any sub-items it holds are not walked either.
    if (m.separator) continue;
    out.push_back(line(m.equate, "menu", m.text, parent));
    // Children of an item without an equate get an empty parent, so their lines show no " in"
    // part.
    menuLines(m.items, m.equate, out);
  }
}

}  // namespace

std::string kindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Prompt: return "prompt";
    case ControlKind::Entry: return "entry";
    case ControlKind::Spin: return "spin";
    case ControlKind::Text: return "text";
    case ControlKind::Button: return "button";
    case ControlKind::Check: return "check";
    case ControlKind::Option: return "option";
    case ControlKind::Radio: return "radio";
    case ControlKind::Combo: return "combo";
    case ControlKind::DropList: return "droplist";
    case ControlKind::List: return "list";
    case ControlKind::Sheet: return "sheet";
    case ControlKind::Tab: return "tab";
    case ControlKind::Group: return "group";
    case ControlKind::Panel: return "panel";
    case ControlKind::Box: return "box";
    case ControlKind::Progress: return "progress";
    case ControlKind::Image: return "image";
    case ControlKind::Region: return "region";
  }
  // Reached only for a value outside the listed enumerators.
  return "?";
}

std::vector<std::string> controlLines(const HWindow& w) {
  std::vector<std::string> out;
  // Controls without an equate (most prompts) cannot be named by a script.
  for (const ControlDef& c : w.def.controls)
    if (!c.equate.empty()) out.push_back(line(c.equate, kindName(c.kind), c.text.empty() ? c.tip : c.text, c.parent));
  // Toolbar entries are listed even without an equate, prefer the tip over the text (the reverse
  // of the controls above), and never show a parent.
  for (const ControlDef& c : w.def.toolbar)
    out.push_back(line(c.equate, "toolbar", c.tip.empty() ? c.text : c.tip, ""));
  menuLines(w.def.menu, "", out);
  return out;
}

}  // namespace ui::script
