"""Prints the imaging benchmark's ratios to the full-size baseline decode, with targets."""
import json
import sys

TARGETS = {
    "FitJpeg800x600/0": 0.75,
    "FitJpeg48x48/0": 0.70,
    "ShrinkTo800x600": 0.50,
}

with open(sys.argv[1]) as f:
    runs = json.load(f)["benchmarks"]
medians = {r["run_name"]: r["real_time"] for r in runs if r.get("aggregate_name") == "median"}
decode = medians["DecodeFull/0"]
print(f"{'benchmark':<22}{'median ms':>10}{'x decode':>10}{'target':>8}")
for name, ms in medians.items():
    target = TARGETS.get(name)
    mark = "" if target is None else f"{target:>8.2f} {'ok' if ms / decode <= target else 'MISSED'}"
    print(f"{name:<22}{ms:>10.1f}{ms / decode:>10.2f}{mark}")
