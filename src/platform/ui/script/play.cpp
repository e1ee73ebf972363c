/*
 * Reads a script file, splits each line into words and turns each line into one call on the Robot,
 * stopping at the first failure. endScript then finishes the run the way a user leaving would, and
 * reportFailure copies the transcript's error lines to stderr. playScript sets the robot's error
 * prefix for each line and skips blank and comment lines. Once the program has halted with no
 * procedure running, it counts the remaining lines instead of playing them. The robot's failed
 * state is shared by all these functions: after one failure every later action returns false, so
 * endScript checks failed() before it waits.
 */
#include "platform/ui/script/play.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <iostream>

#include "platform/ui/api/procedure.h"

namespace ui::script {

namespace {

// The longest wait a script may ask for, in seconds: a day.
constexpr double kLongestTimeout = 24 * 60 * 60;

// Splits a line into words; "quoted text" with \" \\ \n escapes is one word.
bool tokenize(const std::string& line, std::vector<std::string>& out, std::string& err) {
  std::size_t i = 0;
  while (i < line.size()) {
    // Space, tab and CR separate words, so a CRLF script reads the same as an LF one.
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    if (line[i] == '"') {
      std::string w;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // After a backslash, n becomes a newline and any other character is taken as it is, so
        // "a\"b" gives a"b. A backslash that ends the line is kept as a plain character.
        if (c == '\\' && i < line.size()) {
          const char e = line[i++];
          w += e == 'n' ? '\n' : e;
        } else {
          w += c;
        }
      }
      // A quote that is still open at the end of the line makes the whole line fail; quoted words
      // never span lines.
      if (!closed) {
        err = "unterminated quote";
        return false;
      }
      out.push_back(w);
    } else {
      // An unquoted word runs to the next blank, so a quote inside it, as in ab"c, stays an
      // ordinary character.
      std::size_t j = i;
      while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
      out.push_back(line.substr(i, j - i));
      i = j;
    }
  }
  return true;
}

// w must hold at least the verb; playScript never passes an empty list. n counts only the
// arguments after the verb.
bool runLine(Robot& r, const std::vector<std::string>& w) {
  const std::string& verb = w[0];
  const std::size_t n = w.size() - 1;
  // fail always returns false, so each `arity(...) && action` skips the action on a wrong count.
  // For example, "window" alone gives n = 0 and lo = 1, which fails with "window takes 1
  // argument(s)".
  auto arity = [&](std::size_t lo, std::size_t hi) {
    if (n >= lo && n <= hi) return true;
    return r.fail(verb + " takes " +
                  (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) + " argument(s)");
  };
  if (verb == "window") return arity(1, 1) && r.window(w[1]);
  if (verb == "type") return arity(2, 2) && r.type(w[1], w[2]);
  if (verb == "edit") return arity(2, 2) && r.edit(w[1], w[2]);
  if (verb == "check") {
    if (!arity(2, 2)) return false;
    if (w[2] != "on" && w[2] != "off") return r.fail("check takes on or off");
    return r.check(w[1], w[2] == "on");
  }
  if (verb == "choose") {
    if (!arity(2, 2)) return false;
    // "#3" picks row 3 by number. A lone "#" is not a row number and is matched as text; "#0" or
    // "#x" makes atoi return 0 and is refused.
    if (w[2].size() > 1 && w[2][0] == '#') {
      const int row = std::atoi(w[2].c_str() + 1);
      if (row <= 0) return r.fail("bad row number " + w[2]);
      return r.choose(w[1], {}, row);
    }
    return r.choose(w[1], w[2]);
  }
  if (verb == "press") return arity(1, 1) && r.press(w[1]);
  if (verb == "menu") return arity(1, 1) && r.menu(w[1]);
  // With one argument the key goes to the window itself (empty equate); with two, the first names
  // the control.
  if (verb == "key") return arity(1, 2) && (n == 1 ? r.key("", w[1]) : r.key(w[1], w[2]));
  if (verb == "answer") return arity(2, 2) && r.answer(w[1], w[2]);
  if (verb == "file") return arity(1, 1) && (w[1] == "-" ? r.cancelFile() : r.file(w[1]));
  if (verb == "popup") {
    if (!arity(1, 1)) return false;
    // "-" dismisses the menu as item 0. An all-digit word is an item number ("2" gives item 2),
    // and anything else is matched against the item texts.
    if (w[1] == "-") return r.popup(0);
    if (w[1].find_first_not_of("0123456789") == std::string::npos) return r.popup(std::atoi(w[1].c_str()));
    return r.popup(w[1]);
  }
  if (verb == "close") return arity(0, 0) && r.close();
  if (verb == "resize") return arity(2, 2) && r.resize(std::atoi(w[1].c_str()), std::atoi(w[2].c_str()));
  if (verb == "mouse") return arity(2, 2) && r.mouse(w[1], w[2]);
  if (verb == "wheel") {
    if (!arity(2, 2)) return false;
    const int notches = std::atoi(w[2].c_str());
    // atoi gives 0 both for text that is not a number and for a literal 0, and neither is a turn.
    if (notches == 0) return r.fail("bad wheel turn " + quote(w[2]));
    return r.wheel(w[1], notches);
  }
  if (verb == "drag") return arity(2, 2) && r.drag(w[1], std::atoi(w[2].c_str()));
  // Exactly "dump controls" lists the target's controls; any other single argument names a control
  // to dump.
  if (verb == "dump" && n == 1 && w[1] == "controls") return r.dumpControls();
  if (verb == "dump") return arity(0, 1) && r.dump(n == 0 ? std::string() : w[1]);
  if (verb == "wait-closed") return arity(1, 1) && r.waitClosed(w[1]);
  if (verb == "wait-end") return arity(0, 0) && r.waitEnd();
  if (verb == "start") return arity(1, 2) && r.start(w[1], n == 2 ? w[2] : std::string());
  if (verb == "timeout") {
    if (!arity(1, 1)) return false;
    double s = 0;  // from_chars: a point whatever the process locale
    const char* end = w[1].data() + w[1].size();
    const auto [stop, ec] = std::from_chars(w[1].data(), end, s);
    // Also refuses inf, nan and what would overflow the wait.
    if (ec != std::errc() || stop != end || !(s > 0 && s <= kLongestTimeout))
      return r.fail("bad timeout " + quote(w[1]));
    // Seconds become whole milliseconds by truncation: "2.5" gives 2500 ms, and the one-day limit
    // gives 86,400,000 ms.
    r.setTimeout(std::chrono::milliseconds(static_cast<long long>(s * 1000)));
    return true;
  }
  return r.fail("unknown verb " + quote(verb));
}

}  // namespace

void playScript(Robot& r, Transcript& transcript, std::istream& script) {
  std::string line;
  int number = 0;
  int skipped = 0;
  while (std::getline(script, line)) {
    ++number;
    std::vector<std::string> words;
    std::string err;
    // The prefix is set before tokenizing, so a quoting error is also reported with its line
    // number.
    r.setContext("line " + std::to_string(number) + ": ");
    if (!tokenize(line, words, err)) {
      r.fail(err);
      break;
    }
    if (words.empty() || words[0][0] == '#') continue;
    // Once the program has halted, the procedures still running are first waited out. wait-end
    // lines do their own waiting, and after a failure nothing waits.
    if (ui::programHalted() && words[0] != "wait-end" && !r.failed()) r.waitEnd();
    // With the program halted and nothing running, each remaining line except wait-end is only
    // counted.
    if (ui::programHalted() && ui::runningProcedures() == 0 && words[0] != "wait-end") {
      ++skipped;
      continue;
    }
    if (!runLine(r, words)) break;
  }
  // Clearing the prefix keeps failures from endScript from being blamed on the last script line.
  r.setContext({});
  if (skipped > 0) transcript.add("note: the program ended; " + std::to_string(skipped) + " script line(s) not run");
}

// After a failure nothing is waited for. A halted program only needs its procedures to end. A live
// one is asked to shut down only after settle finds it idle with no unanswered box, otherwise
// settle records the failure.
void endScript(Robot& r) {
  if (!r.failed()) {
    if (ui::programHalted()) {
      r.waitEnd();
    } else if (ui::runningProcedures() > 0 && r.settle()) {
      ui::requestShutdown();
      r.waitEnd();
    }
  }
}

bool readScript(const std::string& path, std::string& text) {
  // O_CLOEXEC keeps the descriptor from being inherited by commands the program starts.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  text.clear();
  char buf[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // A read interrupted by a signal is retried rather than taken as an error.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    // A read error stops with false, leaving whatever was already appended in text; 0 means end of
    // file.
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ok;
}

int reportFailure(const Transcript& transcript, int code) {
  // Codes other than kRunFailed pass through unchanged and print nothing.
  if (code != kRunFailed) return code;
  for (const std::string& line : transcript.lines())
    if (line.rfind("error:", 0) == 0) std::cerr << "lab2siv: " << line << "\n";
  return code;
}

}  // namespace ui::script
