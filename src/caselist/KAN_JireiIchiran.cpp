#include "caselist/KAN_JireiIchiran.h"

#include "platform/forms/backend.h"

namespace KAN_JireiIchiran {

namespace {

[[noreturn]] void listNotBuilt() { throw forms::NumberedError(5, "事例一覧の画面はまだありません。"); }

}  // namespace

bool Available() { return false; }

void Disp(forms::Form&, const std::string&, const std::string&, const std::string&, bool, int) { listNotBuilt(); }
void pu_ReDisp_Ini(const std::string&, const std::string&, int) { listNotBuilt(); }
void KanriBangou_Kensaku(const std::string&, forms::Grid&, int) { listNotBuilt(); }
void PrintSyozai_Close() {}
void Jirei_Kensaku_T01(forms::Grid&, forms::Grid&) { listNotBuilt(); }
void Jirei_Kensaku_T02(forms::Grid&, forms::Grid&) { listNotBuilt(); }
void Jirei_Kensaku_T03(forms::Grid&, forms::Grid&) { listNotBuilt(); }
void Jirei_Kensaku_JufukuShozai(forms::Grid&) { listNotBuilt(); }
void Jirei_Kensaku_SaiyoJirei(forms::Grid&) { listNotBuilt(); }
void ZpfSpdSort(forms::Grid&, const std::string&, const std::string&) { listNotBuilt(); }
void ZpfSetupSpd_T01(forms::Grid&) { listNotBuilt(); }
void ZpfSetupSpd_T02(forms::Grid&) { listNotBuilt(); }
void ZpfSetupSpd_T03(forms::Grid&) { listNotBuilt(); }
void HandSearchToCaller(forms::Form&) { listNotBuilt(); }
void RerunLastExtraction() { listNotBuilt(); }

}  // namespace KAN_JireiIchiran
