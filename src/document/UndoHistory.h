#pragma once

#include "Colors.h"
#include "FrameTable.h"
#include "ParameterDefinition.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// What an undo step takes back: the frame table (sharing its frame blocks with the live table
// wherever the edit did not write), the time grid, and the display settings a parameter file
// carries along with its frames.
struct EditState {
  FrameTable table;
  double lengthMS = 0.0;       // ms
  double sampleRate = 0.0;     // Hz, of the synthesis
  std::int32_t intervalMS = 0; // ms between frames
  std::int32_t frames = 0;     // time frames N
  std::uint8_t cascadeParallel = 1;
  std::array<std::uint8_t, kParameterCount> shown{}; // 1: the row is shown
  std::array<RGBAColor, 10> groupColours{};          // the document's row-group colours
};

// The last kSteps edits of a document, each undone and redone as one step. Each step keeps the
// state before its edit; the state after it is kept when the step is undone, so that redo brings
// back exactly what undo took away. A new edit drops the steps that were undone.
class UndoHistory {
public:
  static constexpr std::size_t kSteps = 10;

  // An edit is about to change `before`.
  void record(EditState before);

  bool canUndo() const { return m_done > 0; }
  bool canRedo() const { return m_done < m_steps.size(); }
  // The steps undo and redo can take, latest first.
  std::size_t undoSteps() const { return m_done; }
  std::size_t redoSteps() const { return m_steps.size() - m_done; }

  // Undoes the last edit still done: keeps `now` for its redo and gives the state before it.
  // Only when canUndo().
  const EditState& undo(EditState now);
  // Redoes the first edit undone: gives the state after it. Only when canRedo().
  const EditState& redo();

private:
  struct Step {
    EditState before;
    EditState after;
  };
  std::vector<Step> m_steps; // oldest first
  std::size_t m_done = 0;    // the steps before this one are done, the others undone
};
