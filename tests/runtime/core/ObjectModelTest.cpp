/*
 * Checks class lookup and creation by name, property setting from loosely typed values, the
 * identity of wrapped functions, and the conversions and comparisons of Value. Base and Derived
 * form a small registered hierarchy whose construct steps append to one list, which makes the
 * construction order visible. The function tests bind methods of Base, and one of them destroys
 * the bound object first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/core/Array.h"
#include "runtime/core/Class.h"
#include "runtime/core/Function.h"

namespace sample {

// The virtual hook() is called from construct(), not from a C++ constructor, so it reaches the
// override of a derived class. In a constructor of Base the call would stop at Base's own version.
class Base : public runtime::Object {
  RT_OBJECT(Base, runtime::Object)
  void construct() override {
    runtime::Object::construct();
    steps.push_back("base");
    hook();
  }
  virtual void hook() { steps.push_back("base-hook"); }
  int add(int a, int b) { return a + b; }
  void note(const std::string& s) { steps.push_back(s); }
  std::vector<std::string> steps;
  double speed = 0;
  // Makes the field reachable by name through setProperty; Derived declares no describe of its own
  // and still accepts "speed".
  static void describe(runtime::ClassBuilder<Base>& b) { b.field("speed", &Base::speed); }
};

class Derived : public Base {
  RT_OBJECT(Derived, Base)
  void construct() override {
    // The base step runs first, and through it the overridden hook, so "derived" is the last
    // entry.
    Base::construct();
    steps.push_back("derived");
  }
  void hook() override { steps.push_back("derived-hook"); }
};

RT_REGISTER(Base, "tests.sample")
RT_REGISTER(Derived, "tests.sample")

}  // namespace sample

using runtime::fn;
using runtime::Value;

TEST(ClassRegistry, QualifiedNamesSuperclassAndCreation) {
  const runtime::Class* c = runtime::Class::forName("tests.sample::Derived");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name(), "Derived");
  EXPECT_EQ(c->packageName(), "tests.sample");
  EXPECT_EQ(c->superclass(), &sample::Base::classInfo());
  EXPECT_TRUE(c->isSubclassOf(runtime::Object::classInfo()));
  EXPECT_FALSE(sample::Base::classInfo().isSubclassOf(*c));
  auto made = std::dynamic_pointer_cast<sample::Derived>(c->create());
  ASSERT_TRUE(made);
  EXPECT_EQ(made->qualifiedClassName(), "tests.sample::Derived");
  EXPECT_EQ(made->steps, (std::vector<std::string>{"base", "derived-hook", "derived"}));
  // An unknown name gives a null pointer, so a lookup result needs a check before use.
  EXPECT_EQ(runtime::Class::forName("tests.sample::Nope"), nullptr);
}

TEST(ClassRegistry, EditorParametersAreInheritedAndSetFromValues) {
  auto d = runtime::make<sample::Derived>();
  // The text "2.5" is converted to the double that the field holds; a name that was not described
  // makes setProperty return false.
  EXPECT_TRUE(d->setProperty("speed", Value("2.5")));
  EXPECT_DOUBLE_EQ(d->speed, 2.5);
  EXPECT_FALSE(d->setProperty("colour", Value(1)));
}

TEST(Function, BoundMethodsCompareByObjectAndMethod) {
  auto a = runtime::make<sample::Base>();
  auto b = runtime::make<sample::Base>();
  auto f1 = fn(a.get(), &sample::Base::add);
  // A separate wrapper around the same object and method: equality depends on that pair, not on
  // the wrapper's address.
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
  // The same text as l1, but there is no object and method to compare, so two wrapped lambdas stay
  // different.
  auto l2 = fn([](int x) { return x * 2; });
  EXPECT_TRUE(l1->sameAs(*l1));
  EXPECT_FALSE(l1->sameAs(*l2));
  EXPECT_EQ((*l1)(21).toNumber(), 42);
}

TEST(Function, BoundMethodOfDestroyedObjectDoesNothing) {
  auto a = runtime::make<sample::Base>();
  auto f = fn(a.get(), &sample::Base::add);
  // Drops the only owner. The wrapper does not keep the object alive, and a later call gives
  // undefined instead of 3.
  a.reset();
  EXPECT_TRUE(f->expired());
  EXPECT_TRUE(f->call({1, 2}).isUndefined());
}

TEST(Value, LooseEqualityAndFalseLikeTest) {
  struct Case { Value a, b; bool loose; };
  // Undefined and null equal each other, but null does not equal 0, although 0 equals the empty
  // text.
  std::vector<Case> cases = {
      {Value(), Value(nullptr), true}, {Value(1), Value("1"), true}, {Value(true), Value(1), true},
      {Value(0), Value(""), true},     {Value(nullptr), Value(0), false}, {Value("a"), Value("b"), false},
      {Value(2.5), Value(2.5), true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.a.looseEquals(c.b), c.loose) << c.a.toString() << " vs " << c.b.toString();
  for (const Value& v : {Value(), Value(nullptr), Value(false), Value(0), Value(NAN), Value("")}) EXPECT_TRUE(v.isFalseLike());
  // Only empty text counts as false, so "0" is true-like, and so is an empty array.
  for (const Value& v : {Value(true), Value(-1), Value("0"), Value::array()}) EXPECT_FALSE(v.isFalseLike());
  EXPECT_EQ(Value(3.0).toString(), "3");
  EXPECT_EQ(Value(0.1).toString(), "0.1");
  // Spaces around the text are skipped and the 0x prefix selects base 16: 1 * 16 + 15 = 31.
  EXPECT_EQ(Value(" 0x1F ").toNumber(), 31);
}
