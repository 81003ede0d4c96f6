/*
 * Walks the table by place and compares it with the channel's interval, column count and length,
 * stopping at the first mismatch with a message that names it. The frame count comes from the walk
 * itself, so m_nColumnNum and the length are both judged against what the table holds.
 */
#include "FrameGridCheck.h"

#include <cmath>
#include <string>

::testing::AssertionResult frameGridHolds(const MyDocument& document, LengthRule rule) {
  const Channels& channel = document.getChannel(kCurrentChannel);
  const std::int64_t interval = channel.m_nUpdateIntervalMS;
  // Comes first because the AsEntered rule below divides by the interval.
  if (interval < 1) return ::testing::AssertionFailure() << "interval " << interval;

  const FrameTable& table = document._dataTableDictionary;
  std::int64_t k = 0;
  for (; k < table.size(); ++k) {
    const std::string key = table.key(static_cast<std::int32_t>(k));
    if (key != std::to_string(k * interval))
      return ::testing::AssertionFailure()
             << "key " << key << " where " << k * interval << " belongs";
    for (int p = 0; p < kParameterCount; ++p) {
      const ImageAndTextCell cell = table.cell({static_cast<std::int32_t>(k), p});
      const std::string shown = k == 0 ? "0" : std::to_string(cell._nValue);
      if (cell.text != shown)
        return ::testing::AssertionFailure() << "frame " << key << " row " << p << " shows \""
                                             << cell.text << "\", not \"" << shown << "\"";
    }
  }
  // The header is not counted as a frame, so an empty table gives -1.
  const std::int64_t frames = k - 1;
  if (frames < 0) return ::testing::AssertionFailure() << "no header frame";
  if (channel.m_nColumnNum != frames)
    return ::testing::AssertionFailure()
           << "m_nColumnNum " << channel.m_nColumnNum << " for " << frames << " frames";

  // With 95 ms and an interval of 10, nine frames pass AsEntered, as 95 / 10 is 9, but WholeFrames
  // wants exactly 90 ms.
  const bool lengthFits =
      rule == LengthRule::WholeFrames
          ? channel.m_dLengthMS == static_cast<double>(interval * frames)
          : static_cast<std::int64_t>(std::trunc(channel.m_dLengthMS)) / interval == frames;
  if (!lengthFits)
    return ::testing::AssertionFailure() << "length " << channel.m_dLengthMS << " ms for " << frames
                                         << " frames of " << interval << " ms";
  return ::testing::AssertionSuccess();
}
