#pragma once

// Playing in the real window, as a player would: the clocks' events one by
// one, and the keys that steer for the oldest food.
#include <QTest>

#include "app/windows/MainWindow.h"

namespace zarn::test {

// One clock event of the window's running clock; false when none runs.
inline bool clockEvent(MainWindow& w) {
  if (w.ExitTimer.isActive()) {
    w.program().exitClockTick();
  } else if (w.GameTimer.isActive()) {
    w.program().gameClockTick();
  } else {
    return false;
  }
  return true;
}

// Plays one game with the keyboard, for the oldest food.
inline void playOneGame(MainWindow& w) {
  const std::uint32_t ended = w.engine().gamesEnded();
  for (int step = 0; step < 20000 && w.engine().gamesEnded() == ended; ++step) {
    if (!clockEvent(w)) {
      QTest::keyClick(&w, Qt::Key_Up);
      continue;
    }
    using enum Direction;
    const GameState& s = w.engine().state();
    if (w.engine().gamesEnded() != ended || s.Foods.empty()) {
      continue;
    }
    const Position head = s.Body[0];
    const Position food = s.Foods.front();
    if (food.x < head.x && s.Heading != Right && s.Heading != Left) {
      QTest::keyClick(&w, Qt::Key_Left);
    } else if (food.x > head.x && s.Heading != Left && s.Heading != Right) {
      QTest::keyClick(&w, Qt::Key_Right);
    } else if (food.y < head.y && s.Heading != Down && s.Heading != Up) {
      QTest::keyClick(&w, Qt::Key_Up);
    } else if (food.y > head.y && s.Heading != Up && s.Heading != Down) {
      QTest::keyClick(&w, Qt::Key_Down);
    }
  }
}

} // namespace zarn::test
