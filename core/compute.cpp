#include "core/compute.h"

namespace vemol {}  // namespace vemol
