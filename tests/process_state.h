#pragma once
// Whether a process a test started (through a command of the program) still runs, read from
// /proc: a process killed after its parent ended may stay a zombie until init reaps it.
#include <fstream>
#include <string>

namespace l2stest {

// True when process `pid` (its number as text) no longer runs: gone, or a zombie.
inline bool processEnded(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const std::size_t paren = line.rfind(')');
  if (paren == std::string::npos || paren + 2 >= line.size()) return true;
  const char state = line[paren + 2];
  return state == 'Z' || state == 'X';
}

// The first line of a small file a command wrote (a process number), "" when there is none.
inline std::string firstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace l2stest
