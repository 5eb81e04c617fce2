// One game tick as the player sees it: the rules, the field image and the
// repaint of the real field view (offscreen), by field size, cell size and
// snake length, beside the rules alone on the same course.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPaintEvent>

#include <cstdint>
#include <cstring>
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

// Sits on the view as an event filter and only counts: the base class's answer lets the event
// through, so the view still paints.
class PaintCounter : public QObject {
public:
  std::int64_t paints = 0;
  std::int64_t pixels = 0;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
      // Adding up the region's rectangles keeps distant cells apart: two 9 pixel cells at opposite
      // ends count 162 pixels, not the box around both.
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
  // The second pass takes up what the first may have left queued.
  QApplication::processEvents();
}

void tickOnScreen(benchmark::State& state, std::int32_t pole, std::int32_t cell,
                  std::int32_t length, int zoom) {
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
  view.setZoom(zoom);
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
  state.counters["cells/tick"] = static_cast<double>(counter.pixels) /
                                 (ticks * cell * static_cast<double>(cell) * zoom * zoom);
}

void BM_TickOnScreen(benchmark::State& state) {
  tickOnScreen(state, static_cast<std::int32_t>(state.range(0)),
               static_cast<std::int32_t>(state.range(1)), static_cast<std::int32_t>(state.range(2)),
               1);
}
BENCHMARK(BM_TickOnScreen)
    ->ArgNames({"field", "px", "length"})
    ->ArgsProduct({{30, 100, 300}, {9, 18}, {3, 200, 2000}})
    ->Unit(benchmark::kMicrosecond);

// A tick on a field shown zoomed, as full screen shows it: 100 cells at
// zoom 2 fill the height of a 3840x2160 screen, 30 cells at zoom 7 too.
void BM_TickZoomed(benchmark::State& state) {
  tickOnScreen(state, static_cast<std::int32_t>(state.range(0)), 9, 500,
               static_cast<int>(state.range(1)));
}
BENCHMARK(BM_TickZoomed)
    ->ArgNames({"field", "zoom"})
    ->Args({100, 1})
    ->Args({100, 2})
    ->Args({30, 1})
    ->Args({30, 7})
    ->Unit(benchmark::kMicrosecond);

// A whole new frame of the field, every cell repainted (a round's start, an
// exposed window), at the zoom that fills a 3840x2160 screen, against a
// plain copy of as many pixels (BM_PlainCopy).
void BM_WholeFrame(benchmark::State& state) {
  const auto pole = static_cast<std::int32_t>(state.range(0));
  const int zoom = static_cast<int>(state.range(1));
  zarn::TileSet tiles;
  QString error;
  if (!tiles.load(ZARN_SOURCE_DATA_DIR "/zarn9.bmp", 9, 9, error)) {
    state.SkipWithError(error.toStdString().c_str());
    return;
  }
  FieldView view;
  view.resizeField(zarn::polePixels(pole, 9), 9);
  view.setZoom(zoom);
  // A field of every tile, so every cell copies a tile of its own kind.
  for (int row = 0; row < pole; ++row) {
    for (int column = 0; column < pole; ++column) {
      const int slot = (row * pole + column) % zarn::TileCount;
      view.drawTile(slot, tiles.tile(slot), column * 9, row * 9);
    }
  }
  view.show();
  settle();
  for (auto _ : state) {
    view.repaint();
  }
  const double pixels = static_cast<double>(view.width()) * view.height();
  state.counters["Mpixels"] = pixels / 1e6;
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(pixels) * 4);
}
BENCHMARK(BM_WholeFrame)
    ->ArgNames({"field", "zoom"})
    ->Args({100, 2})
    ->Args({30, 7})
    ->Unit(benchmark::kMillisecond);

// The floor of a frame: a copy of a 3840x2160 picture, 32 bits a pixel.
void BM_PlainCopy(benchmark::State& state) {
  QImage from(3840, 2160, QImage::Format_RGB32);
  from.fill(Qt::darkGreen);
  QImage to(3840, 2160, QImage::Format_RGB32);
  for (auto _ : state) {
    std::memcpy(to.bits(), from.constBits(), static_cast<std::size_t>(from.sizeInBytes()));
    benchmark::ClobberMemory();
  }
  state.counters["Mpixels"] = 3840.0 * 2160 / 1e6;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * from.sizeInBytes()));
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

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
  // QApplication picks the platform when it is built, so the default has to be set before that; a
  // value already given wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  // QApplication has taken out Qt's own arguments by now and Initialize takes out the benchmark's;
  // what is left over is refused.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
