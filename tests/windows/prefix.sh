# Sourced: Wine of our own and the Wine prefixes of the Windows tests.
# make_prefix makes a fresh one with wineboot (seconds of CPU); copy_prefix
# gives a test a fresh copy of one made before (tests/windows/make_prefix.sh,
# once per test run), which is what each test starts from.

# No debug output, no offer to download Mono or Gecko, and no desktop menu
# entries written for Start-menu shortcuts (winemenubuilder) into $HOME.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# make_prefix <folder> <log>: wineboot into a folder that does not exist yet.
# Making a prefix on a busy machine failed once in Wine itself ("could not
# load kernel32.dll"): a second, clean try before giving up.
boot_prefix() { WINEPREFIX=$1 wineboot -i >"$2" 2>&1 && WINEPREFIX=$1 wineserver -w; }
make_prefix() {
  boot_prefix "$1" "$2" && return 0
  WINEPREFIX=$1 wineserver -k 2>/dev/null
  rm -rf "$1"
  boot_prefix "$1" "$2"
}

# copy_prefix <template> <folder>: a prefix of its own, as fresh as the
# template. Wine's own programs and libraries (the large files under
# windows/, which nothing here writes) are hard links to the template's;
# every other file (the registry, the user's folders, the small .ini files)
# is a copy. Left out: the file naming the template's wineserver folder, so
# that each copy's wineserver makes one of its own.
copy_prefix() {
  cp -al "$1" "$2" || return 1
  rm -f "$2/wineserver"
  (cd "$1" && find . -type f ! -name wineserver ! \( -path './drive_c/windows/*' -size +100k \) -print0 |
    xargs -0 cp -a --parents --remove-destination -t "$2")
}
