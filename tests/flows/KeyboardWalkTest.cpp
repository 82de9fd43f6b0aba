// The keyboard-only walk: every screen played with the arrows, Tab, Enter,
// Escape and P alone, every dialog opened and closed without a pointer. One
// test case per starting screen, so they run in parallel.
#include <gtest/gtest.h>

#include "tests/flows/PointerlessWalk.h"

namespace {

class KeyboardWalk : public testing::TestWithParam<size_t> {};

TEST_P(KeyboardWalk, EveryDialogOpensAndClosesWithKeysAlone) {
    walk::WalkAndCheck(walk::Roots()[GetParam()], walk::Device::KEYBOARD);
}

INSTANTIATE_TEST_SUITE_P(Roots, KeyboardWalk, testing::Range<size_t>(0, walk::Roots().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             return walk::TestName(info.param);
                         });

}  // namespace
