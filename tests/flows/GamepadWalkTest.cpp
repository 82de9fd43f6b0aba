// The gamepad-only walk: every screen played with the d-pad, A, B and Start
// alone, through the same translation a real controller's buttons take; every
// dialog opened and closed without a pointer or a key.
#include <gtest/gtest.h>

#include "tests/flows/PointerlessWalk.h"

namespace {

class GamepadWalk : public testing::TestWithParam<size_t> {};

TEST_P(GamepadWalk, EveryDialogOpensAndClosesWithAGamepadAlone) {
    walk::WalkAndCheck(walk::Roots()[GetParam()], walk::Device::GAMEPAD);
}

INSTANTIATE_TEST_SUITE_P(Roots, GamepadWalk, testing::Range<size_t>(0, walk::Roots().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             return walk::TestName(info.param);
                         });

}  // namespace
