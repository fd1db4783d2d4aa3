// The page writers of the workbook import. Each is called with the source sheet id (the sheet's
// name with a half-width letter: "S-1-2", "F-2-1", "G-1-1") while run().sheet is that sheet, reads
// its items, stores them under run().target and closes what it opened.
#pragma once

#include <string>

namespace xls_import {

// Title page and registry (cover sheets S-1-1, F-1-1, G-1-1, S-4-1, F-4-1).
void WriteSO01(const std::string& id);
void WriteSO02(const std::string& id);

// Reconciliation and appraised value (summary sheets).
void WriteSO06(const std::string& id);
void WriteSO20(const std::string& id);
void WriteSO36(const std::string& id);
void WriteSO08(const std::string& id);
void WriteSO22(const std::string& id);
void WriteSO38(const std::string& id);

// Sales comparison with the adopted transaction cases, and the golf-course cost page.
void WriteSO03(const std::string& id);
void WriteSO17(const std::string& id);
void WriteSO34(const std::string& id);
void WriteSO32(const std::string& id);

// Leasehold sales comparison.
void WriteSO11(const std::string& id);
void WriteSO26(const std::string& id);

// Income pages and the income-approach master (direct method) of a key.
void WriteSO04(const std::string& id);
void WriteSO18(const std::string& id);
void WriteSO35(const std::string& id);
void WriteIncomeMaster(const std::string& id, const std::string& name, double number);
// The direct-method link of SO_04 / SO_18 (sheets 2-3 and 2-4), then the master.
void WriteDirectMethodLink(const std::string& id);

// Cost pages and the development case master of a key.
void WriteSO05(const std::string& id);
void WriteSO19(const std::string& id);
void WriteDevelopmentMaster(const std::string& name, double number);

// Standardisation.
void WriteSO07(const std::string& id);
void WriteSO21(const std::string& id);
void WriteSO37(const std::string& id);

// Survey sheets (pass 1).
void WriteSOH1(const std::string& id);
void WriteSOH2(const std::string& id);
void WriteSOH3(const std::string& id);
void WriteSOH4(const std::string& id);
void WriteSOH5(const std::string& id);

// Leasehold pages.
void WriteSO09(const std::string& id);
void WriteSO10(const std::string& id);
void WriteSO12(const std::string& id);
void WriteSO13(const std::string& id);
void WriteSO14(const std::string& id);
void WriteSO15(const std::string& id);
void WriteSO16(const std::string& id);
void WriteSO24(const std::string& id);
void WriteSO25(const std::string& id);
void WriteSO27(const std::string& id);
void WriteSO28(const std::string& id);
void WriteSO29(const std::string& id);
void WriteSO30(const std::string& id);
void WriteSO31(const std::string& id);

}  // namespace xls_import
