// The catalogue of standard warnings: every kind's caption, text, icon, buttons and ending.
#include <gtest/gtest.h>

#include <string>

#include "data/warnings.h"
#include "platform/store/error.h"

namespace {

namespace B = ui::Button;
using ui::Icon;

// One row of the catalogue: the kind as an int cast to data::Warning, the two caller texts, and
// the box warningBox must produce. The buttons field is a bitmask of ui::Button values, and def is
// the button expected as default; in the kind 7 row it is 0, so that box expects no default
// button.
struct Case {
  int kind;
  const char* t1;
  const char* t2;
  int code;  // the error code UpdateOperationError tests
  const char* caption;
  const char* text;
  Icon icon;
  int buttons;
  int def;
  const char* end;
};

// Every row passes this same error text. The expected texts embed it verbatim, as in "Error:
// (Access Denied (5))", so changing it means rewriting each row that quotes it.
constexpr const char* kErr = "Access Denied (5)";
constexpr int kCode = store::Err::AccessDenied;  // the code behind kErr
constexpr const char* kEnd = ".  Press OK to end this application.";

// Kinds 15, 29, 31 and 34 repeat because the box depends on more than the kind. Kind 15 shows the
// "changed by another station" text for ChangedByOther and for None, and the error text for any
// other code. Kind 29 is case-sensitive: "Down   " gives the end-of-file box once its blanks are
// trimmed, while "down" gives the beginning. Kind 31 picks PUT for "Put" and DELETE for "PUT".
// Kind 34 shows t1 both lower-cased and as given, and "SLETT ÆRE" becomes "slett ære", so lowering
// reaches non-ASCII letters.
const Case kCases[] = {
    {1, "MapFile.tps", "", kCode, "Invalid File",
     "Error: (Access Denied (5)) accessing MapFile.tps.  Press OK to end this application.", Icon::Information, B::Ok,
     B::Ok, "Invalid File!"},
    {2, "MapFile.tps", "", kCode, "Invalid Key", "MapFile.tps key file is invalid.  Do you want to rebuild the key?",
     Icon::Exclamation, B::Yes | B::No, B::Yes, "Invalid Key!"},
    {3, "MapFile.tps", "", kCode, "Key Rebuild Error",
     "Error: (Access Denied (5)) repairing key for MapFile.tps.  Press OK to end this "
     "application.",
     Icon::Information, B::Ok, B::Ok, "Error Rebuilding Key!"},
    {4, "MapFile.tps", "", kCode, "File Creation Error",
     "Error: (Access Denied (5)) creating MapFile.tps.  Press OK to end this application.", Icon::Information, B::Ok,
     B::Ok, "File Creation Error!"},
    {5, "MapFile.tps", "", kCode, "File Creation Error",
     "Error: (Access Denied (5)) opening created file:MapFile.tps.  Press OK to end this "
     "application.",
     Icon::Information, B::Ok, B::Ok, "File Creation Error!"},
    {6, "LabBrowse", "", kCode, "Procedure not defined", "The Procedure LabBrowse has not been defined.",
     Icon::Information, B::Ok, B::Ok, ""},
    {7, "", "", kCode, "", "Unable to read keyed record.  Error: Access Denied (5).  Insert Aborted", Icon::Information,
     B::Ok, 0, ""},
    {8, "Dato", "10", kCode, "Range Error", "The value of Dato must be lower than 10.", Icon::Information, B::Ok, B::Ok,
     ""},
    {9, "Dato", "10", kCode, "Range Error", "The value of Dato must be higher than 10.", Icon::Information, B::Ok,
     B::Ok, ""},
    {10, "Dato", "1 and 9", kCode, "Range Error", "The value of Dato must be between 1 and 9.", Icon::Information,
     B::Ok, B::Ok, ""},
    {11, "Lab", "MapLab", kCode, "Field Contents Error", "The value for Lab must be found in the MapLab file.",
     Icon::Information, B::Ok, B::Ok, ""},
    {12, "MapLever", "", kCode, "Referential Integrity Update Error",
     "This record is referenced from the file MapLever.  Linking field(s) have been restricted "
     "from change and have been reset to original values.",
     Icon::Information, B::Ok, B::Ok, ""},
    {13, "MapLever", "", kCode, "Referential Integrity Delete Error",
     "This record is referenced from the file MapLever.  This record cannot be deleted while "
     "these references exist.",
     Icon::Information, B::Ok, B::Ok, ""},
    {14, "", "", kCode, "Record Insert Error",
     "An error was experienced during the update of record.  Error: Access Denied (5).", Icon::Information, B::Ok,
     B::Ok, ""},
    {15, "MapSted", "", store::Err::ChangedByOther, "Update Operation Error",
     "This record was changed by another station.", Icon::Information, B::Ok, B::Ok, ""},
    {15, "MapSted", "", store::Err::None, "Update Operation Error", "This record was changed by another station.",
     Icon::Information, B::Ok, B::Ok, ""},
    {15, "MapSted", "", kCode, "Update Operation Error",
     "An error (Access Denied (5)) was experienced when attempting to update a record from the "
     "file.  Probable Cause: MapSted.",
     Icon::Information, B::Ok, B::Ok, ""},
    {16, "", "", kCode, "Record Update Error",
     "An error was experienced changing this record.  Do you want to try to save again?", Icon::Information,
     B::Yes | B::No | B::Cancel, B::Cancel, ""},
    {17, "MapParam", "", kCode, "Delete Operation Error",
     "An error (Access Denied (5)) was experienced when attempting to delete a record from the "
     "file MapParam.",
     Icon::Information, B::Ok, B::Ok, ""},
    {18, "", "", kCode, "Record Update Error",
     "An error was experienced deleting this record.  Do you want to try to save again?", Icon::Information,
     B::Yes | B::No | B::Cancel, B::Cancel, ""},
    {19, "", "", kCode, "Invalid Request",
     "This procedure was called to insert a record, however inserts are not allowed for this "
     "procedure.  Press OK to return to the calling procedure",
     Icon::Information, B::Ok, B::Ok, ""},
    {20, "", "", kCode, "Invalid Request",
     "This procedure was called to change a record, however changes are not allowed for this "
     "procedure.  Press OK to return to the calling procedure",
     Icon::Information, B::Ok, B::Ok, ""},
    {21, "", "", kCode, "Invalid Request",
     "This procedure was called to delete a record, however deletions are not allowed for this "
     "procedure.  Press OK to return to the calling procedure",
     Icon::Information, B::Ok, B::Ok, ""},
    {22, "Anlegg.tps", "", kCode, "File Creation Not Allowed",
     "The File Anlegg.tpswas not found, and creation of the file is not allowed.  Press OK to "
     "end this application.",
     Icon::Information, B::Ok, B::Ok, "File Creation Error!"},
    {23, "", "", kCode, "Update Cancelled", "Are you sure you want to cancel?", Icon::Exclamation, B::Yes | B::No,
     B::No, ""},
    {24, "MAP:MAPLABKEY", "", kCode, "Duplicate Key Error",
     "Adding this record creates a duplicate entry for the key:MAP:MAPLABKEY", Icon::Information, B::Ok, B::Ok, ""},
    {25, "", "", kCode, "Auto Increment Error",
     "Attempts to automatically number this record have failed.  Error: Access Denied (5).", Icon::Information,
     B::Retry | B::Cancel, B::Cancel, ""},
    {26, "Import.Txt", "", kCode, "File Load Error", "Import.Txt File Load Error.  Error: Access Denied (5).",
     Icon::Information, B::Ok, B::Ok, ""},
    {27, "Import.Txt", "", kCode, "Cancel Request", "Are you certain you want to stop loading Import.Txt?",
     Icon::Exclamation, B::Ok | B::Cancel, B::Cancel, ""},
    {28, "Import.Txt", "", kCode, "File Load Error",
     "Import.Txt File Load Error.  The file you've requested contains no text.", Icon::Information, B::Ok, B::Ok, ""},
    {29, "Down   ", "", kCode, "End of File Error",
     "The end of the viewed file was encountered.  Do you want to start again from the "
     "beginning?",
     Icon::Exclamation, B::Yes | B::No, B::Yes, ""},
    {29, "down", "", kCode, "Beginning of File Error",
     "The beginning of the viewed file was encountered.  Do you want to start again from the end "
     "of the file?",
     Icon::Exclamation, B::Yes | B::No, B::Yes, ""},
    {30, "/data/MapFile.tps", "", kCode, "File Access Error",
     "File (/data/MapFile.tps) could not be opened.  Error: Access Denied (5).", Icon::Information, B::Ok, B::Ok, ""},
    {31, "Put", "MapLab", kCode, "Process PUT Error",
     "An error was experienced when making changes to the MapLab file.  Error: Access Denied (5)", Icon::Information,
     B::Ok, B::Ok, ""},
    {31, "PUT", "MapLab", kCode, "Process DELETE Error",
     "An error was experienced when deleting a record from the MapLab file.  Error: Access "
     "Denied (5)",
     Icon::Information, B::Ok, B::Ok, ""},
    {32, "", "", kCode, "Confirm Delete",
     "You've selected to delete the highlighted record.  Press OK to confirm deletion of this "
     "record.",
     Icon::Exclamation, B::Ok | B::Cancel, B::Cancel, ""},
    {33, "", "", kCode, "Update Cancelled", "Do you want to save the changes to this record?", Icon::Exclamation,
     B::Yes | B::No | B::Cancel, B::No, ""},
    {34, "Update", "MapSted", kCode, "Transaction Framing Error",
     "Error: (Access Denied (5)) attempting to frame the update transaction on MapSted.  Update "
     "transaction cancelled.",
     Icon::Information, B::Ok, B::Ok, ""},
    {34, "SLETT ÆRE", "MapSted", kCode, "Transaction Framing Error",
     "Error: (Access Denied (5)) attempting to frame the slett ære transaction on MapSted.  "
     "SLETT ÆRE transaction cancelled.",
     Icon::Information, B::Ok, B::Ok, ""},
    {35, "Datasett", "", kCode, "Record Retrieval Error",
     "Error: (Access Denied (5)) attempting to access a record from the Datasett file.  "
     "Returning to previous window.",
     Icon::Information, B::Ok, B::Ok, ""},
    {36, "", "", kCode, "View Open Error",
     "Error: (Access Denied (5)) attempting to open the current VIEW. Filter and Range Limits "
     "ignored.",
     Icon::Information, B::Ok, B::Ok, ""},
    {37, "", "", kCode, "Record Added", "This record has been added to the file. Do you want to add another record?",
     Icon::Exclamation, B::Yes | B::No, B::Yes, ""},
    {38, "", "", kCode, "Record Was Not Updated",
     "This record was changed by another station. Those changes will now be displayed. Use the "
     "Ditto Button or Ctrl+' to recall your changes.",
     Icon::Information, B::Ok, B::Ok, ""},
};

// Rows are checked in table order. The trace names kind and t1 because several kinds repeat.
// Because ASSERT_TRUE sits inside the loop, the first kind that returns false ends the test and
// leaves later rows unchecked.
TEST(WarningBox, EveryKindShowsItsBox) {
  for (const Case& c : kCases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " text1 '" + c.t1 + "'");
    // A new box for each row, so a field the call leaves unset cannot pass on a value left over
    // from the row before.
    data::WarningBox box;
    // The error text and code are separate arguments; kErr is the fixed text, and only c.code
    // varies, which is what lets the three kind 15 rows differ.
    ASSERT_TRUE(data::warningBox(data::Warning(c.kind), c.t1, c.t2, kErr, c.code, box));
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.icon, c.icon);
    EXPECT_EQ(box.buttons, c.buttons);
    EXPECT_EQ(box.defaultButton, c.def);
    EXPECT_EQ(box.endMessage, c.end);
  }
}

// Trailing blanks are stripped from t1, t2 and the error text before they are placed. For example,
// "Dato   " and "10  " give "lower than 10.", the same text as the kind 8 row. Likewise "x (1)  "
// loses its blanks, so the period appended after it sits directly against the ")".
TEST(WarningBox, CallerTextsLoseTrailingBlanks) {
  data::WarningBox box;
  ASSERT_TRUE(data::warningBox(data::Warning::ValueTooHigh, "Dato   ", "10  ", "x (1)  ", 1, box));
  EXPECT_EQ(box.text, "The value of Dato must be lower than 10.");
  ASSERT_TRUE(data::warningBox(data::Warning::FileAccessError, "f.tps ", "", "x (1)  ", 1, box));
  EXPECT_EQ(box.text, std::string("File (f.tps) could not be opened.  Error: x (1)."));
}

// Zero and 39 sit just outside the kinds the table covers, and -1 and 1000 are further out. Each
// returns false, and the box contents after a false return are not checked.
TEST(WarningBox, KindsOutsideTheCatalogueShowNothing) {
  data::WarningBox box;
  for (int kind : {0, -1, 39, 1000}) EXPECT_FALSE(data::warningBox(data::Warning(kind), "a", "b", kErr, kCode, box));
}

// The result has the form "<message> (<code>)". For AccessDenied and FileNotFound the message is
// the ErrorInfo text with trailing blanks removed, and the code is the store code. For Driver and
// DriverSpecific, the fourth field's message and the third field's number replace them. An empty
// message still keeps the space before the parenthesis.
TEST(WarningErrorText, FormsTheErrorAsTheWarningsPlaceIt) {
  struct {
    data::ErrorInfo e;
    const char* want;
  } const cases[] = {
      {{store::Err::AccessDenied, "Access Denied   ", 0, ""}, "Access Denied (5)"},
      {{store::Err::Driver, "Driver error", 19, "UNIQUE constraint failed  "}, "UNIQUE constraint failed (19)"},
      {{store::Err::DriverSpecific, "ignored", 7, "out of memory"}, "out of memory (7)"},
      {{store::Err::FileNotFound, "", 0, ""}, " (2)"},
  };
  // The expected strings hold no trailing blanks even where the input text or driver message had
  // them, so trimming happens before the code is appended.
  for (const auto& c : cases) EXPECT_EQ(data::warningErrorText(c.e), c.want);
}

// The cut is made after the code suffix is added. Here 148 x's plus " (46)" is 153 characters, and
// cutting at 150 leaves the x's followed by " (", with the rest of the suffix dropped.
TEST(WarningErrorText, CutsTheErrorAt150Characters) {
  const std::string longText(148, 'x');
  // The ErrorInfo is built positionally: the code 46, the text, a driver number of 0 and an empty
  // driver message.
  EXPECT_EQ(data::warningErrorText({46, longText, 0, ""}), longText + " (");
  // Characters, not bytes: a text of æ's is cut at the same place.
  std::string ae;
  // In UTF-8 each æ takes two bytes, so 160 of them are 320 bytes. A cut at 150 bytes would keep
  // only 75 letters.
  for (int i = 0; i < 160; ++i) ae += "æ";
  // The expected result is 150 æ's with no " (1)" at all, since the letters alone already exceed
  // the limit before the suffix starts.
  std::string want;
  for (int i = 0; i < 150; ++i) want += "æ";
  EXPECT_EQ(data::warningErrorText({1, ae, 0, ""}), want);
}

}  // namespace
