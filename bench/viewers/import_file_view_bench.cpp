// The import-file viewer's peak memory against the size of its sample table: a generated export
// of 1,000,000 sample rows (or N), the viewer opened in a process of its own (headless backend)
// until its list is filled, and the process's peak resident memory above what it held just
// before, as a ratio to the sample table's size. The viewer should stay within twice its table.
//
//   bench_import_file_view [N]     N sample rows, a multiple of 80
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "../import/generated_export.h"
#include "data/file_names.h"
#include "data/thread_state.h"
#include "data/use_counters.h"
#include "import/viewers/import_file_view.h"
#include "platform/ui/api/procedure.h"
#include "platform/ui/headless/session.h"
#include "shell/global_settings.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr const char* kTitle = "Se på importfile";
constexpr int kRowsPerJournalSet = benchexport::kSuppliers * benchexport::kSamplesPerJournal;  // 80

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
long statusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string want = std::string(key) + ":";
  while (std::getline(in, line))
    if (line.rfind(want, 0) == 0) return std::strtol(line.c_str() + want.size(), nullptr, 10);
  return -1;
}

struct Measure {
  long baseKb = -1;
  long peakKb = -1;
  double fillMs = -1;
  bool listed = false;
};

// In the child: the dataset, the viewer opened until idle with its list filled, and the peak.
Measure measure(const fs::path& root) {
  Measure m;
  const fs::path data = root / "data";
  fs::create_directories(data);
  data::setDataDirectory(data.string());
  data::SetFileNames();
  const data::FileId files[] = {data::FileId::MapLab, data::FileId::MapLever, data::FileId::MapParam,
                                data::FileId::MapSted};
  for (auto id : files) data::useFile(id);
  benchexport::setUpRegistry(root / "lab");
  for (auto id : files) data::dropFile(id);
  shell::editGlobals([&](shell::GlobalSettings& g) { g.IMPORTFILE = (root / "lab" / "RNX20.dbf").string(); });

  ui::headless::Session s;
  // The peak is counted from here: "5" resets the high-water mark to what is resident now.
  std::ofstream("/proc/self/clear_refs") << "5";
  m.baseKb = statusKb("VmRSS");
  const std::string lab = (root / "lab").string();
  const auto t0 = Clock::now();
  s.start([lab] {
    auto& t = data::thr();
    t.MapLab.rec.DATADIRLAB = lab;
    t.MapLab.rec.STEDKILDE = "Sted";
    import::ImportFileView();
  });
  s.robot().setTimeout(std::chrono::minutes(10));
  if (!s.robot().window(kTitle)) return m;
  m.fillMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  m.peakKb = statusKb("VmHWM");
  {
    std::lock_guard lock(s.backend().mutex());
    for (auto& [id, w] : s.backend().windows())
      if (w.title == kTitle)
        for (auto& [cid, c] : w.controls)
          if (c.def.equate == "?LIST1") m.listed = !c.rows.empty();
  }
  s.robot().press("?CANCELBUTTON");
  s.finish();
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  const int samples = argc > 1 ? std::atoi(argv[1]) : 1000000;
  if (samples < kRowsPerJournalSet || samples % kRowsPerJournalSet != 0) {
    std::fprintf(stderr, "usage: bench_import_file_view [N]  (N a multiple of %d)\n", kRowsPerJournalSet);
    return 2;
  }
  const fs::path root = fs::temp_directory_path() / ("l2s_file_view_bench_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "lab");
  benchexport::generateLab(root / "lab", samples / kRowsPerJournalSet);
  const auto tableBytes = fs::file_size(root / "lab" / "RNX20.dbf");
  // Settings and user files are opened by bare name: keep them in the scratch folder.
  fs::current_path(root);

  int channel[2];
  if (pipe(channel) != 0) return 1;
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const Measure m = measure(root);
    const bool written = write(channel[1], &m, sizeof m) == static_cast<ssize_t>(sizeof m);
    _exit(written ? 0 : 1);
  }
  close(channel[1]);
  Measure m;
  const bool got = read(channel[0], &m, sizeof m) == static_cast<ssize_t>(sizeof m);
  int status = 0;
  waitpid(child, &status, 0);
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(root);
  if (!got || m.peakKb < 0 || !m.listed) {
    std::fprintf(stderr, "the viewer did not show its list\n");
    return 1;
  }
  const double tableMb = static_cast<double>(tableBytes) / (1024.0 * 1024.0);
  const double peakMb = static_cast<double>(m.peakKb - m.baseKb) / 1024.0;
  std::printf("sample table: %d rows, %.1f MB; viewer filled in %.0f ms\n", samples, tableMb, m.fillMs);
  std::printf("viewer peak memory above its start: %.1f MB; ratio to the table %.2f (bound 2)\n", peakMb,
              peakMb / tableMb);
  return 0;
}
