#pragma once
// The level-select screen, scene "scene1": three job buttons "t1", "t2",
// "t3", jobs 2 and 3 locked until the progress keys open them. Choosing a job
// fills the loading bar (0.3 of its length a second, whatever the frame
// rate); when it is full the interstitial shows and the job's first scene
// loads. The back key returns to the main menu.

#include "core/scene_script.hpp"
#include "platform/base/fields.hpp"

namespace sc {

struct Sprite;

class scene1 : public SceneScript {
public:
    scene1();

    const char* class_name() const override { return "scene1"; }
    // "step1", taking the job number.
    const Operations& operations() const override;

    // Scene data: "fill" (the clipped sprite of the bar) and "bad" (the bar's
    // panel, shown when loading starts), both required.
    void read_fields(const Fields& f) override;
    // Before the first frame: an empty bar.
    void awake() override;
    // When the scene starts: "t1" pulses, jobs 2 and 3 are locked or opened.
    void start() override;

    // A job button: temp is the job number (1, 2 or 3).
    void step1(int temp);

    // The scene a job starts with; empty for a number that is no job.
    static const char* first_scene_of(int job);

    bool temp1 = false;  // a job has been chosen; later choices are ignored
    bool isOk = false;   // the loading bar is filling
    ObjectRef fill;
    ObjectRef bad;

protected:
    void on_back_key() override;
    void per_frame() override;

private:
    void apply_lock(const char* key, const char* lock, const char* button);
    void fill_bar();
    Sprite& bar() const;
    GameObject& ref(const ObjectRef& r) const;
};

}  // namespace sc
