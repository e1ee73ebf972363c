/*
 * Finds out before Qt starts whether the windows can open, and turns Qt's own fatal no-platform
 * message into a short line with exit code 2. missingDisplay only reads the environment.
 * endOnMissingPlatform puts onQtMessage in front of the handler installed before it, which
 * `previous` keeps so that every other message is passed on.
 */
#include "display.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef LAB2SIV_WITH_QT
#include <QString>
#include <QtGlobal>
#endif

namespace app {

namespace {

constexpr const char* kHint = "; lab2siv --headless --script FILE runs without one\n";

// A variable set to an empty string counts as unset.
bool set(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

#ifdef LAB2SIV_WITH_QT
QtMessageHandler previous = nullptr;

void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg && message.contains(QLatin1String("platform plugin"))) {
    std::fprintf(stderr, "lab2siv: cannot open the windows: no display answers%s", kHint);
    std::fflush(stderr);
    // _Exit ends the process here, before Qt's fatal handling can abort it.
    std::_Exit(2);
  }
  if (previous != nullptr) previous(type, context, message);
}
#endif

}  // namespace

std::string missingDisplay(bool screenNamed) {
  if (screenNamed || set("QT_QPA_PLATFORM")) return "";
  if (set("DISPLAY") || set("WAYLAND_DISPLAY")) return "";
  return std::string("lab2siv: no display to open the windows on (DISPLAY and WAYLAND_DISPLAY are unset)") + kHint;
}

void endOnMissingPlatform() {
#ifdef LAB2SIV_WITH_QT
  previous = qInstallMessageHandler(onQtMessage);
#endif
}

}  // namespace app
