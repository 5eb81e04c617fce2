#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fame/DailyTable.h"

namespace zarn {

// The daily games that wait to be sent to the shared table: one file each
// in a folder of the game's data, named for its day and its turn, written
// whole or not at all. A game stays until the server has taken or refused
// it, through restarts of the game. The folder is bounded in count and in
// bytes: past them the oldest game makes room.
class DailyOutbox {
public:
  static constexpr std::size_t MaxGames = 50;
  static constexpr std::uintmax_t MaxBytes = 32 * 1024 * 1024;

  struct Game {
    std::filesystem::path file;
    DailyDate date;
    std::uint64_t turn = 0;
    std::uintmax_t size = 0;
  };

  explicit DailyOutbox(std::filesystem::path folder) : folder_(std::move(folder)) {}
  const std::filesystem::path& folder() const { return folder_; }

  // Adds a game; false when it could not be written. What made room for it
  // goes to `dropped`.
  bool add(const DailyDate& date, std::string_view recording, std::vector<Game>* dropped = nullptr);
  // The waiting games, oldest first: regular files of the outbox's names.
  std::vector<Game> list() const;
  void remove(const Game& game) const;

private:
  std::filesystem::path folder_;
};

} // namespace zarn
