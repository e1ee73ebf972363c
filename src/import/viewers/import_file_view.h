#pragma once
// "Se på importfile": the laboratory's sample rows as the import would read them, one row per
// sample of a journal, with the supplier's and the place's names and the first ten analyses.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/api/window_def.h"

namespace import {

// Runs on the caller's thread (the import window's) and returns when the viewer closes. The
// thread's MapLab buffer holds the laboratory.
void ImportFileView();

ui::WindowDef importFileViewDef();

// The list's rows, held as their text only: the cells of every row lie one after another in
// blocks of a fixed size, so that the rows take about what their text takes and growing never
// copies what is held (a vector of strings per row took about five times its sample table).
class ImportRows {
 public:
  void add(const std::vector<std::string>& cells);
  std::size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  std::vector<std::string> row(std::size_t i) const;
  void clear();

 private:
  std::vector<std::string> blocks_;
  std::vector<std::uint64_t> starts_;  // per row: block << 32 | offset in the block
};

// The list's rows from the laboratory's tables, which the caller holds open: journals in
// requisitioner order, each with the samples the import takes for it (data::lab::ofJournalYear)
// in (journal, place) order. Each row holds the list's cells: journal, supplier, its name,
// material, place, its name, the two dates (dd.mm.yy) and ten analysis code and result pairs.
// `placeBySted`: place names by the sample's place code, else by its material. `onOtherJournal` is called each time a
// journal's sample walk stops at a row of another journal.
ImportRows readImportRows(bool placeBySted, const std::function<void()>& onOtherJournal);

}  // namespace import
