// The boilerplate sentence libraries: one small database per key ("BUN_001.MDB" ...) in the
// sentence folder, table 文章 (タイトル unique, 内容, 行番号 for the list order), and the
// program-wide call parameters a screen sets before it opens the sentence window SOU_BUN.
#pragma once

#include <string>
#include <vector>

namespace forms {
class Form;
}

namespace masters {

// What the calling screen sets before it shows SOU_BUN (the target is element SentencePickIndex
// of its ImText1 array, or the case card's own box on three cards).
struct SentencePick {
    std::string SentencePickKey;        // library key, e.g. "BUN_019"
    int SentencePickMaxLength = 0;      // the target box's maximum length
    forms::Form* SentencePickForm = nullptr;
    int SentencePickIndex = 0;
    std::string SentencePickText;       // the target box's current text
    int SentencePickWidth = 0;          // the target box's size in twips
    int SentencePickHeight = 0;
};
SentencePick& sentencePick();
void resetSentencePick();

struct Sentence {
    std::string title;   // タイトル
    std::string text;    // 内容, whole
    double position = 0; // 行番号
};

// SentenceMasterFolder + key + ".MDB" (an existing file of another letter case is found).
std::string sentenceLibraryPath(const std::string& key);
// The folder and the library exist afterwards; answers the path.
std::string ensureSentenceLibrary(const std::string& key);

// The sentences in list order: by 行番号, ties by title.
std::vector<Sentence> readSentences(const std::string& key);
// The sentence with exactly this title, if any (found = false otherwise).
Sentence findSentence(const std::string& key, const std::string& title, bool& found);
// Adds a sentence at `position`, or replaces the text of the one with that title (its position kept).
void storeSentence(const std::string& key, const std::string& title, const std::string& text, double position);
// Deletes the sentences with these titles; answers those found and deleted.
std::vector<std::string> deleteSentences(const std::string& key, const std::vector<std::string>& titles);
// Gives the sentence with titles[i] the position i + 1.
void writeSentenceOrder(const std::string& key, const std::vector<std::string>& titles);

// The text without its trailing half-width spaces.
std::string trimTrailingSpaces(std::string text);

// The form a sentence takes in the list of a box that holds `maxLength` (Shift-JIS bytes, or
// characters when `characters`): its head within that length, never splitting a character,
// trailing spaces removed. 0 keeps the whole text.
std::string sentenceForDisplay(const std::string& text, int maxLength, bool characters = false);

}  // namespace masters
