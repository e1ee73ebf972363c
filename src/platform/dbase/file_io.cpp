/*
 * Gives the table reader its POSIX file access. resolveName finds a file whose name differs only
 * in letter case, and openError turns errno into table codes. ReadOnlyFile opens a regular file,
 * remembers its size, identity and modification time, reads it by position, and later tells what
 * has changed. physicalMemory bounds what the indexes may take.
 */
#include "platform/dbase/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/sys/folder.h"
#include "platform/text/codepage.h"

namespace dbase {

namespace {
// 2 seconds and 5 nanoseconds give 2000000005.
std::int64_t nanoseconds(const timespec& t) { return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec; }
}  // namespace

std::string resolveName(const std::string& path) {
  // Names compare after upper-casing in code page 1252.
  return sys::nameOnDisk(path, [](std::string_view name, std::string_view wanted) {
    return text::upper1252(name) == text::upper1252(wanted);
  });
}

Error openError(int err, const std::string& path) {
  switch (err) {
    case ENOENT:
    // A path that runs through something that is not a folder counts as a missing file.
    case ENOTDIR: return makeError(Code::FileMissing, path);
    case EACCES:
    case EPERM: return makeError(Code::AccessDenied, path);
    default: return makeError(Code::SystemError, path + ": " + std::strerror(err));
  }
}

// other is left closed with fd -1, so its destructor does nothing.
ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    size_ = std::exchange(other.size_, 0);
    device_ = std::exchange(other.device_, 0);
    inode_ = std::exchange(other.inode_, 0);
    modified_ = std::exchange(other.modified_, 0);
    label_ = std::move(other.label_);
  }
  return *this;
}

Error ReadOnlyFile::open(const std::string& path, const std::string& label) {
  close();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return openError(errno, label);
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return openError(err, label);
  }
  // Each failure after the open closes the descriptor itself; fd_ takes it only once every check
  // has passed.
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return makeError(Code::InvalidFile, label + " is not a regular file");
  }
  fd_ = fd;
  size_ = static_cast<std::uint64_t>(st.st_size);
  device_ = static_cast<std::uint64_t>(st.st_dev);
  inode_ = static_cast<std::uint64_t>(st.st_ino);
  modified_ = nanoseconds(st.st_mtim);
  label_ = label;
  return {};
}

std::string ReadOnlyFile::changedSinceOpen(const std::string& path) const {
  struct stat st {};
  if (fd_ < 0 || fstat(fd_, &st) != 0) return "it can no longer be read";
  if (static_cast<std::uint64_t>(st.st_size) != size_)
    return "its size changed from " + std::to_string(size_) + " to " + std::to_string(st.st_size) + " bytes";
  if (nanoseconds(st.st_mtim) != modified_) return "it was written";
  // Replaced by a new file of the same name: what was read is no longer what the name holds.
  if (::stat(path.c_str(), &st) != 0 || static_cast<std::uint64_t>(st.st_dev) != device_ ||
      static_cast<std::uint64_t>(st.st_ino) != inode_)
    return "another file took its name";
  return {};
}

void ReadOnlyFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

Error ReadOnlyFile::readAt(std::uint64_t at, char* out, std::size_t n, std::size_t& got) const {
  got = 0;
  if (fd_ < 0) return makeError(Code::NotOpen, label_);
  // pread may return fewer bytes than asked, so the loop goes on, retries after an interrupt, and
  // stops at 0, the file's end.
  while (got < n) {
    const ssize_t r = pread(fd_, out + got, n - got, static_cast<off_t>(at + got));
    if (r < 0) {
      if (errno == EINTR) continue;
      return makeError(Code::SystemError, label_ + ": " + std::strerror(errno));
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return {};
}

std::uint64_t physicalMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  // When sysconf cannot tell, no limit applies.
  if (pages <= 0 || pageSize <= 0) return UINT64_MAX;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

}  // namespace dbase
