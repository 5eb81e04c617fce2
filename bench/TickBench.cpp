// One game tick as the player sees it: the rules, the field image and the
// repaint of the real field view (offscreen), by field size, cell size and
// snake length, beside the rules alone on the same course.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPaintEvent>

#include <cstdint>
#include <memory>

#include "app/ViewField.h"
#include "bench/SnakeCourse.h"
#include "board/BoardGeometry.h"
#include "replay/FakeShell.h"

namespace {

using zarn::Board;
using zarn::Engine;
using zarn::FakeShell;
using zarn::FieldView;
using zarn::SnakeCourse;

class PaintCounter : public QObject {
public:
  std::int64_t paints = 0;
  std::int64_t pixels = 0;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
      for (const QRect& rect : static_cast<QPaintEvent*>(event)->region()) {
        pixels += std::int64_t{rect.width()} * rect.height();
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

// Everything the event loop has for the view: its flush, the repaint and the
// backing store's copy to the (offscreen) window.
void settle() {
  QApplication::processEvents();
  QApplication::processEvents();
}

void BM_TickOnScreen(benchmark::State& state) {
  const auto pole = static_cast<std::int32_t>(state.range(0));
  const auto cell = static_cast<std::int32_t>(state.range(1));
  const auto length = static_cast<std::int32_t>(state.range(2));
  const SnakeCourse course(Board{pole, cell});
  if (length >= course.cells()) {
    state.SkipWithError("snake does not fit the field");
    return;
  }
  FakeShell shell(pole, cell);
  zarn::TileSet tiles;
  QString error;
  if (!tiles.load(ZARN_SOURCE_DATA_DIR "/zarn9.bmp", 9, cell, error)) {
    state.SkipWithError(error.toStdString().c_str());
    return;
  }
  FieldView view;
  view.resizeField(zarn::polePixels(pole, cell), cell);
  view.show();
  zarn::test::ViewField field(tiles, view);
  const zarn::GamePorts shellPorts = shell.gamePorts();
  Engine engine(zarn::GamePorts{field, shellPorts.panel, shellPorts.clocks, shellPorts.sound,
                                shellPorts.windows, shellPorts.switches},
                Board{pole, cell}, 1u);
  engine.prepareStart();
  engine.prepareBoard();
  if (!course.laySnake(engine, length)) {
    state.SkipWithError("the course is blocked");
    return;
  }
  settle();
  PaintCounter counter;
  view.installEventFilter(&counter);
  for (auto _ : state) {
    if (const auto key = course.steer(engine)) {
      engine.steer(*key);
    }
    engine.gameClockTick();
    settle();
  }
  const auto ticks = static_cast<double>(state.iterations());
  state.counters["paints/tick"] = static_cast<double>(counter.paints) / ticks;
  state.counters["cells/tick"] =
      static_cast<double>(counter.pixels) / (ticks * cell * static_cast<double>(cell));
}
BENCHMARK(BM_TickOnScreen)
    ->ArgNames({"field", "px", "length"})
    ->ArgsProduct({{30, 100, 300}, {9, 18}, {3, 200, 2000}})
    ->Unit(benchmark::kMicrosecond);

// The same ticks with the fake shell's grid for a field: the rules' own cost.
void BM_TickRulesOnly(benchmark::State& state) {
  const auto pole = static_cast<std::int32_t>(state.range(0));
  const auto length = static_cast<std::int32_t>(state.range(1));
  const SnakeCourse course(Board{pole, 9});
  if (length >= course.cells()) {
    state.SkipWithError("snake does not fit the field");
    return;
  }
  FakeShell shell(pole, 9);
  Engine engine(shell.gamePorts(), Board{pole, 9}, 1u);
  engine.prepareStart();
  engine.prepareBoard();
  if (!course.laySnake(engine, length)) {
    state.SkipWithError("the course is blocked");
    return;
  }
  for (auto _ : state) {
    if (const auto key = course.steer(engine)) {
      engine.steer(*key);
    }
    engine.gameClockTick();
  }
}
BENCHMARK(BM_TickRulesOnly)
    ->ArgNames({"field", "length"})
    ->ArgsProduct({{30, 100, 300}, {3, 200, 2000}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
