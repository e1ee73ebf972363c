#include "import/viewers/line_reader.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/store/error.h"
#include "platform/text/codepage.h"

namespace import {
namespace {

// Logs written before the log was UTF-8 hold Windows-1252 lines.
void toUtf8(std::string& line) {
  if (!text::isValidUtf8(line)) line = text::fromCp1252(line);
}

// A line cut as it is read may end inside a character: that character's bytes go, so that a
// UTF-8 line is still read as UTF-8.
void dropCutCharacter(std::string& line) {
  std::size_t i = line.size(), following = 0;
  while (i > 0 && following < 3 && (static_cast<unsigned char>(line[i - 1]) & 0xC0) == 0x80) {
    --i;
    ++following;
  }
  if (i == 0) return;
  const auto lead = static_cast<unsigned char>(line[i - 1]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length > following + 1) line.resize(i - 1);
}

}  // namespace

bool LineReader::open(const std::string& path) {
  close();
  code_ = store::Err::None;
  error_.clear();
  // Non-blocking, so that a named pipe in its place is refused instead of waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    code_ = errno == ENOENT ? store::Err::FileNotFound : store::Err::AccessDenied;
    error_ = errno == ENOENT ? "File Not Found" : std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    code_ = store::Err::AccessDenied;
    error_ = "Fila er ikke en vanlig fil";
    ::close(fd);
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    code_ = errno == EWOULDBLOCK ? store::Err::Locked : store::Err::AccessDenied;
    error_ = errno == EWOULDBLOCK ? "File Is Locked" : std::strerror(errno);
    ::close(fd);
    return false;
  }
  fd_ = fd;
  size_ = st.st_size;
  buf_.resize(1 << 16);
  pos_ = end_ = 0;
  eof_ = false;
  return true;
}

void LineReader::close() {
  if (fd_ >= 0) {
    ::close(fd_);  // releases the lock
    fd_ = -1;
  }
}

bool LineReader::fill() {
  if (eof_ || fd_ < 0) return false;
  pos_ = end_ = 0;
  for (;;) {
    const ssize_t n = ::read(fd_, buf_.data(), buf_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      eof_ = true;
      return false;
    }
    end_ = static_cast<std::size_t>(n);
    return true;
  }
}

std::int64_t LineReader::next(std::string& line) {
  line.clear();
  std::int64_t length = 0;  // the line's bytes without its line end
  bool ended = false;
  while (!ended && (pos_ < end_ || fill())) {
    const char* start = buf_.data() + pos_;
    const std::size_t avail = end_ - pos_;
    const void* nl = std::memchr(start, '\n', avail);
    const std::size_t len = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - start) : avail;
    // Only the part the list can show is held; the rest of a line is read past.
    if (line.size() < kKeptBytes) line.append(start, std::min(len, kKeptBytes - line.size()));
    length += static_cast<std::int64_t>(len);
    pos_ += len;
    if (nl) {
      ++pos_;
      ended = true;
    }
  }
  if (!ended && length == 0) return -1;  // nothing was left to read
  if (length > static_cast<std::int64_t>(line.size())) dropCutCharacter(line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  toUtf8(line);
  cutToChars(line, kLineChars);
  return length + (ended ? 1 : 0);
}

void cutToChars(std::string& line, std::size_t chars) {
  if (line.size() <= chars) return;  // never more characters than bytes
  std::size_t n = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) continue;  // continuation byte
    if (n == chars) {
      line.resize(i);
      return;
    }
    ++n;
  }
}

}  // namespace import
