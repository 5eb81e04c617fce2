/*
 * Plays one daily game through the replay's text commands and returns the recording as text; it
 * can also change the player's name in such a text. For each tick a direction is chosen, a key is
 * sent only if the snake has to turn or the clock stands, and then the tick follows. The choice is
 * the shortest way to food, dropped when the step would lead into too small a space. Directions
 * are the numbers 0 to 3 for up, down, left and right, and the step table, the heading codes and
 * the key array must all keep that order.
 */
#include "DailyBot.h"

#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "game/TileSlots.h"
#include "program/Recording.h"
#include "replay/Replay.h"

namespace zarn::league {

namespace {

// y grows downwards, so up is -1. Reverse directions must stay next to each other as 0 and 1, 2
// and 3, because opposite relies on it.
constexpr std::array<std::pair<int, int>, 4> Steps{{{0, -1}, {0, 1}, {-1, 0}, {1, 0}}};

// Whatever is not listed is an obstacle, including the snake's own tail, even if it is about to
// move on.
bool passable(int slot) {
  return slot == tiles::Floor || slot == tiles::Food || slot == tiles::Life || slot == tiles::Shot;
}

bool opposite(int a, int b) {
  // Flipping the lowest bit gives the reverse direction: 0 and 1 change places, and so do 2 and 3.
  return (a ^ 1) == b;
}

// The free cells reachable from (x, y), at most `enough` of them counted.
int room(Replay& replay, int x0, int y0, int hx, int hy, int enough) {
  const int side = replay.engine().board().FieldSize;
  std::vector<char> seen(static_cast<std::size_t>(side * side), 0);
  seen[static_cast<std::size_t>(hy * side + hx)] = 1;
  seen[static_cast<std::size_t>(y0 * side + x0)] = 1;
  std::deque<std::pair<int, int>> queue{{x0, y0}};
  int count = 0;
  while (!queue.empty() && count < enough) {
    const auto [x, y] = queue.front();
    queue.pop_front();
    // Cells are counted when taken from the queue, so the start cell counts as 1 and the result
    // never goes above the limit.
    ++count;
    for (const auto& [dx, dy] : Steps) {
      const int nx = x + dx;
      const int ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= side || ny >= side ||
          seen[static_cast<std::size_t>(ny * side + nx)] ||
          !passable(replay.shell().slotAt(nx, ny))) {
        continue;
      }
      seen[static_cast<std::size_t>(ny * side + nx)] = 1;
      queue.emplace_back(nx, ny);
    }
  }
  return count;
}

std::optional<int> towardsFood(Replay& replay);

// Towards the nearest food, unless that step leaves too little room: then
// the step with the most.
std::optional<int> choose(Replay& replay) {
  const GameState& s = replay.engine().state();
  const int cell = replay.engine().board().RealCell;
  const int side = replay.engine().board().FieldSize;
  const int hx = s.Body[0].x / cell;
  const int hy = s.Body[0].y / cell;
  // The space asked for is the present length, twice the growth still to come and 8 cells to
  // spare. Three segments with 15 pending need 3 + 30 + 8 = 41.
  const int enough = s.TailIdx + 1 + 2 * s.GrowPending + 8;
  const auto roomOf = [&](int d) {
    const int x = hx + Steps[static_cast<std::size_t>(d)].first;
    const int y = hy + Steps[static_cast<std::size_t>(d)].second;
    if (opposite(d, code(s.Heading)) || x < 0 || y < 0 || x >= side || y >= side ||
        !passable(replay.shell().slotAt(x, y))) {
      // Lower than any real count, so a reverse, blocked or outside step can never win the
      // comparison below.
      return -1;
    }
    return room(replay, x, y, hx, hy, enough);
  };
  const std::optional<int> food = towardsFood(replay);
  if (food && roomOf(*food) >= enough) {
    return food;
  }
  std::optional<int> best;
  int most = -1;
  for (int d = 0; d < 4; ++d) {
    const int r = roomOf(d);
    // Only a larger space replaces the choice, so among equals the first in the order up, down,
    // left, right stays.
    if (r > most) {
      most = r;
      best = d;
    }
  }
  // If no step is free, the food direction is empty too, and the caller gets no direction.
  return most >= 0 ? best : food;
}

// The direction of the first step towards the nearest food, else of any free step.
std::optional<int> towardsFood(Replay& replay) {
  const GameState& s = replay.engine().state();
  const int cell = replay.engine().board().RealCell;
  const int side = replay.engine().board().FieldSize;
  const int hx = s.Body[0].x / cell;
  const int hy = s.Body[0].y / cell;
  const int heading = code(s.Heading);
  // Holds for each cell the first step of the way that reached it, or -1 if it was not reached. It
  // marks visited cells and gives the answer without tracing the way back.
  std::vector<int> first(static_cast<std::size_t>(side * side), -1);
  std::deque<std::pair<int, int>> queue;
  std::optional<int> anyFree;
  for (int d = 0; d < 4; ++d) {
    const int x = hx + Steps[static_cast<std::size_t>(d)].first;
    const int y = hy + Steps[static_cast<std::size_t>(d)].second;
    if (opposite(d, heading) || x < 0 || y < 0 || x >= side || y >= side ||
        !passable(replay.shell().slotAt(x, y))) {
      continue;
    }
    if (replay.shell().slotAt(x, y) == tiles::Food) {
      return d;
    }
    anyFree = anyFree.value_or(d);
    first[static_cast<std::size_t>(y * side + x)] = d;
    queue.emplace_back(x, y);
  }
  // The search spreads outwards one step at a time, so the first food it meets is a nearest one.
  // The snake is taken as standing still meanwhile.
  while (!queue.empty()) {
    const auto [x, y] = queue.front();
    queue.pop_front();
    const int d0 = first[static_cast<std::size_t>(y * side + x)];
    for (const auto& [dx, dy] : Steps) {
      const int nx = x + dx;
      const int ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= side || ny >= side ||
          first[static_cast<std::size_t>(ny * side + nx)] >= 0 || (nx == hx && ny == hy)) {
        continue;
      }
      const int slot = replay.shell().slotAt(nx, ny);
      if (slot == tiles::Food) {
        return d0;
      }
      if (passable(slot)) {
        first[static_cast<std::size_t>(ny * side + nx)] = d0;
        queue.emplace_back(nx, ny);
      }
    }
  }
  return anyFree;
}

void run(Replay& replay, const std::string& line) {
  if (!replay.execute(line)) {
    // A refused command must stop the game, or the play would go on without a step the bot counted
    // on.
    throw std::runtime_error("the replay refused " + line);
  }
}

} // namespace

std::string playDailyGame(const DailyDate& date, const std::string& name, int maxTicks) {
  std::string error;
  ReplayOptions options;
  options.daily = date;
  options.recordFolder = makeRecordFolder(error);
  if (!options.recordFolder) {
    throw std::runtime_error(error);
  }
  const std::filesystem::path folder = *options.recordFolder;
  {
    // The inner block ends the replay's life before its folder is made into a file below.
    Replay replay(options);
    run(replay, "name " + name);
    // Ends with the first finished game. If maxTicks comes first, the recording holds the game
    // only as far as it got.
    for (int tick = 0; tick < maxTicks && replay.engine().gamesEnded() == 0; ++tick) {
      const GameState& s = replay.engine().state();
      // Read anew for each tick, because the drug can change which key steers where. The array is
      // indexed by direction and gives the key that now leads there.
      const std::array<Steering, 4> keys{s.KeyForUp, s.KeyForDown, s.KeyForLeft, s.KeyForRight};
      const std::optional<int> d = choose(replay);
      const bool waiting = !replay.shell().gameClock() && !replay.shell().exitClock();
      if (d && (waiting || *d != code(s.Heading))) {
        run(replay, "key " + std::to_string(recordedKeyCode(keys[static_cast<std::size_t>(*d)])));
      } else if (waiting) {
        // No step is free, but the clock still needs a key to run, so the key of the present
        // heading is sent.
        run(replay, "key " + std::to_string(
                                 recordedKeyCode(keys[static_cast<std::size_t>(code(s.Heading))])));
      }
      run(replay, "tick");
    }
    replay.endOfInput();
  }
  const std::filesystem::path file = folder.string() + ".zarn";
  if (!saveDailyRecording(folder, file.string(), error)) {
    throw std::runtime_error(error);
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::filesystem::remove(file);
  return text.str();
}

std::string renamed(const std::string& recording, const std::string& from, const std::string& to) {
  std::istringstream in(recording);
  std::string out;
  std::string line;
  while (std::getline(in, line)) {
    // The name must fill the rest of the line, so a longer name that begins the same way is left
    // alone.
    if (line == "name " + from) {
      line = "name " + to;
    } else if (line.starts_with("end ") && line.ends_with(" " + from)) {
      // Only the name at the end is exchanged. The space in the test above keeps "Ann" from
      // matching a line that ends in "Joann".
      line = line.substr(0, line.size() - from.size()) + to;
    }
    // Each line gets a line break, even a last one that had none.
    out += line + "\n";
  }
  return out;
}

} // namespace zarn::league
