#! args: --scene scene4
# Scene 4 completed from whatever state a child left it in (eight layers and four sprayed parts):
# the playthrough's input without its checks. Each turn waits for its own
# "camera count:" line, which counts as written if the child got there first;
# input for a step already done lands on nothing that is armed.
# The completability run (tests/app/monkey_scenes.py) plays it after random input.

wait-log "camera count:0" 30
wait 1.1
tap handle
wait 0.8
drag inst layer1
wait 3.0

wait-log "camera count:1" 30
wait 0.1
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

wait-log "camera count:2" 30
wait 1.1
tap handle
wait 0.8
drag inst layer3
wait 3.0

wait-log "camera count:3" 30
wait 0.1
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

wait-log "camera count:4" 30
wait 1.1
tap handle
wait 0.8
drag inst layer5
wait 3.0

wait-log "camera count:5" 30
wait 0.1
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

wait-log "camera count:6" 30
wait 1.1
tap handle
wait 0.8
drag inst layer7
wait 3.0

wait-log "camera count:7" 30
wait 0.1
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

wait-log "step8 else" 30
wait 0.5
tap next
wait-scene scene5 5
wait 0.1
