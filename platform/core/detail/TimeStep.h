#pragma once
// Shared by actions and the scheduler: how close a running time must come to
// an end to count as having reached it.

namespace pf::detail {

/// Seconds. Frame times like 1/60 do not add up exactly in float; without
/// this margin a 0.15 s action at 60 fps would end one frame late.
constexpr float kTimeEpsilon = 1e-5f;

}  // namespace pf::detail
