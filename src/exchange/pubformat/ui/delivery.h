// The copy step of the export and history wizards (FD_COPY): the file made in the valuation-file
// folder copied to the destination once per copy, with the disk question between copies, the
// kind's copy question, the overwrite question of the file copy and the kind's messages.
#pragma once

#include <functional>
#include <string>

namespace forms {
class Form;
}

namespace exchange::pubformat {

struct DeliveredFile {
    std::string file;          // "SOUZOKU_ZOKUSEI_2025.ptf", "PCF.TXT", "SOUZOKU_RIREKI.txt"
    std::string copyQuestion;  // after the destination: "に…を複写しても良いですか？"
    std::string copyStatus;    // before "複写中・・"
    std::string fileMessage;   // before the file name: "…のファイル["
};

// False when the user cancelled at "準備は良いですか？" (the run then counts as stopped).
bool DeliverCopies(forms::Form* owner, const std::string& folder, const std::string& destination, int copies,
                   const DeliveredFile& what, const std::function<void(const std::string&)>& status);

}  // namespace exchange::pubformat
