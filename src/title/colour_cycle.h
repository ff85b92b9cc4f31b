// The title's colour cycle: three cosine waves of different speeds.
#pragma once

#include <cmath>

namespace title {

inline constexpr double kRedStep = 3.1;
inline constexpr double kGreenStep = 7.6;
inline constexpr double kBlueStep = 10.2;

// One step of a channel's angle, in degrees: an angle past 360 loses 360,
// exactly 360 stays.
inline double AdvanceAngle(double angle, double step) {
  angle += step;
  if (angle > 360) angle -= 360;
  return angle;
}

// The channel's value at an angle, 0 to 255: the fraction is dropped, so a
// value just below 0 gives 0. The turn factor is 3.14, not pi.
inline int ChannelValue(double angle) {
  return static_cast<int>(std::cos(angle / 180 * 3.14) * 128 + 127);
}

}  // namespace title
