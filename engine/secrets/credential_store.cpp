// The store's bookkeeping: calls queue up for one worker thread; the game's
// thread collects the answers in poll() and gives up on a call when its time
// runs out. The worker shares only `Mailbox` with the store, so a worker stuck
// in the backend can outlive the store that started it.
#include "engine/secrets/credential_store.h"

#include <string.h>  // explicit_bzero

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <thread>
#include <vector>

#include "engine/secrets/secret_service.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

enum class Operation { Store, Lookup, Clear };

// clear() alone would leave the characters in the buffer, and a plain memset before it could be
// optimised away.
void wipe(std::string& text) {
  if (!text.empty()) explicit_bzero(text.data(), text.size());
  text.clear();
}

struct Call {
  std::uint64_t id = 0;
  Operation operation = Operation::Lookup;
  CredentialKey key;
  std::string secret;  // the secret to store; wiped once used
  std::shared_ptr<CancelSignal> cancel;
};

struct Answer {
  std::uint64_t id = 0;
  // Starts as a failure, so a call that is cancelled early or throws needs no status of its own.
  CredentialStatus status = CredentialStatus::Unavailable;
  std::string secret;
};

// `mutex` guards the queue, the answers and `closed`, which goes from false to true once and never
// back.
struct Mailbox {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Call> calls;
  std::vector<Answer> answers;
  bool closed = false;
};

Answer run_call(CredentialBackend& backend, Call& call) {
  Answer answer;
  answer.id = call.id;
  // An exception escaping a thread would end the process, so backend failures become an answer
  // instead.
  try {
    if (call.cancel->cancelled()) return answer;  // given up before it began
    switch (call.operation) {
      case Operation::Store:
        answer.status = backend.store(call.key, call.secret, *call.cancel);
        break;
      case Operation::Lookup:
        answer.status = backend.lookup(call.key, answer.secret, *call.cancel);
        break;
      case Operation::Clear:
        answer.status = backend.clear(call.key, *call.cancel);
        break;
    }
  } catch (...) {
    answer.status = CredentialStatus::Unavailable;
  }
  // A backend may have written part of a secret before failing; only an Ok answer carries one out.
  if (answer.status != CredentialStatus::Ok) wipe(answer.secret);
  wipe(call.secret);
  return answer;
}

// Both pointers are taken by value: the thread is detached, and its own shares keep mailbox and
// backend alive after the store is gone.
void worker_loop(std::shared_ptr<Mailbox> mailbox, std::shared_ptr<CredentialBackend> backend) {
  for (;;) {
    Call call;
    {
      std::unique_lock lock(mailbox->mutex);
      mailbox->wake.wait(lock, [&] { return mailbox->closed || !mailbox->calls.empty(); });
      // Closing wins over calls still queued, which are wiped below without being run.
      if (mailbox->closed) break;
      call = std::move(mailbox->calls.front());
      mailbox->calls.pop_front();
    }
    // Runs without the lock, so a slow backend doesn't hold up submit() or poll().
    Answer answer = run_call(*backend, call);
    std::lock_guard lock(mailbox->mutex);
    // The store went away during the call, so nobody will collect this answer.
    if (mailbox->closed) {
      wipe(answer.secret);
      break;
    }
    try {
      mailbox->answers.push_back(std::move(answer));
    } catch (...) {
      // Lost answer: the store times it out as Unavailable.
    }
  }
  std::lock_guard lock(mailbox->mutex);
  for (Call& call : mailbox->calls) wipe(call.secret);
}

// Registry behind poll_all(). It has no lock, so stores must be created, polled and destroyed on
// one thread.
std::vector<CredentialStore::Impl*>& live_stores() {
  static std::vector<CredentialStore::Impl*> stores;
  return stores;
}

}  // namespace

// The worker shares the mailbox, the cancel signals and the backend; the other fields belong to
// the polling thread and need no lock.
struct CredentialStore::Impl {
  struct Waiting {
    std::uint64_t id;
    Clock::time_point deadline;
    std::shared_ptr<CancelSignal> cancel;
    Done done;
    LookupDone lookup_done;
  };

  CredentialStoreOptions options;
  std::shared_ptr<Mailbox> mailbox = std::make_shared<Mailbox>();
  // Lives apart from the Impl so that poll(), holding its own share, can tell after a callback
  // whether the store still exists.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  bool worker_started = false;
  std::uint64_t next_id = 1;
  std::vector<Waiting> waiting;  // in call order
  std::vector<Answer> inbox;     // reused between polls
  // Answers decided on this thread (no worker could run the call).
  std::vector<std::uint64_t> refused;

  ~Impl() {
    *alive = false;
    // Cancelling lets a backend that is blocked in a call return, after which the worker finds the
    // mailbox closed. Calls still waiting are dropped without a callback.
    for (Waiting& w : waiting) w.cancel->cancel();
    std::lock_guard lock(mailbox->mutex);
    mailbox->closed = true;
    mailbox->wake.notify_all();
  }

  // The thread starts with the first call. After a failure worker_started stays false, so the next
  // call tries again.
  bool start_worker() {
    if (worker_started) return true;
    if (!options.backend) return false;
    try {
      std::thread(worker_loop, mailbox, options.backend).detach();
      worker_started = true;
    } catch (...) {
      return false;
    }
    return true;
  }

  void submit(Operation operation, const CredentialKey& key, const std::string& secret, Done done,
              LookupDone lookup_done) {
    const std::uint64_t id = next_id++;
    // Negative limits count as zero. With a limit of 5 s, a call made at second 10 is given up by
    // the first poll at or after second 15.
    const auto limit = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(std::max(options.time_limit_seconds, 0.0)));
    auto cancel = std::make_shared<CancelSignal>();
    // Recorded before anything can answer, so each result finds its entry. If queuing the call
    // throws later, this entry still times out as Unavailable.
    waiting.push_back(Waiting{id, Clock::now() + limit, cancel, std::move(done), std::move(lookup_done)});
    if (!start_worker()) {
      // Left for the next poll() to report, so callbacks never run inside the call that submitted
      // them.
      refused.push_back(id);
      return;
    }
    Call call{id, operation, key, secret, cancel};
    std::lock_guard lock(mailbox->mutex);
    mailbox->calls.push_back(std::move(call));
    mailbox->wake.notify_one();
  }

  void poll() {
    if (waiting.empty()) return;
    {
      std::lock_guard lock(mailbox->mutex);
      // Swapping keeps the lock short and gives the worker an already used buffer to refill.
      inbox.swap(mailbox->answers);
    }
    for (std::uint64_t id : refused) inbox.push_back(Answer{id, CredentialStatus::Unavailable, {}});
    refused.clear();
    const Clock::time_point now = Clock::now();
    // Settle everything first, then call back: a callback may make new calls
    // or destroy this store.
    std::vector<std::pair<Waiting, Answer>> settled;
    for (Answer& answer : inbox) {
      auto it = std::find_if(waiting.begin(), waiting.end(), [&](const Waiting& w) { return w.id == answer.id; });
      if (it == waiting.end()) {
        wipe(answer.secret);  // its time ran out earlier; the caller already heard
        continue;
      }
      settled.emplace_back(std::move(*it), std::move(answer));
      waiting.erase(it);
    }
    inbox.clear();
    // Deadlines are checked after answers are matched, so an answer that has arrived wins even
    // when this poll comes late.
    for (auto it = waiting.begin(); it != waiting.end();) {
      if (now < it->deadline) {
        ++it;
        continue;
      }
      it->cancel->cancel();  // lets the backend stop waiting too
      Answer gave_up{it->id, CredentialStatus::Unavailable, {}};
      settled.emplace_back(std::move(*it), std::move(gave_up));
      it = waiting.erase(it);
    }
    // Answers were gathered before timeouts, so call order is restored by id: if call 3 was
    // answered and call 2 timed out, 2 is reported first.
    std::sort(settled.begin(), settled.end(), [](const auto& a, const auto& b) { return a.first.id < b.first.id; });
    std::shared_ptr<bool> still_alive = alive;
    for (auto& [w, answer] : settled) {
      // An earlier callback destroyed the store. From here only locals may be touched, and the
      // remaining callbacks are skipped.
      if (!*still_alive) {
        wipe(answer.secret);
        continue;
      }
      if (w.lookup_done) w.lookup_done(answer.status, answer.secret);
      if (w.done) w.done(answer.status);
      // Wiped as soon as the callbacks return, so one that needs the secret later must keep its
      // own copy.
      wipe(answer.secret);
    }
  }
};

CredentialStore::CredentialStore(CredentialStoreOptions options) {
  try {
    impl_ = std::make_unique<Impl>();
    impl_->options = std::move(options);
    if (!impl_->options.backend) impl_->options.backend = make_secret_service_backend();
    live_stores().push_back(impl_.get());
  } catch (...) {
    // Without an Impl the store is inert: calls return without a callback and busy() is false.
    impl_.reset();
  }
}

CredentialStore::~CredentialStore() {
  // Taken off the list before impl_ is destroyed, or poll_all() would follow a dangling pointer.
  if (impl_) std::erase(live_stores(), impl_.get());
}

void CredentialStore::store(const CredentialKey& key, const std::string& secret, Done done) {
  if (!impl_) return;
  try {
    impl_->submit(Operation::Store, key, secret, std::move(done), {});
  } catch (...) {
  }
}

void CredentialStore::lookup(const CredentialKey& key, LookupDone done) {
  if (!impl_) return;
  try {
    impl_->submit(Operation::Lookup, key, {}, {}, std::move(done));
  } catch (...) {
  }
}

void CredentialStore::clear(const CredentialKey& key, Done done) {
  if (!impl_) return;
  try {
    impl_->submit(Operation::Clear, key, {}, std::move(done), {});
  } catch (...) {
  }
}

// Stays true until poll() settles the call, even if the worker has already answered.
bool CredentialStore::busy() const { return impl_ && !impl_->waiting.empty(); }

void CredentialStore::poll() {
  if (!impl_) return;
  try {
    impl_->poll();
  } catch (...) {
  }
}

void CredentialStore::poll_all() {
  std::vector<Impl*>& stores = live_stores();
  // Goes by index and rereads the size because callbacks may create or destroy stores. If a
  // removal shifts a store into a slot already passed, it waits for the next round.
  for (std::size_t i = 0; i < stores.size(); ++i) {
    try {
      stores[i]->poll();
    } catch (...) {
    }
  }
}

bool CredentialStore::likely_available() {
  return secrets::secret_service_compiled_in() && secrets::session_bus_configured();
}

}  // namespace engine
