#!/usr/bin/env python3
"""What rendering a song to a WAV file costs, against libxmp's command-line player.

For each song, in rounds, `mekanor-xm render -q --seconds SECONDS SONG OUT` and
`xmp -q -l -t SECONDS -f 48000 -o OUT SONG` (the same length, rate and format) run one after
the other, their order alternating from round to round (paired and interleaved, so a busy
moment of the machine falls on both alike). Per run: user + system CPU time of the whole
process (from wait4). Prints per song the medians and the median of the per-round ratios
mekanor-xm / xmp.

OUT is a file in a temporary folder (--to file, the default) or /dev/null (--to null).

  render_cost.py --mekanor-xm BUILD/bin/mekanor-xm [--seconds 600] [--rounds 5]
                 [--to file|null] SONG.xm ...
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile


def cpu_of(command):
    """User + system seconds of one run of `command`, its output thrown away."""
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"{' '.join(command)} failed with status {process.returncode}")
    return usage.ru_utime + usage.ru_stime


def measure(song, args, folder):
    out = os.devnull if args.to == "null" else os.path.join(folder, "out.wav")
    seconds = str(args.seconds)
    ours = [args.mekanor_xm, "render", "-q", "--seconds", seconds, song, out]
    theirs = ["xmp", "-q", "-l", "-t", seconds, "-f", "48000", "-o", out, song]
    times = {"mekanor-xm": [], "xmp": []}
    ratios = []
    for round_number in range(args.rounds):
        pair = [("mekanor-xm", ours), ("xmp", theirs)]
        if round_number % 2:
            pair.reverse()
        got = {name: cpu_of(command) for name, command in pair}
        for name, cpu in got.items():
            times[name].append(cpu)
        ratios.append(got["mekanor-xm"] / got["xmp"])
    return times, ratios


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--mekanor-xm", required=True)
    parser.add_argument("--seconds", type=float, default=600)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--to", choices=["file", "null"], default="file")
    parser.add_argument("songs", nargs="+")
    args = parser.parse_args()
    if shutil.which("xmp") is None:
        sys.exit("xmp is not on PATH (Debian: apt-get install xmp)")
    print(f"{'song':32} {'mekanor-xm cpu s':>17} {'xmp cpu s':>10} {'ratio':>6}")
    with tempfile.TemporaryDirectory(prefix="mekanor-render-cost-") as folder:
        for song in args.songs:
            times, ratios = measure(song, args, folder)
            print(f"{os.path.basename(song):32} {statistics.median(times['mekanor-xm']):17.3f} "
                  f"{statistics.median(times['xmp']):10.3f} {statistics.median(ratios):6.3f}")


if __name__ == "__main__":
    main()
