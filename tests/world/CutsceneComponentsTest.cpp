// The five small cutscene components, each as a timeline: what is so at each moment after it
// starts (water on a fire, the speaking book, the shaking book, the swap with its camera, the
// end camera when the neighbour walks in).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Constant.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleEmitter.h"
#include "player/HUD.h"
#include "support/GameWorld.h"
#include "world/BookShiver.h"
#include "world/ChangeObject.h"
#include "world/EnableCinematicCam.h"
#include "world/EnableObjectAnimator.h"
#include "world/WaterOnFire.h"

using namespace engine;

namespace {

// Runs a table of timelines, one per cutscene situation, each on a newly built scene. A case's
// start function adds or triggers the component under test, and its marks name moments and the
// state that must hold there. The test steps the world in frames of 1/60 s until a mark's time is
// reached, then evaluates its predicate on the same Rig that start received. Everything is reached
// through that Rig, so cases do not affect one another, while marks within a case build on each
// other.
constexpr float kDt = 1.0f / 60;

// Members are built in the order they are declared, so the world must stay first, and hudObject,
// cam and book must come before the components and children made from them.
struct Rig {
    GameWorld world;
    SceneObject& hudObject = world.createObject("HUD");
    HUD& hud = hudObject.addComponent<HUD>();
    SceneObject& joystick = hudObject.createChild("Joystick");
    SceneObject& cam = world.createObject("PlayerCam");
    EnableObjectAnimator& speaking = cam.addComponent<EnableObjectAnimator>();
    SceneObject& book = world.createObject("Book");
    AudioSource& bookVoice = book.addComponent<AudioSource>();
    Animator& bookShake = book.addComponent<Animator>();
    SceneObject& stage = world.createObject("Stage");
    SceneObject& a = world.createObject("A");
    SceneObject& b = world.createObject("B");
    SceneObject& midCam = world.createObject("MidCam");
    SceneObject& secondCam = world.createObject("SecondCam");
    ParticleEmitter* fire = nullptr;
    AudioSource* burning = nullptr;
    AudioSource* hiss = nullptr;

    Rig() {
        hudObject.setTag(Constant::TAG::HUD);
        hud.joyStick = &joystick;
        cam.setTag(Constant::TAG::PLAYER_CAM);
        cam.addComponent<SphereCollider>();
        speaking.Book = &book;
        book.setActive(false);
        bookShake.setEnabled(false);
        b.setActive(false);
        // The tag is the link to this camera: no case hands secondCam to a component, yet the
        // end-camera case expects it to be switched off.
        secondCam.setTag("SecondaryCam");
        SceneObject& flames = world.createObject("Fire");
        fire = &flames.addComponent<ParticleEmitter>();
        fire->setStartSize(2);
        burning = &flames.addComponent<AudioSource>();
        // Thirty seconds outlasts the latest mark, 18.1 s, so a source found silent was stopped or
        // not started, rather than run out.
        burning->setClip(AudioClip::silence(30));
        burning->setVolume(1);
        burning->play();
        hiss = &world.createObject("Hiss").addComponent<AudioSource>();
        hiss->setClip(AudioClip::silence(30));
        // An inactive stage lets a case add its component and fill in the fields first; the case's
        // setActive(true) then brings it to life already wired.
        stage.setActive(false);
    }
    SceneObject& walker(const std::string& tag) {
        SceneObject& o = world.createObject("Walker");
        o.setTag(tag);
        o.addComponent<SphereCollider>();
        return o;
    }
};

struct Mark {
    float at;  // seconds after the start
    const char* what;
    std::function<bool(Rig&)> holds;
};

struct Case {
    const char* name;
    std::function<void(Rig&)> start;
    std::vector<Mark> marks;  // in time order
};

// The tolerance covers a mark being checked up to a frame late: a fire shrinking from 2 to 1 in a
// second loses about 0.017 in 1/60 s, well inside 0.05.
bool near(float a, float b) {
    return std::abs(a - b) < 0.05f;
}

const std::vector<Case>& cases() {
    // Built on the first call and kept; the lambdas capture nothing, so sharing one table between
    // cases carries no scene over.
    static const std::vector<Case> all = {
        {"water on a fire of size 2",
         [](Rig& r) {
             auto& w = r.stage.addComponent<WaterOnFire>();
             w.fire = r.fire;
             w.fireSound = r.burning;
             w.fireSteamSound = r.hiss;
             r.stage.setActive(true);
         },
         {{0.9f, "no hiss yet, the fire as it was",
           [](Rig& r) { return !r.hiss->isPlaying() && r.fire->startSize() == 2; }},
          {1.1f, "the hiss", [](Rig& r) { return r.hiss->isPlaying(); }},
          {1.95f, "the fire still as it was", [](Rig& r) { return r.fire->startSize() == 2; }},
          {3.0f, "half gone, the sound as much down",
           [](Rig& r) { return near(r.fire->startSize(), 1) && near(r.burning->volume(), 0); }},
          {4.1f, "out", [](Rig& r) { return r.fire->startSize() == 0; }}}},
        {"the speaking book with its line",
         [](Rig& r) {
             r.speaking.AudioClip = AudioClip::silence(20);
             r.speaking.EnableBook();
         },
         {{0.0f, "the book out, the joystick away",
           [](Rig& r) { return r.book.activeSelf() && !r.joystick.activeSelf(); }},
          {0.9f, "not speaking yet", [](Rig& r) { return !r.bookVoice.isPlaying(); }},
          {1.1f, "speaking its line",
           [](Rig& r) {
               // Comparing the clips as well as isPlaying shows that the book's source was given
               // the line set on EnableObjectAnimator; the Rig gives it no clip.
               return r.bookVoice.isPlaying() && r.bookVoice.clip() == r.speaking.AudioClip;
           }},
          {17.9f, "still out",
           [](Rig& r) { return r.book.activeSelf() && !r.joystick.activeSelf(); }},
          {18.1f, "put away, the joystick back",
           [](Rig& r) { return !r.book.activeSelf() && r.joystick.activeSelf(); }}}},
        {"the speaking book without a line",
         [](Rig& r) { r.speaking.EnableBook(); },
         {{1.1f, "silent", [](Rig& r) { return !r.bookVoice.isPlaying() && r.book.activeSelf(); }},
          {18.1f, "put away all the same",
           [](Rig& r) { return !r.book.activeSelf() && r.joystick.activeSelf(); }}}},
        {"the shaking book, entered by the player's camera",
         [](Rig& r) {
             r.book.setActive(true);
             r.bookVoice.setClip(AudioClip::silence(30));
             auto& s = r.stage.addComponent<BookShiver>();
             s.Book = &r.book;
             r.stage.setActive(true);
             // An untagged walker enters just before the camera, both ahead of the first mark. The
             // shake is then timed from zero: on at 0, off at 0.9 and 3.2, on again at 3.4.
             s.onTriggerEnter(*r.walker("Untagged").getComponent<SphereCollider>());
             s.onTriggerEnter(*r.cam.getComponent<SphereCollider>());
         },
         {{0.0f, "shaking",
           [](Rig& r) { return r.bookShake.enabled() && r.bookVoice.isPlaying(); }},
          {0.9f, "still",
           [](Rig& r) { return !r.bookShake.enabled() && !r.bookVoice.isPlaying(); }},
          {3.2f, "still", [](Rig& r) { return !r.bookShake.enabled(); }},
          {3.4f, "shaking again", [](Rig& r) { return r.bookShake.enabled(); }}}},
        {"the shaking book tapped",
         [](Rig& r) {
             auto& s = r.stage.addComponent<BookShiver>();
             s.Book = &r.book;
             r.stage.setActive(true);
             s.Effect();
         },
         {{0.0f, "gone, the speaking book out",
           [](Rig& r) {
               return !r.stage.activeSelf() && r.book.activeSelf() && !r.joystick.activeSelf();
           }}}},
        {"the swap with its camera",
         [](Rig& r) {
             auto& c = r.stage.addComponent<ChangeObject>();
             c.ObjectToDisable = &r.a;
             c.ObjectToEnable = &r.b;
             c.MidCam = &r.midCam;
             r.stage.setActive(true);
         },
         {{0.0f, "swapped", [](Rig& r) { return !r.a.activeSelf() && r.b.activeSelf(); }},
          {1.4f, "the camera still on", [](Rig& r) { return r.midCam.activeSelf(); }},
          {1.6f, "the camera off", [](Rig& r) { return !r.midCam.activeSelf(); }}}},
        {"the swap with nothing to swap",
         [](Rig& r) {
             // Both object fields are left unset, so A and B must keep the states the Rig gave
             // them while the camera still goes off by 1.6 s.
             r.stage.addComponent<ChangeObject>().MidCam = &r.midCam;
             r.stage.setActive(true);
         },
         {{1.6f, "only the camera off",
           [](Rig& r) {
               return r.a.activeSelf() && !r.b.activeSelf() && !r.midCam.activeSelf();
           }}}},
        {"the end camera: the player walks in, then the neighbour",
         [](Rig& r) {
             r.midCam.setActive(false);
             auto& c = r.stage.addComponent<EnableCinematicCam>();
             c.EndCam = &r.midCam;
             r.stage.setActive(true);
             c.onTriggerEnter(*r.walker(Constant::TAG::PLAYER).getComponent<SphereCollider>());
         },
         {{0.0f, "nothing for the player",
           [](Rig& r) { return !r.midCam.activeSelf() && r.joystick.activeSelf(); }},
          {0.1f, "the end camera, no controls, no second camera",
           [](Rig& r) {
               // The neighbour enters from within the check, which puts his entry at 0.1 s, after
               // the mark at 0 has seen that the player changed nothing. The predicate alters the
               // scene, so it must run once and come last.
               r.stage.getComponent<EnableCinematicCam>()->onTriggerEnter(
                   *r.walker(Constant::TAG::ENEMY).getComponent<SphereCollider>());
               return r.midCam.activeSelf() && !r.joystick.activeSelf() &&
                      !r.secondCam.activeSelf();
           }}}},
    };
    return all;
}

TEST(CutsceneComponents, EachKeepsItsTimeline) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // Steps once before t0 is taken, so the Rig's objects have been through a frame and the
        // marks count from start itself.
        rig.world.step(kDt);
        const double t0 = rig.world.time().time();
        c.start(rig);
        for (const Mark& m : c.marks) {
            // Time does not run back, so marks must ascend. A mark at 0 is checked with no step
            // after start; one at 0.9 is checked on the first frame at or past 0.9 s.
            while (rig.world.time().time() - t0 < m.at)
                rig.world.step(kDt);
            EXPECT_TRUE(m.holds(rig)) << "at " << m.at << " s: " << m.what;
        }
    }
}

}  // namespace
