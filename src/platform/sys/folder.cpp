/*
 * Looks up folder entries by a rule the caller supplies. findInFolder scans a folder once and
 * keeps the smallest matching name. nameOnDisk uses it to find another entry for a path's last
 * part, but only when nothing exists under the exact path.
 */
#include "platform/sys/folder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

namespace sys {

std::string findInFolder(const std::string& dir, const std::function<bool(std::string_view name)>& match) {
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(dir.c_str()), ::closedir);
  if (!folder) return {};
  std::string found;
  while (const dirent* entry = ::readdir(folder.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    // The rule is asked only about names smaller than the one already kept, so it may run fewer
    // times than there are entries.
    if ((found.empty() || name < found) && match(name)) found = name;
  }
  return found;
}

std::string nameOnDisk(const std::string& path,
                       const std::function<bool(std::string_view name, std::string_view wanted)>& same) {
  struct stat st {};
  // The path is returned as given when it is empty, when it exists, or when lstat fails for a
  // reason other than absence.
  if (path.empty() || ::lstat(path.c_str(), &st) == 0 || errno != ENOENT) return path;
  const std::size_t slash = path.rfind('/');
  // For example, /x looks in /, a/b looks in a, and b alone looks in the current folder.
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string_view base =
      slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
  if (base.empty() || base == "." || base == "..") return path;
  const std::string found = findInFolder(dir, [&](std::string_view name) { return same(name, base); });
  if (found.empty()) return path;
  return path.substr(0, slash == std::string::npos ? 0 : slash + 1) + found;
}

}  // namespace sys
