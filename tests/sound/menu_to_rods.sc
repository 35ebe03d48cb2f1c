# The main menu's music for six seconds, the level select, then scene 2 to
# its first four rods, dragged one right after another: the menu heard
# beside play, and four cheers close together over the mixer and the loaders.
wait 6
tap play
wait-scene scene1 2
wait 1
tap t1
wait-scene scene2 5
drag cement tag:tag2
wait 5.3
drag bucket tag:tag2
wait 5.3
drag bucket1 tag:tag2
wait 5.3
drag bal tag:tag2
wait 3.6
tap body
wait 0.5
drag rod3 rod3a
drag rod1 rod1a
drag rod4 rod4a
drag rod2 rod2a
wait 1
