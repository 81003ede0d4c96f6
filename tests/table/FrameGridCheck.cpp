#include "FrameGridCheck.h"

#include <cmath>
#include <string>

::testing::AssertionResult frameGridHolds(const MyDocument& document, LengthRule rule) {
  const Channels& channel = document.getChannel(kCurrentChannel);
  const std::int64_t interval = channel.m_nUpdateIntervalMS;
  if (interval < 1) return ::testing::AssertionFailure() << "interval " << interval;

  std::int64_t k = 0;
  for (const auto& [key, frame] : document._dataTableDictionary) {
    if (key != std::to_string(k * interval))
      return ::testing::AssertionFailure()
             << "key " << key << " where " << k * interval << " belongs";
    for (int p = 0; p < kParameterCount; ++p) {
      const std::string shown = k == 0 ? "0" : std::to_string(frame[p]._nValue);
      if (frame[p].text != shown)
        return ::testing::AssertionFailure() << "frame " << key << " row " << p << " shows \""
                                             << frame[p].text << "\", not \"" << shown << "\"";
    }
    ++k;
  }
  const std::int64_t frames = k - 1;
  if (frames < 0) return ::testing::AssertionFailure() << "no header frame";
  if (channel.m_nColumnNum != frames)
    return ::testing::AssertionFailure()
           << "m_nColumnNum " << channel.m_nColumnNum << " for " << frames << " frames";

  const bool lengthFits =
      rule == LengthRule::WholeFrames
          ? channel.m_dLengthMS == static_cast<double>(interval * frames)
          : static_cast<std::int64_t>(std::trunc(channel.m_dLengthMS)) / interval == frames;
  if (!lengthFits)
    return ::testing::AssertionFailure() << "length " << channel.m_dLengthMS << " ms for " << frames
                                         << " frames of " << interval << " ms";
  return ::testing::AssertionSuccess();
}
