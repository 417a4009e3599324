#include "core/failure.h"

namespace vemol {}  // namespace vemol
