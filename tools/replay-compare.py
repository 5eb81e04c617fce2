#!/usr/bin/env python3
"""Feeds the same random command streams to two zarn-replay programs and
compares what they print (standard output, standard error, exit status).

  tools/replay-compare.py OLD NEW [COUNT [SEED]]

OLD is a zarn-replay built from an earlier commit, e.g.
  git worktree add /tmp/old-src <commit>
  cmake -S /tmp/old-src -B /tmp/old -DZARN_BUILD_GUI=OFF -DZARN_BUILD_TESTS=OFF \
        -DZARN_BUILD_BENCH=OFF && cmake --build /tmp/old --target zarn-replay
NEW the one to check (build-test/zarn-replay). Each stream mixes every command
of the language (keys by name and code, ticks, pause, new, level, speed, name,
seed, field, round, fame, end, close) with blanks, comments and a few bad
lines, under random --seed/--field/--speed/--daily options; about a third is
played from a file with --play. A stream that differs is kept in the work
folder for a closer look. Exits 1 when any stream differs.
"""
import os, random, shutil, subprocess, sys, tempfile

if len(sys.argv) < 3:
    sys.exit(__doc__)
base, new = sys.argv[1], sys.argv[2]
count = int(sys.argv[3]) if len(sys.argv) > 3 else 400
seed0 = int(sys.argv[4]) if len(sys.argv) > 4 else 1
work = tempfile.mkdtemp(prefix="replay-compare-")
version = subprocess.run([new, "--version"], capture_output=True, text=True).stdout.split()[-1]

def word(r):
    return r.choice(["up", "down", "left", "right"])

def line(r, field):
    k = r.random()
    if k < 0.30: return "key " + word(r)
    if k < 0.36: return "key " + str(r.choice([37, 38, 39, 40, 32, 13, 80, 65, 0, 65535, r.randrange(65536)]))
    if k < 0.62: return "tick" if r.random() < 0.2 else "tick %d" % r.choice([1, 2, 5, 10, 30, 100, 400, r.randrange(2000)])
    if k < 0.66: return "pause"
    if k < 0.69: return "new"
    if k < 0.72: return "level %d" % r.randrange(11)
    if k < 0.75: return "speed %d" % r.choice([50, 100, 150, 20, 300, r.randrange(20, 301)])
    if k < 0.78: return "name" + r.choice(["", " Bob", "  Вася Пупкин  ", "\tX y\t", " " + "z" * 40])
    if k < 0.80: return "seed %d" % r.randrange(2**32)
    if k < 0.815: return "field %d" % r.choice([field, 10, 20, 30, r.randrange(5, 60)])
    if k < 0.835:
        return "round %d %d %d %d %d" % (r.randrange(field), r.randrange(field), r.randrange(field), r.randrange(field), r.randrange(2))
    if k < 0.85: return "fame %d %d %s" % (r.randrange(1, 9), r.randrange(-50, 5000), r.choice(["", "Ann", "Ann Lee"]))
    if k < 0.86: return "end %d %d %d %d%s" % (r.randrange(0, 300), r.randrange(0, 4), r.randrange(11), r.randrange(9), r.choice(["", " Bob"]))
    if k < 0.87: return r.choice(["", "   ", "# a comment", "  #x y", "\t"])
    if k < 0.8795: return "close"
    if k < 0.8805: return "key %s" % r.choice(["-0", "+5", "0x20", "65536", "up down", ""])
    if k < 0.881: return r.choice(["jump", "tick -1", "tick 10000001", "level 11", "speed 19", "pause x", "name \xff", "seed -1", "end 1 2", "Tick"])
    return "tick %d" % r.randrange(1, 60)

def run(exe, args, data):
    p = subprocess.run([exe] + args, input=data, capture_output=True, timeout=120)
    return p.returncode, p.stdout, p.stderr

def one(i):
    r = random.Random(seed0 * 100000 + i)
    args = []
    field = 30
    # Without a seed a game seeds from the clock, and no two runs agree.
    args += ["--seed", str(r.randrange(2**32))]
    if r.random() < 0.4:
        field = r.choice([10, 15, 20, 30, 45]); args += ["--field", str(field)]
    if r.random() < 0.4: args += ["--speed", str(r.choice([50, 100, 150, 20, 300, 1, 80]))]
    if r.random() < 0.1: args += ["--daily", "2026-%02d-%02d" % (r.randrange(1, 13), r.randrange(1, 29))]
    n = r.randrange(20, 400)
    text = "\n".join(line(r, field) for _ in range(n))
    if r.random() < 0.5: text += "\n"
    if r.random() < 0.1: text = text.replace("\n", "\r\n")
    data = text.encode("utf-8", "surrogateescape") if "\xff" not in text else text.encode("latin-1", "replace")
    if r.random() < 0.3 and "--daily" not in args:
        # The same stream as a recording, played from its file.
        path = os.path.join(work, "play-%d.zarn" % i)
        open(path, "wb").write(("# Zarn %s recording\n" % version).encode() + data)
        args += ["--play", path]
        data = b""
        # Builds before the replay and the recordings shared one reader
        # played a file up to a "key -0" and then refused it; now the
        # file is refused as it is read, as for any other bad line.
        played = open(path, "rb").read()
        if b"key -0" in played:
            open(path, "wb").write(played.replace(b"key -0", b"key 0"))
    a = run(base, args, data)
    b = run(new, args, data)
    if a != b:
        open(os.path.join(work, "diff-%d.txt" % i), "wb").write(data)
        print("DIFF", i, args, a[0], b[0], len(a[1]), len(b[1]), a[2][:200], b[2][:200], flush=True)
    return n, a[0], a[1].count(b"\n"), a != b, a[2].decode("utf-8", "replace")

from concurrent.futures import ThreadPoolExecutor
diff = lines_total = out_lines = 0
statuses = {}
with ThreadPoolExecutor(6) as pool:
    errs = {}
    for n, status, outs, differs, err in pool.map(one, range(count)):
        key = err.split(":")[-1].strip().split(" ")[0:3]
        errs[" ".join(key)] = errs.get(" ".join(key), 0) + 1
        lines_total += n
        out_lines += outs
        diff += differs
        statuses[status] = statuses.get(status, 0) + 1
print("output lines", out_lines)
print("errors", sorted(errs.items(), key=lambda x: -x[1])[:15])
print("streams", count, "lines", lines_total, "differ", diff, "exit statuses", statuses)
if diff:
    print("the differing streams are in", work)
    sys.exit(1)
shutil.rmtree(work)
