// The Python module `veltrano`: parameter tables, synthesis and the analyses of the command line.
#include "PythonAnalyses.h"
#include "PythonTable.h"
#include "cli/CliSupport.h"
#include "document/VeltranoError.h"

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

namespace {

// Each entry ties a Python name to a PythonTable member. The array properties run their getter on
// every access and hand out copies, so changing one element of table.values leaves the table as it
// was; the whole array has to be assigned back.
void bindTable(py::module_& m) {
  // No holder is named, so pybind11 keeps each Table in a std::unique_ptr, which is also what
  // copy_synthesis returns. The empty list that interpolate takes by default is converted to a
  // Python object while this runs, which needs the converters of pybind11/stl.h.
  py::class_<PythonTable>(m, "Table",
                          "A parameter table: frames x 48 Klatt synthesizer parameters, with the\n"
                          "document's settings and its model recording. Values are whole numbers\n"
                          "in each parameter's unit (units): f0 in 0.1 Hz, amplitudes in dB,\n"
                          "frequencies and bandwidths in Hz.")
      .def(py::init<>(), "Table()\n\nA new table with the built-in settings.")
      .def_static("read", &PythonTable::read, py::arg("path"),
                  "Table.read(path) -> Table\n\n"
                  "Opens a parameter file, or a WAV recording as the model of a new table, as\n"
                  "the workstation opens it with the built-in settings. Raises veltrano.Error\n"
                  "with the reason when the file cannot be opened; what the file lacked is a\n"
                  "UserWarning.")
      .def("write", &PythonTable::write, py::arg("path"),
           "write(path)\n\nSaves the table as a version-50 parameter file, atomically.")
      .def_property_readonly("frames", &PythonTable::frames, "Number of time frames.")
      .def_property_readonly("interval_ms", &PythonTable::intervalMs,
                             "Time from one frame to the next, ms (file.interval_ms).")
      .def_property_readonly("names", &PythonTable::names, "The 48 parameter names.")
      .def_property_readonly("units", &PythonTable::units, "The unit of each parameter's values.")
      .def_property_readonly("minimum", &PythonTable::minimum, "Lowest value of each parameter.")
      .def_property_readonly("maximum", &PythonTable::maximum, "Highest value of each parameter.")
      .def_property_readonly("defaults", &PythonTable::defaults, "Default value of each parameter.")
      .def_property_readonly("shown", &PythonTable::shown,
                             "Whether each parameter's row is shown (and saved by a shown-only "
                             "save).")
      .def_property(
          "values", &PythonTable::values,
          [](PythonTable& t, const py::array_t<std::int64_t, py::array::forcecast>& v) {
            // The notes that set_values returns are dropped here, since a Python assignment has no
            // result to give them in. With forcecast a float array is accepted and cut to whole
            // numbers, 500.7 to 500, before the range limits apply.
            t.setValues(v);
          },
          "frames x 48 int32 array, a copy. Assigning stores each changed value as a typed\n"
          "edit does: limited to its parameter's range (see set_values for the notes).")
      .def("set_values", &PythonTable::setValues, py::arg("values"),
           "set_values(values) -> list of str\n\n"
           "Stores a frames x 48 array as `values = ...` does and returns a note for every\n"
           "value that was limited to its range.")
      .def_property("anchors", &PythonTable::anchors, &PythonTable::setAnchors,
                    "frames x 48 bool array of the interpolation anchors, a copy; assignable.")
      .def("interpolate", &PythonTable::interpolate, py::arg("parameters") = std::vector<int>{},
           "interpolate(parameters=[])\n\n"
           "Straight lines between neighbouring anchors of each given parameter (index 0 ... 47),\n"
           "of every parameter when none is given; values outside the anchors stay.")
      .def("settings", &PythonTable::settings,
           "settings() -> dict\n\nEvery analysis and file setting by the name\n"
           "`veltrano-cli settings` gives it.")
      .def("apply_settings", &PythonTable::applySettings,
           "apply_settings(**settings)\n\n"
           "Sets settings by name (file.interval_ms=5 lays the table out on a 5 ms grid),\n"
           "converted as `veltrano-cli --set` converts them.")
      .def_property_readonly("model", &PythonTable::model,
                             "(samples, rate) of the model recording, or None.")
      .def("set_model", &PythonTable::setModel, py::arg("samples"), py::arg("rate"),
           "set_model(samples, rate)\n\nMakes float samples (-1 ... 1) at rate Hz the model.");
}

} // namespace

// The name here becomes part of the init function Python looks up on import, so it must stay the
// same as the built extension's file name.
PYBIND11_MODULE(veltrano, m) {
  m.doc() = "Klatt formant synthesis and analysis: parameter tables, synthesis, pitch, formants,\n"
            "spectrograms and spectra, with the numbers veltrano-cli gives.";
  // Static because the translator below is stored as a plain function pointer and can't capture;
  // it also has to live as long as exceptions may be translated.
  static py::exception<VeltranoError> error(m, "Error");
  // An exception type not caught here leaves the lambda again, and pybind11 passes it to the
  // translators registered earlier. That is how py::value_error and py::index_error still arrive
  // as ValueError and IndexError.
  py::register_exception_translator([](std::exception_ptr failure) {
    try {
      if (failure) std::rethrow_exception(failure);
    } catch (const VeltranoError& e) {
      error(e.what());
    } catch (const InputError& e) {
      error(e.what());
    } catch (const UsageError& e) {
      // A usage error becomes Python's own ValueError, so callers catching veltrano.Error won't
      // see it.
      PyErr_SetString(PyExc_ValueError, e.what());
    }
  });
  // Table is registered before the functions that take or return it, so that pybind11 writes their
  // signatures with the Python name instead of the C++ type.
  bindTable(m);
  // The table comes in by reference, so the state a run leaves behind stays with the caller's
  // object for a later call with same_noise=False.
  m.def(
      "synthesize", [](PythonTable& table, bool sameNoise) { return table.synthesize(sameNoise); },
      py::arg("table"), py::arg("same_noise") = true,
      "synthesize(table, same_noise=True) -> (samples, rate)\n\n"
      "The table's synthesis as float32 samples in -1 ... 1 and its rate in Hz (11025, or\n"
      "22050 when a sixth-to-eighth formant parameter is shown). With same_noise the run starts\n"
      "from a fresh noise and source state, giving the samples `veltrano-cli synth` writes;\n"
      "without, it carries on from the table's previous run. The run releases the GIL.");
  bindAnalyses(m);
}
