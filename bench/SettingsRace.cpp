// Several windows writing one Zarn.ini at once, each a process of its own:
// every process writes keys of its own and enters games into the hall of
// fame as fast as it can; afterwards the file must hold every key and the
// best eight of all entries. Prints the figures; exits 1 when anything was
// lost.
//
//   build/zarn_settings_race [processes [writes [folder]]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "fame/FameTable.h"
#include "settings/IniFile.h"

namespace {

namespace fs = std::filesystem;
using zarn::FameChanges;
using zarn::FameTable;
using zarn::IniFile;

constexpr int FameEvery = 5; // one write in five is a game's entry

std::string keyOf(int process, int n) {
  return "P" + std::to_string(process) + "K" + std::to_string(n);
}

std::int32_t scoreOf(int process, int n, int processes) {
  return n * processes + process + 1; // all different, all above 0
}

// One window: returns the number of its writes that failed at first (each
// goes with a later write; the last one is tried again until it lands).
int window(const fs::path& file, int process, int processes, int writes) {
  IniFile ini;
  ini.open(file);
  FameTable table;
  table.load(ini);
  FameTable base = table;
  int failed = 0;
  for (int n = 0; n < writes; ++n) {
    bool ok = false;
    if (n % FameEvery == 0) {
      const std::string name = "W" + std::to_string(process);
      const std::int32_t score = scoreOf(process, n, processes);
      FameChanges changes;
      if (table.insert(score, name) > 0) {
        changes.entries.push_back({name, score});
      }
      ok = table.saveOver(ini, base, changes).ok;
      base = table;
    } else {
      ok = ini.writeInteger("race", keyOf(process, n), n).ok;
    }
    failed += ok ? 0 : 1;
  }
  for (int attempt = 0; attempt < 50 && ini.pendingWrites() > 0; ++attempt) {
    ini.writeInteger("race", keyOf(process, -1), 1);
  }
  return failed;
}

} // namespace

int main(int argc, char** argv) {
  const int processes = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 32) : 2;
  const int writes = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, 100000) : 500;
  char pattern[] = "/tmp/zarn-race-XXXXXX";
  const fs::path folder = argc > 3 ? fs::path(argv[3]) : fs::path(::mkdtemp(pattern));
  const fs::path file = folder / "Zarn.ini";
  fs::remove(file);

  int gate[2];
  int results[2];
  if (::pipe(gate) != 0 || ::pipe(results) != 0) {
    return 1;
  }
  std::vector<pid_t> children;
  for (int p = 0; p < processes; ++p) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(gate[1]);
      char byte = 0;
      [[maybe_unused]] const ssize_t opened = ::read(gate[0], &byte, 1);
      const int failed = window(file, p, processes, writes);
      [[maybe_unused]] const ssize_t told = ::write(results[1], &failed, sizeof failed);
      ::_exit(0);
    }
    children.push_back(pid);
  }
  const auto started = std::chrono::steady_clock::now();
  ::close(gate[1]);
  int failedFirst = 0;
  for (const pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    int failed = 0;
    if (::read(results[0], &failed, sizeof failed) == sizeof failed) {
      failedFirst += failed;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  IniFile ini;
  ini.open(file);
  int keys = 0;
  int keysKept = 0;
  std::vector<std::int32_t> entered;
  for (int p = 0; p < processes; ++p) {
    for (int n = 0; n < writes; ++n) {
      if (n % FameEvery == 0) {
        entered.push_back(scoreOf(p, n, processes));
      } else {
        ++keys;
        keysKept += ini.readInteger("race", keyOf(p, n), -1) == n ? 1 : 0;
      }
    }
  }
  std::sort(entered.rbegin(), entered.rend());
  FameTable table;
  table.load(ini);
  int fameRight = 0;
  for (int k = 1; k <= FameTable::Places; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    const std::int32_t want = i < entered.size() ? entered[i] : 0;
    fameRight += table.place(k).Score == want ? 1 : 0;
  }
  const int total = processes * writes;
  std::printf("| processes | writes | keys written | keys kept | fame entries | fame places "
              "right | writes that waited past the lock's wait | time | writes/s |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|\n");
  std::printf("| %d | %d | %d | %d | %zu | %d of %d | %d | %.2f s | %.0f |\n", processes, total,
              keys, keysKept, entered.size(), fameRight, FameTable::Places, failedFirst, seconds,
              total / seconds);
  if (argc <= 3) {
    fs::remove_all(folder);
  }
  return keysKept == keys && fameRight == FameTable::Places ? 0 : 1;
}
