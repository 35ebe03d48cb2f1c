#! args: --scene scene11
# The end screen left for the main menu from whatever a child left it in.
# The completability run (tests/app/monkey_scenes.py) plays it after random input.
wait 0.5
tap home
wait-scene mainmenu 3
