// The worksheet's run-time helpers that its files share: the row index of a recalculation walk and
// the price files held open during a price walk. Defined once here so that every file that builds,
// holds or lets go of a worksheet sees them whole.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "opinion/SO_OPT_11.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"

struct SO_OPT_11::RowIndex {
    int last = 0;
    std::unordered_map<std::string, int> firstByNumber;
    std::unordered_map<std::string, std::vector<int>> byBase;
};

struct SO_OPT_11::PriceSession {
    dao::Database kouji, chousa, factors;
    bool factorsTried = false;
    // The tables of the factor store, opened once for the walk.
    dao::Recordset head, sub;
    bool tablesOpen = false;
};
