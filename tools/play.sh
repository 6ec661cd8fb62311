#!/usr/bin/env bash
# Sets up, builds and starts the game from the repository root, where it finds file/.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh play
exec build/vexmoor
