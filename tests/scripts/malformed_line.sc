#! args: --scene demo
#! exit: 1
#! stderr: script:4: bad seconds "soon"
wait soon
