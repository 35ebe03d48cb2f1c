#! args: --scene demo
#! exit: 1
#! stderr: script:5: unknown command "fly"
wait 0.1
fly away
dump box
