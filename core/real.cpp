#include "core/real.h"

namespace vemol {}  // namespace vemol
