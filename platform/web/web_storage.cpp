#include "platform/web/web_storage.hpp"

#include <emscripten.h>

#include "platform/base/settings.hpp"

namespace sc {

namespace {
// Module.scPersist is set by pre.js; without it (a page of another shell)
// the values stay in memory only.
EM_JS(void, sc_persist_storage, (), {
    if (Module["scPersist"]) Module["scPersist"]();
});
}  // namespace

SettingsPersistence::SettingsPersistence(const Settings& settings)
    : settings_(settings), saved_(settings.values()) {}

void SettingsPersistence::after_frame() {
    if (settings_.values() == saved_) return;
    saved_ = settings_.values();
    ++requests_;
    sc_persist_storage();
}

}  // namespace sc
