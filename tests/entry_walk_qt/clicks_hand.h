// What the gesture fuzz's clicks-only hand may play (gestures::Hand::Clicks): a click, double
// click, drag or the wheel that enters no value and runs no command but one that leaves or moves.
// The values a click takes are those of the controls that hold one (ticks, options, drop-downs,
// lists, pictures, web pages, a grid's tick, drop-down and button cells); a double-click on a control
// the screen acts on when double-clicked is a command (a word into its master, today's date, a
// pick); the commands by their kind: a tool or button that leaves the
// window or declines (戻る, 閉じる, キャンセル, いいえ), goes to the next or the previous land, case,
// record or page (次, 前, ◀, ▶), shows or hides a pane, shows a case's card, a master or a list over
// the screen (表示, マスタ表示, 一覧), opens another page of the series or another tax-office
// document, or a page's tab. Every other command (保存, 削除, 代入, 登録, クリア, 開始, OK, ...) is one
// that may write.
#pragma once

#include <string>

class QPoint;
class QWidget;

namespace forms {
class Button;
class Toolbar;
}

namespace gestures {
struct Gesture;
}

namespace clicks_hand {

// Whether the gesture, aimed where it is, may be played by the clicks-only hand.
bool takes(const gestures::Gesture& g);

// What stands at a point of the screen, as "SO_02.CSCmdBtn1(3) 登録" (for a journal's reader).
std::string describeAt(int x, int y);

// The tool a tool bar's button or menu-bar title runs (an empty id for a menu heading or none).
std::string toolAt(const forms::Toolbar& bar, QWidget* w, QPoint global);

// The commands that leave or move.
bool leavesOrMoves(const std::string& toolId);
bool leavesOrMoves(const forms::Button& button);

}  // namespace clicks_hand
