/*
 * Keeps one token bucket per key behind a single mutex, and refills a bucket only when its key
 * asks again or a full map is swept, so no timer runs.
 */
#include "league/RateLimit.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace zarn::league {

int RateLimit::take(const std::string& key, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  const auto refill = [&](Bucket& b) {
    const double minutes = std::chrono::duration<double, std::ratio<60>>(now - b.at).count();
    b.tokens = std::min(burst_, b.tokens + std::max(0.0, minutes) * perMinute_);
    b.at = now;
  };
  if (buckets_.size() >= MaxKeys && !buckets_.contains(key)) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
      refill(it->second);
      it = it->second.tokens >= burst_ ? buckets_.erase(it) : std::next(it);
    }
    if (buckets_.size() >= MaxKeys) {
      buckets_.clear();
    }
  }
  auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
  Bucket& bucket = it->second;
  if (!fresh) {
    refill(bucket);
  }
  if (bucket.tokens >= 1.0) {
    bucket.tokens -= 1.0;
    return 0;
  }
  // With 0.25 tokens left at 6 a minute, 0.75 / 6 * 60 gives 7.5, answered as 8 seconds. The floor
  // of 1 keeps a refusal apart from 0.
  const double seconds = (1.0 - bucket.tokens) / perMinute_ * 60.0;
  return std::max(1, static_cast<int>(std::ceil(seconds)));
}

} // namespace zarn::league
