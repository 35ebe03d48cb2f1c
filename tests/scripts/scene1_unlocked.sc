# Job 2 unlocked by the stored progress: "t2" is open and pulses, job 3
# stays locked and ignores taps, and the back key still returns to the menu
# while the bar fills.
set level2_saves 1
wait 1.2
tap play
wait-scene scene1
wait 0.1
dump t2
dump l2
dump t3
dump l3
tap t3
wait 0.3
tap t2
wait-log test2
wait 1
dump loading
key back
wait-log mainmenu
wait-scene mainmenu
