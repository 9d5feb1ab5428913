# Sourced by the scripts that take the README's pictures: the program started in a home of its own
# on the private X server they run on, as a user opens it, with its help window closed.
#   start_program BUILD_DIR [VAR=value...]   starts it (the settings file is $home/.config/vidmora/vidmora.conf);
#                                             sets $pid and $main
#   wait_until 'CONDITION'                    waits up to 30 s, fails otherwise
#   other_window                              a visible window of the program other than the main one
#   end_program                               Esc on the main window, and waits for the end
home=$(mktemp -d)
pid=
finish() {
  if [ -n "$pid" ] && kill -0 "$pid" 2> /dev/null; then kill -KILL "$pid"; fi
  rm -rf "$home"
}
trap finish EXIT
mkdir -p "$home/bin" "$home/.config/vidmora"
printf '#!/bin/sh\n' > "$home/bin/xdg-open"  # no browser for the announcement page
chmod +x "$home/bin/xdg-open"

wait_until() {
  for _ in $(seq 300); do eval "$1" && return 0; sleep 0.1; done
  echo "gave up waiting for: $1" >&2
  exit 1
}
visible_windows() { xdotool search --onlyvisible --pid "$pid" 2> /dev/null || true; }
main_window() {  # xdotool's --name ignores case; the main window is named exactly "Vidmora"
  for w in $(visible_windows); do [ "$(xdotool getwindowname "$w")" = Vidmora ] && echo "$w" && return; done
  return 0
}
other_window() { visible_windows | grep -vx "$main" | head -1; }

start_program() {
  local build=$1
  shift
  env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home" PATH="$home/bin:$PATH" \
    QT_QPA_PLATFORM=xcb "$@" "$build/vidmora" > "$home/program.log" 2>&1 &
  pid=$!
  wait_until 'main=$(main_window); [ -n "$main" ]'
  wait_until '[ -n "$(other_window)" ]'
  local help
  help=$(other_window)
  xdotool windowactivate --sync "$help" key Escape
  wait_until '! visible_windows | grep -qx "$help"'
}

end_program() {
  xdotool windowactivate --sync "$main" key Escape
  wait "$pid"
  pid=
}
