#! args: --scene scene3
# Scene 3 completed from whatever state a child left it in (nineteen wall pieces):
# the playthrough's input without its checks. Each turn waits for its own
# "camera count:" line, which counts as written if the child got there first;
# input for a step already done lands on nothing that is armed.
# The completability run (tests/app/monkey_scenes.py) plays it after random input.

wait-log "camera count:0" 30
wait 2.2
tap handle
wait 0.8
drag inst layer1
wait 5.1
drag wall1 wall1a

wait-log "camera count:1" 30
wait 2.2
tap handle
wait 0.8
drag inst layer2
wait 5.1
drag wall2 wall2a

wait-log "camera count:2" 30
wait 2.2
tap handle
wait 0.8
drag inst layer3
wait 5.1
drag wall3 wall3a

wait-log "camera count:3" 30
wait 2.2
tap handle
wait 0.8
drag inst layer4
wait 5.1
drag wall4 wall4a

wait-log "camera count:4" 30
wait 2.2
tap handle
wait 0.8
drag inst layer5
wait 5.1
drag wall5 wall5a

wait-log "camera count:5" 30
wait 2.2
tap handle
wait 0.8
drag inst layer6
wait 5.1
drag wall6 wall6a

wait-log "camera count:6" 30
wait 2.1
drag wall7 wall7a

wait-log "camera count:7" 30
wait 2.1
drag wall8 wall8a

wait-log "camera count:8" 30
wait 2.1
drag wall9 wall9a

wait-log "camera count:9" 30
wait 2.2
tap handle
wait 0.8
drag inst layer10
wait 5.1
drag wall10 wall10a

wait-log "camera count:10" 30
wait 2.2
tap handle
wait 0.8
drag inst layer11
wait 5.1
drag wall11 wall11a

wait-log "camera count:11" 30
wait 2.2
tap handle
wait 0.8
drag inst layer12
wait 5.1
drag wall12 wall12a

wait-log "camera count:12" 30
wait 2.2
tap handle
wait 0.8
drag inst layer13
wait 5.1
drag wall13 wall13a

wait-log "camera count:13" 30
wait 2.2
tap handle
wait 0.8
drag inst layer14
wait 5.1
drag wall14 wall14a

wait-log "camera count:14" 30
wait 2.2
tap handle
wait 0.8
drag inst layer15
wait 5.1
drag wall15 wall15a

wait-log "camera count:15" 30
wait 2.2
tap handle
wait 0.8
drag inst layer16
wait 5.1
drag wall16 wall16a

wait-log "camera count:16" 30
wait 2.2
tap handle
wait 0.8
drag inst layer17
wait 5.1
drag wall17 wall17a

wait-log "camera count:17" 30
wait 2.1
drag wall18 wall18a

wait-log "camera count:18" 30
wait 2.1
drag wall19 wall19a

wait-log loadscene 30
wait 0.5
tap next
wait-scene scene4 5
wait 0.1
