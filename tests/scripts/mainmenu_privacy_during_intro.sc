# The privacy panel opened while the title still flies in: the intro's end
# wakes "play" and "rate" under it, and the open panel keeps taps beside
# its picture from reaching them, even where the pulse and the spin push
# their hit areas out past it. Its close button still works, then "play".
wait 0.3
tap PrivacyPolicies
wait 2
tap -1.27 -4.4
wait 0.3
tap 4.2 -4.45
wait 0.3
tap 6.0 -3.0
wait 0.3
dump Policy
tap close
wait 0.5
tap play
wait-scene scene1
