#pragma once

#include <QSize>
#include <QString>
#include <functional>

class QPainter;

namespace tirvex {

// A Windows metafile (placeable WMF) drawn with a QPainter: every filled shape, outline and text
// becomes a filled polygon set in its colour, so bars keep their exact edges at any size. Pictures
// drawn as pixmaps are left out. The painter's device is `pixels` large at `dpi` dots per inch.
// False when the file cannot be written or the picture is too large for the format's coordinates.
bool WriteWmfPicture(const QString& path, const QSize& pixels, int dpi, const std::function<void(QPainter&)>& paint);

}  // namespace tirvex
