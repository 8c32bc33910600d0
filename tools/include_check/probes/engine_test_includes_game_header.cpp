// An engine test leaning on the game, directly and through a test helper that opens a game
// session: each must be refused (the test reads this file as
// tests/platform/core/game_probe_test.cpp).
#include <gtest/gtest.h>

#include "progress/player_stats.h"
#include "support/open_session.h"

TEST(EngineProbe, StartsTheGame) { EXPECT_NE(testing_support::OpenSession(app::SessionOptions{}), nullptr); }
