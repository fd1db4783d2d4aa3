// The mouse wheel turns no value the pointer merely passes over. Over a drop-down, a spin box or a
// tab strip the user has not clicked into, it scrolls the window instead: the nearest scrolling
// area around it that can still move that way (a grid's rows for a cell's drop-down, else the
// window's body). It never takes the focus either: the box being typed keeps the keys. A drop-down
// the user has clicked into, and which still holds the focus, turns its lines as on any desktop.
#pragma once

namespace forms::qt {

// Once for the program (the Qt backend's start calls it).
void installWheelOverFields();

}  // namespace forms::qt
