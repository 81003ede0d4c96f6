/*
 * Moves the boundary m_done through one vector of snapshots; undo and redo hand out references
 * into it, which the next record may invalidate.
 */
#include "UndoHistory.h"

void UndoHistory::record(EditState before) {
  m_steps.resize(m_done);
  // The undone steps are already gone, so a full list here holds only done steps and the oldest is
  // dropped.
  if (m_steps.size() == kSteps) m_steps.erase(m_steps.begin());
  m_steps.push_back({std::move(before), {}});
  m_done = m_steps.size();
}

const EditState& UndoHistory::undo(EditState now) {
  Step& step = m_steps[--m_done];
  step.after = std::move(now);
  return step.before;
}

const EditState& UndoHistory::redo() {
  return m_steps[m_done++].after;
}
