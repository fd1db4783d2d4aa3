/*
 * Creates the web engine's Qt application during static initialisation, before tests run.
 */
#include "support/web_engine_app.h"

namespace {
QApplication* const app = testing_support::makeWebEngineApp("test_maps_window_qt");
}  // namespace
