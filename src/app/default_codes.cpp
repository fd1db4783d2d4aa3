/*
 * Writes the default prefecture and appraiser into two labels, each as a zero-padded code in
 * brackets followed by the name, or as a text saying that none is set.
 */
#include "app/default_codes.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "platform/forms/controls.h"
#include "store/file_settings_store.h"

namespace {

// Rounds to the nearest whole number and pads to at least the width: 123 at width 5 gives "00123".
// A longer number is not cut.
std::string zeroPadded(double v, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(std::llround(v)));
    return buf;
}

}  // namespace

void ShowDefaultOfficeCodes(forms::Label& prefecture, forms::Label& appraiser) {
    // Must come before the reads below, which take the codes and names from the open-file context.
    SOU_SOUZO::LoadDefaultOfficeCodes();
    const auto& o = core::openFile();
    const double pref = QvGlobal::LeadingNumber(o.DefaultPrefectureCode);
    const double code = QvGlobal::LeadingNumber(o.DefaultAppraiserCode);
    // The prefecture counts as unset when its name is empty, the appraiser when the code is 0.
    prefecture.setCaption(o.DefaultPrefectureName.empty()
                              ? std::string("規定県コード：未設定")
                              : "規定県コード：[" + zeroPadded(pref, 2) + "]:" + o.DefaultPrefectureName);
    appraiser.setCaption(code == 0 ? std::string("規定評価員名：未設定")
                                   : "規定評価員名：[" + zeroPadded(code, 5) + "]:" + o.DefaultAppraiserName);
}
