#pragma once
// Plays a script (format in docs/script-format.md) with the scripted user on either backend,
// and ends the run as a user leaves.
#include <istream>
#include <string>

#include "platform/ui/script/robot.h"
#include "platform/ui/script/transcript.h"

namespace ui::script {

// Exit code of a run that failed (a robot action failed, a box was left unanswered, the
// program hung). A run that ends normally gives 0, a halted program its halt code.
inline constexpr int kRunFailed = 2;

// The whole script file into `text`; false when it cannot be read. Read at once, so that no
// command the program starts meanwhile finds it open.
bool readScript(const std::string& path, std::string& text);
// Plays script lines (format in docs/script-format.md) with `robot` until one fails or the
// script ends; says in the transcript how many lines were left when the program ended first.
void playScript(Robot& robot, Transcript& transcript, std::istream& script);
// The script's end, as the user leaves: waits for a program that ended itself, else closes
// every window still open and waits until every procedure has ended (nothing after a failure).
void endScript(Robot& robot);
// A failed run (code kRunFailed) also says why on stderr, whichever way the transcript goes.
int reportFailure(const Transcript& transcript, int code);

}  // namespace ui::script
