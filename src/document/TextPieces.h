#pragma once

#include <string_view>
#include <vector>

// The pieces of `text` between `separator`s, the piece after the last included: "a\tb\t" gives
// "a", "b" and "".
std::vector<std::string_view> piecesOf(std::string_view text, char separator);
