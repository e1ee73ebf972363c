#include "platform/store/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/store/upper1252.h"

namespace store {

namespace {
std::mutex g_rootLock;
std::string g_root;
bool g_rootSet = false;
std::atomic<int> g_waitMs{1000};
std::atomic<int> g_recoverWaitMs{10000};
// Case pairs of Windows-1252 take as many UTF-8 bytes each, so equal sizes keep the trailing
// blanks that the collation leaves out from counting as the same name.
bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && compareUpper1252(a, b) == 0;
}

// `path`, or when nothing is there under that exact name, the entry of its folder whose name
// differs only in letter case (the first in byte order, should there be several).
std::string withNameOnDisk(std::string path) {
  struct stat st {};
  if (path.empty() || ::lstat(path.c_str(), &st) == 0 || errno != ENOENT) return path;
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string_view base =
      slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
  if (base.empty() || base == "." || base == "..") return path;
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(dir.c_str()), ::closedir);
  if (!folder) return path;
  std::string found;
  while (const dirent* entry = ::readdir(folder.get())) {
    const std::string_view name = entry->d_name;
    if (sameNameIgnoringCase(name, base) && (found.empty() || name < found)) found = name;
  }
  if (found.empty()) return path;
  return path.substr(0, slash == std::string::npos ? 0 : slash + 1) + found;
}

}  // namespace

std::string driveRoot() {
  std::lock_guard lk(g_rootLock);
  if (g_rootSet) return g_root;
  const char* env = std::getenv("LAB2SIV_DRIVE_ROOT");
  return env && *env ? std::string(env) : std::string("/");
}

void setDriveRoot(std::string root) {
  std::lock_guard lk(g_rootLock);
  g_root = std::move(root);
  g_rootSet = true;
}

std::string resolvePath(std::string_view name) {
  std::string p(name);
  const bool fromRoot = !p.empty() && p[0] == '\\';
  for (char& c : p)
    if (c == '\\') c = '/';
  if (fromRoot) {
    std::string root = driveRoot();
    while (!root.empty() && root.back() == '/') root.pop_back();
    return withNameOnDisk(root + p);
  }
  return withNameOnDisk(std::move(p));
}

void setDefaultWaitMs(int ms) { g_waitMs = ms < 0 ? 0 : ms; }
int defaultWaitMs() { return g_waitMs; }

void setRecoverWaitMs(int ms) { g_recoverWaitMs = ms < 0 ? 0 : ms; }
int recoverWaitMs() { return g_recoverWaitMs; }

}  // namespace store
