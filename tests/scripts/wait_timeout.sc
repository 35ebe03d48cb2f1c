#! args: --scene demo
#! exit: 1
wait-log "never written" 0.5
