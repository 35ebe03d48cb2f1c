#! args: --scene demo
# Blocks and carries on the demo scene: the box rubbed over the zone twice,
# then carried so that its centre ends on the zone.
repeat 2
  drag box zone 0.25
  wait-log "enter box" 1
  repeat 1
    drag box -5 0 0.25
  end
  wait-log "leave box" 1
end
dump box
carry box box 4 0.5 0.25
wait-log "enter box" 1
dump box
