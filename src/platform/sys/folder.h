#pragma once
// Finding a file in a folder by a rule of its own, as a file copied from a disk that ignores
// letter case may be named.
#include <functional>
#include <string>
#include <string_view>

namespace sys {

// The name of the entry of folder `dir` that `match` takes, the first in byte order should
// several; "" when none does or the folder cannot be read. "." and ".." are never offered.
// (Not std::filesystem's iterator: it cannot report a failed allocation other than by ending
// the program.)
std::string findInFolder(const std::string& dir, const std::function<bool(std::string_view name)>& match);

// `path` when something is there under that exact name (a link counts), else the entry of its
// folder whose name `same` takes as the same as the path's last part (as findInFolder picks),
// else `path`. Only the last part is looked for; folders are used as named.
std::string nameOnDisk(const std::string& path,
                       const std::function<bool(std::string_view name, std::string_view wanted)>& same);

}  // namespace sys
