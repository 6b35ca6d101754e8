// The end of a run: the answer for the host and the settings file written as one outcome, so that
// the chain kz37.dat holds is always the chain the host drew; a file that could not be written is
// named to the user with the system's reason.
#include "app/Unit1.h"

#include "app/Messages.h"
#include "platform/TextFile.h"
#include "util/MyFunc.h"

void TForm1::ReportUnwritten(const char16_t* fileName, const std::u16string& reason) {
    Host.ShowConfirmation(UnwrittenMessage(fileName, reason));
}

bool TForm1::SaveDatFile(const std::vector<std::u16string>& lines) {
    // Written beside the old file and renamed over it: a failed write leaves the old one whole,
    // so the chain drawn so far is never lost to a full disk or a locked file.
    if (platform::WriteFileReplacing(DatFile, platform::EncodeTextLines(lines, true))) return true;
    ReportUnwritten(kDatFileName, platform::LastFileError());
    return false;
}

bool TForm1::SaveRunFiles(const RunOutcome& outcome) {
    if (outcome.Answer && outcome.Settings) return SaveDrawnRun(*outcome.Answer, *outcome.Settings);
    if (outcome.Settings) SaveDatFile(*outcome.Settings);
    return false;
}

// Everything that needs room comes first: both new files are written in full beside the old
// ones. The two renames then follow one right after the other, the settings first: should the
// answer, the one file the host reads, fail after them, the settings as loaded go back and the
// host draws nothing. A process killed between the two renames leaves the new chain beside the
// host's own file, which the host reads as not run; that window is two renames wide.
bool TForm1::SaveDrawnRun(const std::string& answerBytes,
                          const std::vector<std::u16string>& settingsLines) {
    const std::u16string answerPath = ExeDir + kTempFileName;
    platform::PendingFile settings, answer;
    if (!settings.Prepare(DatFile, platform::EncodeTextLines(settingsLines, true),
                          platform::FlushToDisk::Yes)) {
        ReportUnwritten(kDatFileName, platform::LastFileError());
        return false;
    }
    // The host reads the answer at once and discards it: it need not wait for the disk.
    bool settingsReplaced = false;
    if (answer.Prepare(answerPath, answerBytes, platform::FlushToDisk::No)) {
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
    ReportUnwritten(kTempFileName, answerReason);
    if (!restored)
        Host.ShowConfirmation(FilledMessage(kNotRestoredMessage, kReasonField, restoreReason));
    return false;
}

// Written only when an answer's rename failed, which takes no room: the new settings took the
// old ones' place a moment before. Made to survive a power cut like any settings file; where
// there was none, the new one goes.
bool TForm1::PutBackLoadedSettings() {
    if (datFileAsLoaded.bytes) return platform::WriteFileReplacing(DatFile, *datFileAsLoaded.bytes);
    return !datFileAsLoaded.existed && platform::RemoveFile(DatFile);
}
