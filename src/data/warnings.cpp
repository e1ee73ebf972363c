/*
 * Builds and shows the program's standard warning boxes. A kind number picks a wording from a
 * table; three kinds switch to a second wording by error code or first text. Placeholders are
 * filled with the caller's trimmed texts and an error text, and the box is shown through
 * ui::message. The error comes from the thread's saved error when one was saved, else from the
 * store's last error, and showing a box consumes the saved one. A wording with an end message ends
 * the program after its box; Invalid Key goes on only when the user presses Yes.
 */
#include "data/warnings.h"

#include <iterator>
#include <string>

#include "platform/store/error.h"
#include "platform/store/transaction.h"
#include "platform/text/codepage.h"
#include "platform/text/str.h"
#include "platform/ui/api/dialogs.h"

namespace data {
namespace {

namespace B = ui::Button;
constexpr auto kInfo = ui::Icon::Information;
constexpr auto kExcl = ui::Icon::Exclamation;
// The limit counts characters (code points), not bytes, so multi-byte letters are never split.
constexpr std::size_t kErrorWidth = 150;

// The saved error belongs to the thread that saved it: an operation saves and shows its warning on
// its own thread, and a warning on another thread in between must not take it.
thread_local ErrorInfo tSaved;

// Removes trailing spaces only; leading spaces and other whitespace are kept.
std::string trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

// The first n characters (code points) of UTF-8 text.
std::string firstChars(std::string_view utf8, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t chars = 0; i < utf8.size(); ++i) {
    // Only lead bytes (not 10xxxxxx continuation bytes) are counted, and the loop stops on the
    // lead byte of character n+1. For "æb" with n=1 it stops at offset 2 and returns "æ". Shorter
    // text is returned whole.
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && chars++ == n) break;
  }
  return std::string(utf8.substr(0, i));
}

std::string lower(std::string_view utf8) {
  // Working in cp1252 makes each letter one byte. A–Z and 0xC0–0xDE, except 0xD7, move up 0x20;
  // 0x8A, 0x8C and 0x8E move up 0x10; 0x9F becomes 0xFF. Every other byte is kept as it is.
  std::string cp = text::toCp1252(utf8);
  for (char& ch : cp) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
      ch = static_cast<char>(c + 0x20);
    } else if (c == 0x8A || c == 0x8C || c == 0x8E) {
      ch = static_cast<char>(c + 0x10);
    } else if (c == 0x9F) {
      ch = static_cast<char>(0xFF);
    }
  }
  return text::fromCp1252(cp);
}

// The end-of-program box ("Halt", stop icon), then the program ends with exit code 0.
[[noreturn]] void endProgram(const std::string& message) { ui::halt(message, 0); }

}  // namespace

std::string warningErrorText(const ErrorInfo& e) {
  // Driver errors show the driver's own text and code instead of the store's. A non-driver error
  // with text "Not found  " and code 2 gives "Not found (2)".
  const bool driver = e.code == store::Err::Driver || e.code == store::Err::DriverSpecific;
  const std::string out = driver ? trimmed(e.driverText) + " (" + std::to_string(e.driverCode) + ")"
                                 : trimmed(e.text) + " (" + std::to_string(e.code) + ")";
  return firstChars(out, kErrorWidth);
}

namespace {

// One wording of a kind. In `text`, {1} and {2} stand for the caller's texts, {l1} for the first
// in lower case, {e} for the error text.
struct Wording {
  const char* caption;
  const char* text;
  ui::Icon icon;
  // A bit set of ui::Button values. defaultButton names one of them, or is 0 for no default.
  int buttons;
  int defaultButton;
  // When non-empty, ShowWarning ends the program after the box, using this as the halt text. The
  // empty default lets it return the pressed button.
  const char* endMessage = "";
};

// Filled in wherever a wording has {end}.
constexpr const char* kEndApp = ".  Press OK to end this application.";

// Kinds 1..38 in order; the second wordings of kinds 15, 29 and 31 follow in kAlternates.
const Wording kWordings[] = {
    {"Invalid File", "Error: ({e}) accessing {1}{end}", kInfo, B::Ok, B::Ok, "Invalid File!"},
    {"Invalid Key", "{1} key file is invalid.  Do you want to rebuild the key?", kExcl, B::Yes | B::No, B::Yes,
     "Invalid Key!"},
    {"Key Rebuild Error", "Error: ({e}) repairing key for {1}{end}", kInfo, B::Ok, B::Ok, "Error Rebuilding Key!"},
    {"File Creation Error", "Error: ({e}) creating {1}{end}", kInfo, B::Ok, B::Ok, "File Creation Error!"},
    {"File Creation Error", "Error: ({e}) opening created file:{1}{end}", kInfo, B::Ok, B::Ok, "File Creation Error!"},
    {"Procedure not defined", "The Procedure {1} has not been defined.", kInfo, B::Ok, B::Ok},
    {"", "Unable to read keyed record.  Error: {e}.  Insert Aborted", kInfo, B::Ok, 0},
    {"Range Error", "The value of {1} must be lower than {2}.", kInfo, B::Ok, B::Ok},
    {"Range Error", "The value of {1} must be higher than {2}.", kInfo, B::Ok, B::Ok},
    {"Range Error", "The value of {1} must be between {2}.", kInfo, B::Ok, B::Ok},
    {"Field Contents Error", "The value for {1} must be found in the {2} file.", kInfo, B::Ok, B::Ok},
    {"Referential Integrity Update Error",
     "This record is referenced from the file {1}.  Linking field(s) have been restricted from change "
     "and have been reset to original values.",
     kInfo, B::Ok, B::Ok},
    {"Referential Integrity Delete Error",
     "This record is referenced from the file {1}.  This record cannot be deleted while these "
     "references exist.",
     kInfo, B::Ok, B::Ok},
    {"Record Insert Error", "An error was experienced during the update of record.  Error: {e}.", kInfo, B::Ok, B::Ok},
    {"Update Operation Error",
     "An error ({e}) was experienced when attempting to update a record from the file.  Probable "
     "Cause: {1}.",
     kInfo, B::Ok, B::Ok},
    {"Record Update Error", "An error was experienced changing this record.  Do you want to try to save again?", kInfo,
     B::Yes | B::No | B::Cancel, B::Cancel},
    {"Delete Operation Error", "An error ({e}) was experienced when attempting to delete a record from the file {1}.",
     kInfo, B::Ok, B::Ok},
    {"Record Update Error", "An error was experienced deleting this record.  Do you want to try to save again?", kInfo,
     B::Yes | B::No | B::Cancel, B::Cancel},
    {"Invalid Request",
     "This procedure was called to insert a record, however inserts are not allowed for this "
     "procedure.  Press OK to return to the calling procedure",
     kInfo, B::Ok, B::Ok},
    {"Invalid Request",
     "This procedure was called to change a record, however changes are not allowed for this "
     "procedure.  Press OK to return to the calling procedure",
     kInfo, B::Ok, B::Ok},
    {"Invalid Request",
     "This procedure was called to delete a record, however deletions are not allowed for this "
     "procedure.  Press OK to return to the calling procedure",
     kInfo, B::Ok, B::Ok},
    {"File Creation Not Allowed",
     "The File {1}was not found, and creation of the file is not allowed.  Press OK to end this "
     "application.",
     kInfo, B::Ok, B::Ok, "File Creation Error!"},
    {"Update Cancelled", "Are you sure you want to cancel?", kExcl, B::Yes | B::No, B::No},
    {"Duplicate Key Error", "Adding this record creates a duplicate entry for the key:{1}", kInfo, B::Ok, B::Ok},
    {"Auto Increment Error", "Attempts to automatically number this record have failed.  Error: {e}.", kInfo,
     B::Retry | B::Cancel, B::Cancel},
    {"File Load Error", "{1} File Load Error.  Error: {e}.", kInfo, B::Ok, B::Ok},
    {"Cancel Request", "Are you certain you want to stop loading {1}?", kExcl, B::Ok | B::Cancel, B::Cancel},
    {"File Load Error", "{1} File Load Error.  The file you've requested contains no text.", kInfo, B::Ok, B::Ok},
    {"Beginning of File Error",
     "The beginning of the viewed file was encountered.  Do you want to start again from the end of "
     "the file?",
     kExcl, B::Yes | B::No, B::Yes},
    {"File Access Error", "File ({1}) could not be opened.  Error: {e}.", kInfo, B::Ok, B::Ok},
    {"Process DELETE Error", "An error was experienced when deleting a record from the {2} file.  Error: {e}", kInfo,
     B::Ok, B::Ok},
    {"Confirm Delete",
     "You've selected to delete the highlighted record.  Press OK to confirm deletion of this record.", kExcl,
     B::Ok | B::Cancel, B::Cancel},
    {"Update Cancelled", "Do you want to save the changes to this record?", kExcl, B::Yes | B::No | B::Cancel, B::No},
    {"Transaction Framing Error",
     "Error: ({e}) attempting to frame the {l1} transaction on {2}.  {1} transaction cancelled.", kInfo, B::Ok, B::Ok},
    {"Record Retrieval Error",
     "Error: ({e}) attempting to access a record from the {1} file.  Returning to previous window.", kInfo, B::Ok,
     B::Ok},
    {"View Open Error", "Error: ({e}) attempting to open the current VIEW. Filter and Range Limits ignored.", kInfo,
     B::Ok, B::Ok},
    {"Record Added", "This record has been added to the file. Do you want to add another record?", kExcl,
     B::Yes | B::No, B::Yes},
    {"Record Was Not Updated",
     "This record was changed by another station. Those changes will now be displayed. Use the Ditto "
     "Button or Ctrl+' to recall your changes.",
     kInfo, B::Ok, B::Ok},
};
// kWordings is indexed by kind − 1, so the table must hold exactly one entry per kind, in kind
// order.
static_assert(std::size(kWordings) == kLastWarningKind);

// Kind 15 uses this wording when the code is None or ChangedByOther. It has no placeholders, so
// the caller's text and the error are not shown.
const Wording kChangedByAnother{"Update Operation Error", "This record was changed by another station.", kInfo, B::Ok,
                                B::Ok};
// Kind 29 uses this wording when the first text is "Down"; any other text keeps the
// beginning-of-file wording.
const Wording kEndOfFile{"End of File Error",
                         "The end of the viewed file was encountered.  Do you want to start again from "
                         "the beginning?",
                         kExcl, B::Yes | B::No, B::Yes};
// Kind 31 uses this wording when the first text is "Put"; otherwise it keeps the DELETE wording.
const Wording kPutError{"Process PUT Error",
                        "An error was experienced when making changes to the {2} file.  Error: {e}", kInfo, B::Ok,
                        B::Ok};

// Kinds 15, 29 and 31 have a second wording, chosen by the error code or the first text.
const Wording& wordingOf(Warning kind, std::string_view t1, int code) {
  // t1 arrives already trimmed, so "Down  " matches. The comparisons are exact and case-sensitive.
  if (kind == Warning::UpdateOperationError && (code == store::Err::None || code == store::Err::ChangedByOther))
    return kChangedByAnother;
  if (kind == Warning::EndOfViewedFile && t1 == "Down") return kEndOfFile;
  if (kind == Warning::ProcessError && t1 == "Put") return kPutError;
  // Safe to index here because warningBox has already rejected kinds outside 1..kLastWarningKind.
  return kWordings[static_cast<int>(kind) - 1];
}

std::string expand(std::string_view pattern, const std::string& t1, const std::string& t2, const std::string& e) {
  std::string out;
  // Substituted texts are appended and never rescanned, so braces inside a caller's text stay
  // literal. A '{' that starts no known mark is copied as it is.
  for (std::size_t i = 0; i < pattern.size();) {
    const auto take = [&](std::string_view mark, const std::string& with) {
      if (pattern.substr(i, mark.size()) != mark) return false;
      out += with;
      i += mark.size();
      return true;
    };
    if (pattern[i] == '{' &&
        (take("{1}", t1) || take("{2}", t2) || take("{e}", e) || take("{l1}", lower(t1)) || take("{end}", kEndApp)))
      continue;
    out += pattern[i++];
  }
  return out;
}

}  // namespace

bool warningBox(Warning kind, std::string_view text1, std::string_view text2, std::string_view error, int code,
                WarningBox& out) {
  // An unknown kind returns false and leaves `out` untouched.
  if (static_cast<int>(kind) < 1 || static_cast<int>(kind) > kLastWarningKind) return false;
  const std::string t1 = trimmed(text1);
  const Wording& w = wordingOf(kind, t1, code);
  // All three texts lose their trailing blanks before substitution.
  out = WarningBox{w.caption,   expand(w.text, t1, trimmed(text2), trimmed(error)), w.icon, w.buttons, w.defaultButton,
                   w.endMessage};
  return true;
}

int ShowWarning(Warning kind, std::string_view text1, std::string_view text2) {
  // A saved error wins only when its code is non-zero. It is cleared before anything else, even
  // for an unknown kind, so the next warning falls back to the store's current error.
  const ErrorInfo err = tSaved.code != 0 ? tSaved : currentError();
  tSaved = ErrorInfo{};
  WarningBox box;
  if (!warningBox(kind, text1, text2, warningErrorText(err), err.code, box)) return 0;
  const int pressed = ui::message(box.text, box.caption, box.icon, box.buttons, box.defaultButton);
  // Invalid Key returns 2 on Yes. Any other button ends the program with its "Invalid Key!" end
  // message.
  if (kind == Warning::InvalidKey) {
    if (pressed == ui::Button::Yes) return 2;
    endProgram(box.endMessage);
  }
  // For the other kinds with an end message, the program ends whichever button was pressed;
  // otherwise the pressed button is returned.
  if (!box.endMessage.empty()) endProgram(box.endMessage);
  return pressed;
}

int ShowWarningText(Warning kind, std::string_view text1) { return ShowWarning(kind, text1, {}); }

int ShowWarningKind(Warning kind) { return ShowWarning(kind, {}, {}); }

ErrorInfo currentError() {
  const store::Error& e = store::lastError();
  // A snapshot copied out of the store's last error, so later store calls do not change it.
  return {e.code, e.text, e.driverCode, e.driverText};
}

void SaveLastError() {
  // The error is captured before the rollback, so the saved error is the one that led here and not
  // one the rollback might leave.
  tSaved = currentError();
  store::rollbackCurrentTransaction();
}

// Reads the thread's saved error without clearing it, unlike ShowWarning.
ErrorInfo savedError() { return tSaved; }

}  // namespace data
