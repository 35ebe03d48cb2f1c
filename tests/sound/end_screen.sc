#! args: --scene scene11
# The end screen, started on its own, for six seconds.
wait 6
