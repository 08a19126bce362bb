#!/usr/bin/env bash
# Whole-process speed: velmora-decode against Direwolf's decode_aprs on the same TNC2 lines
# (the real traffic corpus repeated, 20 times by default), from the same shell and file.
#   bench/compare_decode_aprs.sh [BUILD_DIR] [REPEATS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
repeats=${2:-20}
decoder="$build/src/programs/velmora-decode"
[ -x "$decoder" ] || { echo "no $decoder: build the velmora-decode target first" >&2; exit 1; }
command -v decode_aprs >/dev/null || { echo "decode_aprs (package direwolf) is missing" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One TNC2 line per packet; CR, LF and NUL written as <0xNN>, which both programs read.
perl -ne 'if (/"tnc2_hex": "([0-9a-f]*)"/) { my $p = pack("H*", $1);
          $p =~ s/([\r\n\0])/sprintf("<0x%02x>", ord($1))/ge; print "$p\n"; }' \
    tests/data/real-packets.jsonl >"$work/once.txt"
for _ in $(seq "$repeats"); do cat "$work/once.txt"; done >"$work/packets.txt"
lines=$(wc -l <"$work/packets.txt")

# "wall user sys" seconds of one run of "$@" over the file, output discarded.
seconds() {
    local TIMEFORMAT='%R %U %S'
    { time "$@" <"$work/packets.txt" >/dev/null 2>&1; } 2>&1
}

# On a shared machine the processor time (user + system) is the steadier figure.
report() {
    awk -v name="$1" -v n="$lines" -v wall="$2" -v user="$3" -v sys="$4" 'BEGIN {
        cpu = user + sys
        printf "%-15s wall %.3f s (%.0f packets/s), cpu %.3f s (%.0f packets/s)\n", name, wall,
               n / wall, cpu, n / (cpu > 0 ? cpu : 0.001)
    }'
}

read -r vw vu vs < <(seconds "$decoder")
read -r dw du ds < <(seconds decode_aprs)
echo "$lines lines (corpus x $repeats)"
report velmora-decode "$vw" "$vu" "$vs"
report decode_aprs "$dw" "$du" "$ds"
awk -v vw="$vw" -v dw="$dw" -v vc="$(awk -v u="$vu" -v s="$vs" 'BEGIN { print u + s }')" \
    -v dc="$(awk -v u="$du" -v s="$ds" 'BEGIN { print u + s }')" \
    'BEGIN { printf "speed ratio:    wall %.1f, cpu %.1f\n", dw / vw, dc / (vc > 0 ? vc : 0.001) }'
