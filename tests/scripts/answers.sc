#! args: --scene scene1
# Every touch is answered: a locked job says "not yet" and its job does not
# start; in scene 2 the mixer before it is ready and a rod not offered yet
# say "not yet", and a sack let go in the wrong place is heard going home.
tap t2
tap t3
wait 0.5
set level2_saves 0
tap t1
wait-scene scene2 10
tap body
tap rod1
drag cement 0 3
wait 0.5
dump cement
