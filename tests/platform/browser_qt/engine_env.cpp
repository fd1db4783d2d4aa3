/*
 * Creates the QApplication for these tests during static initialisation.
 */
#include "support/web_engine_app.h"

namespace {
// Qt needs this object before any widget is built.
QApplication* const app = testing_support::makeWebEngineApp("test_platform_browser_qt");
}  // namespace
