#pragma once

#include <QImage>
#include <QWidget>

#include <vector>

namespace zarn {

// ImagePole: the field's picture. It keeps what was drawn into it between
// ticks; a drawn tile repaints only its own cell on screen.
class FieldView : public QWidget {
  Q_OBJECT
public:
  explicit FieldView(QWidget* parent = nullptr);

  // A new, black picture of `side` pixels square; the widget takes its size.
  void resizeField(int side);
  // An opaque, unscaled copy of `tile` with its top-left corner at (x, y),
  // clipped to the picture.
  void drawTile(const QImage& tile, int x, int y);
  // Shows what has changed: later from the event loop, or at once (`now`),
  // before something blocks the thread for a while.
  void flush(bool now = false);

  const QImage& picture() const { return image_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QImage image_;
  std::vector<QRect> dirty_;
  bool flushQueued_ = false;
};

} // namespace zarn
