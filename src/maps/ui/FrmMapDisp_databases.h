// The databases a geocoding pass of the map window keeps open (its files and the window's
// constructor and destructor need the whole type).
#pragma once

#include <map>
#include <string>

#include "maps/geocode.h"
#include "maps/ui/FrmMapDisp.h"
#include "platform/dao/database.h"

namespace maps::ui {

struct FrmMapDisp::OpenDatabases {
    std::map<std::string, dao::Database> byPath;
};

}  // namespace maps::ui
