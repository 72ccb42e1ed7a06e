#!/usr/bin/env python3
"""What playing music costs the machine, against other module players.

Two measurements, both through a PulseAudio null sink (a private PulseAudio daemon this script
starts and stops, so nothing is heard and no sound card is needed):

  players     `mekanor-xm play` and the peers (xmp, openmpt123) each play the same song for
              SECONDS, in rounds; within a round every player runs once, one after the other,
              in an order that rotates from round to round (paired and interleaved, so a busy
              moment of the machine falls on all of them alike). Per run: user + system CPU
              time and voluntary context switches of the whole process (all its threads, from
              wait4), per second of playing. Prints every run, the medians, and per round the
              ratio of mekanor-xm's CPU to each peer's.
  calculator  the calculator started with its music and left alone for SECONDS: CPU time as a
              share of one core, voluntary context switches per second of all its threads, and
              its resident memory sampled along the way (first, lowest, highest, last).

Needs pulseaudio (module-null-sink) and, for the peers, xmp and openmpt123 on PATH; the
calculator needs a display (DISPLAY, or QT_QPA_PLATFORM=offscreen). SDL is sent to PulseAudio
with SDL_AUDIODRIVER=pulseaudio.

  play_cost.py players --mekanor-xm BUILD/bin/mekanor-xm SONG.xm [--seconds 30] [--rounds 5]
  play_cost.py calculator --calculator BUILD/bin/mekanor [--seconds 600] [--warm-up 10]
                          [--sdl-driver pulseaudio|dummy]

mekanor-xm plays twice per round: on a terminal, as a listener runs it (status line and keys),
and with --quiet and its output not a terminal. The peers play on a terminal.
"""

import argparse
import os
import pty
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


class PulseSink:
    """A PulseAudio daemon of our own with one null sink, in a private runtime folder."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="play-cost-pulse-")
        os.chmod(self.folder, 0o700)
        self.env = dict(os.environ)
        self.env.update(
            XDG_RUNTIME_DIR=self.folder,
            PULSE_RUNTIME_PATH=os.path.join(self.folder, "pulse"),
            PULSE_STATE_PATH=os.path.join(self.folder, "state"),
            PULSE_SERVER="unix:" + os.path.join(self.folder, "pulse", "native"),
            SDL_AUDIODRIVER="pulseaudio",
        )
        self.daemon = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
             "--load=module-null-sink sink_name=bench rate=48000",
             "--load=module-native-protocol-unix", "--log-target=stderr", "--log-level=error"],
            env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while subprocess.run(["pactl", "info"], env=self.env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL).returncode != 0:
            if time.monotonic() > deadline or self.daemon.poll() is not None:
                self.close()
                sys.exit("play_cost: the PulseAudio daemon did not start")
            time.sleep(0.2)

    def close(self):
        if self.daemon.poll() is None:
            self.daemon.terminate()
            self.daemon.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


def drain(fd):
    """Reads a terminal's output until it closes, so the player never blocks on it."""
    try:
        while True:
            ready, _, _ = select.select([fd], [], [], 1.0)
            if ready and not os.read(fd, 65536):
                return
    except OSError:
        return


def run_for(argv, env, seconds, terminal):
    """Runs argv for `seconds`, stops it with SIGTERM; returns (wall, cpu, voluntary switches)."""
    if terminal:
        master, slave = pty.openpty()
        streams = dict(stdin=slave, stdout=slave, stderr=slave, start_new_session=True)
    else:
        master = slave = None
        streams = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
    start = time.monotonic()
    process = subprocess.Popen(argv, env=env, **streams)
    reader = None
    if terminal:
        os.close(slave)
        reader = threading.Thread(target=drain, args=(master,), daemon=True)
        reader.start()
    time.sleep(seconds)
    process.send_signal(signal.SIGTERM)
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = status
    wall = time.monotonic() - start
    if terminal:
        os.close(master)
        reader.join(2)
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_nvcsw


def players(args):
    song = os.path.abspath(args.song)
    entries = [
        ("mekanor-xm play", [args.mekanor_xm, "play", "--loop", song], True),
        ("mekanor-xm play --quiet, piped", [args.mekanor_xm, "play", "--loop", "--quiet", song], False),
    ]
    if shutil.which("xmp"):
        entries.append(("xmp", ["xmp", "-d", "pulseaudio", "-l", song], True))
    if shutil.which("openmpt123"):
        entries.append(("openmpt123", ["openmpt123", "--device", "pulseaudio:0", "--repeat", "-1", song], True))
    names = [name for name, _, _ in entries]
    results = {name: [] for name in names}
    sink = PulseSink()
    try:
        print(f"{args.rounds} rounds of {args.seconds} s, {os.path.basename(song)}, PulseAudio null sink")
        print(f"{'round':>5}  {'player':<32} {'CPU s':>7} {'% core':>7} {'vol. switches/s':>16}")
        for round_number in range(args.rounds):
            shift = round_number % len(entries)
            for name, argv, terminal in entries[shift:] + entries[:shift]:
                wall, cpu, switches = run_for(argv, sink.env, args.seconds, terminal)
                results[name].append((wall, cpu, switches))
                print(f"{round_number + 1:>5}  {name:<32} {cpu:7.3f} {100 * cpu / wall:7.3f} "
                      f"{switches / wall:16.1f}", flush=True)
    finally:
        sink.close()

    print("\nmedians")
    for name in names:
        cpu = statistics.median(r[1] for r in results[name])
        rate = statistics.median(r[2] / r[0] for r in results[name])
        print(f"  {name:<32} CPU {cpu:.3f} s   {rate:.1f} voluntary switches/s")
    ours = [n for n in names if n.startswith("mekanor")]
    peers = [n for n in names if not n.startswith("mekanor")]
    for mine in ours:
        for peer in peers:
            ratios = [a[1] / b[1] for a, b in zip(results[mine], results[peer]) if b[1] > 0]
            switch_ratios = [(a[2] / a[0]) / (b[2] / b[0])
                             for a, b in zip(results[mine], results[peer]) if b[2] > 0]
            print(f"  {mine} / {peer}: CPU per round "
                  + " ".join(f"{r:.2f}" for r in ratios)
                  + f"  (median {statistics.median(ratios):.2f});"
                  + f" switches median {statistics.median(switch_ratios):.2f}")


def process_cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def process_voluntary_switches(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as status:
                for line in status:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def thread_table(pid):
    """Per thread of `pid`: name, CPU seconds and voluntary context switches since it began."""
    rows = []
    for task in sorted(os.listdir(f"/proc/{pid}/task"), key=int):
        try:
            with open(f"/proc/{pid}/task/{task}/comm") as comm:
                name = comm.read().strip()
            with open(f"/proc/{pid}/task/{task}/schedstat") as schedstat:
                cpu = int(schedstat.read().split()[0]) / 1e9
            with open(f"/proc/{pid}/task/{task}/status") as status:
                switches = next(int(line.split()[1]) for line in status
                                if line.startswith("voluntary_ctxt_switches:"))
        except (OSError, StopIteration):
            continue
        rows.append((name, cpu, switches))
    return rows


def calculator(args):
    sink = PulseSink()
    sink.env["SDL_AUDIODRIVER"] = args.sdl_driver
    process = subprocess.Popen([args.calculator], env=sink.env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(args.warm_up)
        if process.poll() is not None:
            sys.exit("play_cost: the calculator ended during its start")
        start = time.monotonic()
        cpu0 = process_cpu_seconds(process.pid)
        switches0 = process_voluntary_switches(process.pid)
        rss = [resident_kib(process.pid)]
        while time.monotonic() - start < args.seconds:
            time.sleep(min(args.sample, args.seconds - (time.monotonic() - start)))
            rss.append(resident_kib(process.pid))
        wall = time.monotonic() - start
        cpu = process_cpu_seconds(process.pid) - cpu0
        switches = process_voluntary_switches(process.pid) - switches0
        threads = thread_table(process.pid)
    finally:
        process.terminate()
        process.wait()
        sink.close()
    print(f"calculator idle with its music for {wall:.0f} s (after {args.warm_up} s of start-up):")
    print(f"  CPU {cpu:.2f} s = {100 * cpu / wall:.3f} % of one core "
          f"(counted in {1000 // CLOCK_TICKS} ms ticks)")
    print(f"  {switches / wall:.1f} voluntary context switches per second, all threads")
    print("  its threads since the start (CPU s, voluntary switches):")
    for name, thread_cpu, thread_switches in threads:
        print(f"    {name:<20} {thread_cpu:8.3f} {thread_switches:8d}")
    print(f"  resident memory: first {rss[0] / 1024:.1f} MB, lowest {min(rss) / 1024:.1f} MB, "
          f"highest {max(rss) / 1024:.1f} MB, last {rss[-1] / 1024:.1f} MB")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    modes = parser.add_subparsers(dest="mode", required=True)
    play = modes.add_parser("players", help="mekanor-xm play against the peers")
    play.add_argument("--mekanor-xm", required=True)
    play.add_argument("song")
    play.add_argument("--seconds", type=float, default=30)
    play.add_argument("--rounds", type=int, default=5)
    idle = modes.add_parser("calculator", help="the calculator idle with its music")
    idle.add_argument("--calculator", required=True)
    idle.add_argument("--seconds", type=float, default=600)
    idle.add_argument("--warm-up", type=float, default=10)
    idle.add_argument("--sample", type=float, default=10, help="seconds between memory samples")
    idle.add_argument("--sdl-driver", default="pulseaudio",
                      help="SDL_AUDIODRIVER for the calculator (dummy: SDL's own timer, no sound server)")
    args = parser.parse_args()
    {"players": players, "calculator": calculator}[args.mode](args)


if __name__ == "__main__":
    main()
