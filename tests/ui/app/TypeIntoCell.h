#pragma once

#include <QAbstractItemModel>
#include <QApplication>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

// Types into a cell of `table` as a user does: a click, the text, Return; returns once the
// editor has handed the text over and closed.
inline void typeIntoCell(QTableView& table, int row, int column, const QString& text) {
  QWidget* viewport = table.viewport();
  const QPoint centre = table.visualRect(table.model()->index(row, column)).center();
  QTest::mouseClick(viewport, Qt::LeftButton, {}, centre);
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, centre);
  QPointer<QWidget> editor = QApplication::focusWidget();
  ASSERT_NE(editor, viewport);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor.isNull(); }, 2000));
}
