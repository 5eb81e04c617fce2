#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace zarn::league {

// Database connections a thread takes one at a time. One that failed is
// not given back, only dropped: the next request makes a new one, so a
// database that restarted is met again without a restart of the server.
template <typename Connection> class ConnectionPool {
public:
  explicit ConnectionPool(std::function<std::unique_ptr<Connection>()> make)
      : make_(std::move(make)) {}

  std::unique_ptr<Connection> acquire() {
    {
      std::lock_guard lock(mutex_);
      if (!idle_.empty()) {
        auto c = std::move(idle_.back());
        idle_.pop_back();
        return c;
      }
    }
    return make_();
  }

  void release(std::unique_ptr<Connection> c) {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(c));
  }

  // Drops every idle connection: after a restart of the database they are
  // all dead, and each would fail one request.
  void clear() {
    std::vector<std::unique_ptr<Connection>> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(idle_);
  }

  // Runs `work` in a transaction begun, committed and rolled back with the
  // connection's fixed statements; an error rolls back and goes on up.
  template <typename Work, typename Down>
  static void transaction(Connection& c, const char* begin, Work work) {
    c.exec(begin);
    try {
      work();
      c.exec("COMMIT");
    } catch (...) {
      try {
        c.exec("ROLLBACK");
      } catch (const Down&) {
      }
      throw;
    }
  }

private:
  std::function<std::unique_ptr<Connection>()> make_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

} // namespace zarn::league
