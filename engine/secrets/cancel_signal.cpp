/*
 * Passes a cancel request between threads: whichever of cancel() and set_handler() comes second
 * runs the handler, at most once per installed handler.
 */
#include "engine/secrets/credential_store.h"

namespace engine {

bool CancelSignal::cancelled() const {
  std::lock_guard lock(mutex_);
  return cancelled_;
}

void CancelSignal::cancel() {
  std::lock_guard lock(mutex_);
  if (cancelled_) return;
  cancelled_ = true;
  // Runs with mutex_ held, so another thread replacing the handler waits until it returns.
  if (handler_) handler_();
}

void CancelSignal::set_handler(std::function<void()> handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
  if (cancelled_ && handler_) handler_();
}

}  // namespace engine
