#pragma once
// Reading files by position and finding a file whose name differs only in letter case.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/dbase/error.h"

namespace dbase {

// `path` when it exists, else a file in the same folder whose name matches ignoring case,
// else `path` unchanged.
std::string resolveName(const std::string& path);
// The error of a failed open(2) by its errno.
Error openError(int err, const std::string& path);

// A regular file opened read-only and read by position. It is never mapped: when another
// program shortens the file meanwhile, a read past its new end is an error, not a fault that
// ends the process.
class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  ~ReadOnlyFile() { close(); }
  ReadOnlyFile(ReadOnlyFile&& other) noexcept { *this = std::move(other); }
  ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // Opens without blocking (a named pipe is refused, not waited on); only a regular file
  // opens. `label` names the file in the errors.
  Error open(const std::string& path, const std::string& label);
  void close();
  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // The size when opened, and the file's identity.
  std::uint64_t size() const { return size_; }
  std::uint64_t device() const { return device_; }
  std::uint64_t inode() const { return inode_; }
  // What differs now from the file as it was opened (its size, its modification time, or the
  // path naming another file); empty when nothing does.
  std::string changedSinceOpen(const std::string& path) const;
  // Up to `n` bytes at `at` into `out`; `got` tells how many (fewer only at the file's end).
  Error readAt(std::uint64_t at, char* out, std::size_t n, std::size_t& got) const;

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::uint64_t device_ = 0;
  std::uint64_t inode_ = 0;
  std::int64_t modified_ = 0;
  std::string label_;
};

// The machine's memory in bytes; what a table's indexes may at most take.
std::uint64_t physicalMemory();

}  // namespace dbase
