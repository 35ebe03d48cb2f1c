#! args: --scene scene2
#! exit: 1
#! stderr: check-offscreen: "rod5" shows from x 2.95 to 5.05
# Rod 5 waits at x 4 for its loader: beyond the 16:9 edge of the first
# camera station (2.49) but inside its 21:9 view (5.27), so it is in view.
# The truck and loader 2 wait beyond every view.
check-offscreen truck2 loader2 rod9
screen 1440x1080
check-offscreen truck2 loader2
screen 2520x1080
check-offscreen rod5
