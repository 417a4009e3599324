#include "ui/capture_record_instance.h"

namespace vemol {

CaptureRecord& captureRecord() {
    static CaptureRecord record;
    return record;
}

}  // namespace vemol
