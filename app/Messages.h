// Every text the tools show the user: the OK checks' messages, the refusals, the files that could
// not be written, the status line's texts and the exe's word on an unknown argument. Captions,
// memo lines and labels belong to the dialog's design (Unit1.cpp), not here.
#pragma once

#include <string>
#include <string_view>

// ---- OK checks, one for each checked input (their order is the input table's) ----
inline constexpr const char16_t* kStartMarkerMessage = u"始点側の端点・矢印を指定して下さい";
inline constexpr const char16_t* kEndMarkerMessage = u"終点側の端点・矢印を指定して下さい";
inline constexpr const char16_t* kMagnificationMessage = u"端点（点マーカ）の倍率を指定して下さい";
inline constexpr const char16_t* kArrowLengthMessage = u"矢印の長さを入力して下さい";
inline constexpr const char16_t* kArrowAngleMessage = u"矢印の角度を入力して下さい";
inline constexpr const char16_t* kTextTypeMessage = u"寸法値の文字種類を指定して下さい";
inline constexpr const char16_t* kPrecisionMessage = u"寸法値の精度を指定して下さい";
inline constexpr const char16_t* kRoundingMessage = u"寸法値の丸め方法を指定して下さい";
inline constexpr const char16_t* kZeroDisplayMessage =
    u"寸法値の小数点以下０表示を無しか有りか指定して下さい";
inline constexpr const char16_t* kUnitMessage = u"寸法値の単位をmmかｍか指定して下さい";
// The gap before "を" in these three is an ideographic space (U+3000).
inline constexpr const char16_t* kPointGapMessage = u"計測点と寸法補助線の距離　を入力して下さい";
inline constexpr const char16_t* kExtOvershootMessage =
    u"寸法補助線のはみ出し距離　を入力して下さい";
inline constexpr const char16_t* kReverseOvershootMessage =
    u"逆矢印の寸法はみだし距離　を入力して下さい";

// ---- Refusals before the dialog opens ----
// No kz37.dat yet for kz38 to extend; also a run on a file that ends before its scale line.
inline constexpr const char16_t* kNoChainMessage =
    u"kz37_垂直寸法線が一度も実行されていません。先にそちらを実行して下さい。";
// The host handed over fewer picked points than the tool asks its batch file for.
inline constexpr const char16_t* kKz38MissingPointsMessage =
    u"寸法を継ぎ足す先の点が指示されていません。Jw_cadの外部変形から kz38.bat "
    u"を選んで実行して下さい。";
inline constexpr const char16_t* kKz37MissingPointsMessage =
    u"寸法を測る１点目・２点目と寸法線の位置の３点を指示して下さい。";
// A current layer group's scale the host never sends (0, below 0, no number, far too small or
// too large), or no scales handed over at all.
inline constexpr const char16_t* kScaleMessage =
    u"現在のレイヤグループの縮尺が正しくありませんので作図出来ません";
// kz37.dat holds no whole chain for kz38 to extend: cut short, a chain line that is no number, a
// scale no layer group has, or a file far larger than the tools write.
inline constexpr const char16_t* kBrokenChainMessage =
    u"kz37.dat に直前の垂直寸法線が正しく記録されていません。kz37 から作図し直して下さい。";
// The system cannot convert the host's code page (Shift_JIS, CP932): every Japanese text of the
// host's file and of the answer would be lost. {reason} is the system's.
inline constexpr const char16_t* kNoConverterMessage =
    u"文字コード（シフトJIS）の変換が使えませんので作図出来ません（{reason}）";
inline constexpr const char16_t* kToolFolderBusyMessage =
    u"同じフォルダで kz37 か kz38 が実行中です。終了してから実行し直して下さい。";

// kz38 in a saved drawing that has no chain recorded, while kz37.dat's chain was drawn in another
// drawing, {drawing}. Asked in the dialog run, where a drawing saved under a new name may take its
// chain over; said as a refusal without the dialog (/q).
inline constexpr const char16_t* kOtherDrawingQuestion =
    u"この図面には継ぎ足す垂直寸法線が記録されていません。\n"
    u"直前の垂直寸法線は図面「{drawing}」のものです。\n"
    u"図面を別の名前で保存した場合など、その寸法線をこの図面で継ぎ足しますか？\n"
    u"（いいえ：この図面の寸法線は kz37 から作図して下さい）";
inline constexpr const char16_t* kOtherDrawingMessage =
    u"この図面には継ぎ足す垂直寸法線が記録されていません。直前の垂直寸法線は図面「{drawing}」"
    u"のものです。この図面の寸法線は kz37 から作図して下さい。";

// ---- Refusals of a run after OK ----
inline constexpr const char16_t* kInsideMessage =
    u"直前作図した垂直寸法線の内側を指定する事は出来ません。";
inline constexpr const char16_t* kZeroLengthMessage = u"寸法が「0」になりますので作図出来ません";
// A drawing whose coordinates overflow (a gap, an overshoot or a scale far too large).
inline constexpr const char16_t* kOverflowMessage = u"寸法が大きすぎて作図出来ません";

// ---- Texts with a part filled in when shown: {file}, {reason}, {argument} ----
inline constexpr std::u16string_view kFileField = u"{file}";
inline constexpr std::u16string_view kReasonField = u"{reason}";
inline constexpr std::u16string_view kArgumentField = u"{argument}";
inline constexpr std::u16string_view kDrawingField = u"{drawing}";
// A file of the tool's folder exists but could not be read; the reason is the system's words.
inline constexpr const char16_t* kUnreadMessage =
    u"{file} を読み込めませんでした（{reason}）。作図は行われていません。";
// A file could not be written; the reason is the system's own words.
inline constexpr const char16_t* kUnwrittenMessage =
    u"{file} を書き込めませんでした（{reason}）。作図は行われていません。";
// A lock file that keeps runs apart could not be used: it is no plain file (a folder, a pipe, a
// symbolic link), or the system would not make, open or lock it. {file} names it as the user
// finds it: kz37.lock in the tool's folder, the whole path in the folder its kz37.dat links to.
inline constexpr const char16_t* kLockUnusableMessage =
    u"{file} を使えませんでした（{reason}）。kz37 と kz38 が実行中でなければ {file} "
    u"を削除してから実行し直して下さい。";
// The answer failed after the settings were replaced, and the old settings (kz37.dat, or the file
// of chains per drawing) could not be put back: the stored chain now runs ahead of the drawing,
// and only a new chain is sure.
inline constexpr const char16_t* kNotRestoredMessage =
    u"{file} を元に戻せませんでした（{reason}）。直列寸法は kz37 から作図し直して下さい。";
// The exe was started with an argument other than the quick switch: a slip in its batch file.
inline constexpr const char16_t* kUnknownArgumentMessage =
    u"引数「{argument}」は使えません。\n"
    u"ダイアログなしで前回の設定のまま作図するには /q を付け、"
    u"ダイアログを開くには引数なしで起動して下さい。";

// The text with its first `field` replaced by `value`.
inline std::u16string FilledMessage(std::u16string text, std::u16string_view field,
                                    std::u16string_view value) {
    const size_t at = text.find(field);
    if (at != std::u16string::npos) text.replace(at, field.size(), value);
    return text;
}

// A message about a file, with the file's name and the system's reason filled in.
inline std::u16string FileMessage(const char16_t* message, std::u16string_view fileName,
                                  std::u16string_view reason) {
    return FilledMessage(FilledMessage(message, kFileField, fileName), kReasonField, reason);
}

inline std::u16string UnwrittenMessage(std::u16string_view fileName, std::u16string_view reason) {
    return FileMessage(kUnwrittenMessage, fileName, reason);
}

inline std::u16string LockUnusableMessage(std::u16string_view lockFile,
                                          std::u16string_view reason) {
    const std::u16string named = FilledMessage(
        FilledMessage(kLockUnusableMessage, kFileField, lockFile), kFileField, lockFile);
    return FilledMessage(named, kReasonField, reason);
}

// ---- The line left of OK: what OK draws now, or why it draws nothing ----
// Followed by the value text exactly as it is drawn, in 「」 so that blanks of a prefix show.
inline constexpr const char16_t* kAbovePreview = u"上側に追加：寸法値";
inline constexpr const char16_t* kBelowPreview = u"下側に追加：寸法値";
inline constexpr const char16_t* kFirstPreview = u"最初の寸法：寸法値";
// The refusal of a point inside the chain in words short enough for the line; OK's box says it
// whole.
inline constexpr const char16_t* kInsidePreview = u"直列寸法の内側は指定出来ません";

// ---- The status line while a run works: no box, the label at the dialog's foot ----
inline constexpr const char16_t* kWorkingStatus = u"処理中です";
inline constexpr const char16_t* kWritingStatus = u"ファイル生成中です";
