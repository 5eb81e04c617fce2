#!/bin/sh
# The game starts without loading SDL: the program itself must not need it,
# only its SDL module does.
#   needs-no-sdl.sh PROGRAM
set -eu
needed=$(readelf -d "$1" | grep NEEDED)
[ -n "$needed" ] || { echo "readelf lists nothing that $1 needs" >&2; exit 1; }
if printf '%s\n' "$needed" | grep -i sdl; then
  echo "$1 links SDL itself" >&2
  exit 1
fi
