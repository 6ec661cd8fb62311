# A player's own SDL through SDL's dynamic API: the portable program, unpacked
# on this machine and started with SDL_DYNAMIC_API naming the system's
# libSDL2-2.0.so.0, shows the title with that library mapped into it; started
# without the variable it maps no SDL library at all (its own is linked in).
# Run as: bash test_own_sdl.sh <tarball> <repo-root> <scratch>
source "$(dirname "$0")/lib.sh"
TEST_NAME=linux_own_sdl
system_sdl=$(ldconfig -p | awk '$1 == "libSDL2-2.0.so.0" {print $NF; exit}')
[ -n "$system_sdl" ] || fail "this machine has no libSDL2-2.0.so.0 (tools/setup.sh installs it)"
tar -C "$WORK" -xzf "$TARBALL" || fail "cannot unpack $TARBALL"
FILES=$WORK/Vexmoor/file
VEXMOOR=$WORK/Vexmoor/vexmoor

sdl_maps() { grep -o '[^ ]*libSDL2[^ ]*' "/proc/$GAME_PID/maps" | sort -u | tr '\n' ' '; }
for own in "" "$system_sdl"; do
  : >"$WORK/stderr"
  (cd / && exec env ${own:+SDL_DYNAMIC_API=$own} "$VEXMOOR") >"$WORK/stdout" 2>"$WORK/stderr" &
  GAME_PID=$!
  find_window
  expect_scene 15 "the title${own:+ with SDL_DYNAMIC_API=$own}" $(title_draws 0)
  maps=$(sdl_maps)
  if [ -z "$own" ]; then
    [ -z "$maps" ] || fail "without SDL_DYNAMIC_API the program maps $maps"
    note "its own SDL: no SDL library mapped"
  else
    grep -qF "$(readlink -f "$own")" <<<"$(for m in $maps; do readlink -f "$m"; done)" ||
      fail "with SDL_DYNAMIC_API=$own the program maps '$maps'"
    note "SDL_DYNAMIC_API=$own: $maps mapped, the title shown"
  fi
  press Escape
  expect_exit_code 0
done
note "PASS: the system's SDL through SDL_DYNAMIC_API"
