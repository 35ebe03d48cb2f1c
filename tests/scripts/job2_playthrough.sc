# Job 2 from the level-select screen back to it, by input alone: job 2
# (opened by the stored progress) is chosen, the crane trips, the pieces
# and walls, the water pump; "next" of the pump scene returns to the
# level-select screen, where job 3 is now open and pulses.
set level2_saves 1
set building_color 3
wait 1.2
tap play
wait-scene scene1
wait 0.1
dump l3
tap t2
wait-scene scene7 15
# --- scene 7 ---
#! play: scene7_playthrough.sc
# --- scene 8 ---
#! play: scene8_playthrough.sc
# --- scene 10 ---
#! play: scene10_playthrough.sc
wait 0.2
dump t3
dump l3
get level3_saves
