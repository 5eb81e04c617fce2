#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zarn::league {

// How often one key may submit: a bucket of `burst` submissions that fills
// again at `perMinute`. Kept in memory, per server: the table itself holds
// no such state, so servers behind one proxy each limit on their own.
class RateLimit {
public:
  using Clock = std::chrono::steady_clock;

  RateLimit(double perMinute, double burst) : perMinute_(perMinute), burst_(burst) {}

  // Takes one submission for `key`: 0 when allowed, else the seconds to wait.
  int take(const std::string& key, Clock::time_point now = Clock::now());

private:
  struct Bucket {
    double tokens = 0;
    Clock::time_point at;
  };
  // The map is bounded: past this many keys, the ones whose buckets are full
  // again are forgotten (they would be allowed anyway), then all.
  static constexpr std::size_t MaxKeys = 100'000;

  double perMinute_;
  double burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

} // namespace zarn::league
