#pragma once

#include "document/DocumentOpen.h"
#include "document/MyDocument.h"
#include "synthesis/KlattCarryState.h"
#include "table/ApplySettings.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <string>
#include <vector>

namespace py = pybind11;

// The settings given to a Python call as keyword arguments, converted as `veltrano-cli --set`
// converts NAME=VALUE. A keyword may spell the name's dots as underscores (pitch_window_ms for
// pitch.window_ms). An unknown name or a value its setting cannot hold raises ValueError.
std::vector<SettingChange> settingChangesOf(const py::kwargs& settings);

// One document for Python: its frame table of frames x 48 parameters, its settings and its
// model recording. Every change goes through the core's table operations, as the workstation's
// would; methods run under the GIL, except the synthesis run, which works on a copy of its input.
class PythonTable {
public:
  // A new document with the built-in settings.
  PythonTable();
  // The document the file at `path` holds (a parameter file, or a WAV recording as its model),
  // opened as the workstation opens it with the built-in settings. Raises veltrano.Error with the
  // core's message when it cannot be opened.
  static std::unique_ptr<PythonTable> read(const std::filesystem::path& path);
  // The table of a document made elsewhere (a copy synthesis).
  static std::unique_ptr<PythonTable> of(std::unique_ptr<MyDocument> document);
  // Saves the table as a version-50 parameter file, atomically.
  void write(const std::filesystem::path& path);

  int frames() const;
  int intervalMs() const;
  std::vector<std::string> names() const;
  std::vector<std::string> units() const;
  py::array_t<std::int32_t> minimum() const;
  py::array_t<std::int32_t> maximum() const;
  py::array_t<std::int32_t> defaults() const;
  py::array_t<bool> shown() const;

  // frames x 48 values, a copy.
  py::array_t<std::int32_t> values() const;
  // Stores every value that differs from the table's as a typed value is stored: kept within
  // its parameter's range, anchored when the anchor switch is on; then, with the interpolation
  // switch on, the table is interpolated. Returns the notes of the values that were limited.
  std::vector<std::string> setValues(const py::array_t<std::int64_t, py::array::forcecast>& values);
  py::array_t<bool> anchors() const;
  void setAnchors(const py::array_t<bool, py::array::forcecast>& anchors);
  // Straight lines between the anchors of the given parameters (all when empty).
  void interpolate(const std::vector<int>& parameters);

  // The settings by name, as `veltrano-cli settings` prints them; and setting them.
  py::dict settings() const;
  void applySettings(const py::kwargs& settings);

  // The model recording (samples -1 ... 1, rate in Hz), or None.
  py::object model() const;
  void setModel(const py::array_t<float, py::array::forcecast>& samples, double rate);

  // The synthesis of the table: float samples -1 ... 1 and the rate in Hz. With `sameNoise` the
  // run starts from a fresh carry state (the samples `veltrano-cli synth` writes); without, it
  // carries on from this table's previous run, as the workstation does.
  py::tuple synthesize(bool sameNoise);

  // A copy of the document, for analyses that change their own.
  MyDocument copyOfDocument() const { return *m_document; }
  const MyDocument& document() const { return *m_document; }

private:
  explicit PythonTable(std::unique_ptr<MyDocument> document);
  void checkShape(const py::buffer_info& info) const;

  std::unique_ptr<MyDocument> m_document;
  std::mutex m_carryLock; // the carry state runs on without the GIL
  KlattCarryState m_carry;
};

// The document the file at `path` holds, opened with the built-in settings; a failure is the
// core's VeltranoError with the path before its reason.
std::unique_ptr<MyDocument> openedDocument(const std::filesystem::path& path, TableUse use);

// A numpy copy of `samples`.
py::array_t<float> numpyOf(std::span<const float> samples);
// The samples of a one-dimensional array; other shapes raise ValueError.
std::span<const float> samplesOf(const py::array_t<float, py::array::forcecast>& samples);
