#pragma once

#include <QByteArray>
#include <QImage>

#include "core/util/Result.h"

namespace cs48213::gui {

// The largest flag picture, in pixels each way, that the options window
// shows. The shipped flags are a few dozen pixels; the bound keeps a small
// file that claims a huge picture (a run-length coded BMP of 5000 x 5000)
// from costing seconds and hundreds of MiB before anything is shown.
inline constexpr int kMaxFlagSide = 256;

// Decodes the bytes of a flag picture. The size its header states is
// checked before a single pixel is decoded: over kMaxFlagSide either way, or
// not stated at all, the picture is refused with the reason; so is one that
// cannot be decoded.
Result<QImage> decodeFlagPicture(const QByteArray& bytes);

} // namespace cs48213::gui
