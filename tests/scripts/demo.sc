#! args: --scene demo
# Every automation command on the demo scene (a draggable box, a trigger
# zone, a sprite button and a UI button), with targets by name, by tag and
# by world point.
dump box
drag box zone 0.5
wait-log "enter box"
dump box
# A drag by hand, the pointer starting at a world point.
press 4 0
move -5 2 0.25
release
wait-log "leave box" 1
dump box
# Picked up by tag, moved in one frame onto the zone.
press tag:crate
move zone
release
wait-log "enter box" 1
drag +4 0 -2 +1 0.25
wait-log "leave box" 1
dump box
# A drag with the default glide of half a second, by name.
drag box zone
wait-log "enter box" 1
dump box
wait 0.5
tap button
wait-log "pressed 7"
# The button takes a moment to spring back before it takes another tap.
wait 0.5
tap 0 -3.5
wait-log "pressed 7"
tap tag:crate
set level2_saves 1
get level2_saves
get level3_saves
# The back key reloads the scene: the box is back where it began.
key back
wait-log back
wait-scene demo
wait 0.1
dump box
dump zone
dump button
# A name with a space in it.
dump Main Camera
tap quit
# The game has quit: nothing below runs.
dump nobody
