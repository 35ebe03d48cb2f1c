#! args: --scene scene10
# Scene 10 played by input alone: the motor is offered, its tap runs the
# pump for 5 s while the water rises, then "next" unlocks job 3 and returns
# to the level-select screen.
set building_color 3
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
