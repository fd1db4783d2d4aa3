/*
 * Turns a Jet error number into the exception that callers catch. raise asks errorText for the
 * Japanese sentence and throws a DaoError that keeps number, sentence and item apart, so a handler
 * can branch on the number and still name the object. Nothing here holds state between calls.
 */
#include "platform/dao/errors.h"

namespace dao {

// what() gives number and text together, as in "3021 カレント レコードがありません。", while description() gives
// the text alone. The base is initialised before the members, so it reads description before
// std::move empties it.
DaoError::DaoError(int number, std::string description, std::string item)
    : std::runtime_error(std::to_string(number) + " " + description),
      number_(number),
      description_(std::move(description)),
      item_(std::move(item)) {}

// Sentences built with q name the object in their middle and show '' when item is empty. Those
// that end in a bracketed item leave the brackets out instead: DiskFull with "a.db" ends in "
// [a.db]", without an item it stops at the full stop.
std::string errorText(int number, const std::string& item) {
    const std::string q = "'" + item + "'";
    switch (number) {
    case err::TypeMismatch: return "型が一致しません。";
    case err::InvalidPattern: return "パターン文字列が不正です。";
    case err::InvalidArgument: return "引数が無効です。";
    case err::NoCurrentIndex: return "カレント インデックスがないので、操作は無効です。";
    case err::FieldNotUpdatable: return "フィールド " + q + " は更新できません。";
    case err::FieldInIndex: return "フィールド " + q + " はインデックスの一部なので削除できません。";
    case err::TableExists: return "テーブル " + q + " は既に存在します。";
    case err::UpdateWithoutEdit: return "AddNew または Edit を実行していないのに、Update または CancelUpdate を実行しようとしました。";
    case err::NoCurrentRecord: return "カレント レコードがありません。";
    case err::DuplicateKey:
        return "インデックス、主キー、またはリレーションシップで重複する値が生成されるため、テーブルを変更できませんでした。";
    case err::FileNotFound: return "ファイル " + q + " が見つかりませんでした。";
    case err::DiskFull:
        return "ディスクの空き容量が不足しているため、書き込めません。" + (item.empty() ? std::string() : " [" + item + "]");
    case err::DiskError:
        return "ディスクまたはネットワークのエラーのため、読み書きできません。" + (item.empty() ? std::string() : " [" + item + "]");
    case err::ReadOnly:
        return "データベースまたはオブジェクトが読み取り専用なので、更新できません。" + (item.empty() ? std::string() : " [" + item + "]");
    case err::InvalidPassword: return "パスワードが無効です。" + (item.empty() ? std::string() : " [" + item + "]");
    case err::InvalidPath: return q + " は正しいパスではありません。";
    case err::FileInUse: return "ファイル " + q + " は既に使用されているので、使用できませんでした。";
    case err::CannotOpen: return "データベース " + q + " を開くことができません。データベースが壊れている可能性があります。";
    case err::TooFewParameters: return "パラメータが少なすぎます。" + (item.empty() ? std::string() : " (" + item + ")");
    case err::SyntaxError: return "クエリ式の構文エラーです。" + (item.empty() ? std::string() : " (" + item + ")");
    case err::TableNotFound: return "入力テーブルまたはクエリ " + q + " が見つかりませんでした。";
    case err::FieldTooSmall: return "フィールド " + q + " のサイズが小さすぎるため、入力しようとしたデータを格納できません。";
    case err::FieldDefinedTwice: return "フィールド " + q + " は既に定義されています。";
    case err::DatabaseExists: return "データベース " + q + " は既に存在します。";
    case err::Locked: return "更新できません。ロックされています。" + (item.empty() ? std::string() : " [" + item + "]");
    case err::OperationNotSupported: return "この種類のオブジェクトに対して操作はサポートされていません。";
    case err::ItemNotFound: return "コレクションに項目 " + q + " が見つかりません。";
    case err::FieldRequired: return "フィールド " + q + " には値が必要です。";
    case err::ZeroLengthString: return "フィールド " + q + " に長さ 0 の文字列は入力できません。";
    case err::UnrecognizedFormat: return "データベース形式 " + q + " を認識できません。";
    case err::NumericOverflow: return "数値フィールドのオーバーフローです。" + (item.empty() ? std::string() : " (" + item + ")");
    case err::ObjectInvalid: return "オブジェクトが無効か、設定されていません。";
    case err::ConversionError: return "データ型変換エラーです。" + (item.empty() ? std::string() : " (" + item + ")");
    case err::NotAnIndex: return q + " はこのテーブルのインデックスではありません。";
    // The switch runs over a plain int, so a constant added to err without a case of its own ends
    // up here. A non-empty item then becomes the whole message.
    default: return item.empty() ? "データベース エラーです。" : item;
    }
}

// The item goes in twice: worked into the sentence, and bare for item(), so handlers need not
// parse the text.
void raise(int number, const std::string& item) {
    throw DaoError(number, errorText(number, item), item);
}

}  // namespace dao
