#pragma once

#include "document/MyDocument.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The frame table as the workstation first kept it, for the comparison test only: a map from
// key texts to frames of 48 whole cells, each cell with its own copy of its row's data and its
// own text. Its operations are written the first way too, each over the map; they take their
// settings from a MyDocument that they leave alone, so that the same document can then run the
// real operation.
struct MapCell {
  SharedText _strName;
  SharedText _strDefinition;
  std::int32_t _nDefaultValue = 0;
  std::int32_t _nValue = 0;
  std::int32_t _nMinValue = 0;
  std::int32_t _nMaxValue = 0;
  std::uint8_t _bSelected = 0;
  RGBColor _mColor;
  RGBAColor _nsbgColor = RGBAColor::white();
  std::uint8_t _bAnchor = 0;
  std::string text;

  void setInttoStringValue(std::int32_t value) { text = std::to_string(value); }
};

using MapFrame = std::array<MapCell, kParameterCount>;

// Keys order by the time they name ("20" before "100"), parsed at every comparison.
struct MapKeyOrder {
  bool operator()(const std::string& a, const std::string& b) const;
};

class MapFrameTable {
public:
  std::map<std::string, MapFrame, MapKeyOrder> frames;

  // Builds the table from channel 0 of `doc`: a new document's, or (fromFile) the staging
  // grid's with the anchors the last text read announced.
  void build(const MyDocument& doc, bool fromFile);
  // The table after `doc` undid or redid to the table `saved`: its frames and values, the rows
  // made again from `doc`'s definitions with `saved`'s shown rows and `doc`'s group colours, the
  // header white, no anchors in hidden rows.
  void restore(const MyDocument& doc, const MapFrameTable& saved);
  // The table after `doc` reverted to its saved file.
  void revert(const MyDocument& doc);

  void typedEdit(const MyDocument& doc, std::string_view typed, int column, int row);
  void paste(const MyDocument& doc, std::string_view text, CellAddress topLeft);
  void setAnchor(int row, int column, std::uint8_t anchor);
  void clearAnchors(int first, int last);
  void interpolate(int first, int last);
  void checkDataRange(int row);
  void draw(const std::vector<std::int32_t>& parameters, int frame, std::int32_t value);
  void modifyColumns(const MyDocument& doc, const std::vector<int>& selectedColumns);
  void removeColumns(const MyDocument& doc, const std::vector<int>& selectedColumns);
  void newTimeGrid(const MyDocument& doc);
  void saveParameters(const MyDocument& doc);

  // The version-40 snapshot text of the table, as the first writer made it.
  std::string snapshot(const MyDocument& doc) const;

private:
  MapFrame& frameOfColumn(int column);
  std::vector<MapCell*> rowCells(int row);
  void install(MapFrame header, const std::vector<MapFrame>& kept, std::int32_t interval);
};
