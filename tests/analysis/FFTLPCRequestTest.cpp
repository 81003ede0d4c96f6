/*
 * Builds a ten-second document by hand and checks the analysis request made from it: start sample,
 * shared signal, absent model and settings.
 */
#include "analysis/FFTLPCRequest.h"

#include "document/MyDocument.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(FFTLPCRequest, TheRequestOfADocumentStartsAtTheFrameOfItsSynthesis) {
  MyDocument doc;
  Channels& current = doc.m_Channel[kCurrentChannel];
  current.m_nUpdateIntervalMS = 0; // read as 10
  // The block is sized in bytes, while m_dwFileLength below counts floats.
  const SharedBlock samples = std::make_shared<MemoryBlock>(110250 * sizeof(float));
  current.m_hData = samples;
  current.m_dwFileLength = 110250;
  current.m_dSampleRate = 11025.0;
  doc.m_analysis = AnalysisSettings::forSampleRate(11025.0);
  doc.m_analysis.m_nFFTDBGrid = 7;

  const FFTLPCRequest request = fftlpcRequest(doc, 1000, 321);
  // 109890 is 999 times 110, the whole samples in 10 ms at 11025 Hz (110.25).
  EXPECT_EQ(request.synthesisStart, 109890);
  EXPECT_EQ(current.m_nUpdateIntervalMS, 0) << "reading the document changes nothing of it";
  EXPECT_EQ(request.synthesis.samples, samples) << "the signal is shared, not copied";
  EXPECT_EQ(request.model.count, 0u);
  EXPECT_FALSE(modelLoaded(doc));
  EXPECT_EQ(request.settings, doc.m_analysis);
  EXPECT_EQ(request.points, 321);
}

} // namespace
