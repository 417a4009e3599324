#include "core/number_text.h"

namespace vemol {}  // namespace vemol
