// The files of the flat kinds as data (flat_store.h reads and writes any of them; store/creator.h
// builds them): the direct-method file Qv_SO_S01.MDB (and KO_S01 / CO_S01), the rental file SO_S05.MDB
// in its current and its older layout, and the development file Qv_SO_Z01.MDB.
#pragma once

#include <string>

#include "cases/flat_store.h"

namespace cases {

// 直接法１ (43 fields and the key), 直接法２, 直接法３.
const FlatLayout& directMethodLayout();
// 賃貸事例１ with the 65 fields of the current layout, or the 52 of files made by CreateS05Database.
const FlatLayout& rentalLayout(bool olderLayout = false);

// 造成１ (113 fields and the key), 造成補正, 造成２, 造成３.
const FlatLayout& developmentLayout();

// Where the rental ("賃貸") and development ("造成") cases keep their two drawing scales (location
// map, plot map) as value rows; null for any other kind.
struct DrawingScaleRows {
    const char* database;
    const char* table;
    int page, location, plot;
};
const DrawingScaleRows* drawingScaleRows(const std::string& kind);

}  // namespace cases
