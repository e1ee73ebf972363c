// Opening, closing, creating and re-indexing a file of the store, and the options a program
// sends it.
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/store/file.h"
#include "platform/store/internal.h"
#include "platform/store/paths.h"

namespace store {

namespace {
// Each create() in the process takes the next number for its temporary name, and the process id
// goes beside it, so two creators of one file never build in the same temporary file.
std::atomic<unsigned> g_tempCounter{0};
}  // namespace

namespace {

// False leaves stat's errno in `err`, so a caller can tell a missing file (ENOENT, ENOTDIR) from
// one it may not reach.
bool fileExists(const std::string& path, int& err) {
  struct stat sb;
  if (::stat(path.c_str(), &sb) == 0) return true;
  err = errno;
  return false;
}

// The folder create() must be able to write in: "/data/A.TPS" gives "/data", "/A.TPS" gives "/", a
// bare "A.TPS" gives ".".
std::string dirOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

int FileBase::open(std::uint8_t mode) {
  if (isOpen()) return fail(Err::AlreadyOpen);
  // Any other mode fails as 5-style access denial naming it in hex, e.g. 12h for ReadWriteDenyAll.
  if (mode != Mode::ReadWriteDenyNone) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "access mode %02Xh is not supported", unsigned(mode));
    return fail(Err::AccessDenied, buf);
  }
  const std::string path = resolvePath(name());
  int e = 0;
  if (!fileExists(path, e)) return fail(e == ENOENT || e == ENOTDIR ? Err::FileNotFound : Err::AccessDenied, path);
  if (::access(path.c_str(), R_OK | W_OK) != 0) return fail(Err::AccessDenied, path);
  // A "Recover=n" wait serves this one open; -1 afterwards sends later opens back to the process
  // default.
  const int wait = st_->nextOpenWaitMs >= 0 ? st_->nextOpenWaitMs : defaultWaitMs();
  st_->nextOpenWaitMs = -1;
  Error err;
  std::unique_ptr<Connection> c;
  if (Connection::open(path, wait, c, err) != 0) return FileOps::fail(*this, err);
  // The new connection is stored only after every check passes, so a failed open leaves the
  // instance closed with no connection.
  if (useRollbackJournal(*c, err) != 0 || verifySchema(*c, "main", def_, err) != 0 ||
      ensureRevTrigger(*c, def_, err) != 0)
    return FileOps::fail(*this, err);
  // Opened with the open's wait; from here its reads wait as long as readWaitMs gives.
  c->setWait(readWaitMs(*st_));
  st_->conn = std::move(c);
  st_->path = path;
  // The process-wide highest rowid for this resolved path, shared by every instance open on the
  // same file.
  st_->seen = &highestSeen(path);
  st_->curRow = 0;
  st_->watched = st_->watchArmed = false;
  st_->seq = Cursor{};
  st_->seqKey = Physical;
  return ok();
}

// A closed instance is left alone with 0; when the new connection fails the old one stays in
// place.
int FileOps::reconnect(FileBase& f, Error& err) {
  FileState& st = *f.st_;
  if (!st.conn) return 0;
  std::unique_ptr<Connection> c;
  if (Connection::open(st.path, readWaitMs(st), c, err) != 0) return err.code;
  st.conn = std::move(c);
  return 0;
}

int FileBase::close() {
  // Runs before the open check, so even a closed instance leaves its transaction.
  FileOps::detachTx(*this);
  if (!isOpen()) return fail(Err::NotOpen);
  st_->conn.reset();
  st_->path.clear();
  st_->curRow = 0;
  return ok();
}

int FileBase::create() {
  const std::string path = resolvePath(name());
  Error err;
  auto verifyExisting = [&]() -> int {
    std::unique_ptr<Connection> c;
    if (Connection::open(path, defaultWaitMs(), c, err) != 0) return FileOps::fail(*this, err);
    if (verifySchema(*c, "main", def_, err) != 0) return FileOps::fail(*this, err);
    return ok();
  };
  int e = 0;
  // An existing file is opened and checked rather than remade, so a file of another layout fails
  // with verifySchema's code.
  if (fileExists(path, e)) return verifyExisting();
  const std::string dir = dirOf(path);
  if (::access(dir.c_str(), W_OK) != 0) return fail(errno == ENOENT ? Err::FileNotFound : Err::AccessDenied, dir);
  // Built aside and linked into place, so nobody sees a half-made file and a racing creator
  // finds the other's complete one.
  const std::string temp = path + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(++g_tempCounter);
  ::unlink(temp.c_str());
  // Made here rather than by SQLite, which would give 0644 whatever the umask allows: 0666
  // narrowed by the umask lets a group's stations share the file. Never through a link.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return fail(Err::AccessDenied, std::strerror(errno));
  ::close(fd);
  if (createDatabase(temp, def_, err) != 0) {
    ::unlink(temp.c_str());
    return FileOps::fail(*this, err);
  }
  const int rc = ::link(temp.c_str(), path.c_str());
  // errno is taken before unlink can overwrite it; the temporary name goes in every case, as the
  // linked file keeps its own name.
  const int linkErr = errno;
  ::unlink(temp.c_str());
  if (rc != 0) {
    // Another creator linked its complete file first: that file is checked as if it had existed.
    if (linkErr == EEXIST) return verifyExisting();
    return fail(Err::AccessDenied, std::strerror(linkErr));
  }
  return ok();
}

int FileBase::sendOption(std::string_view option) {
  std::string o(option);
  const auto eq = o.find('=');
  const std::string key = o.substr(0, eq);
  const std::string val = eq == std::string::npos ? "" : o.substr(eq + 1);
  if (strcasecmp(key.c_str(), "Recover") == 0) {
    // "Recover=10" gives 10000 ms; a value atoi cannot read gives 0. Unknown options are ignored
    // and every option returns 0.
    st_->nextOpenWaitMs = st_->recoverWaitMs = std::atoi(val.c_str()) * 1000;
  } else if (strcasecmp(key.c_str(), "QUICKSCAN") == 0) {
    st_->quickScan = strcasecmp(val.c_str(), "on") == 0;  // sequences read ahead
  }
  return ok();
}

int FileBase::buildKeys() {
  const std::string path = isOpen() ? st_->path : resolvePath(name());
  int e = 0;
  if (!fileExists(path, e)) return fail(Err::FileNotFound, path);
  // The instance's statements name the old indexes; let them go before the rebuild.
  if (st_->conn) st_->conn->finalizeAll();
  if (st_->tx && st_->tx->conn) st_->tx->conn->finalizeAll();
  Error err;
  std::unique_ptr<Connection> c;
  // A separate connection in one IMMEDIATE transaction: every index is rebuilt, or on failure the
  // rollback leaves the old ones.
  if (Connection::open(path, defaultWaitMs(), c, err) != 0) return FileOps::fail(*this, err);
  std::string sql = "BEGIN IMMEDIATE;";
  for (const auto& k : def_.keys) sql += "DROP INDEX IF EXISTS main." + quoteId(k.name) + ";";
  for (std::size_t k = 0; k < def_.keys.size(); ++k) sql += indexSql(def_, k, "main") + ";";
  sql += "COMMIT;";
  if (c->exec(sql, err) != 0) {
    Error ignored;
    c->exec("ROLLBACK", ignored);
    return FileOps::fail(*this, err);
  }
  // Read-ahead batches taken before the rebuild are no longer valid.
  bumpWriteGeneration();
  return ok();
}

}  // namespace store
