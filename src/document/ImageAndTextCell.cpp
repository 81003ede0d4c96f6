/*
 * Overwrites a cell from another, or with defaults for null, keeping its text.
 */
#include "ImageAndTextCell.h"

void ImageAndTextCell::copy(const ImageAndTextCell* source) {
  std::string keptText = std::move(text);
  *this = source ? *source : ImageAndTextCell{};
  text = std::move(keptText);
}
