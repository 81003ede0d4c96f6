#pragma once

#include "PythonTable.h"

// The analyses of the command line for Python: the same core calls on the same signal, so that
// a call gives the numbers the command gives. Each computes without the GIL.
void bindAnalyses(py::module_& module);
