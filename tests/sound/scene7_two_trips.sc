#! args: --scene scene7
# Scene 7's first two trips of the crane truck: each cheer over the truck,
# the crane and the drive button.
set building_color 2
wait 1.8
press crain_btn
wait 1.53
release
tap btn1
wait 6.15
wait 1.7
press crain_btn
wait 2.36
release
tap btn1
wait 3
