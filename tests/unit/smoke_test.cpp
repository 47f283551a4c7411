/*
 * Stores one record, then checks its text and the blocks held while the table is still alive.
 */
#include <gtest/gtest.h>

#include "dbfmt.h"
#include "fault_memory.h"

TEST(Smoke, RoadTableKeepsItsFigures) {
    DbFormatter t;
    ASSERT_EQ(t.AddField('C', "NAME"), DBFMT_OK);
    const double q = 1.5;
    ASSERT_EQ(t.AddRecord('C', "Bolt", 'N', &q), DBFMT_OK);
    EXPECT_STREQ(t.firstRecord->text, "Bolt\n");
    EXPECT_EQ(dbfmt_test::BlocksHeld(), 3);
}
