// ClaSpread: the wrapper every screen binds to its grid. One addressing convention for
// columns and rows (n >= 1 that column or row, 0 the header, -1 all, -2 the active one, -3 the
// last one, -4 leave this axis alone where a member says so), the row and column edits, and
// the cell members with the conversions of each cell type.
//
//   core::ClaSpread spd;
//   spd.StartObject(vaSpread1);
//   spd.ColWidth(-1, 10);                     // every column
//   spd.SetupCellTypeFloat(3, -1, 1, "999999", "0", 2, money, sep);
//   spd.CellValue(3, 5, "1234.5");
//   std::string v = spd.CellValue(3, -2);    // the active row
//
// Members throw numbered errors the screens report: an unbound wrapper throws NumberedError 91.
#pragma once

#include <string>
#include <vector>

namespace forms {
class Grid;
}

namespace core {

class ClaSpread {
public:
    struct ComboItemDataEntry {
        long col = 0;
        long row = 0;  // 0 = the whole column
        std::vector<long> itemData;
        long highest = -1;
    };

    ClaSpread();
    ~ClaSpread();
    ClaSpread(const ClaSpread&) = delete;
    ClaSpread& operator=(const ClaSpread&) = delete;

    // The bound grid; nullptr before StartObject and after EndObject.
    forms::Grid* Spd = nullptr;

    void CheckALL(int ChkKbn, long CheckCol);
    void StartObject(forms::Grid& obSheet);
    void EndObject();
    bool CheckSpd() const { return checkSpd_; }

    // --- rows and columns ---
    void DeleteCol(long lnCol, int nMode);
    void DeleteRow(long lnRow, int nMode);
    void InsertCol(long lnCol, int nMode);
    void InsertRow(long lnRow, int nMode);
    void MoveActiveCell(long lnCol, long lnRow);
    void MoveActiveCol(long lnCol);
    void MoveActiveRow(long lnRow);
    void MoveColData(long lnDstCol, long lnSrcCol, int nMode);
    void MoveRowData(long lnDstRow, long lnSrcRow, int nMode);
    void CopyColData(long lnDstCol, long lnSrcCol);
    void ChangeRowData(long lnDstRow, long lnSrcRow);

    // --- cell formatting (get and let) ---
    bool CellLock(long lnCol, long lnRow);
    void CellLock(long lnCol, long lnRow, bool bLock);
    long CellForeColor(long lnCol, long lnRow);
    void CellForeColor(long lnCol, long lnRow, long lnColor);
    long CellButtonColor(long lnCol, long lnRow);
    void CellButtonColor(long lnCol, long lnRow, long lnColor);
    long CellBackColor(long lnCol, long lnRow);
    void CellBackColor(long lnCol, long lnRow, long lnColor);

    // --- values ---
    std::string CellText(long lnCol, long lnRow);
    void CellText(long lnCol, long lnRow, const std::string& vText);
    std::string CellValue(long lnCol, long lnRow);
    void CellValue(long lnCol, long lnRow, const std::string& vValue);
    void CellValue(long lnCol, long lnRow, const char* vValue) { CellValue(lnCol, lnRow, std::string(vValue)); }
    void CellValue(long lnCol, long lnRow, double vValue);
    void CellValue(long lnCol, long lnRow, long vValue) { CellValue(lnCol, lnRow, static_cast<double>(vValue)); }
    void CellValue(long lnCol, long lnRow, int vValue) { CellValue(lnCol, lnRow, static_cast<double>(vValue)); }
    // A Boolean: check cells tick (True) or clear; other cells take the text "True" / "False".
    void CellValueBool(long lnCol, long lnRow, bool vValue);
    std::string CellValueEx(long lnCol, long lnRow);
    // Numeric cells: empty reads "0" and 0 writes empty.
    std::string CellValue0(long lnCol, long lnRow);
    void CellValue0(long lnCol, long lnRow, const std::string& vValue);
    void CellValue0(long lnCol, long lnRow, double vValue);

    // --- combo cells and their item data ---
    void CboItemDataClear();
    void CboItemDataRemove(long lnCol, long lnRow);
    // The stored item data; 0 (the empty value) when neither the cell nor its column has any
    // or the index is beyond what was stored.
    long CellCboItemData(long lnCol, long lnRow, long lnListIndex);
    void CellCboItemData(long lnCol, long lnRow, long lnListIndex, long lnValue);
    void SelCbo4ItemData(long lnCol, long lnRow, long lnItemData);
    std::string CellCboData(long lnCol, long lnRow);
    void CellCboData(long lnCol, long lnRow, const std::string& szValue);
    // lnIndex -2 is replaced by the current selection.
    std::string CellCboSelValue(long lnCol, long lnRow, long& lnIndex);
    void CellCboSelValue(long lnCol, long lnRow, long lnIndex, const std::string& szValue);
    int CellCboSelIndex(long lnCol, long lnRow);
    void CellCboSelIndex(long lnCol, long lnRow, int lnIndex);
    int CellHAlign(long lnCol, long lnRow);
    void CellHAlign(long lnCol, long lnRow, int nAlign);
    int CellVAlign(long lnCol, long lnRow);
    void CellVAlign(long lnCol, long lnRow, int nAlign);
    bool CellFontBold(long lnCol, long lnRow);
    void CellFontBold(long lnCol, long lnRow, bool bBold);

    // --- sizes and hiding ---
    long ColWidth(long lnCol);
    void ColWidth(long lnCol, double lnWidth);
    long RowHeight(long lnRow);
    void RowHeight(long lnRow, double lnHeight);
    bool CellHidden(long lnCol, long lnRow);
    void CellHidden(long lnCol, long lnRow, bool bHidden);
    bool HiddenActive() const { return hiddenActive_; }
    void HiddenActive(bool on) { hiddenActive_ = on; }

    // --- borders and type settings ---
    void CellBorderColor(long lnCol, long lnRow, long lnColor);
    void CellBorderType(long lnCol, long lnRow, int nType);
    void CellBorderStyle(long lnCol, long lnRow, int nStyle);
    int CellType(long lnCol, long lnRow);
    int CellLength(long lnCol, long lnRow);
    void CellLength(long lnCol, long lnRow, int nLength);
    int CellCharSet(long lnCol, long lnRow);
    void CellCharSet(long lnCol, long lnRow, int nCharSet);
    int CellCharCase(long lnCol, long lnRow);
    void CellCharCase(long lnCol, long lnRow, int nCharCase);
    bool CellMultiLine(long lnCol, long lnRow);
    void CellMultiLine(long lnCol, long lnRow, bool bMultiLine);
    std::string CellFloatMax(long lnCol, long lnRow);
    void CellFloatMax(long lnCol, long lnRow, const std::string& szMax);
    std::string CellFloatMin(long lnCol, long lnRow);
    void CellFloatMin(long lnCol, long lnRow, const std::string& szMin);
    int CellFloatPlaces(long lnCol, long lnRow);
    void CellFloatPlaces(long lnCol, long lnRow, int nPlaces);
    bool CellFloatMoney(long lnCol, long lnRow);
    void CellFloatMoney(long lnCol, long lnRow, bool bMoney);
    bool CellFloatSeparator(long lnCol, long lnRow);
    void CellFloatSeparator(long lnCol, long lnRow, bool bSeparator);

    // --- cell types ---
    void SetupCellTypeEdit(long lnCol, long lnRow, int nAlign, int nLength, int nCharSet, int nCase, bool bMultiLine);
    void SetupCellTypeEditUni(long lnCol, long lnRow, int nAlign, int nLength, int nCharSet, int nCase,
                              bool bMultiLine);
    void SetupCellTypeFloat(long lnCol, long lnRow, int nAlign, const std::string& szMax, const std::string& szMin,
                            int nPlaces, bool bMoney, bool bSeparator);
    void SetupCellTypeCheck(long lnCol, long lnRow, bool bCenter, const std::string& szText);
    void SetupCellTypeDate(long lnCol, long lnRow, int nAlign, bool bCentury, int nFormat,
                           const std::string& szSeparator);
    void SetupCellTypeTime(long lnCol, long lnRow, int nAlign, int nFormat, const std::string& szSeparator);
    void SetupCellTypeButton(long lnCol, long lnRow, bool bCenter, const std::string& szText);
    void SetupCellTypeComboBox(long lnCol, long lnRow, bool bEdit);
    void SetupCellTypeLabel(long lnCol, long lnRow, const std::string& szText, bool bWordWrap, int nHAlign,
                            int nVAlign, bool bShadow);

    void SetupCellMaxWidth(long lnCol, long lnRow, double dWidth);
    std::string CellNoteText(long lnCol, long lnRow);
    void CellNoteText(long lnCol, long lnRow, const std::string& szCellNoteText);
    void AddCellSpan(long lnStartCol, long lnStartRow, long lnColCnt, long lnRowCnt);

    // The cell that Enter leads to (EditEnterAction codes; -1 = the grid's own setting).
    void GetNextColRow(long lnCol, long lnRow, long& lnNewCol, long& lnNewRow, bool bCellLock, int nEditEnterCursor);

    // Check-box pictures: resource names ("BMP_CHECK_ON") or picture files.
    bool LoadChkPicture(const std::string& szOnPathOrResName, const std::string& szOffPathOrResName, bool bLoadRes);
    void ClearChkPicture();

    // Column layout in Kelmar.ini of the program folder: section, prefix + "_MaxCols" and
    // prefix + "_Col" + n ("1"/"0" hidden flag, width).
    void SaveColumns(const std::string& section, const std::string& prefix);
    bool RestoreColumns(const std::string& section, const std::string& prefix);

    const std::vector<ComboItemDataEntry>& itemDataTable() const { return itemData_; }

private:
    forms::Grid& grid();
    long col(long c);
    long row(long r);
    void address(long c, long r);
    ComboItemDataEntry* entry(long c, long r);
    forms::Grid* bound_ = nullptr;
    bool hiddenActive_ = false;
    bool checkSpd_ = false;
    std::string checkOn_;
    std::string checkOff_;
    std::vector<ComboItemDataEntry> itemData_;
};

}  // namespace core
