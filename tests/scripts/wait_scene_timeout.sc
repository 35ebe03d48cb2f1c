#! args: --scene demo
#! exit: 1
#! stderr: script:4: wait-scene scene2: still in "demo" after 1 s
wait-scene scene2 1
