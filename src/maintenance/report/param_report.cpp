/*
 * Prints the parameter mapping report for the laboratory in the MapLab buffer into preview pages,
 * under a progress window. Run first counts that laboratory's MapParam records. On each timer tick
 * it then prints up to 25 of them with their laboratory record and updates the percent done. Only
 * a run that reached the end and finished its pages is previewed, and it is printed only when the
 * thread response reads Completed after the preview. The response is left Completed or Cancelled
 * to match.
 */
#include "maintenance/report/param_report.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "data/thread_state.h"
#include "data/use_counters.h"
#include "data/warnings.h"
#include "maintenance/forms/form_call.h"
#include "platform/store/error.h"
#include "platform/store/view.h"
#include "platform/ui/api/def_builders.h"
#include "platform/ui/api/message.h"
#include "platform/ui/api/window.h"
#include "shell/preview_window.h"

namespace maintenance {

namespace {

using ui::EventKind;

constexpr int kBatch = 25;

ui::WindowDef progressWindowDef() {
  using namespace ui::defs;
  ui::WindowDef w = window("ProgressWindow", "Progress...");
  w.timer = 1;
  w.controls = {
      progress("?PROGRESS:THERMOMETER", 0, 100),
      textLine("?PROGRESS:USERSTRING", ""),
      textLine("?PROGRESS:PCTTEXT", "0% Completed"),
      button("?PROGRESS:CANCEL", "Cancel"),
  };
  return w;
}

class Run {
 public:
  // lab_ is copied once, so the view's filter keeps this laboratory even though batch later
  // rewrites the MapLab buffer.
  explicit Run(data::ThreadState& t)
      : t_(t), lab_(t.MapLab.rec.LAB), view_(t.MapParam, data::MapParam::MAPPARAMKEY, [this](const auto& r) {
          return text::compareBlankPaddedNoCase(r.LAB.raw(), lab_.raw()) == 0;
        }) {}

  // The view in key order from the laboratory on (its key ignores letter case) and the first
  // record; false when there is none. The laboratory's records are counted first, so the bar
  // shows the part of the work done.
  bool open() {
    if (!start()) return false;
    while (view_.next() == 0) ++toProcess_;
    // start() again puts the view back at the laboratory's first record, which readNext then
    // reads, making processed_ 1.
    return start() && readNext();
  }

  // Prints up to one batch; false when the records have ended.
  bool batch(report::Report& rep) {
    // Each pass prints the record already read, by open() or by the pass before, then reads the
    // next one, so the last record is printed before false returns.
    for (int i = 0; i < kBatch; ++i) {
      auto& lab = t_.MapLab;
      lab.rec.LAB = t_.MapParam.rec.LAB;
      // A record whose laboratory is not found prints with a cleared laboratory rather than
      // whatever the buffer held.
      if (lab.get(data::MapLab::MAPLABKEY) != 0) lab.clear();
      if (!rep.print(paramReportBands(t_.MapParam.rec, lab.rec))) {
        failed_ = true;
        ui::message("Rapporten kunne ikke lages:|" + rep.error(), "Advarsel", ui::Icon::Information);
        return false;
      }
      if (!readNext()) return false;
    }
    return true;
  }

  bool failed() const { return failed_; }
  int percent() const { return percent_; }
  bool percentChanged() {
    const bool c = percent_ != shown_;
    shown_ = percent_;
    return c;
  }

 private:
  bool start() {
    // Only LAB is set in an emptied buffer, so startAt begins with this laboratory and every other
    // field empty.
    t_.MapParam.rec = {};
    t_.MapParam.rec.LAB = lab_;
    const int rc = view_.startAt();
    if (rc != 0 && rc != store::Err::NoRecord) {
      data::ShowWarningText(data::Warning::ViewOpenError, "MapParam");
      return false;
    }
    return true;
  }
  bool readNext() {
    const int rc = view_.next();
    if (rc == store::Err::NoRecord) return false;
    if (rc != 0) {
      // The file read is MapParam; a report cut short is not a finished report.
      data::ShowWarningText(data::Warning::RecordRetrievalError, "MapParam");
      failed_ = true;
      return false;
    }
    ++processed_;
    // With 8 records counted and 3 read, 300 / 8 gives 37. max keeps the divisor at 1 when none
    // were counted, and min caps the value when more are read than were counted.
    percent_ = std::min(100, processed_ * 100 / std::max(1, toProcess_));
    return true;
  }

  data::ThreadState& t_;
  text::Str<4> lab_;
  store::View<data::MapParamRecord> view_;
  int toProcess_ = 0;
  int processed_ = 0;
  int percent_ = 0;
  int shown_ = 0;
  bool failed_ = false;
};

// The width of 3 pads the number: 7 gives "  7% Completed" and 100 gives "100% Completed".
std::string percentText(int percent) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%3d%% Completed", percent);
  return buf;
}

}  // namespace

void ParamReport() {
  data::ThreadState& t = data::thr();
  takeRequest();  // no request: the report always runs the same way
  const data::UsedFiles files{data::FileId::MapLab, data::FileId::MapParam};

  bool complete = false;
  std::unique_ptr<report::Report> rep;
  {
    Run run(t);
    ui::Window win(progressWindowDef());
    win.open();
    win.setTitle("Generating Report");
    win.setValue("?PROGRESS:USERSTRING", "");
    win.setValue("?PROGRESS:PCTTEXT", "0% Completed");
    t.MapParam.sendOption("QUICKSCAN=on");
    t.MapLab.sendOption("QUICKSCAN=on");
    while (auto ev = win.accept()) {
      if (ev.kind == EventKind::OpenWindow) {
        // No report is created, so complete stays false and the response ends Cancelled.
        if (!run.open()) {
          win.setTimer(0);
          win.post(EventKind::CloseWindow);
          continue;
        }
        // The pages go to page images for the preview, not to the printer.
        rep = std::make_unique<report::Report>(report::PageSetup{}, report::Target::Preview);
      } else if (ev.kind == EventKind::Timer && rep && !complete && !run.failed()) {
        if (!run.batch(*rep)) {
          // Running out of records without a failure completes the report; a print or read failure
          // does not.
          complete = !run.failed();
          win.setTimer(0);
          win.post(EventKind::CloseWindow);
        }
        if (run.percentChanged()) {
          win.setValue("?PROGRESS:THERMOMETER", std::to_string(run.percent()));
          win.setValue("?PROGRESS:PCTTEXT", percentText(run.percent()));
        }
      } else if (ev.kind == EventKind::Accepted && ev.control == win.id("?PROGRESS:CANCEL")) {
        win.setTimer(0);
        win.post(EventKind::CloseWindow);
      }
    }
    t.MapParam.sendOption("QUICKSCAN=off");
    t.MapLab.sendOption("QUICKSCAN=off");
    win.close();
  }
  if (complete && rep && !rep->finish()) {
    ui::message("Rapporten kunne ikke lages:|" + rep->error(), "Advarsel", ui::Icon::Information);
    complete = false;
  }
  if (complete) {
    shell::PreviewWindow(rep->pageFiles());
    if (t.ThreadResponse == data::Response::Completed) {
      const report::Result r = report::printReport(*rep, "Mapping " + t.MapLab.rec.LAB.str() + ".pdf");
      if (!r.ok && !r.cancelled) ui::message("Utskriften mislyktes:|" + r.error, "Advarsel", ui::Icon::Information);
    }
  }
  rep.reset();  // pages not printed are discarded
  t.ThreadResponse = complete ? data::Response::Completed : data::Response::Cancelled;
}

}  // namespace maintenance
