// The end of a run: the answer for the host and the settings file written as one outcome, so that
// the chain kz37.dat holds is always the chain the host drew; a file that could not be written is
// named to the user with the system's reason.
#include "app/Unit1.h"

#include "platform/TextFile.h"
#include "util/MyFunc.h"

#include <string_view>

namespace {

const char16_t* const kDatFileName = u"kz37.dat";
const char16_t* const kAnswerFileName = u"JWC_TEMP.TXT";

// {file} stands for the file's name, {reason} for the system's words.
const char16_t* const kUnwrittenMessage =
    u"{file} を書き込めませんでした（{reason}）。作図は行われていません。";
// The answer failed after the settings were replaced, and the old settings could not be put back:
// the stored chain now runs ahead of the drawing, and only a new chain is sure.
const char16_t* const kNotRestoredMessage =
    u"kz37.dat を元に戻せませんでした（{reason}）。直列寸法は kz37 から作図し直して下さい。";

std::u16string Filled(std::u16string text, std::u16string_view field, const std::u16string& value) {
    const size_t at = text.find(field);
    if (at != std::u16string::npos) text.replace(at, field.size(), value);
    return text;
}

} // namespace

void TForm1::ReportUnwritten(const char16_t* fileName, const std::u16string& reason) {
    Host.ShowConfirmation(
        Filled(Filled(kUnwrittenMessage, u"{file}", fileName), u"{reason}", reason));
}

bool TForm1::SaveDatFile() {
    // Written beside the old file and renamed over it: a failed write leaves the old one whole,
    // so the chain drawn so far is never lost to a full disk or a locked file.
    if (platform::WriteFileReplacing(DatFile, SettingsFileBytes())) return true;
    ReportUnwritten(kDatFileName, platform::LastFileError());
    return false;
}

void TForm1::SaveRunFiles() {
    AnswerWritten = false;
    if (AnswerReady && JG)
        AnswerWritten = SaveDrawnRun();
    else if (SettingsToSave)
        SaveDatFile();
}

// Everything that needs room comes first: both new files are written in full beside the old
// ones. The two renames then follow one right after the other, the settings first: should the
// answer, the one file the host reads, fail after them, the settings as loaded go back and the
// host draws nothing. A process killed between the two renames leaves the new chain beside the
// host's own file, which the host reads as not run; that window is two renames wide.
bool TForm1::SaveDrawnRun() {
    const std::u16string answerPath = ExeDir + kAnswerFileName;
    platform::PendingFile settings, answer;
    if (!settings.Prepare(DatFile, SettingsFileBytes(), platform::FlushToDisk::Yes)) {
        ReportUnwritten(kDatFileName, platform::LastFileError());
        return false;
    }
    // The host reads the answer at once and discards it: it need not wait for the disk.
    bool settingsReplaced = false;
    if (answer.Prepare(answerPath, JG->BuildTempBytes(), platform::FlushToDisk::No)) {
        if (!settings.Commit()) {
            ReportUnwritten(kDatFileName, platform::LastFileError());
            return false;
        }
        settingsReplaced = true;
        if (answer.Commit()) return true;
    }
    const std::u16string answerReason = platform::LastFileError();
    const bool restored = !settingsReplaced || PutBackLoadedSettings();
    const std::u16string restoreReason = platform::LastFileError();
    // The host's own input must not pass for the answer: without an answer there is no file.
    if (FileExistsSafe(answerPath)) DeleteFileSafe(answerPath);
    ReportUnwritten(kAnswerFileName, answerReason);
    if (!restored) Host.ShowConfirmation(Filled(kNotRestoredMessage, u"{reason}", restoreReason));
    return false;
}

// Written only when an answer's rename failed, which takes no room: the new settings took the
// old ones' place a moment before. Made to survive a power cut like any settings file; where
// there was none, the new one goes.
bool TForm1::PutBackLoadedSettings() {
    if (loadedDatBytes) return platform::WriteFileReplacing(DatFile, *loadedDatBytes);
    return !datFileExisted && platform::RemoveFile(DatFile);
}
