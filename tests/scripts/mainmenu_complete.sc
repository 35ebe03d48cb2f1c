#! args: --scene mainmenu
# Leaves the main menu for the level select from whatever a child left open:
# the privacy panel is closed and the leave dialog answered "no" (each tap
# lands on nothing when its panel is not open), then play. The completability
# run (tests/app/monkey_scenes.py) plays it after random input.
wait 1
tap close
wait 0.5
tap no
wait 2
tap play
wait-scene scene1
