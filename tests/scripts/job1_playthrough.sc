# Job 1 from the main menu back to the level-select screen, by input
# alone: play, job 1, then scenes 2 to 6 played as their own playthroughs
# play them (the same input, the same checks out of view at every camera
# station); the colour chosen in scene 5 colours the building in scene 6,
# and the last "next" returns to the level select with job 2 unlocked and
# pulsing. job1_remembered.sc plays on from the settings file it leaves.
wait 1.2
tap play
wait-scene scene1
wait 0.1
get level2_saves
tap t1
wait-scene scene2 15
# ------------------------------------------------------------ scene 2
#! play: scene2_playthrough.sc
# ------------------------------------------------------------ scene 3
#! play: scene3_playthrough.sc
# ------------------------------------------------------------ scene 4
#! play: scene4_playthrough.sc
# ------------------------------------------------------------ scene 5
# Green, the third pot, is the colour chosen.
wait 0.2
check-offscreen Arrow
tap paint1
tap paint3
get building_color
tap cont
# A tap on the brush while the camera still moves is ignored.
wait 0.5
tap brush
wait 0.6
check-offscreen bg1 Arrow
# Each pass: the camera has stopped; tap the brush, it dips (0.5 s), then
# sixteen strokes of the brush over the wall part finish it.
tap brush
wait 0.6
repeat 16
carry inst brush p1 0.2
end
wait-log "step4 calls::1" 1
wait 2.1
check-offscreen bg1
tap brush
wait 0.6
repeat 16
carry inst brush p2 0.2
end
wait-log "step4 calls::2" 1
wait 2.1
check-offscreen bg1
tap brush
wait 0.6
repeat 16
carry inst brush p3 0.2
end
wait-log "step4 calls::3" 1
wait 2.1
check-offscreen bg1
tap brush
wait 0.6
repeat 16
carry inst brush p4 0.2
end
wait-log "step4 calls::4" 1
# The tool and its paint go away below the view, then "next" pulses.
wait 1.1
check-offscreen inst paint bg1 Arrow
tap next
wait-scene scene6 1
# ------------------------------------------------------------ scene 6
#! play: scene6_playthrough.sc
wait 1
dump l2
dump t2
