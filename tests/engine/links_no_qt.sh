#!/usr/bin/env bash
# Fails when any of the programs named loads a Qt library.
set -u
status=0
for program in "$@"; do
  if [ ! -x "$program" ]; then
    echo "missing program: $program"
    status=1
    continue
  fi
  qt=$(ldd "$program" | grep -i 'libQt' || true)
  if [ -n "$qt" ]; then
    echo "$program loads Qt:"
    echo "$qt"
    status=1
  fi
done
exit $status
