#pragma once
// Window tests that run on either backend: each test makes its sessions on the backend of its
// parameter and plays the user through the robot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend_session.h"
#include "platform/ui/api/window.h"

namespace windowtest {

class WindowTest : public ::testing::TestWithParam<l2stest::ScriptBackend> {
 protected:
  l2stest::ScriptBackend backend() const { return GetParam(); }
};

// A window of buttons, each showing its equate without the '?'.
inline ui::WindowDef buttons(std::string title, const std::vector<std::string>& equates,
                             ui::WindowKind kind = ui::WindowKind::Plain) {
  ui::WindowDef def;
  def.title = std::move(title);
  def.kind = kind;
  for (const std::string& e : equates) {
    ui::ControlDef d;
    d.kind = ui::ControlKind::Button;
    d.equate = e;
    d.text = e.substr(1);
    def.controls.push_back(d);
  }
  return def;
}

}  // namespace windowtest
