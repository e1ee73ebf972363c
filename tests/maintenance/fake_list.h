/*
 * Keeps the list's records as a case-blind sorted set and walks it with next and previous from a
 * cursor state. The states are Fresh, Anchor and Read. start, startAtValue and resetTo set the
 * state and key that the next read begins from, and each successful read leaves the found code in
 * buffer, position and key. FakeHost records what the list shows and queues the events the list
 * posts. pump feeds that queue back into a BrowseList until the queue is empty or a Close event
 * arrives.
 */
#pragma once
// An in-memory list file and list window for driving the list machinery without a store or a
// window layer. The file is a set of unique codes ordered without regard to case; a position
// is the code itself.
#include <algorithm>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "maintenance/lists/browse_list.h"
#include "platform/text/codepage.h"

namespace maintenance::testing {

struct NoCaseLess {
  // Both sides are upper-cased with upper1252 before comparing, so "l03" and "L03" compare equal
  // and the set keeps only the first one inserted.
  bool operator()(const std::string& a, const std::string& b) const { return text::upper1252(a) < text::upper1252(b); }
};

class FakeSource : public BrowseSource {
 public:
  std::set<std::string, NoCaseLess> records;
  std::string buffer;
  // callForm passes each request here with this source. The default answers 2 to every request,
  // and a test replaces it to edit records.
  std::function<int(int, FakeSource&)> form = [](int, FakeSource&) { return 2; };
  int failOnRead = 0;  // the n-th read from now fails with 90
  int reads = 0;
  // Every code handed to reread, in call order, including codes that were not found.
  std::vector<std::string> rereads;

  int start() override {
    state_ = State::Fresh;
    return 0;
  }
  int startAtValue() override {
    state_ = State::Anchor;
    // The buffer becomes an inclusive anchor. With records {A, B, C} and buffer "B", next() gives
    // B and previous() also gives B.
    key_ = buffer;
    return 0;
  }
  int startAtKeyPosition() override { return startAtValue(); }
  void close() override {}
  int next() override { return read(true); }
  int previous() override { return read(false); }
  std::string position() const override { return last_; }
  void resetTo(std::string_view p) override {
    state_ = State::Anchor;
    key_ = std::string(p);
  }
  int reread(std::string_view p) override {
    rereads.emplace_back(p);
    // Lookup goes through NoCaseLess, so reread("l03") finds "L03", but the buffer then holds
    // "l03" as passed.
    if (!records.count(std::string(p))) return store::Err::RecordNotFound;
    buffer = std::string(p);
    return 0;
  }
  void clearBuffer() override { buffer.clear(); }
  std::vector<std::string> makeRow() override { return {buffer}; }
  void copyBack(const std::vector<std::string>& row) override { buffer = row.at(0); }
  // A blank buffer reads as a space.
  char locatorChar() const override { return buffer.empty() ? ' ' : buffer[0]; }
  void setLocator(char c) override { buffer = std::string(1, c); }
  int callForm(int request) override { return form(request, *this); }
  std::string label() const override { return "Fake"; }

 private:
  enum class State { Fresh, Anchor, Read };
  // Fresh takes the first or last record. Anchor includes the key itself, and Read excludes it, so
  // after reading B, next() gives C and previous() gives A.
  int read(bool forward) {
    ++reads;
    // Counts down only while positive: with failOnRead 2, the second read returns 90 and later
    // reads succeed. reads still counts the failed attempt.
    if (failOnRead > 0 && --failOnRead == 0) return 90;
    NoCaseLess less;
    const std::string* found = nullptr;
    if (forward) {
      for (const auto& r : records) {
        const bool ok = state_ == State::Fresh || (state_ == State::Anchor ? !less(r, key_) : less(key_, r));
        if (ok) {
          found = &r;
          break;
        }
      }
    } else {
      for (auto it = records.rbegin(); it != records.rend(); ++it) {
        const bool ok = state_ == State::Fresh || (state_ == State::Anchor ? !less(key_, *it) : less(*it, key_));
        if (ok) {
          found = &*it;
          break;
        }
      }
    }
    // A miss leaves buffer, last_, key_ and state_ as they were, so repeating the call misses
    // again.
    if (!found) return store::Err::NoRecord;
    // Setting key_ too lets the following read continue strictly past this record.
    buffer = last_ = key_ = *found;
    state_ = State::Read;
    return 0;
  }
  State state_ = State::Fresh;
  std::string key_;
  std::string last_;
};

// A list window: posted events wait in a queue that pump() hands to the list.
class FakeHost : public BrowseHost {
 public:
  enum class Ev { NewSelection, Accepted, ScrollTop, ScrollBottom, Close };
  struct Posted {
    Ev ev;
    // Only read for Accepted events.
    ListButton button = ListButton::Close;
  };

  int rowsShown = 5;
  int sel = 0;
  std::vector<std::string> page;
  bool scrollBar = false;
  // Stays -1 until the list calls setThumb.
  int thumb = -1;
  int mouse = 0;
  bool recordButtons = true;
  bool closed = false;
  int key = 0;
  std::vector<std::string> menus;
  // popup returns this same answer for every menu.
  int menuAnswer = 0;
  std::vector<data::Warning> warnings;
  std::deque<Posted> posted;

  int items() const override { return rowsShown; }
  int selected() const override { return sel; }
  void showPage(const std::deque<BrowseRow>& rows, int current) override {
    page.clear();
    for (const auto& r : rows) page.push_back(r.columns.at(0));
    sel = current;
  }
  void setVScroll(bool on) override { scrollBar = on; }
  bool vscroll() const override { return scrollBar; }
  void setThumb(int p) override { thumb = p; }
  int mouseRow() const override { return mouse; }
  void setRecordButtons(bool e) override { recordButtons = e; }
  void postAccepted(ListButton b) override { posted.push_back({Ev::Accepted, b}); }
  void postNewSelection() override { posted.push_back({Ev::NewSelection}); }
  void postScrollTop() override { posted.push_back({Ev::ScrollTop}); }
  void postScrollBottom() override { posted.push_back({Ev::ScrollBottom}); }
  void postClose() override { posted.push_back({Ev::Close}); }
  void focusList() override {}
  void redisplay() override {}
  bool inAcceptAll() const override { return false; }
  int popup(std::string_view items) override {
    menus.emplace_back(items);
    return menuAnswer;
  }
  void waitCursor(bool) override {}
  int lastKey() const override { return key; }
  void clearLastKey() override { key = 0; }
  void warn(data::Warning kind, std::string_view) override { warnings.push_back(kind); }

  // Hands every posted event to the list, as its window's event loop would.
  void pump(BrowseList& list) {
    // closed is checked before each event, so events queued behind a Close stay queued. Events
    // that the handlers post are handled in this same call.
    while (!posted.empty() && !closed) {
      // Copied before pop_front, which would otherwise leave a dangling reference.
      const Posted p = posted.front();
      posted.pop_front();
      switch (p.ev) {
        case Ev::NewSelection: list.onNewSelection(); break;
        case Ev::Accepted: list.onButton(p.button); break;
        case Ev::ScrollTop: list.onScroll(Scroll::Top); break;
        case Ev::ScrollBottom: list.onScroll(Scroll::Bottom); break;
        case Ev::Close: closed = true; break;
      }
    }
  }
};

}  // namespace maintenance::testing
