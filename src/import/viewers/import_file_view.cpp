/*
 * Lists the samples of the laboratory's import file in a scrolling window. readImportRows walks
 * the journals and, for each, its samples. It looks up the requisitioner's name and a place text
 * for each sample and turns the sample into 28 text cells: 8 fixed ones, then 10 code/result
 * pairs. ImportRows packs those cells into large byte blocks and hands them back by index, so the
 * pager rebuilds only the rows it draws. ImportFileView opens the lab tables, reads every row,
 * closes the tables and then runs the window's event loop over the stored rows.
 */
#include "import/viewers/import_file_view.h"

#include <algorithm>
#include <new>

#include "data/default_texts.h"
#include "data/lab/lab_tables.h"
#include "data/thread_state.h"
#include "data/use_counters.h"
#include "platform/dbase/error.h"
#include "platform/text/picture.h"
#include "platform/ui/api/def_builders.h"
#include "platform/ui/api/dialogs.h"
#include "platform/ui/api/message.h"
#include "platform/ui/api/procedure.h"
#include "platform/ui/api/refresh.h"
#include "platform/ui/api/row_pager.h"
#include "platform/ui/api/window.h"
#include "shell/global_settings.h"

namespace import {

namespace {

using data::lab::LabKey;
using data::lab::labTables;
using ui::ColumnDef;
using ui::ControlDef;
using ui::ControlKind;
using K = ui::EventKind;

// Widths in dialog units, as the columns are drawn; a character is four.
ColumnDef col(int du, const char* heading, ui::Align align = ui::Align::Left, const char* group = "",
              bool fixed = false) {
  ColumnDef c;
  // Dialog units are rounded up to whole characters: 38 units gives (38+3)/4 = 10, and 36 gives 9.
  c.width = (du + 3) / 4;
  c.align = align;
  c.headingAlign = align;
  c.indent = 1;
  c.heading = heading;
  c.group = group;
  c.fixed = fixed;
  return c;
}

// The sample table's record buffer, which holds the row the last next() read.
const data::lab::R20Record& sample() { return labTables().RNX20.rec; }

// Gives 20 cells, each code followed by its result, in the order of the ten "Analyse n" column
// groups.
std::vector<std::string> pairsOf(const data::lab::R20Record& r) {
  const text::Str<4>* codes[] = {&r.AN11, &r.AN12, &r.AN13, &r.AN14, &r.AN15,
                                 &r.AN16, &r.AN17, &r.AN18, &r.AN19, &r.AN20};
  const text::Str<5>* results[] = {&r.SV11, &r.SV12, &r.SV13, &r.SV14, &r.SV15,
                                   &r.SV16, &r.SV17, &r.SV18, &r.SV19, &r.SV20};
  std::vector<std::string> out;
  for (int i = 0; i < 10; ++i) {
    out.push_back(codes[i]->str());
    out.push_back(results[i]->str());
  }
  return out;
}

// A block holds many rows; a row longer than a block gets a block of its own.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

// 10 is written as the single byte 0x0A. 300 (0x12C) is written as 0xFF followed by 0x2C 0x01 0x00
// 0x00, lowest byte first.
void putLength(std::string& to, std::size_t n) {
  // One byte below 255, else 255 and four bytes.
  if (n < 255) {
    to += static_cast<char>(n);
    return;
  }
  to += '\xFF';
  for (int i = 0; i < 4; ++i) to += static_cast<char>((n >> (8 * i)) & 0xFF);
}

// Reads back what putLength wrote and moves `at` past it, to the first byte of what follows.
std::size_t takeLength(const std::string& from, std::size_t& at) {
  const auto first = static_cast<unsigned char>(from[at++]);
  if (first < 255) return first;
  std::size_t n = 0;
  for (int i = 0; i < 4; ++i) n |= std::size_t{static_cast<unsigned char>(from[at++])} << (8 * i);
  return n;
}

}  // namespace

// A packed row is its cell count, then each cell's length and bytes. A new block starts whenever
// the row would go past the current block's reserved capacity. The `+=` below therefore never
// makes a block grow, and offsets already stored stay valid. Each start holds the block index in
// its high 32 bits and the offset in its low 32: row 3 at offset 500 of block 1 is (1<<32)|500.
void ImportRows::add(const std::vector<std::string>& cells) {
  std::string packed;
  putLength(packed, cells.size());
  for (const auto& c : cells) {
    putLength(packed, c.size());
    packed += c;
  }
  if (blocks_.empty() || blocks_.back().size() + packed.size() > blocks_.back().capacity()) {
    blocks_.emplace_back();
    blocks_.back().reserve(std::max(kBlockBytes, packed.size()));
  }
  std::string& block = blocks_.back();
  starts_.push_back((std::uint64_t{blocks_.size() - 1} << 32) | block.size());
  block += packed;
}

// Splits the start back into block and offset, then reads the count and each cell. Every call
// copies the cells out of the block.
std::vector<std::string> ImportRows::row(std::size_t i) const {
  const std::string& block = blocks_[static_cast<std::size_t>(starts_[i] >> 32)];
  std::size_t at = static_cast<std::size_t>(starts_[i] & 0xFFFFFFFFu);
  std::vector<std::string> cells(takeLength(block, at));
  for (auto& c : cells) {
    const std::size_t n = takeLength(block, at);
    c.assign(block, at, n);
    at += n;
  }
  return cells;
}

// Also gives the memory back, which the viewer needs after running out of it.
void ImportRows::clear() {
  blocks_.clear();
  blocks_.shrink_to_fit();
  starts_.clear();
  starts_.shrink_to_fit();
}

// A journal whose samples cannot be positioned is skipped. A failed first positioning returns no
// rows at all.
ImportRows readImportRows(bool placeBySted, const std::function<void()>& onOtherJournal) {
  auto& t = labTables();
  ImportRows rows;
  t.RNXJR.clear();
  if (!t.RNXJR.setStart(LabKey::I_RNXJR).ok()) return rows;
  while (t.RNXJR.next().ok()) {
    const auto journal = t.RNXJR.rec;
    t.RNX20.clear();
    t.RNX20.rec.JRNLNR = journal.JRNLNR;
    if (!t.RNX20.set(LabKey::I_RNX20).ok()) continue;
    while (t.RNX20.next().ok()) {
      const auto& s = sample();
      // The set starts at this journal's first sample. Reading past its last sample reaches
      // another journal's, which ends this journal's walk.
      if (!(s.JRNLNR == journal.JRNLNR)) {
        onOtherJournal();
        break;
      }
      if (!data::lab::ofJournalYear(s.PAAR, journal.PAAR)) continue;
      t.RNX51.clear();
      t.RNX51.rec.REKV = journal.REKV;
      // A requisitioner that is not found is cleared, so the name cell is blank rather than the
      // previous row's name.
      if (!t.RNX51.get(LabKey::KEY_RNX51).ok()) t.RNX51.clear();
      t.RNX60.clear();
      t.RNX60.rec.REKV = journal.REKV;
      // With "Sted" as the place source the text is looked up by place with KEY_RNX60; otherwise
      // it is looked up by material with I_RNX60.
      if (placeBySted)
        t.RNX60.rec.STED = s.STED;
      else
        t.RNX60.rec.MATERIALE = s.MATERIALE;
      if (!t.RNX60.get(placeBySted ? LabKey::KEY_RNX60 : LabKey::I_RNX60).ok()) t.RNX60.clear();
      // The order of these cells matches the list's first eight columns.
      std::vector<std::string> row{s.JRNLNR.str(),
                                   journal.REKV.str(),
                                   t.RNX51.rec.NAVN.str(),
                                   s.MATERIALE.str(),
                                   s.STED.str(),
                                   t.RNX60.rec.TEKST.str(),
                                   text::formatDate(journal.STARTDATO),
                                   text::formatDate(s.TATTDATO)};
      for (auto& cell : pairsOf(s)) row.push_back(std::move(cell));
      rows.add(row);
    }
  }
  return rows;
}

ui::WindowDef importFileViewDef() {
  ui::WindowDef w = ui::defs::childWindow("ImportFileView", "Se på importfile", "DOK.ICO", "Se på importfile");
  // Over the import window that calls it, not beside it where the frame has no room.
  w.x = 4;
  w.y = 4;
  w.width = 500;
  w.height = 220;
  ControlDef list{.kind = ControlKind::List, .equate = "?LIST1"};
  list.vscroll = true;
  list.hscroll = true;
  list.columns = {col(36, "Journalnr.", ui::Align::Left, "", true),
                  col(31, "Lever.", ui::Align::Left, "", true),
                  col(120, "Navn", ui::Align::Left, "", true),
                  col(38, "Materiale"),
                  col(21, "Sted"),
                  col(120, "Navn"),
                  col(33, "Startdato", ui::Align::Right),
                  col(35, "Tattdato", ui::Align::Right)};
  // Each group heads two columns, code and result, which matches the order of pairsOf.
  static const char* const kGroups[] = {"Analyse 1", "Analyse 2", "Analyse 3", "Analyse 4", "Analyse 5",
                                        "Analyse 6", "Analyse 7", "Analyse 8", "Analyse 9", "Analyse 10"};
  for (const char* g : kGroups) {
    list.columns.push_back(col(30, "Analyse", ui::Align::Right, g));
    list.columns.push_back(col(30, "Resultat", ui::Align::Right));
  }
  w.controls = {
      list,
      ControlDef{.kind = ControlKind::Text, .equate = "?LOC:MELDING_1", .picture = "@s40"},
      ControlDef{.kind = ControlKind::Button,
                 .equate = "?CANCELBUTTON",
                 .text = "Avbryt",
                 .tip = "Avslutt",
                 .icon = "CROSS.ICO"},
      ControlDef{.kind = ControlKind::Button,
                 .equate = "?HELP",
                 .text = "Hjelp",
                 .tip = "Hjelp for dette vinduet",
                 .icon = "HELP.ICO",
                 .action = ui::StdAction::Help},
  };
  return w;
}

void ImportFileView() {
  data::ThreadState& t = data::thr();
  data::takeThreadRequest();
  const data::UsedFiles files{data::FileId::Lab2Siv, data::FileId::MapLab, data::FileId::MapLever,
                              data::FileId::MapParam, data::FileId::MapSted};

  std::string melding;
  ImportRows rows;  // this opening's own rows
  ui::Window win(importFileViewDef());
  win.bind("?LOC:MELDING_1", melding);
  // The pager asks for rows only as it draws them. The lambda holds `rows` by reference, so the
  // rows assigned after reading are the ones shown.
  ui::RowPager pager(win, "?LIST1", [&rows](std::size_t i) { return ui::ListRow{rows.row(i), false}; });
  win.open();

  data::lab::LabTablesHolder holder;
  bool memoryRanOut = false;
  // Any result other than 1 counts as a failed open.
  if (data::lab::OpenLabTables(holder, t.MapLab.rec.DATADIRLAB.str(), shell::globals().IMPORTFILE.str()) != 1) {
    ui::message(data::kLabTablesOpenFailed);
  } else {
    melding = "Leser prøver";
    win.display();
    ui::WaitCursor wait;
    try {
      // At the first sample that belongs to another journal, the "Leser prøver" text is cleared
      // and the window redrawn. Later calls find it empty and redraw nothing.
      rows = readImportRows(t.MapLab.rec.STEDKILDE.str() == "Sted", [&] {
        if (melding.empty()) return;
        melding.clear();
        win.display();
      });
    } catch (const std::bad_alloc&) {
      rows.clear();
      memoryRanOut = true;
    }
  }
  // The name is read before the tables close, for the message below.
  const std::string sampleTable = data::lab::labTables().RNX20.diskName();
  data::lab::CloseLabTables(holder);
  // The sample table cannot be listed for want of memory: told as its open errors are.
  if (memoryRanOut) {
    ui::message("Kan ikke åpne: " + sampleTable + "|" +
                    dbase::makeError(dbase::Code::OutOfMemory, "the list of samples does not fit in memory").text,
                "Advarsel", ui::Icon::Information, ui::Button::Ok);
    ui::message(data::kLabTablesOpenFailed);
  }
  // After a failed open or a lack of memory the count is 0 and the list stays empty.
  pager.reset(rows.size());
  win.display();

  const auto show = [&pager] { pager.show(); };
  const ui::RefreshHandlers refreshing{.open = [&win] { win.select("?LIST1"); }, .gainFocus = show, .refresh = show};
  while (auto ev = win.accept()) {
    if (pager.handle(ev) || ui::handleRefresh(ev, refreshing)) continue;
    switch (ev.kind) {
      case K::Accepted:
        if (win.equate(ev.control) == "?CANCELBUTTON") win.post(K::CloseWindow);
        break;
      default: break;
    }
  }
  win.close();
  // Set on every way the window closes.
  t.ThreadResponse = data::Response::Cancelled;
}

}  // namespace import
