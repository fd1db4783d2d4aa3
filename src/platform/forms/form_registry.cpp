/*
 * Keeps three collections for the whole program: the loaded forms in load order, the forms in
 * order of activation, and a table from name to factory. The functions in detail put a form's
 * address on the two lists and take it off; the lists own nothing, so a form has to come off
 * before it is destroyed. activeForm reads the activation list from its end, and createForm runs
 * the factory stored under a name.
 */
#include "platform/forms/form_registry.h"

#include <algorithm>
#include <map>

#include "platform/forms/form.h"

namespace forms {

namespace {

// The lists outlive every form: a screen held by a static object is destroyed after the end of
// main, and takes itself off them then.
std::vector<Form*>& loaded() {
    static auto* forms = new std::vector<Form*>();
    return *forms;
}

// Most recently activated last.
std::vector<Form*>& activations() {
    static auto* forms = new std::vector<Form*>();
    return *forms;
}

// Built on first use, so registration objects of other source files can add to it during their
// static initialisation.
std::map<std::string, FormFactory>& factories() {
    static std::map<std::string, FormFactory> table;
    return table;
}

}  // namespace

// Returns a copy, so a caller may unload forms while walking it.
std::vector<Form*> loadedForms() { return loaded(); }

Form* activeForm() {
    const auto& a = activations();
    for (auto it = a.rbegin(); it != a.rend(); ++it)
        if ((*it)->isLoaded() && (*it)->isVisible()) return *it;
    return nullptr;
}

void registerForm(const std::string& name, FormFactory factory) { factories()[name] = std::move(factory); }

void unregisterForm(const std::string& name) { factories().erase(name); }

bool isFormRegistered(const std::string& name) { return factories().count(name) != 0; }

std::vector<std::string> registeredFormNames() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : factories())
        if (factory) names.push_back(name);
    return names;
}

std::unique_ptr<Form> createForm(const std::string& name) {
    auto it = factories().find(name);
    if (it == factories().end() || !it->second) return nullptr;
    return it->second();
}

namespace detail {

void noteLoaded(Form& form) {
    auto& v = loaded();
    if (std::find(v.begin(), v.end(), &form) == v.end()) v.push_back(&form);
}

void noteUnloaded(Form& form) {
    auto& v = loaded();
    v.erase(std::remove(v.begin(), v.end(), &form), v.end());
    auto& a = activations();
    a.erase(std::remove(a.begin(), a.end(), &form), a.end());
}

void noteActivated(Form& form) {
    auto& a = activations();
    a.erase(std::remove(a.begin(), a.end(), &form), a.end());
    a.push_back(&form);
}

}  // namespace detail

}  // namespace forms
