/*
 * Loads one layout with its report and looks each path up from the root, copying the loader's
 * messages and keeping the misses in order.
 */
#include "tools/layoutcheck/LayoutCheck.h"

#include "platform/ui/LayoutLoader.h"

namespace tools {

LayoutCheck checkLayout(const std::string& layout, const std::vector<std::string>& paths) {
    LayoutCheck result;
    pf::LayoutReport report = pf::LayoutLoader::loadWithReport(layout);
    result.error = report.error;
    result.warnings = report.warnings;
    for (const std::string& path : paths) {
        if (!report.root->getChildByPath(path)) result.missing.push_back(path);
    }
    return result;
}

}  // namespace tools
