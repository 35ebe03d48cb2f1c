#! args: --scene demo
#! exit: 1
#! stderr: script:4: no object "ghost" in scene "demo"
tap ghost
