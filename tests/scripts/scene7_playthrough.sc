#! args: --scene scene7
# Scene 7 played by input alone: six trips of the crane truck. Each trip
# the truck drives in (1.6 s), the drive button is held until the truck
# reaches the trip's point (3 units a second from x -10.98), the crane
# button is tapped, and 3 s later the truck drives out to x -15.85.
set building_color 2
wait 0.1
dump p4
# Trip 1: to point1 at x -7 (1.33 s held), out again in 2.95 s.
wait 1.7
press crain_btn
wait 1.53
release
dump crain
dump btn1
tap btn1
wait 1.5
dump part1
dump mud
wait 4.65
# Trip 2: to point2 at x -4.5 (2.16 s held), out again in 3.78 s.
wait 1.7
press crain_btn
wait 2.36
release
dump crain
dump btn1
tap btn1
wait 1.5
dump part2
dump mud
wait 5.48
# Trip 3: to point3 at x -2 (2.99 s held), out again in 4.62 s.
wait 1.7
press crain_btn
wait 3.19
release
dump crain
dump btn1
tap btn1
wait 1.5
dump part3
# The middle station: the heaps dug so far are gone.
check-offscreen part1 part2
dump mud
wait 6.32
# Trip 4: to point4 at x 0 (3.66 s held), out again in 5.28 s.
wait 1.7
press crain_btn
wait 3.86
release
dump crain
dump btn1
tap btn1
wait 1.5
dump part4
dump mud
wait 6.98
# Trip 5: to point5 at x 3 (4.66 s held), out again in 6.28 s.
wait 1.7
press crain_btn
wait 4.86
release
dump crain
dump btn1
tap btn1
wait 1.5
dump part5
# The right station.
check-offscreen part1 part2 part3 part4
dump mud
wait 7.98
# Trip 6: to point6 at x 6.5 (5.83 s held), out again in 7.45 s.
wait 1.7
press crain_btn
wait 6.03
release
dump crain
dump btn1
tap btn1
wait 1.5
dump part6
dump mud
wait 9.15
# Back at the left station: the truck has driven away, the buttons are hidden, every heap is dug.
check-offscreen crain crain_btn btn1 mud part1 part2 part3 part4 part5 part6
dump crain_btn
dump btn1
dump next
tap next
wait-scene scene8 1
