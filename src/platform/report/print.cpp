// Printed output: the default printer, or a PDF file the user names.
#include <fcntl.h>
#include <unistd.h>

#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPdfWriter>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/report/paint.h"
#include "platform/report/painter_thread.h"
#include "platform/report/report.h"
#include "platform/ui/api/dialogs.h"
#include "platform/ui/api/line_printer.h"

namespace report {

namespace {

QPageSize pageSize(const PageSetup& setup) {
  return QPageSize(setup.paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4);
}

// Compares only the last four bytes, ignoring ASCII letter case, so "Rapport.PDF" counts as a PDF
// name; a path shorter than four bytes never does.
bool endsWithPdf(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
  return tail == ".pdf";
}

// Paints every page on an open painter of a paged device.
template <class Device>
void paintAll(Device& dev, QPainter& p, const std::vector<Page>& pages, const PageSetup& setup, double dpm) {
  // The first page is painted on the page the painter began on; each later one first asks the
  // device for a new page, so N pages take N-1 newPage calls. `dpm` is device dots per millimetre.
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (i > 0) dev.newPage();
    detail::paintPage(p, pages[i], setup, dpm);
  }
}

// The Result's ok and cancelled are both false, so callers treat it as an error and show `text`.
Result failed(std::string text) { return {false, false, std::move(text)}; }

// Creates the temporary file beside `finalPath` under a name nobody can plant beforehand:
// random, created exclusively and never through a link, with the permissions the umask leaves.
// Its descriptor, or -1.
int createPartFile(const std::string& finalPath, std::string& part) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  // The upper bound leaves out the array's terminating null: 36 letters and digits make sizeof 37,
  // so the picks run from 0 to 35.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string tag;
    for (int i = 0; i < 12; ++i) tag += kChars[pick(random)];
    part = finalPath + "." + tag + ".part";
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // Only a name that already exists is tried again with a new tag; any other failure returns -1
    // at once, with errno left by open. After 100 taken names it gives up.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

std::string defaultPrinter() {
  // Tests and scripted runs may forbid real paper.
  if (const char* none = std::getenv("LAB2SIV_NO_PRINTER"); none && *none) return {};
  std::string name;
  // The printer query runs through onPainter, on the painting thread; the name is empty when there
  // is no default printer.
  detail::onPainter([&] { name = QPrinterInfo::defaultPrinter().printerName().toStdString(); });
  return name;
}

bool chooseDestination(Destination& out, std::string_view suggestedPdfName) {
  // Reset first, so no printer, path or copy count left from an earlier choice survives.
  out = {};
  const ui::PrinterChoice chosen = ui::printerChoice();
  out.copies = std::max(1, chosen.copies);
  // An output file picked in the printer choice wins over any printer; ".pdf" is added when
  // missing, e.g. "rapport" becomes "rapport.pdf".
  if (!chosen.outputFile.empty()) {
    out.pdfPath = endsWithPdf(chosen.outputFile) ? chosen.outputFile : chosen.outputFile + ".pdf";
    return true;
  }
  if (canPaint()) {
    const char* none = std::getenv("LAB2SIV_NO_PRINTER");
    const bool paperAllowed = !(none && *none);
    // With LAB2SIV_NO_PRINTER set, the chosen printer is passed over and defaultPrinter() also
    // gives "", so the code falls through to the file dialog.
    out.printer = paperAllowed && !chosen.printer.empty() ? chosen.printer : defaultPrinter();
  }
  if (!out.printer.empty()) return true;
  std::string path(suggestedPdfName);
  // A closed dialog returns false, which printReport and printLines report as cancelled.
  if (!ui::fileDialog("Skriv ut til PDF-fil", path, "PDF-filer (*.pdf)|*.pdf", true)) return false;
  if (!endsWithPdf(path)) path += ".pdf";
  out.pdfPath = path;
  return true;
}

namespace {

// On the painting thread.
Result paintTo(const std::vector<Page>& pages, const PageSetup& setup, const Destination& to) {
  const QPageLayout::Orientation orient = setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  if (!to.printer.empty()) {
    // Full page, so the only margins are the ones the page setup paints. At 1200 dpi, for example,
    // dpm is 1200 / 25.4, about 47.2 dots per mm.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(QString::fromStdString(to.printer));
    printer.setFullPage(true);
    printer.setPageSize(pageSize(setup));
    printer.setPageOrientation(orient);
    printer.setCopyCount(std::max(1, to.copies));
    QPainter p;
    if (!printer.isValid() || !p.begin(&printer)) return failed("Kan ikke skrive ut på " + to.printer);
    paintAll(printer, p, pages, setup, printer.resolution() / 25.4);
    if (!p.end()) return failed("Utskriften på " + to.printer + " mislyktes");
    return {};
  }
  // Written beside the final name and moved into place when whole.
  std::string part;
  // The PDF goes to the part file and is renamed to the chosen name only when whole, so a failed
  // write leaves no partial file there and an existing one stays until then.
  const int fd = createPartFile(to.pdfPath, part);
  if (fd < 0) return failed("Kan ikke skrive fila " + to.pdfPath);
  auto discard = [&] {
    std::error_code ec;
    std::filesystem::remove(part, ec);
    return failed("Kan ikke skrive fila " + to.pdfPath);
  };
  {
    QFile file;
    // AutoCloseHandle gives the descriptor to QFile; when open fails the descriptor is still this
    // code's to close.
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
      ::close(fd);
      return discard();
    }
    {
      // At 600 dpi the painting scale is 600 / 25.4, about 23.6 dots per mm. The writer's scope
      // ends before the file is flushed and checked.
      QPdfWriter pdf(&file);
      pdf.setCreator(QStringLiteral("Lab2Siv"));
      pdf.setResolution(600);
      pdf.setPageLayout(QPageLayout(pageSize(setup), orient, QMarginsF(0, 0, 0, 0)));
      QPainter p;
      if (!p.begin(&pdf)) return discard();
      paintAll(pdf, p, pages, setup, pdf.resolution() / 25.4);
      if (!p.end()) return discard();
    }
    if (!file.flush() || file.error() != QFileDevice::NoError) return discard();
    file.close();
  }
  std::error_code ec;
  std::filesystem::rename(part, to.pdfPath, ec);
  if (ec) return discard();
  return {};
}

}  // namespace

Result printPages(const std::vector<Page>& pages, const PageSetup& setup, const Destination& to) {
  // No pages is success with nothing printed, decided before asking whether painting is possible.
  if (pages.empty()) return {};
  if (!canPaint()) return failed("Utskrift er ikke tilgjengelig: programmet har ingen tegneflate");
  Result r;
  detail::onPainter([&] { r = paintTo(pages, setup, to); });
  return r;
}

Result printReport(const Report& report, std::string_view suggestedPdfName) {
  if (report.pageCount() == 0) return {};
  Destination to;
  // A declined choice returns cancelled rather than an error.
  if (!chooseDestination(to, suggestedPdfName)) return {false, true, {}};
  return printPages(report.pages(), report.setup(), to);
}

void installLinePrinter(std::string suggestedPdfName) {
  ui::setLinePrinter(
      [name = std::move(suggestedPdfName)](const std::vector<std::string>& lines, std::string_view, int points) {
        // The callback's second argument is ignored; success and cancel both return "", anything
        // else the error text.
        const Result r = printLines(lines, name, points);
        return r.ok || r.cancelled ? std::string() : r.error;
      });
}

Result printLines(const std::vector<std::string>& lines, std::string_view suggestedPdfName, double points) {
  if (lines.empty()) return {};
  if (!canPaint()) return failed("Utskrift er ikke tilgjengelig: programmet har ingen tegneflate");
  // Landscape with narrow margins, so that a log line of 150 characters fits at 9 points; a
  // longer one wraps inside its band.
  const PageSetup setup{Paper::A4, true, 5};
  Item probe{.points = points, .fixedPitch = true};
  double em = 0.6;
  detail::onPainter([&] {
    QFont f(QStringLiteral("Monospace"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPixelSize(1000);  // the advance as a share of the em, independent of any screen
    em = QFontMetricsF(f).horizontalAdvance(QLatin1Char('M')) / 1000.0;
  });
  const double mmPerPoint = 25.4 / 72.0;
  const double charMm = em * points * mmPerPoint;
  const double lineMm = points * 1.25 * mmPerPoint;
  const auto perRow =
      std::max<std::size_t>(1, static_cast<std::size_t>(detail::contentWidth(setup) / std::max(charMm, 0.1)));

  Report r(setup, Target::Print);
  for (const std::string& raw : lines) {
    std::string line = raw;
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    const QString text = QString::fromUtf8(line);
    Bands b;
    b.detail.height = lineMm;
    // An empty line still gets one item, so it keeps one line's height.
    if (text.isEmpty()) b.detail.items.push_back(probe);
    // The split counts UTF-16 units: 320 of them with perRow 150 give items at y 0, lineMm and
    // 2·lineMm, and a band of 3·lineMm.
    for (qsizetype at = 0; at < text.size(); at += static_cast<qsizetype>(perRow)) {
      Item it = probe;
      it.y = b.detail.items.size() * lineMm;
      it.text = text.mid(at, static_cast<qsizetype>(perRow)).toStdString();
      b.detail.items.push_back(std::move(it));
    }
    b.detail.height = lineMm * static_cast<double>(b.detail.items.size());
    r.print(b);
  }
  // The report is laid out fully before the destination is asked, so its pages are ready when
  // printPages paints them.
  r.finish();
  Destination to;
  if (!chooseDestination(to, suggestedPdfName)) return {false, true, {}};
  return printPages(r.pages(), setup, to);
}

}  // namespace report
