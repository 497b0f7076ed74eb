#!/bin/sh
# Exports the example show once (lossless) and captures all its frames and its
# sound in one vormix-capture run, for the web tests to share.
# Usage: prepare_example.sh EXPORT CAPTURE ENGINE EXAMPLE OUT
set -eu
export_tool=$1 capture=$2 engine=$3 example=$4 out=$5
rm -rf "$out"
mkdir -p "$out"
"$export_tool" --web "$out/site" --engine "$engine" --lossless "$example" >/dev/null
"$capture" --png "$out/frames" --wav "$out/whole.wav" "$example" >/dev/null
