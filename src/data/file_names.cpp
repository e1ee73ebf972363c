/*
 * Keeps the file-name variables and the data directory in one process-wide View behind a mutex,
 * plus an optional per-thread View installed by keepFileNames. Reads use the thread's copy when it
 * has one, and otherwise the shared view under the lock. Setters write both the thread's copy and
 * the shared view. A thread-inheritance hook registered during static initialisation snapshots the
 * starter's names for each started thread. SetFileNames rebuilds each view's names from that
 * view's own directory, and dataDirectoryProblem refuses a directory whose names would be cut.
 */
#include "data/file_names.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/store/paths.h"
#include "platform/sys/thread.h"
#include "platform/text/picture.h"
#include "platform/text/str.h"

namespace data {

namespace {

// Indexed by the numeric value of FileId, so the order must follow the enumeration; fileLabel
// reads it with no range check.
constexpr std::string_view kLabels[kFileIdCount] = {
    "Lab2Siv",         "MapLab",         "Labuser",          "MapLever",       "MapParam",   "MapSted",  "Postadresser",
    "Slamdisponering", "Slamkontroll",   "PrTakingsSted",    "Slamoverforing", "Driftsdata", "Anlegg",   "Parameter",
    "PrType",          "Driftsanalyser", "Utslippskontroll", "Bef_reg",        "Bef_dato",   "Datasett", "ImportLog"};

// What follows the data directory, with the letter case the registry uses.
constexpr std::string_view kSuffix[kFileIdCount] = {"",
                                                    "\\MapFile.tps",
                                                    "",
                                                    "\\MapLever.tps",
                                                    "\\MapParam.tps",
                                                    "\\MapSted.tps",
                                                    "\\Postadresser.tps",
                                                    "\\Slamdisponering.tps",
                                                    "\\Slamkontroll.tps",
                                                    "\\PrTakingsSted.tps",
                                                    "\\Slamoverforing.tps",
                                                    "\\Driftsdata.tps",
                                                    "\\Anlegg.tps",
                                                    "\\Parameter.tps",
                                                    "\\PrType.tps",
                                                    "\\Driftsanalyser.tps",
                                                    "\\Utslippskontroll.tps",
                                                    "\\Bef_reg.Tps",
                                                    "\\Bef_dato.Tps",
                                                    "",
                                                    "\\Import.Txt"};

// Width of the directory variable itself; dataDirectoryProblem refuses a longer directory before
// this cut would apply.
constexpr std::size_t kDataDirectoryWidth = 255;

struct View {
  std::array<std::string, kFileIdCount> names;  // UTF-8, cut to width, trailing blanks removed
  std::string dataDirectory;                    // UTF-8, trailing blanks removed
};

// Kept in a function-local static, so the lock and shared view are built on first use from any
// caller.
struct Names {
  std::mutex lock;
  View shared;
};

Names& names() {
  static Names n;
  return n;
}

// The calling thread's own copy, when it keeps one; only that thread touches it.
thread_local std::unique_ptr<View> tOwn;

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "å/" is three bytes but two
// characters.
std::size_t characters(std::string_view utf8) {
  std::size_t n = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// A text as a fixed-width variable holds it: cut to `width` characters, trailing blanks gone.
std::string fitWidth(std::string_view utf8, std::size_t width) {
  return std::string(text::trimRight(text::formatPictureS(utf8, static_cast<int>(width))));
}

std::string fit(FileId id, std::string_view utf8) { return fitWidth(utf8, fileNameWidth(id)); }

// Every name but Datasett's, from the view's own data directory.
void setNames(View& v) {
  // Lab2Siv and Labuser get bare names, not placed under the directory. Their suffixes are empty,
  // so the loop skips them, and it also skips Datasett, whose name stays as setFileName last left
  // it.
  v.names[std::size_t(FileId::Lab2Siv)] = fit(FileId::Lab2Siv, "Lab2Siv.Tps");
  v.names[std::size_t(FileId::Labuser)] = fit(FileId::Labuser, "Labuser.tps");
  for (std::size_t i = 0; i < kFileIdCount; ++i) {
    if (kSuffix[i].empty()) continue;
    // For example, a directory "C:\Data" gives MapLab the name "C:\Data\MapFile.tps".
    v.names[i] = fit(FileId(i), v.dataDirectory + std::string(kSuffix[i]));
  }
}

// A window's thread works in its starter's dataset, whatever is picked after it started.
[[maybe_unused]] const bool kInherited = [] {
  // The outer lambda snapshots the names as its caller sees them; the inner lambda holds that copy
  // and makes it the calling thread's own view when run.
  sys::addThreadInheritance([] { return [kept = fileNamesSnapshot()] { keepFileNames(kept); }; });
  return true;
}();

}  // namespace

// id must be a valid FileId below kFileIdCount.
std::string_view fileLabel(FileId id) { return kLabels[std::size_t(id)]; }

std::size_t fileNameWidth(FileId id) {
  switch (id) {
    case FileId::Datasett:
    case FileId::PrType:
    case FileId::PrTakingsSted:
    case FileId::Postadresser: return 200;
    case FileId::Bef_reg:
    case FileId::Bef_dato: return 260;
    default: return 255;
  }
}

std::string fileName(FileId id) {
  // A thread with its own copy never takes the lock.
  if (tOwn) return tOwn->names[std::size_t(id)];
  auto& n = names();
  std::lock_guard lk(n.lock);
  return n.shared.names[std::size_t(id)];
}

void setFileName(FileId id, std::string_view name) {
  const std::string v = fit(id, name);
  // Both views get the value, so threads started later inherit it, while other threads that
  // already keep their own copies do not see it.
  if (tOwn) tOwn->names[std::size_t(id)] = v;
  auto& n = names();
  std::lock_guard lk(n.lock);
  n.shared.names[std::size_t(id)] = v;
}

FileNames fileNamesSnapshot() {
  FileNames out;
  // Taken under the lock, so the names and the directory come from one state of the shared view.
  if (tOwn) {
    out.names = tOwn->names;
    out.dataDirectory = tOwn->dataDirectory;
    return out;
  }
  auto& n = names();
  std::lock_guard lk(n.lock);
  out.names = n.shared.names;
  out.dataDirectory = n.shared.dataDirectory;
  return out;
}

void keepFileNames(FileNames kept) {
  // Replaces any earlier copy of this thread.
  tOwn = std::make_unique<View>(View{std::move(kept.names), std::move(kept.dataDirectory)});
}

// Names are not rebuilt here; SetFileNames must follow for them to use the new directory.
void setDataDirectory(std::string_view dir) {
  const std::string v = fitWidth(dir, kDataDirectoryWidth);
  if (tOwn) tOwn->dataDirectory = v;
  auto& n = names();
  std::lock_guard lk(n.lock);
  n.shared.dataDirectory = v;
}

std::string dataDirectoryProblem(std::string_view dir) {
  const std::string d(text::trimRight(dir));
  if (d.find('?') != std::string::npos || !text::fitsStr(d, d.size() + 1))
    return "Datakatalogen har tegn som ikke kan brukes i et filnavn: " + d;
  // Example: a 190-character directory passes this check, but in the loop below
  // "\Postadresser.tps" adds 17 characters, and 207 exceeds its width of 200, so the message names
  // Postadresser.tps, with the backslash dropped by substr(1).
  if (characters(d) > kDataDirectoryWidth) return "Datakatalogen er for lang: " + d;
  for (std::size_t i = 0; i < kFileIdCount; ++i) {
    if (kSuffix[i].empty()) continue;
    const std::size_t width = fileNameWidth(FileId(i));
    if (characters(d) + characters(kSuffix[i]) > width)
      return "Datakatalogen er for lang: " + d + "|Navnet på fila " + std::string(kSuffix[i].substr(1)) +
             " blir lengre enn " + std::to_string(width) + " tegn.";
  }
  // An empty result means the directory can be used.
  return "";
}

void useUserFolderForBlankDirectory() {
  // A root chosen through the environment (or by a test) stays.
  const char* chosen = std::getenv("LAB2SIV_DRIVE_ROOT");
  // The root is left alone when the variable is non-empty or when the drive root is already
  // something other than "/".
  if ((chosen && *chosen) || store::driveRoot() != "/") return;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::filesystem::path base;
  if (xdg && *xdg)
    base = xdg;
  else if (home && *home)
    base = std::filesystem::path(home) / ".local" / "share";
  else
    return;  // no user folder to be had: the drive root stays
  // Nothing is created here; SetFileNames creates the folder once a directory is blank.
  store::setDriveRoot((base / "lab2siv").string());
}

void SetFileNames() {
  bool blank = false;
  {
    auto& n = names();
    std::lock_guard lk(n.lock);  // one rewrite at a time, never seen half done
    setNames(n.shared);
    blank = n.shared.dataDirectory.empty();
  }
  // Rebuilt outside the lock, since only this thread touches its copy.
  if (tOwn) {
    setNames(*tOwn);
    blank = blank || tOwn->dataDirectory.empty();
  }
  // A blank directory in either view counts. The error_code overload keeps a creation failure from
  // throwing.
  if (blank) {
    // The files of a blank data directory go to the drive root's folder: create it.
    std::error_code ec;
    std::filesystem::create_directories(store::driveRoot(), ec);
  }
}

void resetFileNames() {
  // Only this thread returns to the shared view; other threads keep their own copies.
  tOwn.reset();
  auto& n = names();
  std::lock_guard lk(n.lock);
  for (auto& s : n.shared.names) s.clear();
  n.shared.dataDirectory.clear();
}

}  // namespace data
