#include <gtest/gtest.h>
#include "testing/test_world.h"
TEST(Smoke, Frames) { engine::TestWorld w; w.Advance(1); EXPECT_EQ(w.Time().frameCount, 60); }
