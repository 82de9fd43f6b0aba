file(REMOVE_RECURSE
  "libbrickfield_game.a"
)
