# Job 2 from the level-select screen back to it, by input alone: job 2
# (opened by the stored progress) is chosen, the crane trips, the pieces
# and walls, the water pump; "next" of the pump scene returns to the
# level-select screen, where job 3 is now open and pulses.
set level2_saves 1
set building_color 3
wait 1.2
tap play
wait-scene scene1
wait 0.1
dump l3
tap t2
wait-scene scene7 15
# --- scene 7 ---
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
# --- scene 8 ---
wait 0.1
dump p2
# Waiting above the view or below it: the pieces to come, bowl, tool and sprayer.
check-offscreen bowl inst kandi item2 item3 item4 item5 item6 item7 item8 item9 item10 item11 item12 item13 item14 item15 item16 item17 item18 item19 item20 item21 item22
# Pieces 1 to 3 drop in at the left station, piece 4 at the right.
wait 1.2
drag item1 item1a
dump item1a
wait 1.1
drag item2 item2a
dump item2a
wait 1.1
drag item3 item3a
dump item3a
wait 2.1
# The right station: the placed pieces are parked, the rest wait.
check-offscreen bowl inst kandi item1 item2 item3 item5 item6 item7 item8 item9 item10 item11 item12 item13 item14 item15 item16 item17 item18 item19 item20 item21 item22
drag item4 item4a
dump item4a
wait-log step4 1
# Wall turn 1.
wait 2.1
# Back at the left station for the first wall turn.
check-offscreen kandi item1 item2 item3 item4 item5 item6 item7 item8 item9 item10 item11 item12 item13 item14 item15 item16 item17 item18 item19 item20 item21 item22
tap handle
wait 0.7
carry handle handle layer1
wait 3.1
dump layer1
dump inst
wait-log step1 3
wait 0.6
repeat 16
drag kandi_body part1 0.3
wait 0.1
end
dump part1
dump kandi
# Wall turn 2.
wait 3.1
check-offscreen kandi
tap handle
wait 0.7
carry handle handle layer2
wait 3.1
dump layer2
dump inst
wait-log step2 3
wait 0.6
repeat 16
drag kandi_body part2 0.3
wait 0.1
end
dump part2
dump kandi
# Wall turn 3.
wait 3.1
check-offscreen kandi
tap handle
wait 0.7
carry handle handle layer3
wait 3.1
dump layer3
dump inst
wait-log step3 3
wait 0.6
repeat 16
drag kandi_body part3 0.3
wait 0.1
end
dump part3
dump kandi
# Wall turn 4.
wait 4.1
# The right station for the fourth turn.
check-offscreen kandi item1 item2 item3 item4 item5 item6 item7 item8 item9 item10 item11 item12 item13 item14 item15 item16 item17 item18 item19 item20 item21 item22
tap handle
wait 0.7
carry handle handle layer4
wait 3.1
dump layer4
dump inst
wait-log step4 3
wait 0.6
repeat 16
drag kandi_body part4 0.3
wait 0.1
end
dump part4
dump kandi
wait-log "step9 else" 3
# Pieces 5 to 22.
wait 2.1
# Bowl, tool and sprayer are sent away below the view, at both stations.
check-offscreen bowl inst kandi item1 item2 item3 item4 item6 item7 item8 item9 item10 item11 item12 item13 item14 item15 item16 item17 item18 item19 item20 item21 item22
drag item5 item5a
dump item5a
wait 1.1
drag item6 item6a
dump item6a
wait 1.1
drag item7 item7a
dump item7a
wait 2.1
check-offscreen bowl inst kandi item1 item2 item3 item4 item5 item6 item7 item9 item10 item11 item12 item13 item14 item15 item16 item17 item18 item19 item20 item21 item22
drag item8 item8a
dump item8a
dump Main Camera
wait 2.1
drag item9 item9a
dump item9a
wait 1.1
drag item10 item10a
dump item10a
wait 1.1
drag item11 item11a
dump item11a
wait 2.1
drag item12 item12a
dump item12a
dump Main Camera
wait 2.1
drag item13 item13a
dump item13a
wait 1.1
drag item14 item14a
dump item14a
wait 1.1
drag item15 item15a
dump item15a
wait 2.1
drag item16 item16a
dump item16a
dump Main Camera
wait 1.1
drag item17 item17a
dump item17a
wait 1.1
drag item18 item18a
dump item18a
wait 1.1
drag item19 item19a
dump item19a
wait 1.1
drag item20 item20a
dump item20a
wait 1.1
drag item21 item21a
dump item21a
wait 1.1
drag item22 item22a
dump item22a
wait 1
check-offscreen bowl inst kandi item1 item2 item3 item4 item5 item6 item7 item8 item9 item10 item11 item12 item13 item14 item15 item16 item17 item18 item19 item20 item21 item22
dump Main Camera
wait 0.5
dump next
tap next
wait-scene scene10 1
# --- scene 10 ---
wait 0.2
dump p1
dump Arrow
dump motor
tap motor
wait 0.2
dump Arrow
dump motor
dump water_pump
# A second tap while the pump runs does nothing: the water still stops
# rising 5 s after the first.
wait 2.5
tap motor
wait 2.5
dump Plane
dump water_pump
dump next
tap next
wait-scene scene1 2
get level3_saves
wait 0.2
dump t3
dump l3
get level3_saves
