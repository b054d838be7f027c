// The calibration block on the window: the editor fields, the transfer with the phone and block
// files. The rules live in src/block; these methods move texts between them and the controls.
#include <optional>
#include <string>
#include <vector>

#include "block/BackupNames.h"
#include "block/BlockBackup.h"
#include "block/BlockFile.h"
#include "block/CalibrationState.h"
#include "block/HexWord.h"
#include "block/PhoneTransfer.h"
#include "block/UncleanFields.h"
#include "link/LinkState.h"
#include "platform/Dialogs.h"
#include "platform/LocalTime.h"
#include "platform/SessionEndBlock.h"
#include "process/ProcessState.h"
#include "process/RunLog.h"
#include "servicelib/ServiceLibrary.h"
#include "ui/FormMain.h"

namespace ui {
namespace {

// The editor field's text as the conversion sees it: a buffer of 256 characters.
constexpr std::size_t kFieldBufferSize = 256;

// A failed transfer: its run-log line, then its box, then the status hidden.
void ReportFailure(TFormMain& form, const char* runLogLine, const std::string& message) {
    process::WriteRunLog(runLogLine);
    platform::ShowMessage(message);
    form.ConnectLabel->Hide();
}

void ReportTransferFailure(TFormMain& form, block::TransferFailure failure) {
    const block::FailureTexts texts = block::DescribeFailure(failure);
    ReportFailure(form, texts.runLogLine, texts.message);
}

}  // namespace

std::vector<std::string> TFormMain::FieldTexts() const {
    std::vector<std::string> texts;
    for (platform::TEdit* field : EditFields()) {
        texts.push_back(field->Text());
    }
    return texts;
}

bool TFormMain::RefuseUncleanFields() {
    const std::vector<block::UncleanField> unclean = block::FindUncleanFields(FieldTexts());
    if (unclean.empty()) {
        return false;
    }
    platform::ShowMessage(block::UncleanFieldsMessage(unclean));
    return true;
}

void TFormMain::Form2PucWas() {
    const auto fields = EditFields();
    for (std::size_t word = 0; word < fields.size(); ++word) {
        char text[kFieldBufferSize];
        fields[word]->GetTextBuf(text, sizeof text);
        block::SetWordAt(block::CalibrationBlock, word, block::HexTextToWord(text));
    }
}

void TFormMain::PucWas2Form() {
    const auto fields = EditFields();
    for (std::size_t word = 0; word < fields.size(); ++word) {
        fields[word]->SetText(block::WordToHexText(block::WordAt(block::CalibrationBlock, word)));
    }
}

void TFormMain::ShowTransferStatus(const char* caption) {
    ConnectLabel->SetCaption(caption);
    ConnectLabel->SetFontColor(platform::clLime);
    ConnectLabel->Show();
    // On the screen before the library calls block this thread.
    Repaint();
}

// The platform runs a press only while its button is enabled (a key's press comes about 100 ms
// late, and the button may have been disabled meanwhile); these two also need the link as it is
// when the press runs: a phone declared lost, or not yet declared connected (the worker's last
// update enables them and may still be showing its block read's box), is not touched.
void TFormMain::ReadPhoneBtn(TObject* /*sender*/) {
    if (phonelink::MobileConnected.load(std::memory_order_acquire) == 0) {
        return;
    }
    ReadPhone();
}

void TFormMain::WritePhoneBtn(TObject* /*sender*/) {
    if (phonelink::MobileConnected.load(std::memory_order_acquire) == 0) {
        return;
    }
    // An erased block with its new words not yet written is the one state a log-off must not cut.
    const platform::SessionEndBlock block(kWritingBlockReason);
    WritePhone();
}

void TFormMain::ReadPhone() {
    ShowTransferStatus("Reading Eelite Block...");
    const auto& lib = servicelib::Lib();
    auto failure =
        block::CheckBlockInfo(lib, process::ComHandle, block::BlockSize, block::BlockVersion);
    if (failure == block::TransferFailure::None) {
        failure = block::ReadBlock(lib, process::ComHandle, block::BlockSize, block::BlockVersion,
                                   block::CalibrationBlock);
    }
    if (failure != block::TransferFailure::None) {
        ReportTransferFailure(*this, failure);
        return;
    }
    PucWas2Form();
    ConnectLabel->Hide();
}

void TFormMain::WritePhone() {
    // Before anything else: a typo must not erase the phone's block.
    if (RefuseUncleanFields()) {
        return;
    }
    ShowTransferStatus("Writing Eelite Block...");
    const auto& lib = servicelib::Lib();
    auto failure =
        block::CheckBlockInfo(lib, process::ComHandle, block::BlockSize, block::BlockVersion);
    if (failure != block::TransferFailure::None) {
        ReportTransferFailure(*this, failure);
        return;
    }
    // The phone's own block is kept before the erase. A phone that cannot give it has nothing to
    // lose, and is written as before; one whose copy cannot be saved is not touched.
    std::string backupFile;
    if (const std::optional<block::BlockBytes> held =
            block::ReadPhoneBlock(lib, process::ComHandle)) {
        const std::string folder = block::BackupFolderBeside(process::RunLogPath());
        const block::KeptBlock kept =
            block::KeepBlock(folder, MobileHWIdStText->Caption(), platform::LocalTimeNow(), *held);
        if (kept.outcome == block::KeptBlock::Outcome::NotSaved) {
            ReportFailure(*this, block::kBackupFailureRunLogLine,
                          block::BackupFailureMessage(folder));
            return;
        }
        backupFile = kept.path;
    }
    // The fields are read now, after the checks, as they stand at this moment.
    Form2PucWas();
    failure = block::EraseAndWriteBlock(lib, process::ComHandle, block::BlockSize,
                                        block::BlockVersion, block::CalibrationBlock);
    if (failure == block::TransferFailure::Write && !backupFile.empty()) {
        ReportFailure(*this, block::DescribeFailure(failure).runLogLine,
                      block::WriteFailureMessage(backupFile));
        return;
    }
    if (failure != block::TransferFailure::None) {
        ReportTransferFailure(*this, failure);
        return;
    }
    ConnectLabel->Hide();
}

void TFormMain::ReadFileBtn(TObject* /*sender*/) {
    if (!ReadFileDialog->Execute()) {
        return;
    }
    const std::optional<block::BlockBytes> bytes = block::ReadBlockFile(ReadFileDialog->FileName);
    if (!bytes) {
        platform::ShowMessage("Error: Read file error");
        return;
    }
    block::CalibrationBlock = *bytes;
    PucWas2Form();
}

void TFormMain::WriteFileBtn(TObject* /*sender*/) {
    if (RefuseUncleanFields()) {
        return;
    }
    if (!WriteFileDialog->Execute()) {
        return;
    }
    // A target that cannot be written is refused before the fields are read; an existing file
    // stays as it was until the new one has been written completely.
    std::optional<block::BlockFileWriter> writer =
        block::BlockFileWriter::Open(WriteFileDialog->FileName);
    if (!writer) {
        platform::ShowMessage("Error: Write file error");
        return;
    }
    Form2PucWas();
    if (!writer->Commit(block::CalibrationBlock)) {
        platform::ShowMessage("Error: Write file error");
    }
}

}  // namespace ui
