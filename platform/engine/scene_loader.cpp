/*
 * Builds the objects of a scene file, and of the one file it may include, inside an engine.
 * load_scene_file parses the text into a JsonNode tree, checks the top-level keys, reads the
 * include and fills in its "$NAME" strings, then hands both trees to a Builder. The Builder works
 * in two passes: build() creates objects with their components and behaviours and queues what
 * refers to other objects by name, and link() settles that queue once everything exists. Tree
 * nodes point into text kept beside them, and an included tree may share nodes with the scene's
 * own, so both documents must outlive build(). Bad data ends the load with a SceneDataError that
 * names the file.
 */
#include "platform/engine/scene_loader.hpp"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/behaviour.hpp"
#include "platform/engine/components.hpp"
#include "platform/engine/engine.hpp"
#include "platform/base/fields_impl.hpp"
#include "platform/base/json_tree.hpp"
#include "platform/engine/game_object.hpp"
#include "platform/engine/registry.hpp"

namespace sc {

namespace {

// Far deeper than any scene (objects within objects, fields within fields).
constexpr int kMaxSceneDepth = 200;

// One reference a behaviour asked for, kept until every object exists.
struct PendingRef {
    // link() writes through this pointer, so the ObjectRef must stay at the same address from the
    // reading of the fields until then.
    ObjectRef* ref;
    // The message prefix, saved because the JSON entry is no longer at hand when link() runs:
    // file, object and behaviour class.
    std::string where;
    std::string field;
};

// A button whose target name can be checked only after all objects are built, since the target may
// come later in the file.
struct PendingButton {
    GameObject* object;
    std::string where;
};

// Reads one file; `where` prefixes every message with the file and the object.
class Builder {
public:
    // A null `registry` means behaviour entries are checked for their shape and "class" but no
    // behaviour is created. The engine and the registry are kept by reference and pointer, so both
    // must outlive the Builder.
    Builder(Engine& engine, const Registry* registry, std::string file)
        : engine_(engine), registry_(registry), file_(std::move(file)) {}

    // The scene file's own objects (its "include" is read by the caller),
    // then those of the included file: a root object of it with a "parent"
    // is built as the last child of that root object of the scene file,
    // right after it; the others follow the scene file's objects.
    void build(const JsonNode& doc, LoadedScene* out, const JsonNode* included = nullptr, const std::string& inc_file = {}) {
        // A multimap keeps entries with equal keys in the order they were inserted, so several
        // included objects with the same "parent" become children in the order of their file.
        std::multimap<std::string, const JsonNode*> adopted;  // parent name -> included object
        if (included)
            for (const JsonNode& o : (*included)["objects"])
                if (o.is_object() && o.contains("parent"))
                    adopted.emplace(string(o["parent"], named(inc_file, o), "parent"), &o);
        // Counts from 1 and serves messages only: an entry without a name can be pointed out just
        // by its position.
        size_t n = 0;
        for (auto& o : doc["objects"]) {
            GameObject* root = object(o, nullptr, file_ + ": object " + std::to_string(++n) + " of \"objects\"");
            if (!root) continue;
            if (out) out->roots.push_back(root);
            // An object that nobody adopts gives an empty range, and the loop and the erase then
            // do nothing. Erasing what was built leaves in `adopted` only those whose parent has
            // not turned up yet, which the test after the loop relies on.
            auto [first, last] = adopted.equal_range(root->name());
            for (auto it = first; it != last; ++it) build_included_object(*it->second, root, inc_file, {});
            adopted.erase(first, last);
        }
        // Without an include nothing was put into `adopted`, so there is nothing left to check or
        // build.
        if (!included) return;
        // Only root objects of the scene file were looked up, so a "parent" that names a child
        // object, or another included object, ends here too. The message names the entry whose
        // parent sorts first.
        if (!adopted.empty())
            fail(named(inc_file, *adopted.begin()->second),
                 "\"parent\" names \"" + adopted.begin()->first + "\", which " + file_ + " does not define");
        n = 0;
        // The counter runs over adopted entries as well, although they are skipped, so that
        // "object 3" in a message is the third entry as it stands in the file.
        for (const JsonNode& o : (*included)["objects"]) {
            std::string place = inc_file + ": object " + std::to_string(++n) + " of \"objects\"";
            // These were built above, under their parents. They are not added to the roots,
            // because they are reached through their parent.
            if (o.is_object() && o.contains("parent")) continue;
            GameObject* root = build_included_object(o, nullptr, inc_file, place);
            if (out && root) out->roots.push_back(root);
        }
    }

    // "FILE: object "NAME"" for an object entry that may lack its name.
    static std::string named(const std::string& file, const JsonNode& o) {
        auto n = o.find("name");
        return file + ": object \"" + (n != o.end() && n->is_string() ? n->as_string() : std::string{}) + "\"";
    }

    // One root object of the included file, its messages naming that file.
    GameObject* build_included_object(const JsonNode& o, GameObject* parent, const std::string& file,
                                      const std::string& place) {
        // object() takes the file name for its messages from file_, also for the children it
        // builds by recursion, so file_ is switched for the whole subtree and put back before the
        // next object of the scene file.
        std::string scene_file = file_;
        file_ = file;
        GameObject* made = nullptr;
        if (parent) {
            // The flag lets "parent" pass the key check; it applies to this object alone, not to
            // its children.
            made = object(o, parent, named(file, o), /*adopted=*/true);
        } else {
            made = object(o, nullptr, place);
        }
        file_ = scene_file;
        return made;
    }

    // Must run after the last build(), since a reference may name an object created later or one
    // from the other file. Names are looked up in the whole engine rather than among the roots of
    // this load, so children are found as well. The first name that is not found ends the load.
    void link() {
        for (auto& p : refs_) {
            GameObject* target = engine_.find(p.ref->name);
            if (!target)
                throw SceneDataError(p.where + ": field \"" + p.field + "\" names \"" + p.ref->name +
                                     "\", which the scene lacks");
            // From here on the behaviour holds a handle to the object; the name served only to
            // find it.
            p.ref->object = Handle<GameObject>(target);
        }
        // The target is only checked, not stored: the button keeps its name. An empty target is
        // allowed and skipped. The get() finds a component because ui_button() queues an object
        // right after adding a UiButton to it.
        for (auto& b : buttons_) {
            const UiButton& ui = *b.object->get<UiButton>();
            if (!ui.target.empty() && !engine_.find(ui.target))
                throw SceneDataError(b.where + ": ui_button target \"" + ui.target + "\" is not in the scene");
        }
    }

private:
    // --- typed readers --------------------------------------------------
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw SceneDataError(where + ": " + what);
    }

    // `also`: one more key allowed here.
    static void keys(const JsonNode& v, std::initializer_list<std::string_view> allowed, const std::string& where,
                     const char* what, std::string_view also = {}) {
        // Walks the members of an object and throws on the first key outside the list, so that a
        // misspelled key is reported rather than ignored. An empty `also` adds nothing to the
        // list.
        for (const JsonNode& m : v) {
            bool ok = !also.empty() && m.key_is(also);
            for (std::string_view a : allowed) ok |= m.key_is(a);
            if (!ok) throw SceneDataError(where + ": unknown " + what + " key \"" + std::string(m.key) + "\"");
        }
    }

    // The field names in messages: `key` as "\"KEY\"".
    static std::string quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

    float number(const JsonNode& v, const std::string& where, std::string_view key) const {
        if (!v.is_number()) fail(where, quoted(key) + " must be a number");
        // The range is tested before the conversion, while the value still has its full precision;
        // the message can then show the number as it was read.
        if (!fits_float(v)) fail(where, quoted(key) + " is out of range: " + v.dump());
        return v.as_float();
    }
    bool boolean(const JsonNode& v, const std::string& where, std::string_view key) const {
        if (!v.is_boolean()) fail(where, quoted(key) + " must be true or false");
        return v.boolean;
    }
    std::string string(const JsonNode& v, const std::string& where, std::string_view key) const {
        if (!v.is_string()) fail(where, quoted(key) + " must be a string");
        return v.as_string();
    }
    int integer(const JsonNode& v, const std::string& where, std::string_view key) const {
        if (!v.is_number_integer()) fail(where, quoted(key) + " must be an integer");
        // The two kinds of integer sit in separate members, so each is compared in its own type:
        // 3000000000 fails the first test and -3000000000 the second. The bounds themselves,
        // INT_MIN and INT_MAX, pass.
        if (v.is_number_unsigned() ? v.unsigned_integer > uint64_t(INT_MAX)
                                   : v.integer < INT_MIN || v.integer > INT_MAX)
            fail(where, quoted(key) + " is out of range for an integer: " + v.dump());
        return v.as_int();
    }
    // Up to five numbers, read in place.
    struct Numbers {
        // Five is the longest array a caller accepts: an animator key with its time and four
        // values. A caller that passes a larger `hi` to numbers() needs a larger array here.
        float f[5];
        size_t n;
        float operator[](size_t i) const { return f[i]; }
        size_t size() const { return n; }
        const float* begin() const { return f; }
        const float* end() const { return f + n; }
    };
    // An array of between `lo` and `hi` (at most 5) numbers.
    Numbers numbers(const JsonNode& v, size_t lo, size_t hi, const std::string& where, std::string_view key) const {
        // The length is settled before anything is stored, so the fill below cannot run past `hi`
        // entries.
        if (!v.is_array() || v.size() < lo || v.size() > hi)
            fail(where, quoted(key) + " must be an array of " + std::to_string(lo) +
                            (lo == hi ? "" : " to " + std::to_string(hi)) + " numbers");
        Numbers out{{}, 0};
        for (auto& e : v) out.f[out.n++] = number(e, where, key);
        return out;
    }
    Vec2 vec2(const JsonNode& v, const std::string& where, std::string_view key) const {
        auto f = numbers(v, 2, 2, where, key);
        return {f[0], f[1]};
    }
    // With two numbers the third comes from `z`. Positions and rotations use 0, while "scale"
    // passes 1, so a scale of [2, 3] becomes (2, 3, 1) and does not flatten the object in depth.
    Vec3 vec3(const JsonNode& v, const std::string& where, std::string_view key, float z = 0) const {
        auto f = numbers(v, 2, 3, where, key);
        return {f[0], f[1], f.size() == 3 ? f[2] : z};
    }
    // Three numbers mean an opaque colour: [1, 0.5, 0] is read as (1, 0.5, 0, 1).
    Color color(const JsonNode& v, const std::string& where, std::string_view key) const {
        auto f = numbers(v, 3, 4, where, key);
        return {f[0], f[1], f[2], f.size() == 4 ? f[3] : 1.0f};
    }
    std::vector<std::string> strings(const JsonNode& v, const std::string& where, std::string_view key) const {
        if (!v.is_array()) fail(where, quoted(key) + " must be an array of strings");
        std::vector<std::string> out;
        out.reserve(v.size());
        for (auto& e : v) out.push_back(string(e, where, key));
        return out;
    }
    void require_object(const JsonNode& v, const std::string& where, std::string_view key) const {
        if (!v.is_object()) fail(where, quoted(key) + " must be an object");
    }

    // --- objects ---------------------------------------------------------
    // `place` says where the object sits, for an object that has no name yet:
    // "FILE: object 3 of "objects"" or "FILE: object "parent": child 2".
    // An included object `adopted` by an object of the scene file names it
    // in its "parent".
    GameObject* object(const JsonNode& o, GameObject* parent, const std::string& place, bool adopted = false) {
        if (!o.is_object()) throw SceneDataError(place + " must be a JSON object");
        auto nit = o.find("name");
        // An empty name is refused like a missing one, because references, button targets and
        // "parent" all find objects by name.
        if (nit == o.end() || !nit->is_string() || nit->text.empty())
            throw SceneDataError(place + " lacks a \"name\"");
        std::string name = nit->as_string();
        // Built from file_ and the object's own name, without its parents. The component readers
        // below receive it, so their messages share this prefix.
        std::string where = file_ + ": object \"" + name + "\"";
        // "parent" is accepted only on an object that build() is adopting. On a root of the scene
        // file or on a nested child it is reported as an unknown key.
        keys(o,
             {"name", "tag", "active", "position", "rotation", "scale", "sprite", "animation", "collider", "audio",
              "particles", "animator", "camera", "ui_button", "text", "behaviours", "children"},
             where, "object", adopted ? "parent" : "");

        // The object exists in the engine, under its parent, before its other members are read;
        // everything below works on this reference.
        GameObject& g = engine_.create_object(name, parent);
        if (auto it = o.find("tag"); it != o.end()) g.set_tag(string(*it, where, "tag"));
        if (auto it = o.find("position"); it != o.end()) g.set_local_position(vec3(*it, where, "position"));
        // A single number turns the object about z: 30 gives the angles (0, 0, 30). An array gives
        // x and y, and z if there is a third number.
        if (auto it = o.find("rotation"); it != o.end()) {
            if (it->is_number())
                g.set_local_euler({0, 0, number(*it, where, "rotation")});
            else
                g.set_local_euler(vec3(*it, where, "rotation"));
        }
        if (auto it = o.find("scale"); it != o.end()) {
            // A single number scales all three axes, unlike the two-number array, which leaves z
            // at 1.
            if (it->is_number()) {
                float s = number(*it, where, "scale");
                g.set_local_scale({s, s, s});
            } else {
                g.set_local_scale(vec3(*it, where, "scale", 1));
            }
        }
        if (auto it = o.find("sprite"); it != o.end()) sprite(*it, g, where);
        if (auto it = o.find("animation"); it != o.end()) animation(*it, g, where);
        if (auto it = o.find("collider"); it != o.end()) collider(*it, g, where);
        if (auto it = o.find("audio"); it != o.end()) audio(*it, g, where);
        if (auto it = o.find("particles"); it != o.end()) particles(*it, g, where);
        if (auto it = o.find("animator"); it != o.end()) animator(*it, g, where);
        if (auto it = o.find("camera"); it != o.end()) camera(*it, g, where);
        if (auto it = o.find("ui_button"); it != o.end()) ui_button(*it, g, where);
        if (auto it = o.find("text"); it != o.end()) text(*it, g, where);
        // Behaviours follow the components, so an object's own sprite, collider and the rest are
        // already there when a behaviour is attached. The order of the keys in the file has no
        // influence on this.
        if (auto it = o.find("behaviours"); it != o.end()) behaviours(*it, g, where);
        // Applied once the object's own components and behaviours are in place, and before its
        // children are created.
        if (auto it = o.find("active"); it != o.end()) g.set_active(boolean(*it, where, "active"));
        if (auto it = o.find("children"); it != o.end()) {
            if (!it->is_array()) fail(where, "\"children\" must be an array");
            size_t n = 0;
            // The parent's prefix becomes the child's place, for instance FILE: object "door":
            // child 2. It is used only until the child's name is known; then the child's messages
            // start again from the file.
            for (auto& c : *it) object(c, &g, where + ": child " + std::to_string(++n));
        }
        return &g;
    }

    // The readers of the other components follow the same pattern. keys() rejects unknown names
    // first, so the chain below needs no final else, and a member that is absent keeps the
    // component's default. A new key has to be added in both places: in the list alone it would be
    // accepted without effect, in the chain alone it would be rejected.
    void sprite(const JsonNode& v, GameObject& g, const std::string& where) {
        require_object(v, where, "sprite");
        keys(v, {"enabled", "image", "size", "color", "order", "material", "clip", "tiled", "tile", "collection", "sliced"},
             where, "sprite");
        Sprite& s = g.add<Sprite>();
        for (const JsonNode& e : v) {
            const std::string_view k = e.key;
            if (k == "enabled") s.enabled = boolean(e, where, "sprite.enabled");
            else if (k == "image") s.image = string(e, where, "sprite.image");
            else if (k == "size") s.size = vec2(e, where, "sprite.size");
            else if (k == "color") s.color = color(e, where, "sprite.color");
            else if (k == "order") s.order = integer(e, where, "sprite.order");
            else if (k == "material") s.material = string(e, where, "sprite.material");
            else if (k == "clip") {
                // Giving the rectangle is what turns clipping on; there is no separate key for it.
                auto f = numbers(e, 4, 4, where, "sprite.clip");
                s.clipped = true;
                s.clip = {f[0], f[1], f[2], f[3]};
            } else if (k == "tiled") s.tiled = boolean(e, where, "sprite.tiled");
            else if (k == "tile") s.tile = vec2(e, where, "sprite.tile");
            else if (k == "collection") s.collection = strings(e, where, "sprite.collection");
            else if (k == "sliced") sliced(e, s, where);
        }
        // Tested after the loop, because the members may come in any order. "tiled": false beside
        // "sliced" is accepted, while a "clip" conflicts by being present.
        if (s.sliced && (s.clipped || s.tiled)) fail(where, "a sliced sprite takes no \"clip\" or \"tiled\"");
        // The material is asked for while loading and the result is not used here; the sprite
        // holds on to the name.
        if (!s.material.empty()) engine_.material(s.material);
    }

    void sliced(const JsonNode& v, Sprite& s, const std::string& where) {
        require_object(v, where, "sprite.sliced");
        keys(v, {"image_size", "border"}, where, "sprite.sliced");
        auto size = v.find("image_size");
        auto border = v.find("border");
        // Neither has a usable default: the border is checked against the image size, so each is
        // meaningless without the other.
        if (size == v.end() || border == v.end())
            fail(where, "\"sprite.sliced\" needs \"image_size\" and \"border\"");
        s.slice_image = vec2(*size, where, "sprite.sliced.image_size");
        auto b = numbers(*border, 4, 4, where, "sprite.sliced.border");
        if (!(s.slice_image.x > 0 && s.slice_image.y > 0))
            fail(where, "\"sprite.sliced.image_size\" must be above 0");
        for (float f : b)
            if (!(f >= 0)) fail(where, "\"sprite.sliced.border\" must be 0 or more");
        // Entries 0 and 2 share the width, entries 1 and 3 the height. For a 64 by 32 image the
        // border [10, 20, 54, 8] passes, with 64 across and 28 down: borders may meet but not
        // overlap.
        if (b[0] + b[2] > s.slice_image.x || b[1] + b[3] > s.slice_image.y)
            fail(where, "\"sprite.sliced.border\" must fit inside \"image_size\"");
        // Set only after every check has passed; sprite() reads the flag to refuse a clip or
        // tiling.
        s.sliced = true;
        for (int i = 0; i < 4; ++i) s.border[i] = b[size_t(i)];
    }

    void animation(const JsonNode& v, GameObject& g, const std::string& where) {
        require_object(v, where, "animation");
        keys(v, {"clips"}, where, "animation");
        SpriteAnimation& a = g.add<SpriteAnimation>();
        auto it = v.find("clips");
        // An object with an "animation" but no "clips" still gets the component, with no clips
        // added.
        if (it == v.end()) return;
        if (!it->is_array()) fail(where, "\"animation.clips\" must be an array");
        for (auto& c : *it) {
            require_object(c, where, "animation.clips[]");
            keys(c, {"name", "frames", "fps", "loop"}, where, "animation clip");
            SpriteAnimation::Clip clip;
            for (const JsonNode& e : c) {
            const std::string_view k = e.key;
                if (k == "name") clip.name = string(e, where, "clip.name");
                else if (k == "frames") clip.frames = strings(e, where, "clip.frames");
                else if (k == "fps") clip.fps = number(e, where, "clip.fps");
                else if (k == "loop") clip.loop = boolean(e, where, "clip.loop");
            }
            // Tested when all members are read, so it applies to the default as well if "fps" is
            // absent.
            if (clip.fps <= 0) fail(where, "\"clip.fps\" must be above 0");
            a.clips.push_back(std::move(clip));
        }
    }

    void collider(const JsonNode& v, GameObject& g, const std::string& where) {
        require_object(v, where, "collider");
        keys(v, {"kind", "center", "size", "trigger", "enabled", "scene_press"}, where, "collider");
        Collider& c = g.add<Collider>();
        for (const JsonNode& e : v) {
            const std::string_view k = e.key;
            if (k == "kind") {
                std::string kind = string(e, where, "collider.kind");
                if (kind == "2d") c.kind = ColliderKind::Box2D;
                else if (kind == "3d") c.kind = ColliderKind::Box3D;
                else fail(where, "\"collider.kind\" must be \"2d\" or \"3d\"");
            } else if (k == "center") c.center = vec3(e, where, "collider.center");
            else if (k == "size") c.size = vec3(e, where, "collider.size");
            else if (k == "trigger") c.trigger = boolean(e, where, "collider.trigger");
            else if (k == "enabled") c.enabled = boolean(e, where, "collider.enabled");
            else if (k == "scene_press") c.scene_press = boolean(e, where, "collider.scene_press");
        }
        // vec3() fills a missing depth with 0, which would leave a 3D box with no thickness, so a
        // size of two numbers gets a depth of 1: [2, 3] becomes (2, 3, 1). An explicit third
        // number is kept, even 0. This has to wait until the loop ends, since "kind" may come
        // after "size".
        if (c.kind == ColliderKind::Box3D && v.contains("size") && v["size"].size() == 2) c.size.z = 1;
    }

    void audio(const JsonNode& v, GameObject& g, const std::string& where) {
        require_object(v, where, "audio");
        keys(v, {"clip", "length", "loop", "volume", "play_on_awake"}, where, "audio");
        AudioSource& a = g.add<AudioSource>();
        for (const JsonNode& e : v) {
            const std::string_view k = e.key;
            if (k == "clip") a.clip = string(e, where, "audio.clip");
            else if (k == "length") a.length = number(e, where, "audio.length");
            else if (k == "loop") a.loop = boolean(e, where, "audio.loop");
            else if (k == "volume") a.volume = number(e, where, "audio.volume");
            else if (k == "play_on_awake") a.play_on_awake = boolean(e, where, "audio.play_on_awake");
        }
    }

    void particles(const JsonNode& v, GameObject& g, const std::string& where) {
        require_object(v, where, "particles");
        keys(v, {"effect", "duration", "lifetime", "loop", "play_on_awake", "order", "sound"}, where, "particles");
        ParticleSystem& p = g.add<ParticleSystem>();
        for (const JsonNode& e : v) {
            const std::string_view k = e.key;
            if (k == "effect") p.effect = string(e, where, "particles.effect");
            else if (k == "duration") p.duration = number(e, where, "particles.duration");
            else if (k == "lifetime") p.lifetime = number(e, where, "particles.lifetime");
            else if (k == "loop") p.loop = boolean(e, where, "particles.loop");
            else if (k == "play_on_awake") p.play_on_awake = boolean(e, where, "particles.play_on_awake");
            else if (k == "order") p.order = integer(e, where, "particles.order");
            else if (k == "sound") p.sound = string(e, where, "particles.sound");
        }
    }

    void animator(const JsonNode& v, GameObject& g, const std::string& where) {
        require_object(v, where, "animator");
        keys(v, {"enabled", "states"}, where, "animator");
        Animator& a = g.add<Animator>();
        if (auto it = v.find("enabled"); it != v.end()) a.enabled = boolean(*it, where, "animator.enabled");
        auto it = v.find("states");
        // "states" is optional; the animator is then added without any from the file.
        if (it == v.end()) return;
        if (!it->is_array()) fail(where, "\"animator.states\" must be an array");
        for (auto& s : *it) {
            require_object(s, where, "animator.states[]");
            keys(s, {"name", "length", "loop", "tracks", "events"}, where, "animator state");
            Animator::State st;
            for (const JsonNode& e : s) {
            const std::string_view k = e.key;
                if (k == "name") st.name = string(e, where, "state.name");
                else if (k == "length") st.length = number(e, where, "state.length");
                else if (k == "loop") st.loop = boolean(e, where, "state.loop");
                else if (k == "tracks") {
                    // The shape is checked before the loop, so each element can be handed on to
                    // track(), which checks the rest itself.
                    if (!e.is_array()) fail(where, "\"state.tracks\" must be an array");
                    for (auto& t : e) st.tracks.push_back(track(t, where));
                } else if (k == "events") {
                    if (!e.is_array()) fail(where, "\"state.events\" must be an array");
                    for (auto& ev : e) st.events.push_back(event(ev, where));
                }
            }
            if (st.name.empty()) fail(where, "an animator state lacks a \"name\"");
            // A state is moved into the animator only when complete and named; `st` is fresh for
            // each entry, so nothing carries over from the state before.
            a.states.push_back(std::move(st));
        }
    }

    Animator::Track track(const JsonNode& t, const std::string& where) {
        require_object(t, where, "state.tracks[]");
        keys(t, {"target", "property", "keys"}, where, "animator track");
        Animator::Track tr;
        for (const JsonNode& e : t) {
            const std::string_view k = e.key;
            if (k == "target") tr.target = string(e, where, "track.target");
            else if (k == "property") tr.property = string(e, where, "track.property");
            else if (k == "keys") {
                if (!e.is_array()) fail(where, "\"track.keys\" must be an array of [time, value...]");
                for (auto& key : e) {
                    // The first number is the time and the one to four after it are the values:
                    // [0.5, 1, 0, 0, 1] gives the time 0.5 and the values 1, 0, 0, 1.
                    auto f = numbers(key, 2, 5, where, "track.keys[]");
                    tr.keys.push_back({f[0], std::vector<float>(f.begin() + 1, f.end())});
                }
            }
        }
        // The names a track may animate. A property outside this list stops the load here, so a
        // new one must be entered in it.
        static const char* props[] = {"position", "scale", "rotation", "color", "active"};
        bool known = false;
        for (const char* p : props) known |= tr.property == p;
        if (!known) fail(where, "unknown animator property \"" + tr.property + "\"");
        return tr;
    }

    Animator::Event event(const JsonNode& e, const std::string& where) {
        require_object(e, where, "state.events[]");
        keys(e, {"time", "op", "arg"}, where, "animator event");
        // "arg" starts as nullopt so that an event without an argument stays distinct from one
        // whose argument is 0. "op" starts empty, which is how its absence is noticed below.
        Animator::Event ev{0, {}, std::nullopt};
        for (const JsonNode& x : e) {
            const std::string_view k = x.key;
            if (k == "time") ev.time = number(x, where, "event.time");
            else if (k == "op") ev.op = string(x, where, "event.op");
            else if (k == "arg") ev.arg = integer(x, where, "event.arg");
        }
        if (ev.op.empty()) fail(where, "an animator event lacks an \"op\"");
        return ev;
    }

    void camera(const JsonNode& v, GameObject& g, const std::string& where) {
        require_object(v, where, "camera");
        keys(v, {"size", "background"}, where, "camera");
        Camera& c = g.add<Camera>();
        for (const JsonNode& e : v) {
            const std::string_view k = e.key;
            if (k == "size") c.ortho_size = number(e, where, "camera.size");
            else if (k == "background") c.background = color(e, where, "camera.background");
        }
        // Covers the component's default too, since it runs whether or not "size" was given.
        if (c.ortho_size <= 0) fail(where, "\"camera.size\" must be above 0");
    }

    void ui_button(const JsonNode& v, GameObject& g, const std::string& where) {
        require_object(v, where, "ui_button");
        keys(v, {"size", "interactable", "target", "op"}, where, "ui_button");
        UiButton& b = g.add<UiButton>();
        for (const JsonNode& e : v) {
            const std::string_view k = e.key;
            if (k == "size") b.size = vec2(e, where, "ui_button.size");
            else if (k == "interactable") b.interactable = boolean(e, where, "ui_button.interactable");
            else if (k == "target") b.target = string(e, where, "ui_button.target");
            else if (k == "op") b.op = string(e, where, "ui_button.op");
        }
        // Only queued: the target may not have been created yet, so link() checks it.
        buttons_.push_back({&g, where});
    }

    void text(const JsonNode& v, GameObject& g, const std::string& where) {
        require_object(v, where, "text");
        keys(v, {"text", "size", "color", "order", "width"}, where, "text");
        Text& t = g.add<Text>();
        for (const JsonNode& e : v) {
            const std::string_view k = e.key;
            if (k == "text") t.text = string(e, where, "text.text");
            else if (k == "size") t.size = number(e, where, "text.size");
            else if (k == "color") t.color = color(e, where, "text.color");
            else if (k == "order") t.order = integer(e, where, "text.order");
            else if (k == "width") t.width = number(e, where, "text.width");
        }
    }

    // Creates each entry's behaviour by class name, attaches it and lets it read its own fields.
    // The loader knows only "class" and "enabled"; the remaining keys are a matter between the
    // entry and the class.
    void behaviours(const JsonNode& v, GameObject& g, const std::string& where) {
        if (!v.is_array()) fail(where, "\"behaviours\" must be an array");
        for (auto& entry : v) {
            if (!entry.is_object()) fail(where, "every behaviour entry must be an object");
            auto cit = entry.find("class");
            if (cit == entry.end() || !cit->is_string()) fail(where, "a behaviour entry lacks its \"class\"");
            std::string cls = cit->as_string();
            // Only a class can tell which fields it takes, so without a registry the rest of the
            // entry goes unread.
            if (!registry_) continue;  // checking only
            std::unique_ptr<Behaviour> b = registry_->create(cls);
            if (!b) fail(where, "unknown behaviour class \"" + cls + "\"");
            bool enabled = true;
            if (auto eit = entry.find("enabled"); eit != entry.end()) enabled = boolean(*eit, where, "enabled");
            // The object owns the behaviour from here on, and the loader continues through the
            // reference.
            Behaviour& ref = g.attach(std::move(b));
            // "enabled" belongs to the loader, not to the class: Fields does not show it.
            Fields::Impl impl{entry, cls, {}};
            Fields f(&impl, where);
            // The behaviour asks for its fields through `f`, and the object references among them
            // gather in impl.refs.
            ref.read_fields(f);
            // Moved over to refs_ here because `impl` ends with this entry, while the names can be
            // resolved only in link().
            for (auto& [r, key] : impl.refs) refs_.push_back({r, where + ": behaviour " + cls, key});
            // Called only to disable, and after the fields are read, so an entry without "enabled"
            // leaves the behaviour as it was made.
            if (!enabled) ref.set_enabled(false);
        }
    }

    Engine& engine_;
    const Registry* registry_;
    // The file that messages name at the moment: the scene file, except while an included object
    // is being built.
    std::string file_;
    std::vector<PendingRef> refs_;
    std::vector<PendingButton> buttons_;
};

// --- Files and the include --------------------------------------------------

// A file's text and its tree, which points into the text.
struct SceneText {
    // Held by pointer so that the characters stay where they are when a SceneText is moved. A
    // plain std::string may keep a short text inside itself, and moving it would leave the tree's
    // views pointing at the old place.
    std::unique_ptr<std::string> text;
    JsonTree tree;
};

// The top-level keys a file may have.
void check_top(const JsonNode& doc, const std::string& file, bool included) {
    // Run before the rest of the loader looks inside a tree: later code takes "objects" without
    // testing for it. "include" is allowed only in the scene file and "defaults" only in an
    // included one, which limits includes to one level.
    if (!doc.is_object()) throw SceneDataError(file + ": the file must hold one JSON object");
    for (const JsonNode& v : doc) {
        const std::string_view k = v.key;
        if (k == "objects") continue;
        if (k == "include" && !included) continue;
        if (k == "defaults" && included) continue;
        if (k == "include") throw SceneDataError(file + ": an included file cannot include another");
        throw SceneDataError(file + ": unknown key \"" + std::string(k) + "\"");
    }
    auto it = doc.find("objects");
    if (it == doc.end() || !it->is_array()) throw SceneDataError(file + ": \"objects\" must be an array");
}

// Every object name of the file, children included.
void collect_names(const JsonNode& objects, std::vector<std::string_view>& names) {
    // Entries of the wrong shape are passed over without a word, since object() reports them later
    // with their place. The names are views, valid only as long as the tree they came from.
    if (!objects.is_array()) return;
    for (const JsonNode& o : objects) {
        if (!o.is_object()) continue;
        if (auto n = o.find("name"); n != o.end() && n->is_string()) names.push_back(n->text);
        if (auto c = o.find("children"); c != o.end()) collect_names(*c, names);
    }
}

// Replaces every string "$NAME" in `v` by the value given for NAME (the
// given value's own tree is shared, not copied: it outlives the load).
void substitute(JsonNode& v, const JsonNode& given, const JsonNode& defaults, std::set<std::string, std::less<>>& used,
                const std::string& file, const std::string& scene_file) {
    if (v.is_string()) {
        const std::string_view s = v.text;
        // The whole string must be the placeholder: "$DOOR" is replaced, while "big $DOOR" and a
        // lone "$" stay as they are.
        if (s.size() < 2 || s[0] != '$') return;
        std::string_view name = s.substr(1);
        const JsonNode* value = nullptr;
        // A value from the scene file wins over the default. Only given names are recorded in
        // `used`, so that read_include() can tell which of them the file never asked for.
        if (auto g = given.find(name); g != given.end()) {
            used.emplace(name);
            value = g;
        } else if (auto d = defaults.find(name); d != defaults.end()) {
            value = d;
        } else {
            throw SceneDataError(file + ": \"" + std::string(s) + "\" is given neither by " + scene_file +
                                 " nor by the file's \"defaults\"");
        }
        // Assigning a node replaces its key as well, so the key is saved and restored. In {"size":
        // "$S"} with S given as [1, 2], the member must still be called "size" afterwards and not
        // "S".
        std::string_view key = v.key;
        v = *value;
        v.key = key;
        // The inserted value is not searched again: a given value that itself reads "$OTHER" stays
        // that text, and values cannot refer to one another in a circle. Descending would also
        // write into nodes shared with the tree the value came from.
        return;
    }
    // Reaches array elements and object members alike; the member names themselves are not
    // replaced.
    for (JsonNode& e : v) substitute(e, given, defaults, used, file, scene_file);
}

// The path is kept beside the document for messages about the included objects.
struct Included {
    std::string path;
    SceneText doc;
};

// Declared ahead because read_include() parses the included file, and the definition stands below
// it.
SceneText parse(const std::string& path);

// Reads the scene file's "include": FILE or {"file": FILE, "with": {NAME: VALUE, ...}}.
std::optional<Included> read_include(const JsonNode& doc, const std::string& path) {
    // An empty object that takes the place of an absent "with" or "defaults", so that lookups and
    // loops need no null test.
    static const JsonNode kNoValues = [] {
        JsonNode n;
        n.kind = JsonNode::Kind::Object;
        return n;
    }();
    auto it = doc.find("include");
    if (it == doc.end()) return std::nullopt;
    std::string file;
    const JsonNode* given = &kNoValues;
    if (it->is_string()) {
        file = it->as_string();
    } else if (it->is_object()) {
        for (const JsonNode& v : *it)
            if (v.key != "file" && v.key != "with")
                throw SceneDataError(path + ": unknown include key \"" + std::string(v.key) + "\"");
        auto f = it->find("file");
        if (f == it->end() || !f->is_string()) throw SceneDataError(path + ": \"include\" lacks its \"file\"");
        file = f->as_string();
        if (auto w = it->find("with"); w != it->end()) {
            if (!w->is_object()) throw SceneDataError(path + ": \"include.with\" must be an object");
            given = w;
        }
    } else {
        throw SceneDataError(path + ": \"include\" must be a file name or an object");
    }
    namespace fs = std::filesystem;
    fs::path rel(file);
    bool inside = !file.empty() && rel.is_relative() && rel.extension() == ".json";
    // Goes part by part, so "parts/../door.json" is refused while a name such as "a..b.json" is
    // not. The test looks at the text of the path alone and does not consult the disk.
    for (const auto& part : rel) inside = inside && part != "..";
    if (!inside)
        throw SceneDataError(path + ": \"include\" must name a .json file inside the scenes folder, not \"" +
                             file + "\"");
    // Relative to the folder of the scene file, not to the working directory: "scenes/a.json"
    // including "parts/b.json" reads "scenes/parts/b.json".
    Included inc{(fs::path(path).parent_path() / rel).string(), {}};
    inc.doc = parse(inc.path);
    JsonNode& top = inc.doc.tree.root();
    check_top(top, inc.path, true);
    const JsonNode* defaults = &kNoValues;
    if (auto d = top.find("defaults"); d != top.end()) defaults = d;
    if (!defaults->is_object()) throw SceneDataError(inc.path + ": \"defaults\" must be an object");
    std::set<std::string, std::less<>> used;
    // check_top() has made sure that "objects" is there, so the result of find() can be
    // dereferenced.
    JsonNode& objects = *const_cast<JsonNode*>(top.find("objects"));  // the tree is ours to rewrite
    // Done before the names are collected below, because an object's name may itself be a "$NAME"
    // and has to be compared in its final form.
    substitute(objects, *given, *defaults, used, inc.path, path);
    // A given value that nothing asks for is an error, which catches a misspelled name that would
    // otherwise leave the default in force.
    for (const JsonNode& v : *given)
        if (!used.count(v.key))
            throw SceneDataError(path + ": \"include\" gives \"" + std::string(v.key) + "\", which " + inc.path +
                                 " does not use");

    // The two files share one set of names, since references find objects by name alone. Children
    // count too. Both lists are sorted, the second because binary_search needs it.
    std::vector<std::string_view> mine, theirs;
    collect_names(doc["objects"], mine);
    collect_names(top["objects"], theirs);
    std::sort(mine.begin(), mine.end());
    std::sort(theirs.begin(), theirs.end());
    for (std::string_view name : mine)  // the first of them in order is named
        if (std::binary_search(theirs.begin(), theirs.end(), name))
            throw SceneDataError(path + ": object \"" + std::string(name) + "\" is defined both here and in " +
                                 inc.path);
    return inc;
}

// The file's tree: read by the plain reader where it can, else by
// nlohmann's parser, whose messages name what is wrong.
SceneText parse(const std::string& path) {
    // Binary mode leaves the bytes as they are in the file, with no change of line endings.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneDataError(path + ": cannot be read");
    SceneText out{std::make_unique<std::string>(), {}};
    // The last read usually comes up short and fails, yet gcount() still tells how much arrived,
    // so that part is appended before the loop ends. A file of 20000 bytes comes in as 16384 and
    // then 3616; an empty one appends nothing.
    char chunk[16384];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) out.text->append(chunk, size_t(in.gcount()));
    // The tree is built over *out.text, and returning `out` moves only the pointer to it, so the
    // views stay good. An empty result means this reader did not take the text, and the full
    // parser below decides whether it is valid.
    if (std::optional<JsonTree> tree = JsonTree::read_plain(*out.text)) {
        out.tree = std::move(*tree);
        return out;
    }
    try {
        // Depth is checked as the parser goes, before anything recurses over the tree.
        out.tree = JsonTree::from(nlohmann::json::parse(*out.text, [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            // The callback runs during parsing, so a file nested too deeply is abandoned on the
            // way down; a depth of exactly 200 still passes.
            if (depth > kMaxSceneDepth)
                throw SceneDataError(path + ": nested more than " + std::to_string(kMaxSceneDepth) + " deep");
            return true;
        }));
    } catch (const nlohmann::json::exception& e) {  // bad syntax, or a number too large to read
        throw SceneDataError(path + ": malformed JSON: " + e.what());
    }
    return out;
}

}  // namespace

// Returns the root objects in the order they were built: those of the scene file, then the
// included ones that have no "parent". Adopted objects are found under their parents instead.
LoadedScene load_scene_file(Engine& engine, const Registry& registry, const std::string& path) {
    // Must live until the objects are built, since values given by "with" are shared with the
    // included tree and not copied.
    SceneText doc = parse(path);
    const JsonNode& top = doc.tree.root();
    LoadedScene scene;
    Builder b(engine, &registry, path);
    // Comes before read_include(), which looks through this file's "objects" for names defined in
    // both files.
    check_top(top, path, false);
    // The include is read, filled in and checked for clashing names before the first object is
    // created.
    std::optional<Included> inc = read_include(top, path);
    if (inc)
        b.build(top, &scene, &inc->doc.tree.root(), inc->path);
    else
        b.build(top, &scene);
    // One pass after both files are built, because references may run from either file into the
    // other.
    b.link();
    return scene;
}

}  // namespace sc
