# The parents' sound settings: the gear in the corner held down for two
# seconds brings the grown-ups' gate; a short tap on it does nothing. The
# answer opens the settings, where music goes off and stays off; close
# returns to the menu, which plays on.
wait 1.2
tap parents
wait 0.5
gate
press parents
wait 2.2
release
gate
gate-answer
gate
gate-tap music
gate
get mute_music
gate-tap close
gate
tap play
wait-scene scene1
