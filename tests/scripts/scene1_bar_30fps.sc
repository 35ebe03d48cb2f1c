#! args: --scene scene1 --fps 30
# The loading bar fills in about 3.3 s of game time at 30 frames a second;
# then the interstitial shows and job 1's first scene is asked for.
tap t1
wait-log lv1
wait 3.2
get bar_not_full_yet
wait 0.4
get bar_full
