# Empty compiler generated dependencies file for brickfield_game.
# This may be replaced when dependencies are built.
