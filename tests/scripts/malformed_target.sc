#! args: --scene demo
#! exit: 1
#! stderr: script:5: a target X needs a Y
wait 0.1
drag box 4
