#! args: --scene scene8
# Scene 8 played by input alone: four pieces, four wall turns (the grip
# loads the tool, the tool plasters the layer, the sprayer is passed over
# the wall part sixteen times), then eighteen more pieces and "next".
# A piece drops in over 1 s; a camera pan takes 1 s; bowl and tool come
# in 1 s each, the sprayer in 0.5 s; a layer fills in 144 physics steps.
set building_color 4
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
