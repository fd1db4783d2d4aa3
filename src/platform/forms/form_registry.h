// The forms of the program by name: the loaded forms (in load order) and a table of factories that screens add themselves to, so a screen can be created
// from its name alone.
//
//   // SO_MST2.cpp
//   static forms::FormRegistration<SO_MST2> registrationOfSO_MST2("SO_MST2");
//
// The object's name carries the form's name: a library's sources are compiled in batches (unity
// build), so file-scope names must not repeat within a folder.
//
// A registration object only runs when its file is linked in: a screen that nothing names
// directly must be registered by a call (forms::registerForm) from its subsystem instead.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace forms {

class Form;

// Loaded forms, oldest first. A form is listed from Load until Unload, close or destruction.
std::vector<Form*> loadedForms();
// The form activated last that is still loaded and shown (tool windows are never activated);
// nullptr when none. Its active control is the one with the keyboard focus.
Form* activeForm();

using FormFactory = std::function<std::unique_ptr<Form>()>;
// Adds (or replaces) the factory of a form name; names are exact.
void registerForm(const std::string& name, FormFactory factory);
// Removes a name from the table (tests that stand in for a screen).
void unregisterForm(const std::string& name);
bool isFormRegistered(const std::string& name);
// Every name with a factory, in name order (a test that opens every screen).
std::vector<std::string> registeredFormNames();
// A new, not yet loaded instance; nullptr when the name is not registered.
std::unique_ptr<Form> createForm(const std::string& name);

template <class T>
struct FormRegistration {
    explicit FormRegistration(const std::string& name) {
        registerForm(name, [] { return std::unique_ptr<Form>(new T()); });
    }
};

namespace detail {
void noteLoaded(Form& form);
void noteUnloaded(Form& form);
void noteActivated(Form& form);
}  // namespace detail

}  // namespace forms
