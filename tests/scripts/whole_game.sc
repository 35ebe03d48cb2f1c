#! needs: scene2 scene3 scene4 scene5 scene6 scene7 scene8 scene10 scene9 scene11
# The whole game from a fresh settings file, by input alone: the main menu,
# job 1 (choosing the green paint in scene 5), job 2 and job 3, the end
# screen, "home" and the main menu again. The level select shows each job
# unlocked by the one before, and every later scene paints its building
# with the green chosen in job 1 (dump p1 as each opens).
wait 1.2
tap play
wait-scene scene1 2
get level2_saves
get level3_saves
# --- job 1
tap t1
wait-scene scene2 5
#! play: scene2_playthrough.sc
wait-scene scene3 2
#! play: scene3_playthrough.sc
wait-scene scene4 2
#! play: scene4_playthrough.sc
wait-scene scene5 2
# Scene 5 as its playthrough plays it, but the green pot is the last choice.
wait 0.2
tap paint1
tap paint3
get building_color
tap cont
wait 0.5
tap brush
wait 0.6
tap brush
wait 0.6
repeat 16
carry inst brush p1 0.2
end
wait-log "step4 calls::1" 1
wait 2.1
tap brush
wait 0.6
repeat 16
carry inst brush p2 0.2
end
wait-log "step4 calls::2" 1
wait 2.1
tap brush
wait 0.6
repeat 16
carry inst brush p3 0.2
end
wait-log "step4 calls::3" 1
wait 2.1
tap brush
wait 0.6
repeat 16
carry inst brush p4 0.2
end
wait-log "step4 calls::4" 1
wait 1.1
tap next
wait-scene scene6 1
wait 0.1
dump p1
#! play: scene6_playthrough.sc
wait-scene scene1 2
get level2_saves
get level3_saves
# --- job 2
tap t2
wait-scene scene7 5
wait 0.1
dump p1
#! play: scene7_playthrough.sc
wait-scene scene8 2
wait 0.1
dump p1
#! play: scene8_playthrough.sc
wait-scene scene10 2
wait 0.1
dump p1
#! play: scene10_playthrough.sc
wait-scene scene1 2
get level2_saves
get level3_saves
# --- job 3
tap t3
wait-scene scene9 5
#! play: scene9_playthrough.sc
wait-scene scene11 2
wait 0.6
dump p1
# --- the end screen: home, and the main menu again
tap home
wait-scene mainmenu 2
wait 1.2
tap play
wait-scene scene1 2
