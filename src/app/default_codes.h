// The lines of the default prefecture and appraiser that the file list and the main menu show.
#pragma once

namespace forms {
class Label;
}

// Reloads the default office codes from Kelmar.ini and writes the two lines into the labels.
void ShowDefaultOfficeCodes(forms::Label& prefecture, forms::Label& appraiser);
