// Clearing the appraisers' personal data (telephone, addresses, fax) from the prefecture
// appraiser masters, keeping the user's own row.
#pragma once

namespace KELMAR {

// For each prefecture whose mst_004_<pp>.MDB exists in the case-master folder, empties TEL, 住所,
// 自宅住所 and FAX of every appraiser except, in the default prefecture (Kelmar.ini KenCode), the
// row of the default appraiser (HyoukainCode), and stamps Ver = "20201001" in section
// mst_004_<pp> of the case-master folder's QvSystem.ini. With onceForThisVersion (the start), only
// the lists stamped with an older version are cleared: one without a stamp is the user's as it
// stands and is only stamped, and one stamped with that version or a later one is left alone. Without a case-master folder it shows
// "規定県コードが設定されていません！" and answers 0; otherwise -1.
int ClearAppraiserPersonalData(bool onceForThisVersion);

}  // namespace KELMAR
