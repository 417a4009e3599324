#pragma once

namespace vemol::web {

// The panel "Model fit" under the window, fed by the window's Observed fields.
void addFitPanel();

}  // namespace vemol::web
