// Cost of one game tick by snake length and field size, and of finding a free
// cell on a nearly full field.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "bench/SnakeCourse.h"
#include "game/Engine.h"
#include "program/Program.h"
#include "replay/FakeShell.h"
#include "tests/HeldRules.h"

namespace {

using zarn::Board;
using zarn::Engine;
using zarn::FakeShell;
using zarn::Position;

// Lays a snake of `length` segments in a serpentine over the lower rows, head
// last, heading up into free rows above it. False when it does not fit.
bool layLongSnake(Engine& engine, std::int32_t pole, std::int32_t length) {
  const std::int32_t inner = pole - 2;
  std::vector<Position> path; // tail first
  for (std::int32_t row = pole - 2; row >= 1 && static_cast<std::int32_t>(path.size()) < length;
       --row) {
    const bool leftToRight = (pole - 2 - row) % 2 == 0;
    for (std::int32_t i = 0; i < inner && static_cast<std::int32_t>(path.size()) < length; ++i) {
      const std::int32_t column = leftToRight ? 1 + i : inner - i;
      path.push_back({column * 9, row * 9});
    }
  }
  const Position head = path.back();
  if (static_cast<std::int32_t>(path.size()) < length || head.y / 9 < 3) {
    return false;
  }
  zarn::GameState& s = engine.state();
  s.Body.assign(path.rbegin(), path.rend());
  s.Body.push_back(path.front());
  s.Shape.assign(s.Body.size(), zarn::Segment::Up);
  s.TailIdx = length - 1;
  s.Heading = zarn::Direction::Up;
  s.PrevHeading = zarn::Segment::Up;
  s.GrowPending = 0;
  s.Foods = {{9, 9}};
  s.TickCount = 1;
  s.NextFoodTick = 1'000'000;
  return true;
}

void BM_GameClockTick(benchmark::State& state) {
  const auto pole = static_cast<std::int32_t>(state.range(0));
  const auto length = static_cast<std::int32_t>(state.range(1));
  FakeShell shell(pole, 9);
  Engine engine(shell.gamePorts(), Board{pole, 9}, 1u);
  engine.prepareStart();
  engine.prepareBoard();
  if (!layLongSnake(engine, pole, length)) {
    state.SkipWithError("snake does not fit the field");
    return;
  }
  shell.setGameClock(true);
  const zarn::GameState saved = engine.state();
  for (auto _ : state) {
    engine.gameClockTick();
    state.PauseTiming();
    engine.state() = saved;
    state.ResumeTiming();
  }
  state.counters["tiles/tick"] = static_cast<double>(length + 1);
}
BENCHMARK(BM_GameClockTick)
    ->ArgNames({"field", "length"})
    ->ArgsProduct({{30, 100, 300}, {3, 100, 1000}})
    ->Unit(benchmark::kNanosecond);

void BM_RandomFreeCellNearlyFull(benchmark::State& state) {
  const auto pole = static_cast<std::int32_t>(state.range(0));
  const auto freeCells = static_cast<std::int32_t>(state.range(1));
  FakeShell shell(pole, 9);
  Engine engine(shell.gamePorts(), Board{pole, 9}, 1u);
  engine.prepareStart();
  engine.prepareBoard();
  // Everything inner but the last `freeCells` cells is wall.
  zarn::GameState& s = engine.state();
  s.Foods.clear();
  s.Walls.clear();
  const std::int32_t inner = (pole - 2) * (pole - 2);
  for (std::int32_t i = 0; i < inner - freeCells; ++i) {
    s.Walls.push_back({{(1 + i % (pole - 2)) * 9, (1 + i / (pole - 2)) * 9}, 0});
  }
  // The snake stands in the walled part; it is only there to be tested against.
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine.randomFreeCell());
  }
}
BENCHMARK(BM_RandomFreeCellNearlyFull)
    ->ArgNames({"field", "free"})
    ->ArgsProduct({{30, 100}, {1, 10}})
    ->Unit(benchmark::kMicrosecond);

// A tick through the program, as the window drives it, with the game being
// recorded or not: what recording costs a tick. The snake runs a closed course
// for as long as the benchmark runs, steered by key presses that are recorded.
void BM_ProgramTick(benchmark::State& state) {
  const bool recording = state.range(0) != 0;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zarn-bench-" + std::to_string(::getpid()));
  FakeShell shell(100, 9);
  zarn::ProgramOptions options;
  options.fieldSize = 100;
  if (recording) {
    options.recordingsFolder = folder;
  }
  zarn::HeldRules rules;
  options.makeRules = rules.maker();
  zarn::Program program(shell.programPorts(), options);
  program.start();
  const zarn::SnakeCourse course(program.engine().board());
  program.steer(zarn::Steering::Up);
  if (!course.laySnake(rules.engine(), 200)) {
    state.SkipWithError("the snake does not fit the course");
    return;
  }
  for (auto _ : state) {
    if (const auto key = course.steer(program.engine())) {
      program.steer(*key);
    }
    program.gameClockTick();
  }
  state.counters["recording"] = program.recorder().writing() ? 1 : 0;
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_ProgramTick)->ArgName("recorded")->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
