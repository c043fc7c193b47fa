/*
 * Checks that the system cursor is still visible after Build() and hidden by the first frame.
 */
#include <gtest/gtest.h>

#include "support/GameFixture.h"

namespace {

class SystemCursorTest : public GameFixture {};

TEST_F(SystemCursorTest, ThePointerSpriteHidesTheSystemCursorFromTheStart) {
    Build();
    EXPECT_TRUE(scene->systemCursorVisible);
    Frame();
    EXPECT_FALSE(scene->systemCursorVisible);
}

}  // namespace
