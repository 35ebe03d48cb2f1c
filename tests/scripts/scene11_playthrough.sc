#! args: --scene scene11
# The end screen by input alone: the interstitial shows at once and a fresh
# one loads; the building has the palette's first colour while none is
# stored; the buttons slide into their column, pulsing; "rate_us" opens the
# rating link once a grown-up has answered the gate, and leaves every button
# live; the wand pops a balloon; "home" goes to the main menu.
wait 0.1
dump p1
dump p4
wait 0.5
dump home
dump replay
dump rate_us
tap rate_us
wait 0.2
gate-answer
wait 0.5
dump rate_us
dump home
dump replay
drag magic_wand crack1 0.5
dump crackParticle1
wait 13
tap home
wait-scene mainmenu 1
