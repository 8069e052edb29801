/*
 * Checks how an entity attaches listeners to other objects, keeps a record of each, and drops the
 * record when the listener goes. Every test uses a fresh entity and a fresh source clip, sends
 * events by hand through ping(), and then compares the calls received with what listeningTo()
 * still holds. Both sides matter: a listener without a record could not be cleaned up, and a
 * record without a listener would be stale.
 */
#include <gtest/gtest.h>

#include "game_engine/entity/Entity.h"
#include "runtime/display/Stage.h"

using game_engine::entity::Entity;
using runtime::Event;
using runtime::Value;

namespace scoped_listening {

class Listener : public Entity {
  RT_OBJECT(Listener, Entity)
  void onPing() { ++pings; }
  // Counts deliveries to the bound method, for tests that need a method rather than a lambda.
  int pings = 0;
};

RT_REGISTER(Listener, "tests.entity")

}  // namespace scoped_listening

using scoped_listening::Listener;

class ScopedListening : public ::testing::Test {
 protected:
  void SetUp() override {
    // Neither object is put on a stage and nothing ticks, so the listeners have to work off the
    // stage as well.
    entity = runtime::make<Listener>();
    source = runtime::make<runtime::Clip>();
  }
  void ping(const std::string& type = "ping") { source->dispatchEvent(std::make_shared<Event>(type)); }
  std::shared_ptr<Listener> entity;
  std::shared_ptr<runtime::Clip> source;
};

TEST_F(ScopedListening, NTimesListenerGetsTheCountThenDetachesItself) {
  std::vector<int> counts;
  // The second argument is a running count from 0, so a limit of 3 gives 0, 1, 2. The last two of
  // the five pings find no listener left.
  entity->listenNTimesWhileVisible(3, source.get(), "ping", runtime::fn([&](Value, int n) { counts.push_back(n); }));
  for (int i = 0; i < 5; ++i) ping();
  EXPECT_EQ(counts, (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(source->hasEventListener("ping"));
  EXPECT_TRUE(entity->listeningTo().isEmpty());
}

TEST_F(ScopedListening, NTimesWithNoCallsAttachesNothing) {
  for (int n : {0, -1}) {
    // A limit of zero or less returns null instead of a wrapper, so callers have to check before
    // using the result.
    auto wrapper = entity->listenNTimesWhileVisible(n, source.get(), "ping", runtime::fn([] {}));
    EXPECT_EQ(wrapper, nullptr);
    EXPECT_FALSE(source->hasEventListener("ping")) << n;
    EXPECT_TRUE(entity->listeningTo().isEmpty()) << n;
  }
}

TEST_F(ScopedListening, OnceListenerRunsOnceAndCanBeStoppedThroughItsWrapper) {
  int calls = 0;
  entity->listenOnceWhileVisible(source.get(), "ping", runtime::fn([&] { ++calls; }));
  ping();
  ping();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(entity->listeningTo().isEmpty());

  // What is attached is the wrapper and not the function passed in, so the returned wrapper has to
  // be kept in order to stop the listener early.
  auto wrapper = entity->listenOnceWhileVisible(source.get(), "ping", runtime::fn([&] { ++calls; }));
  entity->stopListening(source.get(), "ping", wrapper);
  ping();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(entity->listeningTo().isEmpty());
}

TEST_F(ScopedListening, StopListeningMatchesBoundMethodsAndTheCaptureFlag) {
  // Each runtime::fn call here makes a new function, so stopping works only if bound functions are
  // matched by object and method. The capture flag is part of the match too: the attempt with true
  // leaves the plain listener attached.
  entity->listenWhileVisible(source, "ping", runtime::fn(entity.get(), &Listener::onPing));
  entity->stopListening(source, "ping", runtime::fn(entity.get(), &Listener::onPing), true);
  ping();
  EXPECT_EQ(entity->pings, 1) << "a capture listener of that name was never attached";
  entity->stopListening(source, "ping", runtime::fn(entity.get(), &Listener::onPing));
  ping();
  EXPECT_EQ(entity->pings, 1);
  EXPECT_TRUE(entity->listeningTo().isEmpty());
}

TEST_F(ScopedListening, RemoveListenersFromStopsOnlyThatSourceAndType) {
  auto other = runtime::make<runtime::Clip>();
  int a = 0, b = 0, c = 0;
  entity->listenWhileVisible(source.get(), "ping", runtime::fn([&] { ++a; }));
  entity->listenWhileVisible(source.get(), "pong", runtime::fn([&] { ++b; }));
  entity->listenWhileVisible(other.get(), "ping", runtime::fn([&] { ++c; }));
  entity->removeListenersFrom(runtime::make<runtime::Clip>().get());  // nothing recorded: nothing happens
  entity->removeListenersFrom(source.get(), "nothing");
  entity->removeListenersFrom(source.get(), "ping");
  ping();
  ping("pong");
  other->dispatchEvent(std::make_shared<Event>("ping"));
  // Only the first listener was removed, so a stays 0 while "pong" on the same source and "ping"
  // on the other one each arrive once.
  EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({0, 1, 1}));
  entity->removeListenersFrom(source.get());
  ping("pong");
  EXPECT_EQ(b, 1);
  // The one record left belongs to the other clip.
  EXPECT_EQ(entity->listeningTo().values().size(), 1u);
}

TEST_F(ScopedListening, RemoveAllStopsEveryRecordEvenWhenListenersShareSources) {
  int calls = 0;
  auto other = runtime::make<runtime::Clip>();
  for (std::string type : {"a", "b", "c"}) {
    entity->listenWhileVisible(source.get(), type, runtime::fn([&] { ++calls; }));
    entity->listenWhileVisible(source.get(), type, runtime::fn([&] { ++calls; }), true);
    entity->listenWhileVisible(other.get(), type, runtime::fn([&] { ++calls; }));
  }
  entity->listenOnceWhileVisible(source.get(), "a", runtime::fn([&] { ++calls; }));
  entity->listenNTimesWhileVisible(2, other.get(), "b", runtime::fn([&] { ++calls; }));
  // Three types with three listeners each make 9, and the once and n-times wrappers bring it to
  // 11. The capture and plain listeners of one type count separately.
  EXPECT_EQ(entity->listeningTo().values().size(), 11u);
  entity->removeAllListeners();
  EXPECT_TRUE(entity->listeningTo().isEmpty());
  for (std::string type : {"a", "b", "c"}) {
    EXPECT_FALSE(source->hasEventListener(type));
    EXPECT_FALSE(other->hasEventListener(type));
  }
}

TEST_F(ScopedListening, ExVariantOnlyWhenTheSourceHasNoListenerOfThatType) {
  source->addEventListener("ping", runtime::fn([] {}));
  // Skipped, because the source already has a "ping" listener, even though it is not the entity's
  // own. Only the "pong" request attaches, and the null source is ignored, which leaves one call
  // and one record.
  entity->listenWhileVisibleEx(source.get(), "ping", runtime::fn(entity.get(), &Listener::onPing));
  entity->listenWhileVisibleEx(source.get(), "pong", runtime::fn(entity.get(), &Listener::onPing));
  entity->listenWhileVisibleEx(nullptr, "pong", runtime::fn(entity.get(), &Listener::onPing));
  ping();
  ping("pong");
  EXPECT_EQ(entity->pings, 1);
  EXPECT_EQ(entity->listeningTo().values().size(), 1u);
}

TEST_F(ScopedListening, RecordsDoNotKeepTheirSourceAlive) {
  std::weak_ptr<runtime::Clip> weak = source;
  entity->listenWhileVisible(source.get(), "ping", runtime::fn([] {}));
  // Drops the last owner, so the clip is destroyed while its record remains. Cleanup must then
  // cope with a source that no longer exists.
  source.reset();
  EXPECT_TRUE(weak.expired());
  entity->removeAllListeners();
  EXPECT_TRUE(entity->listeningTo().isEmpty());
}
