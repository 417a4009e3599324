#include "core/report.h"

namespace vemol {}  // namespace vemol
