#pragma once
// The records the scripted user reads: a window and its controls as a user sees them. The
// headless backend keeps its windows in them; the Qt driver fills them from the widgets.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/api/prop.h"
#include "platform/ui/api/window_def.h"

namespace ui::script {

struct HControl {
  ControlDef def;
  std::string value;
  std::string text;
  std::string tip;
  std::string status;
  std::string icon;
  std::string cursor;
  std::string imageFile;
  bool enabled = true;
  bool visible = true;
  bool isDefault = false;
  bool readOnly = false;
  bool checked = false;    // check menu items
  bool checkable = false;  // a check menu item: choosing it toggles `checked`
  bool vscroll = false;
  bool hscroll = false;
  long long color = -1;
  long long zoom = 0;
  long long vscrollPos = 0;
  long long selected = 0;
  long long mouseRow = 0;
  long long rangeLow = 0, rangeHigh = 0;
  long long x = 0, y = 0, width = 0, height = 0;  // dialog units, as the definition or procedure set them
  std::vector<ListRow> rows;
  std::set<int> alertKeys;
  bool menu = false;     // a menu item or toolbar button
  std::string menuPath;  // menu items: the texts from the bar down, for messages
};

struct HWindow {
  int id = 0;
  int thread = 0;
  WindowDef def;
  std::string title;
  std::map<int, HControl> controls;  // by id; 0 is unused
  std::set<int> alertKeys;           // of the window itself
  int focus = 0;
  int typed = 0;  // headless: the control holding typed text the user has not left yet
  long long x = 0, y = 0, width = 0, height = 0;
  std::map<int, std::string> status;
  long long order = 0;  // opening order, for "the newest window titled ..."
};

// The control with this equate (any case), or nullptr.
HControl* findControl(HWindow& w, const std::string& equate);
// Why the user cannot use the control ("" when they can): itself or a container disabled or
// hidden.
std::string unusable(HWindow& w, HControl& c);
// A kind of control that takes typed text: an entry, a spin, a combo whose text can be typed.
bool takesTyping(const ControlDef& d);
std::string withoutAmp(const std::string& s);
std::string lowerAscii(std::string s);

// The caption of a button value ("Ok", "Yes", ...) and back (case-insensitive; 0 unknown).
std::string buttonName(int button);
int buttonByName(const std::string& name);
std::string buttonList(int buttons);  // "Yes|No|Cancel"

}  // namespace ui::script
