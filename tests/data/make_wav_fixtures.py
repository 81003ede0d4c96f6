#!/usr/bin/env python3
"""Regenerates the WAV fixtures of the tests (needs sox and alsa-utils; the tests do not)."""
import os
import struct
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def sox(raw, out, *fmt):
    with tempfile.NamedTemporaryFile(suffix=".raw") as f:
        f.write(raw)
        f.flush()
        subprocess.run(["sox", "-t", "raw", *fmt, f.name, os.path.join(HERE, out)], check=True)


def ramp16(n, first):
    values = list(first) + [((i * 37) % 2001) - 1000 for i in range(n - len(first))]
    return struct.pack("<%dh" % n, *values)


def chunk(ident, body):
    pad = b"\0" if len(body) % 2 else b""
    return ident + struct.pack("<I", len(body)) + body + pad


def riff(*chunks):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def chunks_of(path):
    data = open(os.path.join(HERE, path), "rb").read()
    pos, found = 12, {}
    while pos + 8 <= len(data):
        ident, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        found[ident] = data[pos + 8:pos + 8 + size]
        pos += 8 + size + (size & 1)
    return found


FIRST16 = [0, 16384, -32768, 32767, 100, -100]
sox(ramp16(22050, FIRST16), "mono16_22050.wav", "-r", "22050", "-e", "signed", "-b", "16", "-c", "1")
sox(ramp16(64, FIRST16), "mono16_short.wav", "-r", "11025", "-e", "signed", "-b", "16", "-c", "1")
sox(struct.pack("<8f", 0.5, -0.25, 0.1, -1.0, 0.75, 0, 0, 0), "float32.wav",
    "-r", "11025", "-e", "floating-point", "-b", "32", "-c", "1")
sox(b"".join(struct.pack("<i", v)[:3] for v in [0x400000, -0x800000, 1, -1, 0x7FFFFF, 0, 0, 0]),
    "pcm24.wav", "-r", "16000", "-e", "signed", "-b", "24", "-c", "1")
sox(struct.pack("<8i", 1 << 30, -(1 << 31), 1, -1, 0, 0, 0, 0), "pcm32.wav",
    "-r", "8000", "-e", "signed", "-b", "32", "-c", "1")
sox(bytes([128, 255, 0, 192, 64, 128, 128, 128]), "pcm8.wav",
    "-r", "8000", "-e", "unsigned", "-b", "8", "-c", "1")
sox(bytes([0xFF, 0x7F, 0x80, 0x00, 0x9E, 0x1E, 0xFF, 0xFF]), "mulaw.wav",
    "-r", "8000", "-e", "mu-law", "-b", "8", "-c", "1")
sox(struct.pack("<12h", 1000, -1, 2000, -2, 3000, -3, 4000, -4, 5000, -5, 6000, -6), "stereo16.wav",
    "-r", "44100", "-e", "signed", "-b", "16", "-c", "2")

# A real voice recorded at 48 kHz ("front left", from alsa-utils' sounds) and its 11025-Hz copy
# by sox's own converter, for the analyses of models recorded above the synthesis rate.
VOICE = "/usr/share/sounds/alsa/Front_Left.wav"
subprocess.run(["sox", VOICE, os.path.join(HERE, "front-left-48000.wav")], check=True)
subprocess.run(["sox", VOICE, "-r", "11025", os.path.join(HERE, "front-left-11025.wav")], check=True)
# Its 8-kHz copy, a model with nothing above the lower synthesis rate's half.
subprocess.run(["sox", VOICE, "-r", "8000", os.path.join(HERE, "front-left-8000.wav")], check=True)

short = chunks_of("mono16_short.wav")
info = chunk(b"LIST", b"INFOICMT" + struct.pack("<I", 6) + b"notes\0")
with open(os.path.join(HERE, "list_chunks.wav"), "wb") as f:
    f.write(riff(info, chunk(b"fmt ", short[b"fmt "]), chunk(b"data", short[b"data"]), info))
with open(os.path.join(HERE, "odd_chunk.wav"), "wb") as f:
    f.write(riff(chunk(b"fmt ", short[b"fmt "]), chunk(b"junk", b"abc"),
                 chunk(b"data", short[b"data"])))
with open(os.path.join(HERE, "mono16_short.wav"), "rb") as f:
    whole = f.read()
with open(os.path.join(HERE, "truncated.wav"), "wb") as f:
    f.write(whole[:len(whole) - 29])

# Seeds of the WAV fuzz target for the layouts no other fixture has.
SUBFORMAT_TAIL = bytes([0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71])


def fmt(tag, rate, align, bits, extra=b""):
    return chunk(b"fmt ", struct.pack("<HHIIHH", tag, 1, rate, rate * align, align, bits) + extra)


def extensible(subtag, rate, align, bits):
    return fmt(0xFFFE, rate, align, bits,
               struct.pack("<HHI", 22, bits, 4) + struct.pack("<H", subtag) + SUBFORMAT_TAIL)


SEEDS = {
    "pcm12.wav": (fmt(1, 8000, 2, 12), struct.pack("<4h", 0x0008, 0x00F8, 0x0004, 0)),
    "float64.wav": (fmt(3, 8000, 8, 64), struct.pack("<4d", 0.5, -0.25, 1.0, -1.0)),
    "extensible_pcm16.wav": (extensible(1, 11025, 2, 16), ramp16(8, FIRST16)),
    "extensible_float32.wav": (extensible(3, 11025, 4, 32), struct.pack("<4f", 0.5, -0.25, 1, -1)),
}
os.makedirs(os.path.join(HERE, "fuzz-wave"), exist_ok=True)
for name, (format_chunk, samples) in SEEDS.items():
    with open(os.path.join(HERE, "fuzz-wave", name), "wb") as f:
        f.write(riff(format_chunk, chunk(b"data", samples)))
