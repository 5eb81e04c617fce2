#pragma once

#include <QImage>
#include <QWidget>

class QMovie;

namespace zarn {

// A picture of the side panel or a dialog: the image fills the widget, each
// of its pixels a block of screen pixels, with no smoothing, as the field is
// drawn. At a device pixel ratio of 2 a tile stays as crisp as it is at 1.
class PixelPicture : public QWidget {
  Q_OBJECT
public:
  explicit PixelPicture(QWidget* parent = nullptr);

  void setImage(const QImage& image);
  const QImage& image() const { return image_; }
  // Shows the movie's frame whenever it changes.
  void follow(QMovie& movie);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QImage image_;
};

} // namespace zarn
