"""The veltrano module gives what veltrano-cli gives for the same files and edits."""
import concurrent.futures
import os
import subprocess
import tempfile
import unittest
from pathlib import Path

import numpy as np

import veltrano

CLI = os.environ["VELTRANO_CLI"]
DATA = Path(os.environ["VELTRANO_TEST_DATA_DIR"])
TABLE_FILE = DATA / "builtin-v50.stk"
RECORDING = DATA / "vowel-a-11025.wav"
F0, F1 = 0, 12  # parameter indices


def cli(*args):
    return subprocess.run([CLI, *map(str, args), "--no-config"], check=True,
                          capture_output=True, text=True).stdout


def csv_rows(text):
    lines = text.strip().splitlines()[1:]
    return np.array([[float(x) for x in line.split(",")] for line in lines])


class Scratch(unittest.TestCase):
    def setUp(self):
        self._dir = tempfile.TemporaryDirectory()
        self.dir = Path(self._dir.name)

    def tearDown(self):
        self._dir.cleanup()


class TableTest(Scratch):
    def edited_text(self, edits):
        """The parameter file's text with frame lines' fields replaced: {(frame, p): value}."""
        lines = TABLE_FILE.read_bytes().split(b"\r\n")
        names = next(i for i, line in enumerate(lines) if line.startswith(b"f0\tav"))
        for (frame, p), value in edits.items():
            fields = lines[names + frame].split(b"\t")
            fields[p] = str(value).encode()
            lines[names + frame] = b"\t".join(fields)
        return b"\r\n".join(lines)

    def test_a_numpy_edit_writes_the_bytes_the_cli_writes_for_that_edit(self):
        table = veltrano.Table.read(TABLE_FILE)
        values = table.values
        values[3, F0] = 1234
        values[:, F1] += 100
        table.values = values
        table.write(self.dir / "python.stk")

        edits = {(4, F0): 1234}
        edits.update({(f + 1, F1): int(values[f, F1]) for f in range(table.frames)})
        (self.dir / "edited.stk").write_bytes(self.edited_text(edits))
        cli("convert", self.dir / "edited.stk", self.dir / "cli.stk")
        self.assertEqual((self.dir / "python.stk").read_bytes(),
                         (self.dir / "cli.stk").read_bytes())

    def test_values_beyond_a_range_are_limited_as_typed_ones_are(self):
        table = veltrano.Table()
        values = table.values.astype(np.int64)
        values[0, F0] = 99999          # above f0's 5000 (0.1 Hz)
        values[1, F1] = -5             # below F1's minimum
        values[2, F0] = 2 ** 40        # beyond 32 bits
        notes = table.set_values(values)
        stored = table.values
        self.assertEqual(stored[0, F0], table.maximum[F0])
        self.assertEqual(stored[1, F1], table.minimum[F1])
        self.assertEqual(stored[2, F0], table.maximum[F0])
        self.assertEqual(len(notes), 3)
        self.assertIn("f0 is kept within", notes[0])

    def test_a_wrong_shape_is_refused_and_changes_nothing(self):
        table = veltrano.Table()
        before = table.values
        with self.assertRaisesRegex(ValueError, "frames x 48"):
            table.values = np.zeros((table.frames + 1, 48))
        np.testing.assert_array_equal(table.values, before)

    def test_anchors_interpolate_in_straight_lines(self):
        table = veltrano.Table()
        values = table.values
        values[0, F0], values[10, F0] = 1000, 2000
        table.values = values
        anchors = np.zeros_like(table.anchors)
        anchors[0, F0] = anchors[10, F0] = True
        table.anchors = anchors
        table.interpolate([F0])
        np.testing.assert_array_equal(table.values[:11, F0], np.arange(1000, 2001, 100))
        np.testing.assert_array_equal(table.anchors, anchors)

    def test_settings_are_named_and_converted_as_the_cli_does(self):
        table = veltrano.Table()
        table.apply_settings(file_interval_ms=5, **{"spectrogram.lpc_order": 15})
        self.assertEqual(table.interval_ms, 5)
        self.assertEqual(table.settings()["spectrogram.lpc_order"], 14)
        with self.assertRaisesRegex(ValueError, "there is no setting 'pitch.nonsense'"):
            table.apply_settings(**{"pitch.nonsense": 1})

    def test_a_bad_file_raises_with_the_core_message(self):
        bad = self.dir / "bad.stk"
        bad.write_bytes(b"\x00\x01 this is no parameter file")
        with self.assertRaises(veltrano.Error) as raised:
            veltrano.Table.read(bad)
        self.assertRegex(str(raised.exception), "^The file cannot be opened: .*bad.stk: .+")
        with self.assertRaisesRegex(veltrano.Error, "cannot be read: .*missing.wav: No such file"):
            veltrano.read_wav(self.dir / "missing.wav")


class SynthesisTest(Scratch):
    def cli_samples(self, source):
        cli("synth", source, self.dir / "cli.wav")
        return (self.dir / "cli.wav").read_bytes()

    def python_samples(self, samples, rate):
        veltrano.write_wav(self.dir / "python.wav", samples, rate)
        return (self.dir / "python.wav").read_bytes()

    def test_synthesize_equals_cli_synth_sample_for_sample(self):
        for source in (TABLE_FILE, DATA / "v30-atv.stk"):
            with self.subTest(source=source.name):
                samples, rate = veltrano.synthesize(veltrano.Table.read(source))
                self.assertGreater(len(samples), 0)
                self.assertEqual(self.python_samples(samples, rate), self.cli_samples(source))

    def test_noise_carries_on_between_runs_only_when_asked(self):
        table = veltrano.Table()
        values = table.values
        values[:, 2] = 60  # aspiration: noise in every frame
        table.values = values
        first, _ = veltrano.synthesize(table)
        np.testing.assert_array_equal(veltrano.synthesize(table)[0], first)
        veltrano.synthesize(table, same_noise=False)
        carried, _ = veltrano.synthesize(table, same_noise=False)
        self.assertFalse(np.array_equal(carried, first))

    def test_four_threads_at_once_give_the_samples_of_one(self):
        tables = [veltrano.Table.read(DATA / "v30-atv.stk") for _ in range(4)]
        alone, _ = veltrano.synthesize(tables[0])
        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            runs = list(pool.map(lambda t: veltrano.synthesize(t)[0], tables * 4))
        for samples in runs:
            np.testing.assert_array_equal(samples, alone)


class AnalysisTest(unittest.TestCase):
    def test_read_wav_gives_the_model_the_table_holds(self):
        samples, rate = veltrano.read_wav(RECORDING)
        model, model_rate = veltrano.Table.read(RECORDING).model
        self.assertEqual(rate, model_rate)
        np.testing.assert_array_equal(samples, model)

    def test_pitch_equals_the_cli_csv(self):
        samples, rate = veltrano.read_wav(RECORDING)
        for settings, words in (({}, []),
                                ({"pitch.window_ms": 30}, ["--set", "pitch.window_ms=30"])):
            with self.subTest(settings=settings):
                times, f0 = veltrano.pitch(samples, rate, **settings)
                expected = csv_rows(cli("pitch", RECORDING, *words))
                # The CSV carries six significant digits.
                np.testing.assert_allclose(times, expected[:, 0], rtol=1e-5)
                np.testing.assert_allclose(f0, expected[:, 1], rtol=1e-5)
                self.assertTrue(np.any(f0 > 0))

    def test_formants_equal_the_cli_csv(self):
        samples, rate = veltrano.read_wav(RECORDING)
        times, formants = veltrano.formants(samples, rate, columns=120, rows=100)
        expected = csv_rows(cli("formants", RECORDING, "--columns", 120, "--rows", 100))
        np.testing.assert_allclose(times, expected[:, 1], rtol=1e-5)
        np.testing.assert_array_equal(formants, expected[:, 2:].astype(int))

    def test_a_recording_above_the_synthesis_rate_is_analysed_as_the_cli_does(self):
        recording = DATA / "front-left-48000.wav"
        samples, rate = veltrano.read_wav(recording)
        self.assertEqual(rate, 48000)
        np.testing.assert_allclose(veltrano.pitch(samples, rate)[1],
                                   csv_rows(cli("pitch", recording))[:, 1], rtol=1e-5)

    def test_spectrum_equals_the_cli_levels(self):
        table = veltrano.Table.read(TABLE_FILE)
        levels = veltrano.spectrum(table, 5, columns=64)
        expected = np.genfromtxt(cli("spectrum", TABLE_FILE, "--frame", 5, "--columns", 64)
                                 .splitlines(), delimiter=",", skip_header=1)
        np.testing.assert_array_equal(levels["synth_fft"], expected[:, 2])
        np.testing.assert_array_equal(levels["synth_lpc"], expected[:, 3])
        self.assertIsNone(levels["model_fft"])

    def test_spectrogram_levels_are_columns_by_rows(self):
        samples, rate = veltrano.read_wav(RECORDING)
        result = veltrano.spectrogram(samples, rate, columns=50, rows=40)
        self.assertEqual(result["levels"].shape, (50, 40))
        self.assertGreater(result["levels"].max(), 0)
        self.assertEqual(result["formants"].shape, (50, 5))

    def test_bad_arguments_raise(self):
        with self.assertRaisesRegex(ValueError, "one-dimensional"):
            veltrano.pitch(np.zeros((2, 2)), 11025)
        samples, rate = veltrano.read_wav(RECORDING)
        with self.assertRaisesRegex(ValueError, "^pitch.window_ms=long: pitch.window_ms takes a whole number"):
            veltrano.pitch(samples, rate, pitch_window_ms="long")
        with self.assertRaisesRegex(veltrano.Error, "above 0 Hz"):
            veltrano.pitch(samples, 0)
        with self.assertRaises(IndexError):
            veltrano.spectrum(veltrano.Table(), 0)


class CopySynthesisTest(Scratch):
    def test_copy_synthesis_and_compare_give_what_the_cli_gives(self):
        samples, rate = veltrano.read_wav(RECORDING)
        veltrano.copy_synthesis(samples, rate).write(self.dir / "python.stk")
        cli("copy-synthesis", RECORDING, self.dir / "cli.stk")
        self.assertEqual((self.dir / "python.stk").read_bytes(),
                         (self.dir / "cli.stk").read_bytes())

        cli("synth", self.dir / "cli.stk", self.dir / "copy.wav")
        copy, copy_rate = veltrano.read_wav(self.dir / "copy.wav")
        measures = veltrano.compare(samples, copy, rate, copy_rate)
        printed = dict(line.split("=") for line in
                       cli("compare", RECORDING, self.dir / "copy.wav").split())
        self.assertEqual(set(measures), set(printed))
        for name, value in measures.items():
            self.assertAlmostEqual(value, float(printed[name]), places=3, msg=name)
        self.assertGreater(measures["voicing_agreement_percent"], 50)


if __name__ == "__main__":
    unittest.main()
