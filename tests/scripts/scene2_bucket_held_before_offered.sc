#! args: --scene scene2
#! needs: scene2
# A finger on the bucket while the cement pours: when the bucket is offered
# under it, it is picked up as a fresh press would pick it up (lifted, its
# small arrow hidden, the big arrow over the mixer).
drag cement tag:tag2
wait 1
press bucket
wait 5
dump bucket
dump Arrow1
dump Arrow
move tag:tag2 0.5
release
