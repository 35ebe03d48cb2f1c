#! args: --scene scene2
# Scene 2 played by input alone: fill the mixer, start it, load the nine
# rods, tap the truck's drum, wait for the base, tap "next". At each camera
# station, whatever waits off stage or has been sent away shows in no view
# from 4:3 to 21:9 (check-offscreen).
#
# The four ingredients, each offered when the one before has been poured
# (a pour takes 5.2 s; the sand 3.5 s).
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
dump body
tap body
wait 0.5
dump body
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
dump rod9a
# Loader 2 leaves (4 s), the camera goes to the truck (2 s), the truck comes (4 s).
wait 6.05
check-offscreen loader2 loader rod1 rod2 rod3 rod4 rod5 rod6 rod7 rod8 rod9
wait 4.05
dump body2
tap body2
# The base fades in; 13.1 s after the drum's button fires (a tap's press
# feedback takes about 0.12 s) the truck sets off.
wait 13
dump truck2
dump truck_standing
wait 0.4
dump truck_standing
dump truck_move
dump base
# The truck leaves in 2 s, then "next" pulses; its tap loads "scene3".
wait 2.2
check-offscreen truck2 loader2 loader rod9
tap next
wait-scene scene3 1
wait 0.1
