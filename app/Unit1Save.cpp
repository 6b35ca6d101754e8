// The end of a run: the answer for the host, kz37.dat and the file of chains per drawing written
// as one outcome, so that the chains they hold are always those the host drew; a file that could
// not be written is named to the user with the system's reason.
#include "app/Unit1.h"

#include "app/Messages.h"
#include "platform/FileSet.h"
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
    if (outcome.Answer && outcome.Settings) return SaveDrawnRun(outcome);
    if (outcome.Settings) SaveDatFile(*outcome.Settings);
    return false;
}

// The answer goes last: the host reads it, so the run has drawn once it is in place. The files
// before it hold the chain it extends, and go back as they were loaded (under the folder lock, so
// as they still were) should the answer fail; a process killed between two renames leaves a
// journal by which the next run does the same.
bool TForm1::SaveDrawnRun(const RunOutcome& outcome) {
    const std::u16string answerPath = ExeDir + kTempFileName;
    std::vector<platform::FileReplacement> files;
    std::vector<const char16_t*> names;
    if (outcome.Chains) {
        files.push_back({ExeDir + kChainsFileName, platform::EncodeTextLines(*outcome.Chains, true),
                         platform::FlushToDisk::Yes, chainsFileAsLoaded.existed,
                         chainsFileAsLoaded.bytes});
        names.push_back(kChainsFileName);
    }
    files.push_back({DatFile, platform::EncodeTextLines(*outcome.Settings, true),
                     platform::FlushToDisk::Yes, datFileAsLoaded.existed, datFileAsLoaded.bytes});
    names.push_back(kDatFileName);
    // The host reads the answer at once and discards it: it need not wait for the disk.
    files.push_back({answerPath, *outcome.Answer, platform::FlushToDisk::No, true, std::nullopt});
    names.push_back(kTempFileName);

    const platform::ReplaceResult result =
        platform::ReplaceFilesAsOne(files, ExeDir + kJournalFileName);
    if (result.replaced) return true;
    // The host's own input must not pass for the answer: without an answer there is no file.
    if (result.failed + 1 == files.size() && FileExistsSafe(answerPath)) DeleteFileSafe(answerPath);
    ReportUnwritten(result.failed < names.size() ? names[result.failed] : kJournalFileName,
                    result.reason);
    if (!result.putBack)
        Host.ShowConfirmation(
            FileMessage(kNotRestoredMessage, names[result.notPutBack], result.putBackReason));
    return false;
}
