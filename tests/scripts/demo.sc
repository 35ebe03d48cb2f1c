#! args: --scene demo
# Every automation command on the demo scene: a draggable box, a trigger zone, a button.
dump box
drag box zone 0.5
wait-log "enter box"
dump box
press 4 0
move -5 2 0.25
release
wait-log "leave box" 1
tap button
wait-log pressed 7
set level2_saves 1
get level2_saves
tap tag:crate
key back
wait 0.5
wait-scene demo
