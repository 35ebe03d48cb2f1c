#! args: --scene demo
#! exit: 1
#! stderr: script:4: no active object with tag "nothing"
tap tag:nothing
