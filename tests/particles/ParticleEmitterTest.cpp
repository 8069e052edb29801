/*
 * Exercises ParticleEmitter by clicking on a stage and ticking frames, and checks Sparkle's
 * initial state. A click on the surface named "glitzMask" launches the particles from the pointer;
 * each frame then moves them until they have fallen, faded and reported themselves done, after
 * which the stepping stops. Random draws are reseeded where exact speeds are compared.
 */
#include "particles/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game_engine/buttons/ButtonFixtures.h"
#include "particles/Sparkle.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/platform/Random.h"
#include "runtime/services/Services.h"

namespace particles {
namespace {

constexpr int kParticles = 12;
// Away from the origin, so that mixing up stage and emitter coordinates shows: a click at (300,
// 400) is (250, 380) for the emitter.
const runtime::Point kEmitterAt{50, 20};

class ParticleEmitterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::services::Services::install(runtime::services::Services::headless());
    stage = runtime::Stage::create();
    screen = runtime::make<runtime::Clip>();
    stage->addChild(screen);
  }
  void TearDown() override { runtime::services::Services::install(runtime::services::Services::headless()); }

  // The emitter beside a click surface that covers the stage (when `with_surface`).
  std::shared_ptr<ParticleEmitter> place(bool with_surface = true) {
    // Added before the emitter, because the emitter looks for its surface when it is created by
    // the tick below.
    if (with_surface) screen->addChild(game_engine::testing::paintedClip("glitzMask", 1024, 768));
    auto e = runtime::make<ParticleEmitter>();
    e->particleNumber = kParticles;
    e->particleName = "particle";
    auto model = runtime::make<Particle>();
    // The name must equal particleName and the model must be a child before the tick, as the
    // particles are made from it then.
    model->setName("particle");
    e->addChild(model);
    e->setPosition(kEmitterAt.x, kEmitterAt.y);
    screen->addChild(e);
    stage->tick();  // created
    return e;
  }
  // No tick happens here, so tests can read the launch values before the first step changes them.
  void clickAt(double x, double y) {
    stage->pointerMove(x, y);
    stage->pointerDown();
    stage->pointerUp();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) stage->tick();
  }

  runtime::StagePtr stage;
  runtime::ClipPtr screen;
};

TEST_F(ParticleEmitterTest, CreationMakesTheParticlesFromTheModelWithoutPointerInput) {
  auto emitter = place();
  ASSERT_EQ(emitter->particles().size(), static_cast<std::size_t>(kParticles));
  EXPECT_FALSE(emitter->mouseEnabled());
  EXPECT_FALSE(emitter->mouseChildren());
  for (const auto& p : emitter->particles()) {
    EXPECT_EQ(p->parent(), emitter.get());
    EXPECT_FALSE(p->mouseEnabled());
    EXPECT_EQ(p->x(), 0);
    EXPECT_EQ(p->y(), 0);
  }
  EXPECT_NE(emitter->clickSurface(), nullptr);
  EXPECT_FALSE(emitter->stepping());
}

TEST_F(ParticleEmitterTest, ABurstThrowsEveryParticleFromThePointerWithTheSeededSpeeds) {
  auto emitter = place();
  runtime::Random::seed(2024);
  std::vector<runtime::Point> expected;
  for (int i = 0; i < kParticles; ++i) {
    // Repeats the emitter's draws in the same order, three per particle. For example 0.75, 0.25
    // and 0.5 give the speed (1.5, -3), and a negative y points upwards.
    double r1 = runtime::Random::next(), r2 = runtime::Random::next(), r3 = runtime::Random::next();
    expected.push_back({(r1 - r2) * 3, -r3 * 6});
  }
  runtime::Random::seed(2024);
  clickAt(300, 400);

  const runtime::Point from{300 - kEmitterAt.x, 400 - kEmitterAt.y};
  for (int i = 0; i < kParticles; ++i) {
    const auto& p = *emitter->particles()[i];
    EXPECT_EQ((runtime::Point{p.x(), p.y()}), from);
    EXPECT_EQ(p.launchPosition(), from);
    EXPECT_DOUBLE_EQ(p.speed().x, expected[i].x);
    EXPECT_DOUBLE_EQ(p.speed().y, expected[i].y);
    EXPECT_LE(std::abs(p.speed().x), 3);
    EXPECT_LE(p.speed().y, 0);
    EXPECT_GE(p.speed().y, -6);
    EXPECT_EQ(p.alpha(), 1);
  }
  EXPECT_TRUE(emitter->stepping());
  EXPECT_EQ(emitter->doneCount(), 0);
}

TEST_F(ParticleEmitterTest, AStepAddsTheSpeedThenGravityAndFriction) {
  auto emitter = place();
  clickAt(300, 400);
  const auto& p = *emitter->particles()[0];
  // Copies, because p refers to the live particle and changes with the step.
  const runtime::Point start{p.x(), p.y()}, speed = p.speed();
  frames(1);
  // The position uses the speed from before the update. A speed of (2, -4) moves the particle from
  // (250, 380) to (252, 376) and then becomes (1.9, -3).
  EXPECT_DOUBLE_EQ(p.x(), start.x + speed.x);
  EXPECT_DOUBLE_EQ(p.y(), start.y + speed.y);
  EXPECT_DOUBLE_EQ(p.speed().x, speed.x * 0.95);
  EXPECT_DOUBLE_EQ(p.speed().y, speed.y + 1);
}

TEST_F(ParticleEmitterTest, ParticlesFadeBelowFortyPixelsAndTheSteppingEndsByItself) {
  auto emitter = place();
  clickAt(300, 400);
  const auto& p = *emitter->particles()[0];
  // The fade starts in the very step that takes the particle more than 40 pixels below its launch
  // point.
  while (p.y() <= p.launchPosition().y + 40) {
    EXPECT_FALSE(p.fading());
    frames(1);
  }
  EXPECT_TRUE(p.fading());
  EXPECT_FALSE(p.done());
  frames(15);
  EXPECT_TRUE(p.done()) << "done when the half-second fade ends";
  EXPECT_EQ(p.alpha(), 0);
  // Time for the others to finish: even a launch at -6 is 45 pixels below its start after 18 steps
  // (-108 + 153), and the fade adds 15 frames.
  frames(60);
  EXPECT_FALSE(emitter->stepping());
  EXPECT_GE(emitter->doneCount(), kParticles);
  // Between bursts the particles stay where the last step left them.
  const double y = p.y();
  frames(10);
  EXPECT_EQ(p.y(), y);
}

TEST_F(ParticleEmitterTest, AClickDuringARunningBurstRelaunchesEveryParticle) {
  auto emitter = place();
  clickAt(300, 400);
  // The limit of 60 frames turns a burst that never finishes into a failed assertion instead of an
  // endless loop.
  for (int i = 0; i < 60 && emitter->doneCount() == 0; ++i) frames(1);
  ASSERT_GT(emitter->doneCount(), 0) << "a first particle has finished";
  ASSERT_TRUE(emitter->stepping());

  clickAt(600, 100);
  const runtime::Point from{600 - kEmitterAt.x, 100 - kEmitterAt.y};
  EXPECT_EQ(emitter->doneCount(), 0);
  for (const auto& p : emitter->particles()) {
    EXPECT_EQ((runtime::Point{p->x(), p->y()}), from);
    EXPECT_EQ(p->alpha(), 1);
    EXPECT_FALSE(p->fading());
    EXPECT_FALSE(p->done());
  }
  // Too short for a new fade: three steps lower a particle by at most 0 + 1 + 2 = 3 pixels, so a
  // falling alpha could just come from an old one.
  frames(3);
  for (const auto& p : emitter->particles()) EXPECT_EQ(p->alpha(), 1) << "the old fades were cancelled";
  frames(120);
  EXPECT_FALSE(emitter->stepping());
}

TEST_F(ParticleEmitterTest, WithoutAClipNamedGlitzMaskThereIsNoBurst) {
  auto no_surface = place(false);
  EXPECT_EQ(no_surface->clickSurface(), nullptr);
  // Has the right name but is no Clip, so the emitter created after it must still find no surface.
  auto field = std::make_shared<runtime::TextField>();
  field->setName("glitzMask");
  screen->addChildAt(field, 0);
  auto beside_field = place(false);
  EXPECT_EQ(beside_field->clickSurface(), nullptr) << "a text field is no click surface";
  clickAt(300, 400);
  EXPECT_FALSE(no_surface->stepping());
  EXPECT_FALSE(beside_field->stepping());
}

TEST_F(ParticleEmitterTest, DisabledOrOffTheStageTheEmitterHearsNoClicks) {
  auto emitter = place();
  emitter->disable();
  clickAt(300, 400);
  EXPECT_FALSE(emitter->stepping());
  emitter->enable();
  clickAt(300, 400);
  EXPECT_TRUE(emitter->stepping());

  auto other = place();
  screen->removeChild(other);
  clickAt(300, 400);
  // 0 is the position from creation; a launch would have put the particle at x = 250.
  EXPECT_EQ(other->particles()[0]->x(), 0) << "never launched";
}

TEST(SparkleTest, TakesNoPointerInputAndARandomAngle) {
  auto sparkle = runtime::make<Sparkle>();
  EXPECT_FALSE(sparkle->mouseEnabled());
  EXPECT_FALSE(sparkle->mouseChildren());
  EXPECT_FALSE(sparkle->enabled());
  // Starting at the opposite ends makes the first angle replace both values.
  double lowest = 180, highest = -180;
  for (int i = 0; i < 400; ++i) {
    double angle = runtime::make<Sparkle>()->rotation();
    EXPECT_GE(angle, -180);
    EXPECT_LE(angle, 180);
    lowest = std::min(lowest, angle);
    highest = std::max(highest, angle);
  }
  // With evenly spread angles, the chance that 400 draws all miss a 30-degree end is about 1 in
  // 10^15, so the test can go without a seed.
  EXPECT_LT(lowest, -150);
  EXPECT_GT(highest, 150);
}

}  // namespace
}  // namespace particles
