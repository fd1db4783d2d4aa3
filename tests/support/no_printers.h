// No print queue while it lives: the print server is a socket that is not there, so the program
// finds no printer at all, as on a machine where none was ever set up.
#pragma once

#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

namespace testing_support {

class NoPrinters {
public:
    NoPrinters() {
        const char* before = std::getenv("CUPS_SERVER");
        had_ = before != nullptr;
        if (had_) saved_ = before;
        setenv("CUPS_SERVER", dir_.file("no-print-server").c_str(), 1);
    }
    ~NoPrinters() {
        if (had_) setenv("CUPS_SERVER", saved_.c_str(), 1);
        else unsetenv("CUPS_SERVER");
    }
    NoPrinters(const NoPrinters&) = delete;
    NoPrinters& operator=(const NoPrinters&) = delete;

private:
    TempDir dir_;
    bool had_ = false;
    std::string saved_;
};

}  // namespace testing_support
