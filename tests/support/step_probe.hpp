#pragma once
// A scene script stand-in for the items and zones that call a scene's step:
// it publishes the steps they call ("step2", "step3", "step4", "step6",
// "step7", "step8", "step11") and writes down each call, in order.
//
//   registry.add<test::StepProbe>("StepProbe");
//   {"name": "scene3", "behaviours": [{"class": "StepProbe"}]}
//   EXPECT_EQ(obj("scene3").get_behaviour<test::StepProbe>()->calls, (std::vector<std::string>{"step6"}));

#include <string>
#include <vector>

#include "platform/engine/behaviour.hpp"

namespace sc::test {

class StepProbe : public Behaviour {
public:
    const char* class_name() const override { return "StepProbe"; }
    const Operations& operations() const override {
        static const Operations ops = Operations{}
            .add("step2", &StepProbe::step<2>)
            .add("step3", &StepProbe::step<3>)
            .add("step4", &StepProbe::step<4>)
            .add("step6", &StepProbe::step<6>)
            .add("step7", &StepProbe::step<7>)
            .add("step8", &StepProbe::step<8>)
            .add("step11", &StepProbe::step<11>);
        return ops;
    }
    std::vector<std::string> calls;

protected:
    // Called after each step is written down: what a test wants to see of
    // the scene at the moment of the call.
    virtual void called() {}

private:
    template <int N>
    void step() {
        calls.push_back("step" + std::to_string(N));
        called();
    }
};

}  // namespace sc::test
