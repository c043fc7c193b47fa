#include "platform/Sprite.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

struct PictureNames {
    std::mutex lock;  // sprites are named on the main thread, pictures read on a loader's too
    std::deque<std::string> names{std::string()};  // by id; a deque keeps each name in place
    std::unordered_map<std::string_view, PictureId> ids;
};

PictureNames& pictureNames() {
    static PictureNames names;
    return names;
}

}  // namespace

PictureId PictureIdOf(std::string_view name) {
    if (name.empty()) {
        return 0;
    }
    PictureNames& all = pictureNames();
    const std::lock_guard<std::mutex> held(all.lock);
    if (auto it = all.ids.find(name); it != all.ids.end()) {
        return it->second;
    }
    const auto id = static_cast<PictureId>(all.names.size());
    all.names.emplace_back(name);
    all.ids.emplace(all.names.back(), id);
    return id;
}

const std::string& PictureName(PictureId id) {
    PictureNames& all = pictureNames();
    const std::lock_guard<std::mutex> held(all.lock);
    return id < all.names.size() ? all.names[id] : all.names.front();
}

PictureId PictureIdCount() {
    PictureNames& all = pictureNames();
    const std::lock_guard<std::mutex> held(all.lock);
    return static_cast<PictureId>(all.names.size());
}

}  // namespace platform
