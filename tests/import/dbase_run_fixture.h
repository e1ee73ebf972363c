#pragma once
// The import scenario over dBase tables of tests/fixtures/import (see make_fixtures.py there).
#include <filesystem>
#include <string>

#include "data/thread_state.h"
#include "import/import_choices.h"
#include "scenario.h"

namespace testing_import {

// The scenario over the committed dBase tables instead of their in-memory copy.
class DbaseRunTest : public ScenarioFixture {
 protected:
  void SetUp() override {
    ScenarioFixture::SetUp();
    if (HasFatalFailure()) return;
    // The tables are opened exclusively, also towards other test processes: work on a copy.
    labDir = (dir / "lab").string();
    std::filesystem::copy(std::string(LAB2SIV_FIXTURES) + "/import/lab", labDir);
    auto& lab = data::thr().MapLab;
    lab.rec.LAB = "KL";
    ASSERT_EQ(lab.get(data::MapLab::MAPLABKEY), 0);
    lab.rec.DATADIRLAB = labDir;
    lab.rec.IMPORTFILE = labDir + "/RNX20.dbf";
    ASSERT_EQ(lab.put(), 0);
  }

  import::ImportChoices choices() const { auto ch = allOn();
  ch.IMPORTFILE = labDir + "/RNX20.dbf";
  return ch;
}

  // Another table set of tests/fixtures/import in place of the main one.
  void useTables(const std::string& set) {
  std::filesystem::remove_all(labDir);
  std::filesystem::copy(std::string(LAB2SIV_FIXTURES) + "/import/" + set, labDir);
}

std::string labDir;
};  // namespace testing_import

}  // namespace testing_import
