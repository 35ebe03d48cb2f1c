#! args: --scene demo
#! exit: 1
#! stderr: script:4: wait-log "never written": not written within 0.5 s
wait-log "never written" 0.5
