// A bounded pool of database connections shared by the request threads.
// A lease hands one connection to one thread; broken ones are replaced.
#pragma once

#include "sql_connection.hpp"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace wendlass {

class ConnectionPool {
public:
  using Opener = std::function<std::unique_ptr<SqlConnection>(std::string& error)>;

  ConnectionPool(Opener opener, std::size_t max_connections);

  class Lease {
  public:
    Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection);
    ~Lease();
    Lease(Lease&&) = default;
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Lease& operator=(Lease&&) = delete;

    explicit operator bool() const { return connection_ != nullptr; }
    SqlConnection* operator->() const { return connection_.get(); }

  private:
    ConnectionPool& pool_;
    std::unique_ptr<SqlConnection> connection_;
  };

  // Waits for a free connection; an empty lease when none can be opened.
  Lease acquire(std::string& error);

private:
  void give_back(std::unique_ptr<SqlConnection> connection);

  Opener opener_;
  std::size_t max_connections_;
  std::size_t open_count_ = 0;
  std::vector<std::unique_ptr<SqlConnection>> idle_;
  std::mutex mutex_;
  std::condition_variable returned_;
};

} // namespace wendlass
