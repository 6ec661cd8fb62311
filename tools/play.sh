#!/usr/bin/env bash
# Sets up, builds and starts the game from the repository root, where it finds file/.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v apt-get >/dev/null; then
  echo "tools/play.sh installs with apt (Debian, Ubuntu), which this system lacks: play the portable build vexmoor-$(head -n 1 VERSION)-linux-x86_64.tar.gz instead (README.md, \"Portable Linux build\")" >&2
  exit 1
fi
tools/setup.sh play
exec build/vexmoor
