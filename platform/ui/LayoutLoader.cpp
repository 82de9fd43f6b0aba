#include "platform/ui/LayoutLoader.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/files/FileUtils.h"
#include "platform/ui/LayoutRules.h"
#include "platform/ui/detail/LayoutPlan.h"

namespace pf {
namespace {

constexpr long long kMaxFileBytes = 1 << 20;
// Layouts kept read, in bytes of their text and of what was read: every shipped
// layout many times over. Past it the cache starts again, so texts that change all
// the time (a fuzzer's) stay bounded.
constexpr size_t kMaxCachedBytes = 8u << 20;

// Gives every failure the same shape, with an empty node as root, so callers can use the tree
// without a null check.
LayoutReport failed(std::string error) {
    LayoutReport r;
    r.root = Node::create();
    r.error = std::move(error);
    return r;
}

// Layouts read before, by their text: a file that changes is simply another text.
class ReadLayouts {
public:
    /// The layout json describes, read now or found from an earlier read; null with error set when unusable.
    std::shared_ptr<const detail::LayoutPlan> get(const std::string& json, std::string& error) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = plans_.find(json);
            if (it != plans_.end()) return it->second;
        }
        auto plan = std::make_shared<detail::LayoutPlan>();
        if (!detail::readLayout(json, *plan, error)) return nullptr;
        const size_t bytes = json.size() + plan->nodes * sizeof(detail::NodePlan);
        std::lock_guard<std::mutex> lock(mutex_);
        if (bytes_ + bytes > kMaxCachedBytes) {
            plans_.clear();
            bytes_ = 0;
        }
        if (plans_.emplace(json, plan).second) bytes_ += bytes;
        return plan;
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const detail::LayoutPlan>> plans_;
    size_t bytes_ = 0;
};

ReadLayouts& readLayouts() {
    static ReadLayouts cache;
    return cache;
}

}  // namespace

LayoutReport LayoutLoader::loadFromString(const std::string& json) {
    std::string error;
    std::shared_ptr<const detail::LayoutPlan> plan = readLayouts().get(json, error);
    if (!plan) return failed(std::move(error));
    LayoutReport report;
    report.warnings = plan->warnings;
    report.root = detail::buildLayout(plan->root, report.warnings);
    return report;
}

LayoutReport LayoutLoader::loadWithReport(const std::string& path) {
    FileUtils& files = FileUtils::getInstance();
    // The size is asked for first so that an oversized file is refused without being read into
    // memory. A negative size means the file was not found. A size of 0 passes on to
    // loadFromString, which reports it as empty.
    const long long size = files.getFileSize(path);
    if (size < 0) return failed("file not found");
    if (size > kMaxFileBytes)
        return failed("the file holds " + std::to_string(size) + " bytes, more than the " +
                      std::to_string(kMaxFileBytes) + " a layout may hold");
    return loadFromString(files.getStringFromFile(path));
}

std::shared_ptr<Node> LayoutLoader::load(const std::string& path) {
    LayoutReport report = loadWithReport(path);
    if (!report.error.empty()) std::fprintf(stderr, "layout %s: %s\n", path.c_str(), report.error.c_str());
    return report.root;
}

// The root's size must be set first, as the rules below it are worked out from their parents'
// sizes downwards.
void LayoutLoader::relayout(Node& root, const Size& size) {
    root.setContentSize(size);
    applyLayoutRulesBelow(root);
}

}  // namespace pf
