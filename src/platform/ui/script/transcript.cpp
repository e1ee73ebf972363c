#include "platform/ui/script/transcript.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/text/codepage.h"

namespace ui::script {

namespace {

// Copies `s` with every control character (C0, DEL, C1) and every byte that is not UTF-8 as
// \xNN, so that no text a line carries can act on a terminal; with `quoted` also '"', '\' and
// line breaks escaped, for a text between double quotes.
void appendEscaped(std::string& out, std::string_view s, bool quoted) {
  static constexpr char kHex[] = "0123456789abcdef";
  const auto hex = [&](unsigned char b) {
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
  };
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (quoted && (c == '"' || c == '\\')) {
      out += '\\';
      out += c;
      ++i;
      continue;
    }
    if (quoted && c == '\n') {
      out += "\\n";
      ++i;
      continue;
    }
    const std::size_t n = text::utf8Length(s, i);
    const auto b = static_cast<unsigned char>(c);
    const bool c1 = n == 2 && b == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0;
    if (n == 0 || (n == 1 && (b < 0x20 || b == 0x7F)) || c1) {
      // A stray byte alone, a C1 control as both its bytes.
      const std::size_t len = n == 0 ? 1 : n;
      for (std::size_t k = 0; k < len; ++k) hex(static_cast<unsigned char>(s[i + k]));
      i += len;
      continue;
    }
    out.append(s, i, n);
    i += n;
  }
}

}  // namespace

Transcript::~Transcript() {
  if (fd_ >= 0) ::close(fd_);
}

bool Transcript::openFile(const std::string& path) {
  std::lock_guard lock(m_);
  if (fd_ >= 0) ::close(fd_);
  // Close-on-exec: a command the program starts must not write into the transcript.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return fd_ >= 0;
}

void Transcript::mirrorTo(std::ostream& out) {
  std::lock_guard lock(m_);
  mirror_ = &out;
}

void Transcript::add(std::string raw) {
  // A line may carry text from files and the command line (an error about a script word).
  std::string line;
  line.reserve(raw.size());
  appendEscaped(line, raw, false);
  std::lock_guard lock(m_);
  if (fd_ >= 0) {
    // Written at once, so a crash keeps the lines.
    const std::string out = line + '\n';
    for (std::size_t done = 0; done < out.size();) {
      const ssize_t n = ::write(fd_, out.data() + done, out.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
  } else if (mirror_) {
    *mirror_ << line << '\n';
    mirror_->flush();
  }
  lines_.push_back(std::move(line));
}

std::vector<std::string> Transcript::lines() const {
  std::lock_guard lock(m_);
  return lines_;
}

std::string Transcript::text() const {
  std::lock_guard lock(m_);
  std::string out;
  for (const std::string& l : lines_) {
    out += l;
    out += '\n';
  }
  return out;
}

std::string quote(std::string_view s) {
  std::string out = "\"";
  appendEscaped(out, s, true);
  out += '"';
  return out;
}

}  // namespace ui::script
