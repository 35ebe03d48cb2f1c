#! args: --scene scene10
# Scene 10: the motor's tap runs the pump for 5 s, and "next" is tapped as
# soon as it shows, while the cheer for the water still speaks: the cheer
# must outlive the change to the level select.
set building_color 3
wait 0.2
tap motor
wait 5.3
tap next
wait-scene scene1 2
wait 1
