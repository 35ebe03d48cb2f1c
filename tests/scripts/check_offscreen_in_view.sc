#! args: --scene scene2
#! exit: 1
#! stderr: check-offscreen: "rod1" shows from x -0.54999995 to 1.55
# The truck, loader 2 and the rods of its turn wait beyond every view of the
# first camera station, 4:3 to 21:9; rod 1 waits on its rack in view, so
# asking for it fails and says where it shows.
check-offscreen truck2 loader2 rod5 rod9
screen 1440x1080
check-offscreen truck2 loader2
screen 2520x1080
check-offscreen rod5 rod7
check-offscreen rod1
