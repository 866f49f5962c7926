/*
 * Lends out database connections and opens new ones only up to a limit. acquire() reuses an idle
 * connection or reserves a slot and opens one, and the lease's destructor returns it through
 * give_back(), which wakes a waiter.
 */
#include "connection_pool.hpp"

namespace wendlass {

ConnectionPool::ConnectionPool(Opener opener, std::size_t max_connections)
    : opener_(std::move(opener)), max_connections_(max_connections < 1 ? 1 : max_connections) {}

ConnectionPool::Lease::Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection)
    : pool_(pool), connection_(std::move(connection)) {}

ConnectionPool::Lease::~Lease() {
  // A moved-from lease, or one whose opening failed, holds null and returns nothing.
  if (connection_) pool_.give_back(std::move(connection_));
}

ConnectionPool::Lease ConnectionPool::acquire(std::string& error) {
  {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [&] { return !idle_.empty() || open_count_ < max_connections_; });
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(connection));
    }
    // Counted before the lock is dropped, so two threads cannot both take the last slot.
    ++open_count_;
  }
  // Opening can take a while (network, TLS); it happens outside the lock.
  auto connection = opener_(error);
  if (!connection) {
    std::lock_guard lock(mutex_);
    --open_count_;
    returned_.notify_one();
  }
  return Lease(*this, std::move(connection));
}

void ConnectionPool::give_back(std::unique_ptr<SqlConnection> connection) {
  std::lock_guard lock(mutex_);
  if (connection->healthy()) idle_.push_back(std::move(connection));
  else --open_count_;
  returned_.notify_one();
}

} // namespace wendlass
