#pragma once
// The difficulty curve of a sweep drawn as a PNG: the median time to clear of every level with the
// band its neighbours allow, and the lives lost per run.
#include <string>
#include <vector>

#include "tools/levelsweep/SweepReport.h"

namespace levelsweep {

/// Draws the curve of `mode` with the labels in the TrueType font at fontPath; false with `error` set.
bool writeCurvePlot(const std::vector<LevelRow>& rows, const std::string& mode, const LevelRules& rules,
                    const std::string& fontPath, const std::string& pngPath, std::string& error);

}  // namespace levelsweep
