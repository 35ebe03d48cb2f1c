#! args: --scene scene4
# Scene 4 played by input alone: eight cement layers, two on each of four
# wall parts, and after every second layer the sprayer passed over the part
# sixteen times. A layer turn: the camera travels in odd turns (1 s), the
# grip is tapped, 0.5 s later the trowel is carried onto the layer, which
# fills in 144 physics steps (2.88 s); the trowel goes back (1 s). A spray
# turn: bowl and trowel move on (1 s), the sprayer comes in (1 s); each
# drag into the part is one pass and its release sends the sprayer home.
# Between spray turns the sprayer waits out of every view, 4:3 to 21:9.

wait-log "camera count:0" 1
# Turn 1: layer1.
wait 1.1
check-offscreen kandi
tap handle
wait 0.8
drag inst layer1
wait 3.0
dump layer1
dump cement

wait-log "camera count:1" 1
# Turn 2: layer2, then part1 is sprayed.
wait 0.1
check-offscreen kandi
tap handle
wait 0.8
drag inst layer2
wait 3.0
dump layer2
dump cement
wait 3.1
dump kandi
repeat 15
  drag kandi part1 0.3
  wait 0.05
end
dump part1
drag kandi part1 0.3
dump part1
wait 1.1
dump kandi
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
dump kandi
repeat 15
  drag kandi part2 0.3
  wait 0.05
end
dump part2
drag kandi part2 0.3
dump part2
wait 1.1
dump kandi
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
dump kandi
repeat 15
  drag kandi part3 0.3
  wait 0.05
end
dump part3
drag kandi part3 0.3
dump part3
wait 1.1
dump kandi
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
dump kandi
repeat 15
  drag kandi part4 0.3
  wait 0.05
end
dump part4
drag kandi part4 0.3
dump part4
wait 1.1
dump kandi
check-offscreen kandi

# After the fourth part "step8 else" and "next" pulses; its tap loads "scene5".
wait-log "step8 else" 2
wait 0.5
tap next
wait-scene scene5 1
wait 0.1
