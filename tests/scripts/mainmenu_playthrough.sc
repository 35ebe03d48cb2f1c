# The front end by input alone, from the game's first scene: the leave
# dialog opened during the intro and closed again, the privacy panel opened
# and closed, then play, and job 1 chosen on the level-select screen. The
# closed dialog and panel show in no view from 4:3 to 21:9 (check-offscreen).
check-offscreen dialoge Policy
key back
wait 1.6
dump dialoge
tap no
wait 2
dump dialoge
check-offscreen dialoge
tap PrivacyPolicies
dump Policy
dump PrivacyPolicies
tap close
wait 0.3
dump Policy
check-offscreen dialoge Policy
tap play
wait-scene scene1
wait 0.1
dump t2
dump l2
tap t2
wait 0.5
tap t1
wait-log test1
wait 3.2
get bar_not_full_yet
wait 0.4
get bar_full
