// A namespace alias that a header gives every file that includes it.
#pragma once

#include <filesystem>

namespace store_fs = std::filesystem;
