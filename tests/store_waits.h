#pragma once
// The store's process-wide waits set for one test and put back when it ends, also when an
// assertion leaves the test early, so the next test in the program runs with the usual waits.
#include "platform/store/paths.h"

namespace l2stest {

class StoreWaits {
 public:
  // recoverMs < 0 leaves the read wait as it is.
  explicit StoreWaits(int defaultMs, int recoverMs = -1)
      : defaultMs_(store::defaultWaitMs()), recoverMs_(store::recoverWaitMs()) {
    store::setDefaultWaitMs(defaultMs);
    if (recoverMs >= 0) store::setRecoverWaitMs(recoverMs);
  }
  ~StoreWaits() {
    store::setDefaultWaitMs(defaultMs_);
    store::setRecoverWaitMs(recoverMs_);
  }
  StoreWaits(const StoreWaits&) = delete;
  StoreWaits& operator=(const StoreWaits&) = delete;

 private:
  int defaultMs_;
  int recoverMs_;
};

}  // namespace l2stest
