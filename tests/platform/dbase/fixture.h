#pragma once
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/dbase/table.h"

namespace dbase_test {

inline std::string labFixture(const std::string& name) { return std::string(LAB2SIV_FIXTURES) + "/lab/" + name; }

// An open table's live (not deleted) rows, counted by reading them in file order; the next
// read starts from the first row again.
inline std::uint32_t liveRows(dbase::Table& t) {
  std::uint32_t n = 0;
  if (!t.setStart(-1).ok()) return 0;
  while (t.next().ok()) ++n;
  (void)t.setStart(-1);
  return n;
}

// A scratch folder removed with the object.
struct ScratchDir {
  std::filesystem::path path;
  explicit ScratchDir(const std::string& tag) {
    path = std::filesystem::temp_directory_path() / ("l2s_dbase_" + tag + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~ScratchDir() { std::filesystem::remove_all(path); }
  std::string file(const std::string& name) const { return (path / name).string(); }
};

}  // namespace dbase_test
