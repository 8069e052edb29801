#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/content/ContentError.h"
#include "runtime/content/ContentSource.h"
#include "runtime/content/LibraryDef.h"
#include "runtime/core/Class.h"

namespace runtime {

// What a content rule reads and where it reports: the library as read, with the classes its
// names make, and two lists: errors (the content does not work as written) and warnings (it
// works, but likely not as meant).
class RuleContext {
 public:
  RuleContext(const LibraryDef& def, const ContentSource& source, ContentErrors& errors, ContentErrors& warnings)
      : def(def), source(source), errors_(errors), warnings_(warnings) {}

  const LibraryDef& def;
  const ContentSource& source;

  // The registered C++ class a symbol of the library (through its "extends" chain) or a class
  // name makes; null when unknown.
  const Class* classOf(const std::string& name) const;
  bool makes(const std::string& name, const Class& base) const;
  // The library symbol of that name, or null.
  const SymbolDef* symbol(const std::string& name) const;

  void error(const std::string& path, const std::string& message) { errors_.push_back(source.errorAt(path, message)); }
  void warning(const std::string& path, const std::string& message) { warnings_.push_back(source.errorAt(path, message)); }

 private:
  ContentErrors& errors_;
  ContentErrors& warnings_;
};

// The rules the check applies beyond the format: a package registers its own (a static
// ContentRules::Registration in its source file), so the runtime need not know the engine's classes.
class ContentRules {
 public:
  using Rule = std::function<void(RuleContext&)>;

  struct Registration {
    Registration(const char* name, Rule rule);
  };

  static void run(RuleContext& context);
  static std::vector<std::string> names();

 private:
  struct Named {
    std::string name;
    Rule rule;
  };
  static std::vector<Named>& rules();
};

}  // namespace runtime
