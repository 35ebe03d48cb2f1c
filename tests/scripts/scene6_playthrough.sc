#! args: --scene scene6
# Scene 6 played by input alone: fit the ten items onto the building as
# each drops in, then tap "next": job 2 is unlocked and the level select
# opens. No colour has been stored, so the building shows the first colour.
wait 0.1
dump p1
get level2_saves
# Camera stop 1 (2 s), item 1 drops (1 s); the others wait out of sight.
wait 3.1
check-offscreen Arrow item2 item3 item4 item5 item6 item7 item8 item9 item10
# Let go away from its outline, item 1 goes back to where it landed.
drag item1 0 0
wait 0.1
dump item1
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
dump item10a
# The fitted items are parked out of sight at every stop.
check-offscreen Arrow item1 item2 item3 item4 item5 item6 item7 item8 item9 item10
wait 0.1
dump next
tap next
wait-scene scene1 1
get level2_saves
