/*
 * Keeps one image, set directly or taken from a movie's frames, and repaints it unsmoothed at its
 * own size from the top-left corner.
 */
#include "app/widgets/PixelPicture.h"

#include <QMovie>
#include <QPainter>

namespace zarn {

PixelPicture::PixelPicture(QWidget* parent) : QWidget(parent) {}

void PixelPicture::setImage(const QImage& image) {
  image_ = image;
  update();
}

void PixelPicture::follow(QMovie& movie) {
  connect(&movie, &QMovie::frameChanged, this, [this, &movie] { setImage(movie.currentImage()); });
  // Shows the current frame now, without waiting for the next change.
  if (movie.isValid()) {
    setImage(movie.currentImage());
  }
}

void PixelPicture::paintEvent(QPaintEvent*) {
  if (image_.isNull()) {
    return;
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QRect(QPoint(0, 0), image_.size()), image_);
}

} // namespace zarn
