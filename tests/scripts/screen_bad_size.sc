#! args: --scene demo
#! exit: 1
#! stderr: usage: screen WxH
screen 2400x
