#! args: --scene scene11
# "replay" goes back to the level select, not to scene 9; the button is off
# before the scene changes.
wait 1
tap replay
wait-scene scene1 1
