#include "core/model.h"

namespace vemol {}  // namespace vemol
