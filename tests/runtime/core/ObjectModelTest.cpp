/*
 * Exercises the runtime's class registry, function wrappers and Value conversions on three small
 * sample classes. The classes are registered under a package, so the tests can look one up by
 * qualified name, create it and set its fields by name from a Value. Construction steps are pushed
 * to a vector, which makes their order something a test can compare. Number to integer conversion
 * is tried on two routes, into a field and into a function argument, with largely the same inputs,
 * since both must give the same answer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/core/Array.h"
#include "runtime/core/Class.h"
#include "runtime/core/Function.h"

namespace sample {

class Base : public runtime::Object {
  RT_OBJECT(Base, runtime::Object)
  void construct() override {
    runtime::Object::construct();
    steps.push_back("base");
    // A virtual call from construct() reaches the override, which the same call in a C++
    // constructor would not: a Derived records base, derived-hook, derived.
    hook();
  }
  virtual void hook() { steps.push_back("base-hook"); }
  int add(int a, int b) { return a + b; }
  void note(const std::string& s) { steps.push_back(s); }
  std::vector<std::string> steps;
  double speed = 0;
  // Makes speed settable by name. The inheritance test sets it on a Derived, which declares no
  // describe of its own.
  static void describe(runtime::ClassBuilder<Base>& b) { b.field("speed", &Base::speed); }
};

class Derived : public Base {
  RT_OBJECT(Derived, Base)
  void construct() override {
    Base::construct();
    steps.push_back("derived");
  }
  void hook() override { steps.push_back("derived-hook"); }
};

// Integer fields set from any number: none may be undefined behaviour.
class Counts : public runtime::Object {
  // The fields start at 7, a value no case expects, so a setProperty that left a field alone would
  // fail the test instead of passing as zero.
  RT_OBJECT(Counts, runtime::Object)
  int small = 7;
  long long wide = 7;
  unsigned flags = 7;
  static void describe(runtime::ClassBuilder<Counts>& b) {
    b.field("small", &Counts::small).field("wide", &Counts::wide).field("flags", &Counts::flags);
  }
};

RT_REGISTER(Base, "tests.sample")
RT_REGISTER(Counts, "tests.sample")
RT_REGISTER(Derived, "tests.sample")

}  // namespace sample

using runtime::fn;
using runtime::Value;

TEST(ClassRegistry, QualifiedNamesSuperclassAndCreation) {
  const runtime::Class* c = runtime::Class::forName("tests.sample::Derived");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name(), "Derived");
  EXPECT_EQ(c->packageName(), "tests.sample");
  // Compared by address: the superclass must be the very object that classInfo() returns, not an
  // equal copy.
  EXPECT_EQ(c->superclass(), &sample::Base::classInfo());
  EXPECT_TRUE(c->isSubclassOf(runtime::Object::classInfo()));
  EXPECT_FALSE(sample::Base::classInfo().isSubclassOf(*c));
  auto made = std::dynamic_pointer_cast<sample::Derived>(c->create());
  ASSERT_TRUE(made);
  EXPECT_EQ(made->qualifiedClassName(), "tests.sample::Derived");
  EXPECT_EQ(made->steps, (std::vector<std::string>{"base", "derived-hook", "derived"}));
  EXPECT_EQ(runtime::Class::forName("tests.sample::Nope"), nullptr);
}

TEST(ClassRegistry, EditorParametersAreInheritedAndSetFromValues) {
  auto d = runtime::make<sample::Derived>();
  EXPECT_TRUE(d->setProperty("speed", Value("2.5")));
  EXPECT_DOUBLE_EQ(d->speed, 2.5);
  EXPECT_FALSE(d->setProperty("colour", Value(1)));
}

namespace {
const double kNaN = std::nan("");
// Far beyond the range of long long, about 9.2e18, where a plain cast to an integer is undefined
// behaviour.
const double kHuge = 1e300;
}  // namespace

TEST(ClassRegistry, IntegerFieldsTakeAnyNumberWithoutUndefinedBehaviour) {
  // NaN and undefined give 0. small wraps modulo 2^32: 3e9 - 4294967296 = -1294967296. flags holds
  // the same 32 bits read as unsigned, so -1.9 is cut to -1 and becomes 4294967295. wide does not
  // wrap but stops at the limits of long long.
  const struct {
    Value given;
    int small;
    long long wide;
    unsigned flags;
  } cases[] = {
      {Value(kNaN), 0, 0, 0},
      {Value(), 0, 0, 0},
      {Value(kHuge), Value(kHuge).toInt(), std::numeric_limits<long long>::max(), static_cast<unsigned>(Value(kHuge).toInt())},
      {Value(-kHuge), Value(-kHuge).toInt(), std::numeric_limits<long long>::min(), static_cast<unsigned>(Value(-kHuge).toInt())},
      {Value(3e9), -1294967296, 3000000000LL, 3000000000u},
      {Value(-1.9), -1, -1, 4294967295u},
  };
  for (const auto& c : cases) {
    // A new object for each case, so a value left from the case before cannot hide a failed set.
    auto counts = runtime::make<sample::Counts>();
    for (const char* name : {"small", "wide", "flags"}) EXPECT_TRUE(counts->setProperty(name, c.given));
    EXPECT_EQ(counts->small, c.small) << c.given.toString();
    EXPECT_EQ(counts->wide, c.wide) << c.given.toString();
    EXPECT_EQ(counts->flags, c.flags) << c.given.toString();
  }
}

TEST(Function, IntegerArgumentsTakeAnyNumberWithoutUndefinedBehaviour) {
  // The product is taken in double, so it cannot overflow int: 2.0 * -1294967296 is -2589934592.
  auto twice = fn([](int x) { return 2.0 * x; });
  auto wide = fn([](long long x) { return static_cast<double>(x); });
  EXPECT_EQ(twice->call({Value(kNaN)}).toNumber(), 0);
  EXPECT_EQ(twice->call({Value()}).toNumber(), 0);
  EXPECT_EQ(twice->call({Value(3e9)}).toNumber(), 2.0 * -1294967296);
  EXPECT_EQ(twice->call({Value(kHuge)}).toNumber(), 2.0 * Value(kHuge).toInt());
  // The minimum is -2^63, a power of two that a double holds exactly, so the comparison loses
  // nothing.
  EXPECT_EQ(wide->call({Value(-kHuge)}).toNumber(), static_cast<double>(std::numeric_limits<long long>::min()));
  EXPECT_EQ(wide->call({Value(kNaN)}).toNumber(), 0);
}

TEST(Function, BoundMethodsCompareByObjectAndMethod) {
  auto a = runtime::make<sample::Base>();
  auto b = runtime::make<sample::Base>();
  // f1 and f2 come from two fn calls on the same object and method. The two after them each change
  // one of the pair, which must be enough to make them unequal.
  auto f1 = fn(a.get(), &sample::Base::add);
  auto f2 = fn(a.get(), &sample::Base::add);
  auto other_method = fn(a.get(), &sample::Base::note);
  auto other_object = fn(b.get(), &sample::Base::add);
  EXPECT_TRUE(f1->sameAs(*f2));
  EXPECT_TRUE(Value(f1).looseEquals(Value(f2)));
  EXPECT_FALSE(f1->sameAs(*other_method));
  EXPECT_FALSE(f1->sameAs(*other_object));
  EXPECT_EQ(f1->call({2, 3}).toNumber(), 5);
}

TEST(Function, LambdaEqualsOnlyItself) {
  auto l1 = fn([](int x) { return x * 2; });
  // The text is the same as l1's, but each lambda expression has a type of its own, so identity is
  // all there is to compare.
  auto l2 = fn([](int x) { return x * 2; });
  EXPECT_TRUE(l1->sameAs(*l1));
  EXPECT_FALSE(l1->sameAs(*l2));
  EXPECT_EQ((*l1)(21).toNumber(), 42);
}

TEST(Function, BoundMethodOfDestroyedObjectDoesNothing) {
  auto a = runtime::make<sample::Base>();
  auto f = fn(a.get(), &sample::Base::add);
  // fn was given only a raw pointer and does not keep the object alive, so this destroys it. The
  // later call must notice that and give undefined instead of reaching freed memory.
  a.reset();
  EXPECT_TRUE(f->expired());
  EXPECT_TRUE(f->call({1, 2}).isUndefined());
}

TEST(Value, LooseEqualityAndFalseLikeTest) {
  struct Case { Value a, b; bool loose; };
  // Undefined equals null, yet null does not equal 0, although all three are false-like.
  std::vector<Case> cases = {
      {Value(), Value(nullptr), true}, {Value(1), Value("1"), true}, {Value(true), Value(1), true},
      {Value(0), Value(""), true},     {Value(nullptr), Value(0), false}, {Value("a"), Value("b"), false},
      {Value(2.5), Value(2.5), true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.a.looseEquals(c.b), c.loose) << c.a.toString() << " vs " << c.b.toString();
  for (const Value& v : {Value(), Value(nullptr), Value(false), Value(0), Value(NAN), Value("")}) EXPECT_TRUE(v.isFalseLike());
  // The string "0" counts as true: a string is false-like when it is empty, not when it spells
  // zero.
  for (const Value& v : {Value(true), Value(-1), Value("0"), Value::array()}) EXPECT_FALSE(v.isFalseLike());
  EXPECT_EQ(Value(3.0).toString(), "3");
  EXPECT_EQ(Value(0.1).toString(), "0.1");
  // Spaces around the number are skipped and 0x is read as hexadecimal: 16 + 15 = 31.
  EXPECT_EQ(Value(" 0x1F ").toNumber(), 31);
}
