/*
 * Carries a document between Python and the core: cells, limits and samples leave as numpy copies,
 * while arrays and keyword arguments are checked before they change anything. Each PythonTable
 * owns one document, built new, opened from a path or handed over, and its methods read or change
 * that one in place. Row 0 of the core's table is no frame, so frame f of an array is row f + 1
 * there. Synthesis takes its input from the document under the GIL, then runs without it; m_carry
 * passes from run to run under its own lock.
 */
#include "PythonTable.h"

#include "cli/CliSupport.h"
#include "document/ChannelSignal.h"
#include "document/DocumentOpen.h"
#include "document/NamedSettings.h"
#include "document/VeltranoError.h"
#include "synthesis/SynthesisRun.h"
#include "table/TableInterpolation.h"
#include "table/TypedEdit.h"

#include <algorithm>
#include <limits>
#include <sstream>

namespace {

// The setting a keyword names: the name itself, or the name with its dots as underscores.
std::string settingNameOf(const std::string& keyword) {
  if (namedSetting(keyword)) return keyword;
  // A dot cannot stand in a Python keyword as written in source, so each name is tried with
  // underscores. The exact test above goes first, so a keyword that is itself a name wins over
  // another name's respelling. An unmatched keyword is returned as it came, which leaves
  // settingChangeOf to judge it.
  for (const NamedSetting& setting : namedSettings()) {
    std::string spelled(setting.name);
    std::replace(spelled.begin(), spelled.end(), '.', '_');
    if (spelled == keyword) return std::string(setting.name);
  }
  return keyword;
}

// The text of a keyword's value as --set reads it: True/False are 1/0.
std::string valueTextOf(const py::handle& value) {
  // Python's str would give "True" here, so booleans have to be caught before the general case
  // below.
  if (py::isinstance<py::bool_>(value)) return value.cast<bool>() ? "1" : "0";
  return py::str(value).cast<std::string>();
}

// The live definitions: their limits are those the frames' cells take.
const ParameterSet& definitionsOf(const MyDocument& document) {
  return document.getChannel(kCurrentChannel).m_Parameters;
}

// Entry p of the result belongs to parameter p, the same order as the columns of values(), so the
// arrays can be compared column by column.
template <class T, class Field>
py::array_t<T> perParameter(const MyDocument& document, Field field) {
  py::array_t<T> out(kParameterCount);
  auto view = out.template mutable_unchecked<1>();
  const ParameterSet& definitions = definitionsOf(document);
  for (int p = 0; p < kParameterCount; ++p)
    view(p) = static_cast<T>(field(definitions[p]));
  return out;
}

DocumentConfiguration builtInSettings() {
  return {}; // no file: the built-in settings, nothing read or written
}

} // namespace

// Converts the whole set before returning, and the first bad keyword ends it. applySettings
// therefore hands the core either every change or none.
std::vector<SettingChange> settingChangesOf(const py::kwargs& settings) {
  std::vector<SettingChange> changes;
  for (const auto& [key, value] : settings) {
    const std::string name = settingNameOf(key.cast<std::string>());
    try {
      changes.push_back(settingChangeOf(name + "=" + valueTextOf(value)));
    } catch (const UsageError& e) {
      // The command line's words name its option; a script gave a keyword.
      std::string_view message = e.what();
      // Six is the length of "--set ". The view points into e's own text, so the exception raised
      // below gets a string copy.
      if (message.starts_with("--set ")) message.remove_prefix(6);
      throw py::value_error(std::string(message));
    }
  }
  return changes;
}

py::array_t<float> numpyOf(std::span<const float> samples) {
  py::array_t<float> out(static_cast<py::ssize_t>(samples.size()));
  std::copy(samples.begin(), samples.end(), out.mutable_data());
  return out;
}

// The span views the array's own memory and is valid only while that array lives.
std::span<const float> samplesOf(const py::array_t<float, py::array::forcecast>& samples) {
  if (samples.ndim() != 1) throw py::value_error("the samples must be a one-dimensional array");
  return {samples.data(), static_cast<std::size_t>(samples.size())};
}

PythonTable::PythonTable() : PythonTable(newDocument(builtInSettings())) {}

PythonTable::PythonTable(std::unique_ptr<MyDocument> document) : m_document(std::move(document)) {}

std::unique_ptr<MyDocument> openedDocument(const std::filesystem::path& path, TableUse use) {
  try {
    return openDocumentFile(path, DocumentConfiguration{}, use);
  } catch (const VeltranoError& e) {
    throw VeltranoError(e.name, path.string() + ": " + e.reason); // the core's reasons name no file
  }
}

std::unique_ptr<PythonTable> PythonTable::read(const std::filesystem::path& path) {
  std::unique_ptr<MyDocument> document = openedDocument(path, TableUse::Needed);
  if (!document->m_strOpenWarning.empty())
    PyErr_WarnEx(PyExc_UserWarning, (path.string() + ": " + document->m_strOpenWarning).c_str(), 1);
  return of(std::move(document));
}

// The constructor is private, out of reach for std::make_unique, hence the plain new inside a
// member.
std::unique_ptr<PythonTable> PythonTable::of(std::unique_ptr<MyDocument> document) {
  return std::unique_ptr<PythonTable>(new PythonTable(std::move(document)));
}

void PythonTable::write(const std::filesystem::path& path) {
  std::string error;
  if (!m_document->saveToURL(path, &error)) throw VeltranoError("Save Error", error);
}

// A table of 101 rows has 100 frames, in rows 1 to 100.
int PythonTable::frames() const {
  return m_document->_dataTableDictionary.size() - 1;
}

int PythonTable::intervalMs() const {
  return m_document->getChannel(kCurrentChannel).m_nUpdateIntervalMS;
}

std::vector<std::string> PythonTable::names() const {
  std::vector<std::string> out;
  const ParameterSet& definitions = definitionsOf(*m_document);
  for (int p = 0; p < kParameterCount; ++p)
    out.push_back(definitions[p].strName);
  return out;
}

std::vector<std::string> PythonTable::units() const {
  std::vector<std::string> out;
  for (int p = 0; p < kParameterCount; ++p)
    out.emplace_back(parameterUnit(p));
  return out;
}

py::array_t<std::int32_t> PythonTable::minimum() const {
  return perParameter<std::int32_t>(*m_document,
                                    [](const ParameterDefinition& d) { return d.nMinValue; });
}

py::array_t<std::int32_t> PythonTable::maximum() const {
  return perParameter<std::int32_t>(*m_document,
                                    [](const ParameterDefinition& d) { return d.nMaxValue; });
}

py::array_t<std::int32_t> PythonTable::defaults() const {
  return perParameter<std::int32_t>(*m_document,
                                    [](const ParameterDefinition& d) { return d.nDefaultValue; });
}

py::array_t<bool> PythonTable::shown() const {
  return perParameter<bool>(*m_document,
                            [](const ParameterDefinition& d) { return d.bSelected != 0; });
}

py::array_t<std::int32_t> PythonTable::values() const {
  const FrameTable& table = m_document->_dataTableDictionary;
  py::array_t<std::int32_t> out({frames(), kParameterCount});
  auto view = out.mutable_unchecked<2>();
  for (int f = 0; f < frames(); ++f)
    for (int p = 0; p < kParameterCount; ++p)
      view(f, p) = table.value({f + 1, p});
  return out;
}

// setValues and setAnchors call this before indexing, because their unchecked views test no bounds
// and a smaller array would be read past its end. The match is exact: a single row of 48 is not
// spread over the frames.
void PythonTable::checkShape(const py::buffer_info& info) const {
  if (info.ndim != 2 || info.shape[0] != frames() || info.shape[1] != kParameterCount)
    throw py::value_error("the array must be frames x 48 (" + std::to_string(frames()) +
                          " x 48), the table's shape");
}

std::vector<std::string>
PythonTable::setValues(const py::array_t<std::int64_t, py::array::forcecast>& values) {
  checkShape(values.request());
  const auto view = values.unchecked<2>();
  FrameTable& table = m_document->_dataTableDictionary;
  const Channels& channel = m_document->getChannel(kCurrentChannel);
  std::vector<std::string> notes;
  bool changed = false;
  for (int f = 0; f < frames(); ++f)
    for (int p = 0; p < kParameterCount; ++p) {
      const CellAddress cell{f + 1, p};
      // A number beyond 32 bits is beyond every range: it is limited as the largest would be.
      const auto value = static_cast<std::int32_t>(
          std::clamp<std::int64_t>(view(f, p), std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max()));
      // An equal cell is skipped, so it gains no anchor, and storing the result of values()
      // unaltered does nothing at all. The comparison comes before the range limit: a cell at its
      // maximum that is given a larger number still counts as changed.
      if (value == table.value(cell)) continue;
      changed = true;
      std::string note = storeTypedValue(table, cell, value, channel);
      if (!note.empty()) notes.push_back(std::move(note));
    }
  if (!changed) return notes;
  // Runs once, after the last cell is stored. Inside the loop it would draw lines from values
  // still to be replaced and alter cells not yet compared.
  if (channel.m_bDoInterpolate == 1) TableInterpolation(*m_document)._InterpolateAll();
  m_document->updateChangeCount(MyDocument::Change::Done);
  return notes;
}

py::array_t<bool> PythonTable::anchors() const {
  const FrameTable& table = m_document->_dataTableDictionary;
  py::array_t<bool> out({frames(), kParameterCount});
  auto view = out.mutable_unchecked<2>();
  for (int f = 0; f < frames(); ++f)
    for (int p = 0; p < kParameterCount; ++p)
      view(f, p) = table.anchor({f + 1, p}) != 0;
  return out;
}

// Writes the flag of every cell, so False clears an anchor. No interpolation is started here,
// whatever the switch says; interpolate does that.
void PythonTable::setAnchors(const py::array_t<bool, py::array::forcecast>& anchors) {
  checkShape(anchors.request());
  const auto view = anchors.unchecked<2>();
  FrameTable& table = m_document->_dataTableDictionary;
  for (int f = 0; f < frames(); ++f)
    for (int p = 0; p < kParameterCount; ++p)
      table.setAnchor({f + 1, p}, view(f, p) ? 1 : 0);
}

void PythonTable::interpolate(const std::vector<int>& parameters) {
  TableInterpolation interpolation(*m_document);
  if (parameters.empty()) {
    interpolation._InterpolateAll();
    return;
  }
  // The indices are all checked before the undo state is saved, so a list such as 3, 48 raises
  // without interpolating row 3.
  for (int p : parameters)
    if (p < 0 || p >= kParameterCount)
      throw py::index_error("a parameter is 0 ... 47, not " + std::to_string(p));
  m_document->saveUndo();
  for (int p : parameters)
    interpolation.interpolateRow(p);
}

py::dict PythonTable::settings() const {
  const EditedSettings edited{m_document->m_analysis, FileSettings::of(*m_document)};
  py::dict out;
  for (const NamedSetting& setting : namedSettings()) {
    const double value = setting.value(edited);
    // Values of every kind arrive as double; those that are not Real are cut to whole numbers, so
    // that Python sees 1 and not 1.0.
    if (setting.kind == NamedSetting::Kind::Real)
      out[py::str(std::string(setting.name))] = value;
    else
      out[py::str(std::string(setting.name))] = static_cast<long long>(value);
  }
  return out;
}

void PythonTable::applySettings(const py::kwargs& settings) {
  applyNamedSettings(*m_document, settingChangesOf(settings));
}

py::object PythonTable::model() const {
  const SharedSignal signal = sharedSignalOf(m_document->getChannel(kModelChannel));
  if (signal.span().empty()) return py::none();
  return py::make_tuple(numpyOf(signal.span()), signal.sampleRate);
}

void PythonTable::setModel(const py::array_t<float, py::array::forcecast>& samples, double rate) {
  setModelSamples(m_document->getChannel(kModelChannel), samplesOf(samples), rate);
}

py::tuple PythonTable::synthesize(bool sameNoise) {
  // Must stay under the GIL: it reads the document, which another Python thread could otherwise
  // change meanwhile. The run below uses only this input.
  const SynthesisInput input = prepareSynthesis(*m_document);
  SynthesisResult result;
  {
    py::gil_scoped_release released;
    std::ostringstream log; // the run log goes nowhere: a script reads the samples
    if (sameNoise) {
      KlattCarryState fresh;
      result = runSynthesis(input, fresh, log);
    } else {
      // Locked only after the GIL is released. A thread waiting here with the GIL held would keep
      // the running one from taking it back, and both would hang. Runs with sameNoise use their
      // own state, so they need no lock and leave m_carry as it was.
      const std::lock_guard lock(m_carryLock);
      result = runSynthesis(input, m_carry, log);
    }
  }
  std::span<const float> samples;
  if (result.samples) samples = result.samples->as<float>();
  // The length may be fractional or exceed the samples present: 1000.9 with 1200 samples gives
  // 1000, and with 800 gives 800. A negative length, or a result without samples, gives an empty
  // array.
  const auto count = static_cast<std::size_t>(std::max(0.0, result.fileLength));
  return py::make_tuple(numpyOf(samples.first(std::min(count, samples.size()))), result.sampleRate);
}
