// The ignore list outside a game session: the request is the session's assertion and marks nothing.
#include "sources/Ignore/IgnoreManager.h"

#include <gtest/gtest.h>

#include "sources/GlobalData.h"
#include "tests/sources/game_data_fixture.h"

namespace game_test {
namespace {

class IgnoreManagerTest : public GameDataTest {};

TEST_F(IgnoreManagerTest, ARequestWithoutAGameSessionAssertsAndCanBeMadeLater) {
    GlobalData data;
    data.system = &system_;
    IgnoreManager manager;
    manager.g_data = &data;
    manager.RequestList();
    EXPECT_TRUE(Asserted("g_data->game_play"));
    EXPECT_EQ(manager.list_requested, 0u);
}

}  // namespace
}  // namespace game_test
