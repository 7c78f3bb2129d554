/*
 * Finds a step's record by name or appends one; a later append may invalidate references returned
 * earlier.
 */
#include "results.h"

namespace bench {

StepRecord& Results::record(const std::string& name, bool escape, bool restore)
{
    for (auto& r : steps) {
        if (r.name == name) {
            return r;
        }
    }
    steps.push_back(StepRecord{name, escape, restore, {}, 0, {}, {}});
    return steps.back();
}

} // namespace bench
