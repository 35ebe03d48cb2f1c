#! args: --scene scene9
# Scene 9 played by input alone: the four items into the basket in a mixed
# order (one dropped beside it first), the basket leaves, then the seven
# building pieces fitted one after another, and "next".
#
# The paint can let go on the grass goes home and keeps sorting order 125.
wait 0.3
drag item3 0 3
dump item3
# Into the basket: each drops in on contact, while still held.
drag item3 basket
drag item1 basket
drag item4 basket
dump Arrow
drag item2 basket
wait-log objssss 1
# The jump (1 s) ends inside the basket, which leaves 2 s after the fourth item.
wait 1.1
dump item2
wait 2
dump basket
dump item2
# Carried away: nothing of the basket or the items in it shows at any shape.
check-offscreen basket item1 item2 item3 item4
# The pieces: each lands at (-2.63, -1.4) in 1 s and can then be fitted.
wait 1.1
dump p1
drag p1 p1a
wait 1.1
drag p2 p2a
wait 1.1
drag p3 p3a
wait 1.1
drag p4 p4a
wait 1.1
drag p5 p5a
wait 1.1
drag p6 p6a
wait 1.1
drag p7 p7a
wait-log step4 1
dump p7
dump p7a
check-offscreen p1 p2 p3 p4 p5 p6 p7
wait 0.5
tap next
wait-scene scene11 1
