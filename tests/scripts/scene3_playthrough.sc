#! args: --scene scene3
# Scene 3 played by input alone: nineteen wall pieces, fourteen of them on
# a mortar layer. A layer turn: the camera and the tools travel (1 s each),
# the grip is tapped, 0.5 s later the trowel is carried onto the layer,
# which fills in 144 physics steps (2.88 s); the trowel goes back (1 s) and
# the wall piece comes in (1 s) and is dragged onto its silhouette. A turn
# without a layer only moves the camera before its piece comes in.
# At every station the pieces placed (parked at 20, 20) and those still
# waiting off to the left are out of every view, 4:3 to 21:9.

wait-log "camera count:0" 1
# Turn 1: layer1, then wall1.
wait 2.2
check-offscreen wall1 wall2 wall3 wall4 wall5 wall6 wall7 wall8 wall9 wall10 wall11 wall12 wall13 wall14 wall15 wall16 wall17 wall18 wall19
tap handle
wait 0.8
drag inst layer1
wait 5.1
dump layer1
dump inst
drag wall1 wall1a
dump wall1
dump wall1a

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
dump handle
dump wall7
drag wall7 wall7a
dump wall7
dump wall7a

wait-log "camera count:7" 1
# Turn 8: no layer; the grip stays off, the piece comes in after the camera.
wait 2.1
check-offscreen wall1 wall2 wall3 wall4 wall5 wall6 wall7 wall9 wall10 wall11 wall12 wall13 wall14 wall15 wall16 wall17 wall18 wall19
dump handle
dump wall8
drag wall8 wall8a

wait-log "camera count:8" 1
# Turn 9: no layer; the grip stays off, the piece comes in after the camera.
wait 2.1
check-offscreen wall1 wall2 wall3 wall4 wall5 wall6 wall7 wall8 wall10 wall11 wall12 wall13 wall14 wall15 wall16 wall17 wall18 wall19
dump handle
dump wall9
drag wall9 wall9a

wait-log "camera count:9" 1
# Turn 10: layer10, then wall10.
wait 2.2
check-offscreen wall1 wall2 wall3 wall4 wall5 wall6 wall7 wall8 wall9 wall10 wall11 wall12 wall13 wall14 wall15 wall16 wall17 wall18 wall19
tap handle
wait 0.8
drag inst layer10
wait 5.1
dump layer10
dump inst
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
dump handle
dump wall18
drag wall18 wall18a

wait-log "camera count:18" 1
# Turn 19: no layer; the grip stays off, the piece comes in after the camera.
wait 2.1
check-offscreen wall1 wall2 wall3 wall4 wall5 wall6 wall7 wall8 wall9 wall10 wall11 wall12 wall13 wall14 wall15 wall16 wall17 wall18
dump handle
dump wall19
drag wall19 wall19a
dump wall19
dump wall19a

# After the nineteenth piece "next" pulses; its tap loads "scene4".
wait-log loadscene 1
wait 0.5
check-offscreen wall1 wall2 wall3 wall4 wall5 wall6 wall7 wall8 wall9 wall10 wall11 wall12 wall13 wall14 wall15 wall16 wall17 wall18 wall19
tap next
wait-scene scene4 1
wait 0.1
