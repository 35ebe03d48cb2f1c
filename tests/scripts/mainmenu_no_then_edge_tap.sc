# After the no button the leave dialog swings out past its closed place and
# back, bringing the yes button into view at the right edge for a moment; a
# tap there then does not end the game. Opened again, yes still quits.
wait 1.2
key back
wait 1.6
tap no
wait 0.5
tap 8.75 -0.2
wait 1.5
dump dialoge
key back
wait 1.6
tap yes
wait 0.5
