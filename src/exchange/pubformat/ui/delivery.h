// The copy step of the export and history wizards (FD_COPY): the file made in the valuation-file
// folder copied to the destination once per copy, with the disk question between copies, the
// kind's copy question, the overwrite question of the file copy and the kind's messages.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace forms {
class Button;
class Form;
class Grid;
class Label;
class NumberBox;
class Panel;
class TextBox;
template <class T>
class ControlArray;
}  // namespace forms
namespace exchange::ui {
class StepWizard;
}

namespace exchange::pubformat {

struct DeliveredFile {
    std::string file;          // "SOUZOKU_ZOKUSEI_2025.ptf", "PCF.TXT", "SOUZOKU_RIREKI.txt"
    std::string copyQuestion;  // after the destination: "に…を複写しても良いですか？"
    std::string copyStatus;    // before "複写中・・"
    std::string fileMessage;   // before the file name: "…のファイル["
};

// The destination step of the export and history wizards on its panel: the folder box with 参照 (the
// wizard's folder browser) and 表示 (the program's folder viewer), its captions (labels 0-3), and the
// number of copies, 1-99.
void SetUpDestinationStep(exchange::ui::StepWizard& wizard, forms::Panel& step, forms::TextBox& drive,
                          forms::ControlArray<forms::Label>& labels, forms::Button& browse, forms::Button& show,
                          forms::NumberBox& copies);

// The marks of the list rows whose cases the delivered file holds (column 1 of the list).
struct DeliveredMarks {
    forms::Grid* list = nullptr;
    std::vector<int> rows;
};

// False when the user cancelled at "準備は良いですか？" (the run then counts as stopped). Each copy
// made, declined or failed is told to the wizard for the run's last message. The marks are cleared
// once a copy stands whole at the destination, and only then: a run that delivers nothing leaves
// them for the next.
bool DeliverCopies(exchange::ui::StepWizard& wizard, const std::string& folder, const std::string& destination, int copies,
                   const DeliveredFile& what, const std::function<void(const std::string&)>& status,
                   const DeliveredMarks& marks = {});

// What a run stopped while it wrote the file `file` of the valuation-file folder, over one an
// earlier run made there, says of it: not made, the earlier one as it was.
std::string StoppedFileNote(const std::string& file);

}  // namespace exchange::pubformat
