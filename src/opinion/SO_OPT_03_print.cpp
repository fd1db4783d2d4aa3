#include "opinion/SO_OPT_03.h"
namespace opinion {
void SO_OPT_03::PrintDocument(int) {}
}
