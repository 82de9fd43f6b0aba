#pragma once
// The designs levels are built from, one builder per family. Each returns the grid
// and describes what it drew in `detail` for the generator's summary.
#include <string>
#include <vector>

#include "tools/levelgen/LevelGrid.h"
#include "tools/levelgen/Patterns.h"

namespace levelgen {

/// What a design knows of its level.
struct DesignContext {
    int n;                           ///< level number
    int ordinal;                     ///< how many earlier levels have the same family
    double t;                        ///< progress, 0 at level 1 to 1 at the last
    int side;                        ///< target grid side in cells
    int tier;                        ///< grey structure allowed: 0 none to 4 the most
    bool grey;                       ///< grey bricks allowed
    Theme theme, theme2;             ///< the main colours and a second set for backgrounds
    Rng rng;                         ///< this level's own random source
    std::vector<std::string> words;  ///< the lines of a word level
};

/// Levels 1 and 2: three rows, then a small heart.
Grid buildTutorial(int n);
/// A hand-drawn figure, later on a background, in a cage or on a grey ledge.
Grid buildFigure(DesignContext& c, const std::string& name, std::string& detail);
/// A geometric pattern over the whole grid with grey accents.
Grid buildGeometric(DesignContext& c, PatternKind kind, std::string& detail);
/// A figure over its reflection, or a symmetric ink blot.
Grid buildMirror(DesignContext& c, std::string& detail);
/// The words of c.words, or the level number on milestone levels.
Grid buildText(DesignContext& c, std::string& detail);
/// Rows of small figures.
Grid buildTiles(DesignContext& c, std::string& detail);
/// Bands of bricks between grey walls with openings.
Grid buildWalls(DesignContext& c, std::string& detail);
/// A grey maze with bricks in its passages.
Grid buildMaze(DesignContext& c, std::string& detail);
/// Rings of bricks and grey rings with doors round a figure.
Grid buildVault(DesignContext& c, std::string& detail);
/// The last level.
Grid buildFinale(DesignContext& c, std::string& detail);

}  // namespace levelgen
