#!/usr/bin/env bash
# The manual page gives every option of `--help` an entry of its own, and documents none that
# `--help` does not list: check-man-options.sh PROGRAM MANPAGE (roff, or gzipped roff).
set -euo pipefail
program=$1
manpage=$2

from_help=$("$program" --help | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u)
# An entry is the line after .TP; its option names are written \-\-name in roff.
from_man=$( (case "$manpage" in *.gz) zcat "$manpage" ;; *) cat "$manpage" ;; esac) |
    awk 'prev == ".TP" { print } { prev = $1 }' |
    grep -oE '\\-\\-[a-z][a-z0-9\\-]*' | sed 's/\\-/-/g' | sort -u)

missing=$(comm -23 <(echo "$from_help") <(echo "$from_man"))
extra=$(comm -13 <(echo "$from_help") <(echo "$from_man"))
if [ -n "$missing$extra" ]; then
    [ -z "$missing" ] || echo "in --help but without an entry in $manpage:" $missing
    [ -z "$extra" ] || echo "in $manpage but not in --help:" $extra
    echo "(the manual page is packaging/rymdduell.6.in; the help text is usageText in app/Options.cpp)"
    exit 1
fi
echo "manual page and --help agree on $(echo "$from_help" | wc -l) options"
