#! args: --scene scene1
# The level select left for job 1 from whatever state a child left it in.
# The completability run (tests/app/monkey_scenes.py) plays it after random input.
tap t1
wait-scene scene2 10
