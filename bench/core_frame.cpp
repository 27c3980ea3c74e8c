// The cost of the engine's frame against a bare loop making the same virtual calls, and the
// shared peer workloads "updates" and "timers" (ms per frame over 600 frames after 60 warm-up).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/Registry.h"

using namespace engine;

namespace {

class Counter : public Component {
public:
    int count = 0;
    void update() override { count += 1; }
    void Tick() { count += 1; }
    Routine Loop(float first, float period) {
        co_await wait(first);
        for (;;) {
            ++count;
            co_await wait(period);
        }
    }
    static void describe(Description<Counter>& d) { d.op("Tick", &Counter::Tick); }
};

// The bare loop's element: the same virtual hook and body, no engine around it.
struct BareBase {
    virtual ~BareBase() = default;
    virtual void update() = 0;
};
struct BareCounter final : BareBase {
    int count = 0;
    void update() override { count += 1; }
};

struct BigScene {
    World world;
    BigScene() {
        world.registry().add<Counter>("Counter");
        world.time().setFixedDeltaTime(1.0f / 60.0f);
        for (int i = 0; i < 10000; ++i) {
            SceneObject& o = world.createObject("o");
            Counter& a = o.addComponent<Counter>();
            o.addComponent<Counter>();
            if (i < 1000) a.startRoutine(a.Loop(0.2f * (i + 1) / 1000.0f, 0.2f));
            if (i >= 1000 && i < 2000) a.invoke("Tick", 1e6f);
        }
        world.runFrames(60);
    }
};

void BM_EngineFrame(benchmark::State& state) {
    BigScene scene;
    for (auto _ : state)
        scene.world.step();
    state.counters["hooks"] = 20000;
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// The same 20,000 update calls on the same components, from a plain vector of pointers: what
// the frame would cost with no engine around the hooks.
void BM_BareLoopSameComponents(benchmark::State& state) {
    BigScene scene;
    std::vector<Component*> items;
    for (SceneObject* o : scene.world.liveObjects())
        for (const auto& c : o->components())
            items.push_back(c.get());
    for (auto _ : state) {
        for (Component* c : items)
            c->update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareLoopSameComponents)->Unit(benchmark::kMicrosecond);

// The same calls on small objects packed together: the best case for the hardware.
void BM_BareLoopPacked(benchmark::State& state) {
    std::vector<std::unique_ptr<BareCounter>> owned;
    std::vector<BareBase*> items;
    for (int i = 0; i < 20000; ++i) {
        owned.push_back(std::make_unique<BareCounter>());
        items.push_back(owned.back().get());
    }
    for (auto _ : state) {
        for (BareBase* b : items)
            b->update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareLoopPacked)->Unit(benchmark::kMicrosecond);

double medianMsPerFrame(World& world) {
    world.runFrames(60);
    std::vector<double> ms;
    ms.reserve(600);
    for (int f = 0; f < 600; ++f) {
        const auto t0 = std::chrono::steady_clock::now();
        world.step();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::nth_element(ms.begin(), ms.begin() + 300, ms.end());
    return ms[300];
}

// Engine frames and bare passes over the same components, alternated so both see the same
// machine state; prints the median of each and their ratio.
void alternatedRatio() {
    BigScene scene;
    std::vector<Component*> items;
    for (SceneObject* o : scene.world.liveObjects())
        for (const auto& c : o->components())
            items.push_back(c.get());
    std::vector<double> engineUs, bareUs;
    for (int round = 0; round < 400; ++round) {
        auto t0 = std::chrono::steady_clock::now();
        scene.world.step();
        auto t1 = std::chrono::steady_clock::now();
        for (Component* c : items)
            c->update();
        benchmark::ClobberMemory();
        auto t2 = std::chrono::steady_clock::now();
        engineUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        bareUs.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    const double e = median(engineUs), b = median(bareUs);
    std::printf(
        "engine frame %.1f us, bare loop %.1f us (same 20,000 components, alternated): ratio "
        "%.2f\n",
        e, b, e / b);
}

void peerWorkloads() {
    {
        World world;
        world.time().setFixedDeltaTime(1.0f / 60.0f);
        for (int i = 0; i < 10000; ++i)
            world.createObject("o").addComponent<Counter>();
        std::printf("peer updates: %.3f ms per frame (median of 600)\n", medianMsPerFrame(world));
    }
    {
        World world;
        world.time().setFixedDeltaTime(1.0f / 60.0f);
        world.registry().add<Counter>("Counter");
        // Routines only: a component without an update hook, so the frame measures the timers.
        struct Timer : Component {
            int count = 0;
            Routine Loop(float first) {
                co_await wait(first);
                for (;;) {
                    ++count;
                    co_await wait(0.2f);
                }
            }
        };
        for (int i = 0; i < 1000; ++i) {
            Timer& t = world.createObject("o").addComponent<Timer>();
            t.startRoutine(t.Loop(0.2f * (i + 1) / 1000.0f));
        }
        std::printf("peer timers: %.3f ms per frame (median of 600)\n", medianMsPerFrame(world));
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    alternatedRatio();
    peerWorkloads();
    return 0;
}
