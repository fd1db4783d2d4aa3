#include "sheets/sales_comparison_page.h"

#include <cstdint>
#include <cstdlib>

#include "calc/correction/SO_03_H.h"
#include "caselist/ui/KAN_JireiSaiyo.h"
#include "core/base/list_helpers.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "store/registry.h"

namespace sheets {

SalesComparisonPage::SalesComparisonPage(SheetTraits traits, CaseSlotTable slots, SlotMoveTable moves)
    : CaseSlotPage(std::move(traits), std::move(slots)), moves_(std::move(moves)) {}

int SalesComparisonPage::boxIndex(const MovedBox& box, int slot) const {
    const int k = slot - 1;
    switch (box.array) {
    case MovedBox::Text: return 3 * k + box.offset;
    case MovedBox::Number: return slotTable().numberStride * k + box.offset;
    case MovedBox::Flag: return 2 * k + box.offset;
    case MovedBox::CardLocation: return slotTable().cardLocation + k;
    case MovedBox::PriceCheck: return k;
    }
    return 0;
}

forms::Control& SalesComparisonPage::slotControl(const MovedBox& box, int i) {
    switch (box.array) {
    case MovedBox::Text:
    case MovedBox::CardLocation: return ImText1[i];
    case MovedBox::Flag: return SSCheck1[i];
    case MovedBox::PriceCheck: return Chk[i];
    case MovedBox::Number: break;
    }
    return ImNumber1[i];
}

bool SalesComparisonPage::ZpfSetCtlToStr(int slot, CaseSlotValues& record) {
    if (!slotInRange(slot)) {
        forms::MsgBox("[ZpfSetCtlToStr]パラメータエラー nJireiNo = " + std::to_string(slot));
        return false;
    }
    record.values.clear();
    for (const MovedBox& box : moves_.boxes) {
        const int i = boxIndex(box, slot);
        CaseSlotValues::Value v;
        v.own = slotControl(box, i).typedOrChosen();
        switch (box.array) {
        case MovedBox::Text:
        case MovedBox::CardLocation: v.text = ImText1[i].text(); break;
        case MovedBox::Flag: v.number = SSCheck1[i].value(); break;
        case MovedBox::PriceCheck: v.number = Chk[i].value(); break;
        case MovedBox::Number:
            switch (box.value) {
            case MovedBox::Plain: v.number = ImNumber1[i].value(); break;
            case MovedBox::Optional: v.number = ImNumber1[i].nullableValue(); break;
            case MovedBox::Whole32: v.number = static_cast<std::int32_t>(ImNumber1[i].value()); break;
            case MovedBox::Whole16: v.number = static_cast<std::int16_t>(ImNumber1[i].value()); break;
            }
            break;
        }
        record.values.push_back(std::move(v));
    }
    return true;
}

bool SalesComparisonPage::ZpfSetStrToCtl(int slot, const CaseSlotValues& record) {
    if (!slotInRange(slot)) {
        forms::MsgBox(std::string("[") + moves_.putName + "]パラメータエラー nJireiNo = " + std::to_string(slot));
        return false;
    }
    Loading quiet(*this);
    for (std::size_t b = 0; b < moves_.boxes.size() && b < record.values.size(); ++b) {
        const MovedBox& box = moves_.boxes[b];
        const CaseSlotValues::Value& v = record.values[b];
        const int i = boxIndex(box, slot);
        switch (box.array) {
        case MovedBox::Text:
        case MovedBox::CardLocation: ImText1[i].setText(v.text); break;
        case MovedBox::Flag: SSCheck1[i].setValue(static_cast<int>(v.number.value_or(0))); break;
        case MovedBox::PriceCheck: Chk[i].setValue(static_cast<int>(v.number.value_or(0))); break;
        case MovedBox::Number:
            if (box.value == MovedBox::Optional) ImNumber1[i].setValue(v.number);
            else ImNumber1[i].setValue(v.number.value_or(0));
            break;
        }
        slotControl(box, i).setTypedOrChosen(v.own);
    }
    return true;
}

void SalesComparisonPage::ClearCaseSlot(int s) {
    if (!slotInRange(s)) return;
    clearSlotBoxes(s - 1);
    recalculate();
    lockSlots();
}

void SalesComparisonPage::InsertCaseSlot(int i) {
    const int last = slotTable().slotCount;
    if (!slotInRange(i)) return;
    for (int s = last; s >= i + 1; --s) {
        CaseSlotValues r;
        if (ZpfSetCtlToStr(s - 1, r)) ZpfSetStrToCtl(s, r);
    }
    ClearCaseSlot(i);
    recalculate();
    storeSlotMove([&](dao::Database& db) {
        dropColumns(db, last);
        for (int g = last - 1; g >= i; --g) shiftColumns(db, g, g + 1);
    });
}

void SalesComparisonPage::DeleteCaseSlot(int i) {
    const int last = slotTable().slotCount;
    if (!slotInRange(i)) return;
    for (int s = i; s <= last - 1; ++s) {
        CaseSlotValues r;
        if (ZpfSetCtlToStr(s + 1, r)) ZpfSetStrToCtl(s, r);
    }
    ClearCaseSlot(last);
    recalculate();
    storeSlotMove([&](dao::Database& db) {
        dropColumns(db, i);
        for (int g = i + 1; g <= last; ++g) shiftColumns(db, g, g - 1);
    });
}

void SalesComparisonPage::SwapCases() {
    caselist::ui::KAN_JireiSaiyo dialog;
    dialog.Load();
    if (dialog.Disp() == caselist::ui::BUTTON_OK) SwapCaseSlots(dialog.JireiFromRow(), dialog.JireiToRow());
    KELMAR::UnloadQuietly(dialog);
}

void SalesComparisonPage::SwapCaseSlots(int a, int b) {
    // Both slots are checked before anything changes: a slot the page does not have changes nothing.
    for (int s : {a, b})
        if (!slotInRange(s)) {
            if (moves_.swapSaysBadSlot)
                forms::MsgBox("[ZpfSetCtlToStr]パラメータエラー nJireiNo = " + std::to_string(s));
            return;
        }
    if (a == b) return;
    CaseSlotValues ra, rb;
    ZpfSetCtlToStr(a, ra);
    ZpfSetCtlToStr(b, rb);
    ZpfSetStrToCtl(a, rb);
    ZpfSetStrToCtl(b, ra);
    recalculate();
    lockSlots();
    storeSlotMove([&](dao::Database& db) {
        shiftColumns(db, a, a + 30);
        shiftColumns(db, b, a);
        shiftColumns(db, a + 30, b);
    });
    RefreshMapWindow();
}

void SalesComparisonPage::storeSlotMove(const std::function<void(dao::Database&)>& moveColumns) {
    const std::string land = ImText1[0].text();
    if (KELMAR::TrimBlanks(land).empty() || shownLand().empty()) return;
    try {
        writePage(shownLand(), moveColumns);
    } catch (const std::exception& e) {
        forms::showEventError(e);
        // Nothing was written: the page shows the slots and their breakdown as stored.
        DATA_CLA(1, 1);
        DATA_GET(land);
    }
}

std::string SalesComparisonPage::breakdownLand() const {
    return moves_.breakdownOfShownLand ? shownLand() : ImText1[0].text();
}

void SalesComparisonPage::shiftColumns(dao::Database& db, int a, int b) {
    const std::string land = breakdownLand();
    const double kind = SOU_SOUZO::GetSeriesLandKind(land);
    for (const char* table : {"SS文字テーブル", "SS実数テーブル"})
        db.execute(std::string("UPDATE ") + table +
                       " SET 列番号 = 列番号 + ? WHERE 標準地番号 = ? AND 頁番号 = 2 AND SS番号 = ? AND 列番号 >= ? AND 列番号 <= ?",
                   {3.0 * (b - a), land, kind, 3.0 * a + 1, 3.0 * a + 3});
}

void SalesComparisonPage::dropColumns(dao::Database& db, int g) {
    const std::string land = breakdownLand();
    const double kind = SOU_SOUZO::GetSeriesLandKind(land);
    for (const char* table : {"SS実数テーブル", "SS文字テーブル"})
        db.execute(std::string("DELETE FROM ") + table +
                       " WHERE 標準地番号 = ? AND 頁番号 = 2 AND SS番号 = ? AND 列番号 >= ? AND 列番号 < ?",
                   {land, kind, 3.0 * g + 1, 3.0 * g + 4});
}

void SalesComparisonPage::TakeRegionalFactorResults(SO_03_H& input) {
    Loading quiet(*this);
    ImNumber1[moves_.inputAverage].setValue(input.ImNumber1[0].value());
    ImNumber1[moves_.inputPrice].setValue(input.ImNumber1[1].value());
    const int stride = slotTable().numberStride;
    for (int r = 1; r <= slotTable().slotCount; ++r) {
        ImNumber1[stride * r - 1].setValue(std::atof(input.vaSpread1.GetText(11, r).c_str()));
        SSCheck1[2 * r - 1].setValue(std::atof(input.vaSpread1.GetText(12, r).c_str()) == 1 ? 1 : 0);
        ImNumber1[stride * r].setValue(std::atof(input.vaSpread1.GetText(13, r).c_str()));
    }
}

}  // namespace sheets
