#pragma once
// For the tests that take each level of the game in turn from a table of rows, each row naming its
// level in a member `level`.
#include "Pellimor2.h"
#include "core/Assets.h"
#include "core/Global.h"
#include "platform/display/Quad.h"
#include "scenes/LevelGraph.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gametest {

// Whether `level` is shown under `root`: the current level, its scene made, its fade-in ended (the
// fade's quad gone from the root) and no pack loading.
inline bool levelShown(std::string_view level, const pellimor::Pellimor2* root) {
    const auto& fade = pellimor::Global::instance().qZatmivacka;
    return pellimor::Global::currentLevel == level && pellimor::Global::currentScene &&
           !(fade && fade->parent() == root) && pellimor::Assets::instance().isNotPreloading();
}

// Fails the test unless the rows name each level of the game once, in the game's order.
template <class Row> void expectEveryLevelOnce(std::span<const Row> rows) {
    std::vector<std::string_view> levels;
    for (const Row& row : rows)
        levels.push_back(row.level);
    const auto names = pellimor::LevelGraph::levelNames();
    EXPECT_EQ(levels, std::vector<std::string_view>(names.begin(), names.end()));
}

// Names each parametrized test after its row's level.
struct RowLevelName {
    template <class Row> std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return std::string(info.param.level);
    }
};

} // namespace gametest
