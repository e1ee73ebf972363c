/*
 * Finds the documentation folder and enters the working directory asked for, both before the rest
 * of the program runs. docsDir tries the folder beside the running executable, then a source-tree
 * folder built in, and otherwise returns a placeholder path for the help text.
 */
#include "places.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace app {

namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

}  // namespace

std::string docsDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // From the executable's path, up two directories: /usr/bin/lab2siv gives
    // /usr/share/doc/lab2siv.
    const fs::path installed = exe.parent_path().parent_path() / "share" / "doc" / "lab2siv";
    if (fs::exists(installed / "script-format.md", ec)) return installed.string();
  }
#ifdef LAB2SIV_SOURCE_DOCS
  if (fs::exists(fs::path(LAB2SIV_SOURCE_DOCS) / "script-format.md", ec)) return LAB2SIV_SOURCE_DOCS;
#endif
  return "PREFIX/share/doc/lab2siv";
}

std::string enterWorkDir(CommandLine& cmd) {
  if (!cmd.workDirAsked) return "";
  std::error_code ec;
  // Done before current_path changes, so relative names keep resolving from the directory the
  // program was started in.
  for (std::string* file : {&cmd.script, &cmd.transcript})
    if (!file->empty()) *file = fs::absolute(*file, ec).string();
  std::string dir = cmd.workDir;
  if (dir.empty()) dir = env("LAB2SIV_WORK_DIR");
  if (dir.empty()) dir = env("HOME");
  if (dir.empty()) return "no working directory: LAB2SIV_WORK_DIR and HOME are unset";
  fs::current_path(dir, ec);
  if (ec) return "cannot start in " + dir + ": " + ec.message();
  return "";
}

}  // namespace app
