/*
 * Implements the steps that the delete and update cascades share: beginning and committing the
 * transaction with their warnings, walking an owner's records in key order, and removing or
 * rewriting one record. Each failure path saves the last error and shows a warning before it
 * reports failure, so callers only have to roll back and return.
 */
#include "data/cascade_walk.h"

#include "data/cascade.h"
#include "data/warnings.h"
#include "platform/text/str.h"

namespace data {

bool sameLink(std::string_view a, std::string_view b) { return text::compareBlankPaddedNoCase(a, b) == 0; }

namespace cascade {

namespace {
constexpr int kWaitSeconds = 2;

int failed(Warning kind, std::string_view label) {
  SaveLastError();
  ShowWarningText(kind, label);
  return 1;
}

// The file of `files` another station holds, found by trying each alone without a wait (the
// begin over all of them does not say which); `fallback` when none is held by now.
std::string_view heldFile(const std::vector<store::FileBase*>& files, std::string_view fallback) {
  for (store::FileBase* f : files) {
    store::Transaction probe;
    // A zero wait makes each probe fail at once on a held file instead of stalling the warning.
    if (probe.begin({f}, 0) == store::Err::Locked) return f->label();
  }
  return fallback;
}
}  // namespace

bool begin(store::Transaction& tx, std::vector<store::FileBase*> files, std::string_view what, std::string_view label) {
  if (tx.begin(files, kWaitSeconds) == 0) return true;
  // The error code is read before SaveLastError. Only a lock triggers the search through heldFile;
  // any other failure names the operation's own file.
  const bool locked = tx.error().code == store::Err::Locked;
  SaveLastError();
  ShowWarning(Warning::TransactionFramingError, what, locked ? heldFile(files, label) : label);
  return false;
}

bool commit(store::Transaction& tx, Warning kind, std::string_view label) {
  if (tx.commit() == 0) return true;
  failed(kind, label);
  return false;
}

int walkOwned(store::FileBase& file, store::KeyId key, const std::function<void()>& setOwner,
              const std::function<bool()>& owned, const std::function<int()>& step) {
  file.clear();
  setOwner();
  // setFrom positions at the owner's lowest key value and next reads the first record. The first
  // record that is not owned ends the walk successfully, because key order keeps an owner's
  // records together.
  int rc = file.setFrom(key);
  while (rc == 0) {
    rc = file.next();
    if (rc != 0) break;
    if (!owned()) return 0;
    if (step() != 0) return 1;
  }
  // Running off the end of the file is the normal end of the walk. Any other nonzero code, from
  // setFrom or from next, is a read failure.
  if (rc == store::Err::NoRecord) return 0;
  return failed(Warning::RecordRetrievalError, file.label());
}

int removeRecord(store::FileBase& file, Warning kind) { return file.remove() == 0 ? 0 : failed(kind, file.label()); }
int rewriteRecord(store::FileBase& file, Warning kind) { return file.put() == 0 ? 0 : failed(kind, file.label()); }

}  // namespace cascade
}  // namespace data
