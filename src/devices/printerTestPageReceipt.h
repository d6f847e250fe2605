#pragma once

#include <QImage>

// The on-screen sample receipt of the printer test page, drawn off-screen for road 2: 380
// pixels wide with a 16-pixel margin, a title, the rows Item/Price, three fruits, the total, the
// printer type and a thank-you line.
namespace SampleReceipt {
inline constexpr int width = 380;
// The receipt at the display's pixel ratio (380 × ratio pixels wide), black on white.
QImage render(qreal pixelRatio);
} // namespace SampleReceipt
