#!/usr/bin/env bash
# Runs the program under a script, in a fresh copy of its program folder, and checks its exit code
# and log.
#   run_script.sh <program folder> <work dir> <script> <expected exit code> [<log line>...]
# With TAVIX_E2E_CHARTS naming a file, the copy of the program folder gets it as "charts.csv".
# The log lines expected are those given and those of the file beside the script with the ending
# ".expected" in place of ".script", one a line (blank lines and lines starting with "#" skipped).
# A log line must appear as a whole line; "!text" must not appear anywhere; "~regex" must match a
# whole line; "@file text": a line of the file (one the script wrote in the work folder) holds
# the text.
set -u
template=$1 work=$2 script=$3 expected=$4
shift 4
expectations=${script%.script}.expected
if [ -f "$expectations" ]; then
  while IFS= read -r line || [ -n "$line" ]; do
    if [ -n "$line" ] && [ "${line:0:1}" != "#" ]; then set -- "$@" "$line"; fi
  done <"$expectations"
fi
rm -rf "$work" && mkdir -p "$work"
cp -r "$template" "$work/program"
if [ -n "${TAVIX_E2E_CHARTS:-}" ]; then cp "$TAVIX_E2E_CHARTS" "$work/program/charts.csv"; fi
cd "$work"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export TAVIX_SCRIPT=$script TAVIX_SCRIPT_LOG=$work/script.log
# A run that takes longer has hung; TAVIX_E2E_TIMEOUT gives slower builds (the sanitizers) more.
timeout "${TAVIX_E2E_TIMEOUT:-300}" "$work/program/tavix"
code=$?
status=0
if [ "$code" != "$expected" ]; then
  echo "exit code $code, expected $expected"
  status=1
fi
for line in "$@"; do
  if [ "${line:0:1}" = "!" ]; then
    if grep -qF -- "${line:1}" script.log; then echo "unexpected log line: ${line:1}"; status=1; fi
  elif [ "${line:0:1}" = "@" ]; then
    file=${line:1} file=${file%% *} text=${line#* }
    if ! grep -qF -- "$text" "$file" 2>/dev/null; then echo "no line of $file holds: $text"; status=1; fi
  elif [ "${line:0:1}" = "~" ]; then
    if ! grep -qxE -- "${line:1}" script.log; then echo "no log line matches: ${line:1}"; status=1; fi
  else
    if ! grep -qxF -- "$line" script.log; then echo "missing log line: $line"; status=1; fi
  fi
done
[ $status = 0 ] || { echo "--- log"; cat script.log; }
exit $status
