# The back key opens the leave dialog; its yes button ends the run at once.
wait 1.2
key back
wait 1.6
tap yes
wait 1
