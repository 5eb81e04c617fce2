#include "league/LeagueServer.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "league/Hashes.h"
#include "league/Proof.h"
#include "league/RateLimit.h"
#include "program/DailyRules.h"
#include "program/Recording.h"

namespace zarn::league {

namespace {

using Clock = std::chrono::steady_clock;
using json = nlohmann::json;

// How many requests one connection may carry before it is closed.
constexpr int RequestsPerConnection = 100;
// The pending connections the kernel holds while every worker is busy.
constexpr int ListenBacklog = 1024;
// The most a request may send: a recording and room for its headers.
constexpr std::size_t MaxRequestBytes = MaxRecordingBytes + 64 * 1024;
// How long, and for how many bytes, a refused body is read and dropped.
constexpr std::chrono::milliseconds LingerTime{2000};
constexpr std::size_t LingerBytes = 2 * MaxRecordingBytes;
// A table page: this many entries unless asked for fewer.
constexpr std::int64_t DefaultPage = 100;
constexpr std::int64_t LargestPage = 1000;
constexpr std::int64_t LargestOffset = 1'000'000'000;
// What a refused connection is told before it is closed.
constexpr char Busy[] = "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\n"
                        "Retry-After: 1\r\nConnection: close\r\nContent-Length: 57\r\n\r\n"
                        "{\"error\":\"busy\",\"message\":\"too many connections at once\"}";

// Set for the connection a worker serves when its answer leaves the rest of
// the request unread: the connection closes after it.
thread_local bool closeAfterAnswer = false;
// Set while the accepting thread itself refuses a connection.
thread_local bool refusingConnection = false;

// A connection's socket, read and written against two clocks: each read or
// write waits at most `step`, and the whole request at most until its
// deadline, so a client that trickles its bytes cannot hold a worker.
class DeadlineStream : public httplib::Stream {
public:
  DeadlineStream(int sock, std::chrono::milliseconds step) : sock_(sock), step_(step) {}

  void startRequest(Clock::time_point deadline) {
    deadline_ = deadline;
    given_ = 0;
  }
  // The request ran out of time or of bytes: the connection ends after it.
  bool expired() const { return expired_ || exhausted_; }

  // Waits up to `idle` for the next request's first byte.
  bool waitForRequest(std::chrono::milliseconds idle, const std::atomic<bool>& running) {
    if (offset_ < size_) {
      return true;
    }
    const Clock::time_point until = Clock::now() + idle;
    while (running.load()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
      if (left.count() <= 0) {
        return false;
      }
      // In slices, so that a stopping server is not kept waiting.
      const int slice = static_cast<int>(std::min<long long>(left.count(), 200));
      pollfd p{sock_, POLLIN, 0};
      const int rc = ::poll(&p, 1, slice);
      if (rc > 0) {
        return true;
      }
      if (rc < 0 && errno != EINTR) {
        return false;
      }
    }
    return false;
  }

  bool is_readable() const override { return offset_ < size_ || wait(POLLIN); }
  bool is_writable() const override { return wait(POLLOUT); }

  ssize_t read(char* ptr, size_t size) override {
    // The library bounds each header line but not their number: a request
    // is given no more than a recording and its headers.
    if (given_ >= MaxRequestBytes) {
      exhausted_ = true;
      return -1;
    }
    size = std::min(size, MaxRequestBytes - given_);
    const ssize_t n = readSome(ptr, size);
    if (n > 0) {
      given_ += static_cast<size_t>(n);
    }
    return n;
  }

  ssize_t readSome(char* ptr, size_t size) {
    if (offset_ < size_) {
      const size_t n = std::min(size, size_ - offset_);
      std::memcpy(ptr, buffer_ + offset_, n);
      offset_ += n;
      return static_cast<ssize_t>(n);
    }
    if (!wait(POLLIN)) {
      return -1;
    }
    if (size >= sizeof buffer_) {
      return ::recv(sock_, ptr, size, 0);
    }
    const ssize_t got = ::recv(sock_, buffer_, sizeof buffer_, 0);
    if (got <= 0) {
      return got;
    }
    size_ = static_cast<size_t>(got);
    offset_ = 0;
    return readSome(ptr, size);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!wait(POLLOUT)) {
      return -1;
    }
    return ::send(sock_, ptr, size, MSG_NOSIGNAL);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    address(::getpeername, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    address(::getsockname, ip, port);
  }
  socket_t socket() const override { return sock_; }

private:
  bool wait(short events) const {
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
      if (left.count() <= 0) {
        expired_ = true;
        return false;
      }
      const int timeout = static_cast<int>(std::min(left, step_).count());
      pollfd p{sock_, events, 0};
      const int rc = ::poll(&p, 1, timeout);
      if (rc > 0) {
        return (p.revents & (events | POLLHUP | POLLERR)) != 0;
      }
      if (rc == 0) {
        return false;
      }
      if (errno != EINTR) {
        return false;
      }
    }
  }

  template <typename Call> void address(Call call, std::string& ip, int& port) const {
    sockaddr_storage addr{};
    socklen_t length = sizeof addr;
    ip.clear();
    port = 0;
    if (call(sock_, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
      return;
    }
    char host[NI_MAXHOST];
    char service[NI_MAXSERV];
    if (::getnameinfo(reinterpret_cast<sockaddr*>(&addr), length, host, sizeof host, service,
                      sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
      ip = host;
      std::from_chars(service, service + std::strlen(service), port);
    }
  }

  int sock_;
  std::chrono::milliseconds step_;
  Clock::time_point deadline_ = Clock::now();
  mutable bool expired_ = false;
  char buffer_[4096];
  size_t offset_ = 0;
  size_t size_ = 0;
  size_t given_ = 0; // bytes of the present request
  bool exhausted_ = false;
};

// The workers: a fixed number of threads and a bounded queue. A connection
// that finds the queue full is refused at once, on the accepting thread.
class Workers : public httplib::TaskQueue {
public:
  Workers(int threads, int waiting) : waiting_(static_cast<std::size_t>(waiting)) {
    for (int i = 0; i < threads; ++i) {
      threads_.emplace_back([this] { work(); });
    }
  }

  void enqueue(std::function<void()> fn) override {
    {
      std::unique_lock lock(mutex_);
      if (jobs_.size() < waiting_) {
        jobs_.push_back(std::move(fn));
        ready_.notify_one();
        return;
      }
    }
    refusingConnection = true;
    fn();
    refusingConnection = false;
  }

  void shutdown() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    ready_.notify_all();
    for (auto& t : threads_) {
      t.join();
    }
  }

private:
  void work() {
    for (;;) {
      std::function<void()> fn;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) {
          return;
        }
        fn = std::move(jobs_.front());
        jobs_.pop_front();
      }
      fn();
    }
  }

  std::size_t waiting_;
  std::vector<std::thread> threads_;
  std::deque<std::function<void()>> jobs_;
  std::mutex mutex_;
  std::condition_variable ready_;
  bool stopping_ = false;
};

// Proofs take a processor each: this many at once, a few more waiting.
// A slot that frees is handed to the submission that has waited longest,
// and only that one is woken.
class ProofGate {
public:
  ProofGate(int atOnce, int waiting)
      : atOnce_(atOnce), waiting_(static_cast<std::size_t>(waiting)) {}

  bool enter(std::chrono::milliseconds patience) {
    std::unique_lock lock(mutex_);
    if (busy_ < atOnce_ && queue_.empty()) {
      ++busy_;
      return true;
    }
    if (queue_.size() >= waiting_) {
      return false;
    }
    Waiter waiter;
    queue_.push_back(&waiter);
    if (waiter.turn.wait_for(lock, patience, [&waiter] { return waiter.granted; })) {
      return true;
    }
    queue_.erase(std::find(queue_.begin(), queue_.end(), &waiter));
    return false;
  }

  void leave() {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) {
      --busy_;
      return;
    }
    // The slot passes on as it is: busy_ stays.
    Waiter* next = queue_.front();
    queue_.pop_front();
    next->granted = true;
    next->turn.notify_one();
  }

private:
  struct Waiter {
    std::condition_variable turn;
    bool granted = false;
  };

  int atOnce_;
  std::size_t waiting_;
  int busy_ = 0;
  std::deque<Waiter*> queue_;
  std::mutex mutex_;
};

void answer(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void refuse(httplib::Response& res, int status, std::string_view code, std::string_view message) {
  answer(res, status, json{{"error", code}, {"message", message}});
}

int statusOf(Verdict verdict) {
  switch (verdict) {
  case Verdict::NotRecording:
    return 400;
  case Verdict::TooLarge:
    return 413;
  default:
    return 422;
  }
}

// A client's text as a log line may hold it: printable ASCII only, cut short.
std::string loggable(std::string_view text) {
  constexpr std::size_t Longest = 120;
  std::string out;
  for (const char ch : text.substr(0, Longest)) {
    out += ch > 0x20 && ch < 0x7F ? ch : '?';
  }
  return text.size() > Longest ? out + "..." : out;
}

bool startsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// A number of a query string, within [0, largest]; `fallback` when absent.
std::optional<std::int64_t> queryNumber(const httplib::Request& req, const char* name,
                                        std::int64_t fallback, std::int64_t largest) {
  if (!req.has_param(name)) {
    return fallback;
  }
  const std::string text = req.get_param_value(name);
  std::int64_t value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || ptr != text.data() + text.size() || value < 0 || value > largest) {
    return std::nullopt;
  }
  return value;
}

} // namespace

class LeagueServer::Impl : public httplib::Server {
public:
  Impl(Store& store, ServerOptions options)
      : store_(store), o_(std::move(options)), rate_(o_.submissionsPerMinute, o_.submissionBurst),
        proofs_(o_.proofsAtOnce, o_.proofsWaiting) {
    if (!o_.clock) {
      o_.clock = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
      };
    }
    new_task_queue = [this] { return new Workers(o_.connections, o_.waitingConnections); };
    // Only a recording's bytes are read, and only after the headers have
    // said who sends what (see beforeBody).
    set_payload_max_length(MaxRecordingBytes);
    // What the answers' Keep-Alive header tells; the connection loop keeps to it.
    set_keep_alive_max_count(RequestsPerConnection);
    set_keep_alive_timeout(
        std::max<time_t>(1, std::chrono::duration_cast<std::chrono::seconds>(o_.idleTime).count()));
    set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
      return beforeBody(req, res);
    });
    Post(R"(/v1/daily/([^/]+)/games)",
         [this](const httplib::Request& req, httplib::Response& res) { submit(req, res); });
    Get(R"(/v1/daily/([^/]+))",
        [this](const httplib::Request& req, httplib::Response& res) { table(req, res); });
    Get(R"(/v1/games/([^/]+))",
        [this](const httplib::Request& req, httplib::Response& res) { game(req, res); });
    Get("/v1/health", [this](const httplib::Request&, httplib::Response& res) { health(res); });
    set_error_handler(HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
      if (!res.body.empty()) {
        return HandlerResponse::Unhandled;
      }
      refuse(res, res.status, res.status == 404 ? "not-found" : "bad-request",
             res.status == 404 ? "no such resource" : "the request is not understood");
      return HandlerResponse::Handled;
    }));
    set_exception_handler(
        [this](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
          log("fault in " + loggable(req.method) + " " + loggable(req.path));
          refuse(res, 500, "internal", "the server failed");
        });
    set_logger([this](const httplib::Request& req, const httplib::Response& res) {
      log(loggable(req.method) + " " + loggable(req.path) + " " + std::to_string(res.status) + " " +
          req.remote_addr);
    });
  }

  int bindPort() {
    int port = o_.port;
    if (port == 0) {
      port = bind_to_any_port(o_.host);
    } else if (!bind_to_port(o_.host, port)) {
      port = -1;
    }
    if (port > 0) {
      // The library's own backlog is a handful; 64 clients at once need more.
      ::listen(svr_sock_, ListenBacklog);
    }
    return port;
  }

  std::atomic<bool> running{true};

private:
  void log(const std::string& line) {
    if (o_.log) {
      o_.log(line);
    }
  }

  bool process_and_close_socket(socket_t sock) override {
    if (refusingConnection) {
      [[maybe_unused]] const ssize_t sent =
          ::send(sock, Busy, sizeof Busy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
      ::shutdown(sock, SHUT_RDWR);
      ::close(sock);
      return false;
    }
    // An answer goes out in two writes (head, body): without this the second
    // waits for the client's delayed acknowledgement.
    const int on = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    DeadlineStream stream(sock, o_.requestTime);
    for (int n = 0; n < RequestsPerConnection && running.load(); ++n) {
      if (!stream.waitForRequest(o_.idleTime, running)) {
        break;
      }
      stream.startRequest(Clock::now() + o_.requestTime);
      closeAfterAnswer = false;
      bool closed = false;
      const bool ok = process_request(stream, n + 1 == RequestsPerConnection, closed, nullptr);
      if (closeAfterAnswer) {
        lingerOn(sock);
      }
      if (!ok || closed || closeAfterAnswer || stream.expired()) {
        break;
      }
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return true;
  }

  // An answer given before the body was read reaches a client that is still
  // sending only if its bytes are taken in meanwhile: for a short while, and
  // only so many, they are read and dropped.
  void lingerOn(int sock) {
    ::shutdown(sock, SHUT_WR);
    const Clock::time_point until = Clock::now() + std::min(o_.requestTime, LingerTime);
    std::size_t dropped = 0;
    char buffer[16384];
    while (dropped < LingerBytes) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
      pollfd p{sock, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
        return;
      }
      const ssize_t got = ::recv(sock, buffer, sizeof buffer, 0);
      if (got <= 0) {
        return;
      }
      dropped += static_cast<std::size_t>(got);
    }
  }

  // A submission is judged on its headers before its body is read: a body
  // that would be refused anyway is never taken in.
  HandlerResponse beforeBody(const httplib::Request& req, httplib::Response& res) {
    const auto closeWith = [&](int status, std::string_view code, std::string_view message) {
      refuse(res, status, code, message);
      res.set_header("Connection", "close");
      closeAfterAnswer = true;
      return HandlerResponse::Handled;
    };
    if (req.method != "POST") {
      // Nothing else takes a body.
      if (req.has_header("Content-Length") || req.has_header("Transfer-Encoding")) {
        closeAfterAnswer = true;
      }
      return HandlerResponse::Unhandled;
    }
    std::string_view path = req.path;
    constexpr std::string_view prefix = "/v1/daily/";
    constexpr std::string_view suffix = "/games";
    if (!startsWith(path, prefix) || path.size() < prefix.size() + suffix.size() ||
        path.substr(path.size() - suffix.size()) != suffix) {
      return closeWith(404, "not-found", "no such resource");
    }
    if (req.has_header("Transfer-Encoding") || !req.has_header("Content-Length")) {
      return closeWith(411, "length-required", "a recording is sent with its Content-Length");
    }
    const std::string encoding = req.get_header_value("Content-Encoding");
    if (!encoding.empty() && encoding != "identity") {
      return closeWith(415, "encoding", "a recording is sent as it is, not encoded");
    }
    // The library would take such a body for a form and parse it.
    if (req.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded") ||
        req.get_header_value("Content-Type").starts_with("multipart/")) {
      return closeWith(415, "content-type",
                       "a recording is sent as text/plain or application/octet-stream");
    }
    const std::string lengthText = req.get_header_value("Content-Length");
    std::uint64_t length = 0;
    const auto [ptr, ec] =
        std::from_chars(lengthText.data(), lengthText.data() + lengthText.size(), length);
    if (ec != std::errc{} || ptr != lengthText.data() + lengthText.size()) {
      return closeWith(400, "bad-request", "the Content-Length is not a number");
    }
    if (length > MaxRecordingBytes) {
      return closeWith(413, "too-large",
                       "a recording has at most " + std::to_string(MaxRecordingBytes) + " bytes");
    }
    const std::string authorization = req.get_header_value("Authorization");
    if (authorization.empty()) {
      res.set_header("WWW-Authenticate", "Bearer");
      return closeWith(401, "no-key", "the request carries no key: Authorization: Bearer KEY");
    }
    constexpr std::string_view bearer = "Bearer ";
    if (!startsWith(authorization, bearer) ||
        !isKey(std::string_view(authorization).substr(bearer.size()))) {
      res.set_header("WWW-Authenticate", "Bearer");
      return closeWith(401, "bad-key", "a key is 64 hex digits: Authorization: Bearer KEY");
    }
    const std::string dateText(
        path.substr(prefix.size(), path.size() - prefix.size() - suffix.size()));
    const std::optional<DailyDate> date = parseDailyDate(dateText);
    if (!date) {
      return closeWith(400, "bad-date", "the day is not a date: YYYY-MM-DD");
    }
    const DailyDate today = dateOfSeconds(o_.clock());
    const std::int64_t day = dayNumber(*date);
    if (day > dayNumber(today)) {
      return closeWith(422, "day-not-begun", formatDailyDate(*date) + " has not begun (UTC)");
    }
    if (day < dayNumber(today) - 1) {
      return closeWith(422, "day-closed",
                       formatDailyDate(*date) +
                           " is closed: only today and yesterday (UTC) are open");
    }
    const std::string key = keyHash(std::string_view(authorization).substr(bearer.size()));
    if (const int wait = rate_.take(key)) {
      res.set_header("Retry-After", std::to_string(wait));
      return closeWith(429, "too-many", "too many submissions from this key");
    }
    return HandlerResponse::Unhandled;
  }

  void submit(const httplib::Request& req, httplib::Response& res) {
    // beforeBody has checked the date and the key.
    const DailyDate date = *parseDailyDate(req.matches[1].str());
    const std::string authorization = req.get_header_value("Authorization");
    const std::string key = keyHash(std::string_view(authorization).substr(7));
    if (!proofs_.enter(o_.proofWait)) {
      res.set_header("Retry-After", "1");
      refuse(res, 503, "busy", "too many games are being proven: try again");
      return;
    }
    Proof proof;
    try {
      proof = proveDailyGame(req.body, date);
    } catch (...) {
      proofs_.leave();
      throw;
    }
    proofs_.leave();
    if (proof.verdict != Verdict::Proven) {
      refuse(res, statusOf(proof.verdict), verdictCode(proof.verdict), proof.message);
      return;
    }
    NewGame game;
    game.day = dateNumber(date);
    game.keyHash = key;
    game.name = proof.name;
    game.score = proof.score;
    game.recordingHash = sha256Hex(req.body);
    game.recording = req.body;
    game.received = o_.clock();
    try {
      const StoredGame stored = store_.submit(game);
      answer(res, stored.created ? 201 : 200,
             json{{"game", stored.id}, {"score", stored.score}, {"rank", stored.rank}});
    } catch (const StoreDown& e) {
      databaseDown(res, e);
    }
  }

  void table(const httplib::Request& req, httplib::Response& res) {
    const std::optional<DailyDate> date = parseDailyDate(req.matches[1].str());
    if (!date) {
      refuse(res, 400, "bad-date", "the day is not a date: YYYY-MM-DD");
      return;
    }
    const auto offset = queryNumber(req, "offset", 0, LargestOffset);
    const auto limit = queryNumber(req, "limit", DefaultPage, LargestPage);
    if (!offset || !limit || *limit == 0) {
      refuse(res, 400, "bad-page",
             "offset is 0 or more, limit 1 to " + std::to_string(LargestPage));
      return;
    }
    try {
      // One more than asked tells whether another page follows.
      std::vector<TableEntry> entries = store_.table(dateNumber(*date), *offset, *limit + 1);
      const bool more = static_cast<std::int64_t>(entries.size()) > *limit;
      if (more) {
        entries.pop_back();
      }
      json list = json::array();
      for (const TableEntry& e : entries) {
        list.push_back({{"rank", e.rank}, {"name", e.name}, {"score", e.score}, {"game", e.game}});
      }
      // A day's table changes by the second at most: a proxy may keep it that long.
      res.set_header("Cache-Control", "public, max-age=5");
      answer(res, 200,
             json{{"date", formatDailyDate(*date)},
                  {"rules", DailyRules::Version},
                  {"offset", *offset},
                  {"entries", std::move(list)},
                  {"next", more ? json(*offset + *limit) : json(nullptr)}});
    } catch (const StoreDown& e) {
      databaseDown(res, e);
    }
  }

  void game(const httplib::Request& req, httplib::Response& res) {
    const std::string text = req.matches[1].str();
    std::int64_t id = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (ec != std::errc{} || ptr != text.data() + text.size() || id <= 0) {
      refuse(res, 404, "no-game", "no such game");
      return;
    }
    try {
      const std::optional<std::string> recording = store_.recording(id);
      if (!recording) {
        refuse(res, 404, "no-game", "no such game");
        return;
      }
      res.status = 200;
      // A kept game never changes: caches may keep it for good.
      res.set_header("Cache-Control", "public, max-age=31536000, immutable");
      res.set_content(*recording, "text/plain; charset=utf-8");
    } catch (const StoreDown& e) {
      databaseDown(res, e);
    }
  }

  void health(httplib::Response& res) {
    if (store_.healthy()) {
      answer(res, 200, json{{"status", "ok"}});
    } else {
      res.set_header("Retry-After", "5");
      refuse(res, 503, "database", "the database does not answer");
    }
  }

  void databaseDown(httplib::Response& res, const StoreDown& e) {
    log(std::string("database: ") + e.what());
    res.set_header("Retry-After", "5");
    refuse(res, 503, "database", "the database does not answer: try again");
  }

  Store& store_;
  ServerOptions o_;
  RateLimit rate_;
  ProofGate proofs_;
};

LeagueServer::LeagueServer(Store& store, ServerOptions options)
    : impl_(std::make_unique<Impl>(store, std::move(options))) {}

LeagueServer::~LeagueServer() = default;

int LeagueServer::bind() {
  return impl_->bindPort();
}

bool LeagueServer::run() {
  return impl_->listen_after_bind();
}

void LeagueServer::stop() {
  impl_->running = false;
  impl_->stop();
}

} // namespace zarn::league
