# Sourced by the scripts that build libraries from Debian's own source
# packages (tools/windows/deps.sh, tools/linux/deps.sh) or make Debian roots.
#
# debian_mirror [archive]     the URI of this machine's apt source for the
#                             archive `debian` (default) or `debian-security`
# source_apt_setup DIR        a private apt configuration in DIR with deb-src
#                             lines derived from this machine's apt sources
#                             (deb822 `Types: deb` stanzas, or one-line `deb`
#                             entries); nothing under /etc is touched. Sets
#                             apt_opts and refreshes the lists (without the
#                             network the lists already there are used, with a
#                             warning).
# source_versions PACKAGE...  prints PACKAGE=VERSION (the newest) for each
# source_fetch DIR P=V...     fetches, checks and unpacks each into DIR/P
#
# `apt-get source --download-only` fetches; apt checks each file against the
# signed Sources index. mpg123's .dsc also names the upstream signature
# mpg123_*.orig.tar.bz2.asc, which the archive does not serve, so apt stops
# with an error after fetching everything else. source_fetch therefore checks
# every file named by each .dsc itself (size and SHA-256 of its
# Checksums-Sha256 field), allows only a missing `.asc`, and unpacks with
# `dpkg-source -x --no-check` (the Debian patches applied) after that check.

debian_mirror() {
  local archive=${1:-debian} uri
  uri=$(sed -n "s|^URIs: *\(.*/$archive\)/*\$|\1|p" /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)
  [ -n "$uri" ] || uri=$(sed -n "s|^deb \+\(http[^ ]*/$archive\)/* .*|\1|p" /etc/apt/sources.list 2>/dev/null | head -n 1)
  [ -n "$uri" ] || { echo "no $archive archive configured for apt on this machine" >&2; return 1; }
  echo "$uri"
}

source_apt_setup() {
  local dir=$1 out=$1/sources.list.d f
  mkdir -p "$out" "$dir/lists/partial" "$dir/cache/archives/partial"
  apt_opts=(-o APT::Sandbox::User=$(id -un) -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$out"
            -o "Dir::State::Lists=$dir/lists" -o "Dir::Cache=$dir/cache"
            -o Dir::Etc::Preferences=/dev/null -o "Dir::Etc::PreferencesParts=$dir/none")
  rm -f "$out"/*
  shopt -s nullglob
  for f in /etc/apt/sources.list.d/*.sources; do
    sed -e 's/^Types:.*\bdeb\b.*$/Types: deb-src/' "$f" > "$out/$(basename "$f")"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    if [ -f "$f" ]; then sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >> "$out/derived.list"; fi
  done
  shopt -u nullglob
  ls "$out"/* >/dev/null 2>&1 || { echo "no apt sources found on this machine" >&2; return 1; }
  if ! apt-get "${apt_opts[@]}" -qq update >&2; then
    echo "warning: the source package lists could not be refreshed; using the ones from before" >&2
  fi
}

source_versions() {
  local p v
  for p in "$@"; do
    v=$(apt-cache "${apt_opts[@]}" showsrc "$p" 2>/dev/null |
        awk '/^Version:/ {print $2}' | sort -V | tail -1)
    [ -n "$v" ] || { echo "Debian source package not found: $p" >&2; return 1; }
    echo "$p=$v"
  done
}

# Every file of the .dsc present with its size and SHA-256, but an .asc.
source_check_dsc() {
  local dsc=$1 sum size name bad=0
  while read -r sum size name; do
    if [ ! -f "$name" ]; then
      case $name in *.asc) echo "  $name: not served by the archive, not needed" >&2; continue ;; esac
      echo "missing: $name" >&2; bad=1; continue
    fi
    if [ "$(stat -c %s "$name")" != "$size" ] || ! echo "$sum  $name" | sha256sum --quiet -c -; then
      echo "checksum mismatch: $name" >&2; bad=1
    fi
  done < <(sed -n '/^Checksums-Sha256:/,/^[^ ]/{/^ /p}' "$dsc")
  return $bad
}

source_fetch() {
  local dir=$1 pv p v dsc
  shift
  (
    set -e
    cd "$dir"
    # apt-get exits non-zero for mpg123's missing .asc; what counts is the check below.
    apt-get "${apt_opts[@]}" -qq source --download-only "$@" >"$dir/fetch.log" 2>&1 || true
    for pv in "$@"; do
      p=${pv%%=*} v=${pv#*=}
      dsc=${p}_${v#*:}.dsc
      [ -f "$dsc" ] || { echo "not fetched: $dsc (see $dir/fetch.log)" >&2; exit 1; }
      source_check_dsc "$dsc" || { echo "fetched sources of $p do not match $dsc" >&2; exit 1; }
      dpkg-source -q -x --no-check "$dsc" "$p" >&2
    done
  )
}
