// The mouse over a control's widget, relayed to the control (press, release, move, enter, leave,
// in twips from the control's corner), and the pointer shapes of controls, forms and the program.
#pragma once

#include <QCursor>

#include "platform/forms/pointer.h"

class QWidget;

namespace forms {
class Control;
class Form;
}  // namespace forms

namespace forms::qt {

class FormWindow;

// Installs the relay on the widget (and on the viewport of a scrolling view). The relay acts only
// while the window still shows its form.
void relayMouse(Control& control, QWidget* widget, FormWindow* window);
// The same for the form's own surface.
void relayFormMouse(FormWindow* window);
// Called by a window as its destruction begins: its relays act no more.
void detachMouseRelays(QWidget* window);

// Qt's shape for a pointer number (vbDefault: none of its own).
QCursor cursorFor(MousePointer pointer);
void applyPointer(QWidget* widget, MousePointer pointer);
// Restacks the control's widget among its siblings when the control was moved in the stack.
void applyStacking(const Control& control, QWidget* widget);

}  // namespace forms::qt
