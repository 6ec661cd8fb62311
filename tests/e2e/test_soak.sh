# One minute of the soak (tools/soak.sh runs the ten-minute one).
exec bash "$(dirname "$0")/soak.sh" "$1" "$2" 60
