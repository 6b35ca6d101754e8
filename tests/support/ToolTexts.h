// The tools' own texts (app/Messages.h) as tests and fuzz targets look for them: whether a text is
// one a box may show, a text as the headless programs print it on standard error, and the value
// texts an answer draws.
#pragma once

#include "app/Messages.h"
#include "app/Unit1.h"
#include "platform/TextFile.h"

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// Every text a box may show as it stands, the filled ones of app/Messages.h aside. A message added
// there belongs here too: the fuzz target takes a box with any other text for a fault.
inline constexpr const char16_t* kFixedMessages[] = {
    kStartMarkerMessage,
    kEndMarkerMessage,
    kMagnificationMessage,
    kArrowLengthMessage,
    kArrowAngleMessage,
    kTextTypeMessage,
    kPrecisionMessage,
    kRoundingMessage,
    kZeroDisplayMessage,
    kUnitMessage,
    kPointGapMessage,
    kExtOvershootMessage,
    kReverseOvershootMessage,
    kNoChainMessage,
    kKz38MissingPointsMessage,
    kKz37MissingPointsMessage,
    kScaleMessage,
    kBrokenChainMessage,
    kToolFolderBusyMessage,
    kInsideMessage,
    kZeroLengthMessage,
    kOverflowMessage,
};

// A message about a file of the tool's folder (kz37.dat, JWC_TEMP.TXT, the file of chains per
// drawing or the journal of a run putting them in place) with any reason.
inline bool IsFileMessage(std::u16string_view message, std::u16string_view text) {
    const size_t reason = message.find(kReasonField);
    const std::u16string_view end = message.substr(reason + kReasonField.size());
    for (const char16_t* file : {kDatFileName, kTempFileName, kChainsFileName, kJournalFileName}) {
        const std::u16string start =
            FilledMessage(std::u16string(message.substr(0, reason)), kFileField, file);
        if (text.size() >= start.size() + end.size() && text.starts_with(start) &&
            text.ends_with(end))
            return true;
    }
    return false;
}

// A file of the tool's folder that could not be written, named with any reason.
inline bool IsUnwrittenMessage(std::u16string_view text) {
    return IsFileMessage(kUnwrittenMessage, text);
}

// The folder's kz37.lock that could not be used, with any reason.
inline bool IsLockUnusableMessage(std::u16string_view text) {
    const std::u16string message = LockUnusableMessage(kToolLockFileName, u"");
    const size_t reason = message.find(u"（）") + 1;
    return text.size() > message.size() && text.starts_with(message.substr(0, reason)) &&
           text.ends_with(message.substr(reason));
}

// A text a box may show. The settings that could not be put back are not among them: where a disk
// takes every write or none, putting them back cannot fail.
inline bool IsToolMessage(std::u16string_view text) {
    for (const char16_t* message : kFixedMessages)
        if (text == message) return true;
    return IsUnwrittenMessage(text) || IsFileMessage(kUnreadMessage, text) ||
           IsLockUnusableMessage(text);
}

// The text as a line of a headless program's standard error.
inline std::string ErrorLine(std::u16string_view text) {
    return platform::Utf16ToUtf8(text) + "\n";
}

// The texts an answer's lines draw: each "cs" line's text, alone or as a dimension entity's value.
inline std::vector<std::u16string> TextsDrawn(const std::vector<std::u16string>& answer) {
    std::vector<std::u16string> texts;
    for (const auto& line : answer)
        if (line.starts_with(u"cs") && line.find(u'"') != std::u16string::npos)
            texts.push_back(line.substr(line.find(u'"') + 1));
    return texts;
}

} // namespace testsupport
