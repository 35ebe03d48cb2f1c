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
check-offscreen loader2 truck2
drag cement tag:tag2
wait 5.3
drag bucket tag:tag2
wait 5.3
drag bucket1 tag:tag2
wait 5.3
drag bal tag:tag2
wait 3.6
check-offscreen cement bucket bucket1 bal avi sand loader2 truck2
tap body
wait 0.5
# Rods 1 to 4 in any order; then loader 1 leaves and loader 2 comes.
drag rod3 rod3a
drag rod1 rod1a
drag rod4 rod4a
drag rod2 rod2a
# Loader 1 leaves (4 s); the camera comes down to where it went (2 s).
wait 6.02
check-offscreen loader cement bucket bucket1 bal avi rod1 rod2 rod3 rod4
wait-log "step for counter:4" 15
# The camera is still panning for a second after loader 2 has stopped.
wait 1.1
check-offscreen loader cement bucket bucket1 bal rod1 rod2 rod3 rod4 truck2
drag rod5 rod5a
wait-log "step for counter:5" 1
drag rod6 rod6a
wait-log "step for counter:6" 1
# Loader 2 moves on to the last rods (4 s; the camera pans 5 s).
wait 5.1
check-offscreen loader rod1 rod2 rod3 rod4 rod5 rod6 truck2
drag rod7 rod7a
wait-log "step for counter:7" 1
drag rod8 rod8a
wait-log "step for counter:8" 1
drag rod9 rod9a
wait-log step8 1
# Loader 2 leaves (4 s), the camera goes to the truck (2 s), the truck comes (4 s).
wait 6.05
check-offscreen loader2 loader rod1 rod2 rod3 rod4 rod5 rod6 rod7 rod8 rod9
wait 4.05
tap body2
# The base fades in; 13.1 s after the drum's button fires (a tap's press
# feedback takes about 0.12 s) the truck sets off.
wait 13
wait 0.4
# The truck leaves in 2 s, then "next" pulses; its tap loads "scene3".
wait 2.2
check-offscreen truck2 loader2 loader rod9
tap next
wait-scene scene3 1
# ------------------------------------------------------------ scene 3
wait-log "camera count:0" 1
# Turn 1: layer1, then wall1.
wait 2.2
check-offscreen wall1 wall2 wall3 wall4 wall5 wall6 wall7 wall8 wall9 wall10 wall11 wall12 wall13 wall14 wall15 wall16 wall17 wall18 wall19
tap handle
wait 0.8
drag inst layer1
wait 5.1
drag wall1 wall1a

wait-log "camera count:1" 1
# Turn 2: layer2, then wall2.
wait 2.2
check-offscreen wall1 wall2 wall3 wall4 wall5 wall6 wall7 wall8 wall9 wall10 wall11 wall12 wall13 wall14 wall15 wall16 wall17 wall18 wall19
tap handle
wait 0.8
drag inst layer2
wait 5.1
drag wall2 wall2a

wait-log "camera count:2" 1
# Turn 3: layer3, then wall3.
wait 2.2
check-offscreen wall1 wall2 wall3 wall4 wall5 wall6 wall7 wall8 wall9 wall10 wall11 wall12 wall13 wall14 wall15 wall16 wall17 wall18 wall19
tap handle
wait 0.8
drag inst layer3
wait 5.1
drag wall3 wall3a

wait-log "camera count:3" 1
# Turn 4: layer4, then wall4.
wait 2.2
check-offscreen wall1 wall2 wall3 wall4 wall5 wall6 wall7 wall8 wall9 wall10 wall11 wall12 wall13 wall14 wall15 wall16 wall17 wall18 wall19
tap handle
wait 0.8
drag inst layer4
wait 5.1
drag wall4 wall4a

wait-log "camera count:4" 1
# Turn 5: layer5, then wall5.
wait 2.2
check-offscreen wall1 wall2 wall3 wall4 wall5 wall6 wall7 wall8 wall9 wall10 wall11 wall12 wall13 wall14 wall15 wall16 wall17 wall18 wall19
tap handle
wait 0.8
drag inst layer5
wait 5.1
drag wall5 wall5a

wait-log "camera count:5" 1
# Turn 6: layer6, then wall6.
wait 2.2
check-offscreen wall1 wall2 wall3 wall4 wall5 wall6 wall7 wall8 wall9 wall10 wall11 wall12 wall13 wall14 wall15 wall16 wall17 wall18 wall19
tap handle
wait 0.8
drag inst layer6
wait 5.1
drag wall6 wall6a

wait-log "camera count:6" 1
# Turn 7: no layer; the grip stays off, the piece comes in after the camera.
wait 2.1
check-offscreen wall1 wall2 wall3 wall4 wall5 wall6 wall8 wall9 wall10 wall11 wall12 wall13 wall14 wall15 wall16 wall17 wall18 wall19
drag wall7 wall7a

wait-log "camera count:7" 1
# Turn 8: no layer; the grip stays off, the piece comes in after the camera.
wait 2.1
check-offscreen wall1 wall2 wall3 wall4 wall5 wall6 wall7 wall9 wall10 wall11 wall12 wall13 wall14 wall15 wall16 wall17 wall18 wall19
drag wall8 wall8a

wait-log "camera count:8" 1
# Turn 9: no layer; the grip stays off, the piece comes in after the camera.
wait 2.1
check-offscreen wall1 wall2 wall3 wall4 wall5 wall6 wall7 wall8 wall10 wall11 wall12 wall13 wall14 wall15 wall16 wall17 wall18 wall19
drag wall9 wall9a

wait-log "camera count:9" 1
# Turn 10: layer10, then wall10.
wait 2.2
check-offscreen wall1 wall2 wall3 wall4 wall5 wall6 wall7 wall8 wall9 wall10 wall11 wall12 wall13 wall14 wall15 wall16 wall17 wall18 wall19
tap handle
wait 0.8
drag inst layer10
wait 5.1
drag wall10 wall10a

wait-log "camera count:10" 1
# Turn 11: layer11, then wall11.
wait 2.2
check-offscreen wall1 wall2 wall3 wall4 wall5 wall6 wall7 wall8 wall9 wall10 wall11 wall12 wall13 wall14 wall15 wall16 wall17 wall18 wall19
tap handle
wait 0.8
drag inst layer11
wait 5.1
drag wall11 wall11a

wait-log "camera count:11" 1
# Turn 12: layer12, then wall12.
wait 2.2
check-offscreen wall1 wall2 wall3 wall4 wall5 wall6 wall7 wall8 wall9 wall10 wall11 wall12 wall13 wall14 wall15 wall16 wall17 wall18 wall19
tap handle
wait 0.8
drag inst layer12
wait 5.1
drag wall12 wall12a

wait-log "camera count:12" 1
# Turn 13: layer13, then wall13.
wait 2.2
check-offscreen wall1 wall2 wall3 wall4 wall5 wall6 wall7 wall8 wall9 wall10 wall11 wall12 wall13 wall14 wall15 wall16 wall17 wall18 wall19
tap handle
wait 0.8
drag inst layer13
wait 5.1
drag wall13 wall13a

wait-log "camera count:13" 1
# Turn 14: layer14, then wall14.
wait 2.2
check-offscreen wall1 wall2 wall3 wall4 wall5 wall6 wall7 wall8 wall9 wall10 wall11 wall12 wall13 wall14 wall15 wall16 wall17 wall18 wall19
tap handle
wait 0.8
drag inst layer14
wait 5.1
drag wall14 wall14a

wait-log "camera count:14" 1
# Turn 15: layer15, then wall15.
wait 2.2
check-offscreen wall1 wall2 wall3 wall4 wall5 wall6 wall7 wall8 wall9 wall10 wall11 wall12 wall13 wall14 wall15 wall16 wall17 wall18 wall19
tap handle
wait 0.8
drag inst layer15
wait 5.1
drag wall15 wall15a

wait-log "camera count:15" 1
# Turn 16: layer16, then wall16.
wait 2.2
check-offscreen wall1 wall2 wall3 wall4 wall5 wall6 wall7 wall8 wall9 wall10 wall11 wall12 wall13 wall14 wall15 wall16 wall17 wall18 wall19
tap handle
wait 0.8
drag inst layer16
wait 5.1
drag wall16 wall16a

wait-log "camera count:16" 1
# Turn 17: layer17, then wall17.
wait 2.2
check-offscreen wall1 wall2 wall3 wall4 wall5 wall6 wall7 wall8 wall9 wall10 wall11 wall12 wall13 wall14 wall15 wall16 wall17 wall18 wall19
tap handle
wait 0.8
drag inst layer17
wait 5.1
drag wall17 wall17a

wait-log "camera count:17" 1
# Turn 18: no layer; the grip stays off, the piece comes in after the camera.
wait 2.1
check-offscreen wall1 wall2 wall3 wall4 wall5 wall6 wall7 wall8 wall9 wall10 wall11 wall12 wall13 wall14 wall15 wall16 wall17 wall19
drag wall18 wall18a

wait-log "camera count:18" 1
# Turn 19: no layer; the grip stays off, the piece comes in after the camera.
wait 2.1
check-offscreen wall1 wall2 wall3 wall4 wall5 wall6 wall7 wall8 wall9 wall10 wall11 wall12 wall13 wall14 wall15 wall16 wall17 wall18
drag wall19 wall19a

# After the nineteenth piece "next" pulses; its tap loads "scene4".
wait-log loadscene 1
wait 0.5
check-offscreen wall1 wall2 wall3 wall4 wall5 wall6 wall7 wall8 wall9 wall10 wall11 wall12 wall13 wall14 wall15 wall16 wall17 wall18 wall19
tap next
wait-scene scene4 1
# ------------------------------------------------------------ scene 4
wait-log "camera count:0" 1
# Turn 1: layer1.
wait 1.1
check-offscreen kandi
tap handle
wait 0.8
drag inst layer1
wait 3.0

wait-log "camera count:1" 1
# Turn 2: layer2, then part1 is sprayed.
wait 0.1
check-offscreen kandi
tap handle
wait 0.8
drag inst layer2
wait 3.0
wait 3.1
repeat 15
  drag kandi part1 0.3
  wait 0.05
end
drag kandi part1 0.3
wait 1.1
check-offscreen kandi

wait-log "camera count:2" 1
# Turn 3: layer3.
wait 1.1
check-offscreen kandi
tap handle
wait 0.8
drag inst layer3
wait 3.0

wait-log "camera count:3" 1
# Turn 4: layer4, then part2 is sprayed.
wait 0.1
check-offscreen kandi
tap handle
wait 0.8
drag inst layer4
wait 3.0
wait 3.1
repeat 15
  drag kandi part2 0.3
  wait 0.05
end
drag kandi part2 0.3
wait 1.1
check-offscreen kandi

wait-log "camera count:4" 1
# Turn 5: layer5.
wait 1.1
check-offscreen kandi
tap handle
wait 0.8
drag inst layer5
wait 3.0

wait-log "camera count:5" 1
# Turn 6: layer6, then part3 is sprayed.
wait 0.1
check-offscreen kandi
tap handle
wait 0.8
drag inst layer6
wait 3.0
wait 3.1
repeat 15
  drag kandi part3 0.3
  wait 0.05
end
drag kandi part3 0.3
wait 1.1
check-offscreen kandi

wait-log "camera count:6" 1
# Turn 7: layer7.
wait 1.1
check-offscreen kandi
tap handle
wait 0.8
drag inst layer7
wait 3.0

wait-log "camera count:7" 1
# Turn 8: layer8, then part4 is sprayed.
wait 0.1
check-offscreen kandi
tap handle
wait 0.8
drag inst layer8
wait 3.0
wait 3.1
repeat 15
  drag kandi part4 0.3
  wait 0.05
end
drag kandi part4 0.3
wait 1.1
check-offscreen kandi

# After the fourth part "step8 else" and "next" pulses; its tap loads "scene5".
wait-log "step8 else" 2
wait 0.5
tap next
wait-scene scene5 1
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
# The building stands in the chosen green.
wait 0.1
dump p1
# Camera stop 1 (2 s), item 1 drops (1 s); the others wait out of sight.
wait 3.1
check-offscreen Arrow item2 item3 item4 item5 item6 item7 item8 item9 item10
# Let go away from its outline, item 1 goes back to where it landed.
drag item1 0 0
wait 0.1
drag item1 item1a
# Camera stop 2 (3 s), then items 2 to 6, each dropping (1 s) when the one
# before fits. Item 1 is parked out of sight, the others wait above.
wait 4.1
check-offscreen Arrow item1 item3 item4 item5 item6 item7 item8 item9 item10
drag item2 item2a
wait 1.1
drag item3 item3a
wait 1.1
drag item4 item4a
wait 1.1
drag item5 item5a
wait 1.1
drag item6 item6a
# Camera stop 3 (3 s), then items 7 to 10.
wait 4.1
check-offscreen Arrow item1 item2 item3 item4 item5 item6 item8 item9 item10
drag item7 item7a
wait 1.1
drag item8 item8a
wait 1.1
drag item9 item9a
wait 1.1
drag item10 item10a
# The fitted items are parked out of sight at every stop.
check-offscreen Arrow item1 item2 item3 item4 item5 item6 item7 item8 item9 item10
wait 0.1
tap next
wait-scene scene1 1
# Back on the level-select screen: job 2 is open and, once its pulse has
# started (0.5 s), squashes and stretches like job 1.
get level2_saves
wait 1
dump l2
dump t2
