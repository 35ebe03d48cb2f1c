#! args: --scene demo
#! exit: 1
wait 0.1
fly away
