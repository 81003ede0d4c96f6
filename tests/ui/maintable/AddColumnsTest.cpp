/*
 * Tests the sheet that asks where to add columns and for how long. It fills its controls from the
 * document, runs window-modal and reports kOK or kCancel through QDialog::finished. The document
 * changes when a finished handler calls save(), as in the first test; the second connects none and
 * so checks that the sheet itself writes nothing.
 */
#include "ui/maintable/addColumns.h"

#include "document/MyDocument.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

TEST(AddColumnsSheet, OffersTheLastChoicesAndStoresNewOnesOnOK) {
  QWidget window;
  window.show();
  MyDocument doc;
  // Both differ from a new document's 1 and 0, so the sheet must have read them.
  doc._nindexModifyColumn = 2;
  doc._nDurationModifyColumn = 30;
  addColumns* sheet = addColumns::showInWindow(&window, doc);
  QSignalSpy finished(sheet, &QDialog::finished);
  // As the main table does on OK, through its session.
  QObject::connect(sheet, &QDialog::finished, sheet, [&doc, sheet](int code) {
    if (code == addColumns::kOK) sheet->save(doc);
  });
  EXPECT_TRUE(sheet->_groupLocation->button(2)->isChecked());
  EXPECT_EQ(sheet->_duration->text(), "30");
  EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);

  sheet->_groupLocation->button(0)->setChecked(true);
  // The unit is dropped: 25 is stored.
  sheet->_duration->setText("25ms");
  QTest::mouseClick(sheet->okButton, Qt::LeftButton);
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished.at(0).at(0).toInt(), addColumns::kOK);
  EXPECT_EQ(doc._nindexModifyColumn, 0);
  EXPECT_EQ(doc._nDurationModifyColumn, 25);
}

TEST(AddColumnsSheet, CancelAndEscapeLeaveTheDocumentAlone) {
  QWidget window;
  window.show();
  MyDocument doc;
  // Both rounds share one document, and text that is no number must not hold up leaving.
  for (bool escape : {false, true}) {
    addColumns* sheet = addColumns::showInWindow(&window, doc);
    QSignalSpy finished(sheet, &QDialog::finished);
    sheet->_groupLocation->button(2)->setChecked(true);
    sheet->_duration->setText("abc");
    if (escape)
      QTest::keyClick(sheet, Qt::Key_Escape);
    else
      QTest::mouseClick(sheet->cancelButton, Qt::LeftButton);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), addColumns::kCancel);
    EXPECT_EQ(doc._nindexModifyColumn, 1);
    EXPECT_EQ(doc._nDurationModifyColumn, 0);
  }
}
