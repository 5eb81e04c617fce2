#pragma once

// The real zarn-replay program as a child process, its standard input,
// output and error on pipes. Every wait has a deadline, so a program that
// holds its answer back fails the test instead of hanging it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace zarn::test {

class ReplayProcess {
public:
  explicit ReplayProcess(const std::vector<std::string>& arguments) {
    // A child that has ended must not take the test down with it.
    ::signal(SIGPIPE, SIG_IGN);
    int in[2];
    int out[2];
    int err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 ||
        ::pipe2(err, O_CLOEXEC) != 0) {
      return;
    }
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    ::posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<std::string> words{ZARN_REPLAY_PROGRAM};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
      argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      pid_ = -1;
    }
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    input_ = in[1];
    output_ = out[0];
    error_ = err[0];
  }

  ~ReplayProcess() {
    closeInput();
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    for (const int fd : {output_, error_}) {
      if (fd >= 0) {
        ::close(fd);
      }
    }
  }
  ReplayProcess(const ReplayProcess&) = delete;
  ReplayProcess& operator=(const ReplayProcess&) = delete;

  bool started() const { return pid_ > 0; }

  bool send(std::string_view text) {
    while (!text.empty() && input_ >= 0) {
      const ssize_t n = ::write(input_, text.data(), text.size());
      if (n < 0 && errno == EINTR) {
        continue;
      }
      if (n <= 0) {
        return false;
      }
      text.remove_prefix(static_cast<std::size_t>(n));
    }
    return text.empty();
  }

  void closeInput() {
    if (input_ >= 0) {
      ::close(input_);
      input_ = -1;
    }
  }

  // The next line of standard output without its break; nothing when no
  // whole line came within the time.
  std::optional<std::string> line(std::chrono::milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    for (;;) {
      if (const std::size_t end = out_.find('\n'); end != std::string::npos) {
        std::string first = out_.substr(0, end);
        out_.erase(0, end + 1);
        return first;
      }
      if (!pump(deadline)) {
        return std::nullopt;
      }
    }
  }

  // Waits for the program to end: its exit status, or -1 when it did not
  // exit within the time (it is killed then).
  int finish(std::chrono::milliseconds within) {
    closeInput();
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (pump(deadline)) {
    }
    if (pid_ <= 0) {
      return -1;
    }
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      ::usleep(1000);
    }
    return -1;
  }

  // Standard output not yet taken as lines, and standard error.
  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }

private:
  // Reads what comes on either output until something does or the deadline
  // passes: false when nothing can come any more, or nothing came in time.
  bool pump(std::chrono::steady_clock::time_point deadline) {
    pollfd fds[2] = {{output_, POLLIN, 0}, {error_, POLLIN, 0}};
    if (output_ < 0 && error_ < 0) {
      return false;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return false;
    }
    const int ready = ::poll(fds, 2, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) {
      return true;
    }
    if (ready <= 0) {
      return false;
    }
    int* fdOf[2] = {&output_, &error_};
    std::string* textOf[2] = {&out_, &err_};
    for (int i = 0; i < 2; ++i) {
      if (fds[i].revents == 0) {
        continue;
      }
      char buffer[65536];
      const ssize_t n = ::read(*fdOf[i], buffer, sizeof buffer);
      if (n > 0) {
        textOf[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(*fdOf[i]);
        *fdOf[i] = -1;
      }
    }
    return true;
  }

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  int error_ = -1;
  std::string out_;
  std::string err_;
};

} // namespace zarn::test
