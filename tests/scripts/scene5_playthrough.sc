#! args: --scene scene5
# Scene 5 played by input alone: choose a colour, change the choice, confirm,
# then paint the four wall parts with the brush and tap "next".
#
# The chooser: green first, then the lilac-grey of the first pot; the
# preview and the stored colour follow the last choice. The hint arrow
# waits out of sight until the tool is first carried; the chooser, once
# confirmed, and at the end the tool and its paint are gone from every view
# of the camera stop they are seen from.
wait 0.2
check-offscreen Arrow
tap paint3
get building_color
tap paint1
get building_color
dump resort
dump cont
tap cont
dump p1
dump brush-paint
# A tap on the brush while the camera still moves is ignored.
wait 0.5
tap brush
wait 0.6
dump inst
check-offscreen bg1 Arrow
# Each pass: the camera has stopped; tap the brush, it dips (0.5 s), then
# sixteen strokes of the brush over the wall part finish it.
tap brush
wait 0.6
dump inst
repeat 16
carry inst brush p1 0.2
end
wait-log "step4 calls::1" 1
dump p1
wait 2.1
check-offscreen bg1
tap brush
wait 0.6
repeat 16
carry inst brush p2 0.2
end
wait-log "step4 calls::2" 1
wait 2.1
check-offscreen bg1
tap brush
wait 0.6
repeat 16
carry inst brush p3 0.2
end
wait-log "step4 calls::3" 1
wait 2.1
check-offscreen bg1
tap brush
wait 0.6
repeat 16
carry inst brush p4 0.2
end
wait-log "step4 calls::4" 1
# The tool and its paint go away below the view, then "next" pulses.
wait 1.1
dump inst
dump paint
check-offscreen inst paint bg1 Arrow
tap next
wait-scene scene6 1
