#! args: --scene nowhere
#! exit: 1
#! stderr: scene "nowhere" not started
#! stderr: nowhere.json
wait 0.1
