# Sourced by the scripts that show the game on a display of their own:
#
#   start_virtual_display FOLDER
#
# starts a 640x480 Xvfb that takes the first free display number, with its
# number and its log kept in FOLDER, and sets `display` (":N") and
# `xvfb_pid` for the caller, whose own cleanup stops it. Calls the caller's
# `fail` if the server does not start within 10 s.
start_virtual_display() {
  local folder=$1
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$folder/display" 2>"$folder/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$folder/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$folder/xvfb.log")"
    sleep 0.1
  done
  [ -s "$folder/display" ] || fail "Xvfb gave no display number: $(cat "$folder/xvfb.log")"
  display=":$(head -n1 "$folder/display")"
}
