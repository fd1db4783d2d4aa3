#include "core/base/settings.h"

#include "core/base/context.h"
#include "platform/text/cp932.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

class ProgramFolder : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::folders().ProgramFolder = dir.str();
    }
    void TearDown() override { core::resetContext(); }
    TempDir dir;
};

class FakeGrid : public KELMAR::GridColumns {
public:
    explicit FakeGrid(int cols) : cols_(cols) {}
    int MaxCols() const override { return cols_; }
    bool ColHidden(int c) const override { return hidden_.count(c) ? hidden_.at(c) : false; }
    double ColWidth(int c) const override { return width_.count(c) ? width_.at(c) : 8.5; }
    void SetColHidden(int c, bool h) override { hidden_[c] = h; ++changes; }
    void SetColWidth(int c, double w) override { width_[c] = w; ++changes; }
    int changes = 0;

private:
    int cols_;
    std::map<int, bool> hidden_;
    std::map<int, double> width_;
};

TEST_F(ProgramFolder, KelmarIniEmptyKeySections) {
    writeFile(dir.file("Kelmar.ini"), "[KenCode]\r\n=13\r\n[SO_FILE]\r\nSOCHECK=0\r\n");
    EXPECT_EQ(KELMAR::ReadKelmarIni("KenCode", ""), "13");
    EXPECT_EQ(KELMAR::ReadKelmarIniValue("so_file", "SOCHECK"), "0");
    KELMAR::WriteKelmarIni("HyoukainName", "", "山田");
    EXPECT_EQ(KELMAR::ReadKelmarIni("HyoukainName", ""), "山田");
    EXPECT_NE(readFile(dir.file("Kelmar.ini")).find("[HyoukainName]\r\n=" + text::toCp932("山田") + "\r\n"),
              std::string::npos);
}

TEST_F(ProgramFolder, WriteIniArgumentOrderAndSections) {
    const std::string f = dir.file("x.ini");
    EXPECT_NE(QvGlobal::WriteIni("S", "K", f, "V"), 0);
    EXPECT_EQ(QvGlobal::ReadIni("S", "K", f), "V");
    EXPECT_NE(QvGlobal::WriteIniSection("S", f, std::string("a=1\0b=2\0", 8)), 0);
    EXPECT_EQ(QvGlobal::ReadIniSection("S", f), std::string("a=1\0b=2", 7));
    // Lines without "=" are written as they stand, as the code file has them.
    EXPECT_NE(QvGlobal::WriteIniSection("L", f, std::string("1,a\0" "2,b=c\0", 10)), 0);
    EXPECT_EQ(QvGlobal::ReadIniSection("L", f), std::string("1,a\0" "2,b=c", 9));
    EXPECT_EQ(QvGlobal::WriteIniSection("L", f, std::string("[x]\0", 4)), 0);  // it would start a section
    EXPECT_EQ(QvGlobal::ReadIni("S", "K", f), "");
    EXPECT_EQ(QvGlobal::ReadIniSection("none", f), "");
    EXPECT_EQ(QvGlobal::ReadIniSection("S", dir.file("missing.ini")), "");
    EXPECT_EQ(QvGlobal::WriteIni("S", "K", dir.file("no/folder.ini"), "V"), 0);
}

TEST_F(ProgramFolder, GridColumnsRoundTripAndCountMismatch) {
    FakeGrid saved(3);
    saved.SetColHidden(2, true);
    saved.SetColWidth(3, 12.25);
    KELMAR::SaveGridColumns(saved, "Hyoka", "Spd");
    EXPECT_EQ(KELMAR::ReadKelmarIni("Hyoka", "Spd_MaxCols"), "3");
    EXPECT_EQ(KELMAR::ReadKelmarIni("Hyoka", "Spd_Col1"), "0,8.5");
    EXPECT_EQ(KELMAR::ReadKelmarIni("Hyoka", "Spd_Col2"), "1,8.5");
    EXPECT_EQ(KELMAR::ReadKelmarIni("Hyoka", "Spd_Col3"), "0,12.25");

    FakeGrid other(4);
    EXPECT_FALSE(KELMAR::RestoreGridColumns(other, "Hyoka", "Spd"));
    EXPECT_EQ(other.changes, 0);
    FakeGrid fresh(3);
    EXPECT_FALSE(KELMAR::RestoreGridColumns(fresh, "Hyoka", "Other"));
    EXPECT_TRUE(KELMAR::RestoreGridColumns(fresh, "Hyoka", "Spd"));
    EXPECT_TRUE(fresh.ColHidden(2));
    EXPECT_DOUBLE_EQ(fresh.ColWidth(3), 12.25);
}

TEST_F(ProgramFolder, GridColumnsSavedEightOnNineAndHiddenZeroWidth) {
    writeFile(dir.file("Kelmar.ini"), "[S]\r\nP_MaxCols=8\r\nP_Col1=1,0\r\n[T]\r\nP_MaxCols=2\r\nP_Col1=1,0\r\nP_Col2=junk\r\n");
    FakeGrid nine(9);
    EXPECT_FALSE(KELMAR::RestoreGridColumns(nine, "S", "P"));
    EXPECT_EQ(nine.changes, 0);
    FakeGrid two(2);
    EXPECT_TRUE(KELMAR::RestoreGridColumns(two, "T", "P"));
    EXPECT_TRUE(two.ColHidden(1));
    EXPECT_DOUBLE_EQ(two.ColWidth(1), 0);
    // An entry without a comma is not the saved form and leaves the column alone.
    EXPECT_EQ(two.changes, 2);
}

TEST_F(ProgramFolder, LastDrive) {
    EXPECT_EQ(KELMAR::LoadLastDrive(), "");
    KELMAR::SaveLastDrive("/media/usb   ");
    EXPECT_EQ(readFile(dir.file("Drive.txt")), "/media/usb\r\n");
    EXPECT_EQ(KELMAR::LoadLastDrive(), "/media/usb");
    core::folders().ProgramFolder = dir.file("missing");
    EXPECT_THROW(KELMAR::SaveLastDrive("x"), std::runtime_error);
}

TEST_F(ProgramFolder, AppSettingsUnderXdgConfigHome) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", dir.file("cfg").c_str(), 1);
    core::folders().ProgramName = "merovin";
    EXPECT_EQ(mdlFileOperaiotn::GetAppSetting("FrmVerCheck", "ExeOpen", "0"), "0");
    mdlFileOperaiotn::SaveAppSetting("merovin", "PDF保存場所", "/home/u/書類/");
    mdlFileOperaiotn::SaveAppSetting("FrmVerCheck", "ExeOpen", "1");
    EXPECT_EQ(mdlFileOperaiotn::GetAppSetting("merovin", "PDF保存場所"), "/home/u/書類/");
    EXPECT_EQ(mdlFileOperaiotn::GetAppSetting("FrmVerCheck", "ExeOpen", "0"), "1");
    std::string bytes = readFile(dir.file("cfg/Tovalen/merovin.ini"));
    EXPECT_NE(bytes.find(text::toCp932("PDF保存場所=/home/u/書類/")), std::string::npos);
    if (old) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
