/*
 * Looks up single values in open recordsets by a seek on the index IDX1 and hands them back as
 * plain numbers or texts. The readers differ in the key they build, whose parts must follow the
 * field order of that index; a null becomes 0 or an empty text afterwards. Slot numbers index the
 * array directly, so they have to lie within 0 to 10.
 */
#include "print/series/report_slots.h"

#include <exception>
#include <vector>

#include "core/db/kelmar_db.h"

namespace print {

namespace {

// A closed recordset, no matching row and a thrown exception all give the same empty variant. The
// index is switched only when another one is current; a seek needs it set, and NoMatch has to be
// asked before the field is read.
dao::Variant seekValue(dao::Recordset& rs, const std::vector<dao::Variant>& key, const char* field) {
    if (!rs.isOpen()) return {};
    try {
        if (rs.Index() != "IDX1") rs.Index("IDX1");
        rs.Seek("=", key);
        if (rs.NoMatch()) return {};
        return rs[field].value();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

double ReportSlots::GET_DATA_DBL(int slot, const std::string& number, double page, double value, double row, double col) {
    auto& rs = rs_[static_cast<std::size_t>(slot)];
    std::vector<dao::Variant> key;
    // An empty number leaves the land out of the key, and row and col are then ignored. Otherwise
    // one nonzero of the two is enough for the long key: row 2, col 0 seeks all five parts.
    if (number.empty()) key = {page, value};
    else if (row != 0 || col != 0) key = {number, page, value, row, col};
    else key = {number, page, value};
    return KELMAR::NullToZero(seekValue(rs, key, "値")).toDouble();
}

std::string ReportSlots::GET_DATA_STR(int slot, const std::string& number, double page, double value) {
    return KELMAR::NullToText(seekValue(rs_[static_cast<std::size_t>(slot)], {number, page, value}, "値")).toText();
}

double ReportSlots::GET_JIREI_DBL(int slot, const std::string& name, double number, const std::string& form, double control) {
    return KELMAR::NullToZero(seekValue(rs_[static_cast<std::size_t>(slot)], {name, number, form, control}, "値")).toDouble();
}

std::string ReportSlots::GET_JIREI_STR(int slot, const std::string& name, double number, const std::string& form,
                                       double control) {
    return KELMAR::NullToText(seekValue(rs_[static_cast<std::size_t>(slot)], {name, number, form, control}, "値")).toText();
}

double ReportSlots::GET_JireiData(int slot, const std::string& name, double number, double page, double value) {
    return KELMAR::NullToZero(seekValue(rs_[static_cast<std::size_t>(slot)], {name, number, page, value}, "値")).toDouble();
}

std::string ReportSlots::GET_JIREIMAIN_DATA(int slot, const std::string& name, double number, const std::string& field) {
    if (field.empty() || (name.empty() && number == 0)) return {};
    auto& rs = rs_[static_cast<std::size_t>(slot)];
    if (!rs.isOpen()) return {};
    return KELMAR::NullToText(seekValue(rs, {name, number}, field.c_str())).toText();
}

// Seeks by itself because seekValue's empty answer could also mean a found row with a null field.
bool ReportSlots::JireiMainFound(int slot, const std::string& name, double number) {
    auto& rs = rs_[static_cast<std::size_t>(slot)];
    if (!rs.isOpen()) return false;
    try {
        if (rs.Index() != "IDX1") rs.Index("IDX1");
        rs.Seek("=", {name, number});
        return !rs.NoMatch();
    } catch (const std::exception&) {
        return false;
    }
}

void ReportSlots::closeSlots() {
    for (auto& rs : rs_) rs.Close();
    for (auto& db : db_) KELMAR::CloseDatabase(db);
}

}  // namespace print
