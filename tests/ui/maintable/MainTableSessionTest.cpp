/*
 * Checks shared ownership: the table keeps its document's session alive after the caller lets go,
 * and the session ends with the table.
 */
#include "document/MyDocument.h"
#include "ui/document/DocumentSession.h"
#include "ui/maintable/mainTable.h"

#include <gtest/gtest.h>
#include <memory>

TEST(MainTableSession, TheTableHoldsItsDocumentsSessionAsEveryOtherWindowDoes) {
  auto document = std::make_unique<MyDocument>();
  document->buildFrameTable();
  auto session = std::make_shared<DocumentSession>(std::move(document), QStringLiteral("Held"));
  // A weak pointer observes the session without prolonging its life.
  const std::weak_ptr<DocumentSession> watched = session;
  auto table = std::make_unique<mainTable>(session);
  session.reset();
  ASSERT_FALSE(watched.expired()) << "the table keeps the document open";
  EXPECT_EQ(table->model()->columnCount(), 21);
  table.reset();
  EXPECT_TRUE(watched.expired()) << "the document went with its last window";
}
