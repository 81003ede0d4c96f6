/*
 * Lays out a check box per parameter in titled groups, a colour well per group and the choice of
 * synthesis method, and converts between these controls and a DisplaySettings. setup() and save()
 * are each other's inverse over the same three sets of controls, and the Default button simply
 * runs setup() with the default settings. The range editor opened from here goes past save() and
 * writes to the session directly.
 */
#include "optionsParameters.h"

#include "optionParameterSettings.h"
#include "table/ApplySettings.h"
#include "ui/common/ColorWell.h"
#include "ui/document/DocumentSession.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

namespace {

struct Group {
  const char* title;
  std::vector<int> parameters; // in the order the sheet lists them
};

// Each parameter must stand here exactly once. The constructor makes check boxes from these lists
// alone, while setup() and save() go through every index below kParameterCount: a parameter left
// out would leave a null pointer there, and one listed twice would get two boxes of which the
// second alone counts. A group's position is also its index in groupColours, so reordering the
// groups reassigns their colours.
const Group kGroups[DisplaySettings::kGroups] = {
    {"Source", {kF0, kAV, kAH, kAF, kTL}},
    {"Formant frequencies", {kF8, kF7, kF6, kF5, kF4, kF3, kF2, kF1}},
    {"Formant bandwidths", {kB8, kB7, kB6, kB5, kB4, kB3, kB2, kB1}},
    {"Bypass", {kAB}},
    {"Parallel amplitudes", {kA8F, kA7F, kA6F, kA5F, kA4F, kA3F, kA2F, kA1F}},
    {"Parallel bandwidths", {kB8F, kB7F, kB6F, kB5F, kB4F, kB3F, kB2F, kB1F}},
    {"Nasal pole and zero", {kFNZ, kBNZ, kFNP, kBNP}},
    {"Voicing and gain", {kOQ, kSKEW, kANV, kAPV, kATU, kGAIN}},
};

constexpr int kGroupsPerRow = 4;

} // namespace

optionsParameters::optionsParameters(std::shared_ptr<DocumentSession> session, QWidget* parent)
    : SettingsSheet(tr("Parameter Display Settings"), tr("Default"), parent),
      _methodGroup(new QButtonGroup(this)),
      m_parametersButton(new QPushButton(tr("Parameters..."), this)),
      m_session(std::move(session)) {
  auto* groups = new QGridLayout;
  for (int g = 0; g < DisplaySettings::kGroups; ++g) {
    auto* box = new QGroupBox(tr(kGroups[g].title), this);
    auto* layout = new QVBoxLayout(box);
    for (const int p : kGroups[g].parameters) {
      const QString name = QString::fromStdString(builtInParameters()[p].strName);
      m_shown[p] = new QCheckBox(name, box);
      m_shown[p]->setObjectName(QStringLiteral("_") + name);
      layout->addWidget(m_shown[p]);
    }
    layout->addStretch();
    auto* colour = new QHBoxLayout;
    colour->addWidget(new QLabel(tr("Colour:"), box));
    _colorSet[g] = new ColorWell(box);
    // Object names count from 1: the well at index 0 is "_colorSet1".
    _colorSet[g]->setObjectName(QStringLiteral("_colorSet%1").arg(g + 1));
    _colorSet[g]->setFixedSize(36, 20);
    colour->addWidget(_colorSet[g]);
    colour->addStretch();
    layout->addLayout(colour);
    // Fills the grid row by row: group 5 goes to row 5 / 4 = 1, column 5 % 4 = 1.
    groups->addWidget(box, g / kGroupsPerRow, g % kGroupsPerRow);
  }

  auto* method = new QGroupBox(tr("Synthesis"), this);
  auto* methodLayout = new QHBoxLayout(method);
  for (const auto& [text, tag] :
       {std::pair{tr("Cascade-parallel"), 1}, std::pair{tr("All-parallel"), 0}}) {
    auto* choice = new QRadioButton(text, method);
    _methodGroup->addButton(choice, tag);
    methodLayout->addWidget(choice);
  }
  methodLayout->addStretch();
  // The eight groups take rows 0 and 1, so the method box spans row 2. A ninth group would land in
  // row 2 as well (8 / 4 = 2), and this row number would have to move.
  groups->addWidget(method, 2, 0, 1, kGroupsPerRow);
  addContent(groups);

  buttonRow()->insertWidget(0, m_parametersButton);
  connect(m_parametersButton, &QPushButton::clicked, this, &optionsParameters::parameterstButton);
}

void optionsParameters::setup(const DisplaySettings& settings) {
  for (int p = 0; p < kParameterCount; ++p)
    m_shown[p]->setChecked(settings.shown[p] != 0);
  for (int g = 0; g < DisplaySettings::kGroups; ++g)
    _colorSet[g]->setColor(settings.groupColours[g]);
  // Any nonzero value selects tag 1. Passing the raw value on would give a null button for a value
  // such as 2.
  _methodGroup->button(settings.cascadeParallel != 0 ? 1 : 0)->setChecked(true);
}

DisplaySettings optionsParameters::save() const {
  DisplaySettings settings;
  for (int p = 0; p < kParameterCount; ++p)
    settings.shown[p] = m_shown[p]->isChecked() ? 1 : 0;
  for (int g = 0; g < DisplaySettings::kGroups; ++g)
    settings.groupColours[g] = _colorSet[g]->color();
  // checkedId() is -1 when no button is checked, which is saved as 0, all-parallel.
  settings.cascadeParallel = _methodGroup->checkedId() == 1 ? 1 : 0;
  return settings;
}

// Ranges already changed through the Parameters button are not touched by this.
void optionsParameters::defaultSetting() {
  setup(DisplaySettings::defaults());
}

// Each press reads the ranges from the document again. OK in the editor changes the document at
// once, so cancelling this sheet afterwards does not take the new ranges back.
void optionsParameters::parameterstButton() {
  const MyDocument& document = m_session->document();
  auto* editor = new optionParameterSettings;
  editor->setup(ParameterRanges::of(document), ParameterRanges::factory(document));
  editor->showInWindow(
      this, [editor, session = m_session] { session->setParameterRanges(editor->save()); });
}
