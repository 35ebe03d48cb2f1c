#! args: --scene scene1
# Job 1 chosen on the level-select screen opens scene 2, ready to play:
# the cement sack goes into the mixer and the water bucket is offered.
tap t1
wait-scene scene2 15
drag cement tag:tag2
wait 5.3
dump bucket
