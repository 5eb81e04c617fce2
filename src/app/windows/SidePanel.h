#pragma once

#include <QFrame>
#include <QString>

#include <array>

#include "ports/Label.h"

class QLabel;
class QMovie;

namespace zarn {

class PixelPicture;
class ScoreLabel;
class TileSet;

// The side panel of the main window: the score, the lives and meals with
// their pictures, the level, the length, the legend and the animation that
// takes the legend's place while it plays. Its pictures come from the tile
// set, its captions from whoever mirrors the game's state in them.
class SidePanel : public QFrame {
  Q_OBJECT

public:
  // `animation` is the animated picture's file.
  SidePanel(const QString& animation, QWidget* parent);

  // Places the panel at `left` of a client area `clientHeight` high, and
  // draws its pictures with the tiles of a new board.
  void layOut(int left, int clientHeight, const TileSet& tiles);
  // Moves the panel to (left, top), `height` high, its legend at its foot.
  void place(int left, int top, int height);
  void applyLanguage(bool russian);
  QLabel* caption(Label label) const;
  // AnimStart: plays the animation once in the legend's place.
  void startAnimation();
  // What the panel says of the session in force (which recording plays);
  // nothing for a plain game.
  void showSession(const QString& caption);

  // Controls, named as their Qt object names, which tests and styles find.
  ScoreLabel* Score = nullptr;
  QLabel* Lives = nullptr;
  QLabel* Meals = nullptr;
  QLabel* Level = nullptr;
  QLabel* LabelLength = nullptr;
  QLabel* Length = nullptr;
  QLabel* Session = nullptr;
  PixelPicture* IHeadU = nullptr;
  PixelPicture* ILong = nullptr;
  QFrame* Bevel4 = nullptr;
  QFrame* PanelHelp = nullptr;
  std::array<QLabel*, 6> LegendLabels{};       // Label1..Label6
  std::array<PixelPicture*, 6> LegendImages{}; // Image1..Image6
  PixelPicture* Anim = nullptr;
  QMovie* AnimMovie = nullptr;

signals:
  void scoreDoubleClicked();
};

} // namespace zarn
