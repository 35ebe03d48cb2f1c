#! after: job1_playthrough.sc
# The game started again after job 1 was finished (the same settings file):
# job 2 is still open and pulses, and choosing it starts its first scene;
# the green chosen in scene 5 is still stored.
get level2_saves
get building_color
wait 1.2
tap play
wait-scene scene1
wait 1
dump l2
dump t2
tap t2
wait-log lv2
wait-scene scene7 15
