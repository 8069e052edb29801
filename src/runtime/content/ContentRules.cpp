/*
 * Keeps one process-wide list of named content rules and runs them, in the order they were
 * registered, over a shared context. The context also traces a symbol name through the library's
 * "extends" links to the registered class behind it.
 */
#include "runtime/content/ContentRules.h"

#include <set>

namespace runtime {

const SymbolDef* RuleContext::symbol(const std::string& name) const {
  auto it = def.symbols.find(name);
  return it == def.symbols.end() ? nullptr : &it->second;
}

const Class* RuleContext::classOf(const std::string& name) const {
  std::string current = name;
  std::set<std::string> seen;
  while (const SymbolDef* s = symbol(current)) {
    // A symbol without "extends" stands for the class of its own name; a name met twice ends a
    // circular chain.
    if (s->extends.empty() || !seen.insert(current).second) break;
    current = s->extends;
  }
  return Class::forName(current);
}

bool RuleContext::makes(const std::string& name, const Class& base) const {
  const Class* c = classOf(name);
  return c && c->isSubclassOf(base);
}

ContentRules::Registration::Registration(const char* name, Rule rule) { rules().push_back({name, std::move(rule)}); }

std::vector<ContentRules::Named>& ContentRules::rules() {
  // Built on first use, so static registrations in other source files work in whatever order those
  // files are initialised.
  static std::vector<Named> all;
  return all;
}

void ContentRules::run(RuleContext& context) {
  for (const Named& named : rules()) named.rule(context);
}

std::vector<std::string> ContentRules::names() {
  std::vector<std::string> out;
  for (const Named& named : rules()) out.push_back(named.name);
  return out;
}

}  // namespace runtime
