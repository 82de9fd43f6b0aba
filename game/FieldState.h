#pragma once
// What a round's outcome depends on, read off the game scene: every ball,
// brick and falling prop, the paddle and border, lives, stars and the time
// bar. Recordings compare its digest after every frame and its text at the end.
#include <cstdint>
#include <string>
#include <vector>

class GamePlayTest;

namespace field_state {

/// A digest of the round after a frame (cheap enough for 800 balls every frame).
uint64_t Digest(const GamePlayTest& game);
/// The same state as lines of text, numbers written exactly.
std::vector<std::string> Describe(const GamePlayTest& game);

}  // namespace field_state
