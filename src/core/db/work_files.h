// Archives, split pieces and work files of KELMAR, QvGlobal and T_sisan: the zip routines that
// take 7-Zip command lines, the split of a file into numbered pieces and their joining, the
// clean-up of work files and the copy with a confirmation.
//
// Work files are cleaned only when the program recorded them: a screen that writes a temporary
// .txt/.csv/.zip/.lzh/.lst/.ptf or piece file into a valuation-file folder calls RecordWorkFile, and
// CleanWorkFiles deletes those and nothing else (a user's own files in the folder stay).
#pragma once

#include <string>

namespace KELMAR {

// "a -tzip -mx9 -hide [-P<password> ]"archive" "files"": true when the archiver reports success.
bool ZipFiles(const std::string& files, const std::string& archivePath, const std::string& password);
// "X -hide -aoa [-P<password> ]"archive" -o"folder"": true when the archiver reports success.
bool UnzipFiles(const std::string& folder, const std::string& archivePath, const std::string& password);
// Runs a 7-Zip command line (commands a, x, X, e; switches -t, -mx, -hide, -aoa, -o, -p/-P): 0 on
// success, otherwise shows the archiver's message in a plain box and answers its error code.
// Entries that would land outside the target folder are not written and make the run fail.
int RunSevenZip(const std::string& commandLine);

// The program folder's work folder `name` ("TMP", "ZIP", "Zip") of this run of the program: a folder
// of the run's own inside it, named as a temporary of this computer's process (so a start knows a
// dead run's and removes it, RemoveStaleTemporaries). Only its path: MakeEmptyWorkFolder makes it
// (with the work folder it lies in, for its owner only). What a tool stages, extracts or packs lies
// there: two programs of the user never empty, pack or overwrite each other's. The path has no
// trailing separator.
std::string RunWorkFolder(const std::string& name);
// Cleans the work files the program recorded in the folder (empty: the open valuation file's
// folder) and, with the flag, the program's TMP and ZIP work folders of this run: every folder of
// that name loses this run's folder and those of runs that are gone, and goes when that leaves it
// empty; files loose in it stay for the start (an older version's run cannot be seen). Always true.
bool CleanWorkFiles(const std::string& folder, bool alsoProgramWorkFolders);
// Notes a file the program wrote as a work file of its folder, for CleanWorkFiles.
void RecordWorkFile(const std::string& path);
// Whether the folder's file of that name is a work file the program recorded (and would clean).
bool IsRecordedWorkFile(const std::string& folder, const std::string& name);
// Makes a work folder of a run (RunWorkFolder, or a folder inside it) exist and be empty, for its
// owner only (0700; an existing one is made so too): what a backup writes there are the user's
// cases. False when it cannot be made or emptied, and for a folder of the program's work folders
// that is not this run's own (the shared TMP itself, another run's): that is never emptied.
bool MakeEmptyWorkFolder(const std::string& folder);
// MakeEmptyWorkFolder of the folder (empty: this run's RunWorkFolder("TMP")); false, after the
// critical box, when it cannot be created or is not this run's (MakeEmptyWorkFolder).
bool PrepareWorkFolder(const std::string& folder);
// The one-time clean-up of the valuation-file folders, guarded by QvSystem.ini [ﾊﾞｰｼﾞｮﾝ] Data.
void CleanAllFileFoldersOnce();

// The limits of what one archive may write when extracted, from the program folder's Kelmar.ini,
// section "Archive" (a missing or non-positive key keeps the default): "MaxExtractMB" (total
// megabytes, 16384), "MaxExtractRatio" (written bytes per archive byte once past 64 MB, 200),
// "MaxExtractFiles" (entries, 200000). Put in effect for every extraction.
void LoadArchiveLimits();
// Removes from the program's work folders TMP and ZIP (whatever their letter case) what runs that
// died left in them (the extracted copies of backups and record sets, files an older version left
// loose there), and each folder that is empty then; the folders of runs that are alive stay. For a
// start that holds the program's instance lock.
void RemoveLeftWorkFolders();
// The work folders TMP and ZIP of the program folder, and every folder made in them, are the
// user's alone (0700) however they are made: what a backup or a record set holds lies there.
void KeepWorkFoldersPrivate();
// Removes the temporaries that ended processes left (a killed save, database creation or
// extraction) from the program folder, the data folders and each valuation-file folder; a
// file-wide change that a crash interrupted after its point of no return is finished first.
void RemoveStaleTemporaries();
// Says in one message which housekeeping files found in the data folders (commit records, locks,
// open records, work files) were left where they are, unused, since the last time; nothing when none.
void TellUntrustedFiles();

}  // namespace KELMAR

namespace QvGlobal {

// Cuts the source into <folder>/<base>.000, .001 ... (see the layout in work_files.cpp):
// 0 done; -1 no source; -2 no folder; -3 mode 2 with size 0; -4 mode 2 with a size larger than the file.
int SplitFileToPieces(const std::string& source, std::string& folder, int& mode, double& pieceSize, int& pieceCount);
// Joins the first piece and every following piece (.000, .001, ... while they exist) into the
// destination; the pieces stay as they are. True when the destination was written whole (every
// write checked, the size equal to the pieces' sum, synced) and then replaced the old one; on
// any failure the old destination stays as it was. A single empty piece gives an empty file.
bool JoinFilePieces(const std::string& destination, const std::string& firstPiece);

}  // namespace QvGlobal

namespace T_sisan {

// Copies the file; with the ask flag and an existing target, asks first ("複写確認") and, on No,
// says " 処理は中断します。" ("複写中止") and answers false.
bool CopyFileChecked(const std::string& source, const std::string& target, bool askBeforeOverwrite);
// The same copy, telling a target the user chose to keep (No at the question) from a copy that failed.
enum class CopyOutcome { Copied, Declined, Failed };
CopyOutcome CopyFileAsked(const std::string& source, const std::string& target, bool askBeforeOverwrite);

}  // namespace T_sisan
