// Compiled by the cell-address order tests: as it stands, and with PARAMETER_FIRST, which must
// not compile.
#include "document/FrameTable.h"

CellAddress addressOf(std::int32_t frame) {
#ifdef PARAMETER_FIRST
  return {kF0, frame};
#else
  return {frame, kF0};
#endif
}
