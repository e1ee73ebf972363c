#pragma once
// The record of a scripted run (either backend): one line per window opened or closed, box, dialog, dump,
// and the run's end. Thread-safe; optionally mirrored line by line into a file.
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace ui::script {

// Control characters and bytes that are not UTF-8 are written as \xNN in every line.
class Transcript {
 public:
  Transcript() = default;
  ~Transcript();
  Transcript(const Transcript&) = delete;
  Transcript& operator=(const Transcript&) = delete;
  // Mirrors every line into `path` as it is written (at once, so a crash keeps the lines).
  bool openFile(const std::string& path);
  // Mirrors every line into `out` instead (stdout, for a run without a transcript file).
  void mirrorTo(std::ostream& out);
  void add(std::string line);
  std::vector<std::string> lines() const;
  std::string text() const;  // lines joined with '\n', one at the end of each

 private:
  mutable std::mutex m_;
  std::vector<std::string> lines_;
  int fd_ = -1;
  std::ostream* mirror_ = nullptr;
};

// "text" with '"' and '\' escaped, line breaks as \n and other control characters as \xNN.
std::string quote(std::string_view s);

}  // namespace ui::script
