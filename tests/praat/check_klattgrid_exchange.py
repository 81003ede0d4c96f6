"""Tables exported as KlattGrids read back in Praat as written and sound there with the table's
f0 and formants; Praat's own KlattGrid imports into a table that sounds with its f0 contour.

check_klattgrid_exchange.py VELTRANO_CLI PRAAT DATA_DIR SCRATCH
"""
import statistics
import subprocess
import sys
from pathlib import Path

import shutil

CLI, PRAAT, DATA, SCRATCH = sys.argv[1], sys.argv[2], Path(sys.argv[3]), Path(sys.argv[4])
if not shutil.which(PRAAT):
    print(f"{PRAAT} is not installed (scripts/setup installs it): skipped")
    sys.exit(77)
HERE = Path(__file__).resolve().parent
F0, AV, AF, F3, F2, F1 = 0, 1, 3, 10, 11, 12  # parameter columns of a frame line
PITCH_TOLERANCE, FORMANT_TOLERANCE = 0.02, 0.05
VOICED_DB = 50
# Frames this close to an edge or to unvoiced frames are left out: Praat's pitch window (40 ms at
# a 75 Hz floor) and formant window (25 ms) reach across the change there.
MARGIN = 3
failures = []


def cli(*args):
    subprocess.run([CLI, *map(str, args), "--no-config"], check=True, capture_output=True)


def praat(script, *args):
    return subprocess.run([PRAAT, "--run", str(HERE / script), *map(str, args)], check=True,
                          capture_output=True, text=True).stdout


def number(text):
    return None if text == "--undefined--" else float(text)


def frame_lines(stk):
    """The header lines, the names line and each frame's fields of a parameter file."""
    lines = stk.read_bytes().decode().split("\r\n")
    names = next(i for i, line in enumerate(lines) if line.startswith("f0\tav"))
    frames = [line.split("\t") for line in lines[names + 1:] if line.count("\t") >= 47]
    return lines, names, frames


def interval_s(stk):
    return int(stk.read_bytes().split(b"\t")[2]) / 1000


def with_frication(source, target, first, last):
    """The table of `source` with frames first ... last (1-based) unvoiced and fricated."""
    lines, names, frames = frame_lines(source)
    for k in range(first - 1, last):
        frames[k][AV], frames[k][AF] = "0", "60"
    body = ["\t".join(fields) for fields in frames]
    target.write_bytes("\r\n".join(lines[:names + 1] + body + [""]).encode())


def steady_voiced(frames):
    voiced = [int(f[F0]) > 0 and int(f[AV]) > 0 for f in frames]
    return [k for k in range(len(frames))
            if all(0 <= j < len(frames) and voiced[j] for j in range(k - MARGIN, k + MARGIN + 1))]


def relative_error(measured, expected):
    return abs(measured - expected) / expected


def check_export(name, stk):
    grid = SCRATCH / f"{name}.KlattGrid"
    cli("export-klattgrid", stk, grid)
    resaved = SCRATCH / f"{name}.resaved.KlattGrid"
    praat("resave.praat", grid, resaved)
    if resaved.read_bytes() != grid.read_bytes():
        failures.append(f"{name}: Praat writes the grid it read from the export otherwise")
    _, _, frames = frame_lines(stk)
    rows = [line.split() for line in
            praat("measure.praat", grid, interval_s(stk), len(frames)).splitlines()]
    checked = steady_voiced(frames)
    if not checked:
        failures.append(f"{name}: no steady voiced frames to check")
    for k in checked:
        f0 = int(frames[k][F0]) / 10
        measured = number(rows[k][1])
        if measured is None or relative_error(measured, f0) > PITCH_TOLERANCE:
            failures.append(f"{name} frame {k + 1}: Praat's pitch {rows[k][1]}, table {f0} Hz")
        for column, formant, label in ((2, F1, "F1"), (3, F2, "F2"), (4, F3, "F3")):
            expected = int(frames[k][formant])
            measured = number(rows[k][column])
            if measured is None or relative_error(measured, expected) > FORMANT_TOLERANCE:
                failures.append(f"{name} frame {k + 1}: Praat's {label} {rows[k][column]}, "
                                f"table {expected} Hz")
    print(f"{name}: {len(checked)} steady voiced frames of {len(frames)} checked")


def check_import():
    grid, table, sound = SCRATCH / "example.KlattGrid", SCRATCH / "example.stk", SCRATCH / "example.wav"
    praat("save-example.praat", grid)
    cli("import-klattgrid", grid, table)
    cli("synth", table, sound)
    rows = [[number(x) for x in line.split()] for line in
            praat("example-pitch.praat", grid, sound, 0.01).splitlines()]
    # Voiced: the grid's voicing is on (Praat's example keeps 19 dB where it is off) and Praat
    # finds a pitch in the synthesis.
    voiced = [r[2] >= VOICED_DB and r[3] is not None for r in rows]
    errors = [relative_error(r[3], r[1]) for k, r in enumerate(rows)
              if all(0 <= j < len(rows) and voiced[j] for j in range(k - MARGIN, k + MARGIN + 1))]
    if len(errors) < len(rows) // 4:
        failures.append(f"example: only {len(errors)} of {len(rows)} frames steadily voiced")
        return
    # The table holds one f0 per frame where the tier moves on: where it moves fast, a frame's
    # step lies a little off the line.
    outside = [e for e in errors if e > PITCH_TOLERANCE]
    if len(outside) > 0.05 * len(errors) or max(errors) > 0.1:
        failures.append(f"example: {len(outside)} of {len(errors)} steady voiced frames' f0 "
                        f"beyond 2 % of the grid's pitch tier (worst {max(errors):.1%})")
    print(f"example: {len(errors)} steady voiced frames, median f0 error "
          f"{statistics.median(errors):.2%}, {len(outside)} beyond 2 %, worst {max(errors):.2%}")


SCRATCH.mkdir(parents=True, exist_ok=True)
vowel = DATA / "builtin-v50.stk"
traced = SCRATCH / "traced.stk"
cli("trace", DATA / "vowel-a-11025.wav", traced)
fricated = SCRATCH / "fricated.stk"
with_frication(traced, fricated, 30, 37)
for name, stk in (("vowel", vowel), ("traced", traced), ("fricated", fricated)):
    check_export(name, stk)
check_import()
for failure in failures[:40]:
    print(failure)
sys.exit(1 if failures else 0)
